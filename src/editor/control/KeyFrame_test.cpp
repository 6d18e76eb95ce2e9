// What the first frame after a key shows: the pixels the display holds, read back from the
// window after the one frame that the key brings, with the key pressed in the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor/control/CharSelectionManager.h"
#include "editor/control/EditorTestSupport.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/text/LineManager.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Picture.h"

using editor_testing::Color;
using platform::testing::CountPixels;
using platform::testing::Near;

namespace {

class KeyFrame : public editor_testing::EditorFixture<400, 200> {
protected:
  // Red: the colour of "new" in the carried definition.
  int RedOnRow(platform::Picture &pic, int64_t line) {
    int h = int(field->TextHeight());
    int top = int(line - field->ScrollPosition()) * h;
    return CountPixels(pic, Near(Color(255, 0, 0), 90), int(field->GutterWidth()), top,
                       pic.Width() - int(field->GutterWidth()), h);
  }
  // Lets the frames that are due be drawn; returns the count of frames drawn.
  int Settle() {
    int frames = platform::testing::FramesDrawn(*window);
    while (platform::testing::WaitForFrame(*window, frames, 100))
      frames = platform::testing::FramesDrawn(*window);
    return frames;
  }
  // Shows lines lines of JavaScript ("var lineN = ...") with line numbers, the field focused.
  void ShowCode(int lines) {
    field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
    field->SetDisplayLineNumbers(true);
    Show();
    std::string text;
    for (int i = 0; i < lines; ++i)
      text += "var line" + std::to_string(i) + " = \"of the text\"; // " + std::to_string(i) + "\r";
    field->SetText(text);
    field->SetFocus();
  }
  // How many of the shown pixels differ from what drawing every row again shows, the caret's
  // few pixels aside (it blinks), or its whole row (the colouring task may colour a line a key
  // joined otherwise later).
  // shown may hold the top rows of pixels only.
  int ChangedByARepaint(platform::Picture &shown, bool caretRow = false) {
    field->InvalidateAllLines();
    field->Redraw(false);
    Settle();
    auto again = platform::testing::ScreenPixels(*field, {0, 0, shown.Width(), shown.Height()});
    if (!again)
      return -1;
    const int h = int(field->TextHeight());
    double cx = 0, cy = 0;
    field->XYAtCharPos(field->CaretPos(), cx, cy);
    int differ = 0;
    for (int y = 0; y < shown.Height(); ++y)
      for (int x = 0; x < shown.Width(); ++x) {
        bool caret =
            (caretRow || std::abs(x - int(cx)) <= 3) && y >= int(cy) - h - 2 && y <= int(cy) + 3;
        differ += !caret && shown.PixelAt(x, y) != again->PixelAt(x, y);
      }
    return differ;
  }
  // Presses key in the window once its frames have settled, and returns the pixels of the first
  // frame drawn after it.
  std::shared_ptr<platform::Picture> FirstFrameAfter(const std::string &key, int height = 0) {
    int frames = Settle();
    platform::testing::PressKeyInWindow(*window, key);
    if (!platform::testing::WaitForFrame(*window, frames, 5000))
      return nullptr;
    if (height > 0)
      return platform::testing::ScreenPixels(*field, {0, 0, field->Width(), height});
    return platform::testing::ScreenPixels(*field);
  }
  // Pixels of the control, once its frames have settled, that a repaint of everything changes
  // (-1: nothing could be read back).
  int SettledChangedByARepaint() {
    Settle();
    auto shown = platform::testing::ScreenPixels(*field);
    return shown ? ChangedByARepaint(*shown, true) : -1;
  }
  // A Return at the start of line 3, then a BackSpace there: the rows below move down and up
  // again; the first frame after each shows what a repaint shows (on the top height pixels).
  void LineEndTypedAndRemovedShowWhatARepaintShows(int height = 0) {
    for (const char *key : {"Return", "BackSpace"}) {
      SCOPED_TRACE(key);
      field->SetCaretPos(field->lines()->LineOffset(3));
      auto first = FirstFrameAfter(key, height);
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(ChangedByARepaint(*first, true), 0);
    }
  }
};

} // namespace

