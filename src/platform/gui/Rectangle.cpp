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
GtkWidget *WrapInOverlay(GtkWidget *area) {
  GtkWidget *overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), area);
  return overlay;
}
} // namespace

Rectangle::Rectangle() : Rectangle(gtk_drawing_area_new()) {}

Rectangle::Rectangle(GtkWidget *area) : DesktopUIControl(area, WrapInOverlay(area)) {
  g_signal_connect(NativeWidget(), "draw", G_CALLBACK(OnDraw), this);
  layout_ = NewAnchorLayout(this);
  gtk_overlay_add_overlay(GTK_OVERLAY(OuterWidget()), layout_);
  gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(OuterWidget()), layout_, TRUE);
}

Rectangle::~Rectangle() = default;

GtkWidget *Rectangle::ChildContainer(int) {
  return layout_;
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
