#include "platform/gui/PopupMenu.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/ListBoxCellText.h"

namespace platform {

namespace {
GtkComboBoxText *Combo(GtkWidget *w) {
  return GTK_COMBO_BOX_TEXT(w);
}
} // namespace

class PopupMenuAccess {
public:
  static void Changed(PopupMenu &p) {
    if (p.syncing_)
      return;
    int now = p.SelectedRowIndex();
    if (now == p.lastSelected_)
      return;
    p.lastSelected_ = now;
    if (p.SelectionChanged)
      p.SelectionChanged();
  }
};

namespace {
void OnChanged(GtkComboBox *, gpointer self) {
  Runtime::CallGuarded([&] { PopupMenuAccess::Changed(*static_cast<PopupMenu *>(self)); });
}

// The shown row and the open list's rows share the text cells. Outside the open list a cell's
// text width is never measured (see the constructor); the open list, as wide as its longest
// row, measures it while it opens.
void SetTextWidthsMeasured(GtkWidget *combo, bool measured) {
  GList *cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(combo));
  for (GList *c = cells; c; c = c->next)
    if (GTK_IS_CELL_RENDERER_TEXT(c->data))
      gtk_cell_renderer_set_fixed_size(GTK_CELL_RENDERER(c->data), measured ? -1 : 1, -1);
  g_list_free(cells);
}

// Runs before the toolkit's own handler, which measures the open list.
void OnPopup(GtkComboBox *combo, gpointer) {
  SetTextWidthsMeasured(GTK_WIDGET(combo), true);
}

void OnPopupShown(GObject *combo, GParamSpec *, gpointer) {
  gboolean shown = FALSE;
  g_object_get(combo, "popup-shown", &shown, nullptr);
  if (!shown)
    SetTextWidthsMeasured(GTK_WIDGET(combo), false);
}
} // namespace

PopupMenu::PopupMenu() : PopupMenu(false) {}

PopupMenu::PopupMenu(bool withEntry)
    : DesktopUIControl(withEntry ? gtk_combo_box_text_new_with_entry() : gtk_combo_box_text_new()) {
  g_signal_connect(NativeWidget(), "changed", G_CALLBACK(OnChanged), this);
  if (!withEntry) {
    // The shown row is drawn and measured anew after each choice: its few texts' layouts are
    // kept instead of being made and shaped again each time.
    GtkCellLayout *layout = GTK_CELL_LAYOUT(NativeWidget());
    gtk_cell_layout_clear(layout);
    GtkCellRenderer *cell = gui_internal::NewKeptTextRenderer();
    gtk_cell_layout_pack_start(layout, cell, TRUE);
    gtk_cell_layout_set_attributes(layout, cell, "text", 0, nullptr);
  }
  // The toolkit asks for the width of the longest row (and of a whole entry), which would push
  // the control over its neighbours; a row that does not fit ends in an ellipsis instead.
  GList *cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(NativeWidget()));
  for (GList *c = cells; c; c = c->next)
    if (GTK_IS_CELL_RENDERER_TEXT(c->data))
      g_object_set(c->data, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
  g_list_free(cells);
  // The shown row's view measures every row of the list whenever the shown row changes (a
  // filter choice measured them all in each frame); the layout gives the control its size, so
  // the shown row alone is measured.
  if (GtkWidget *shown = gtk_bin_get_child(GTK_BIN(NativeWidget())); GTK_IS_CELL_VIEW(shown))
    gtk_cell_view_set_fit_model(GTK_CELL_VIEW(shown), FALSE);
  // Nor its text's width: the layout gives the control its width and the text ends in an
  // ellipsis, so after each choice the toolkit measured the shown row's text again (four times
  // over) for nothing. Its height is still measured.
  SetTextWidthsMeasured(NativeWidget(), false);
  g_signal_connect(NativeWidget(), "popup", G_CALLBACK(OnPopup), nullptr);
  g_signal_connect(NativeWidget(), "notify::popup-shown", G_CALLBACK(OnPopupShown), nullptr);
  if (withEntry)
    gtk_entry_set_width_chars(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(NativeWidget()))), 1);
}

void PopupMenu::CheckIndex(int index) const {
  if (index < 0 || index >= RowCount())
    throw OutOfBoundsException("PopupMenu row " + std::to_string(index) + " of " +
                               std::to_string(RowCount()));
}

void PopupMenu::AddRow(const std::string &text, std::any tag) {
  AddRowAt(RowCount(), text, std::move(tag));
}

