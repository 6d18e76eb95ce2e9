#include "platform/gui/ListBox.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/GtkInternal.h"

namespace platform {

namespace {

GtkListStore *Store(void *p) {
  return static_cast<GtkListStore *>(p);
}

int ColumnOf(GObject *renderer) {
  return GPOINTER_TO_INT(g_object_get_data(renderer, "zs-column"));
}

int RowOf(GtkTreeModel *model, GtkTreeIter *iter) {
  GtkTreePath *path = gtk_tree_model_get_path(model, iter);
  int row = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return row;
}

struct Callbacks {
  static void Edited(GtkCellRendererText *r, gchar *path, gchar *text, gpointer self) {
    Runtime::CallGuarded([&] {
      static_cast<ListBox *>(self)->HandleEdited(std::atoi(path), ColumnOf(G_OBJECT(r)), text);
    });
  }
  static void Toggled(GtkCellRendererToggle *r, gchar *path, gpointer self) {
    Runtime::CallGuarded([&] {
      static_cast<ListBox *>(self)->HandleToggled(std::atoi(path), ColumnOf(G_OBJECT(r)));
    });
  }
  static void RowActivated(GtkTreeView *, GtkTreePath *path, GtkTreeViewColumn *col,
                           gpointer self) {
    Runtime::CallGuarded([&] {
      int c = col ? GPOINTER_TO_INT(g_object_get_data(G_OBJECT(col), "zs-column")) : 0;
      static_cast<ListBox *>(self)->HandleRowActivated(gtk_tree_path_get_indices(path)[0], c);
    });
  }
  static void SelectionChanged(GtkTreeSelection *, gpointer self) {
    Runtime::CallGuarded([&] { static_cast<ListBox *>(self)->HandleSelectionChanged(); });
  }
  static gboolean ButtonPress(GtkWidget *, GdkEventButton *ev, gpointer self) {
    return Runtime::CallGuarded<gboolean>(
        [&]() -> gboolean { return static_cast<ListBox *>(self)->HandleButtonPress(ev); }, FALSE);
  }
};

} // namespace

class ListBoxAccess {
public:
  static bool &Selecting(ListBox &l) { return l.selecting_; }
  static void EditingStarted(ListBox &l, GtkCellEditable *editable, int row, int column) {
    l.editable_ = editable;
    l.editRow_ = row;
    l.editColumn_ = column;
  }
  static void EditingEnded(ListBox &l) {
    l.editable_ = nullptr;
    l.editRow_ = l.editColumn_ = -1;
  }
  static bool CellEditable(const ListBox &l, int row, int column) {
    if (row == l.editRow_ && column == l.editColumn_)
      return true;
    auto t = l.CellTypeAt(row, column);
    return t == ListBox::CellTypes::TextField || t == ListBox::CellTypes::TextArea;
  }
  static void Allocated(ListBox &l) { l.ApplyColumnWidths(); }
};

namespace {

void TextData(GtkTreeViewColumn *, GtkCellRenderer *r, GtkTreeModel *model, GtkTreeIter *iter,
              gpointer self) {
  Runtime::CallGuarded([&] {
    auto *l = static_cast<ListBox *>(self);
    int row = RowOf(model, iter), col = ColumnOf(G_OBJECT(r));
    if (row >= l->RowCount())
      return;
    g_object_set(r, "editable", ListBoxAccess::CellEditable(*l, row, col) ? TRUE : FALSE, nullptr);
  });
}

void ToggleData(GtkTreeViewColumn *, GtkCellRenderer *r, GtkTreeModel *model, GtkTreeIter *iter,
                gpointer self) {
  Runtime::CallGuarded([&] {
    auto *l = static_cast<ListBox *>(self);
    int row = RowOf(model, iter), col = ColumnOf(G_OBJECT(r));
    if (row >= l->RowCount())
      return;
    bool isCheck = l->CellTypeAt(row, col) == ListBox::CellTypes::CheckBox;
    g_object_set(r, "visible", isCheck ? TRUE : FALSE, "active",
                 isCheck && l->CellCheckBoxValueAt(row, col) ? TRUE : FALSE, nullptr);
  });
}

void OnEditingStarted(GtkCellRenderer *r, GtkCellEditable *editable, gchar *path, gpointer self) {
  Runtime::CallGuarded([&] {
    ListBoxAccess::EditingStarted(*static_cast<ListBox *>(self), editable, std::atoi(path),
                                  ColumnOf(G_OBJECT(r)));
  });
}

void OnEditingCanceled(GtkCellRenderer *, gpointer self) {
  Runtime::CallGuarded([&] { ListBoxAccess::EditingEnded(*static_cast<ListBox *>(self)); });
}

// The toolkit selects the first row when the list takes the focus; the framework's list only
// selects what the user or the program chose.
gboolean AllowSelect(GtkTreeSelection *, GtkTreeModel *, GtkTreePath *, gboolean selected,
                     gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        if (selected || ListBoxAccess::Selecting(*static_cast<ListBox *>(self)))
          return TRUE;
        GdkEvent *ev = gtk_get_current_event();
        bool user = ev && (ev->type == GDK_BUTTON_PRESS || ev->type == GDK_BUTTON_RELEASE ||
                           ev->type == GDK_KEY_PRESS || ev->type == GDK_2BUTTON_PRESS);
        if (ev)
          gdk_event_free(ev);
        return user ? TRUE : FALSE;
      },
      FALSE);
}