TEST_F(KeyFrame, ATypedLetterShowsWithItsColoursInTheFirstFrame) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  field->SetDisplayLineNumbers(true);
  Show();
  std::string filler;
  for (int i = 0; i < 60000; ++i)
    filler += "var a = b + 12; // filler text\r";
  for (bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "the highlighting task running" : "the highlighting task idle");
    field->SetText("ne x;\rsecond line\r" + filler);
    ASSERT_TRUE(WaitForColouring());
    field->SetFocus();
    field->SetCaretPos(2);
    Settle();
    auto before = platform::testing::ScreenPixels(*field);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(RedOnRow(*before, 0), 0) << "\"ne\" is no keyword";
    if (busy) {
      field->ReHighlight();
      ASSERT_TRUE(field->HighLighterTaskBusy());
    }
    auto after = FirstFrameAfter("w");
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(field->Text().substr(0, 6), "new x;");
    EXPECT_GT(RedOnRow(*after, 0), 8) << "\"new\" in its colour in the first frame";
    EXPECT_EQ(RedOnRow(*after, 1), 0);
  }
}

TEST_F(KeyFrame, ALineEndTypedOrRemovedLaysOutOnlyTheLinesItChanged) {
  field->SetDisplayLineNumbers(true);
  Show();
  std::string text;
  for (int i = 0; i < 60; ++i)
    text += "line number " + std::to_string(i) + " of the text\r";
  field->SetText(text);
  field->SetFocus();
  field->SetCaretPos(field->lines()->LineOffset(3) + 4);
  Settle();
  for (const char *key : {"Return", "BackSpace"}) {
    SCOPED_TRACE(key);
    uint64_t before = field->LineLayoutsMade();
    auto after = FirstFrameAfter(key);
    ASSERT_NE(after, nullptr);
    Settle(); // the rows measured ahead of the view as well
    EXPECT_LE(field->LineLayoutsMade() - before, 2u)
        << "the lines below moved to other numbers but kept their text";
    // The rows below the caret's show what laying everything out again shows.
    int h = int(field->TextHeight());
    platform::Rect below{0, 6 * h, 400, 5 * h};
    auto kept = platform::testing::ScreenPixels(*field, below);
    int64_t caret = field->CaretPos();
    field->SetText(field->Text());
    field->SetCaretPos(caret);
    Settle();
    auto made = platform::testing::ScreenPixels(*field, below);
    ASSERT_TRUE(kept && made);
    int differ = 0;
    for (int y = 0; y < kept->Height(); ++y)
      for (int x = 0; x < kept->Width(); ++x)
        differ += kept->PixelAt(x, y) != made->PixelAt(x, y);
    EXPECT_EQ(differ, 0);
  }
  EXPECT_EQ(field->Text(), text);
}

namespace {
struct MovingRows {
  const char *name;
  int lines;       // of the text (ShowCode); 0: three more than the field shows
  int scrollTo;    // the first line shown
  int caretLine;   // the caret at the start of this line (negative: counted from the end) ...
  int selectLines; // ... with this many whole lines selected
  const char *key;
  int untouchedRow; // a row whose line moved: copied, not drawn again (-1: none)
};
const MovingRows kMovingRows[] = {
    {"AReturnMovesTheRowsBelowDown", 60, 0, 3, 0, "Return", 6},
    {"ABackSpaceAtALineStartMovesThemUp", 60, 0, 4, 0, "BackSpace", 6},
    // Shown to its end from line 4 on, whatever the font's row height; losing two lines leaves
    // the bottom rows without one.
    {"RowsLeftWithoutALineLoseTheirNumbers", 0, 4, -2, 2, "BackSpace", -1},
    {"AReturnNearTheBottomDrawsTheRowTheEdgeCuts", 60, 10, 16, 0, "Return", -1},
    {"AReturnInATextEndingAboveTheBottomNumbersItsNewLastRow", 6, 0, 2, 0, "Return", 4},
    {"ABackSpaceThereBlanksTheRowItsLastLineLeft", 6, 0, 3, 0, "BackSpace", -1},
};
} // namespace

