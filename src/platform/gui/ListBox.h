#pragma once
// A multi-column list of text rows, each row with a tag and each cell with a type (normal,
// check box, editable text).
#include <any>
#include <initializer_list>
#include <vector>

#include "platform/gui/DesktopUIControl.h"
#include "platform/io/FolderItem.h"

namespace platform {

class DesktopMenuItem;
class Graphics;
class Picture;

class ListBox : public DesktopUIControl {
public:
  enum class CellTypes { Default, Normal, CheckBox, TextField, TextArea };

  ListBox();
  ~ListBox() override;
  std::string ClassName() const override { return "ListBox"; }

  // Columns.
  int ColumnCount() const { return columnCount_; }
  void SetColumnCount(int n); // 1..64; rows keep their cells that still fit
  std::string HeaderAt(int column) const;
  void SetHeaderAt(int column, const std::string &text);
  bool HasHeader() const { return hasHeader_; }
  void SetHasHeader(bool v);
  int HeaderHeight() const; // 0 without a header
  // "100,50%,*": pixels, a share of the width, or what is left ("*" shares it evenly).
  const std::string &ColumnWidths() const { return columnWidths_; }
  void SetColumnWidths(const std::string &widths);
  int ColumnWidthAt(int column) const; // the width laid out now
  CellTypes ColumnTypeAt(int column) const;
  void SetColumnTypeAt(int column, CellTypes type);

  // Rows.
  void AddRow(const std::vector<std::string> &cells);
  void AddRow(const std::string &firstCell) { AddRow(std::vector<std::string>{firstCell}); }
  void AddRow(std::initializer_list<std::string> cells) { AddRow(std::vector<std::string>(cells)); }
  // AddRow("name", "size", ...): one text per column, as the framework's AddRow takes them.
  template <class... Rest>
  void AddRow(const std::string &first, const std::string &second, const Rest &...rest) {
    AddRow(std::vector<std::string>{first, second, std::string(rest)...});
  }
  void AddRowAt(int index, const std::vector<std::string> &cells);
  // Many rows at the end at once (the list is told once, not per row).
  void AddRows(const std::vector<std::vector<std::string>> &rows);
  void AddRowAt(int index, std::initializer_list<std::string> cells) {
    AddRowAt(index, std::vector<std::string>(cells));
  }
  void RemoveRowAt(int index);
  void RemoveAllRows();
  int RowCount() const { return static_cast<int>(rows_.size()); }
  int LastRowIndex() const { return RowCount() - 1; }
  std::string CellTextAt(int row, int column) const;
  void SetCellTextAt(int row, int column, const std::string &text);
  const std::any &RowTagAt(int row) const;
  void SetRowTagAt(int row, std::any tag);
  const std::any &CellTagAt(int row, int column) const;
  void SetCellTagAt(int row, int column, std::any tag);
  CellTypes CellTypeAt(int row, int column) const; // Default: the column's type
  void SetCellTypeAt(int row, int column, CellTypes type);
  bool CellCheckBoxValueAt(int row, int column) const;
  void SetCellCheckBoxValueAt(int row, int column, bool value); // raises CellAction
  // Starts editing an editable cell; the edit ends with CellAction when the text changed.
  void EditCellAt(int row, int column);
  bool IsEditing() const;
  // Ends the edit in progress with text (as if typed and confirmed); nothing when none.
  void CommitEdit(const std::string &text);

  // Selection. -1: none. Setting raises SelectionChanged when it changes.
  int SelectedRowIndex() const;
  void SetSelectedRowIndex(int row);
  // Hit tests in the control's coordinates: -1 when outside any row / column.
  int RowFromXY(int x, int y) const;
  int ColumnFromXY(int x, int y) const;
  int DefaultRowHeight() const;

  // Scroll bars.
  bool HasVerticalScrollbar() const { return vScroll_; }
  void SetHasVerticalScrollbar(bool v);
  bool HasHorizontalScrollbar() const { return hScroll_; }
  void SetHasHorizontalScrollbar(bool v);
  bool AllowAutoHideScrollbars() const { return autoHide_; }
  void SetAllowAutoHideScrollbars(bool v);
  bool VerticalScrollbarShown() const; // the scroll bar is on screen now
  // The first row shown.
  int ScrollPosition() const;
  void SetScrollPosition(int row);

  std::function<void()> SelectionChanged;
  std::function<void(int row, int column)> DoublePressed;
  std::function<void(int row, int column)> CellAction;

