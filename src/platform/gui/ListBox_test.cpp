/*
 * Drives a three-column list in a window and checks what it reports: cell text, tags, selection,
 * column widths, hit tests, editing, double presses, scrolling and fixed row heights. The fixture
 * fills in the same five rows before the window is shown. Tests that need real geometry call
 * ShowWindow first and then poll, because the toolkit settles sizes and scroll positions in its
 * event loop. A few tests go through NativeWidget to the GTK tree view to raise its signals
 * themselves.
 */
#include "platform/gui/ListBox.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/core/Exceptions.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ScreenInput.h"

using namespace platform;
using platform::testing::WaitUntil;

namespace {

class ListWindow : public platform::testing::WindowFixture<320, 240> {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    list = Add<ListBox>(10, 10, 300, 200);
    list->SetColumnCount(3);
    list->SetHasHeader(true);
    list->SetHeaderAt(0, "Name");
    list->SetHeaderAt(1, "Size");
    list->SetHeaderAt(2, "Kind");
    // A fixed width, a share of the whole and the remainder: with about 298 pixels to fill, the
    // columns get about 100, 74 and 124.
    list->SetColumnWidths("100,25%,*");
    for (int i = 0; i < 5; ++i)
      list->AddRow({"row" + std::to_string(i), std::to_string(i * 10), "file"});
  }
  std::shared_ptr<ListBox> list;
};

TEST_F(ListWindow, RowsCellsAndTags) {
  ShowWindow();
  EXPECT_EQ(list->RowCount(), 5);
  EXPECT_EQ(list->CellTextAt(2, 1), "20");
  list->SetCellTextAt(2, 1, "twenty");
  EXPECT_EQ(list->CellTextAt(2, 1), "twenty");
  list->SetRowTagAt(3, std::string("tag3"));
  list->AddRowAt(0, {"first"});
  list->AddRow("x", "y", "z");
  // The insert at 0 moved the five rows to 1..5, so x, y, z lands at 6 and p, q at 7; the tag set
  // on row 3 is found at 4.
  EXPECT_EQ(list->CellTextAt(6, 2), "z");
  list->AddRow({"p", "q"});
  EXPECT_EQ(list->CellTextAt(7, 1), "q");
  EXPECT_EQ(list->CellTextAt(0, 0), "first");
  EXPECT_EQ(list->CellTextAt(0, 2), "") << "missing cells are empty";
  EXPECT_EQ(std::any_cast<std::string>(list->RowTagAt(4)), "tag3") << "tags move with rows";
  list->RemoveRowAt(0);
  EXPECT_EQ(list->CellTextAt(0, 0), "row0");
  // The first index past the end must already throw: the row count for rows, 3 for columns.
  EXPECT_THROW(list->CellTextAt(list->RowCount(), 0), OutOfBoundsException);
  EXPECT_THROW(list->CellTextAt(0, 3), OutOfBoundsException);
  EXPECT_THROW(list->RemoveRowAt(-1), OutOfBoundsException);
  EXPECT_EQ(list->HeaderAt(1), "Size");

  // Fewer columns keep the cells that fit; more add empty ones.
  list->SetColumnCount(2);
  list->SetColumnCount(3);
  EXPECT_EQ(list->CellTextAt(1, 0), "row1");
  // The row's "file" went with the third column and does not return with it.
  EXPECT_EQ(list->CellTextAt(1, 2), "");
}

TEST_F(ListWindow, SelectionEvents) {
  int changes = 0;
  list->SelectionChanged = [&] { ++changes; };
  ShowWindow();
  list->SetFocus();
  platform::testing::ProcessEvents();
  EXPECT_EQ(list->SelectedRowIndex(), -1) << "taking the focus selects nothing";
  EXPECT_EQ(changes, 0);
  list->SetSelectedRowIndex(2);
  EXPECT_EQ(list->SelectedRowIndex(), 2);
  EXPECT_EQ(changes, 1);
  list->SetSelectedRowIndex(2);
  // Selecting the row that is already selected raises no event.
  EXPECT_EQ(changes, 1);
  list->RemoveRowAt(2);
  // Removing the selected row clears the selection, which counts as one change; it does not pass
  // to a neighbour.
  EXPECT_EQ(list->SelectedRowIndex(), -1);
  EXPECT_EQ(changes, 2);
  list->SetSelectedRowIndex(0);
  list->RemoveAllRows();
  EXPECT_EQ(list->SelectedRowIndex(), -1);
  // Selecting row 0 and then emptying the list adds one change each, from 2 to 4.
  EXPECT_EQ(changes, 4);
}

