/*
 * Implements a multi-column list control on a GTK tree view inside a scrolled window. The rows
 * live in rows_; a GtkListStore mirrors only their texts for the view, so changes go to both, and
 * cell types, check marks and tags are looked up in rows_ while cells are drawn. Toolkit signals
 * enter through small static callbacks that hand over to the Handle... methods, which update the
 * state and then call the program's handlers. Shared flags steer this: syncing_ mutes selection
 * reports while the list rearranges itself, selecting_ lets the list's own selecting past
 * AllowSelect, and pressing_ postpones an edit asked for during a press. Selected indexes are
 * cached, so code that moves rows or selection must invalidate the cache and bring lastSelected_
 * up to date.
 */
#include "platform/gui/ListBox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Appearance.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/ListBoxCellText.h"

namespace platform {

namespace {

// A store of the rows' texts, one string column for each of the list's columns.
GtkListStore *NewTextStore(int columns) {
  std::vector<GType> types(static_cast<size_t>(columns), G_TYPE_STRING);
  return gtk_list_store_newv(columns, types.data());
}

// Casts back from the untyped pointer the store is kept as; nothing checks the type at run time.
GtkListStore *Store(void *p) {
  return static_cast<GtkListStore *>(p);
}

// RebuildColumns attaches the index as "zs-column" to each column and to both of its renderers, so
// this works on either kind of object. An object without the tag reads as column 0.
int ColumnOf(GObject *renderer) {
  return GPOINTER_TO_INT(g_object_get_data(renderer, "zs-column"));
}

// The model is flat, so a path has a single index, and that index is the row. The path is a fresh
// allocation and has to be freed here.
int RowOf(GtkTreeModel *model, GtkTreeIter *iter) {
  GtkTreePath *path = gtk_tree_model_get_path(model, iter);
  int row = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return row;
}

// Static functions with the signatures GTK expects; `self` is the ListBox given when the signal
// was connected. Renderers are shared by all rows, so the row comes from the signal's path and the
// column from the renderer's tag.
struct Callbacks {
  // In a flat list the path string is just the row number, "3" for row 3, so atoi is enough to
  // read it.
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
  // What passes the event check below is activation by other means, such as the Enter key.
  static void RowActivated(GtkTreeView *, GtkTreePath *path, GtkTreeViewColumn *col,
                           gpointer self) {
    Runtime::CallGuarded([&] {
      // A double press is taken from the double-press event instead (HandleButtonPress).
      if (GdkEvent *ev = gtk_get_current_event()) {
        // gtk_get_current_event hands out a copy owned by the caller, so the type is read before
        // the copy is freed, and the copy is freed before any return.
        const bool pressed = ev->type == GDK_BUTTON_PRESS || ev->type == GDK_2BUTTON_PRESS ||
                             ev->type == GDK_BUTTON_RELEASE;
        gdk_event_free(ev);
        if (pressed)
          return;
      }
      // An activation without a column counts as one in the first column.
      int c = col ? ColumnOf(G_OBJECT(col)) : 0;
      static_cast<ListBox *>(self)->HandleRowActivated(gtk_tree_path_get_indices(path)[0], c);
    });
  }
  static void SelectionChanged(GtkTreeSelection *, gpointer self) {
    Runtime::CallGuarded([&] { static_cast<ListBox *>(self)->HandleSelectionChanged(); });
  }
};

} // namespace

// The text renderer of every column: asks the list's painters first, then draws the text unless
// the program drew it.
struct ZsCellText {
  // GObject requires the parent instance to be the first member. The renderer's own data (list,
  // row, column) is attached as object data instead of fields.
  GtkCellRendererText parent;
};
struct ZsCellTextClass {
  GtkCellRendererTextClass parent_class;
};
// Generates zs_cell_text_get_type, used by RebuildColumns, and zs_cell_text_parent_class, used for
// the fallback drawing below. It expects the class_init and init functions under exactly these
// names.
G_DEFINE_TYPE(ZsCellText, zs_cell_text, GTK_TYPE_CELL_RENDERER_TEXT)

static void ZsCellTextRender(GtkCellRenderer *cell, cairo_t *cr, GtkWidget *widget,
                             const GdkRectangle *background, const GdkRectangle *area,
                             GtkCellRendererState flags) {
  // The destructor sets "zs-list" to null because the tree can outlive the list; a null list then
  // means plain toolkit drawing with no indent.
  auto *list = static_cast<ListBox *>(g_object_get_data(G_OBJECT(cell), "zs-list"));
  // One renderer draws every row of its column; TextData stores the row here when the toolkit
  // prepares the cell, just before it is drawn.
  const int row = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(cell), "zs-row"));
  const int column = ColumnOf(G_OBJECT(cell));
  // A row picture takes the left of the cell; the text (the program's or the list's) follows it.
  const int indent =
      list ? Runtime::CallGuarded<int>([&] { return list->RowPictureIndent(row, column); }, 0) : 0;
  // For a cell at x 10 and 100 wide, an indent of 20 leaves the text x 30 and width 80. An indent
  // wider than the cell gives width 0, not a negative one.
  GdkRectangle text = *area;
  text.x += indent;
  text.width = std::max(0, text.width - indent);
  bool drawText = true;
  if (list)
    drawText = Runtime::CallGuarded<bool>(
        [&] {
          bool draw = list->HandleCellPaint(
              cr, Rect{background->x, background->y, background->width, background->height},
              Rect{text.x, text.y, text.width, text.height}, row, column);
          // The picture goes on after the program's background, which would otherwise cover it. It
          // gets the full row height from the background area but keeps the cell's own left edge
          // and width.
          if (indent > 0)
            list->PaintRowPicture(cr, Rect{area->x, background->y, area->width, background->height},
                                  row);
          return draw;
        },
        true);
  // Text is drawn by the first of three that takes it: the program's painter, then
  // DrawKeptCellText, then the stock text renderer. All of them work with the indented area.
  if (drawText && !gui_internal::DrawKeptCellText(cell, cr, widget, &text))
    GTK_CELL_RENDERER_CLASS(zs_cell_text_parent_class)
        ->render(cell, cr, widget, background, &text, flags);
}

// Only drawing is replaced; measuring and in-place editing stay those of GtkCellRendererText.
static void zs_cell_text_class_init(ZsCellTextClass *klass) {
  GTK_CELL_RENDERER_CLASS(klass)->render = ZsCellTextRender;
}
// Nothing to set up per instance: RebuildColumns attaches the list and the column after creating
// the renderer.
static void zs_cell_text_init(ZsCellText *) {}

namespace {

// Rows painted by the program show no selection of the toolkit's own, and a list without a
// focus ring draws no outline around its cursor row.
void EnsureOwnerDrawnStyle() {
  // The rules are installed once per process for the whole screen and take effect only on trees
  // carrying one of the two style classes. Without a default screen `done` stays false, so a later
  // call tries again.
  static bool done = false;
  GdkScreen *screen = gdk_screen_get_default();
  if (done || !screen)
    return;
  done = true;
  GtkCssProvider *css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(
      css,
      "treeview.zs-owner-drawn:selected, treeview.zs-owner-drawn:selected:focus "
      "{ background-color: transparent; background-image: none; } "
      "treeview.zs-no-focus-ring, treeview.zs-no-focus-ring:focus { outline-style: none; "
      "outline-width: 0; }",
      -1, nullptr);
  // One step above the application priority, so these rules win over style sheets added at that
  // level.
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  // The screen keeps its own reference to the provider.
  g_object_unref(css);
}

// Runs before the tree draws itself. The program may set or clear PaintCellBackground at any time,
// so the style class is brought in line with it on each draw. It is touched only when it differs,
// since changing a class invalidates the style and would ask for yet another draw. Returning FALSE
// lets the normal drawing go on.
gboolean OnDrawBefore(GtkWidget *w, cairo_t *, gpointer self) {
  Runtime::CallGuarded([&] {
    bool owner = static_cast<bool>(static_cast<ListBox *>(self)->PaintCellBackground);
    GtkStyleContext *style = gtk_widget_get_style_context(w);
    if (owner != static_cast<bool>(gtk_style_context_has_class(style, "zs-owner-drawn"))) {
      EnsureOwnerDrawnStyle();
      if (owner)
        gtk_style_context_add_class(style, "zs-owner-drawn");
      else
        gtk_style_context_remove_class(style, "zs-owner-drawn");
    }
  });
  return FALSE;
}

// Connected to run after the tree's own draw handler, so the area below the rows is painted once
// the rows are there.
gboolean OnDrawAfter(GtkWidget *, cairo_t *cr, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<ListBox *>(self)->HandleDrawBelowRows(cr); });
  return FALSE;
}

