#pragma once
// The drawn picture buttons and the separators of the window's toolbars and placards.
#include "app/Pictures.h"
#include "mainwindow/layout/LayoutSupport.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Separator.h"

namespace mainwindow_layout {

// A drawn picture button: its backdrop, its tooltip, shown or not.
inline std::shared_ptr<platform::Canvas> PictureButton(
    winMain &w, const char *name, const std::shared_ptr<platform::DesktopUIControl> &parent,
    int left, int top, int width, int height, const char *anchors, int tab,
    std::shared_ptr<platform::Picture> backdrop, const char *tooltip, bool visible = true) {
  auto c = Make<platform::Canvas>(w, name, parent, 0, left, top, width, height, anchors, tab);
  c->SetBackdrop(Pictures::Fitted(backdrop, width, height));
  c->SetTooltip(tooltip);
  c->SetVisible(visible);
  return c;
}

inline std::shared_ptr<platform::Separator>
ToolbarSeparator(winMain &w, const char *name,
                 const std::shared_ptr<platform::DesktopUIControl> &parent, int left, int top,
                 const char *anchors, int tab) {
  return Make<platform::Separator>(w, name, parent, 0, left, top, 6, 48, anchors, tab);
}

} // namespace mainwindow_layout
