#pragma once
// A bevel button: a caption and/or an icon on a button that springs back after each press or,
// as a toggle, stays down until pressed again (its down state is its Value).
#include <memory>

#include "platform/core/Color.h"
#include "platform/gui/AppearanceWatch.h"
#include "platform/gui/DesktopUIControl.h"

typedef struct _GtkCssProvider GtkCssProvider;

namespace platform {

class Picture;

class BevelButton : public DesktopUIControl {
public:
  enum class ButtonTypes { Standard, Toggle, Sticky };
  enum class Alignments { Default, Left, Center, Right };
  // Where the caption sits beside the icon (the framework's placement codes).
  enum class CaptionPositions {
    Normal = 0,
    RightOfIcon = 1,
    LeftOfIcon = 2,
    BelowIcon = 3,
    AboveIcon = 4
  };
  // Where the icon is drawn; None draws no icon at all.
  enum class IconAlignments { None = 0, Center = 1, Left = 2, Right = 3, Top = 4, Bottom = 5 };

  BevelButton();
  ~BevelButton() override;
  std::string ClassName() const override { return "BevelButton"; }

  const std::string &Caption() const { return caption_; }
  void SetCaption(std::string caption);
  Alignments CaptionAlignment() const { return captionAlignment_; }
  void SetCaptionAlignment(Alignments a);
  CaptionPositions CaptionPosition() const { return captionPosition_; }
  void SetCaptionPosition(CaptionPositions p);

  std::shared_ptr<Picture> Icon() const { return icon_; }
  void SetIcon(std::shared_ptr<Picture> icon);
  IconAlignments IconAlignment() const { return iconAlignment_; }
  void SetIconAlignment(IconAlignments a);

  ButtonTypes ButtonType() const { return buttonType_; }
  void SetButtonType(ButtonTypes t);
  // The down state of a toggle or sticky button (always false for a standard one). Setting it
  // raises no Pressed.
  bool Value() const { return value_; }
  void SetValue(bool down);

  bool AllowFocus() const { return allowFocus_; }
  void SetAllowFocus(bool v);

  const std::string &FontName() const { return fontName_; } // "" or "System": the default face
  void SetFontName(std::string name);
  double FontSize() const { return fontSize_; } // points; 0: the default size
  void SetFontSize(double size);
  bool Bold() const { return bold_; }
  void SetBold(bool v);
  bool Italic() const { return italic_; }
  void SetItalic(bool v);
  bool Underline() const { return underline_; }
  void SetUnderline(bool v);
  const Color &TextColor() const { return textColor_; }
  void SetTextColor(const Color &c);
  bool HasBackgroundColor() const { return hasBackgroundColor_; }
  void SetHasBackgroundColor(bool v);
  const Color &BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color &c);

  // Presses the button as a click does (nothing when disabled or hidden).
  void Press();

  std::function<void()> Pressed;

  // Internal: the toolkit's toggle signal.
  void HandleToggled();

private:
  void UpdateContent();
  void UpdateAttributes();
  void UpdateBackground();
  void SetActive(bool active);

  GtkWidget *box_ = nullptr;
  GtkWidget *image_ = nullptr;
  GtkWidget *label_ = nullptr;
  GtkCssProvider *css_ = nullptr; // the button's own background rule
  std::string caption_;
  Alignments captionAlignment_ = Alignments::Default;
  CaptionPositions captionPosition_ = CaptionPositions::Normal;
  std::shared_ptr<Picture> icon_;
  std::shared_ptr<Picture> fittedIcon_; // the icon as shown: scaled down to fit the button
  IconAlignments iconAlignment_ = IconAlignments::Center;
  ButtonTypes buttonType_ = ButtonTypes::Standard;
  bool value_ = false;
  bool allowFocus_ = false;
  std::string fontName_;
  double fontSize_ = 0;
  bool bold_ = false, italic_ = false, underline_ = false;
  Color textColor_{0, 0, 0};
  bool hasTextColor_ = false;
  bool hasBackgroundColor_ = false;
  Color backgroundColor_{0, 0, 0};
  bool syncing_ = false;
  // Set with the first fixed colour: the colours are derived again for a new appearance.
  std::unique_ptr<AppearanceWatch> appearance_;
  void FollowAppearance();
};

} // namespace platform