// TRUE keeps the press from the tree, which then neither selects the row nor moves its cursor;
// FALSE leaves the press to the tree as well.
gboolean OnTreeButtonPress(GtkWidget *, GdkEventButton *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&] { return static_cast<ListBox *>(self)->HandleButtonPress(ev) ? TRUE : FALSE; }, FALSE);
}

// HandleButtonRelease returns false on each of its paths, so the tree still sees the release that
// ends its own press handling.
gboolean OnTreeButtonRelease(GtkWidget *, GdkEventButton *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&] { return static_cast<ListBox *>(self)->HandleButtonRelease(ev) ? TRUE : FALSE; }, FALSE);
}

gboolean OnTreeMotion(GtkWidget *, GdkEventMotion *ev, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<ListBox *>(self)->HandleMotion(ev); });
  return FALSE;
}

} // namespace

// The outline rule lives in the same style sheet as the owner-drawn one, so that sheet has to be
// installed before the class can have an effect. The two classes are independent and a tree may
// carry both.
void ListBox::SetAllowFocusRing(bool v) {
  allowFocusRing_ = v;
  EnsureOwnerDrawnStyle();
  GtkStyleContext *style = gtk_widget_get_style_context(tree_);
  if (v)
    gtk_style_context_remove_class(style, "zs-no-focus-ring");
  else
    gtk_style_context_add_class(style, "zs-no-focus-ring");
  gtk_widget_queue_draw(tree_);
}

// The narrow way by which the free callbacks below reach the list's inner state: the selecting
// flag, the edit in progress and the column widths.
class ListBoxAccess {
public:
  static bool &Selecting(ListBox &l) { return l.selecting_; }
  // The editing widget is kept without a reference of its own. It must therefore be forgotten as
  // soon as the edit ends, by EditingEnded on cancel and by HandleEdited on commit.
  static void EditingStarted(ListBox &l, GtkCellEditable *editable, int row, int column) {
    l.editable_ = editable;
    l.editRow_ = row;
    l.editColumn_ = column;
  }
  static void EditingEnded(ListBox &l) {
    l.editable_ = nullptr;
    l.editRow_ = l.editColumn_ = -1;
  }
  // The cell under edit counts as editable whatever its type. That is how EditCellAt can open an
  // editor in a Normal cell: it sets the edit row and column first, and the toolkit then finds the
  // renderer editable.
  static bool CellEditable(const ListBox &l, int row, int column) {
    if (row == l.editRow_ && column == l.editColumn_)
      return true;
    auto t = l.CellTypeAt(row, column);
    return t == ListBox::CellTypes::TextField || t == ListBox::CellTypes::TextArea;
  }
  static void Allocated(ListBox &l) { l.ApplyColumnWidths(); }
};

namespace {

// Sets a boolean property of a renderer only when it changes: the renderers are shared by all
// rows, and most rows of a list set the same values, cell after cell on every frame. Only the
// list sets these properties, so the value it set last is the one the renderer has.
void SetFlag(GtkCellRenderer *r, const char *property, bool value) {
  // The last value is remembered on the renderer as 2 for true and 1 for false. An unset entry
  // reads as null, equal to neither, so the first call writes the property even when the value is
  // false.
  const GQuark key = g_quark_from_string(property);
  const gpointer want = GINT_TO_POINTER(value ? 2 : 1);
  if (g_object_get_qdata(G_OBJECT(r), key) == want)
    return;
  g_object_set_qdata(G_OBJECT(r), key, want);
  g_object_set(r, property, value ? TRUE : FALSE, nullptr);
}

// Called by the toolkit for a cell before it measures, draws or edits it. It leaves the row number
// on the shared renderer for ZsCellTextRender; the text itself comes through the column's "text"
// attribute.
void TextData(GtkTreeViewColumn *, GtkCellRenderer *r, GtkTreeModel *model, GtkTreeIter *iter,
              gpointer self) {
  Runtime::CallGuarded([&] {
    auto *l = static_cast<ListBox *>(self);
    int row = RowOf(model, iter), col = ColumnOf(G_OBJECT(r));
    // The store can briefly hold more rows than rows_, for example in RemoveRowAt, which erases
    // from rows_ first. CellTypeAt would throw for such a row.
    if (row >= l->RowCount())
      return;
    g_object_set_data(G_OBJECT(r), "zs-row", GINT_TO_POINTER(row));
    SetFlag(r, "editable", ListBoxAccess::CellEditable(*l, row, col));
  });
}

// Each column has a toggle and a text renderer. The toggle is hidden, and so takes no room, unless
// this very cell is a check box, which lets one column mix check boxes and plain cells.
void ToggleData(GtkTreeViewColumn *, GtkCellRenderer *r, GtkTreeModel *model, GtkTreeIter *iter,
                gpointer self) {
  Runtime::CallGuarded([&] {
    auto *l = static_cast<ListBox *>(self);
    int row = RowOf(model, iter), col = ColumnOf(G_OBJECT(r));
    if (row >= l->RowCount())
      return;
    bool isCheck = l->CellTypeAt(row, col) == ListBox::CellTypes::CheckBox;
    SetFlag(r, "visible", isCheck);
    SetFlag(r, "active", isCheck && l->CellCheckBoxValueAt(row, col));
  });
}

// Remembers the editing widget so that IsEditing and CommitEdit can work with it.
void OnEditingStarted(GtkCellRenderer *r, GtkCellEditable *editable, gchar *path, gpointer self) {
  Runtime::CallGuarded([&] {
    ListBoxAccess::EditingStarted(*static_cast<ListBox *>(self), editable, std::atoi(path),
                                  ColumnOf(G_OBJECT(r)));
  });
}

// Covers only the abandoned edit; a committed one arrives as "edited" and is closed by
// HandleEdited.
void OnEditingCanceled(GtkCellRenderer *, gpointer self) {
  Runtime::CallGuarded([&] { ListBoxAccess::EditingEnded(*static_cast<ListBox *>(self)); });
}

// The toolkit selects the first row when the list takes the focus; the framework's list only
// selects what the user or the program chose.
gboolean AllowSelect(GtkTreeSelection *, GtkTreeModel *, GtkTreePath *, gboolean selected,
                     gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        // `selected` is the row's state before the change, so a true value means the row is about
        // to be unselected, which is allowed in any case. Selecting passes when the list itself
        // set selecting_ around the call.
        if (selected || ListBoxAccess::Selecting(*static_cast<ListBox *>(self)))
          return TRUE;
        GdkEvent *ev = gtk_get_current_event();
        // Otherwise a row may become selected only while a mouse press, release or key press is
        // being handled. A selection that comes with a mere focus change has none of these as its
        // current event and is refused.
        bool user = ev && (ev->type == GDK_BUTTON_PRESS || ev->type == GDK_BUTTON_RELEASE ||
                           ev->type == GDK_KEY_PRESS || ev->type == GDK_2BUTTON_PRESS);
        if (ev)
          gdk_event_free(ev);
        return user ? TRUE : FALSE;
      },
      FALSE);
}

// Star and percent widths depend on the room available, so they are worked out anew after each
// allocation of the scroller.
void OnAllocate(GtkWidget *, GdkRectangle *, gpointer self) {
  Runtime::CallGuarded([&] { ListBoxAccess::Allocated(*static_cast<ListBox *>(self)); });
}

} // namespace

