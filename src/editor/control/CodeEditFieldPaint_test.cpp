// What the control shows: its pixels, rendered from the real control.
#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/control/CodeEditField.h"
#include "editor/control/EditorTestSupport.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"

using editor_testing::Color;
using platform::testing::CountPixels;
using platform::testing::Near;
using Paint = editor_testing::EditorFixture<400, 200>;

namespace {
// The rows of line i, from the control's row geometry.
struct Row {
  int top, height;
};
Row RowOf(CodeEditField &f, int64_t line) {
  int h = int(f.TextHeight());
  return {int(line - f.ScrollPosition()) * h, h};
}

void SaveIfAsked(platform::Picture &pic, const std::string &name) {
  if (const char *dir = std::getenv("ZS_EDITOR_SHOTS"))
    pic.Save(platform::FolderItem(std::string(dir) + "/" + name + ".png"));
}
} // namespace

TEST_F(Paint, GutterNumbersKeywordColourSelectionAndCaret) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  field->SetDisplayLineNumbers(true);
  field->SetLeftMarginOffset(6);
  Show();
  field->SetText(" new thing;\rplain words here\rreturn 0;\r");
  ASSERT_TRUE(WaitForColouring());
  field->SetSelStart(13);
  field->SetSelLength(5); // "lain " on line 1
  auto pic = field->PaintToPicture();
  SaveIfAsked(*pic, "editor-bright");
  int lno = int(field->GutterWidth());
  ASSERT_GT(lno, 10);

  // Line numbers in the gutter for the four lines, none below them.
  for (int64_t i = 0; i < 4; ++i) {
    Row r = RowOf(*field, i);
    EXPECT_GT(CountPixels(*pic, Near(editor_testing::kNumbers, 60), 0, r.top, lno, r.height), 3)
        << "number of line " << i;
  }
  Row below = RowOf(*field, 5);
  EXPECT_EQ(CountPixels(*pic, Near(editor_testing::kNumbers, 60), 0, below.top, lno, below.height),
            0);
  EXPECT_GT(CountPixels(*pic, Near(editor_testing::kGutter, 4), 0, below.top, lno, below.height),
            0);

  // "new" is a memory keyword: red.
  Row r0 = RowOf(*field, 0);
  EXPECT_GT(CountPixels(*pic, Near(Color(255, 0, 0), 90), lno, r0.top, 200, r0.height), 8);
  EXPECT_EQ(
      CountPixels(*pic, Near(Color(255, 0, 0), 90), lno, RowOf(*field, 1).top, 300, r0.height), 0);
  // The selection's background on line 1 only.
  Row r1 = RowOf(*field, 1);
  EXPECT_GT(CountPixels(*pic, Near(editor_testing::kSelection, 6), lno, r1.top, 400, r1.height),
            50);
  EXPECT_EQ(CountPixels(*pic, Near(editor_testing::kSelection, 6), lno, RowOf(*field, 2).top, 400,
                        r1.height),
            0);

  // The caret: focused, nothing selected; the first paint after the blinker starts shows it,
  // the next one hides it.
  field->SetSelStart(2);
  field->Event_FocusReceived();
  auto shown = field->PaintToPicture();
  auto hidden = field->PaintToPicture();
  SaveIfAsked(*shown, "editor-caret");
  double x = 0, y = 0;
  field->XYAtCharPos(2, x, y);
  EXPECT_GT(CountPixels(*shown, Near(editor_testing::kCaret, 40), int(x) - 3, r0.top, 5, r0.height),
            r0.height / 2);
  EXPECT_EQ(
      CountPixels(*hidden, Near(editor_testing::kCaret, 40), int(x) - 3, r0.top, 5, r0.height), 0);
}

TEST_F(Paint, DarkAppearanceRepaintsWithTheDerivedColours) {
  field->SetDisplayLineNumbers(true);
  Show();
  field->SetText("some text\rmore\r");
  auto bright = field->PaintToPicture();
  EXPECT_EQ(bright->PixelAt(300, 5), Color(255, 255, 255));
  editor_testing::UseAppearance(true);
  field->InvalidateAllLines();
  auto dark = field->PaintToPicture();
  SaveIfAsked(*dark, "editor-dark");
  // White background becomes the desktop's fill colour, black text its text colour.
  EXPECT_EQ(dark->PixelAt(300, 5), editor_testing::kDarkFill);
  EXPECT_EQ(dark->PixelAt(300, 150), editor_testing::kDarkFill);
  int lno = int(field->GutterWidth());
  Row r0 = RowOf(*field, 0);
  EXPECT_GT(CountPixels(*dark, Near(editor_testing::kDarkText, 60), lno, r0.top, 200, r0.height),
            10);
  EXPECT_EQ(CountPixels(*dark, Near(Color(0, 0, 0), 30), lno, r0.top, 200, r0.height), 0);
}

