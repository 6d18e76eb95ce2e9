/*
 * Sends a window a made-up GDK_DELETE through GTK's normal event handling; a window without a
 * GdkWindow is left alone.
 */
#include "platform/gui/WindowCloseBox.h"

#include "platform/gui/DesktopWindow.h"
#include "platform/gui/GtkInternal.h"

namespace platform::testing {

void PressCloseBox(DesktopWindow &window) {
  GtkWidget *native = window.NativeWindow();
  GdkWindow *gdk = native ? gtk_widget_get_window(native) : nullptr;
  if (!gdk)
    return;
  GdkEvent *ev = gdk_event_new(GDK_DELETE);
  // gdk_event_free drops a reference to the window, so the event needs one of its own.
  ev->any.window = GDK_WINDOW(g_object_ref(gdk));
  gtk_widget_event(native, ev);
  gdk_event_free(ev);
}

} // namespace platform::testing
