// The list's own handling of the keys that move its selection. The toolkit moves its keyboard
// cursor only while the list holds the X focus and only from where that cursor was, which is not
// where a selection made by the program is; so the list moves from its selected row itself.
#include <algorithm>

#include "platform/gui/GtkInternal.h"
#include "platform/gui/ListBox.h"

namespace platform {

class ListBoxKeysAccess {
public:
  static bool Move(ListBox &l, const std::string &key) { return l.MoveSelectionByKey(key); }
  static bool Multiple(const ListBox &l) {
    return l.RowSelectionType() == ListBox::RowSelectionTypes::Multiple;
  }
};

namespace {

bool IsMoveKey(const std::string &key) {
  return key == Keys::Up || key == Keys::Down || key == Keys::Home || key == Keys::End ||
         key == Keys::PageUp || key == Keys::PageDown;
}

// After KeyDown (which may have taken the key), before the toolkit's own bindings.
gboolean OnRowKey(GtkWidget *, GdkEventKey *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        auto &list = *static_cast<ListBox *>(self);
        std::string key = gui_internal::KeyText(ev);
        if (!IsMoveKey(key))
          return FALSE;
        // Extending or toggling a multiple selection stays the toolkit's.
        GdkModifierType mods = GdkModifierType(ev->state & gtk_accelerator_get_default_mod_mask());
        GdkModifierType plain =
            ListBoxKeysAccess::Multiple(list) ? GdkModifierType(0) : GDK_SHIFT_MASK;
        if (mods & ~plain)
          return FALSE;
        return ListBoxKeysAccess::Move(list, key) ? TRUE : FALSE;
      },
      FALSE);
}

} // namespace

void ListBox::ConnectRowKeys() {
  g_signal_connect(tree_, "key-press-event", G_CALLBACK(OnRowKey), this);
}

int ListBox::RowsPerPage() const {
  GdkRectangle visible{}, row{};
  gtk_tree_view_get_visible_rect(GTK_TREE_VIEW(tree_), &visible);
  GtkTreePath *first = gtk_tree_path_new_first();
  gtk_tree_view_get_background_area(GTK_TREE_VIEW(tree_), first, nullptr, &row);
  gtk_tree_path_free(first);
  if (row.height <= 0)
    return 1;
  // One row fewer than fit, so the row left behind stays in sight.
  return std::max(1, visible.height / row.height - 1);
}

bool ListBox::MoveSelectionByKey(const std::string &key) {
  int last = RowCount() - 1;
  if (last < 0)
    return true; // nothing to move to; the key stays with the list
  // From the toolkit's cursor when it is on a selected row (the end of a multiple selection the
  // user made), else from the first selected row.
  int from = SelectedRowIndex();
  GtkTreePath *cursor = nullptr;
  gtk_tree_view_get_cursor(GTK_TREE_VIEW(tree_), &cursor, nullptr);
  if (cursor) {
    int at = gtk_tree_path_get_indices(cursor)[0];
    if (at >= 0 && at <= last && RowSelectedAt(at))
      from = at;
    gtk_tree_path_free(cursor);
  }
  int to;
  if (key == Keys::Home)
    to = 0;
  else if (key == Keys::End)
    to = last;
  else if (from < 0)
    to = 0; // nothing selected: the first row, as the toolkit's cursor would start
  else if (key == Keys::Up)
    to = from - 1;
  else if (key == Keys::Down)
    to = from + 1;
  else if (key == Keys::PageUp)
    to = from - RowsPerPage();
  else
    to = from + RowsPerPage();
  to = std::clamp(to, 0, last);
  // The toolkit's cursor goes along (its focus frame and the start of a shift-extension), without
  // a selection change of its own; then the one selection change, and the row into sight.
  GtkTreePath *path = gtk_tree_path_new_from_indices(to, -1);
  bool wasSyncing = syncing_;
  syncing_ = selecting_ = true;
  gtk_tree_view_set_cursor(GTK_TREE_VIEW(tree_), path, nullptr, FALSE);
  syncing_ = wasSyncing;
  selecting_ = false;
  gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(tree_), path, nullptr, FALSE, 0, 0);
  gtk_tree_path_free(path);
  selectionCacheValid_ = false;
  SetSelectedRowIndex(to);
  return true;
}

} // namespace platform
