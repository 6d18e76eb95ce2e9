#pragma once
// What every construction batch of the main window uses: make a control, add it under its name
// into its parent and page, place it in window coordinates with its anchored edges.
#include <cstring>
#include <memory>

#include "mainwindow/shell/winMain.h"
#include "platform/core/Color.h"
#include "platform/gui/DesktopUIControl.h"

namespace mainwindow_layout {

// parent: nullptr for the window; page: 1-based page of a page-panel parent (0: none);
// anchors: the locked edges, any of "LTRB".
template <class C, class... Args>
std::shared_ptr<C> Make(winMain &w, const char *name,
                        const std::shared_ptr<platform::DesktopUIControl> &parent, int page,
                        int left, int top, int width, int height, const char *anchors, int tabIndex,
                        Args &&...args) {
  auto c = std::make_shared<C>(std::forward<Args>(args)...);
  c->SetName(name);
  c->SetBounds(left, top, width, height);
  c->SetLockLeft(std::strchr(anchors, 'L') != nullptr);
  c->SetLockTop(std::strchr(anchors, 'T') != nullptr);
  c->SetLockRight(std::strchr(anchors, 'R') != nullptr);
  c->SetLockBottom(std::strchr(anchors, 'B') != nullptr);
  c->SetTabIndex(tabIndex);
  w.AddControl(c, parent, page > 0 ? page - 1 : -1);
  return c;
}

inline platform::Color Hex(unsigned rgb) {
  return platform::Color(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                         static_cast<uint8_t>(rgb));
}

} // namespace mainwindow_layout
