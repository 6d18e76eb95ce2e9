// The canvas's keyboard manners: whether Tab is its own, the ring that shows it has the focus,
// and how it looks while its window is not the active one.
#include "platform/gui/Canvas.h"
#include "platform/gui/GtkInternal.h"
#include "platform/sys/DesktopAppearance.h"

namespace platform {

class CanvasFocusAccess {
public:
  static bool AllowTabs(const Canvas &c) { return c.allowTabs_; }
  static bool RingMatters(const Canvas &c) { return c.allowFocusRing_; }
};

namespace {

bool IsTabKey(const GdkEventKey *ev) {
  return ev->keyval == GDK_KEY_Tab || ev->keyval == GDK_KEY_ISO_Left_Tab ||
         ev->keyval == GDK_KEY_KP_Tab;
}

// After the control's own key handler: a canvas that takes Tab keeps it even when KeyDown left
// it, or the window would move the focus on.
gboolean OnKeyPressAfterHandlers(GtkWidget *, GdkEventKey *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        return IsTabKey(ev) && CanvasFocusAccess::AllowTabs(*static_cast<Canvas *>(self));
      },
      FALSE);
}

gboolean OnFocusChange(GtkWidget *w, GdkEventFocus *, gpointer self) {
  Runtime::CallGuarded([&] {
    if (CanvasFocusAccess::RingMatters(*static_cast<Canvas *>(self)))
      gtk_widget_queue_draw(w);
  });
  return FALSE;
}

void OnWindowActiveChanged(GObject *, GParamSpec *, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<Canvas *>(self)->Invalidate(); });
}

} // namespace

Canvas::~Canvas() {
  WatchWindow(nullptr);
}

void Canvas::ConnectFocusRepaints() {
  GtkWidget *w = NativeWidget();
  gtk_widget_add_events(w, GDK_FOCUS_CHANGE_MASK);
  g_signal_connect(w, "key-press-event", G_CALLBACK(OnKeyPressAfterHandlers), this);
  g_signal_connect(w, "focus-in-event", G_CALLBACK(OnFocusChange), this);
  g_signal_connect(w, "focus-out-event", G_CALLBACK(OnFocusChange), this);
}

void Canvas::Attached() {
  GtkWidget *top = gtk_widget_get_toplevel(NativeWidget());
  WatchWindow(GTK_IS_WINDOW(top) ? top : nullptr);
}

void Canvas::WatchWindow(GtkWidget *toplevel) {
  if (watchedWindow_ == toplevel)
    return;
  if (watchedWindow_) {
    g_signal_handlers_disconnect_by_data(watchedWindow_, this);
    g_object_remove_weak_pointer(G_OBJECT(watchedWindow_),
                                 reinterpret_cast<gpointer *>(&watchedWindow_));
  }
  watchedWindow_ = toplevel;
  if (watchedWindow_) {
    g_object_add_weak_pointer(G_OBJECT(watchedWindow_),
                              reinterpret_cast<gpointer *>(&watchedWindow_));
    g_signal_connect(watchedWindow_, "notify::is-active", G_CALLBACK(OnWindowActiveChanged), this);
  }
}

bool Canvas::KeyReachesHandlers(const std::string &key) const {
  return allowTabs_ || key != Keys::Tab;
}

void Canvas::SetAllowTabs(bool v) {
  allowTabs_ = v;
}

void Canvas::SetAllowFocusRing(bool v) {
  if (allowFocusRing_ == v)
    return;
  allowFocusRing_ = v;
  Invalidate();
}

void Canvas::SetAllowAutoDeactivate(bool v) {
  if (allowAutoDeactivate_ == v)
    return;
  allowAutoDeactivate_ = v;
  Invalidate();
}

bool Canvas::IsDeactivated() const {
  if (!allowAutoDeactivate_)
    return false;
  GtkWidget *top = gtk_widget_get_toplevel(NativeWidget());
  return !GTK_IS_WINDOW(top) || !gtk_window_is_active(GTK_WINDOW(top));
}

// The focus itself is the window's focused control, which stays put while the window is
// inactive; only the ring's showing follows the window's state.
bool Canvas::ShowsFocusRing() const {
  return allowFocusRing_ && gtk_widget_is_focus(NativeWidget()) && !IsDeactivated();
}

namespace {
constexpr int kRingWidth = 2;
}

int Canvas::FocusRingWidth() const {
  return ShowsFocusRing() ? kRingWidth : 0;
}

// Two pixels of the selection colour along the edges, drawn over the painting so a canvas that
// fills itself still shows it. A focus change repaints the whole canvas, so the ring is whole.
void Canvas::PaintFocusRing(cairo_t *cr, int width, int height) {
  if (width < 4 || height < 4)
    return;
  Color c = SystemHighlightColor();
  cairo_save(cr);
  cairo_set_source_rgba(cr, c.RedF(), c.GreenF(), c.BlueF(), 1.0);
  cairo_set_line_width(cr, kRingWidth);
  cairo_rectangle(cr, kRingWidth / 2.0, kRingWidth / 2.0, width - kRingWidth, height - kRingWidth);
  cairo_stroke(cr);
  cairo_restore(cr);
}

} // namespace platform
