// A drag of this program's own onto a list, through the display server's drag protocol. No
// pointer is moved or grabbed (other test programs share the display): the source tells the
// list's top-level window where the pointer would be, as a dragging program does.
#include "platform/gui/ListBoxDragInput.h"

#include <gtk/gtk.h>

#include "platform/gui/SyntheticInput.h"
#include "platform/sys/Runtime.h"

namespace platform::testing {

namespace {

struct Offer {
  std::string type, data;
};

void AnswerSelection(GtkWidget *, GtkSelectionData *selection, guint, guint, gpointer user) {
  auto *offer = static_cast<Offer *>(user);
  gtk_selection_data_set(selection, gdk_atom_intern(offer->type.c_str(), FALSE), 8,
                         reinterpret_cast<const guchar *>(offer->data.data()),
                         static_cast<gint>(offer->data.size()));
}

bool RunUntil(const std::function<bool()> &done, int timeoutMs) {
  const gint64 end = g_get_monotonic_time() + gint64(timeoutMs) * 1000;
  while (!done()) {
    if (g_get_monotonic_time() > end)
      return false;
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
  return true;
}

} // namespace

bool DropOnList(ListBox &list, const std::string &type, const std::string &data, int x, int y,
                int timeoutMs) {
  return DropOnControl(list, type, data, x, y, timeoutMs);
}

bool DropOnControl(DesktopUIControl &list, const std::string &type, const std::string &data, int x,
                   int y, int timeoutMs) {
  GtkWidget *tree = list.NativeWidget();
  GtkWidget *top = gtk_widget_get_toplevel(tree);
  if (!gtk_widget_get_realized(tree) || !GTK_IS_WINDOW(top))
    return false;
  GdkWindow *dest = gtk_widget_get_window(top);
  int ox = 0, oy = 0, wx = 0, wy = 0;
  gdk_window_get_origin(dest, &ox, &oy);
  gtk_widget_translate_coordinates(list.OuterWidget(), top, x, y, &wx, &wy);

  // The source: a window of its own that owns the drag's selection and hands out the data.
  Offer offer{type, data};
  GtkWidget *source = gtk_invisible_new();
  gtk_widget_realize(source);
  g_signal_connect(source, "selection-get", G_CALLBACK(AnswerSelection), &offer);
  GdkAtom target = gdk_atom_intern(type.c_str(), FALSE);
  GList *targets = g_list_append(nullptr, target);
  GdkDragContext *ctx = gdk_drag_begin(gtk_widget_get_window(source), targets);
  g_list_free(targets);
  bool dropped = false;
  if (ctx) {
    const guint32 time = gtk_get_current_event_time();
    // The drag protocol's own selection (the context names it only once it knows the protocol).
    GdkAtom selection = gdk_atom_intern_static_string("XdndSelection");
    gtk_selection_owner_set(source, selection, time);
    gtk_selection_add_target(source, selection, target, 0);
    gdk_drag_motion(ctx, dest, GDK_DRAG_PROTO_XDND, ox + wx, oy + wy, GDK_ACTION_COPY,
                    GDK_ACTION_COPY, time);
    // The list answers the position with the action it takes.
    if (RunUntil([&] { return gdk_drag_context_get_selected_action(ctx) != 0; }, timeoutMs)) {
      bool finished = false;
      auto onFinished = +[](GdkDragContext *, gpointer flag) { *static_cast<bool *>(flag) = true; };
      g_signal_connect(ctx, "dnd-finished", G_CALLBACK(onFinished), &finished);
      gdk_drag_drop(ctx, time);
      dropped = RunUntil([&] { return finished; }, timeoutMs);
      g_signal_handlers_disconnect_by_data(ctx, &finished);
    } else {
      gdk_drag_abort(ctx, time);
    }
    g_object_unref(ctx);
  }
  g_signal_handlers_disconnect_by_data(source, &offer);
  gtk_widget_destroy(source);
  ProcessEvents();
  return dropped;
}

} // namespace platform::testing
