// The list's program-drawn cells, multiple selection, cell presses, pointer moves and dragged
// rows, driven through toolkit events on the rows' window.
#include <gtest/gtest.h>

#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/PixelChecks.h"

using namespace platform;
using namespace platform::testing;

namespace {

// Builds a list of four rows under a header and drives it by calls, clicks, pointer moves and
// drags, with handlers that record what reaches them. The painting tests fill cells with flat
// colours and read single pixels back, so a colour tells which painter ran where. Each row's tag
// is its starting index, which lets a row be recognised after it has moved. Cell bounds are asked
// for only once the window is shown.
class CellsWindow : public WindowFixture<320, 260> {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    list = Add<ListBox>(10, 10, 300, 240);
    list->SetColumnCount(2);
    list->SetHasHeader(true);
    list->SetColumnWidths("100,*");
    list->SetDefaultRowHeight(26);
    for (int i = 0; i < 4; ++i) {
      list->AddRow({"row" + std::to_string(i), "note" + std::to_string(i)});
      list->SetRowTagAt(i, i);
    }
  }
  // The cast throws unless the tag holds exactly an int, as SetUp stores it.
  int TagAt(int row) { return std::any_cast<int>(list->RowTagAt(row)); }
  std::shared_ptr<ListBox> list;
};

TEST_F(CellsWindow, MultipleSelectionReportsTheLowestRowAndKeepsTheOthersOnRemoval) {
  int changes = 0;
  list->SelectionChanged = [&] { ++changes; };
  list->SetRowSelectionType(ListBox::RowSelectionTypes::Multiple);
  ShowWindow();
  // Row 3 is selected before row 1, so the index of 1 reported below is the lowest row, not the
  // first one selected.
  list->SetRowSelectedAt(3, true);
  list->SetRowSelectedAt(1, true);
  EXPECT_EQ(list->SelectedRowCount(), 2);
  EXPECT_EQ(list->SelectedRowIndex(), 1);
  EXPECT_EQ(changes, 2);
  // Removing a selected row counts as a selection change, taking the count from 2 to 3, and the
  // other selected row slides from 3 to 2.
  list->RemoveRowAt(1);
  EXPECT_EQ(list->SelectedRowCount(), 1);
  EXPECT_TRUE(list->RowSelectedAt(2)); // the former row 3
  EXPECT_EQ(changes, 3);
  list->SetSelectedRowIndex(0); // alone
  EXPECT_EQ(list->SelectedRowCount(), 1);
  EXPECT_EQ(changes, 4);
  // Many rows at once keep the selection and raise nothing.
  list->AddRows({{"a", "1"}, {"b"}, {"c", "3", "dropped"}});
  // Three rows were left after the removal, so the new ones are 3, 4 and 5. A short row gets empty
  // cells, and values beyond the second column are left out.
  EXPECT_EQ(list->RowCount(), 6);
  EXPECT_EQ(list->CellTextAt(4, 0), "b");
  EXPECT_EQ(list->CellTextAt(4, 1), "");
  EXPECT_EQ(list->CellTextAt(5, 1), "3");
  EXPECT_EQ(list->SelectedRowIndex(), 0);
  EXPECT_EQ(changes, 4);
  // A row inserted above the selection moves it down.
  list->AddRowAt(0, {"top"});
  EXPECT_EQ(list->SelectedRowIndex(), 1);
  EXPECT_EQ(changes, 4);
}