TEST_F(ListWindow, ColumnWidthsAndHitTests) {
  ShowWindow();
  // The columns get their widths in a layout pass, so nothing below can be measured until the
  // first one has reached its 100 pixels.
  ASSERT_TRUE(WaitUntil([&] { return list->ColumnWidthAt(0) == 100; }));
  int total = list->ColumnWidthAt(0) + list->ColumnWidthAt(1) + list->ColumnWidthAt(2);
  EXPECT_NEAR(total, 300 - 2, 2) << "the columns fill the list";
  EXPECT_NEAR(list->ColumnWidthAt(1), total / 4, 1);
  EXPECT_GT(list->HeaderHeight(), 0);

  int rowH = list->DefaultRowHeight();
  ASSERT_GT(rowH, 0);
  // The middle of row 3, under the header. With a header of 24 and rows of 20, y is 24 + 60 + 10 +
  // 1 = 95, and row 3 spans 84 to 104.
  int y = list->HeaderHeight() + rowH * 3 + rowH / 2 + 1;
  EXPECT_EQ(list->RowFromXY(20, y), 3);
  EXPECT_EQ(list->ColumnFromXY(20, y), 0);
  // With columns starting near 0, 100 and 174, x values of 20, 120 and 250 fall well inside one
  // column each.
  EXPECT_EQ(list->ColumnFromXY(120, y), 1);
  EXPECT_EQ(list->ColumnFromXY(250, y), 2);
  EXPECT_EQ(list->RowFromXY(20, 190), -1) << "below the last row";
  EXPECT_EQ(list->ColumnFromXY(20, 190), 0) << "a column has no bottom";
}

TEST_F(ListWindow, EditableAndCheckBoxCells) {
  std::vector<std::pair<int, int>> actions;
  list->CellAction = [&](int r, int c) { actions.push_back({r, c}); };
  // A column's type reaches its cells without setting each one, while a cell's type is for that
  // cell alone: (0, 2) reads CheckBox and (0, 1) stays Normal.
  list->SetColumnTypeAt(2, ListBox::CellTypes::CheckBox);
  list->SetCellTypeAt(1, 1, ListBox::CellTypes::TextField);
  ShowWindow();
  EXPECT_EQ(list->CellTypeAt(1, 1), ListBox::CellTypes::TextField);
  EXPECT_EQ(list->CellTypeAt(0, 1), ListBox::CellTypes::Normal);
  EXPECT_EQ(list->CellTypeAt(0, 2), ListBox::CellTypes::CheckBox);

  list->EditCellAt(1, 1);
  ASSERT_TRUE(WaitUntil([&] { return list->IsEditing(); }));
  list->CommitEdit("eleven");
  EXPECT_FALSE(list->IsEditing());
  EXPECT_EQ(list->CellTextAt(1, 1), "eleven");
  // The commit reports one action, at the edited cell; opening the editor reports none.
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0], std::make_pair(1, 1));

  list->SetCellCheckBoxValueAt(4, 2, true);
  EXPECT_TRUE(list->CellCheckBoxValueAt(4, 2));
  // Setting the value from code reports an action too, the second so far; the toolkit's toggle
  // below makes the third.
  EXPECT_EQ(actions.back(), std::make_pair(4, 2));
  // The toolkit's own toggle of a check cell.
  GtkTreeViewColumn *col = gtk_tree_view_get_column(GTK_TREE_VIEW(list->NativeWidget()), 2);
  GList *cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(col));
  // The signal names its row by a path string. "4" is the row just checked, so the toggle clears
  // it.
  g_signal_emit_by_name(cells->data, "toggled", "4");
  // The caller frees the list itself, but the renderers in it still belong to the column.
  g_list_free(cells);
  EXPECT_FALSE(list->CellCheckBoxValueAt(4, 2));
  EXPECT_EQ(actions.size(), 3u);
}

