/*
 * Paints the held picture from the widget's "draw" signal, reading the control's size afresh each
 * time; SetImage swaps the picture and asks for a redraw.
 */
#include "platform/gui/ImageViewer.h"

#include <algorithm>

#include "platform/gui/Graphics.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/Picture.h"

namespace platform {

namespace {
gboolean OnDraw(GtkWidget *w, cairo_t *cr, gpointer self) {
  Runtime::CallGuarded([&] {
    auto pic = static_cast<ImageViewer *>(self)->Image();
    if (!pic)
      return;
    int width = gtk_widget_get_allocated_width(w), height = gtk_widget_get_allocated_height(w);
    // The 1.0 keeps small pictures from being enlarged. A 400 x 200 picture in a 100 x 100 control
    // gets 0.25, so 100 x 50, drawn at 0, 25.
    double scale = std::min({1.0, width / double(pic->Width()), height / double(pic->Height())});
    double pw = pic->Width() * scale, ph = pic->Height() * scale;
    Graphics g(cr, width, height);
    g.DrawPicture(*pic, (width - pw) / 2, (height - ph) / 2, pw, ph);
  });
  // FALSE lets the signal's remaining handlers run.
  return FALSE;
}
} // namespace

ImageViewer::ImageViewer() : DesktopUIControl(gtk_drawing_area_new()) {
  g_signal_connect(NativeWidget(), "draw", G_CALLBACK(OnDraw), this);
}

void ImageViewer::SetImage(std::shared_ptr<Picture> pic) {
  image_ = std::move(pic);
  Invalidate();
}

} // namespace platform