void OnAllocate(GtkWidget *, GdkRectangle *, gpointer self) {
  Runtime::CallGuarded([&] { ListBoxAccess::Allocated(*static_cast<ListBox *>(self)); });
}

} // namespace

ListBox::ListBox()
    : DesktopUIControl(gtk_tree_view_new(), gtk_scrolled_window_new(nullptr, nullptr)) {
  tree_ = NativeWidget();
  GtkScrolledWindow *sw = GTK_SCROLLED_WINDOW(OuterWidget());
  gtk_container_add(GTK_CONTAINER(sw), tree_);
  gtk_scrolled_window_set_shadow_type(sw, GTK_SHADOW_IN);
  // Overlay scroll bars would hide whether the list shows one.
  gtk_scrolled_window_set_overlay_scrolling(sw, FALSE);
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(tree_), FALSE);
  gtk_tree_view_set_enable_search(GTK_TREE_VIEW(tree_), FALSE);
  gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(tree_), FALSE);
  GtkTreeSelection *sel = gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_));
  gtk_tree_selection_set_mode(sel, GTK_SELECTION_SINGLE);
  gtk_tree_selection_set_select_function(sel, AllowSelect, this, nullptr);
  g_signal_connect(sel, "changed", G_CALLBACK(Callbacks::SelectionChanged), this);
  g_signal_connect(tree_, "row-activated", G_CALLBACK(Callbacks::RowActivated), this);
  g_signal_connect(tree_, "button-press-event", G_CALLBACK(Callbacks::ButtonPress), this);
  allocHandler_ =
      g_signal_connect_after(OuterWidget(), "size-allocate", G_CALLBACK(OnAllocate), this);
  RebuildColumns();
  UpdateScrollPolicy();
}

ListBox::~ListBox() {
  GtkTreeSelection *sel = gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_));
  gtk_tree_selection_set_select_function(sel, nullptr, nullptr, nullptr);
  g_signal_handlers_disconnect_by_data(sel, this);
  g_signal_handlers_disconnect_by_data(tree_, this);
  g_signal_handlers_disconnect_by_data(OuterWidget(), this);
  // The tree may outlive this object for a moment (the base releases it): no callbacks into it.
  GList *cols = gtk_tree_view_get_columns(GTK_TREE_VIEW(tree_));
  for (GList *c = cols; c; c = c->next) {
    auto *col = GTK_TREE_VIEW_COLUMN(c->data);
    GList *cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(col));
    for (GList *r = cells; r; r = r->next) {
      gtk_tree_view_column_set_cell_data_func(col, GTK_CELL_RENDERER(r->data), nullptr, nullptr,
                                              nullptr);
      g_signal_handlers_disconnect_by_data(r->data, this);
    }
    g_list_free(cells);
  }
  g_list_free(cols);
  gtk_tree_view_set_model(GTK_TREE_VIEW(tree_), nullptr);
  if (store_)
    g_object_unref(Store(store_));
}

