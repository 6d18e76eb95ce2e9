// The editor driven by pointer events sent to its widget: clicks, Shift-clicks, drag
// selections, double and triple clicks, the gutter, the hover word and the wheel.
#include <gtest/gtest.h>

#include "editor/control/EditorTestSupport.h"
#include "editor/text/LineManager.h"
#include "platform/core/Clock.h"
#include "platform/gui/SyntheticInput.h"

namespace {

class Mouse : public editor_testing::EditorFixture<400, 200> {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    Show();
  }
  // A point over the left part of the character at offset.
  void PointAt(int64_t offset, int &x, int &y) {
    double fx = 0, fy = 0;
    field->XYAtCharPos(offset, fx, fy);
    x = int(fx) + 2;
    y = int(fy) - 4;
  }
  void Click(int64_t offset) {
    int x, y;
    PointAt(offset, x, y);
    ClickAt(x, y);
  }
  void ClickAt(int x, int y) {
    platform::testing::MouseDown(*field, x, y);
    platform::testing::MouseUp(*field, x, y);
  }
  // Far enough apart that no two clicks count as one double click.
  void Later() { platform::AdvanceClockForTesting(2e6); }
};

TEST_F(Mouse, ClicksPlaceTheCaretAndRepeatedClicksSelectWordsAndLines) {
  field->SetText("alpha beta(gamma) delta\rnext line");
  int ups = 0;
  field->MouseUp = [&](int, int) { ++ups; };
  Later();
  Click(7);
  EXPECT_EQ(field->CaretPos(), 7);
  EXPECT_EQ(ups, 1);
  Click(7); // in time and in place: a double click selects the word
  EXPECT_EQ(field->SelStart(), 6);
  EXPECT_EQ(field->SelLength(), 4);
  EXPECT_EQ(ups, 1) << "the owner hears of no double click";
  Click(7);
  EXPECT_EQ(field->SelStart(), 0) << "the third click selects the line without its end";
  EXPECT_EQ(field->SelLength(), 23);

  // Before an opening bracket the text up to its partner is selected; a bracket without a
  // partner is selected alone.
  Later();
  Click(10);
  Click(10);
  EXPECT_EQ(field->SelStart(), 11);
  EXPECT_EQ(field->SelLength(), 5);
  field->SetText("f(x");
  Later();
  Click(1);
  Click(1);
  EXPECT_EQ(field->SelStart(), 1);
  EXPECT_EQ(field->SelLength(), 1);

  // A second release 5 pixels away is a new click, not a double click.
  field->SetText("alpha beta");
  Later();
  int x, y;
  PointAt(7, x, y);
  ClickAt(x, y);
  ups = 0;
  ClickAt(x + 5, y);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(field->SelLength(), 0);
}

TEST_F(Mouse, DesktopDoubleClickTimeInTicks) {
  EXPECT_EQ(CodeEditField::DoubleClickTicksFor(400), 24);
  EXPECT_EQ(CodeEditField::DoubleClickTicksFor(10), 20) << "less than a tick";
  EXPECT_EQ(CodeEditField::DoubleClickTicksFor(0), 20) << "no toolkit setting";
  EXPECT_GE(CodeEditField::getDoubleClickTimeTicks(), 1);
}

TEST_F(Mouse, DragsSelectFromThePressPoint) {
  field->SetText("0123456789abcdefghij\rsecond");
  int x, y;
  {
    // A drag from 2 to 15 selects between them; within 3 pixels of the press nothing happens.
    int x1, y1, x2, y2;
    PointAt(2, x1, y1);
    PointAt(15, x2, y2);
    platform::testing::MouseDown(*field, x1, y1);
    field->Event_MouseDrag(x1 + 3, y1 + 3);
    EXPECT_EQ(field->SelLength(), 0) << "inside the dead zone";
    platform::testing::MouseDrag(*field, x1, y1, x2, y2);
    EXPECT_EQ(field->SelStart(), 2);
    EXPECT_EQ(field->SelLength(), 13);
    EXPECT_EQ(field->CaretPos(), 2) << "the press point stays the anchor";
  }
  // A press inside the selection and a release without moving put the caret there.
  Later();
  PointAt(6, x, y);
  platform::testing::MouseDown(*field, x, y);
  EXPECT_EQ(field->SelLength(), 13) << "the press alone keeps the selection";
  platform::testing::MouseUp(*field, x, y);
  EXPECT_EQ(field->SelLength(), 0);
  EXPECT_EQ(field->CaretPos(), 6);
}

