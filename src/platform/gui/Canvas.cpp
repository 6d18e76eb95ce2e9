#include "platform/gui/Canvas.h"

#include "platform/gui/AnchorLayout.h"
#include "platform/gui/ControlOverlay.h"

#include "platform/gui/Graphics.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/Picture.h"

namespace platform {

class CanvasAccess {
public:
  static bool Captured(Canvas &c) { return c.MouseCaptured(); }
  static bool &PaintingWindow(Canvas &c) { return c.paintingWindow_; }
};

namespace {

gboolean OnDraw(GtkWidget *w, cairo_t *cr, gpointer self) {
  Runtime::CallGuarded([&] {
    std::vector<Rect> areas;
    if (cairo_rectangle_list_t *list = cairo_copy_clip_rectangle_list(cr)) {
      if (list->status == CAIRO_STATUS_SUCCESS)
        for (int i = 0; i < list->num_rectangles; ++i) {
          auto &r = list->rectangles[i];
          areas.push_back({static_cast<int>(r.x), static_cast<int>(r.y),
                           static_cast<int>(r.width + 0.999), static_cast<int>(r.height + 0.999)});
        }
      cairo_rectangle_list_destroy(list);
    }
    auto *canvas = static_cast<Canvas *>(self);
    struct Painting {
      bool &on;
      ~Painting() { on = false; }
    } painting{CanvasAccess::PaintingWindow(*canvas) = true};
    canvas->PaintInto(cr, gtk_widget_get_allocated_width(w), gtk_widget_get_allocated_height(w),
                      areas);
  });
  return FALSE;
}

gboolean OnMotionDrag(GtkWidget *w, GdkEventMotion *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        auto *c = static_cast<Canvas *>(self);
        if (!CanvasAccess::Captured(*c))
          return FALSE;
        double x, y;
        if (!gui_internal::EventPointIn(w, ev->window, ev->x, ev->y, x, y))
          return FALSE;
        gui_internal::ModifierScope scope(ev->state);
        if (c->MouseDrag)
          c->MouseDrag(static_cast<int>(x), static_cast<int>(y));
        return TRUE;
      },
      FALSE);
}

gboolean OnDoublePress(GtkWidget *w, GdkEventButton *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        auto *c = static_cast<Canvas *>(self);
        if (ev->type != GDK_2BUTTON_PRESS || ev->button != 1 || !c->DoublePressed)
          return FALSE;
        double x, y;
        if (!gui_internal::EventPointIn(w, ev->window, ev->x, ev->y, x, y))
          return FALSE;
        gui_internal::ModifierScope scope(ev->state);
        c->DoublePressed(static_cast<int>(x), static_cast<int>(y));
        return TRUE;
      },
      FALSE);
}

gboolean OnScroll(GtkWidget *w, GdkEventScroll *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        auto *c = static_cast<Canvas *>(self);
        if (!c->MouseWheel)
          return FALSE;
        int dx = 0, dy = 0;
        switch (ev->direction) {
        case GDK_SCROLL_UP:
          dy = -1;
          break;
        case GDK_SCROLL_DOWN:
          dy = 1;
          break;
        case GDK_SCROLL_LEFT:
          dx = -1;
          break;
        case GDK_SCROLL_RIGHT:
          dx = 1;
          break;
        case GDK_SCROLL_SMOOTH: {
          double sx = 0, sy = 0;
          gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent *>(ev), &sx, &sy);
          dx = sx > 0 ? 1 : sx < 0 ? -1 : 0;
          dy = sy > 0 ? 1 : sy < 0 ? -1 : 0;
          break;
        }
        }
        double x, y;
        if (!gui_internal::EventPointIn(w, ev->window, ev->x, ev->y, x, y))
          return FALSE;
        gui_internal::ModifierScope scope(ev->state);
        return c->MouseWheel(static_cast<int>(x), static_cast<int>(y), dx, dy) ? TRUE : FALSE;
      },
      FALSE);
}

gboolean OnContextualPress(GtkWidget *w, GdkEventButton *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        auto *c = static_cast<Canvas *>(self);
        if (ev->type != GDK_BUTTON_PRESS || ev->button != 3 || !c->ContextualPress)
          return FALSE;
        double x, y;
        if (!gui_internal::EventPointIn(w, ev->window, ev->x, ev->y, x, y))
          return FALSE;
        gui_internal::ModifierScope scope(ev->state);
        c->ContextualPress(static_cast<int>(x), static_cast<int>(y));
        return TRUE;
      },
      FALSE);
}

// Whether the event is not the layer's own: it came to the canvas's drawing area (whose
// handlers have seen it) or to one of the controls on the layer, passed on because the control
// did not take it (a double click on a button is not one on the canvas around it).
bool FromArea(gpointer self, GdkWindow *window) {
  auto *canvas = static_cast<Canvas *>(self);
  GtkWidget *layer = canvas->ChildContainer(0);
  return !layer || window != gtk_widget_get_parent_window(layer);
}

