#pragma once
#include <memory>

#include "platform/core/Color.h"
#include "platform/gui/AppearanceWatch.h"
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
  // Characters (code points) typing and pasting may leave in the field; 0: no limit. Text set
  // from code is kept whole.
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

  // Colours of the field (none set: the theme's).
  const Color &BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color &c);
  const Color &TextColor() const { return textColor_; }
  void SetTextColor(const Color &c);
  // Points; 0: the system size.
  double FontSize() const { return fontSize_; }
  void SetFontSize(double size);
  // An input mask: each "#" is one digit position, each "A" one letter or digit, "\\" makes the
  // next character a literal, and any other character stands for itself.
  // Typing and pasting only put in what fits the mask; text set from code is kept whole.
  const std::string &Mask() const { return mask_; }
  void SetMask(std::string mask);
  // Whether text would fit the mask from its first position (an empty mask takes everything).
  static bool FitsMask(const std::string &mask, const std::string &text);
  // The literal characters the mask fixes from the place position (counted in characters) up
  // to its next digit or letter place; typing supplies them.
  static std::string FixedCharacters(const std::string &mask, size_t position);
  // Internal: the field is being set from code.
  bool SettingFromCode() const { return settingFromCode_; }

private:
  void UpdateColours();
  std::string hint_;
  bool password_ = false, readOnly_ = false;
  int maxChars_ = 0;
  std::string mask_;
  double fontSize_ = 0;
  Color backgroundColor_{255, 255, 255}, textColor_{0, 0, 0};
  bool hasBackgroundColor_ = false, hasTextColor_ = false, settingFromCode_ = false;
  TextAlignments alignment_ = TextAlignments::Default;
  bool hasBorder_ = true;
  // Set with the first fixed colour: the colours are derived again for a new appearance.
  std::unique_ptr<AppearanceWatch> appearance_;
};

} // namespace platform