  // Row selection of one row or of many; with many, SelectedRowIndex is the lowest selected row
  // and setting it selects that row alone.
  enum class RowSelectionTypes { Single, Multiple };
  RowSelectionTypes RowSelectionType() const { return selectionType_; }
  void SetRowSelectionType(RowSelectionTypes type);
  bool RowSelectedAt(int row) const;
  void SetRowSelectedAt(int row, bool selected); // raises SelectionChanged when it changes
  int SelectedRowCount() const;
  // Rows dragged with the pointer to another place (RowsReordered follows each move).
  bool AllowRowReordering() const { return allowReorder_; }
  void SetAllowRowReordering(bool v) { allowReorder_ = v; }
  // Moves a row (cells, tags, selection) to index to of the list without it; no event.
  void MoveRow(int from, int to);
  bool AllowResizableColumns() const { return resizableColumns_; }
  void SetAllowResizableColumns(bool v);
  // The height of every row in pixels (0: as the font needs).
  void SetDefaultRowHeight(int height);
  // Every row as high as the first: the toolkit measures one row instead of each one when the
  // rows are refilled (long lists of one-line texts). Off by default.
  bool FixedRowHeights() const { return fixedRowHeights_; }
  void SetFixedRowHeights(bool v);
  // Whether the focused list outlines its cursor row (the toolkit's focus ring). On by default.
  bool AllowFocusRing() const { return allowFocusRing_; }
  void SetAllowFocusRing(bool v);
  const std::string &FontName() const { return fontName_; } // "System": the default face
  void SetFontName(std::string name);
  double FontSize() const { return fontSize_; } // points; 0: the default size
  void SetFontSize(double size);
  // The width a one-column list needs to show text whole in its rows, in the font they are drawn
  // with: the text, the cell's padding and the list's frame, and the vertical scroll bar's width
  // when withVerticalScrollbar (a list whose rows do not all fit shows one).
  int WidthToShowText(const std::string &text, bool withVerticalScrollbar) const;
  // The cell's rectangle in the control's coordinates (rows below the last one continue at
  // the row height); empty when the column does not exist.
  Rect CellBoundsAt(int row, int column) const;

  // Painting by the program. g covers one cell, its origin the cell's top left. True: the
  // program painted the background (the list paints none, not even the selection) or the text.
  // PaintCellBackground is also asked for the empty rows below the last one (row >= RowCount).
  std::function<bool(Graphics &g, int row, int column)> PaintCellBackground;
  // x, y: where the list puts the text (its left edge and baseline) in g.
  std::function<bool(Graphics &g, int row, int column, int x, int y)> PaintCellText;
  // A press on a cell, x and y within the cell, before the list handles it; true: handled, the
  // list does nothing with it. EditCellAt called from the handler starts once the press is handled
  // (whichever the handler returns).
  std::function<bool(int row, int column, int x, int y)> CellPressed;
  // After a row was dragged from one index to another.
  std::function<void(int from, int to)> RowsReordered;
  // MouseMove (of the base) reports pointer moves over the rows and the header.
  // A press of the secondary button on the rows (x, y in the list's coordinates): the place to
  // build and show a contextual menu. Set, the press does nothing else.
  std::function<void(int x, int y)> ContextualPress;
  // Drops from other programs (ListBoxDrops.cpp). AcceptFileAndPictureDrops registers the list
  // for dropped files (a file manager's address list), pictures and text; DropObject then gets
  // each drop once, its items in drop order (an item may carry a file, a text or a picture).
  struct DragItem {
    bool HasFile = false;
    std::string FilePath;
    bool HasText = false;
    std::string Text;
    std::string PictureData; // the dropped picture's bytes as the source gave them
  };
  void AcceptFileAndPictureDrops();
  std::function<void(const std::vector<DragItem> &items)> DropObject;
  // The items of a dropped "text/uri-list": "file:" addresses become files, other addresses
  // texts; comment and blank lines give none.
  static std::vector<DragItem> ItemsFromURIList(const std::string &uriList);