ListBox::ListBox()
    : DesktopUIControl(gtk_tree_view_new(), gtk_scrolled_window_new(nullptr, nullptr)) {
  // The tree is the native widget and the scrolled window around it the outer one. Positions
  // exchanged with the program are mostly in the outer widget's coordinates, hence the
  // translations in the hit tests.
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
  // The selection is an object of its own, so the destructor has to disconnect from it separately
  // from the tree.
  g_signal_connect(sel, "changed", G_CALLBACK(Callbacks::SelectionChanged), this);
  g_signal_connect(tree_, "row-activated", G_CALLBACK(Callbacks::RowActivated), this);
  // Connected after the default handler, so the new size is already in place when the column
  // widths are computed from it.
  allocHandler_ =
      g_signal_connect_after(OuterWidget(), "size-allocate", G_CALLBACK(OnAllocate), this);
  // Presses, moves and drags over the rows reach the tree itself, not the scroller around it;
  // the scroller's own pointer-move report would only repeat them.
  g_signal_handlers_disconnect_matched(
      OuterWidget(), static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
      g_signal_lookup("motion-notify-event", GTK_TYPE_WIDGET), 0, nullptr, nullptr, this);
  gtk_widget_add_events(tree_,
                        GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  g_signal_connect(tree_, "button-press-event", G_CALLBACK(OnTreeButtonPress), this);
  g_signal_connect(tree_, "button-release-event", G_CALLBACK(OnTreeButtonRelease), this);
  g_signal_connect(tree_, "motion-notify-event", G_CALLBACK(OnTreeMotion), this);
  // The pair brackets the tree's own drawing: the first sets the style the rows are drawn with,
  // the second paints below them.
  g_signal_connect(tree_, "draw", G_CALLBACK(OnDrawBefore), this);
  g_signal_connect_after(tree_, "draw", G_CALLBACK(OnDrawAfter), this);
  // Creates the first store as well as the columns; the row methods rely on store_ being there
  // from now on.
  RebuildColumns();
  UpdateScrollPolicy();
  ConnectRowKeys();
}

ListBox::~ListBox() {
  // Callbacks are cut off before the model is taken away, because losing the model changes the
  // selection and would otherwise call back into a half-destroyed object.
  GtkTreeSelection *sel = gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_));
  gtk_tree_selection_set_select_function(sel, nullptr, nullptr, nullptr);
  g_signal_handlers_disconnect_by_data(sel, this);
  g_signal_handlers_disconnect_by_data(tree_, this);
  g_signal_handlers_disconnect_by_data(OuterWidget(), this);
  DisconnectHeaderPainting();
  // The tree may outlive this object for a moment (the base releases it): no callbacks into it.
  GList *cols = gtk_tree_view_get_columns(GTK_TREE_VIEW(tree_));
  for (GList *c = cols; c; c = c->next) {
    auto *col = GTK_TREE_VIEW_COLUMN(c->data);
    GList *cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(col));
    for (GList *r = cells; r; r = r->next) {
      // A cell data function is not a signal handler, so disconnecting by data does not reach it;
      // it holds `this` too and has to be cleared one renderer at a time.
      gtk_tree_view_column_set_cell_data_func(col, GTK_CELL_RENDERER(r->data), nullptr, nullptr,
                                              nullptr);
      g_signal_handlers_disconnect_by_data(r->data, this);
      // ZsCellTextRender reads this pointer on each draw and falls back to plain drawing when it
      // is null.
      g_object_set_data(G_OBJECT(r->data), "zs-list", nullptr);
    }
    g_list_free(cells);
  }
  g_list_free(cols);
  // The view lets go of its reference first; the unref below then drops the one the list holds.
  gtk_tree_view_set_model(GTK_TREE_VIEW(tree_), nullptr);
  if (store_)
    g_object_unref(Store(store_));
}

// Valid rows are 0 to RowCount() - 1. With 3 rows, 3 and -1 both throw. The accessors index rows_
// without further checks and depend on this one.
void ListBox::CheckRow(int row) const {
  if (row < 0 || row >= RowCount())
    throw OutOfBoundsException("ListBox row " + std::to_string(row) + " of " +
                               std::to_string(RowCount()));
}

// The row is checked first, so a call with both indexes wrong reports the row.
void ListBox::CheckCell(int row, int column) const {
  CheckRow(row);
  if (column < 0 || column >= columnCount_)
    throw OutOfBoundsException("ListBox column " + std::to_string(column) + " of " +
                               std::to_string(columnCount_));
}

// Columns -------------------------------------------------------------------------------------

