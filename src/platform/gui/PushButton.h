#pragma once
#include "platform/gui/DesktopUIControl.h"

namespace platform {

class PushButton : public DesktopUIControl {
public:
  PushButton();
  std::string ClassName() const override { return "PushButton"; }

  const std::string &Caption() const { return caption_; }
  void SetCaption(std::string caption); // "&" marks the mnemonic
  // Enter in the window presses the Default button, Escape the Cancel button.
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  // Presses the button as a click does (nothing when disabled or hidden).
  void Press();

  std::function<void()> Pressed;

  // Points; 0: the system size.
  double FontSize() const { return fontSize_; }
  void SetFontSize(double size);

  // Whether the caption as laid out now is wider or taller than the room the button gives it.
  bool CaptionIsCut() const;

protected:
  void Attached() override;

private:
  void UpdateFont();
  double fontSize_ = 0;
  std::string caption_;
  bool default_ = false, cancel_ = false;
};

} // namespace platform