// A key that adds or removes line ends moves the rows below it; the first frame after it shows
// what drawing every row again shows, the gutter's numbers included.
TEST_F(KeyFrame, RowsMovedByALineEndShowWhatARepaintShows) {
  for (const auto &c : kMovingRows) {
    SCOPED_TRACE(c.name);
    int lines = c.lines;
    if (!lines) {
      ShowCode(60);
      lines = int(field->MaxVisibleLines()) + 3;
    }
    ShowCode(lines);
    field->SetScrollPosition(c.scrollTo);
    const int caretLine = c.caretLine < 0 ? lines + c.caretLine : c.caretLine;
    const int64_t start = field->lines()->LineOffset(caretLine);
    const int64_t end = field->lines()->LineOffset(caretLine + c.selectLines);
    field->changeSelection(c.selectLines ? start - 1 : start, end - start, false);
    Settle();
    auto first = FirstFrameAfter(c.key);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(field->ScrollPosition(), c.scrollTo) << "the rows were to move, not the view";
    if (c.untouchedRow >= 0) {
      EXPECT_FALSE(field->LinePaintedLastTime(c.scrollTo + c.untouchedRow));
    }
    EXPECT_EQ(ChangedByARepaint(*first, true), 0);
  }
}

// Lines of the same text keep their own rows' pixels, whichever layout each of them takes over.
TEST_F(KeyFrame, LinesOfTheSameTextMovedByALineEndShowWhatARepaintShows) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  field->SetDisplayLineNumbers(true);
  Show();
  std::string text = "function f() {\r  if (a) {\r";
  for (int i = 0; i < 12; ++i)
    text += i % 3 == 2 ? "\r" : "  }\r";
  field->SetText(text);
  field->SetFocus();
  LineEndTypedAndRemovedShowWhatARepaintShows();
}

namespace {
struct KeyRows {
  const char *name;
  const char *key, *modifiers;
  int selectChars; // selected after the caret before the key
  int rowsDrawn;   // at most, of the control's rows, given to the toolkit to draw
  // Rows below move: where the last one moves under the focus ring, the ring's strip (and the
  // few pixels around it that every drawn band gets) is drawn rather than taken from above.
  bool movesRows;
};
const KeyRows kKeyRows[] = {
    {"ALetterDrawsItsRow", "x", "", 0, 1, false},
    {"ALetterOverASelectionDrawsItsRow", "x", "", 4, 1, false},
    {"AReturnDrawsTheTwoRowsItSplits", "Return", "", 0, 2, true},
    {"TheCaretGoingDownDrawsBothRows", "Down", "", 0, 2, false},
    {"ASelectionGrowingDrawsItsRows", "Down", "shift", 30, 3, false},
    {"ABackSpaceDrawsItsRow", "BackSpace", "", 0, 1, false},
};
} // namespace

// Keys that change a few rows have only those drawn on the screen, and what the screen shows
// then is what drawing everything shows.
TEST_F(KeyFrame, AKeyDrawsOnlyTheRowsItChanges) {
  for (const auto &c : kKeyRows) {
    SCOPED_TRACE(c.name);
    ShowCode(30);
    field->changeSelection(field->lines()->LineOffset(3) + 4, c.selectChars, false);
    Settle();
    int drawnHeight = 0;
    auto &paint = static_cast<platform::Canvas &>(*field).Paint;
    auto inner = paint;
    paint = [&](platform::Graphics &g, const std::vector<platform::Rect> &areas) {
      for (const auto &a : areas)
        drawnHeight += a.Height;
      inner(g, areas);
    };
    const int frames = Settle();
    drawnHeight = 0;
    platform::testing::PressKeyInWindow(*window, c.key, c.modifiers);
    ASSERT_TRUE(platform::testing::WaitForFrame(*window, frames, 5000));
    auto first = platform::testing::ScreenPixels(*field);
    paint = inner;
    ASSERT_NE(first, nullptr);
    const int h = int(field->TextHeight());
    EXPECT_GT(drawnHeight, 0);
    EXPECT_LE(drawnHeight, c.rowsDrawn * h + 6 + (c.movesRows ? field->FocusRingWidth() + 3 : 0));
    EXPECT_EQ(ChangedByARepaint(*first), 0);
  }
}