void ListBox::RebuildColumns() {
  // Drops all columns and the store and builds new ones from headers_, columnTypes_ and rows_.
  // Every row must already have columnCount_ cells, since StoreRow indexes them unchecked. The
  // selection goes with the old model; a caller who wants it kept must read it before and set it
  // again after.
  selectionCacheValid_ = false;
  GtkTreeView *tv = GTK_TREE_VIEW(tree_);
  // Removing columns and switching the model change the selection; the flag keeps the program from
  // hearing about these steps.
  syncing_ = true;
  // Removing a column moves the others down, so the first is taken until none is left.
  while (GtkTreeViewColumn *c = gtk_tree_view_get_column(tv, 0))
    gtk_tree_view_remove_column(tv, c);
  GtkListStore *store = NewTextStore(columnCount_);
  // The view takes its own reference to the new store and drops the one on the old. Only then is
  // the list's reference to the old store released.
  gtk_tree_view_set_model(tv, GTK_TREE_MODEL(store));
  if (store_)
    g_object_unref(Store(store_));
  store_ = store;
  headers_.resize(columnCount_);
  // resize fills only added entries with Normal; types already set for the remaining columns are
  // kept.
  columnTypes_.resize(columnCount_, CellTypes::Normal);
  for (int i = 0; i < columnCount_; ++i) {
    GtkTreeViewColumn *col = gtk_tree_view_column_new();
    g_object_set_data(G_OBJECT(col), "zs-column", GINT_TO_POINTER(i));
    gtk_tree_view_column_set_title(col, headers_[i].c_str());
    // With fixed sizing the width comes from ApplyColumnWidths and not from the contents, and the
    // fixed height mode of SetFixedRowHeights requires it.
    gtk_tree_view_column_set_sizing(col, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_resizable(col, resizableColumns_ ? TRUE : FALSE);
    GtkCellRenderer *toggle = gtk_cell_renderer_toggle_new();
    g_object_set_data(G_OBJECT(toggle), "zs-column", GINT_TO_POINTER(i));
    // The toggle is packed first and does not expand, so a check box sits at the left and the text
    // takes what remains.
    gtk_tree_view_column_pack_start(col, toggle, FALSE);
    gtk_tree_view_column_set_cell_data_func(col, toggle, ToggleData, this, nullptr);
    g_signal_connect(toggle, "toggled", G_CALLBACK(Callbacks::Toggled), this);
    auto *text = GTK_CELL_RENDERER(g_object_new(zs_cell_text_get_type(), nullptr));
    g_object_set_data(G_OBJECT(text), "zs-column", GINT_TO_POINTER(i));
    g_object_set_data(G_OBJECT(text), "zs-list", this);
    g_object_set(text, "ypad", 0, nullptr);
    gtk_tree_view_column_pack_start(col, text, TRUE);
    // Binds the renderer's text to store column i. The data function set next runs in addition to
    // this binding and does not replace it.
    gtk_tree_view_column_add_attribute(col, text, "text", i);
    gtk_tree_view_column_set_cell_data_func(col, text, TextData, this, nullptr);
    g_signal_connect(text, "edited", G_CALLBACK(Callbacks::Edited), this);
    g_signal_connect(text, "editing-started", G_CALLBACK(OnEditingStarted), this);
    g_signal_connect(text, "editing-canceled", G_CALLBACK(OnEditingCanceled), this);
    // Lets EditCellAt name the text renderer directly without searching the column's cells.
    g_object_set_data(G_OBJECT(col), "zs-text", text);
    gtk_tree_view_append_column(tv, col);
    ConnectHeaderPainting(col);
  }
  // Rows are appended empty and then filled from rows_, still muted by syncing_.
  for (int r = 0; r < RowCount(); ++r) {
    GtkTreeIter it;
    gtk_list_store_append(store, &it);
    StoreRow(r);
  }
  syncing_ = false;
  // The new model starts with nothing selected, and the comparison in HandleSelectionChanged has
  // to start from the same state.
  lastSelected_.clear();
  // The renderers are new, so font, height and padding have to be applied to them again.
  ApplyCellLook();
  ApplyColumnWidths();
}

// The count is held between 1 and 64: 0 becomes 1 and 100 becomes 64. Making the list narrower
// discards the texts, tags, types and check marks of the dropped columns for good.
void ListBox::SetColumnCount(int n) {
  n = std::clamp(n, 1, 64);
  if (n == columnCount_)
    return;
  columnCount_ = n;
  // The rows must have their new size before RebuildColumns copies them into the store.
  for (auto &r : rows_) {
    r.cells.resize(n);
    r.cellTags.resize(n);
    r.cellTypes.resize(n, CellTypes::Default);
    r.checks.resize(n, false);
  }
  headers_.resize(n);
  columnTypes_.resize(n, CellTypes::Normal);
  // Read before the rebuild, which clears the selection. Only the lowest selected row is carried
  // over, also in Multiple mode.
  int selected = SelectedRowIndex();
  RebuildColumns();
  // The rebuild emptied lastSelected_, so putting a row back counts as a change and is reported
  // through SelectionChanged.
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

// The rows are drawn in a window of their own that starts below the headers, so the top of that
// window in the tree's coordinates is the header height.
int ListBox::HeaderHeight() const {
  if (!hasHeader_)
    return 0;
  int bx = 0, by = 0;
  gtk_tree_view_convert_bin_window_to_widget_coords(GTK_TREE_VIEW(tree_), 0, 0, &bx, &by);
  return by;
}

// Takes a comma-separated list with one entry per column; ApplyColumnWidths explains the entries.
// The text is kept because it has to be evaluated again whenever the room changes.
void ListBox::SetColumnWidths(const std::string &widths) {
  columnWidths_ = widths;
  ApplyColumnWidths();
}

// An entry is a pixel count, a percentage of the room, or a star share of what is left. With 400
// pixels of room, "100,25%,*,2*" gives 100 and 100, and the remaining 200 split 1 to 2 into 66 and
// 133, fractions being cut off.
void ListBox::ApplyColumnWidths() {
  GtkTreeView *tv = GTK_TREE_VIEW(tree_);
  // The room inside the frame and beside the vertical scroll bar (not the tree's own width,
  // which the columns themselves stretch).
  int total = gtk_widget_get_allocated_width(OuterWidget());
  // Before its first allocation a widget reports a width of 1, so the control's own width stands
  // in for it.
  if (total <= 1)
    total = Width();
  // One pixel of frame on either side.
  total -= 2;
  if (VerticalScrollbarShown())
    total -= gtk_widget_get_allocated_width(
        gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(OuterWidget())));
  total = std::max(1, total);
  std::vector<std::string> widthTexts =
      columnWidths_.empty() ? std::vector<std::string>{} : Split(columnWidths_, ",");
  // -1 marks a column whose width is still to come from the star shares; the second pass looks for
  // it.
  std::vector<int> widths(columnCount_, -1);
  std::vector<double> stars(columnCount_, 0);
  int used = 0;
  double starSum = 0;
  for (int i = 0; i < columnCount_; ++i) {
    // Columns beyond the end of the list, and blank entries, count as "*". An empty width text
    // thus shares the room equally.
    std::string s = i < static_cast<int>(widthTexts.size()) ? Trim(widthTexts[i]) : "*";
    if (s.empty())
      s = "*";
    if (s.back() == '*') {
      // "2*" weighs 2 and a bare "*" weighs 1. A weight that is zero, negative or not a number
      // also becomes 1, which keeps starSum above zero whenever there is a star column.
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
  // When the pixel and percent columns already overfill the room, the star columns get nothing,
  // and the lower limit below leaves them 1 pixel wide.
  int rest = std::max(0, total - used);
  for (int i = 0; i < columnCount_; ++i) {
    if (widths[i] < 0)
      widths[i] = starSum > 0 ? static_cast<int>(rest * stars[i] / starSum) : 0;
    GtkTreeViewColumn *col = gtk_tree_view_get_column(tv, i);
    if (col)
      gtk_tree_view_column_set_fixed_width(col, std::max(1, widths[i]));
  }
}

// Before the tree has laid out its columns the actual width is still 0; the fixed width that was
// asked for is returned then.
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
  // Default means "as the column says" and has no meaning for the column itself. Storing Normal
  // instead means CellTypeAt need not look any further than the column.
  columnTypes_[column] = type == CellTypes::Default ? CellTypes::Normal : type;
  gtk_widget_queue_draw(tree_);
}

// Rows ----------------------------------------------------------------------------------------

void ListBox::StoreRow(int row) {
  // Copies the texts of one row from rows_ to the store, and does nothing when the store has no
  // such row. Setting a value makes the store announce the change, so the view redraws the row by
  // itself.
  GtkTreeIter it;
  if (!gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(Store(store_)), &it, nullptr, row))
    return;
  for (int c = 0; c < columnCount_; ++c)
    gtk_list_store_set(Store(store_), &it, c, rows_[row].cells[c].c_str(), -1);
}

// Brings a row to exactly columnCount_ entries in all four per-column vectors, which the unchecked
// indexing elsewhere depends on. With 3 columns, {"a"} becomes "a", "", "", and of five texts only
// the first three are kept.
ListBox::Row ListBox::NewRow(const std::vector<std::string> &cells) const {
  Row r;
  r.cells = cells;
  r.cells.resize(columnCount_);
  r.cellTags.resize(columnCount_);
  r.cellTypes.resize(columnCount_, CellTypes::Default);
  r.checks.resize(columnCount_, false);
  return r;
}

void ListBox::AddRow(const std::vector<std::string> &cells) {
  AddRowAt(RowCount(), cells);
}

// An index equal to RowCount() appends; anything beyond throws.
void ListBox::AddRowAt(int index, const std::vector<std::string> &cells) {
  selectionCacheValid_ = false;
  if (index < 0 || index > RowCount())
    throw OutOfBoundsException("ListBox insert at " + std::to_string(index));
  Row r = NewRow(cells);
  // rows_ goes first, because StoreRow reads the new row from it and the view may ask for its cell
  // types as soon as the store announces it.
  rows_.insert(rows_.begin() + index, std::move(r));
  GtkTreeIter it;
  syncing_ = true;
  gtk_list_store_insert(Store(store_), &it, index);
  StoreRow(index);
  // A query made while the row was going in may have filled the cache with the state in between.
  selectionCacheValid_ = false;
  syncing_ = false;
  // The selection stays with its rows, so their numbers shift: with row 2 selected, an insert at 0
  // makes it row 3. The same rows are still selected, so the new numbers are noted without a
  // report.
  lastSelected_ = SelectedRows();
}

void ListBox::AddRows(const std::vector<std::vector<std::string>> &rows) {
  selectionCacheValid_ = false;
  if (rows.empty())
    return;
  // Taken before the model is changed, which clears the selection. New rows go to the end, so
  // these numbers stay valid.
  std::vector<int> selected = SelectedRows();
  GtkTreeView *tv = GTK_TREE_VIEW(tree_);
  // Detached, the store takes the rows without the view measuring each one. An empty list (a
  // refill) fills a new store and hands it to the view once, in place of detaching and attaching
  // its own.
  syncing_ = true;
  const bool fresh = rows_.empty();
  if (fresh) {
    // The view still holds its own reference to the old store until the new one is set below.
    g_object_unref(Store(store_));
    store_ = NewTextStore(columnCount_);
  } else {
    // An extra reference for the time the view is detached, given back after the store is attached
    // again.
    g_object_ref(Store(store_));
    gtk_tree_view_set_model(tv, nullptr);
  }
  // Column numbers and values run in parallel, so a whole row goes in with one call instead of one
  // announcement per cell.
  std::vector<int> columns(static_cast<size_t>(columnCount_));
  for (int c = 0; c < columnCount_; ++c)
    columns[static_cast<size_t>(c)] = c;
  std::vector<GValue> values(static_cast<size_t>(columnCount_));
  for (const auto &cells : rows) {
    Row r = NewRow(cells);
    for (int c = 0; c < columnCount_; ++c) {
      GValue &v = values[static_cast<size_t>(c)];
      v = G_VALUE_INIT;
      g_value_init(&v, G_TYPE_STRING);
      // The value only borrows the string's memory, and the store makes its copy during the
      // insert. `r` must therefore stay in place until the values are unset and is moved into
      // rows_ only after that.
      g_value_set_static_string(&v, r.cells[c].c_str());
    }
    GtkTreeIter it;
    // Position -1 appends.
    gtk_list_store_insert_with_valuesv(Store(store_), &it, -1, columns.data(), values.data(),
                                       columnCount_);
    for (auto &v : values)
      g_value_unset(&v);
    rows_.push_back(std::move(r));
  }
  gtk_tree_view_set_model(tv, GTK_TREE_MODEL(Store(store_)));
  if (!fresh)
    g_object_unref(Store(store_));
  GtkTreeSelection *sel = gtk_tree_view_get_selection(tv);
  selectionCacheValid_ = false;
  // These selections come from no user event, so AllowSelect would refuse them without the flag.
  selecting_ = true;
  for (int r : selected) {
    GtkTreePath *path = gtk_tree_path_new_from_indices(r, -1);
    gtk_tree_selection_select_path(sel, path);
    gtk_tree_path_free(path);
  }
  selecting_ = false;
  syncing_ = false;
  // The same rows are selected as before, so the state is noted and the program is not told.
  lastSelected_ = SelectedRows();
}

void ListBox::RemoveRowAt(int index) {
  selectionCacheValid_ = false;
  CheckRow(index);
  // Read while rows_, the store and the view still agree on the numbering.
  std::vector<int> before = SelectedRows();
  rows_.erase(rows_.begin() + index);
  // The toolkit moves its cursor (and with it the selection) to a neighbour; the framework's
  // list keeps the other selected rows and selects nothing in place of the removed one.
  syncing_ = true;
  GtkTreeIter it;
  if (gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(Store(store_)), &it, nullptr, index))
    gtk_list_store_remove(Store(store_), &it);
  selectionCacheValid_ = false;
  GtkTreeSelection *sel = gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_));
  // Clears whatever the toolkit picked in place of the removed row before the remembered rows are
  // selected again.
  gtk_tree_selection_unselect_all(sel);
  selecting_ = true;
  // Rows behind the removed one move up by one. With 1 and 3 selected, removing row 1 leaves 2
  // selected and is reported; removing row 0 leaves 0 and 2 and is not, since the same rows are
  // still selected.
  for (int r : before) {
    if (r == index)
      continue;
    GtkTreePath *path = gtk_tree_path_new_from_indices(r > index ? r - 1 : r, -1);
    gtk_tree_selection_select_path(sel, path);
    gtk_tree_path_free(path);
  }
  selecting_ = false;
  syncing_ = false;
  // syncing_ has to be off by now, or HandleSelectionChanged would return without comparing or
  // reporting.
  if (std::find(before.begin(), before.end(), index) != before.end())
    HandleSelectionChanged();
  else
    lastSelected_ = SelectedRows();
}