TEST_F(ListWindow, DoubleClickOnARowReportsIt) {
  int row = -1, column = -1;
  list->DoublePressed = [&](int r, int c) {
    row = r;
    column = c;
  };
  ShowWindow();
  GtkTreeView *tv = GTK_TREE_VIEW(list->NativeWidget());
  // The -1 ends the indices, so this path means row 2 of the top level.
  GtkTreePath *path = gtk_tree_path_new_from_indices(2, -1);
  gtk_tree_view_row_activated(tv, path, gtk_tree_view_get_column(tv, 1));
  gtk_tree_path_free(path);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 1);
}

// A double click through the X server, with the program busy for longer than the double-click
// time after the first press (here its selection handler): still one double press, on the row.
TEST_F(ListWindow, ADoubleClickCountsWhenTheProgramIsBusyBetweenItsPresses) {
  if (!platform::testing::ScreenInputAvailable())
    GTEST_SKIP() << "needs the X server's test extension";
  std::vector<int> rows;
  list->DoublePressed = [&](int r, int) { rows.push_back(r); };
  int busy = 0;
  list->SelectionChanged = [&] {
    // Only the first selection change sleeps, for 1.5 seconds, so later ones add no delay.
    if (busy++ == 0)
      g_usleep(1500 * 1000);
  };
  ShowWindow();
  const Rect cell = list->CellBoundsAt(2, 0);
  platform::testing::ScreenClick(*list, cell.Left + 10, cell.Top + cell.Height / 2, 2);
  ASSERT_TRUE(WaitUntil([&] { return !rows.empty(); }, 5000));
  // The condition never holds, so this just runs the loop for 300 ms, giving an unwanted second
  // double press time to arrive and fail the check below.
  platform::testing::WaitUntil([] { return false; }, 300);
  EXPECT_EQ(rows, std::vector<int>{2});
  EXPECT_EQ(list->SelectedRowIndex(), 2);
}

TEST_F(ListWindow, ScrollBarShowsOnlyWhenRowsOverflow) {
  ShowWindow();
  EXPECT_FALSE(list->VerticalScrollbarShown());
  for (int i = 0; i < 60; ++i)
    list->AddRow({"more" + std::to_string(i)});
  ASSERT_TRUE(WaitUntil([&] { return list->VerticalScrollbarShown(); }));
  list->SetScrollPosition(30);
  ASSERT_TRUE(WaitUntil([&] { return list->ScrollPosition() == 30; })) << list->ScrollPosition();
  list->SetHasVerticalScrollbar(false);
  // The 65 rows still overflow, so it is the setting alone that hides the bar.
  EXPECT_TRUE(WaitUntil([&] { return !list->VerticalScrollbarShown(); }));
}

// Rows of one height measured once: a long refill lays out, scrolls and hits rows as a list
// that measures each row does, also after the columns are made anew.
TEST_F(ListWindow, FixedRowHeightsKeepRowsWhereTheyWouldBe) {
  ShowWindow();
  list->RemoveAllRows();
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < 2000; ++i)
    rows.push_back({"font " + std::to_string(i), "", ""});
  list->AddRows(rows);
  platform::testing::ProcessEvents();
  // The height found without the fixed mode is the reference for everything measured with it
  // below.
  int measured = list->CellBoundsAt(1, 0).Height;
  ASSERT_GT(measured, 0);
  list->SetFixedRowHeights(true);
  EXPECT_TRUE(gtk_tree_view_get_fixed_height_mode(GTK_TREE_VIEW(list->NativeWidget())));
  // The first round ends by remaking the columns, so the second repeats the checks on new ones.
  for (int refill = 0; refill < 2; ++refill) {
    list->RemoveAllRows();
    list->AddRows(rows);
    platform::testing::ProcessEvents();
    EXPECT_EQ(list->CellBoundsAt(1, 0).Height, measured);
    // An error of one pixel per row would grow to 1500 here; at a height of 24 the distance must
    // be exactly 36000.
    EXPECT_EQ(list->CellBoundsAt(1500, 0).Top - list->CellBoundsAt(0, 0).Top, 1500 * measured);
    list->SetScrollPosition(1500);
    platform::testing::ProcessEvents();
    EXPECT_TRUE(WaitUntil([&] { return list->ScrollPosition() == 1500; }));
    Rect top = list->CellBoundsAt(1500, 0);
    EXPECT_EQ(list->RowFromXY(top.Left + 5, top.Top + measured / 2), 1500);
    list->SetScrollPosition(0);
    // Remade columns keep the mode's fixed sizing.
    list->SetColumnCount(2);
    list->SetColumnCount(3);
  }
}

} // namespace