TEST_F(CellsWindow, PaintersDrawEveryCellAndTheEmptyRowsBelow) {
  std::vector<std::pair<int, int>> texts;
  list->PaintCellBackground = [&](Graphics &g, int row, int) {
    // The painter is also called for the empty space below the rows, with row numbers from
    // RowCount() on: 4 and up are blue here.
    g.SetDrawingColor(row >= list->RowCount() ? Color(0, 0, 255) : Color(255, 0, 0));
    g.FillRectangle(0, 0, g.Width(), g.Height());
    return true;
  };
  list->PaintCellText = [&](Graphics &g, int row, int column, int, int) {
    texts.push_back({row, column});
    g.SetDrawingColor(Color(0, 255, 0));
    g.FillRectangle(2, 2, 6, 6);
    return false;
  };
  list->SetSelectedRowIndex(1);
  ShowWindow();
  auto pic = RenderControl(*list);
  Rect cell = list->CellBoundsAt(1, 1);
  // The red sample below lies 3 pixels above the cell's bottom, at 23 of 26, clear of the green
  // square.
  EXPECT_EQ(cell.Height, 26);
  // The selected row too is the program's red, with no highlight of the toolkit's own.
  EXPECT_TRUE(Near(Color(255, 0, 0), 10)(pic->PixelAt(cell.Left + 40, cell.Top + cell.Height - 3)));
  // The square covers 2 to 7 both ways from the cell's corner, so 4, 4 is inside it.
  EXPECT_TRUE(Near(Color(0, 255, 0), 10)(pic->PixelAt(cell.Left + 4, cell.Top + 4)));
  // Row 5 does not exist, yet its bounds are given as if the rows went on.
  Rect below = list->CellBoundsAt(5, 0);
  EXPECT_TRUE(Near(Color(0, 0, 255), 10)(pic->PixelAt(below.Left + 10, below.Top + 10)));
  EXPECT_NE(std::find(texts.begin(), texts.end(), std::pair<int, int>{3, 1}), texts.end());
}

// A repaint asked of the list paints its rows again: a row whose look changed shows the change.
TEST_F(CellsWindow, InvalidatePaintsTheRowsAgain) {
  // Captured by reference: changing it alters the rows' look without the list being told, so only
  // a repaint can show it.
  Color fill(255, 0, 0);
  std::vector<int> painted;
  list->PaintCellBackground = [&](Graphics &g, int row, int) {
    painted.push_back(row);
    g.SetDrawingColor(fill);
    g.FillRectangle(0, 0, g.Width(), g.Height());
    return true;
  };
  ShowWindow();
  const Rect cell = list->CellBoundsAt(2, 1);
  auto shown = ControlOnScreen(*list);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(Near(Color(255, 0, 0), 10)(shown->PixelAt(cell.Left + 20, cell.Top + 5)));

  for (auto repaint : {&DesktopUIControl::Invalidate, &DesktopUIControl::Refresh}) {
    // Flips the colour on each pass, red to blue for Invalidate and back to red for Refresh, so
    // pixels left from the pass before cannot match.
    fill = fill == Color(255, 0, 0) ? Color(0, 0, 255) : Color(255, 0, 0);
    painted.clear();
    // Taken before the repaint is asked for, so that a frame drawn straight away still counts as
    // new.
    const int frames = FramesDrawn(*window);
    ((*list).*repaint)();
    ASSERT_TRUE(WaitForFrame(*window, frames));
    shown = ScreenPixels(*list);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(Near(fill, 10)(shown->PixelAt(cell.Left + 20, cell.Top + 5)))
        << "the row's new look on the screen";
    for (int row = 0; row < list->RowCount(); ++row)
      EXPECT_GT(std::count(painted.begin(), painted.end(), row), 0) << "row " << row << " painted";
  }
}

// The program paints each heading whole; the list writes the heading's text over it unless the
// program says it drew that too.
TEST_F(CellsWindow, HeadingsArePaintedByTheProgramUnderTheirText) {
  std::vector<int> asked;
  bool drewText = false;
  list->SetHeaderAt(0, "WWWW");
  list->PaintHeaderBackground = [&](Graphics &g, int column) {
    asked.push_back(column);
    g.SetDrawingColor(column == 0 ? Color(255, 0, 0) : Color(0, 0, 255));
    g.FillRectangle(0, 0, g.Width(), g.Height());
    return drewText;
  };
  ShowWindow();
  const int header = list->HeaderHeight();
  ASSERT_GT(header, 8);
  // The heading's text: the pixels of the first heading that are not the program's red.
  auto countDark = [&](const Picture &pic) {
    int dark = 0;
    // Stays inside the first heading, which is 100 wide, and off its edges.
    for (int x = 4; x < 90; ++x)
      for (int y = 2; y < header - 2; ++y)
        dark += !Near(Color(255, 0, 0), 30)(pic.PixelAt(x, y));
    return dark;
  };
  auto pic = ControlOnScreen(*list);
  ASSERT_TRUE(pic);
  // 95 is still in the first heading but right of the counted strip, which ends at 89; 250 is in
  // the second.
  EXPECT_TRUE(Near(Color(255, 0, 0), 10)(pic->PixelAt(95, header / 2)));
  EXPECT_TRUE(Near(Color(0, 0, 255), 10)(pic->PixelAt(250, header / 2)));
  EXPECT_NE(std::find(asked.begin(), asked.end(), 1), asked.end());
  EXPECT_GT(countDark(*pic), 10) << "the heading's text";

  // The painter reads this by reference, so from the next paint on it answers true and the list
  // leaves its text out.
  drewText = true;
  list->Invalidate();
  pic = ControlOnScreen(*list);
  EXPECT_EQ(countDark(*pic), 0);

  // Unset: the toolkit's own heading again.
  list->PaintHeaderBackground = nullptr;
  list->Invalidate();
  pic = ControlOnScreen(*list);
  EXPECT_FALSE(Near(Color(255, 0, 0), 10)(pic->PixelAt(95, header / 2)));
}

