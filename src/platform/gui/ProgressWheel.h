#pragma once
// The busy indicator: a wheel that turns while it is visible.
#include "platform/gui/DesktopUIControl.h"

namespace platform {

class ProgressWheel : public DesktopUIControl {
public:
  ProgressWheel();
  std::string ClassName() const override { return "ProgressWheel"; }

  // Turning only while shown, so a hidden wheel costs nothing.
  void SetVisible(bool visible) override;
  bool Spinning() const;
};

} // namespace platform