// The colouring task reports every line it coloured again; a row is drawn again only when its
// colours changed, and then the screen shows them.
TEST_F(KeyFrame, ColouringAgainDrawsTheRowsWhoseColoursChanged) {
  ShowCode(30);
  field->changeSelection(field->lines()->LineOffset(2), 0, false);
  ASSERT_TRUE(WaitForColouring());
  int frames = Settle();
  field->LineHighlighted(6);
  ASSERT_TRUE(platform::testing::WaitForFrame(*window, frames, 5000));
  EXPECT_FALSE(field->LinePaintedLastTime(6)) << "its colours are as they were";

  const int h = int(field->TextHeight());
  const platform::Rect row6{int(field->GutterWidth()), 6 * h, 300, h};
  auto before = platform::testing::ScreenPixels(*field, row6);
  platform::testing::PressKeyInWindow(*window, "slash");
  platform::testing::PressKeyInWindow(*window, "asterisk", "shift");
  ASSERT_EQ(field->Text().substr(field->lines()->LineOffset(2), 3), "/*v");
  ASSERT_TRUE(WaitForColouring());
  Settle();
  auto after = platform::testing::ScreenPixels(*field);
  auto commented = platform::testing::ScreenPixels(*field, row6);
  ASSERT_TRUE(before && after && commented);
  int changed = 0;
  for (int y = 0; y < before->Height(); ++y)
    for (int x = 0; x < before->Width(); ++x)
      changed += before->PixelAt(x, y) != commented->PixelAt(x, y);
  EXPECT_GT(changed, 20) << "the comment's colour";
  EXPECT_EQ(ChangedByARepaint(*after), 0);
}

// Line ends typed one after another in a scrolled view, with a range marked above the edit and a
// bookmark below it: each first frame shows what drawing everything again shows, also when the
// frames between (a letter, a full repaint) left the buffers holding different pictures.
TEST_F(KeyFrame, SuccessiveLineEndsInAScrolledViewShowWhatARepaintShows) {
  ShowCode(80);
  field->ClearHighlightedRangesOnTextChange = false;
  field->SetScrollPosition(20);
  const int64_t marked = field->lines()->LineOffset(21);
  field->HighlightedRanges()->AddSelection(
      std::make_shared<CharSelection>(marked + 2, 6, 21, 21, Color(0x40, 0xC0, 0x40)));
  field->AddBookmark(25);
  field->SetCaretPos(field->lines()->LineOffset(22) + 7);
  Settle();
  for (const char *key : {"Return", "x", "Return", "BackSpace", "Return", "Return", "BackSpace"}) {
    SCOPED_TRACE(key);
    auto first = FirstFrameAfter(key);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(field->ScrollPosition(), 20);
    EXPECT_EQ(ChangedByARepaint(*first, true), 0);
  }
}

// Below a short text the control stays blank; line ends typed and removed one after another,
// with no repaint between, leave no row of text behind there.
TEST_F(KeyFrame, LineEndsTypedInARowBelowAShortTextLeaveNoRowBehind) {
  ShowCode(4);
  field->SetCaretPos(field->lines()->LineOffset(2) + 3);
  Settle();
  for (const char *key : {"Return", "Return", "Return", "BackSpace", "BackSpace", "BackSpace",
                          "BackSpace", "Up", "Return"}) {
    SCOPED_TRACE(key);
    ASSERT_NE(FirstFrameAfter(key), nullptr);
  }
  EXPECT_EQ(SettledChangedByARepaint(), 0);
}

