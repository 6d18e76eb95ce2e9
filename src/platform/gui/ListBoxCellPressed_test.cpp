// Presses on list cells: the handler sees the cell first, can keep the list from handling the
// press, and can open the pressed cell for editing.
#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListBoxInput.h"

using namespace platform;

namespace {

// Fills a two-column list of four rows and clicks its cells, to check how the CellPressed
// handler's answer steers the list's own selection. One test answers true and then false, and
// compares the selection after each. The other asks for an edit inside the handler and checks that
// it is still open once the click has been handled.
class CellPresses : public platform::testing::WindowFixture<320, 240> {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    list = Add<ListBox>(10, 10, 300, 200);
    list->SetColumnCount(2);
    for (int i = 0; i < 4; ++i)
      list->AddRow({"name" + std::to_string(i), "value" + std::to_string(i)});
    // Connected after the rows are in, so the count starts at zero whatever filling the list
    // raised.
    list->SelectionChanged = [this] { ++selections; };
    ShowWindow();
  }
  std::shared_ptr<ListBox> list;
  int selections = 0;
};

TEST_F(CellPresses, TheHandlerSeesTheCellAndMayKeepThePressFromTheList) {
  std::vector<std::pair<int, int>> pressed;
  bool keep = true;
  list->CellPressed = [&](int row, int column, int x, int y) {
    pressed.emplace_back(row, column);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    return keep;
  };
  platform::testing::ClickCell(*list, 2, 1);
  EXPECT_EQ(pressed, (std::vector<std::pair<int, int>>{{2, 1}}));
  EXPECT_EQ(list->SelectedRowIndex(), -1);
  EXPECT_EQ(selections, 0);

  keep = false;
  platform::testing::ClickCell(*list, 3, 0);
  EXPECT_EQ(pressed.back(), std::make_pair(3, 0));
  EXPECT_EQ(list->SelectedRowIndex(), 3);
  EXPECT_EQ(selections, 1);
}

TEST_F(CellPresses, AnEditStartedFromThePressOutlastsTheListsOwnHandling) {
  list->CellPressed = [&](int row, int column, int, int) {
    if (column == 1)
      list->EditCellAt(row, column);
    // False lets the list go on with the press after the edit was asked for, which is the order
    // under test.
    return false;
  };
  platform::testing::ClickCell(*list, 1, 0);
  platform::testing::ProcessEvents();
  EXPECT_FALSE(list->IsEditing());
  platform::testing::ClickCell(*list, 1, 1);
  // The edit may open only after the click returns, so events run until it does; the commit below
  // needs it open.
  ASSERT_TRUE(platform::testing::WaitUntil([&] { return list->IsEditing(); }));
  list->CommitEdit("typed");
  EXPECT_EQ(list->CellTextAt(1, 1), "typed");
  EXPECT_EQ(list->CellTextAt(1, 0), "name1");
}

} // namespace
