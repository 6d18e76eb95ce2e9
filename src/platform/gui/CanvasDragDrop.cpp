// Text dragged out of a canvas and text (or raw data) dropped onto one.
#include "platform/gui/Canvas.h"
#include "platform/gui/GtkInternal.h"

namespace platform {

namespace {
// Carries text out of a canvas and takes text or raw bytes in, by turning GTK's drag signals into
// the canvas's callbacks. An incoming drag passes through motion, then a drop that asks for the
// data, then the arrival of that data, which ends the drag. The info number given to a target at
// registration comes back with the data and tells text from raw bytes. Flags kept on the widget
// and the drag context stop signals being connected twice and entry being reported twice.
constexpr guint kTextInfo = 1, kRawInfo = 2;

gboolean OnDragMotion(GtkWidget *w, GdkDragContext *ctx, gint x, gint y, guint time,
                      gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        auto *c = static_cast<Canvas *>(self);
        // The flag sits on the drag context, so DragEnter fires on the first motion of a visit and
        // again after a leave has cleared it.
        if (!g_object_get_data(G_OBJECT(ctx), "zs-entered")) {
          g_object_set_data(G_OBJECT(ctx), "zs-entered", GINT_TO_POINTER(1));
          if (c->DragEnter)
            c->DragEnter();
        }
        (void)w;
        if (c->DragOver)
          c->DragOver(x, y);
        // The destination is registered without GTK's default behaviour, so this handler must
        // answer each motion itself, or the source would see no accepted action.
        gdk_drag_status(ctx, gdk_drag_context_get_suggested_action(ctx), time);
        return TRUE;
      },
      FALSE);
}

void OnDragLeave(GtkWidget *, GdkDragContext *ctx, guint, gpointer) {
  g_object_set_data(G_OBJECT(ctx), "zs-entered", nullptr);
}

void OnDataReceived(GtkWidget *, GdkDragContext *ctx, gint, gint, GtkSelectionData *data,
                    guint info, guint time, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *c = static_cast<Canvas *>(self);
    std::string text;
    bool hasText = false;
    if (info == kTextInfo) {
      // GTK hands back a new string to be freed, or null when the data can't be read as text; then
      // hasText stays false.
      if (guchar *t = gtk_selection_data_get_text(data)) {
        text = reinterpret_cast<const char *>(t);
        g_free(t);
        hasText = true;
      }
    } else if (info == kRawInfo && c->RawDataDropped) {
      const guchar *raw = gtk_selection_data_get_data(data);
      const gint length = gtk_selection_data_get_length(data);
      gchar *type = gdk_atom_name(gtk_selection_data_get_target(data));
      const std::string name = type ? type : "";
      g_free(type);
      // A failed transfer has a negative length, which would become a huge size in the string
      // constructor; it is passed on as empty bytes instead.
      c->RawDataDropped(name, raw && length > 0
                                  ? std::string(reinterpret_cast<const char *>(raw), length)
                                  : std::string());
    }
    // Runs for raw data too, after RawDataDropped, with empty text and hasText false.
    if (c->DropObject)
      c->DropObject(text, hasText);
  });
  // Reports success without asking the source to delete its data, even when the action was a move.
  gtk_drag_finish(ctx, TRUE, FALSE, time);
}

void OnDataGet(GtkWidget *w, GdkDragContext *, GtkSelectionData *data, guint, guint, gpointer) {
  const char *text = static_cast<const char *>(g_object_get_data(G_OBJECT(w), "zs-drag-text"));
  if (text)
    gtk_selection_data_set_text(data, text, -1);
}

void OnDragEnd(GtkWidget *, GdkDragContext *, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *c = static_cast<Canvas *>(self);
    if (c->DragEnded)
      c->DragEnded();
  });
}
} // namespace

void Canvas::AcceptTextDrops(const std::vector<std::string> &rawTypes) {
  GtkWidget *w = NativeWidget();
  GtkTargetList *list = gtk_target_list_new(nullptr, 0);
  // Text targets go in first, so a source that offers both text and an accepted raw type delivers
  // text.
  gtk_target_list_add_text_targets(list, kTextInfo);
  for (const auto &type : rawTypes)
    gtk_target_list_add(list, gdk_atom_intern(type.c_str(), FALSE), 0, kRawInfo);
  gtk_drag_dest_set(w, GtkDestDefaults(0), nullptr, 0,
                    GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE));
  gtk_drag_dest_set_target_list(w, list);
  gtk_target_list_unref(list);
  // A second call replaces the target list but must not connect again, or each drop would be
  // reported twice.
  if (!g_object_get_data(G_OBJECT(w), "zs-drop-wired")) {
    g_object_set_data(G_OBJECT(w), "zs-drop-wired", GINT_TO_POINTER(1));
    g_signal_connect(w, "drag-motion", G_CALLBACK(OnDragMotion), this);
    g_signal_connect(w, "drag-leave", G_CALLBACK(OnDragLeave), this);
    g_signal_connect(w, "drag-drop", G_CALLBACK(gui_internal::RequestDroppedData), this);
    g_signal_connect(w, "drag-data-received", G_CALLBACK(OnDataReceived), this);
  }
}

void Canvas::DragText(const std::string &text, int x, int y) {
  GtkWidget *w = NativeWidget();
  // The data is requested later, when the caller's string may be gone, so the widget keeps a copy;
  // the next drag's text replaces and frees it.
  g_object_set_data_full(G_OBJECT(w), "zs-drag-text", g_strdup(text.c_str()), g_free);
  if (!g_object_get_data(G_OBJECT(w), "zs-drag-wired")) {
    g_object_set_data(G_OBJECT(w), "zs-drag-wired", GINT_TO_POINTER(1));
    g_signal_connect(w, "drag-data-get", G_CALLBACK(OnDataGet), this);
    g_signal_connect(w, "drag-end", G_CALLBACK(OnDragEnd), this);
  }
  GtkTargetList *list = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_text_targets(list, kTextInfo);
  GdkEvent *current = gtk_get_current_event();
  GdkDragContext *ctx = gtk_drag_begin_with_coordinates(
      w, list, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE), 1, current, x, y);
  if (current)
    gdk_event_free(current);
  gtk_target_list_unref(list);
  // Without a pointer to drag with, the drag ends at once.
  if (!ctx && DragEnded)
    DragEnded();
}

// Returning TRUE promises that the data will follow; OnDataReceived then finishes the drag.
// Without a common target the drop is refused.
gboolean gui_internal::RequestDroppedData(GtkWidget *w, GdkDragContext *ctx, gint, gint, guint time,
                                          gpointer) {
  GdkAtom target = gtk_drag_dest_find_target(w, ctx, nullptr);
  if (target == GDK_NONE)
    return FALSE;
  gtk_drag_get_data(w, ctx, target, time);
  return TRUE;
}

} // namespace platform
