/*
 * Draws two triangles on a drawing area styled as a button and turns presses and arrow keys into
 * the two callbacks. OnPress chooses by the half that was hit, OnKey by the key, and both end in
 * PressUp or PressDown, where the enabled and visible checks sit. Keys arrive only while the area
 * has the focus, which SetAllowFocus permits or denies.
 */
#include "platform/gui/UpDownArrows.h"

#include "platform/gui/Graphics.h"
#include "platform/gui/GtkInternal.h"

namespace platform {

namespace {

gboolean OnDraw(GtkWidget *w, cairo_t *cr, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *a = static_cast<UpDownArrows *>(self);
    const int width = gtk_widget_get_allocated_width(w),
              height = gtk_widget_get_allocated_height(w);
    Graphics g(cr, width, height);
    GtkStyleContext *ctx = gtk_widget_get_style_context(w);
    gtk_render_background(ctx, cr, 0, 0, width, height);
    gtk_render_frame(ctx, cr, 0, 0, width, height);
    GdkRGBA fg;
    gtk_style_context_get_color(ctx, gtk_style_context_get_state(ctx), &fg);
    Color ink(static_cast<uint8_t>(fg.red * 255), static_cast<uint8_t>(fg.green * 255),
              static_cast<uint8_t>(fg.blue * 255), a->Enabled() ? 0 : 160);
    g.SetDrawingColor(ink);
    const double cx = width / 2.0, half = height / 2.0;
    // Half of a triangle's width and also its full height, at least 2. At 20 by 40 it is min(8,
    // 10) = 8: the upper triangle has its tip at y = 6 and its base at 14, the lower its base at
    // 26 and its tip at 34.
    const double r = std::max(2.0, std::min(width / 2.0 - 2, half / 2.0));
    g.FillPolygon({cx, half / 2 - r / 2, cx - r, half / 2 + r / 2, cx + r, half / 2 + r / 2});
    g.FillPolygon({cx, half + half / 2 + r / 2, cx - r, half + half / 2 - r / 2, cx + r,
                   half + half / 2 - r / 2});
    g.SetDrawingColor(Color(128, 128, 128, 128));
    g.DrawLine(1, half, width - 1, half);
  });
  return FALSE;
}

gboolean OnPress(GtkWidget *w, GdkEventButton *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        auto *a = static_cast<UpDownArrows *>(self);
        // A double click sends GDK_2BUTTON_PRESS on top of its two plain presses; leaving it out
        // keeps two clicks at two steps.
        if (ev->type != GDK_BUTTON_PRESS || ev->button != 1)
          return FALSE;
        double x, y;
        if (!gui_internal::EventPointIn(w, ev->window, ev->x, ev->y, x, y))
          return FALSE;
        if (a->AllowFocus())
          gtk_widget_grab_focus(w);
        // The exact middle belongs to the lower half: at height 40, 19.9 goes up and 20 goes down.
        if (y < gtk_widget_get_allocated_height(w) / 2.0)
          a->PressUp();
        else
          a->PressDown();
        return TRUE;
      },
      FALSE);
}

gboolean OnKey(GtkWidget *, GdkEventKey *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        auto *a = static_cast<UpDownArrows *>(self);
        if (ev->keyval == GDK_KEY_Up) {
          a->PressUp();
          // Consumed even when PressUp did nothing, so GTK does not go on to use the key for
          // moving the focus.
          return TRUE;
        }
        if (ev->keyval == GDK_KEY_Down) {
          a->PressDown();
          return TRUE;
        }
        return FALSE;
      },
      FALSE);
}

} // namespace

UpDownArrows::UpDownArrows() : DesktopUIControl(gtk_drawing_area_new()) {
  GtkWidget *w = NativeWidget();
  gtk_style_context_add_class(gtk_widget_get_style_context(w), "button");
  // A drawing area does not ask for these events by itself, and without them the handlers below
  // would stay silent.
  gtk_widget_add_events(w, GDK_BUTTON_PRESS_MASK | GDK_KEY_PRESS_MASK);
  g_signal_connect(w, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(w, "button-press-event", G_CALLBACK(OnPress), this);
  g_signal_connect(w, "key-press-event", G_CALLBACK(OnKey), this);
  SetAllowFocus(false);
}

void UpDownArrows::SetAllowFocus(bool v) {
  allowFocus_ = v;
  gtk_widget_set_can_focus(NativeWidget(), v);
}

void UpDownArrows::PressUp() {
  if (Enabled() && Visible() && UpPressed)
    UpPressed();
}

void UpDownArrows::PressDown() {
  if (Enabled() && Visible() && DownPressed)
    DownPressed();
}

} // namespace platform
