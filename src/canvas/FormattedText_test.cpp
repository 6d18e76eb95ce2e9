/*
 * Checks how styled text is cut into runs, what each run carries, and how copies and paragraph
 * lookups behave. The inputs are built with Styled, and Texts reduces the result to plain strings
 * for comparison.
 */
#include "canvas/FormattedText.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/gui/StyledText.h"

using platform::Color;
using platform::Paragraph;
using platform::StyledText;
using platform::StyleRun;

namespace {

StyleRun Styled(const std::string &text, float size = 12, bool bold = false) {
  StyleRun r(text);
  r.Font = "Serif";
  r.Size = size;
  r.Bold = bold;
  r.TextColor = Color(10, 20, 30);
  return r;
}

std::vector<std::string> Texts(const FormattedText &ft) {
  std::vector<std::string> out;
  for (auto &r : ft.StyleRuns)
    out.push_back(r->Text);
  return out;
}

// Each case pairs the input runs with the expected pieces. A line ending at the end of a run
// leaves an empty last piece, and "\r\n" counts as one ending.
TEST(FormattedTextTest, RunsAreCutAtLineEndings) {
  struct Case {
    std::vector<std::string> runs;
    std::vector<std::string> want;
  } cases[] = {
      {{}, {}},
      {{"word"}, {"word"}},
      {{"\n"}, {"\n", ""}},
      {{"A\r\nB"}, {"A\n", "B"}},
      {{"A\nB\n"}, {"A\n", "B\n", ""}},
      {{"A\rB", "C"}, {"A\n", "B", "C"}},
  };
  for (const Case &c : cases) {
    auto st = std::make_shared<StyledText>();
    bool bold = false;
    for (const auto &t : c.runs) {
      st->AppendStyleRun(Styled(t, 12, bold));
      bold = !bold; // keeps neighbouring runs apart
    }
    FormattedText ft(st);
    EXPECT_EQ(Texts(ft), c.want) << (c.runs.empty() ? "(none)" : c.runs[0]);
  }
}

TEST(FormattedTextTest, RunsCarryTheirStyleAndTheAlignmentWhereTheyBegin) {
  auto st = std::make_shared<StyledText>();
  // The first run spans two paragraphs and the second lies in the later one. Cutting gives
  // "centred\n", "right", " tail\n" and an empty piece, hence four runs.
  st->AppendStyleRun(Styled("centred\nright", 10.5f, true));
  st->AppendStyleRun(Styled(" tail\n", 9));
  st->SetParagraphAlignment(0, Paragraph::Center);
  st->SetParagraphAlignment(1, Paragraph::Right);
  FormattedText ft(st);
  ASSERT_EQ(ft.StyleRuns.size(), 4u);
  for (int i : {0, 1}) {
    EXPECT_EQ(ft.StyleRuns[i]->Alignment, Paragraph::Center) << "the run began centred";
    EXPECT_TRUE(ft.StyleRuns[i]->Bold);
    EXPECT_EQ(ft.StyleRuns[i]->TextSize, 10) << "sizes are truncated to whole points";
    EXPECT_EQ(ft.StyleRuns[i]->TextFont, "Serif");
    EXPECT_EQ(ft.StyleRuns[i]->TextColor, Color(10, 20, 30));
  }
  EXPECT_EQ(ft.StyleRuns[2]->Alignment, Paragraph::Right);
  EXPECT_EQ(ft.StyleRuns[2]->TextSize, 9);
  EXPECT_EQ(ft.StyleRuns[0]->ToStyleRun()->Size, 10.0f);

  // Back to styled text: texts and styles in order, no alignment.
  auto back = ft.ToStyledText();
  EXPECT_EQ(back->Text(), "centred\nright tail\n");
  EXPECT_TRUE(back->StyleRun(0)->Bold);
  // The first two pieces have the same style, so appending them joins them into one style run
  // again.
  EXPECT_EQ(back->StyleRun(0)->Text, "centred\nright");
  EXPECT_EQ(back->Paragraph(0)->Alignment, Paragraph::Default);
}

TEST(FormattedTextTest, CopiesAreDeepAndParagraphBoundariesBelongToTheEarlierOne) {
  auto st = std::make_shared<StyledText>();
  st->AppendStyleRun(Styled("ab\ncd"));
  FormattedText ft(st);
  auto copy = ft.MakeCopy();
  // Changing a run's text would show in the original if the copy shared its run pointers, and
  // dropping a run would show if it shared the list.
  copy->StyleRuns[0]->Text = "changed";
  copy->StyleRuns.pop_back();
  EXPECT_EQ(Texts(ft), (std::vector<std::string>{"ab\n", "cd"}));

  EXPECT_EQ(FormattedText::FindParagraph(*st, 0), 0);
  EXPECT_EQ(FormattedText::FindParagraph(*st, 3), 0) << "the boundary is the earlier paragraph's";
  EXPECT_EQ(FormattedText::FindParagraph(*st, 4), 1);
  // The result 0 is also the index of the first paragraph, so a caller can't tell a miss from a
  // hit there.
  EXPECT_EQ(FormattedText::FindParagraph(*st, 99), 0) << "outside every paragraph";
  EXPECT_EQ(FormattedText::FindParagraph(StyledText(), 0), 0);
  EXPECT_THROW(FormattedText(std::shared_ptr<StyledText>()), platform::NilObjectException);
}

} // namespace
