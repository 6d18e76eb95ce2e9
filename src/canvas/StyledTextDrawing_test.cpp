/*
 * Checks the wrapping, placing and cutting off of styled text by drawing into small pictures and
 * looking for ink, and by calling PrepareLine directly on a model. Expected widths and heights are
 * measured with the same graphics calls at run time instead of being written as numbers, so the
 * tests do not depend on the metrics of the installed fonts. The fixture gives each test a fresh
 * picture and clears the cancel hook afterwards.
 */
#include "canvas/StyledTextDrawing.h"

#include <gtest/gtest.h>

#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/StyledText.h"

using platform::Color;
using platform::Graphics;
using platform::Paragraph;
using platform::Picture;
using platform::StyledText;
using platform::StyleRun;

namespace {

StyleRun Styled(const std::string &text, float size = 12, const std::string &font = "Sans") {
  StyleRun r(text);
  r.Font = font;
  r.Size = size;
  return r;
}

std::shared_ptr<StyledText> Text(std::initializer_list<StyleRun> runs) {
  auto st = std::make_shared<StyledText>();
  for (const auto &r : runs)
    st->AppendStyleRun(r);
  return st;
}

// Measures on a scratch picture, so the font settings of the picture under test stay untouched.
// The result is cut to whole pixels.
int64_t Width(const std::string &s, float size = 12, const std::string &font = "Sans") {
  Picture p(8, 8);
  p.Graphics().SetFontName(font);
  p.Graphics().SetFontSize(size);
  return static_cast<int64_t>(p.Graphics().TextWidth(s));
}

int64_t LineHeight(float size = 12, const std::string &font = "Sans") {
  Picture p(8, 8);
  p.Graphics().SetFontName(font);
  p.Graphics().SetFontSize(size);
  return static_cast<int64_t>(p.Graphics().TextHeight());
}

int DarkPixels(const Picture &p) {
  // A higher Alpha means more transparent here: a picture without drawing counts 0, so its pixels
  // are at 200 or above, and the limit leaves out the faintest edges of glyphs.
  return platform::testing::CountPixels(p, [](const Color &c) { return c.Alpha < 200; });
}

// Leftmost and rightmost columns with ink.
std::pair<int, int> InkColumns(const Picture &p) {
  // Both stay -1 when the picture has no ink.
  int lo = -1, hi = -1;
  for (int x = 0; x < p.Width(); ++x)
    for (int y = 0; y < p.Height(); ++y)
      if (p.PixelAt(x, y).Alpha < 200) {
        // Columns are visited from left to right, so lo keeps the first hit while hi moves on to
        // the latest.
        if (lo < 0)
          lo = x;
        hi = x;
        // One inked pixel settles the column.
        break;
      }
  return {lo, hi};
}

class StyledTextDrawingTest : public ::testing::Test {
protected:
  // The hook is a namespace variable that outlives the fixture; left set, it would cancel the
  // drawings of later tests.
  void TearDown() override { StyledTextDrawing::UserCancelled = nullptr; }
  Picture pic{300, 200};
  // Members are initialised in the order they are declared, so pic has to stand above the
  // reference taken from it.
  Graphics &g = pic.Graphics();
};

TEST_F(StyledTextDrawingTest, KeepsTheCallersSettingsAndAnswersNilWhenAllFits) {
  g.SetFontName("Serif");
  g.SetFontSize(10.7);
  g.SetDrawingColor(Color(1, 2, 3));
  g.SetBold(true);
  for (auto text : {Text({}), Text({Styled("fits easily")})}) {
    EXPECT_EQ(StyledTextDrawing::DrawStyledText(g, text, 0, 0, 300, 200), nullptr);
    EXPECT_EQ(g.FontName(), "Serif");
    EXPECT_EQ(g.FontSize(), 10) << "a fractional size comes back in whole points";
    EXPECT_EQ(g.DrawingColor(), Color(1, 2, 3));
    EXPECT_TRUE(g.Bold());
    EXPECT_FALSE(g.Italic());
    // The restore left 10, so the fraction is put back for the second text to start from the same
    // state as the first.
    g.SetFontSize(10.7);
  }
  EXPECT_GT(DarkPixels(pic), 0);
}

TEST_F(StyledTextDrawingTest, HeightDecidesWhichLinesAreDrawn) {
  auto text = Text({Styled("one\ntwo")});
  int64_t h = LineHeight();
  // Not even the first line fits: nothing drawn, all of it returned.
  auto rest = StyledTextDrawing::DrawStyledText(g, text, 0, 0, 300, h - 1);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->Text(), "one\ntwo");
  EXPECT_EQ(DarkPixels(pic), 0);
  // A line whose bottom falls on the rectangle's bottom is drawn.
  rest = StyledTextDrawing::DrawStyledText(g, text, 0, 0, 300, h);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->Text(), "two");
  EXPECT_GT(DarkPixels(pic), 0);
  // The counted area starts at row h and is 200 - h high, which is the whole picture under the
  // first line.
  EXPECT_EQ(platform::testing::CountPixels(
                pic, [](const Color &c) { return c.Alpha < 200; }, 0, static_cast<int>(h), 300,
                200 - static_cast<int>(h)),
            0)
      << "nothing below the first line";
}

