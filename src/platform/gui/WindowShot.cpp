#include "platform/gui/WindowShot.h"

#include "platform/gui/DesktopWindow.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/Picture.h"

namespace platform::testing {

std::shared_ptr<Picture> WindowShot(DesktopWindow &window) {
  GtkWidget *widget = window.NativeWindow();
  GdkWindow *w = gtk_widget_get_window(widget);
  if (!w || !gtk_widget_get_mapped(widget))
    return nullptr;
  // Drawn by the toolkit into a picture of its own rather than read back from the screen: test
  // programs share one display, and another program's window lying over this one would be in
  // a copy of the screen.
  int width = gtk_widget_get_allocated_width(widget),
      height = gtk_widget_get_allocated_height(widget);
  if (width <= 0 || height <= 0)
    return nullptr;
  auto pic = std::make_shared<Picture>(width, height);
  cairo_t *cr = cairo_create(pic->Surface());
  gtk_widget_draw(widget, cr);
  cairo_destroy(cr);
  cairo_surface_flush(pic->Surface());
  cairo_surface_mark_dirty(pic->Surface());
  return pic;
}

} // namespace platform::testing
