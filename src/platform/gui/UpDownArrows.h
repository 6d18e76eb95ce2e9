#pragma once
// A pair of small arrows, one above the other: a press on the upper half raises UpPressed, on the
// lower half DownPressed. They change nothing themselves.
#include <functional>

#include "platform/gui/DesktopUIControl.h"

namespace platform {

class UpDownArrows : public DesktopUIControl {
public:
  UpDownArrows();
  std::string ClassName() const override { return "UpDownArrows"; }

  // Whether a click gives the arrows the keyboard focus (Up and Down then press them).
  bool AllowFocus() const { return allowFocus_; }
  void SetAllowFocus(bool v);

  // Press an arrow as a click does (nothing when disabled or hidden).
  void PressUp();
  void PressDown();

  std::function<void()> UpPressed;
  std::function<void()> DownPressed;

private:
  bool allowFocus_ = false;
};

} // namespace platform