void ListBox::RemoveAllRows() {
  selectionCacheValid_ = false;
  // Emptied before the store is replaced, so TextData and ToggleData leave any late request for an
  // old row alone.
  rows_.clear();
  syncing_ = true;
  // A new empty store takes the old one's place: clearing a store announces every row's removal
  // one by one, while a store let go of (only the list and its view hold it) just frees its rows.
  GtkTreeView *tv = GTK_TREE_VIEW(tree_);
  GtkListStore *fresh = NewTextStore(columnCount_);
  gtk_tree_view_set_model(tv, GTK_TREE_MODEL(fresh));
  g_object_unref(Store(store_));
  store_ = fresh;
  gtk_tree_selection_unselect_all(gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_)));
  syncing_ = false;
  // Reports a change only if something was selected before; clearing a list without a selection
  // stays silent.
  HandleSelectionChanged();
}

std::string ListBox::CellTextAt(int row, int column) const {
  CheckCell(row, column);
  return rows_[row].cells[column];
}

// Setting a text from the program does not raise CellAction; only an edit by way of HandleEdited
// does.
void ListBox::SetCellTextAt(int row, int column, const std::string &text) {
  CheckCell(row, column);
  rows_[row].cells[column] = text;
  StoreRow(row);
}

// The reference points into rows_, so it does not survive adding, removing or moving rows, or a
// new tag for this row.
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

// The cell's own type wins; Default passes the question on to the column.
ListBox::CellTypes ListBox::CellTypeAt(int row, int column) const {
  CheckCell(row, column);
  CellTypes t = rows_[row].cellTypes[column];
  return t == CellTypes::Default ? columnTypes_[column] : t;
}

// Default hands the cell back to its column's type. A redraw is enough, because the data functions
// ask for the type again each time a cell is drawn.
void ListBox::SetCellTypeAt(int row, int column, CellTypes type) {
  CheckCell(row, column);
  rows_[row].cellTypes[column] = type;
  gtk_widget_queue_draw(tree_);
}

bool ListBox::CellCheckBoxValueAt(int row, int column) const {
  CheckCell(row, column);
  return rows_[row].checks[column];
}

// Raises CellAction for changes by the program as well as by the user. Setting the value it
// already has does nothing, so a handler that sets the same value again does not loop.
void ListBox::SetCellCheckBoxValueAt(int row, int column, bool value) {
  CheckCell(row, column);
  if (rows_[row].checks[column] == value)
    return;
  rows_[row].checks[column] = value;
  gtk_widget_queue_draw(tree_);
  if (CellAction)
    CellAction(row, column);
}

// Works for cells of any type. During CellPressed the request is only noted, and HandleButtonPress
// starts the edit once the press has been dealt with; a second request in the same press replaces
// the first.
void ListBox::EditCellAt(int row, int column) {
  CheckCell(row, column);
  if (pressing_) {
    // The list's own handling of the press would end an edit begun before it.
    pendingEditRow_ = row;
    pendingEditColumn_ = column;
    return;
  }
  // Set before the cursor call: while starting the edit the toolkit runs TextData, which makes the
  // renderer editable only if CellEditable recognises this cell.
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

// Ends the running edit as if the user had typed `text` and confirmed it. Without an edit it does
// nothing.
void ListBox::CommitEdit(const std::string &text) {
  if (!editable_)
    return;
  // Finishing the edit makes the toolkit drop the widget, and HandleEdited clears editable_ on the
  // way, so a reference and a local pointer keep it usable to the end.
  auto *editable = static_cast<GtkCellEditable *>(g_object_ref(editable_));
  if (GTK_IS_ENTRY(editable))
    gtk_entry_set_text(GTK_ENTRY(editable), text.c_str());
  // Makes the renderer emit "edited", which leads to HandleEdited and from there to the stored
  // text and CellAction.
  gtk_cell_editable_editing_done(editable);
  // The widget is taken out by hand only if finishing the edit has not already removed it.
  if (gtk_widget_get_parent(GTK_WIDGET(editable)))
    gtk_cell_editable_remove_widget(editable);
  g_object_unref(editable);
  editable_ = nullptr;
}

// The edit is closed before anything else, so it is over even when the cell no longer exists or
// the text is unchanged, and a CellAction handler can start a new one. An unchanged text raises no
// CellAction.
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

// The toggle renderer does not change its own state. The flip goes through SetCellCheckBoxValueAt,
// which stores it, redraws and raises CellAction.
void ListBox::HandleToggled(int row, int column) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= columnCount_)
    return;
  SetCellCheckBoxValueAt(row, column, !rows_[row].checks[column]);
}

// Reached from two sides: the tree's row activation and the double press found in
// HandleButtonPress.
void ListBox::HandleRowActivated(int row, int column) {
  if (DoublePressed)
    DoublePressed(row, column);
}

// Selection and hit tests ---------------------------------------------------------------------

std::vector<int> ListBox::SelectedRows() const {
  // The cache spares asking the toolkit and allocating a path per selected row on each call. It is
  // dropped in HandleSelectionChanged and by the methods that change rows or columns.
  if (selectionCacheValid_)
    return selectionCache_;
  std::vector<int> rows;
  GtkTreeSelection *sel = gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_));
  GList *paths = gtk_tree_selection_get_selected_rows(sel, nullptr);
  for (GList *p = paths; p; p = p->next)
    rows.push_back(gtk_tree_path_get_indices(static_cast<GtkTreePath *>(p->data))[0]);
  g_list_free_full(paths, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
  // Ascending order is relied on by SelectedRowIndex, which takes the first entry, and by the
  // comparison with lastSelected_.
  std::sort(rows.begin(), rows.end());
  selectionCache_ = rows;
  selectionCacheValid_ = true;
  return rows;
}

// With several rows selected this is the lowest one; -1 means none.
int ListBox::SelectedRowIndex() const {
  std::vector<int> rows = SelectedRows();
  return rows.empty() ? -1 : rows.front();
}

// -1 clears the selection; below that, or past the last row, it throws.
void ListBox::SetSelectedRowIndex(int row) {
  if (row < -1 || row >= RowCount())
    throw OutOfBoundsException("ListBox select " + std::to_string(row));
  GtkTreeSelection *sel = gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_));
  // One change for the program, however many steps the toolkit takes.
  bool wasSyncing = syncing_;
  syncing_ = true;
  gtk_tree_selection_unselect_all(sel);
  if (row >= 0) {
    GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
    selecting_ = true;
    // On a list on screen the keyboard's cursor moves with the selection (the next arrow key
    // starts from it) and the row comes into view; one not laid out yet shows its first rows.
    const bool shown = gtk_widget_get_mapped(tree_) && gtk_widget_get_allocated_height(tree_) > 1;
    if (shown)
      gtk_tree_view_set_cursor(GTK_TREE_VIEW(tree_), path, nullptr, FALSE);
    // Needed even after the cursor call, since a list that is not shown skips that call.
    gtk_tree_selection_select_path(sel, path);
    if (shown)
      gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(tree_), path, nullptr, FALSE, 0, 0);
    selecting_ = false;
    gtk_tree_path_free(path);
  }
  syncing_ = wasSyncing;
  if (!wasSyncing)
    HandleSelectionChanged();
}

void ListBox::HandleSelectionChanged() {
  // Done even while muted: the selection has changed whether or not the program is to hear of it.
  selectionCacheValid_ = false;
  if (syncing_)
    return;
  std::vector<int> now = SelectedRows();
  // The toolkit may emit "changed" when nothing is different, and some methods here call this in
  // addition to the signal. The comparison turns all that into at most one report per real change.
  if (now == lastSelected_)
    return;
  // Noted before the program is called, so a handler that changes the selection is compared with
  // the present state.
  lastSelected_ = now;
  if (SelectionChanged)
    SelectionChanged();
}

void ListBox::SetRowSelectionType(RowSelectionTypes type) {
  selectionCacheValid_ = false;
  selectionType_ = type;
  GtkTreeSelection *sel = gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_));
  // Going from Multiple to Single, the toolkit decides which row survives. The list settles on the
  // lowest: with 2 and 5 selected, row 2 stays.
  int keep = SelectedRowIndex();
  syncing_ = true;
  gtk_tree_selection_set_mode(sel, type == RowSelectionTypes::Multiple ? GTK_SELECTION_MULTIPLE
                                                                       : GTK_SELECTION_SINGLE);
  syncing_ = false;
  // Either branch ends in HandleSelectionChanged with syncing_ off, so the program hears of the
  // change once, if there is one.
  if (keep >= 0 && SelectedRowIndex() != keep)
    SetSelectedRowIndex(keep);
  else
    HandleSelectionChanged();
}