void ListBox::CheckRow(int row) const {
  if (row < 0 || row >= RowCount())
    throw OutOfBoundsException("ListBox row " + std::to_string(row) + " of " +
                               std::to_string(RowCount()));
}

void ListBox::CheckCell(int row, int column) const {
  CheckRow(row);
  if (column < 0 || column >= columnCount_)
    throw OutOfBoundsException("ListBox column " + std::to_string(column) + " of " +
                               std::to_string(columnCount_));
}

// Columns -------------------------------------------------------------------------------------

void ListBox::RebuildColumns() {
  GtkTreeView *tv = GTK_TREE_VIEW(tree_);
  syncing_ = true;
  while (GtkTreeViewColumn *c = gtk_tree_view_get_column(tv, 0))
    gtk_tree_view_remove_column(tv, c);
  std::vector<GType> types;
  for (int i = 0; i < columnCount_; ++i)
    types.push_back(G_TYPE_STRING);
  GtkListStore *store = gtk_list_store_newv(columnCount_, types.data());
  gtk_tree_view_set_model(tv, GTK_TREE_MODEL(store));
  if (store_)
    g_object_unref(Store(store_));
  store_ = store;
  headers_.resize(columnCount_);
  columnTypes_.resize(columnCount_, CellTypes::Normal);
  for (int i = 0; i < columnCount_; ++i) {
    GtkTreeViewColumn *col = gtk_tree_view_column_new();
    g_object_set_data(G_OBJECT(col), "zs-column", GINT_TO_POINTER(i));
    gtk_tree_view_column_set_title(col, headers_[i].c_str());
    gtk_tree_view_column_set_sizing(col, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_resizable(col, TRUE);
    GtkCellRenderer *toggle = gtk_cell_renderer_toggle_new();
    g_object_set_data(G_OBJECT(toggle), "zs-column", GINT_TO_POINTER(i));
    gtk_tree_view_column_pack_start(col, toggle, FALSE);
    gtk_tree_view_column_set_cell_data_func(col, toggle, ToggleData, this, nullptr);
    g_signal_connect(toggle, "toggled", G_CALLBACK(Callbacks::Toggled), this);
    GtkCellRenderer *text = gtk_cell_renderer_text_new();
    g_object_set_data(G_OBJECT(text), "zs-column", GINT_TO_POINTER(i));
    g_object_set(text, "ypad", 0, nullptr);
    gtk_tree_view_column_pack_start(col, text, TRUE);
    gtk_tree_view_column_add_attribute(col, text, "text", i);
    gtk_tree_view_column_set_cell_data_func(col, text, TextData, this, nullptr);
    g_signal_connect(text, "edited", G_CALLBACK(Callbacks::Edited), this);
    g_signal_connect(text, "editing-started", G_CALLBACK(OnEditingStarted), this);
    g_signal_connect(text, "editing-canceled", G_CALLBACK(OnEditingCanceled), this);
    g_object_set_data(G_OBJECT(col), "zs-text", text);
    gtk_tree_view_append_column(tv, col);
  }
  for (int r = 0; r < RowCount(); ++r) {
    GtkTreeIter it;
    gtk_list_store_append(store, &it);
    StoreRow(r);
  }
  syncing_ = false;
  lastSelected_ = -1;
  ApplyColumnWidths();
}

void ListBox::SetColumnCount(int n) {
  n = std::clamp(n, 1, 64);
  if (n == columnCount_)
    return;
  columnCount_ = n;
  for (auto &r : rows_) {
    r.cells.resize(n);
    r.cellTags.resize(n);
    r.cellTypes.resize(n, CellTypes::Default);
    r.checks.resize(n, false);
  }
  headers_.resize(n);
  columnTypes_.resize(n, CellTypes::Normal);
  int selected = SelectedRowIndex();
  RebuildColumns();
  if (selected >= 0)
    SetSelectedRowIndex(selected);
}

std::string ListBox::HeaderAt(int column) const {
  if (column < 0 || column >= columnCount_)
    throw OutOfBoundsException("ListBox header " + std::to_string(column));
  return headers_[column];
}

void ListBox::SetHeaderAt(int column, const std::string &text) {
  if (column < 0 || column >= columnCount_)
    throw OutOfBoundsException("ListBox header " + std::to_string(column));
  headers_[column] = text;
  gtk_tree_view_column_set_title(gtk_tree_view_get_column(GTK_TREE_VIEW(tree_), column),
                                 text.c_str());
}

void ListBox::SetHasHeader(bool v) {
  hasHeader_ = v;
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(tree_), v);
}

