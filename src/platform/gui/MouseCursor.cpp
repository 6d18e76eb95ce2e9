#include "platform/gui/MouseCursor.h"

#include "platform/gui/DesktopUIControl.h"
#include "platform/gui/GtkInternal.h"

namespace platform {

namespace {

// The windows that take the pointer for widget: its own, or the input-only windows that a
// windowless widget (an event box, a button) keeps among its parent's children.
void ForEachInputWindow(GtkWidget *widget, void (*fn)(GdkWindow *, void *), void *data) {
  GdkWindow *w = gtk_widget_get_window(widget);
  if (!w)
    return;
  if (gtk_widget_get_has_window(widget)) {
    fn(w, data);
    return;
  }
  for (GList *l = gdk_window_peek_children(w); l; l = l->next) {
    gpointer owner = nullptr;
    gdk_window_get_user_data(GDK_WINDOW(l->data), &owner);
    if (owner == widget)
      fn(GDK_WINDOW(l->data), data);
  }
}

void OnRealize(GtkWidget *, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<DesktopUIControl *>(self)->ApplyMouseCursor(); });
}

} // namespace

void DesktopUIControl::SetMouseCursor(const std::string &name) {
  mouseCursor_ = name;
  if (!cursorRealizeHandler_) {
    cursorRealizeHandler_ =
        g_signal_connect_after(OuterWidget(), "realize", G_CALLBACK(OnRealize), this);
    // A control whose drawn part lies inside a holder of its own gets its window later.
    if (NativeWidget() != OuterWidget())
      g_signal_connect_after(NativeWidget(), "realize", G_CALLBACK(OnRealize), this);
  }
  ApplyMouseCursor();
}

void DesktopUIControl::ApplyMouseCursor() {
  GtkWidget *outer = OuterWidget();
  GtkWidget *native = NativeWidget();
  if (!gtk_widget_get_realized(outer) && !gtk_widget_get_realized(native))
    return;
  GdkCursor *cursor = nullptr;
  if (!mouseCursor_.empty()) {
    GdkDisplay *display = gtk_widget_get_display(native);
    cursor = gdk_cursor_new_from_name(display, mouseCursor_.c_str());
    if (!cursor) // a name the cursor theme lacks shows the standard pointer
      cursor = gdk_cursor_new_from_name(display, "default");
  }
  auto set = [](GdkWindow *w, void *c) { gdk_window_set_cursor(w, static_cast<GdkCursor *>(c)); };
  ForEachInputWindow(outer, set, cursor);
  if (native != outer)
    ForEachInputWindow(native, set, cursor);
  if (cursor)
    g_object_unref(cursor);
}

bool HasOwnMouseCursor(const DesktopUIControl &control) {
  GdkWindow *win = gtk_widget_get_window(control.NativeWidget());
  return win && gdk_window_get_cursor(win) != nullptr;
}

} // namespace platform