// Asks the toolkit for this one row, without going through the cache.
bool ListBox::RowSelectedAt(int row) const {
  CheckRow(row);
  GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
  bool on =
      gtk_tree_selection_path_is_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_)), path);
  gtk_tree_path_free(path);
  return on;
}

void ListBox::SetRowSelectedAt(int row, bool selected) {
  CheckRow(row);
  // In Single mode selecting a row replaces the selection, and unselecting a row that is not
  // selected leaves the other one alone.
  if (selectionType_ == RowSelectionTypes::Single) {
    if (selected)
      SetSelectedRowIndex(row);
    else if (SelectedRowIndex() == row)
      SetSelectedRowIndex(-1);
    return;
  }
  GtkTreeSelection *sel = gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_));
  GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
  selecting_ = true;
  if (selected)
    gtk_tree_selection_select_path(sel, path);
  else
    gtk_tree_selection_unselect_path(sel, path);
  selecting_ = false;
  gtk_tree_path_free(path);
  // The toolkit's signal has normally reported the change by now; this call then finds nothing new
  // and returns.
  HandleSelectionChanged();
}

int ListBox::SelectedRowCount() const {
  return gtk_tree_selection_count_selected_rows(gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_)));
}

// Takes a point in the outer widget and carries it through the tree's coordinates to those of the
// window holding the rows. Returns -1 over the headers and below the last row.
int ListBox::RowFromXY(int x, int y) const {
  int tx, ty, bx, by;
  if (!gtk_widget_translate_coordinates(OuterWidget(), tree_, x, y, &tx, &ty))
    return -1;
  gtk_tree_view_convert_widget_to_bin_window_coords(GTK_TREE_VIEW(tree_), tx, ty, &bx, &by);
  if (by < 0)
    return -1;
  GtkTreePath *path = nullptr;
  // A point slightly left of the rows, as on the frame, is treated as being at their left edge.
  if (!gtk_tree_view_get_path_at_pos(GTK_TREE_VIEW(tree_), std::max(0, bx), by, &path, nullptr,
                                     nullptr, nullptr))
    return -1;
  int row = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return row;
}

// Compares with the column positions instead of asking for a cell, so it also answers over the
// headers and below the last row. Tree coordinates include the horizontal scrolling. With columns
// 100 and 50 wide, 99 is in column 0, 100 in column 1, and 150 in none.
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

// The height of a cell alone, without the separator between rows; CellBoundsAt adds that where it
// needs a full row.
int ListBox::DefaultRowHeight() const {
  GtkTreeViewColumn *col = gtk_tree_view_get_column(GTK_TREE_VIEW(tree_), 0);
  if (!col)
    return 0;
  int x, y, w, h;
  gtk_tree_view_column_cell_get_size(col, nullptr, &x, &y, &w, &h);
  return h;
}

// Adds up, around the text's own width, all that the list puts beside it. A text of 80 with
// padding 2, separator 2, a border of 1 on each side and a 12 pixel bar needs 80 + 4 + 2 + 2 + 12
// = 100.
int ListBox::WidthToShowText(const std::string &text, bool withVerticalScrollbar) const {
  GtkTreeViewColumn *col = gtk_tree_view_get_column(GTK_TREE_VIEW(tree_), 0);
  GtkCellRenderer *cell = nullptr;
  if (col) {
    GList *cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(col));
    // The toggle is packed first, so the search goes on to the first text renderer of the column.
    for (GList *r = cells; r && !cell; r = r->next)
      if (GTK_IS_CELL_RENDERER_TEXT(r->data))
        cell = GTK_CELL_RENDERER(r->data);
    g_list_free(cells);
  }
  int xpad = 0;
  if (cell)
    gtk_cell_renderer_get_padding(cell, &xpad, nullptr);
  const int textWidth = cell ? gui_internal::CellTextWidth(cell, tree_, text.c_str()) : 0;
  // The tree view keeps a separator's width between a column's edges and its cells.
  int separator = 0;
  gtk_widget_style_get(tree_, "horizontal-separator", &separator, nullptr);
  int width = textWidth + 2 * xpad + separator;
  // The frame around the rows.
  GtkStyleContext *style = gtk_widget_get_style_context(OuterWidget());
  const GtkStateFlags state = gtk_style_context_get_state(style);
  GtkBorder border{}, padding{};
  gtk_style_context_get_border(style, state, &border);
  gtk_style_context_get_padding(style, state, &padding);
  width += border.left + border.right + padding.left + padding.right;
  // Counts the bar's natural width whether or not the bar is showing at the moment.
  if (withVerticalScrollbar) {
    GtkWidget *bar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(OuterWidget()));
    int least = 0, natural = 0;
    if (bar)
      gtk_widget_get_preferred_width(bar, &least, &natural);
    width += natural;
  }
  return width;
}

// Scroll bars ---------------------------------------------------------------------------------

void ListBox::UpdateScrollPolicy() {
  // EXTERNAL hides the bar but keeps the contents scrollable; with NEVER the window would grow to
  // fit its contents in that direction.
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

// Both flags count: the scroller can hide a bar it does not need as a child while the widget
// itself stays marked visible. ApplyColumnWidths subtracts the bar's width on the strength of this
// answer.
bool ListBox::VerticalScrollbarShown() const {
  GtkWidget *bar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(OuterWidget()));
  return bar && gtk_widget_get_visible(bar) && gtk_widget_get_child_visible(bar);
}

int ListBox::ScrollPosition() const {
  // The row at the top edge (a row whose last pixel line touches it does not count).
  GtkTreePath *path = nullptr;
  int cellY = 0;
  // Nothing at that point, as in an empty list, counts as row 0.
  if (!gtk_tree_view_get_path_at_pos(GTK_TREE_VIEW(tree_), 0, 1, &path, nullptr, nullptr, &cellY))
    return 0;
  int row = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return row;
}

void ListBox::SetScrollPosition(int row) {
  // The clamp below needs at least one row; with none its upper limit would be -1, under the lower
  // one.
  if (RowCount() == 0)
    return;
  row = std::clamp(row, 0, RowCount() - 1);
  GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
  // Aligned at 0, the row goes to the top edge, or as near to it as the end of the list allows.
  gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(tree_), path, nullptr, TRUE, 0, 0);
  gtk_tree_path_free(path);
}

// Program-drawn cells, pointer, drag and look -------------------------------------------------

using gui_internal::CairoSaved;

// Returns true when the list is still to draw the text itself. The background painter runs first,
// then the text painter on top of it.
bool ListBox::HandleCellPaint(cairo_t *cr, const Rect &background, const Rect &cell, int row,
                              int column) {
  if (!PaintCellBackground && !PaintCellText)
    return true;
  CairoSaved saved(cr);
  // The painters work in the cell's own coordinates with (0, 0) at the top left of its background,
  // and the clip keeps them from drawing over neighbouring cells.
  cairo_translate(cr, background.Left, background.Top);
  cairo_rectangle(cr, 0, 0, background.Width, background.Height);
  cairo_clip(cr);
  Graphics g(cr, background.Width, background.Height);
  // A false result from the painter means the list shows the selection itself. The row is compared
  // with RowCount() first because RowSelectedAt throws for a row that is gone.
  if (PaintCellBackground && !PaintCellBackground(g, row, column) && row < RowCount() &&
      RowSelectedAt(row)) {
    // The list's own selection, which the program's painting otherwise replaces.
    g.SetDrawingColor(SystemHighlightColor());
    g.FillRectangle(0, 0, background.Width, background.Height);
  }
  if (!PaintCellText)
    return true;
  // The text starts in the colour the list shows its own texts in (light on a dark theme).
  GdkRGBA fg;
  GtkStyleContext *style = gtk_widget_get_style_context(tree_);
  gtk_style_context_get_color(style, gtk_style_context_get_state(style), &fg);
  // Turns a channel from 0..1 into 0..255, rounded to the nearest: 0.5 becomes 128.
  auto channel = [](double v) { return static_cast<uint8_t>(std::lround(v * 255)); };
  g.SetDrawingColor(Color(channel(fg.red), channel(fg.green), channel(fg.blue)));
  int ascent = static_cast<int>(g.TextAscent());
  int x = cell.Left - background.Left;
  // The baseline that centres the text's ascent in the cell: height 20 and ascent 11 give (20 +
  // 11) / 2 - 1 = 14, counted from the top of the background when both areas start at the same
  // height.
  int y = cell.Top - background.Top + (cell.Height + ascent) / 2 - 1;
  // The painter returns true when it has drawn the text, the opposite of what this method returns.
  return !PaintCellText(g, row, column, x, y);
}

