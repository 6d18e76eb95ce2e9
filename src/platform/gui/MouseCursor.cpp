#include "platform/gui/MouseCursor.h"

#include "platform/gui/DesktopUIControl.h"
#include "platform/gui/GtkInternal.h"

namespace platform {

namespace {

const char *CursorName(MouseCursors c) {
  switch (c) {
  case MouseCursors::FingerPointer:
    return "pointer";
  case MouseCursors::Arrow:
    return "default";
  case MouseCursors::IBeam:
    return "text";
  case MouseCursors::Wait:
    return "wait";
  case MouseCursors::Standard:
    break;
  }
  return nullptr;
}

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

void DesktopUIControl::SetMouseCursor(MouseCursors cursor) {
  mouseCursor_ = cursor;
  if (!cursorRealizeHandler_)
    cursorRealizeHandler_ =
        g_signal_connect_after(OuterWidget(), "realize", G_CALLBACK(OnRealize), this);
  ApplyMouseCursor();
}

void DesktopUIControl::ApplyMouseCursor() {
  GtkWidget *outer = OuterWidget();
  if (!gtk_widget_get_realized(outer))
    return;
  GdkCursor *cursor = nullptr;
  if (const char *name = CursorName(mouseCursor_))
    cursor = gdk_cursor_new_from_name(gtk_widget_get_display(outer), name);
  ForEachInputWindow(
      outer, [](GdkWindow *w, void *c) { gdk_window_set_cursor(w, static_cast<GdkCursor *>(c)); },
      cursor);
  if (cursor)
    g_object_unref(cursor);
}

} // namespace platform
