#include "platform/gui/Rectangle.h"

#include "platform/gui/AnchorLayout.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GtkInternal.h"

namespace platform {

namespace {
gboolean OnDraw(GtkWidget *w, cairo_t *cr, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *r = static_cast<Rectangle *>(self);
    int width = gtk_widget_get_allocated_width(w), height = gtk_widget_get_allocated_height(w);
    Graphics g(cr, width, height);
    int t = r->BorderThickness(), c = r->CornerSize();
    g.SetDrawingColor(r->FillColor());
    if (c > 0)
      g.FillRoundRectangle(0, 0, width, height, c, c);
    else
      g.FillRectangle(0, 0, width, height);
    if (t > 0) {
      g.SetDrawingColor(r->BorderColor());
      g.SetPenSize(t);
      if (c > 0)
        g.DrawRoundRectangle(0, 0, width, height, c, c);
      else
        g.DrawRectangle(0, 0, width, height);
    }
  });
  return FALSE;
}
} // namespace

// The shape is painted by the anchor layout itself before it paints the controls inside.
Rectangle::Rectangle() : Rectangle(NewAnchorLayout(this)) {}

namespace {
// A window of its own keeps the mouse events a drawing area had, and puts the rectangle above
// the controls made before it even when those draw in windows of their own (a text area does):
// a shape drawn in its parent's window would lie under every such control.
GtkWidget *InEventBox(GtkWidget *layout) {
  GtkWidget *box = gtk_event_box_new();
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), TRUE);
  // The theme paints nothing; the layout draws the shape.
  gtk_widget_set_app_paintable(box, TRUE);
  gtk_container_add(GTK_CONTAINER(box), layout);
  return box;
}
} // namespace

Rectangle::Rectangle(GtkWidget *layout) : DesktopUIControl(layout, InEventBox(layout)) {
  g_signal_connect(layout, "draw", G_CALLBACK(OnDraw), this);
}

GtkWidget *Rectangle::ChildContainer(int) {
  return NativeWidget();
}

void Rectangle::SetFillColor(const Color &c) {
  fill_ = c;
  Invalidate();
}
void Rectangle::SetBorderColor(const Color &c) {
  border_ = c;
  Invalidate();
}
void Rectangle::SetBorderThickness(int t) {
  borderThickness_ = t < 0 ? 0 : t;
  Invalidate();
}
void Rectangle::SetCornerSize(int s) {
  cornerSize_ = s < 0 ? 0 : s;
  Invalidate();
}

} // namespace platform