// Rows that a key moves are moved on the window itself only while nothing covers it: with a
// window over rows below the edit, the rows below that window show what a repaint shows in the
// first frame, and the whole editor does once the window has gone.
TEST_F(KeyFrame, RowsMovedUnderAWindowOverTheEditorShowWhatARepaintShows) {
  ShowCode(60);
  const int h = int(field->TextHeight());
  const platform::Rect over{int(field->GutterWidth()) + 30, 5 * h, 150, 2 * h};
  auto cover = std::make_shared<platform::DesktopWindow>();
  cover->SetType(platform::DesktopWindow::Types::PlainBox);
  cover->SetMinimumHeight(1);
  cover->SetBounds(window->Left() + over.Left, window->Top() + over.Top, over.Width, over.Height);
  cover->Show();
  ASSERT_TRUE(::testing::RunLoopUntil([&] {
    auto shown = platform::testing::ScreenPixels(*field, over);
    return shown && CountPixels(*shown, Near(editor_testing::kBack, 10)) == 0;
  })) << "the window lies over the editor's rows 5 and 6";
  LineEndTypedAndRemovedShowWhatARepaintShows();
  field->SetCaretPos(field->lines()->LineOffset(3));
  ASSERT_NE(FirstFrameAfter("Return"), nullptr);
  cover->Close();
  EXPECT_EQ(SettledChangedByARepaint(), 0) << "once the window has gone";
}

// Rows below the screen's edge are not on the window to be moved: a key that moves the rows up
// shows, in its first frame, what a repaint shows on the rows that are on the screen.
TEST_F(KeyFrame, RowsMovedUpFromBelowTheScreensEdgeShowWhatARepaintShows) {
  ShowCode(60);
  const int h = int(field->TextHeight());
  const platform::Rect screen = platform::DesktopWindow::MainScreenArea();
  const int shown = 6 * h + h / 2;
  window->SetBounds(40, screen.Top + screen.Height - shown, window->Width(), window->Height());
  Settle();
  LineEndTypedAndRemovedShowWhatARepaintShows(shown);
}

// A key on the last row that scrolls the view by a line moves the rows still in view on the
// window, with the numbers of the lines that kept theirs: only the rows it changed are drawn,
// and the first frame shows what a repaint shows.
TEST_F(KeyFrame, AKeyScrollingTheViewByALineDrawsOnlyTheRowsItChanges) {
  for (const char *key : {"Return", "Down"}) {
    SCOPED_TRACE(key);
    ShowCode(60);
    field->SetScrollPosition(10);
    const int64_t last = 10 + field->MaxVisibleLines() - 1;
    field->SetCaretPos(field->lines()->LineOffset(last) + 4);
    Settle();
    // Pixels of the text's columns and of the gutter given to the toolkit to draw.
    int64_t drawn = 0, gutterDrawn = 0;
    const int left = int(field->GutterWidth());
    auto &paint = static_cast<platform::Canvas &>(*field).Paint;
    auto inner = paint;
    paint = [&](platform::Graphics &g, const std::vector<platform::Rect> &areas) {
      for (const auto &a : areas) {
        drawn += int64_t(std::max(0, a.Right() - std::max(a.Left, left))) * a.Height;
        gutterDrawn += int64_t(std::max(0, std::min(a.Right(), left) - a.Left)) * a.Height;
      }
      inner(g, areas);
    };
    auto first = FirstFrameAfter(key);
    paint = inner;
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(field->ScrollPosition(), 11);
    const int h = int(field->TextHeight());
    EXPECT_GT(drawn, 0);
    EXPECT_LE(drawn, int64_t(3 * h + 6) * (field->Width() - left));
    EXPECT_LE(gutterDrawn, int64_t(3 * h + 6) * left) << "the gutter's rows of the kept numbers";
    // What the control keeps to draw the window again (after an exposure) is what it shows.
    static_cast<platform::DesktopUIControl &>(*field).Invalidate();
    Settle();
    auto exposed = platform::testing::ScreenPixels(*field);
    ASSERT_NE(exposed, nullptr);
    EXPECT_EQ(ChangedByARepaint(*first, true), 0);
    EXPECT_EQ(ChangedByARepaint(*exposed, true), 0) << "drawn again from what the control kept";
  }
}