// Lets the program's background painter fill the empty space under the last row, as if the rows
// went on to the bottom. It passes row numbers from RowCount() upward, so the painter has to cope
// with rows that do not exist.
void ListBox::HandleDrawBelowRows(cairo_t *cr) {
  if (!PaintCellBackground)
    return;
  GtkTreeView *tv = GTK_TREE_VIEW(tree_);
  GdkWindow *bin = gtk_tree_view_get_bin_window(tv);
  if (!bin || !gtk_cairo_should_draw_window(cr, bin))
    return;
  int binHeight = gdk_window_get_height(bin);
  // The rows below the last go on at the height of the first of them.
  std::vector<Rect> first(static_cast<size_t>(columnCount_));
  for (int column = 0; column < columnCount_; ++column)
    first[column] = CellBoundsAt(RowCount(), column);
  // The loop below moves down by this height and would never reach the bottom if it were 0.
  if (first.empty() || first[0].Height <= 0)
    return;
  // CellBoundsAt is in the control's coordinates; the cairo context is the tree's.
  int ox = 0, oy = 0;
  gtk_widget_translate_coordinates(OuterWidget(), tree_, 0, 0, &ox, &oy);
  int bx0 = 0, by0 = 0;
  // The vertical part is the header height; subtracting it turns a position in the tree into one
  // in the rows' window.
  gtk_tree_view_convert_bin_window_to_widget_coords(tv, 0, 0, &bx0, &by0);
  // As the toolkit does for its rows, the rows outside the area being drawn are not painted.
  double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
  cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
  // Ends only by the return, once a row would start at or below the window's bottom edge. With 20
  // pixel rows, the first at 60 and a window 100 high, rows are painted at 60 and 80.
  for (int below = 0;; ++below) {
    for (int column = 0; column < columnCount_; ++column) {
      Rect r = first[column];
      r.Top += below * r.Height;
      int top = r.Top + oy;
      if (top - by0 >= binHeight)
        return;
      if (top >= clipBottom || top + r.Height <= clipTop || r.Left + ox >= clipRight ||
          r.Left + ox + r.Width <= clipLeft)
        continue;
      CairoSaved saved(cr);
      cairo_translate(cr, r.Left + ox, top);
      cairo_rectangle(cr, 0, 0, r.Width, r.Height);
      cairo_clip(cr);
      Graphics g(cr, r.Width, r.Height);
      PaintCellBackground(g, RowCount() + below, column);
    }
  }
}

// Gives a cell's area in the outer widget's coordinates, including the room of the separators.
// Rows past the last are allowed and get the place they would have; a negative row or an unknown
// column gives an empty Rect.
Rect ListBox::CellBoundsAt(int row, int column) const {
  GtkTreeView *tv = GTK_TREE_VIEW(tree_);
  GtkTreeViewColumn *col = gtk_tree_view_get_column(tv, column);
  if (!col || row < 0)
    return {};
  GdkRectangle area{0, 0, 0, 0};
  if (row < RowCount()) {
    GtkTreePath *path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_view_get_background_area(tv, path, col, &area);
    gtk_tree_path_free(path);
  } else {
    // Below the last row the rows go on at the row height.
    GdkRectangle last{0, 0, 0, 0};
    int height = 0;
    if (RowCount() > 0) {
      GtkTreePath *path = gtk_tree_path_new_from_indices(RowCount() - 1, -1);
      gtk_tree_view_get_background_area(tv, path, col, &last);
      gtk_tree_path_free(path);
      height = last.height;
    }
    // No row to measure: the height set by the program is used, or else the default cell height
    // plus the separator.
    if (height <= 0) {
      int vsep = 0;
      gtk_widget_style_get(tree_, "vertical-separator", &vsep, nullptr);
      height = rowHeight_ > 0 ? rowHeight_ : DefaultRowHeight() + vsep;
    }
    int tx = 0, ty = 0;
    // The column offset is in tree coordinates; the conversion takes the present scrolling into
    // account.
    gtk_tree_view_convert_tree_to_bin_window_coords(tv, gtk_tree_view_column_get_x_offset(col), 0,
                                                    &tx, &ty);
    area.x = tx;
    area.width = gtk_tree_view_column_get_width(col);
    area.height = height;
    // With 3 rows, the last at y 40 and 20 high, row 4 starts at 40 + 20 + (4 - 3) * 20 = 80.
    area.y = (RowCount() > 0 ? last.y + last.height : ty) + (row - RowCount()) * height;
  }
  int wx = 0, wy = 0;
  gtk_tree_view_convert_bin_window_to_widget_coords(tv, area.x, area.y, &wx, &wy);
  int ox = 0, oy = 0;
  gtk_widget_translate_coordinates(tree_, OuterWidget(), wx, wy, &ox, &oy);
  return {ox, oy, area.width, area.height};
}

// Returns true when the press is used up and the tree must not handle it.
bool ListBox::HandleButtonPress(void *event) {
  auto *ev = static_cast<GdkEventButton *>(event);
  GtkTreeView *tv = GTK_TREE_VIEW(tree_);
  // Presses on the headers arrive in windows of their own and are left to the toolkit.
  if (ev->window != gtk_tree_view_get_bin_window(tv))
    return false;
  if (ev->type != GDK_BUTTON_PRESS && ev->type != GDK_2BUTTON_PRESS)
    return false;
  GtkTreePath *path = nullptr;
  GtkTreeViewColumn *col = nullptr;
  int cx = 0, cy = 0;
  int row = -1, column = -1;
  if (gtk_tree_view_get_path_at_pos(tv, static_cast<int>(ev->x), static_cast<int>(ev->y), &path,
                                    &col, &cx, &cy)) {
    row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    column = col ? ColumnOf(G_OBJECT(col)) : -1;
  }
  // The tree's own double press counts a real-time pause from the first press: a studio busy
  // for a moment between the two (just after start-up, say) took a double click as two single
  // ones. The server's double-press event is timed by the presses themselves.
  if (ev->type == GDK_2BUTTON_PRESS) {
    // Only the primary button on an actual row counts; a press beside the columns is taken as the
    // first column.
    if (ev->button == 1 && row >= 0)
      HandleRowActivated(row, std::max(column, 0));
    return false;
  }
  // A contextual menu takes precedence, and ContextualPress is called only when no menu is
  // provided. Either way the press stays with the list, so the row under the pointer is not
  // selected by it.
  if (ev->button == 3 && ConstructContextualMenu) {
    ShowContextualMenu(static_cast<int>(ev->x), static_cast<int>(ev->y));
    return true;
  }
  if (ev->button == 3 && ContextualPress) {
    ContextualPress(static_cast<int>(ev->x), static_cast<int>(ev->y));
    return true;
  }
  // Starting point for a possible row drag, followed up by HandleMotion and HandleButtonRelease. A
  // press outside the rows stores -1, which rules a drag out.
  if (ev->button == 1) {
    pressRow_ = row;
    pressX_ = ev->x;
    pressY_ = ev->y;
    dragging_ = false;
  }
  if (row >= 0 && column >= 0 && CellPressed) {
    gui_internal::ModifierScope scope(ev->state);
    pendingEditRow_ = pendingEditColumn_ = -1;
    bool handled;
    {
      pressing_ = true;
      // Clears pressing_ however the block is left, also when the handler throws; otherwise every
      // later EditCellAt would only be put off.
      struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
      } reset{pressing_};
      handled = CellPressed(row, column, cx, cy);
    }
    // A press the program has taken does not begin a row drag.
    if (handled)
      pressRow_ = -1;
    if (pendingEditRow_ >= 0) {
      // The list's own handling (selecting the row) first, unless the handler took the press,
      // then the edit the handler asked for: a handler that starts an edit takes the press too.
      if (!handled)
        GTK_WIDGET_GET_CLASS(tree_)->button_press_event(tree_, ev);
      int r = pendingEditRow_, c = pendingEditColumn_;
      pendingEditRow_ = pendingEditColumn_ = -1;
      // The handler, or the selection change just made, may have removed rows or columns since the
      // edit was asked for.
      if (r < RowCount() && c < columnCount_)
        EditCellAt(r, c);
      // The tree has either handled the press already or is not to see it, so passing it on would
      // handle it twice or against the handler's wish.
      return true;
    }
    if (handled)
      return true;
  }
  return false;
}

