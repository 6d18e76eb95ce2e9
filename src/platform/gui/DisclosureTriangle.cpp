/*
 * Draws the disclosure triangle on a GTK drawing area and turns clicks into state changes. The
 * signal handlers get the object as their data pointer and pass on to Draw and Press. A setter
 * stores its value and asks for a redraw, so the shape follows value_ and facing_ at the next
 * draw.
 */
#include "platform/gui/DisclosureTriangle.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/sys/Runtime.h"

namespace platform {

namespace {

gboolean OnDraw(GtkWidget *w, cairo_t *cr, gpointer self) {
  Runtime::CallGuarded([&] {
    static_cast<DisclosureTriangle *>(self)->Draw(cr, gtk_widget_get_allocated_width(w),
                                                  gtk_widget_get_allocated_height(w));
  });
  return FALSE;
}

gboolean OnPress(GtkWidget *, GdkEventButton *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        // GTK sends an extra GDK_2BUTTON_PRESS after the second press of a double click. Taking
        // plain presses only makes a double click flip twice, not three times.
        if (ev->type != GDK_BUTTON_PRESS || ev->button != 1)
          return FALSE;
        static_cast<DisclosureTriangle *>(self)->Press();
        return TRUE;
      },
      FALSE);
}

} // namespace

DisclosureTriangle::DisclosureTriangle() : DesktopUIControl(gtk_drawing_area_new()) {
  GtkWidget *area = NativeWidget();
  gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK);
  gtk_widget_set_can_focus(area, FALSE);
  g_signal_connect(area, "draw", G_CALLBACK(OnDraw), this);
  // After the base's handler, so a MouseDown that answers true keeps the triangle as it is.
  g_signal_connect(area, "button-press-event", G_CALLBACK(OnPress), this);
}

DisclosureTriangle::~DisclosureTriangle() {
  // The handlers hold a raw pointer to this object, so they must not outlive it, even if the
  // widget does.
  g_signal_handlers_disconnect_by_data(NativeWidget(), this);
}

void DisclosureTriangle::SetValue(bool open) {
  value_ = open;
  Invalidate();
}

void DisclosureTriangle::SetFacing(Facings f) {
  facing_ = f;
  Invalidate();
}

void DisclosureTriangle::SetAllowFocus(bool v) {
  allowFocus_ = v;
  gtk_widget_set_can_focus(NativeWidget(), v);
}

void DisclosureTriangle::Press() {
  if (!Enabled() || !Visible())
    return;
  // The value changes before the event, so a Pressed handler reads the new state.
  SetValue(!value_);
  if (Pressed)
    Pressed();
}

void DisclosureTriangle::Draw(cairo_t *cr, int width, int height) {
  // The margin is a quarter of the shorter side. At 40 by 40 it is 10, and the open triangle has
  // its corners at (10,10), (30,10) and (20,30).
  double m = std::min(width, height) / 4.0;
  double w = width, h = height;
  GtkStyleContext *style = gtk_widget_get_style_context(NativeWidget());
  GdkRGBA colour;
  gtk_style_context_get_color(style, gtk_style_context_get_state(style), &colour);
  gdk_cairo_set_source_rgba(cr, &colour);
  // While open the triangle points down whichever way it faces; facing_ matters only when closed.
  if (value_) {
    cairo_move_to(cr, m, m);
    cairo_line_to(cr, w - m, m);
    cairo_line_to(cr, w / 2, h - m);
  } else if (facing_ == Facings::Right) {
    cairo_move_to(cr, m, m);
    cairo_line_to(cr, m, h - m);
    cairo_line_to(cr, w - m, h / 2);
  } else {
    cairo_move_to(cr, w - m, m);
    cairo_line_to(cr, w - m, h - m);
    cairo_line_to(cr, m, h / 2);
  }
  cairo_close_path(cr);
  cairo_fill(cr);
}

} // namespace platform
