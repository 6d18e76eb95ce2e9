/*
 * Keeps a cursor's name as data on the control's widget and applies it to the widget's GDK window,
 * at once if there is one and again whenever the widget is realized. A name set before the control
 * is on screen therefore takes effect later.
 */
#include "platform/gui/MouseCursor.h"

#include "platform/gui/DesktopUIControl.h"
#include "platform/gui/GtkInternal.h"

namespace platform {

namespace {

const char *const kKey = "zs-cursor-name";

void Apply(GtkWidget *w) {
  GdkWindow *win = gtk_widget_get_window(w);
  if (!win)
    return;
  const char *name = static_cast<const char *>(g_object_get_data(G_OBJECT(w), kKey));
  GdkCursor *cursor = nullptr;
  if (name && *name) {
    GdkDisplay *display = gdk_window_get_display(win);
    cursor = gdk_cursor_new_from_name(display, name);
    if (!cursor)
      cursor = gdk_cursor_new_from_name(display, "default");
  }
  // An empty name leaves cursor null, which makes the window use its parent's.
  gdk_window_set_cursor(win, cursor);
  if (cursor)
    g_object_unref(cursor);
}

void OnRealize(GtkWidget *w, gpointer) {
  Runtime::CallGuarded([&] { Apply(w); });
}

} // namespace

void SetMouseCursor(DesktopUIControl &control, const std::string &name) {
  GtkWidget *w = control.NativeWidget();
  // The mark keeps the realize handler to one connection however often the cursor is set.
  if (!g_object_get_data(G_OBJECT(w), "zs-cursor-hooked")) {
    g_object_set_data(G_OBJECT(w), "zs-cursor-hooked", GINT_TO_POINTER(1));
    g_signal_connect(w, "realize", G_CALLBACK(OnRealize), nullptr);
  }
  // The widget owns this copy; replacing the name frees the old one.
  g_object_set_data_full(G_OBJECT(w), kKey, g_strdup(name.c_str()), g_free);
  Apply(w);
}

std::string MouseCursorName(const DesktopUIControl &control) {
  const char *name =
      static_cast<const char *>(g_object_get_data(G_OBJECT(control.NativeWidget()), kKey));
  return name ? name : "";
}

bool HasOwnMouseCursor(const DesktopUIControl &control) {
  GdkWindow *win = gtk_widget_get_window(control.NativeWidget());
  return win && gdk_window_get_cursor(win) != nullptr;
}

} // namespace platform
