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

// The open window of class W, or a new one: each tool window has one instance at a time, and a
// closed one is discarded with its state.
template <class W> std::shared_ptr<W> ImplicitInstance(bool *made = nullptr) {
  static std::weak_ptr<W> instance;
  auto window = instance.lock();
  bool fresh = !window || window->IsClosed();
  if (fresh) {
    window = std::make_shared<W>();
    instance = window;
  }
  if (made)
    *made = fresh;
  return window;
}

// Shows W's instance without a mode, or brings it forward while it is open.
template <class W> void ShowInstance(const std::shared_ptr<W> &window) {
  if (window->IsOpen())
    window->BringToFront();
  else
    window->Show();
}
