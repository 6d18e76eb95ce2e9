// Pop-up windows and the screens' bounds.
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/GtkInternal.h"

namespace platform {

Rect DesktopWindow::ScreenBounds(int index) {
  GdkDisplay *display = gdk_display_get_default();
  GdkMonitor *monitor = display ? gdk_display_get_monitor(display, index) : nullptr;
  if (!monitor)
    return {};
  GdkRectangle r{};
  gdk_monitor_get_geometry(monitor, &r);
  return {r.x, r.y, r.width, r.height};
}

void DesktopWindow::SetPopupParent(DesktopWindow &parent) {
  GtkWindow *w = GTK_WINDOW(window_);
  // A menu-like hint with a transient parent: under Wayland the toolkit maps such a window as a
  // pop-up positioned relative to its parent; under X11 it is placed where it is moved to.
  gtk_window_set_transient_for(w, GTK_WINDOW(parent.window_));
  gtk_window_set_type_hint(w, GDK_WINDOW_TYPE_HINT_POPUP_MENU);
  gtk_window_set_decorated(w, FALSE);
  gtk_window_set_skip_taskbar_hint(w, TRUE);
  gtk_window_set_skip_pager_hint(w, TRUE);
  gtk_window_set_keep_above(w, TRUE);
}

} // namespace platform