TEST_F(StyledTextDrawingTest, WrapsAfterTheLastFieldThatFitsWithItsSpace) {
  // A run measuring exactly the width does not fit whole (the test is strictly less than).
  FormattedText model(Text({Styled("abc def")}));
  // "abc " leaves room, so "def " is tried too and then taken off again, because the run as a
  // whole was not narrower than the width.
  auto line = StyledTextDrawing::PrepareLine(model, Width("abc def"));
  ASSERT_EQ(line->Sections.size(), 1u);
  EXPECT_EQ(line->Sections[0]->SectionText, "abc ") << "the space at the break stays";
  ASSERT_EQ(model.StyleRuns.size(), 1u);
  EXPECT_EQ(model.StyleRuns[0]->Text, "def");
  EXPECT_EQ(line->LineWidth(), Width("abc "));

  // Two runs on a line; the second is cut, and its rest starts the next line in its style.
  FormattedText two(Text({Styled("big ", 20), Styled("small words here", 10, "Serif")}));
  // The extra 1 is needed because a fit must be strictly narrower: without it "small words " would
  // reach the width exactly and "words " would be taken off as well.
  int64_t room = Width("big ", 20) + Width("small words ", 10, "Serif") + 1;
  line = StyledTextDrawing::PrepareLine(two, room);
  ASSERT_EQ(line->Sections.size(), 2u);
  EXPECT_EQ(line->Sections[1]->SectionText, "small words ");
  EXPECT_EQ(line->LineTextHeight(), LineHeight(20)) << "as tall as its tallest font";
  // The ascent comes from the 20 point section, which sets the baseline that both sections share.
  EXPECT_EQ(line->LineTextAscent(), line->Sections[0]->SectionTextAscent());
  ASSERT_EQ(two.StyleRuns.size(), 1u);
  EXPECT_EQ(two.StyleRuns[0]->Text, "here");
  EXPECT_EQ(two.StyleRuns[0]->TextFont, "Serif");

  // A paragraph end always ends the line.
  FormattedText paragraphs(Text({Styled("a\nb")}));
  // At 1000 wide both letters would fit, so only the line ending can break the line here.
  line = StyledTextDrawing::PrepareLine(paragraphs, 1000);
  EXPECT_EQ(line->Sections.size(), 1u);
  EXPECT_EQ(paragraphs.StyleRuns.size(), 1u);
}

TEST_F(StyledTextDrawingTest, AWordWiderThanTheWidthIsNeverPlaced) {
  auto text = Text({Styled("enormous tail")});
  int64_t h = LineHeight();
  // No pass takes any text off the model, so the loop can end only through the height check in
  // DrawStyledText.
  auto rest = StyledTextDrawing::DrawStyledText(g, text, 0, 0, Width("enorm"), h * 3);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->Text(), "enormous tail");
  EXPECT_EQ(DarkPixels(pic), 0);
  // A width of 0 or less places nothing and still ends.
  for (int64_t w : {0, -5}) {
    // WrapInside adds no field at all here, as even an empty section is not narrower than 0.
    rest = StyledTextDrawing::DrawStyledText(g, text, 0, 0, w, 150);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->Text(), "enormous tail");
  }
}

TEST_F(StyledTextDrawingTest, AlignmentPlacesTheLine) {
  struct Case {
    int alignment;
    int wantLeft; // -1: from the right edge
  };
  std::string word = "Mid";
  int64_t w = Width(word);
  // For the centred case a word 21 wide should start at 10 + (201 - 21) / 2 = 100. Codes 0 and 1
  // both start at x.
  for (Case c :
       {Case{0, 10}, Case{1, 10}, Case{2, 10 + static_cast<int>((201 - w) / 2)}, Case{3, -1}}) {
    // A new picture for each case keeps the ink of the previous alignment out of the measured
    // columns.
    Picture p(300, 60);
    auto text = Text({Styled(word)});
    text->SetParagraphAlignment(0, c.alignment);
    EXPECT_EQ(StyledTextDrawing::DrawStyledText(p.Graphics(), text, 10, 0, 201, 60), nullptr);
    auto [lo, hi] = InkColumns(p);
    if (c.wantLeft >= 0) {
      // Glyphs rarely start exactly at the drawing position, hence the tolerance of 2 pixels.
      EXPECT_NEAR(lo, c.wantLeft, 2) << "alignment " << c.alignment;
    } else {
      EXPECT_NEAR(hi, 10 + 201, 3) << "a right-aligned line ends at x + width";
      EXPECT_LE(hi, 10 + 201);
    }
  }
}

TEST_F(StyledTextDrawingTest, EmptyParagraphsAndATrailingLineEndingMakeLines) {
  auto text = Text({Styled("a\n\nb\n", 12)});
  int64_t h = LineHeight();
  // Four lines: "a", the empty paragraph, "b" and the empty last line.
  EXPECT_EQ(StyledTextDrawing::DrawStyledText(g, text, 0, 0, 300, h * 4), nullptr);
  // One pixel less leaves room for three lines. The answer is then not nil although no visible
  // text is left, so a caller has to test the pointer to learn whether all was drawn.
  auto rest = StyledTextDrawing::DrawStyledText(g, text, 0, 0, 300, h * 4 - 1);
  ASSERT_NE(rest, nullptr) << "the last, empty line did not fit";
  EXPECT_EQ(rest->Text(), "");
}

TEST_F(StyledTextDrawingTest, ACancelEndsTheDrawingWithTheRest) {
  // Cancelled before the first run, PrepareLine returns a line without sections and leaves the
  // model as it was, so the whole text comes back.
  StyledTextDrawing::UserCancelled = [] { return true; };
  auto rest = StyledTextDrawing::DrawStyledText(g, Text({Styled("never drawn")}), 0, 0, 300, 200);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->Text(), "never drawn");
  EXPECT_EQ(DarkPixels(pic), 0);
}

} // namespace