// The caret is the fixed end: a Shift-press selects from it to the pointer, on either side and
// over lines, and a later Shift-press moves the other end.
TEST_F(Mouse, AShiftPressExtendsTheSelectionFromTheCaret) {
  field->SetText("0123456789\rabcdefghij\rlast");
  const int64_t line1 = field->lines()->LineOffset(1);
  struct Case {
    int64_t pointer, selStart, selLength;
  } cases[] = {{8, 4, 4}, {1, 1, 3}, {line1 + 3, 4, line1 + 3 - 4}, {4, 4, 0}};
  Later();
  Click(4);
  ASSERT_EQ(field->CaretPos(), 4);
  for (const auto &c : cases) {
    Later();
    int x, y;
    PointAt(c.pointer, x, y);
    platform::testing::MouseDown(*field, x, y, 1, 1, "shift");
    platform::testing::MouseUp(*field, x, y);
    EXPECT_EQ(field->SelStart(), c.selStart) << "to " << c.pointer;
    EXPECT_EQ(field->SelLength(), c.selLength) << "to " << c.pointer;
    EXPECT_EQ(field->CaretPos(), 4) << "to " << c.pointer;
  }
  Later();
  Click(8);
  EXPECT_EQ(field->SelLength(), 0) << "a press without Shift drops the selection";
  EXPECT_EQ(field->CaretPos(), 8);
}

TEST_F(Mouse, TheGutterSelectsLinesAndTellsTheOwner) {
  field->SetDisplayLineNumbers(true);
  field->SetText("zero\rone\rtwo\rthree\rfour\rfive");
  std::vector<int64_t> clicked;
  field->GutterClicked = [&](int64_t line, int, int) { clicked.push_back(line); };
  double h = field->TextHeight();
  int row5 = int(5 * h + h / 2), row2 = int(2 * h + h / 2);
  Later();
  platform::testing::MouseDown(*field, 2, row5);
  EXPECT_EQ(clicked, std::vector<int64_t>{5});
  EXPECT_EQ(field->SelText(), "five");
  platform::testing::MouseDrag(*field, 2, row5, 2, row2);
  EXPECT_EQ(field->SelText(), "two\rthree\rfour\rfive");
}

TEST_F(Mouse, TheHoverWordIsTheOneUnderThePointerAndTheWheelScrolls) {
  std::string text = "call(first.second, \"quoted\") = other/path";
  for (int i = 0; i < 60; ++i)
    text += "\rline";
  field->SetText(text);
  std::vector<std::string> words;
  field->WordUnderMouse = [&](const std::string &w) { words.push_back(w); };
  for (int64_t offset : {0, 5, 20, 31, 38}) {
    int x, y;
    PointAt(offset, x, y);
    platform::testing::MouseMove(*field, x, y);
  }
  EXPECT_EQ(words, (std::vector<std::string>{"call", "first.second,", "quoted", "other", "path"}));

  platform::testing::MouseWheel(*field, 50, 50, 0, 1);
  EXPECT_EQ(field->ScrollPosition(), 1);
  field->Event_MouseWheel(0, 0, 0, -3);
  EXPECT_EQ(field->ScrollPosition(), 0) << "kept in range";
}

} // namespace

TEST_F(Mouse, ARightPressIsAPressForTheOwnerAndItsMenuOnlyWhenTheOwnerLeftIt) {
  field->SetText("alpha beta");
  for (bool ownerTakes : {true, false}) {
    SCOPED_TRACE(ownerTakes ? "the owner takes it" : "the owner leaves it");
    field->SetCaretPos(2);
    field->CurrentEventID = 77;
    std::vector<std::pair<int, int>> presses;
    int menus = 0;
    field->MouseDown = [&](int x, int y) {
      presses.emplace_back(x, y);
      return ownerTakes;
    };
    field->ConstructContextualMenu = [&](const auto &, int, int) {
      ++menus;
      return true; // nothing added: no menu pops up
    };
    int x, y;
    PointAt(8, x, y);
    platform::testing::MouseDown(*field, x, y, 3);
    platform::testing::MouseUp(*field, x, y, 3);
    EXPECT_EQ(presses, (std::vector<std::pair<int, int>>{{x, y}}));
    EXPECT_EQ(menus, ownerTakes ? 0 : 1);
    EXPECT_EQ(field->CurrentEventID, 0) << "the next edit starts a new undo group";
    EXPECT_EQ(field->CaretPos(), 2) << "a right press leaves the caret";
  }
}

TEST_F(Mouse, ADoubleClickAtTheEndOfTheTextClassesTheEmptyCharacter) {
  // Neither blank nor word character: the run of non-word characters around the caret, which
  // after a word is only its last character.
  struct Case {
    const char *text;
    int64_t start, length;
  } cases[] = {{"alpha beta", 9, 1}, {"x = 1 +", 5, 2}};
  for (const auto &c : cases) {
    field->SetText(c.text);
    Later();
    int x, y;
    PointAt(field->TextLength() - 1, x, y);
    x += 40; // right of the text's end
    ClickAt(x, y);
    ASSERT_EQ(field->CaretPos(), field->TextLength());
    ClickAt(x, y);
    EXPECT_EQ(field->SelStart(), c.start) << c.text;
    EXPECT_EQ(field->SelLength(), c.length) << c.text;
  }
}
