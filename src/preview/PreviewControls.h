#pragma once
// Making the preview's controls: named, placed in window coordinates with the edges they keep
// (left, top, right, bottom), in parent's page or the window; and the drawn buttons that act on
// the press without claiming it.
#include <functional>
#include <memory>

#include "platform/gui/Canvas.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/MouseCursor.h"

namespace preview {

template <class C>
std::shared_ptr<C> Place(platform::DesktopWindow &window, const char *name, int left, int top,
                         int width, int height, bool l, bool t, bool r, bool b,
                         const std::shared_ptr<platform::DesktopUIControl> &parent = nullptr,
                         int panelIndex = -1) {
  auto c = std::make_shared<C>();
  c->SetName(name);
  c->SetBounds(left, top, width, height);
  c->SetLockLeft(l);
  c->SetLockTop(t);
  c->SetLockRight(r);
  c->SetLockBottom(b);
  window.AddControl(c, parent, panelIndex);
  return c;
}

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
