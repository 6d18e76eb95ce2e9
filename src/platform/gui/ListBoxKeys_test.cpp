// The keys that move a list's selection, pressed through the window as the toolkit routes them.
#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ListBox.h"

using namespace platform;

namespace {

// A focused list of 30 rows, 20 pixels each, in a height of 120, so at most six rows show at once.
// The changes field counts the SelectionChanged calls.
class ListKeys : public platform::testing::WindowFixture<240, 200> {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    list = Add<ListBox>(10, 10, 200, 120);
    list->SetDefaultRowHeight(20);
    for (int i = 0; i < 30; ++i)
      list->AddRow("row " + std::to_string(i));
    list->SelectionChanged = [this] { ++changes; };
    ShowWindow();
    list->SetFocus();
  }
  // Presses key and tells the selected row afterwards.
  int Press(const std::string &key) {
    platform::testing::PressKeyInWindow(*window, key);
    return list->SelectedRowIndex();
  }
  std::shared_ptr<ListBox> list;
  int changes = 0;
};

TEST_F(ListKeys, ArrowKeysMoveOnFromTheRowTheProgramSelected) {
  // One key press: the row selected beforehand, the key, the row expected after it and how often
  // SelectionChanged may fire.
  struct Step {
    int select; // -2: keep the selection of the step before
    const char *key;
    int expected;
    int changes;
  };
  // The order matters, as a step with -2 goes on from the one before. The step from 17 goes to 16
  // although the keys last left the list at row 4; at either end the row stays and no change is
  // reported.
  const Step steps[] = {{3, "Down", 4, 1},   {-2, "Down", 5, 1}, {-2, "Up", 4, 1},
                        {17, "Up", 16, 1},   {0, "Up", 0, 0},    {29, "Down", 29, 0},
                        {12, "Home", 0, 1},  {-2, "End", 29, 1}, {-1, "Down", 0, 1},
                        {-1, "Up", 0, 1},    {-1, "End", 29, 1}, {29, "Page_Down", 29, 0},
                        {0, "Page_Up", 0, 0}};
  for (const Step &s : steps) {
    if (s.select != -2)
      list->SetSelectedRowIndex(s.select);
    // Reset after the program's own selection, so that only changes made by the key are counted.
    changes = 0;
    EXPECT_EQ(Press(s.key), s.expected) << s.key << " from " << s.select;
    EXPECT_EQ(changes, s.changes) << s.key << " from " << s.select;
    EXPECT_TRUE(list->HasFocus()) << "the key stays with the list: " << s.key;
  }
}

TEST_F(ListKeys, PagesMoveByWhatTheListShowsAndBringTheRowIntoSight) {
  list->SetSelectedRowIndex(0);
  // The list moves by the rows that fit less one: 120 / 20 - 1 = 5 at most, and fewer if headings
  // or a frame take up height.
  int down = Press("Page_Down");
  EXPECT_GT(down, 1) << "a page is more than a row";
  EXPECT_LT(down, 6) << "and no more than the rows that fit in 120 pixels";
  int further = Press("Page_Down");
  EXPECT_EQ(further, 2 * down) << "pages are the same size";
  EXPECT_EQ(Press("Page_Up"), down);
  EXPECT_EQ(Press("End"), 29);
  EXPECT_TRUE(platform::testing::WaitUntil([&] { return list->ScrollPosition() > 0; }))
      << "the last row was scrolled into sight";
}

TEST_F(ListKeys, KeyDownGoesFirstAndAnEmptyListKeepsTheKey) {
  std::string seen;
  // Returning true takes the key, so here Down stops at this handler while Up goes on to move the
  // selection.
  list->KeyDown = [&](const std::string &k) {
    seen += k;
    return k == Keys::Down;
  };
  list->SetSelectedRowIndex(3);
  EXPECT_EQ(Press("Down"), 3) << "a key KeyDown took does not move the selection";
  EXPECT_EQ(Press("Up"), 2) << "one it left does";
  EXPECT_EQ(seen, Keys::Down + Keys::Up);

  // With no rows there is no selected row, which reads as -1. The list still takes the key, so the
  // toolkit cannot use it to move the focus.
  list->RemoveAllRows();
  changes = 0;
  EXPECT_EQ(Press("Up"), -1);
  EXPECT_EQ(Press("End"), -1);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(list->HasFocus()) << "the focus does not wander off an empty list";
}

} // namespace