  // Internal.
  void HandleEdited(int row, int column, const std::string &text);
  void HandleToggled(int row, int column);
  void HandleRowActivated(int row, int column);
  void HandleSelectionChanged();
  bool HandleCellPaint(cairo_t *cr, const Rect &background, const Rect &cell, int row, int column);
  void HandleDrawBelowRows(cairo_t *cr);
  bool HandleButtonPress(void *gdkEventButton);
  bool HandleButtonRelease(void *gdkEventButton);
  void HandleMotion(void *gdkEventMotion);
  std::vector<int> SelectedRows() const;

private:
  struct Row {
    std::vector<std::string> cells;
    std::vector<std::any> cellTags;
    std::vector<CellTypes> cellTypes;
    std::vector<bool> checks;
    std::any tag;
    std::shared_ptr<Picture> picture; // see RowPictureAt
  };
  Row NewRow(const std::vector<std::string> &cells) const;
  void CheckRow(int row) const;
  void CheckCell(int row, int column) const;
  void RebuildColumns();
  void StoreRow(int row);
  void ApplyColumnWidths();
  void UpdateScrollPolicy();
  GtkWidget *tree_;
  void *store_ = nullptr; // GtkListStore
  int columnCount_ = 1;
  std::vector<std::string> headers_;
  std::vector<CellTypes> columnTypes_;
  bool hasHeader_ = false;
  std::string columnWidths_;
  std::vector<Row> rows_;
  bool vScroll_ = true, hScroll_ = false, autoHide_ = true;
  std::vector<int> lastSelected_;
  bool syncing_ = false;
  bool selecting_ = false;
  int editRow_ = -1, editColumn_ = -1;
  void *editable_ = nullptr; // the GtkCellEditable of the edit in progress
  unsigned long allocHandler_ = 0;
  RowSelectionTypes selectionType_ = RowSelectionTypes::Single;
  bool allowReorder_ = false, resizableColumns_ = true;
  int rowHeight_ = 0;
  bool fixedRowHeights_ = false;
  bool allowFocusRing_ = true;
  std::string fontName_ = "System";
  double fontSize_ = 0;
  int pressRow_ = -1;
  double pressX_ = 0, pressY_ = 0;
  bool dragging_ = false;
  bool pressing_ = false;
  int pendingEditRow_ = -1, pendingEditColumn_ = -1;
  void ApplyCellLook();
  // The selected rows as last read from the toolkit (which walks every row to tell them);
  // dropped whenever the selection or the rows change.
  mutable std::vector<int> selectionCache_;
  mutable bool selectionCacheValid_ = false;
  friend class ListBoxAccess;

public:
  // Contextual menus and dropped files (ListBoxMenusAndDrops.cpp). A right press asks
  // ConstructContextualMenu to fill a menu, shows what it appended and hands the chosen item to
  // ContextualMenuItemSelected. x, y: the pointer in the list.
  std::function<bool(const std::shared_ptr<DesktopMenuItem> &base, int x, int y)>
      ConstructContextualMenu;
  std::function<bool(const std::shared_ptr<DesktopMenuItem> &item)> ContextualMenuItemSelected;
  void ShowContextualMenu(int x, int y);
  // Lets files be dropped on the list; FilesDropped gets them in the order they were dropped.
  void AcceptFileDrop();
  std::function<void(const std::vector<FolderItem> &files)> FilesDropped;
  // The drop of a "text/uri-list": local files only, others passed over (the toolkit's handler).
  void HandleDroppedURIs(const std::vector<std::string> &uris);

  // Row pictures (ListBoxRowPictures.cpp): a row's picture is drawn at the left of its first
  // column, centred in the row's height, and the cell's text starts after it. Rows keep their
  // pictures when they move; a new row has none.
  std::shared_ptr<Picture> RowPictureAt(int row) const;
  void SetRowPictureAt(int row, std::shared_ptr<Picture> picture); // nullptr: no picture
  // Internal: how far the text of a cell moves right for the row's picture (0: none).
  int RowPictureIndent(int row, int column) const;
  void PaintRowPicture(cairo_t *cr, const Rect &cell, int row) const;

  // Headings painted by the program (ListBoxHeaders.cpp): g covers the whole heading of the
  // column, its origin the heading's top left; the list then draws the heading's text over what
  // the handler drew. True: the handler drew the text as well. Unset: the toolkit's headings.
  std::function<bool(Graphics &g, int column)> PaintHeaderBackground;
  // Internal: draws the heading of column (width x height) when the program paints it; false:
  // the toolkit draws it.
  bool HandleHeaderDraw(cairo_t *cr, int column, int width, int height);

private:
  void ConnectHeaderPainting(void *column); // a GtkTreeViewColumn in the tree
  void DisconnectHeaderPainting();

  // Up, Down, Home, End, Page Up and Page Down that KeyDown left move the selection on from the
  // selected row, wherever the program or the user put it (ListBoxKeys.cpp).
  void ConnectRowKeys();
  bool MoveSelectionByKey(const std::string &key);
  int RowsPerPage() const;
  friend class ListBoxKeysAccess;
};

} // namespace platform
