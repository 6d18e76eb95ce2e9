#pragma once
#include "platform/gui/DesktopUIControl.h"

namespace platform {

class TextArea : public DesktopUIControl {
public:
  TextArea();
  ~TextArea() override;
  std::string ClassName() const override { return "TextArea"; }

  std::string Text() const;
  void SetText(const std::string &text);
  void AddText(const std::string &text); // appends at the end
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  bool Multiline() const { return multiline_; } // false: one line, no wrapping
  void SetMultiline(bool v);
  // Selection in characters.
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int start);
  void SetSelLength(int length);
  std::string SelectedText() const;
  void SelectAll();
  const std::string &FontName() const { return fontName_; }
  void SetFontName(std::string name);
  double FontSize() const { return fontSize_; }
  void SetFontSize(double size);
  // Scrolls so the end of the text shows.
  void ScrollToEnd();

  std::function<void()> TextChanged;

private:
  void UpdateFont();
  GtkWidget *view_;
  bool readOnly_ = false, multiline_ = true;
  std::string fontName_ = "System";
  double fontSize_ = 0;
};

} // namespace platform
