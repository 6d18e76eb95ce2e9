// Files, pictures and text dropped onto a list from other programs.
#include "platform/core/Text.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/ListBox.h"
#include "platform/io/FolderItem.h"

namespace platform {

namespace {
// These numbers are registered with the offered types and come back as info in OnListDataReceived,
// which picks its branch by them.
constexpr guint kURIs = 1, kPicture = 2, kText = 3;

// The list is registered without the toolkit's default handling, so each motion has to be answered
// here. TRUE marks the spot as one that takes drops.
gboolean OnListDragMotion(GtkWidget *, GdkDragContext *ctx, gint, gint, guint time, gpointer) {
  gdk_drag_status(ctx, GDK_ACTION_COPY, time);
  return TRUE;
}

void OnListDataReceived(GtkWidget *, GdkDragContext *ctx, gint, gint, GtkSelectionData *data,
                        guint info, guint time, gpointer self) {
  Runtime::CallGuarded([&] {
    auto *list = static_cast<ListBox *>(self);
    std::vector<ListBox::DragItem> items;
    const guchar *raw = gtk_selection_data_get_data(data);
    const gint length = gtk_selection_data_get_length(data);
    // The length is negative when the transfer failed, so it is checked before it becomes a string
    // size. Passing it on keeps zero bytes inside a picture.
    const std::string bytes =
        raw && length > 0 ? std::string(reinterpret_cast<const char *>(raw), length) : "";
    if (info == kURIs) {
      items = ListBox::ItemsFromURIList(bytes);
    } else if (info == kPicture) {
      ListBox::DragItem item;
      item.PictureData = bytes;
      items.push_back(std::move(item));
    } else if (guchar *text = gtk_selection_data_get_text(data)) {
      ListBox::DragItem item;
      item.HasText = true;
      item.Text = reinterpret_cast<const char *>(text);
      g_free(text);
      items.push_back(std::move(item));
    }
    if (list->DropObject && !items.empty())
      list->DropObject(items);
  });
  // FALSE tells the source to keep its data, since the list only offers to copy.
  gtk_drag_finish(ctx, TRUE, FALSE, time);
}
} // namespace

std::vector<ListBox::DragItem> ListBox::ItemsFromURIList(const std::string &uriList) {
  std::vector<DragItem> items;
  for (const std::string &line : Split(ReplaceLineEndings(uriList, "\n"), "\n")) {
    std::string uri = Trim(line);
    // Blank lines and lines starting with # carry no address, so a line ending at the end of the
    // list adds no item.
    if (uri.empty() || uri[0] == '#')
      continue;
    DragItem item;
    if (StartsWithCI(uri, "file:")) {
      item.HasFile = true;
      item.FilePath = FolderItem::FromURLPath(uri).NativePath();
    } else {
      item.HasText = true;
      item.Text = uri;
    }
    items.push_back(std::move(item));
  }
  return items;
}

void ListBox::AcceptFileAndPictureDrops() {
  GtkWidget *w = tree_;
  GtkTargetList *targets = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_uri_targets(targets, kURIs);
  gtk_target_list_add(targets, gdk_atom_intern_static_string("image/png"), 0, kPicture);
  gtk_target_list_add_text_targets(targets, kText);
  // With no default handling asked for, the three handlers below answer the motion, request the
  // data and finish the drop.
  gtk_drag_dest_set(w, GtkDestDefaults(0), nullptr, 0, GDK_ACTION_COPY);
  gtk_drag_dest_set_target_list(w, targets);
  gtk_target_list_unref(targets);
  // The mark on the widget keeps a repeated call from connecting the handlers again, which would
  // hand one drop to DropObject twice.
  if (!g_object_get_data(G_OBJECT(w), "zs-list-drop-wired")) {
    g_object_set_data(G_OBJECT(w), "zs-list-drop-wired", GINT_TO_POINTER(1));
    g_signal_connect(w, "drag-motion", G_CALLBACK(OnListDragMotion), this);
    g_signal_connect(w, "drag-drop", G_CALLBACK(gui_internal::RequestDroppedData), this);
    g_signal_connect(w, "drag-data-received", G_CALLBACK(OnListDataReceived), this);
  }
}

} // namespace platform
