#pragma once
#include "platform/gui/DesktopUIControl.h"

namespace platform {

// A line across the control's longer side.
class Separator : public DesktopUIControl {
public:
  Separator();
  std::string ClassName() const override { return "Separator"; }
  void LayingOut(int width, int height) override;
};

} // namespace platform
