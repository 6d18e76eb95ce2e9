// Moving what a canvas shows on the window itself: an X server copies the pixels within the
// window, so that a paint need only draw the rows whose content changed. Safe only where the
// window holds every pixel moved: on screen, nothing over it.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>

#include "platform/gui/Canvas.h"
#include "platform/gui/GtkInternal.h"

namespace platform {

namespace {

constexpr const char *kUnobscured = "zs-unobscured";

gboolean OnVisibility(GtkWidget *w, GdkEventVisibility *ev, gpointer) {
  g_object_set_data(G_OBJECT(w), kUnobscured,
                    GINT_TO_POINTER(ev->state == GDK_VISIBILITY_UNOBSCURED ? 1 : 0));
  return FALSE;
}

gboolean OnUnmap(GtkWidget *w, GdkEvent *, gpointer) {
  g_object_set_data(G_OBJECT(w), kUnobscured, nullptr);
  return FALSE;
}

// The X window that holds widget's pixels and widget's origin in it; null when there is none,
// or when the widget is not the kind whose shown area is its own window's visible region.
GdkWindow *NativeOrigin(GtkWidget *widget, int &x, int &y) {
  if (!gtk_widget_get_mapped(widget) || !gtk_widget_get_has_window(widget))
    return nullptr;
  GtkWidget *top = gtk_widget_get_toplevel(widget);
  if (!GTK_IS_WINDOW(top) || !g_object_get_data(G_OBJECT(top), kUnobscured))
    return nullptr;
  GdkWindow *win = gtk_widget_get_window(widget);
  double wx = 0, wy = 0;
  while (win && !gdk_window_has_native(win)) {
    gdk_window_coords_to_parent(win, wx, wy, &wx, &wy);
    win = gdk_window_get_parent(win);
  }
  if (!win || win != gtk_widget_get_window(top) || !GDK_IS_X11_WINDOW(win))
    return nullptr;
  x = int(wx);
  y = int(wy);
  return win;
}

} // namespace

namespace gui_internal {

void WatchVisibility(GtkWidget *toplevel) {
  gtk_widget_add_events(toplevel, GDK_VISIBILITY_NOTIFY_MASK);
  g_signal_connect(toplevel, "visibility-notify-event", G_CALLBACK(OnVisibility), nullptr);
  g_signal_connect(toplevel, "unmap-event", G_CALLBACK(OnUnmap), nullptr);
}

} // namespace gui_internal

bool Canvas::CanMoveShownPixels() const {
  int x = 0, y = 0;
  return NativeOrigin(NativeWidget(), x, y) != nullptr;
}

bool Canvas::MoveShownPixels(int x, int y, int w, int h, int dy) {
  if (!paintingWindow_ || !CanMoveShownPixels())
    return false;
  if (const int ring = FocusRingWidth()) {
    const int top = std::max(y + dy, ring),
              bottom = std::min(y + dy + h, gtk_widget_get_allocated_height(NativeWidget()) - ring);
    if (top - dy < ring || bottom - dy > gtk_widget_get_allocated_height(NativeWidget()) - ring)
      return false;
    y = top - dy;
    h = bottom - top;
  }
  GtkWidget *widget = NativeWidget();
  int ox = 0, oy = 0;
  GdkWindow *native = NativeOrigin(widget, ox, oy);
  // Both the pixels taken and the place they go lie where the canvas shows.
  cairo_region_t *shown = gdk_window_get_visible_region(gtk_widget_get_window(widget));
  const cairo_rectangle_int_t from{x, y, w, h}, to{x, y + dy, w, h};
  const bool inside = cairo_region_contains_rectangle(shown, &from) == CAIRO_REGION_OVERLAP_IN &&
                      cairo_region_contains_rectangle(shown, &to) == CAIRO_REGION_OVERLAP_IN;
  cairo_region_destroy(shown);
  if (!inside)
    return false;
  if (w <= 0 || h <= 0 || dy == 0)
    return true;
  Display *display = GDK_WINDOW_XDISPLAY(native);
  const ::Window xid = GDK_WINDOW_XID(native);
  // Graphics exposures on (the default): should a part not be there after all, the server
  // reports it as exposed and the toolkit has it painted again.
  GC gc = XCreateGC(display, xid, 0, nullptr);
  XCopyArea(display, xid, xid, gc, ox + x, oy + y, unsigned(w), unsigned(h), ox + x, oy + y + dy);
  XFreeGC(display, gc);
  return true;
}

} // namespace platform
