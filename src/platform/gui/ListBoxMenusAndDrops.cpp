// A list's contextual menu and the files dropped on it.
#include <gtk/gtk.h>

#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/ListBox.h"
#include "platform/sys/Runtime.h"

namespace platform {

namespace {

// The toolkit's array ends with a null pointer and belongs to this function, so the strings are
// copied before it is freed. Data without URIs leaves the vector empty, and FilesDropped is then
// not called.
void OnUrisReceived(GtkWidget *, GdkDragContext *ctx, gint, gint, GtkSelectionData *data, guint,
                    guint time, gpointer self) {
  std::vector<std::string> uris;
  if (gchar **list = gtk_selection_data_get_uris(data)) {
    for (gchar **u = list; *u; ++u)
      uris.emplace_back(*u);
    g_strfreev(list);
  }
  Runtime::CallGuarded([&] { static_cast<ListBox *>(self)->HandleDroppedURIs(uris); });
  gtk_drag_finish(ctx, TRUE, FALSE, time);
}

} // namespace

void ListBox::ShowContextualMenu(int x, int y) {
  if (!ConstructContextualMenu)
    return;
  auto base = std::make_shared<DesktopMenuItem>();
  ConstructContextualMenu(base, x, y);
  // A menu to which the handler appended nothing is not shown; the handler's return value is not
  // looked at.
  if (base->Count() == 0)
    return;
  auto chosen = base->PopUp();
  if (chosen && ContextualMenuItemSelected)
    ContextualMenuItemSelected(chosen);
}

// Wires the widget once. The default handling answers the motion and requests the data, so only
// the arrival of the data needs a handler.
void ListBox::AcceptFileDrop() {
  GtkWidget *w = NativeWidget();
  if (g_object_get_data(G_OBJECT(w), "zs-file-drop"))
    return;
  g_object_set_data(G_OBJECT(w), "zs-file-drop", GINT_TO_POINTER(1));
  GtkTargetEntry uris = {const_cast<gchar *>("text/uri-list"), 0, 0};
  gtk_drag_dest_set(w, GTK_DEST_DEFAULT_ALL, &uris, 1, GDK_ACTION_COPY);
  g_signal_connect(w, "drag-data-received", G_CALLBACK(OnUrisReceived), this);
}

void ListBox::HandleDroppedURIs(const std::vector<std::string> &uris) {
  std::vector<FolderItem> files;
  for (const std::string &uri : uris) {
    // Gives null for an address that is not a local file, such as an https one, which is then left
    // out.
    gchar *path = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
    if (path) {
      files.emplace_back(path);
      g_free(path);
    }
  }
  if (!files.empty() && FilesDropped)
    FilesDropped(files);
}

} // namespace platform
