#pragma once
#include <memory>

#include "platform/core/Color.h"
#include "platform/gui/AppearanceWatch.h"
#include "platform/gui/DesktopUIControl.h"

namespace platform {

enum class TextAlignments { Default, Left, Center, Right };

class Label : public DesktopUIControl {
public:
  Label();
  // holdsControls: the label is also a container, its controls drawn over its text (the
  // framework lets a label be a parent).
  explicit Label(bool holdsControls);
  GtkWidget *ChildContainer(int panelIndex) override;
  std::string ClassName() const override { return "Label"; }

  const std::string &Text() const { return text_; }
  void SetText(std::string text);
  TextAlignments TextAlignment() const { return alignment_; }
  void SetTextAlignment(TextAlignments a);
  bool Bold() const { return bold_; }
  void SetBold(bool v);
  bool Italic() const { return italic_; }
  void SetItalic(bool v);
  bool Underline() const { return underline_; }
  void SetUnderline(bool v);
  const std::string &FontName() const { return fontName_; } // "System": the default face
  void SetFontName(std::string name);
  double FontSize() const { return fontSize_; } // points; 0: the default size
  void SetFontSize(double size);
  const Color &TextColor() const { return textColor_; }
  void SetTextColor(const Color &c);
  bool Multiline() const { return multiline_; }
  void SetMultiline(bool v);
  // A one-line centred label locked left and right that its parent would squeeze below its text
  // widens instead, equally on both sides: the text stays whole and centred where the locks put
  // the label's middle.
  bool KeepsTextWhole() const { return keepsTextWhole_; }
  void SetKeepsTextWhole(bool v);
  Rect FitLayoutRect(const Rect &anchored) const override;
  // Whether the user may select (and copy) the text.
  bool Selectable() const { return selectable_; }
  void SetSelectable(bool v);

private:
  void UpdateAttributes();
  GtkWidget *label_;
  GtkWidget *childLayout_ = nullptr;
  std::string text_;
  TextAlignments alignment_ = TextAlignments::Default;
  bool bold_ = false, italic_ = false, underline_ = false, multiline_ = false;
  std::string fontName_ = "System";
  double fontSize_ = 0;
  Color textColor_{0, 0, 0};
  bool hasTextColor_ = false, selectable_ = false, keepsTextWhole_ = false;
  // Set with the first fixed colour: the colours are derived again for a new appearance.
  std::unique_ptr<AppearanceWatch> appearance_;

public:
  // Whether the text as laid out now is cut short by the ellipsis (a one-line label wider than
  // its box, or a multiline one taller than it).
  bool TextIsCut() const;
};

} // namespace platform