TEST_F(CellsWindow, ACellPressCanKeepTheListFromSelecting) {
  std::vector<int> pressed;
  bool handle = true;
  list->CellPressed = [&](int row, int column, int x, int y) {
    // Replaced rather than appended to, so it holds only the latest press.
    pressed = {row, column, x, y};
    return handle;
  };
  ShowWindow();
  ListClickCell(*list, 2, 1);
  ASSERT_EQ(pressed.size(), 4u);
  EXPECT_EQ(pressed[0], 2);
  EXPECT_EQ(pressed[1], 1);
  EXPECT_GT(pressed[2], 0);
  EXPECT_EQ(list->SelectedRowIndex(), -1);
  handle = false;
  ListClickCell(*list, 3, 0);
  EXPECT_EQ(pressed[0], 3);
  EXPECT_EQ(list->SelectedRowIndex(), 3);
}

TEST_F(CellsWindow, PointerMovesComeInTheListsCoordinates) {
  std::vector<std::pair<int, int>> moves;
  list->MouseMove = [&](int x, int y) { moves.push_back({x, y}); };
  ShowWindow();
  Rect cell = list->CellBoundsAt(2, 1);
  ListMouseMove(*list, cell.Left + 7, cell.Top + 5);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], std::make_pair(cell.Left + 7, cell.Top + 5));
  // Turning the reported point back into row 2 and column 1 shows that it counts from the list's
  // corner, header included, not from the cell's.
  EXPECT_EQ(list->RowFromXY(moves[0].first, moves[0].second), 2);
  EXPECT_EQ(list->ColumnFromXY(moves[0].first, moves[0].second), 1);
}

TEST_F(CellsWindow, RowsDraggedToAnotherPlaceTakeTheirCellsTagsAndSelection) {
  std::vector<std::pair<int, int>> moves;
  list->RowsReordered = [&](int from, int to) { moves.push_back({from, to}); };
  ShowWindow();
  ListDragRow(*list, 0, 2); // not allowed yet
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(list->CellTextAt(0, 0), "row0");
  list->SetAllowRowReordering(true);
  ListDragRow(*list, 0, 2);
  ASSERT_EQ(moves.size(), 1u);
  // The second number is the row's final place: tags 0, 1, 2, 3 become 1, 2, 0, 3.
  EXPECT_EQ(moves[0], std::make_pair(0, 2));
  EXPECT_EQ(list->CellTextAt(2, 0), "row0");
  EXPECT_EQ(list->CellTextAt(2, 1), "note0");
  EXPECT_EQ(TagAt(2), 0);
  EXPECT_EQ(TagAt(0), 1);
  EXPECT_EQ(list->SelectedRowIndex(), 2);
  // Tags 1, 2, 0, 3 become 3, 1, 2, 0, which pushes the selected row from 2 to 3.
  list->MoveRow(3, 0);
  EXPECT_EQ(list->CellTextAt(0, 0), "row3");
  EXPECT_EQ(list->SelectedRowIndex(), 3); // the dragged row is still the selected one
}

} // namespace
