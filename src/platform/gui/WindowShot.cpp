#include "platform/gui/WindowShot.h"

#include "platform/gui/DesktopWindow.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/Picture.h"

namespace platform::testing {

std::shared_ptr<Picture> WindowShot(DesktopWindow &window) {
  GdkWindow *w = gtk_widget_get_window(window.NativeWindow());
  if (!w)
    return nullptr;
  int width = gdk_window_get_width(w), height = gdk_window_get_height(w);
  GdkPixbuf *pix = gdk_pixbuf_get_from_window(w, 0, 0, width, height);
  if (!pix)
    return nullptr;
  auto pic = std::make_shared<Picture>(width, height);
  cairo_t *cr = cairo_create(pic->Surface());
  gdk_cairo_set_source_pixbuf(cr, pix, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_mark_dirty(pic->Surface());
  g_object_unref(pix);
  return pic;
}

} // namespace platform::testing