int ListBox::HeaderHeight() const {
  if (!hasHeader_)
    return 0;
  int bx = 0, by = 0;
  gtk_tree_view_convert_bin_window_to_widget_coords(GTK_TREE_VIEW(tree_), 0, 0, &bx, &by);
  return by;
}

void ListBox::SetColumnWidths(const std::string &widths) {
  columnWidths_ = widths;
  ApplyColumnWidths();
}

void ListBox::ApplyColumnWidths() {
  GtkTreeView *tv = GTK_TREE_VIEW(tree_);
  // The room inside the frame and beside the vertical scroll bar (not the tree's own width,
  // which the columns themselves stretch).
  int total = gtk_widget_get_allocated_width(OuterWidget());
  if (total <= 1)
    total = Width();
  total -= 2;
  if (VerticalScrollbarShown())
    total -= gtk_widget_get_allocated_width(
        gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(OuterWidget())));
  total = std::max(1, total);
  std::vector<std::string> widthTexts =
      columnWidths_.empty() ? std::vector<std::string>{} : Split(columnWidths_, ",");
  std::vector<int> widths(columnCount_, -1);
  std::vector<double> stars(columnCount_, 0);
  int used = 0;
  double starSum = 0;
  for (int i = 0; i < columnCount_; ++i) {
    std::string s = i < static_cast<int>(widthTexts.size()) ? Trim(widthTexts[i]) : "*";
    if (s.empty())
      s = "*";
    if (s.back() == '*') {
      double n = s.size() > 1 ? std::atof(s.substr(0, s.size() - 1).c_str()) : 1.0;
      stars[i] = n > 0 ? n : 1.0;
      starSum += stars[i];
    } else if (s.back() == '%') {
      widths[i] = static_cast<int>(total * std::atof(s.substr(0, s.size() - 1).c_str()) / 100.0);
      used += widths[i];
    } else {
      widths[i] = std::atoi(s.c_str());
      used += widths[i];
    }
  }
  int rest = std::max(0, total - used);
  for (int i = 0; i < columnCount_; ++i) {
    if (widths[i] < 0)
      widths[i] = starSum > 0 ? static_cast<int>(rest * stars[i] / starSum) : 0;
    GtkTreeViewColumn *col = gtk_tree_view_get_column(tv, i);
    if (col)
      gtk_tree_view_column_set_fixed_width(col, std::max(1, widths[i]));
  }
}

int ListBox::ColumnWidthAt(int column) const {
  GtkTreeViewColumn *col = gtk_tree_view_get_column(GTK_TREE_VIEW(tree_), column);
  if (!col)
    throw OutOfBoundsException("ListBox column " + std::to_string(column));
  int w = gtk_tree_view_column_get_width(col);
  return w > 0 ? w : gtk_tree_view_column_get_fixed_width(col);
}

ListBox::CellTypes ListBox::ColumnTypeAt(int column) const {
  if (column < 0 || column >= columnCount_)
    throw OutOfBoundsException("ListBox column " + std::to_string(column));
  return columnTypes_[column];
}

void ListBox::SetColumnTypeAt(int column, CellTypes type) {
  if (column < 0 || column >= columnCount_)
    throw OutOfBoundsException("ListBox column " + std::to_string(column));
  columnTypes_[column] = type == CellTypes::Default ? CellTypes::Normal : type;
  gtk_widget_queue_draw(tree_);
}

// Rows ----------------------------------------------------------------------------------------

