#pragma once
// The preview's drawn buttons, which act on the press without claiming it; controls are placed
// with PlaceControl.
#include <functional>
#include <memory>

#include "platform/gui/Canvas.h"
#include "platform/gui/MouseCursor.h"
// Placing controls as the tool windows do (PlaceControl).
#include "tools/ToolControls.h"

namespace preview {

inline void OnPress(const std::shared_ptr<platform::Canvas> &c, std::function<void()> action) {
  if (!c)
    return;
  c->SetMouseCursor(platform::MouseCursors::FingerPointer);
  c->MouseDown = [action = std::move(action)](int, int) {
    action();
    return false;
  };
}

} // namespace preview
