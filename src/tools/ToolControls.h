#pragma once
// A control of the tool windows, named and placed in window coordinates with the window edges it
// keeps its distance to (left, top, right, bottom), and added to its window.
#include <memory>

#include "platform/gui/DesktopUIControl.h"
#include "platform/gui/DesktopWindow.h"

template <class C>
std::shared_ptr<C> PlaceControl(platform::DesktopWindow &window, const char *name, int left,
                                int top, int width, int height, bool l, bool t, bool r, bool b,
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