void ListBox::StoreRow(int row) {
  GtkTreeIter it;
  if (!gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(Store(store_)), &it, nullptr, row))
    return;
  for (int c = 0; c < columnCount_; ++c)
    gtk_list_store_set(Store(store_), &it, c, rows_[row].cells[c].c_str(), -1);
}

void ListBox::AddRow(const std::vector<std::string> &cells) {
  AddRowAt(RowCount(), cells);
}

void ListBox::AddRowAt(int index, const std::vector<std::string> &cells) {
  if (index < 0 || index > RowCount())
    throw OutOfBoundsException("ListBox insert at " + std::to_string(index));
  Row r;
  r.cells = cells;
  r.cells.resize(columnCount_);
  r.cellTags.resize(columnCount_);
  r.cellTypes.resize(columnCount_, CellTypes::Default);
  r.checks.resize(columnCount_, false);
  rows_.insert(rows_.begin() + index, std::move(r));
  GtkTreeIter it;
  syncing_ = true;
  gtk_list_store_insert(Store(store_), &it, index);
  StoreRow(index);
  syncing_ = false;
  lastSelected_ = SelectedRowIndex();
}

void ListBox::RemoveRowAt(int index) {
  CheckRow(index);
  int selected = SelectedRowIndex();
  rows_.erase(rows_.begin() + index);
  // The toolkit moves its cursor (and with it the selection) to a neighbour; the framework's
  // list has no selection once the selected row is gone.
  syncing_ = true;
  GtkTreeIter it;
  if (gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(Store(store_)), &it, nullptr, index))
    gtk_list_store_remove(Store(store_), &it);
  if (selected == index)
    gtk_tree_selection_unselect_all(gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_)));
  else if (selected >= 0)
    SetSelectedRowIndex(selected > index ? selected - 1 : selected);
  syncing_ = false;
  if (selected == index)
    HandleSelectionChanged();
  else
    lastSelected_ = SelectedRowIndex();
}

void ListBox::RemoveAllRows() {
  rows_.clear();
  syncing_ = true;
  gtk_list_store_clear(Store(store_));
  gtk_tree_selection_unselect_all(gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_)));
  syncing_ = false;
  HandleSelectionChanged();
}

std::string ListBox::CellTextAt(int row, int column) const {
  CheckCell(row, column);
  return rows_[row].cells[column];
}

void ListBox::SetCellTextAt(int row, int column, const std::string &text) {
  CheckCell(row, column);
  rows_[row].cells[column] = text;
  StoreRow(row);
}

const std::any &ListBox::RowTagAt(int row) const {
  CheckRow(row);
  return rows_[row].tag;
}

void ListBox::SetRowTagAt(int row, std::any tag) {
  CheckRow(row);
  rows_[row].tag = std::move(tag);
}

const std::any &ListBox::CellTagAt(int row, int column) const {
  CheckCell(row, column);
  return rows_[row].cellTags[column];
}

void ListBox::SetCellTagAt(int row, int column, std::any tag) {
  CheckCell(row, column);
  rows_[row].cellTags[column] = std::move(tag);
}

ListBox::CellTypes ListBox::CellTypeAt(int row, int column) const {
  CheckCell(row, column);
  CellTypes t = rows_[row].cellTypes[column];
  return t == CellTypes::Default ? columnTypes_[column] : t;
}

void ListBox::SetCellTypeAt(int row, int column, CellTypes type) {
  CheckCell(row, column);
  rows_[row].cellTypes[column] = type;
  gtk_widget_queue_draw(tree_);
}

bool ListBox::CellCheckBoxValueAt(int row, int column) const {
  CheckCell(row, column);
  return rows_[row].checks[column];
}

void ListBox::SetCellCheckBoxValueAt(int row, int column, bool value) {
  CheckCell(row, column);
  if (rows_[row].checks[column] == value)
    return;
  rows_[row].checks[column] = value;
  gtk_widget_queue_draw(tree_);
  if (CellAction)
    CellAction(row, column);
}

