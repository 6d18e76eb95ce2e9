// Positions of offsets and offsets under positions, with a monospace test font.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/control/CodeEditField.h"
#include "editor/control/EditorTestSupport.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"

using Geometry = editor_testing::EditorFixture<300, 200>;

TEST_F(Geometry, OffsetUnderAPointFollowsTheHalvesOfCharactersAndStopsBeforeTheLineEnd) {
  Show();
  field->SetTextFont("Monospace");
  field->SetTabWidth(4);
  field->SetText("ab\tc\rlast");
  auto line = field->lines()->getLine(0);
  // Drawn widths of the prefixes, as painting truncates them.
  auto w = [&](int64_t n) { return double(int64_t(field->XposForOffset(*line, n))); };
  double cw = w(1);
  ASSERT_GT(cw, 4);
  double middleOfA = cw - int64_t(cw) * 0.5;
  struct Case {
    double x;
    int64_t offset;
  } cases[] = {
      {-5, 0},
      {std::ceil(middleOfA) - 1, 0},        // left half of a
      {std::ceil(middleOfA), 1},            // its middle or right half: after a
      {w(2) - 1, 2},                        // right half of b
      {w(2) + (w(3) - w(2)) * 0.25, 2},     // left quarter of the tab
      {w(2) + (w(3) - w(2)) * 0.75 + 1, 3}, // its right half: after the tab
      {w(4) + 50, 4},                       // beyond the end: before the line end
  };
  for (const auto &c : cases)
    EXPECT_EQ(field->offsetForXPos(*line, c.x), c.offset) << "x " << c.x;
  auto last = field->lines()->getLine(1);
  EXPECT_EQ(field->offsetForXPos(*last, 500), field->TextLength()) << "no line end on the last";
}

TEST_F(Geometry, PositionsAreTheBottomsOfRowsAndViewToCharPosScrollsBothWays) {
  Show();
  std::string text;
  for (int i = 0; i < 80; ++i)
    text += std::string(size_t(i % 7 == 0 ? 120 : 3), 'x') + "\r";
  field->SetText(text);
  double h = field->TextHeight();
  double x = -1, y = -1;
  field->XYAtCharPos(0, x, y);
  EXPECT_EQ(y, int64_t(h)) << "the bottom of the first row";
  EXPECT_EQ(x, field->LineNumOffset() + field->LeftMarginOffset());
  double ux = 7, uy = 7;
  field->XYAtCharPos(0, 500, ux, uy);
  EXPECT_EQ(ux, 7) << "no such line: unchanged";

  int64_t rows = field->MaxVisibleLines();
  field->ViewToCharPos(60, field->lines()->LineOffset(60));
  EXPECT_EQ(field->ScrollPosition(), 60 - (rows - 1)) << "a line below becomes the last row";
  field->ViewToCharPos(10, field->lines()->LineOffset(10));
  EXPECT_EQ(field->ScrollPosition(), 10) << "a line above becomes the first row";
  field->ViewToCharPos(12, field->lines()->LineOffset(12));
  EXPECT_EQ(field->ScrollPosition(), 10) << "a visible line leaves the view";

  // A caret past the right edge: scrolled to stand RightScrollMargin left of it.
  field->MaxLineLengthChanged(field->lines()->LongestLineIdx());
  int64_t end = field->lines()->LineOffset(14) + 120;
  double before = 0, by = 0;
  field->XYAtCharPos(end, 14, before, by);
  ASSERT_GE(before, field->Width());
  field->ViewToCharPos(14, end);
  double after = 0;
  field->XYAtCharPos(end, 14, after, by);
  EXPECT_NEAR(after, field->Width() - field->RightScrollMargin, 1);
}