TEST_F(Paint, OnlyMarkedLinesAndBothSelectionsArePaintedAgain) {
  Show();
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += "line " + std::to_string(i) + "\r";
  field->SetText(text);
  // The rows the font leaves room for; the second selection goes on the last of them, so that
  // selecting it scrolls nothing.
  const int64_t last = field->MaxVisibleLines() - 1;
  ASSERT_GE(last, 7);
  field->PaintToPicture();
  EXPECT_TRUE(field->LinePaintedLastTime(0) && field->LinePaintedLastTime(last));

  field->PaintToPicture();
  EXPECT_FALSE(field->LinePaintedLastTime(0)) << "nothing marked, nothing painted";

  auto table = field->lines();
  field->SetSelStart(table->LineOffset(3));
  field->SetSelLength(table->LineOffset(5) + 2 - table->LineOffset(3));
  field->PaintToPicture();
  for (int64_t i : {3, 4, 5})
    EXPECT_TRUE(field->LinePaintedLastTime(i)) << i;
  field->SetSelStart(table->LineOffset(last));
  field->SetSelLength(2);
  field->PaintToPicture();
  ASSERT_EQ(field->ScrollPosition(), 0);
  for (int64_t i : {int64_t(3), int64_t(4), int64_t(5), last})
    EXPECT_TRUE(field->LinePaintedLastTime(i)) << "line " << i << " of the old or new selection";
  EXPECT_FALSE(field->LinePaintedLastTime(6));
  EXPECT_FALSE(field->LinePaintedLastTime(last - 1));

  // An owner's row colour counts only when its handler says so.
  field->UseBackgroundColorForLine = [](int64_t line, Color &c) {
    c = Color(0, 200, 0);
    return line == 1;
  };
  field->InvalidateAllLines();
  auto pic = field->PaintToPicture();
  EXPECT_EQ(pic->PixelAt(390, RowOf(*field, 1).top + 2), Color(0, 200, 0));
  EXPECT_EQ(pic->PixelAt(390, RowOf(*field, 2).top + 2), Color(255, 255, 255));
}

TEST_F(Paint, AnEmptyTextFillsTheWholeTextArea) {
  Show();
  field->SetAllowFocusRing(false); // the focused canvas's ring lies over the edges
  field->SetText("");
  auto pic = field->PaintToPicture();
  EXPECT_EQ(CountPixels(*pic, [](const Color &c) { return c != Color(255, 255, 255); }), 0);
  EXPECT_EQ(field->VisibleLineRange()->Length(), 1) << "an empty text has one line";
}

// Layouts, the row metrics and the appearance are kept between paints: what a paint shows after
// an edit, a change of colouring or of appearance must be what the same text shows once the
// editor has dropped everything it kept (assigning the text does).
TEST_F(Paint, KeptLayoutsNeverShowWhatALineHeldBefore) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  field->SetDisplayLineNumbers(true);
  Show();
  field->Event_FocusLost(); // no blinking caret: each paint would show or hide it
  field->SetText("plain text;\rsecond line\r");
  ASSERT_TRUE(WaitForColouring());
  field->PaintToPicture();
  auto same = [&](const std::string &what) {
    ASSERT_TRUE(WaitForColouring());
    int64_t caret = field->SelStart();
    auto kept = field->PaintToPicture();
    field->SetText(field->Text());
    ASSERT_TRUE(WaitForColouring());
    field->changeSelection(caret, 0, false);
    auto made = field->PaintToPicture();
    int differ = 0;
    for (int y = 0; y < kept->Height(); ++y)
      for (int x = 0; x < kept->Width(); ++x)
        differ += kept->PixelAt(x, y) != made->PixelAt(x, y);
    EXPECT_EQ(differ, 0) << what;
  };
  // Same length, other characters: a layout kept by length or position alone would show "plain".
  field->private_replace(0, 5, "wordy", true, -1, false, false);
  same("characters replaced in place");
  // Now a keyword: the same characters in other colours.
  field->private_replace(0, 5, "new x", true, -1, false, false);
  same("characters that became a keyword");
  // The appearance a paint held does not outlive the switch.
  field->PaintToPicture();
  editor_testing::UseAppearance(true);
  field->InvalidateAllLines();
  same("dark appearance");
}

// Scrolling sideways paints every row's text again but leaves the gutter's rows as they were:
// the result is what a paint of everything shows.
TEST_F(Paint, ScrollingSidewaysShowsWhatAFullPaintShows) {
  field->SetDisplayLineNumbers(true);
  Show();
  field->Event_FocusLost(); // no blinking caret
  std::string text;
  for (int i = 0; i < 8; ++i)
    text += std::to_string(i) + std::string(size_t(60 + i * 7), char('a' + i)) + " end\r";
  field->SetText(text);
  field->changeSelection(field->lines()->LineOffset(2), 0, false); // a bold number off the top
  auto before = field->PaintToPicture();
  field->changeScrollValues(90, field->ScrollPosition());
  ASSERT_EQ(field->ScrollPositionX(), 90);
  auto scrolled = field->PaintToPicture();
  field->InvalidateAllLines();
  auto full = field->PaintToPicture();
  int moved = 0, differ = 0;
  for (int y = 0; y < full->Height(); ++y)
    for (int x = 0; x < full->Width(); ++x) {
      moved += before->PixelAt(x, y) != scrolled->PixelAt(x, y);
      differ += scrolled->PixelAt(x, y) != full->PixelAt(x, y);
    }
  EXPECT_GT(moved, 100) << "the text moved";
  EXPECT_EQ(differ, 0);
  int lno = int(field->GutterWidth());
  EXPECT_GT(CountPixels(*scrolled, Near(editor_testing::kNumbers, 60), 0, RowOf(*field, 7).top, lno,
                        RowOf(*field, 7).height),
            3)
      << "the gutter still shows the numbers";
}