void ListBox::EditCellAt(int row, int column) {
  CheckCell(row, column);
  if (pressing_) {
    // The list's own handling of the press would end an edit begun before it.
    pendingEditRow_ = row;
    pendingEditColumn_ = column;
    return;
  }
  editRow_ = row;
  editColumn_ = column;
  GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
  GtkTreeViewColumn *col = gtk_tree_view_get_column(GTK_TREE_VIEW(tree_), column);
  auto *text = static_cast<GtkCellRenderer *>(g_object_get_data(G_OBJECT(col), "zs-text"));
  gtk_widget_grab_focus(tree_);
  gtk_tree_view_set_cursor_on_cell(GTK_TREE_VIEW(tree_), path, col, text, TRUE);
  gtk_tree_path_free(path);
}

bool ListBox::IsEditing() const {
  return editable_ != nullptr;
}

void ListBox::CommitEdit(const std::string &text) {
  if (!editable_)
    return;
  auto *editable = static_cast<GtkCellEditable *>(g_object_ref(editable_));
  if (GTK_IS_ENTRY(editable))
    gtk_entry_set_text(GTK_ENTRY(editable), text.c_str());
  gtk_cell_editable_editing_done(editable);
  if (gtk_widget_get_parent(GTK_WIDGET(editable)))
    gtk_cell_editable_remove_widget(editable);
  g_object_unref(editable);
  editable_ = nullptr;
}

void ListBox::HandleEdited(int row, int column, const std::string &text) {
  editable_ = nullptr;
  editRow_ = editColumn_ = -1;
  if (row < 0 || row >= RowCount() || column < 0 || column >= columnCount_)
    return;
  if (rows_[row].cells[column] == text)
    return;
  rows_[row].cells[column] = text;
  StoreRow(row);
  if (CellAction)
    CellAction(row, column);
}

void ListBox::HandleToggled(int row, int column) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= columnCount_)
    return;
  SetCellCheckBoxValueAt(row, column, !rows_[row].checks[column]);
}

void ListBox::HandleRowActivated(int row, int column) {
  if (DoublePressed)
    DoublePressed(row, column);
}

// Selection and hit tests ---------------------------------------------------------------------

int ListBox::SelectedRowIndex() const {
  GtkTreeSelection *sel = gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_));
  GtkTreeModel *model;
  GtkTreeIter it;
  if (!gtk_tree_selection_get_selected(sel, &model, &it))
    return -1;
  return RowOf(model, &it);
}

void ListBox::SetSelectedRowIndex(int row) {
  if (row < -1 || row >= RowCount())
    throw OutOfBoundsException("ListBox select " + std::to_string(row));
  GtkTreeSelection *sel = gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_));
  if (row < 0) {
    gtk_tree_selection_unselect_all(sel);
    return;
  }
  GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
  selecting_ = true;
  gtk_tree_selection_select_path(sel, path);
  selecting_ = false;
  gtk_tree_path_free(path);
}

void ListBox::HandleSelectionChanged() {
  if (syncing_)
    return;
  int now = SelectedRowIndex();
  if (now == lastSelected_)
    return;
  lastSelected_ = now;
  if (SelectionChanged)
    SelectionChanged();
}

int ListBox::RowFromXY(int x, int y) const {
  int tx, ty, bx, by;
  if (!gtk_widget_translate_coordinates(OuterWidget(), tree_, x, y, &tx, &ty))
    return -1;
  gtk_tree_view_convert_widget_to_bin_window_coords(GTK_TREE_VIEW(tree_), tx, ty, &bx, &by);
  if (by < 0)
    return -1;
  GtkTreePath *path = nullptr;
  if (!gtk_tree_view_get_path_at_pos(GTK_TREE_VIEW(tree_), std::max(0, bx), by, &path, nullptr,
                                     nullptr, nullptr))
    return -1;
  int row = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return row;
}

int ListBox::ColumnFromXY(int x, int y) const {
  int tx, ty, cx, cy;
  if (!gtk_widget_translate_coordinates(OuterWidget(), tree_, x, y, &tx, &ty))
    return -1;
  if (tx < 0 || ty < 0 || tx >= gtk_widget_get_allocated_width(tree_))
    return -1;
  gtk_tree_view_convert_widget_to_tree_coords(GTK_TREE_VIEW(tree_), tx, ty, &cx, &cy);
  for (int i = 0; i < columnCount_; ++i) {
    GtkTreeViewColumn *col = gtk_tree_view_get_column(GTK_TREE_VIEW(tree_), i);
    int left = gtk_tree_view_column_get_x_offset(col);
    if (cx >= left && cx < left + gtk_tree_view_column_get_width(col))
      return i;
  }
  return -1;
}

