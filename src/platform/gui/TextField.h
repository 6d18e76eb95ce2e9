#pragma once
#include "platform/core/Color.h"
#include "platform/gui/DesktopUIControl.h"
#include "platform/gui/Label.h"

namespace platform {

class TextField : public DesktopUIControl {
public:
  TextField();
  std::string ClassName() const override { return "TextField"; }

  std::string Text() const;
  void SetText(const std::string &text); // raises TextChanged when it differs
  const std::string &Hint() const { return hint_; }
  void SetHint(std::string hint);
  bool Password() const { return password_; }
  void SetPassword(bool v);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  // Without a border the theme draws no frame around the text.
  bool HasBorder() const { return hasBorder_; }
  void SetHasBorder(bool v);
  // Characters (code points) the field accepts; 0: no limit.
  int MaximumCharactersAllowed() const { return maxChars_; }
  void SetMaximumCharactersAllowed(int n);
  TextAlignments TextAlignment() const { return alignment_; }
  void SetTextAlignment(TextAlignments a);
  // Selection in characters.
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int start);
  void SetSelLength(int length);
  std::string SelectedText() const;
  void SelectAll();

  std::function<void()> TextChanged;

  // Fixed colours of the text and the field (unset: the theme's).
  void SetTextColor(const Color &c);
  void SetBackgroundColor(const Color &c);

private:
  void ApplyColours();
  Color textColor_, backgroundColor_;
  bool hasTextColor_ = false, hasBackgroundColor_ = false;
  void *colourCss_ = nullptr; // GtkCssProvider
  std::string hint_;
  bool password_ = false, readOnly_ = false;
  int maxChars_ = 0;
  TextAlignments alignment_ = TextAlignments::Default;
  bool hasBorder_ = true;
};

} // namespace platform