TEST_F(Geometry, OverAPlaceholderTheOffsetIsItsMiddleOrWhileDraggingItsNearerEnd) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::Xml));
  Show();
  field->SetTextFont("Monospace");
  field->SetText("ab {#x#} cd");
  auto line = field->lines()->getLine(0);
  // "{#x#}" (offsets 3 to 8) is drawn as one placeholder box once the line is coloured.
  ASSERT_TRUE(platform::testing::WaitUntil([&] { return !line->placeholders.empty(); }));
  const double from = field->XposForOffset(*line, 3), to = field->XposForOffset(*line, 8);
  ASSERT_GT(to, from + 4);
  const double leftPart = from + (to - from) * 0.25, rightPart = from + (to - from) * 0.75;
  field->Dragging = false;
  EXPECT_EQ(field->offsetForXPos(*line, leftPart), 5) << "a boundary in its middle";
  EXPECT_EQ(field->offsetForXPos(*line, rightPart), 5);
  field->Dragging = true;
  EXPECT_EQ(field->offsetForXPos(*line, leftPart), 3) << "its start by the left half";
  EXPECT_EQ(field->offsetForXPos(*line, rightPart), 8) << "its end by the right half";
  field->Dragging = false;
  EXPECT_EQ(field->offsetForXPos(*line, field->XposForOffset(*line, 9) + 1), 9)
      << "text after it is measured past the box";
}

TEST_F(Geometry, PositionsBelowAFoldCountOnlyTheShownRows) {
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  Show();
  field->SetText("a();\rvoid g() {\r\tx();\r}\rb();");
  field->ReindentText();
  field->SetEnableLineFoldings(true);
  double x = 0, before = 0, after = 0;
  const int64_t last = field->CharPosAtLineNum(4);
  field->XYAtCharPos(last, 4, x, before);
  field->ToggleLineFold(1);
  ASSERT_FALSE(field->lines()->getLine(2)->visible());
  field->XYAtCharPos(last, 4, x, after);
  EXPECT_EQ(before - after, 2 * int64_t(field->TextHeight())) << "two rows folded away";
  // A point on the row that now shows line 4 gives an offset in line 4.
  EXPECT_EQ(field->CharPosAtXY(int(x) + 1, int(after) - 2), last);
}

// Code stays in columns whatever the font name says: a face the machine lacks falls back to the
// monospace font, not to the proportional interface font ("i" as wide as "W").
TEST_F(Geometry, AMissingFontFallsBackToMonospaceMetrics) {
  Show();
  field->SetText("iiii\rWWWW");
  for (const char *font : {"No Such Family Anywhere", "Fira Code", "System"}) {
    field->SetTextFont(font);
    auto narrow = field->lines()->getLine(0), wide = field->lines()->getLine(1);
    double i4 = field->XposForOffset(*narrow, 4), w4 = field->XposForOffset(*wide, 4);
    ASSERT_GT(i4, 8) << font;
    EXPECT_NEAR(i4, w4, 0.5) << font;
  }
  // A proportional face that is installed is used as asked.
  field->SetTextFont("Liberation Sans");
  auto narrow = field->lines()->getLine(0), wide = field->lines()->getLine(1);
  EXPECT_LT(field->XposForOffset(*narrow, 4) * 2, field->XposForOffset(*wide, 4));
}

TEST_F(Geometry, ALongLineIsMeasuredAgainAfterAnEditThatKeepsItsLengthAndRuns) {
  Show();
  field->SetTextFont("Monospace");
  field->SetText(std::string(3000, 'x') + "\rlast");
  auto line = field->lines()->getLine(0);
  const double x = field->XposForOffset(*line, 2000);
  ASSERT_EQ(field->offsetForXPos(*line, x), 2000);
  // A wide character for a narrow one: the same length and the same single run.
  field->Replace(10, 1, "\xE4\xB8\xAD", false);
  line = field->lines()->getLine(0);
  ASSERT_EQ(line->Length(), 3001);
  EXPECT_GT(field->XposForOffset(*line, 2000), x) << "the characters after it moved right";
  EXPECT_EQ(field->offsetForXPos(*line, x), 1999);
}