bool ListBox::HandleButtonRelease(void *event) {
  auto *ev = static_cast<GdkEventButton *>(event);
  if (ev->button != 1)
    return false;
  // The drag state is copied and cleared before the other checks, so a release of the primary
  // button ends the drag even when it moves nothing.
  int from = pressRow_;
  bool dragged = dragging_;
  pressRow_ = -1;
  dragging_ = false;
  GtkTreeView *tv = GTK_TREE_VIEW(tree_);
  if (!dragged || from < 0 || from >= RowCount() || ev->window != gtk_tree_view_get_bin_window(tv))
    return false;
  int to = -1;
  GtkTreePath *path = nullptr;
  if (gtk_tree_view_get_path_at_pos(tv, static_cast<int>(ev->x),
                                    std::max(0, static_cast<int>(ev->y)), &path, nullptr, nullptr,
                                    nullptr)) {
    to = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
  } else {
    // Released outside the rows, the dragged row goes to the nearer end: above them to the first
    // place, below them to the last.
    to = ev->y < 0 ? 0 : RowCount() - 1;
  }
  if (to < 0 || to == from)
    return false;
  // The move is complete in rows_ and the store before the program is told, so its handler sees
  // the new order.
  MoveRow(from, to);
  if (RowsReordered)
    RowsReordered(from, to);
  return false;
}

void ListBox::HandleMotion(void *event) {
  auto *ev = static_cast<GdkEventMotion *>(event);
  bool held = ev->state & GDK_BUTTON1_MASK;
  // A drag starts when the horizontal and vertical distances from the press add up to more than 4
  // pixels: 2 and 2 is still a click, 3 and 2 is a drag. This keeps a slightly shaky click from
  // moving a row.
  if (held && pressRow_ >= 0 && allowReorder_ && !dragging_ &&
      std::abs(ev->y - pressY_) + std::abs(ev->x - pressX_) > 4)
    dragging_ = true;
  // MouseMove is reported only while the primary button is up.
  if (held || !MouseMove)
    return;
  double x, y;
  if (!gui_internal::EventPointIn(OuterWidget(), ev->window, ev->x, ev->y, x, y))
    return;
  gui_internal::ModifierScope scope(ev->state);
  MouseMove(static_cast<int>(x), static_cast<int>(y));
}

// `to` is the place the row has after the move. Moving 0 to 2 in A B C D gives B C A D; moving 3
// to 1 gives A D B C.
void ListBox::MoveRow(int from, int to) {
  selectionCacheValid_ = false;
  CheckRow(from);
  CheckRow(to);
  if (from == to)
    return;
  Row moved = std::move(rows_[from]);
  rows_.erase(rows_.begin() + from);
  rows_.insert(rows_.begin() + to, std::move(moved));
  GtkTreeModel *model = GTK_TREE_MODEL(Store(store_));
  GtkTreeIter a, b;
  if (gtk_tree_model_iter_nth_child(model, &a, nullptr, from) &&
      gtk_tree_model_iter_nth_child(model, &b, nullptr, to)) {
    syncing_ = true;
    // The store still has the old order, so the row goes behind the target when moving down and
    // before it when moving up. This yields the same order as the erase and insert on rows_.
    if (to > from)
      gtk_list_store_move_after(Store(store_), &a, &b);
    else
      gtk_list_store_move_before(Store(store_), &a, &b);
    syncing_ = false;
  }
  selectionCacheValid_ = false;
  // The selection travels with its rows, so their new numbers are noted without reporting a
  // change.
  lastSelected_ = SelectedRows();
}

// The setting is also kept, because RebuildColumns applies it to the columns it creates.
void ListBox::SetAllowResizableColumns(bool v) {
  resizableColumns_ = v;
  for (int i = 0; i < columnCount_; ++i)
    if (GtkTreeViewColumn *col = gtk_tree_view_get_column(GTK_TREE_VIEW(tree_), i))
      gtk_tree_view_column_set_resizable(col, v ? TRUE : FALSE);
}

// 0 or less returns the rows to the toolkit's own height.
void ListBox::SetDefaultRowHeight(int height) {
  rowHeight_ = std::max(0, height);
  ApplyCellLook();
}

void ListBox::SetFixedRowHeights(bool v) {
  fixedRowHeights_ = v;
  // The columns are all of fixed sizing, which the toolkit's mode asks for.
  gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(tree_), v ? TRUE : FALSE);
  ApplyCellLook();
}

void ListBox::SetFontName(std::string name) {
  fontName_ = std::move(name);
  ApplyCellLook();
}

void ListBox::SetFontSize(double size) {
  fontSize_ = size;
  ApplyCellLook();
}

// Applies font, row height and padding to all renderers. It has to run again after a change to any
// of these and after RebuildColumns, whose renderers start without them.
void ListBox::ApplyCellLook() {
  std::string font = gui_internal::FontDescription(fontName_, fontSize_, false, false);
  // With neither a font name (or just "System") nor a size, the renderers get no font of their own
  // and follow the theme.
  bool defaultFont = (fontName_.empty() || fontName_ == "System") && fontSize_ <= 0;
  // The text's height in the list's font, to tell whether a row of the height set holds it.
  int textHeight = 0;
  // Only rows under 18 pixels need the measurement. "Ag" has both an ascender and a descender, so
  // its layout shows the full height of a line.
  if (rowHeight_ > 0 && rowHeight_ < 18) {
    PangoLayout *probe = gtk_widget_create_pango_layout(tree_, "Ag");
    if (!defaultFont) {
      PangoFontDescription *desc = pango_font_description_from_string(font.c_str());
      pango_layout_set_font_description(probe, desc);
      pango_font_description_free(desc);
    }
    pango_layout_get_pixel_size(probe, nullptr, &textHeight);
    g_object_unref(probe);
  }
  int vsep = 0;
  gtk_widget_style_get(tree_, "vertical-separator", &vsep, nullptr);
  // Rows lower than the toolkit's least (an expander's 18 pixels) give their text the whole
  // row when it needs it: no separator between the rows, no padding.
  constexpr int kToolkitLeast = 18;
  const bool low = rowHeight_ > 0 && rowHeight_ < kToolkitLeast;
  // For rows of 16 with a separator of 2, a text 13 high is tight, as 13 + 4 is more than 14; one
  // 9 high is not.
  const bool tight = low && textHeight + 4 > rowHeight_ - vsep;
  // The mark on the tree keeps the provider from being added again at each call. The provider
  // stays even if the rows are made higher later.
  if (low && !g_object_get_data(G_OBJECT(tree_), "zs-low-rows")) {
    // The toolkit keeps every row as high as an expander, which a flat list never shows: rows
    // lower than that would come out taller than the program asked.
    static GtkCssProvider *css = [] {
      GtkCssProvider *p = gtk_css_provider_new();
      gtk_css_provider_load_from_data(p, "treeview { -GtkTreeView-expander-size: 0; }", -1,
                                      nullptr);
      return p;
    }();
    gtk_style_context_add_provider(gtk_widget_get_style_context(tree_), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_set_data(G_OBJECT(tree_), "zs-low-rows", GINT_TO_POINTER(1));
  }
  if (tight && vsep > 0) {
    static GtkCssProvider *noSeparator = [] {
      GtkCssProvider *p = gtk_css_provider_new();
      gtk_css_provider_load_from_data(p, "treeview { -GtkTreeView-vertical-separator: 0; }", -1,
                                      nullptr);
      return p;
    }();
    gtk_style_context_add_provider(gtk_widget_get_style_context(tree_),
                                   GTK_STYLE_PROVIDER(noSeparator),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // Read again because the provider just added changes it, and the cell height below is computed
    // from it.
    gtk_widget_style_get(tree_, "vertical-separator", &vsep, nullptr);
  }
  // The height set by the program covers the separator too: 24 with a separator of 2 leaves 22 for
  // the cell. -1 leaves the height to the toolkit.
  int cellHeight = rowHeight_ > 0 ? std::max(1, rowHeight_ - vsep) : -1;
  for (int i = 0; i < columnCount_; ++i) {
    GtkTreeViewColumn *col = gtk_tree_view_get_column(GTK_TREE_VIEW(tree_), i);
    if (!col)
      continue;
    GList *cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(col));
    for (GList *r = cells; r; r = r->next) {
      auto *renderer = GTK_CELL_RENDERER(r->data);
      // Columns are as wide as the program sets them and the text takes what the column has
      // left, so with rows of one height a row's text is never measured: the toolkit otherwise
      // lays out the text of every row it shows anew after each refill, before drawing it again.
      const bool unmeasured = fixedRowHeights_ && GTK_IS_CELL_RENDERER_TEXT(renderer);
      gtk_cell_renderer_set_fixed_size(renderer, unmeasured ? 1 : -1, cellHeight);
      if (GTK_IS_CELL_RENDERER_TEXT(renderer)) {
        // Null clears a font set earlier, which brings back the theme's font after a return to the
        // default.
        g_object_set(renderer, "font", defaultFont ? nullptr : font.c_str(), nullptr);
        if (tight) {
          int xpad = 0;
          gtk_cell_renderer_get_padding(renderer, &xpad, nullptr);
          gtk_cell_renderer_set_padding(renderer, xpad, 0);
        }
      }
    }
    g_list_free(cells);
    // Makes the toolkit measure the column again, since sizes it has already computed do not
    // follow the new renderer settings.
    gtk_tree_view_column_queue_resize(col);
  }
}

} // namespace platform