int ListBox::DefaultRowHeight() const {
  GtkTreeViewColumn *col = gtk_tree_view_get_column(GTK_TREE_VIEW(tree_), 0);
  if (!col)
    return 0;
  int x, y, w, h;
  gtk_tree_view_column_cell_get_size(col, nullptr, &x, &y, &w, &h);
  return h;
}

// Scroll bars ---------------------------------------------------------------------------------

void ListBox::UpdateScrollPolicy() {
  auto policy = [&](bool on) {
    return !on ? GTK_POLICY_EXTERNAL : autoHide_ ? GTK_POLICY_AUTOMATIC : GTK_POLICY_ALWAYS;
  };
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(OuterWidget()), policy(hScroll_),
                                 policy(vScroll_));
}

void ListBox::SetHasVerticalScrollbar(bool v) {
  vScroll_ = v;
  UpdateScrollPolicy();
}

void ListBox::SetHasHorizontalScrollbar(bool v) {
  hScroll_ = v;
  UpdateScrollPolicy();
}

void ListBox::SetAllowAutoHideScrollbars(bool v) {
  autoHide_ = v;
  UpdateScrollPolicy();
}

bool ListBox::VerticalScrollbarShown() const {
  GtkWidget *bar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(OuterWidget()));
  return bar && gtk_widget_get_visible(bar) && gtk_widget_get_child_visible(bar);
}

int ListBox::ScrollPosition() const {
  // The row at the top edge (a row whose last pixel line touches it does not count).
  GtkTreePath *path = nullptr;
  int cellY = 0;
  if (!gtk_tree_view_get_path_at_pos(GTK_TREE_VIEW(tree_), 0, 1, &path, nullptr, nullptr, &cellY))
    return 0;
  int row = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return row;
}

void ListBox::SetScrollPosition(int row) {
  if (RowCount() == 0)
    return;
  row = std::clamp(row, 0, RowCount() - 1);
  GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
  gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(tree_), path, nullptr, TRUE, 0, 0);
  gtk_tree_path_free(path);
}

// Cell presses --------------------------------------------------------------------------------

bool ListBox::HandleButtonPress(void *gdkEventButton) {
  auto *ev = static_cast<GdkEventButton *>(gdkEventButton);
  GtkTreeView *tv = GTK_TREE_VIEW(tree_);
  if (!CellPressed || ev->type != GDK_BUTTON_PRESS || ev->button != 1 ||
      ev->window != gtk_tree_view_get_bin_window(tv))
    return false;
  GtkTreePath *path = nullptr;
  GtkTreeViewColumn *col = nullptr;
  int cellX = 0, cellY = 0;
  if (!gtk_tree_view_get_path_at_pos(tv, static_cast<int>(ev->x), static_cast<int>(ev->y), &path,
                                     &col, &cellX, &cellY))
    return false;
  int row = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  int column = col ? GPOINTER_TO_INT(g_object_get_data(G_OBJECT(col), "zs-column")) : 0;
  if (row < 0 || row >= RowCount())
    return false;

  pendingEditRow_ = pendingEditColumn_ = -1;
  bool handled;
  {
    pressing_ = true;
    struct Reset {
      bool &flag;
      ~Reset() { flag = false; }
    } reset{pressing_};
    handled = CellPressed(row, column, cellX, cellY);
  }
  if (handled)
    return true;
  // The list's own handling (selecting the row) first, then the edit the handler asked for.
  GTK_WIDGET_GET_CLASS(tree_)->button_press_event(tree_, ev);
  if (pendingEditRow_ >= 0 && pendingEditRow_ < RowCount() && pendingEditColumn_ < columnCount_) {
    int r = pendingEditRow_, c = pendingEditColumn_;
    pendingEditRow_ = pendingEditColumn_ = -1;
    EditCellAt(r, c);
  }
  return true;
}

} // namespace platform