void PopupMenu::AddRows(const std::vector<std::string> &texts) {
  GtkComboBox *combo = GTK_COMBO_BOX(NativeWidget());
  // Many rows go into the toolkit's list with the pop-up looking away: each row inserted under
  // its eyes is measured and laid out on its own (a list of languages cost a start several
  // milliseconds). A pop-up with a text entry keeps the row by row way, which leaves its entry
  // alone.
  if (texts.size() < 8 || gtk_combo_box_get_has_entry(combo)) {
    for (auto &t : texts)
      AddRow(t);
    return;
  }
  GtkTreeModel *model = gtk_combo_box_get_model(combo);
  const int active = gtk_combo_box_get_active(combo);
  int column = gtk_combo_box_get_entry_text_column(combo);
  if (column < 0)
    column = 0;
  g_object_ref(model);
  syncing_ = true;
  gtk_combo_box_set_model(combo, nullptr);
  for (const std::string &t : texts) {
    rows_.push_back(Row{t, {}});
    gtk_list_store_insert_with_values(GTK_LIST_STORE(model), nullptr, -1, column, t.c_str(), -1);
  }
  gtk_combo_box_set_model(combo, model);
  gtk_combo_box_set_active(combo, active);
  syncing_ = false;
  g_object_unref(model);
  lastSelected_ = SelectedRowIndex();
}

void PopupMenu::AddRowAt(int index, const std::string &text, std::any tag) {
  if (index < 0 || index > RowCount())
    throw OutOfBoundsException("PopupMenu insert at " + std::to_string(index));
  rows_.insert(rows_.begin() + index, Row{text, std::move(tag)});
  syncing_ = true;
  gtk_combo_box_text_insert_text(Combo(NativeWidget()), index, text.c_str());
  syncing_ = false;
  lastSelected_ = SelectedRowIndex();
}

void PopupMenu::RemoveRowAt(int index) {
  CheckIndex(index);
  rows_.erase(rows_.begin() + index);
  gtk_combo_box_text_remove(Combo(NativeWidget()), index);
  PopupMenuAccess::Changed(*this);
  lastSelected_ = SelectedRowIndex();
}

void PopupMenu::RemoveAllRows() {
  rows_.clear();
  gtk_combo_box_text_remove_all(Combo(NativeWidget()));
  PopupMenuAccess::Changed(*this);
  lastSelected_ = -1;
}

std::string PopupMenu::RowValueAt(int index) const {
  CheckIndex(index);
  return rows_[index].text;
}

void PopupMenu::SetRowValueAt(int index, const std::string &text) {
  CheckIndex(index);
  rows_[index].text = text;
  int selected = SelectedRowIndex();
  syncing_ = true;
  gtk_combo_box_text_remove(Combo(NativeWidget()), index);
  gtk_combo_box_text_insert_text(Combo(NativeWidget()), index, text.c_str());
  if (selected == index)
    gtk_combo_box_set_active(GTK_COMBO_BOX(NativeWidget()), index);
  syncing_ = false;
}

const std::any &PopupMenu::RowTagAt(int index) const {
  CheckIndex(index);
  return rows_[index].tag;
}

void PopupMenu::SetRowTagAt(int index, std::any tag) {
  CheckIndex(index);
  rows_[index].tag = std::move(tag);
}

int PopupMenu::SelectedRowIndex() const {
  return gtk_combo_box_get_active(GTK_COMBO_BOX(NativeWidget()));
}

void PopupMenu::SetSelectedRowIndex(int index) {
  if (index < -1 || index >= RowCount())
    throw OutOfBoundsException("PopupMenu select " + std::to_string(index));
  gtk_combo_box_set_active(GTK_COMBO_BOX(NativeWidget()), index);
}

std::string PopupMenu::SelectedRowValue() const {
  int i = SelectedRowIndex();
  return i < 0 ? std::string() : rows_[i].text;
}

std::string PopupMenu::InitialValue() const {
  std::string out;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (i)
      out += "\n";
    out += rows_[i].text;
  }
  return out;
}

void PopupMenu::SetInitialValue(const std::string &rows) {
  std::string norm = ReplaceAll(ReplaceAll(rows, "\r\n", "\n"), "\r", "\n");
  int selected = SelectedRowIndex();
  syncing_ = true;
  rows_.clear();
  gtk_combo_box_text_remove_all(Combo(NativeWidget()));
  syncing_ = false;
  if (!norm.empty())
    for (auto &line : Split(norm, "\n"))
      AddRow(line);
  // Relabelling keeps the row chosen (the localisation sets this on a live window).
  if (selected >= 0 && selected < RowCount()) {
    syncing_ = true;
    gtk_combo_box_set_active(GTK_COMBO_BOX(NativeWidget()), selected);
    syncing_ = false;
    lastSelected_ = selected;
  } else {
    lastSelected_ = selected; // so losing the selection is reported
    PopupMenuAccess::Changed(*this);
  }
}

} // namespace platform