// The handler of the drawing area, for an event that reaches the overlay on the layer itself
// (one on the area has been handled there already).
template <class Event, gboolean (*Handler)(GtkWidget *, Event *, gpointer)>
void ConnectOnLayer(GtkWidget *overlay, const char *signal, gpointer self) {
  g_signal_connect(overlay, signal, G_CALLBACK(+[](GtkWidget *o, Event *ev, gpointer canvas) {
                     return FromArea(canvas, ev->window) ? FALSE : Handler(o, ev, canvas);
                   }),
                   self);
}

} // namespace

namespace {
// The drawing area under, the controls' layout over it; presses outside a control reach the area.
GtkWidget *OverlayFor(GtkWidget *area, GtkWidget *layout) {
  if (!layout)
    return nullptr;
  GtkWidget *overlay = gui_internal::NewControlOverlay();
  gtk_container_add(GTK_CONTAINER(overlay), area);
  gui_internal::AddControlLayer(overlay, layout);
  return overlay;
}
} // namespace

Canvas::Canvas() : Canvas(gtk_drawing_area_new(), nullptr) {}

// The layout only keeps its owner's address here; it asks for the owner's geometry later.
Canvas::Canvas(bool holdsControls)
    : Canvas(gtk_drawing_area_new(), holdsControls ? NewAnchorLayout(this) : nullptr) {}

Canvas::Canvas(GtkWidget *area, GtkWidget *childLayout)
    : DesktopUIControl(area, OverlayFor(area, childLayout)), childLayout_(childLayout) {
  GtkWidget *w = NativeWidget();
  gtk_widget_add_events(w, GDK_SCROLL_MASK | GDK_BUTTON_MOTION_MASK);
  gtk_widget_set_can_focus(w, FALSE);
  g_signal_connect(w, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(w, "motion-notify-event", G_CALLBACK(OnMotionDrag), this);
  g_signal_connect(w, "button-press-event", G_CALLBACK(OnDoublePress), this);
  g_signal_connect(w, "scroll-event", G_CALLBACK(OnScroll), this);
  g_signal_connect(w, "button-press-event", G_CALLBACK(OnContextualPress), this);
  if (childLayout) {
    // The layer of its controls lies over the whole area and its window takes the pointer there
    // (presses on the area itself included): the overlay that holds both hears them too.
    // Only events on the layer itself, between the controls.
    GtkWidget *overlay = OuterWidget();
    gtk_widget_add_events(overlay, GDK_SCROLL_MASK | GDK_BUTTON_MOTION_MASK);
    ConnectOnLayer<GdkEventMotion, OnMotionDrag>(overlay, "motion-notify-event", this);
    ConnectOnLayer<GdkEventButton, OnDoublePress>(overlay, "button-press-event", this);
    ConnectOnLayer<GdkEventScroll, OnScroll>(overlay, "scroll-event", this);
    ConnectOnLayer<GdkEventButton, OnContextualPress>(overlay, "button-press-event", this);
  }
  ConnectFocusRepaints();
}

GtkWidget *Canvas::ChildContainer(int panelIndex) {
  return childLayout_ ? childLayout_ : DesktopUIControl::ChildContainer(panelIndex);
}

// A canvas that takes the focus takes it with a press, as fields do (before MouseDown, which
// may keep the press from going further).
void Canvas::BeforeMouseDown() {
  if (allowFocus_ && !gtk_widget_has_focus(NativeWidget()))
    gtk_widget_grab_focus(NativeWidget());
}

void Canvas::SetBackdrop(std::shared_ptr<Picture> pic) {
  backdrop_ = std::move(pic);
  Invalidate();
}

void Canvas::SetAllowFocus(bool v) {
  allowFocus_ = v;
  gtk_widget_set_can_focus(NativeWidget(), v);
}

void Canvas::Invalidate(int x, int y, int w, int h) {
  gtk_widget_queue_draw_area(NativeWidget(), x, y, w, h);
}

void Canvas::PaintInto(cairo_t *cr, int width, int height, const std::vector<Rect> &areas) {
  {
    Graphics g(cr, width, height);
    if (backdrop_)
      g.DrawPicture(*backdrop_, 0, 0);
    if (Paint) {
      std::vector<Rect> all = areas.empty() ? std::vector<Rect>{{0, 0, width, height}} : areas;
      Paint(g, all);
    }
  }
  if (ShowsFocusRing())
    PaintFocusRing(cr, width, height);
}

std::shared_ptr<Picture> Canvas::PaintToPicture() {
  auto pic = std::make_shared<Picture>(std::max(1, Width()), std::max(1, Height()));
  cairo_t *cr = cairo_create(pic->Surface());
  PaintInto(cr, pic->Width(), pic->Height(), {});
  cairo_destroy(cr);
  cairo_surface_mark_dirty(pic->Surface());
  return pic;
}

} // namespace platform
