/*
 * Checks styled runs, placeholders and lines against literal offsets, lengths and flags. The
 * parsing and colouring tests put text in the fixture's GapBuffer, build a TextLine over a range
 * of it, call ParseLine or Highlight and compare the resulting words, with BraceSyntax as the
 * definition that records what it was given. Runs and placeholders count from the line's start,
 * while lookups and selections use offsets in the whole text.
 */
#include "editor/text/TextLine.h"

#include <gtest/gtest.h>

#include "editor/text/CharSelection.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/TextModelTestSupport.h"

namespace {

// The fourth component is 0, yet either colour counts as a background, because a segment only asks
// whether ToInteger() is nonzero.
const platform::Color kRed(255, 0, 0, 0), kBlue(0, 0, 255, 0);

// Iterating makes the list build its segment objects, so a line passed here no longer holds
// compact runs afterwards, const or not.
std::vector<std::tuple<int64_t, int64_t, int64_t>> Runs(const TextLine &line) {
  std::vector<std::tuple<int64_t, int64_t, int64_t>> out;
  for (const auto &w : line.words)
    out.emplace_back(w->Offset(), w->Length(), w->Type);
  return out;
}

TEST(TextSegment, ConstructionCloneAndSplit) {
  TextSegment plain;
  EXPECT_EQ(plain.Offset(), 0);
  EXPECT_EQ(plain.Length(), 0);
  EXPECT_EQ(plain.Type, 0);
  EXPECT_EQ(plain.TextColor, platform::Color());
  EXPECT_FALSE(plain.HasBackgroundColor);
  EXPECT_EQ(plain.Width, -1);
  EXPECT_TRUE(TextSegment(0, 1, 0, kRed, kBlue, false, false, false).HasBackgroundColor);
  EXPECT_FALSE(
      TextSegment(0, 1, 0, kRed, platform::Color(), false, false, false).HasBackgroundColor);

  TextSegment s(10, 8, 1, kRed, kBlue, true, false, true);
  s.ID = "id";
  s.Width = 42.5;
  s.lastFont = "Mono";
  s.lastSize = 11;
  auto c = s.Clone();
  EXPECT_EQ(c->ID, "");
  EXPECT_EQ(c->Offset(), 10);
  EXPECT_EQ(c->Length(), 8);
  EXPECT_EQ(c->Type, 1);
  EXPECT_EQ(c->TextColor, kRed);
  EXPECT_EQ(c->BackgroundColor, kBlue);
  EXPECT_TRUE(c->Bold && c->Underline && !c->Italic && c->HasBackgroundColor);
  EXPECT_EQ(c->Width, 42.5);
  EXPECT_EQ(c->lastFont, "Mono");
  EXPECT_EQ(c->lastSize, 11);

  // Characters 10 to 12 stay and 13 to 17 move to the rest. The width 42.5 was set for all eight
  // characters, so neither part may keep it.
  auto rest = s.SplitAtLength(3);
  EXPECT_EQ(s.Offset(), 10);
  EXPECT_EQ(s.Length(), 3);
  EXPECT_EQ(rest->Offset(), 13);
  EXPECT_EQ(rest->Length(), 5);
  EXPECT_EQ(s.Width, -1);
  EXPECT_EQ(rest->Width, -1);
}

TEST(TextPlaceholder, DefaultFillStrictRangeAndClone) {
  // The run covers characters 4 to 9, with its label at 6 and 7. The default fill goes into a
  // field of its own, so HasBackgroundColor stays false.
  TextPlaceholder p(4, 6, 6, 2, kRed, platform::Color(), false, true, false);
  EXPECT_EQ(p.Type, 4);
  EXPECT_FALSE(p.HasBackgroundColor);
  EXPECT_EQ(p.placeholderBackgroundColor, platform::Color(0xE9, 0xEF, 0xFA, 0));
  EXPECT_EQ(
      TextPlaceholder(0, 1, 0, 1, kRed, kBlue, false, false, false).placeholderBackgroundColor,
      kBlue);
  EXPECT_FALSE(p.InRange(4));
  EXPECT_TRUE(p.InRange(5));
  EXPECT_TRUE(p.InRange(9));
  EXPECT_FALSE(p.InRange(10));

  p.Width = 30;
  // Two characters stay and four go to the rest at offset 6. The label's range is copied as it
  // was, not moved with the split, but into an object of its own.
  auto split = p.SplitAtLength(2); // a placeholder clones into a placeholder
  auto clone = std::dynamic_pointer_cast<TextPlaceholder>(split);
  ASSERT_TRUE(clone);
  EXPECT_NE(clone->textRange, p.textRange);
  EXPECT_EQ(clone->textRange->Offset(), 6);
  EXPECT_EQ(clone->textRange->Length(), 2);
  EXPECT_EQ(clone->placeholderBackgroundColor, p.placeholderBackgroundColor);
  EXPECT_TRUE(clone->Italic);
  EXPECT_EQ(clone->Offset(), 6);
  EXPECT_EQ(clone->Length(), 4);
}

class Line : public ::testing::Test {
protected:
  // Covers everything from the given character to the buffer's end, even across several line ends.
  // Only a final line feed sets the line-end length: 2 after a carriage return, otherwise 1.
  TextLine Make(const std::string &text, int64_t at = 0) {
    buffer.setText(text);
    int64_t n = buffer.Length() - at;
    int64_t delim = 0;
    std::u32string cells = buffer.getCells(at, n);
    if (!cells.empty() && cells.back() == U'\n')
      delim = cells.size() > 1 && cells[cells.size() - 2] == U'\r' ? 2 : 1;
    return TextLine(at, n, delim, 4, 0, -1);
  }
  GapBuffer buffer;
};

TEST_F(Line, PlainSplit) {
  // Each space gets a run of its own, CR LF makes a single run of length 2, and a lone CR inside
  // the line is a line-end run too. Lengths count characters: the first word of the last case is
  // five bytes but has length 3.
  struct Case {
    std::string text;
    std::vector<std::tuple<int64_t, int64_t, int64_t>> runs;
  } cases[] = {
      {"a  b\tc\r\n",
       {{0, 1, 0}, {1, 1, 1}, {2, 1, 1}, {3, 1, 0}, {4, 1, 2}, {5, 1, 0}, {6, 2, 3}}},
      {"abc", {{0, 3, 0}}},
      {"\n", {{0, 1, 3}}},
      {"x\ry", {{0, 1, 0}, {1, 1, 3}, {2, 1, 0}}},
      {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", {{0, 3, 0}, {3, 1, 1}, {4, 1, 0}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    TextLine line = Make(c.text);
    line.ParseLine(buffer, kRed);
    EXPECT_EQ(Runs(line), c.runs);
    for (const auto &w : line.words) {
      EXPECT_EQ(w->TextColor, kRed);
      EXPECT_FALSE(w->HasBackgroundColor);
    }
  }
}

TEST_F(Line, PlainSplitCountsFromTheLinesStart) {
  buffer.setText("first\nse cond");
  TextLine line(6, 7, 0, 4, 0, -1);
  line.ParseLine(buffer, kRed);
  EXPECT_EQ(Runs(line),
            (std::vector<std::tuple<int64_t, int64_t, int64_t>>{{0, 2, 0}, {2, 1, 1}, {3, 4, 0}}));
}

TEST_F(Line, HighlightWithoutADefinitionOrText) {
  BraceSyntax syntax;
  auto ctx = FakeContext();
  TextLine empty(0, 0, 0, 4, 0, -1);
  empty.Context = ctx;
  EXPECT_EQ(empty.Highlight(&syntax, buffer, nullptr, kRed), nullptr);
  EXPECT_EQ(empty.Context, ctx);
  EXPECT_TRUE(empty.words.empty());
  EXPECT_FALSE(empty.highlighted);
  EXPECT_EQ(syntax.highlightCalls, 0);

  TextLine line = Make("a {\n");
  line.Context = ctx;
  line.placeholders.push_back(
      std::make_shared<TextPlaceholder>(0, 1, 0, 1, kRed, kRed, false, false, false));
  // Without a definition the line falls back to the plain split in the given colour: "a", space,
  // "{" and line feed make four runs.
  EXPECT_EQ(line.Highlight(nullptr, buffer, nullptr, kBlue), nullptr);
  EXPECT_EQ(line.Context, ctx);
  EXPECT_FALSE(line.highlighted);
  EXPECT_TRUE(line.placeholders.empty());
  EXPECT_EQ(Runs(line).size(), 4u);
  EXPECT_EQ(line.words[0]->TextColor, kBlue);
}

TEST_F(Line, HighlightDropsTheRunOfTheAddedCarriageReturn) {
  BraceSyntax syntax;
  for (std::string text : {"a/*b\n", "a/*b\r\n", "a/*b"}) {
    SCOPED_TRACE(text);
    TextLine line = Make(text);
    EXPECT_EQ(line.Highlight(&syntax, buffer, nullptr, kRed), syntax.comment);
    EXPECT_EQ(line.Context, syntax.comment);
    EXPECT_TRUE(line.highlighted);
    // One run per character of the line; the added CR's run is gone.
    EXPECT_EQ(int64_t(line.words.size()), line.Length());
    // The symbols come from the line's own text, line end included, without the added CR.
    EXPECT_EQ(syntax.scanned, text);
    EXPECT_EQ(line.LineSymbols, syntax.symbols);
    // A colouring without a definition drops them.
    line.Highlight(nullptr, buffer, nullptr, kRed);
    EXPECT_EQ(line.LineSymbols, nullptr);
  }
}

TEST_F(Line, HighlightGivesTheDefinitionTheLinesUtf8) {
  BraceSyntax syntax;
  // Other characters before, between and after ASCII ones, with the store's gap inside the line
  // (after the inserted "Z"), so the line's text comes from two pieces.
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"ab\xC3\xA9 cd\n", "abZ\xC3\xA9 cd\n"},
      {"\xF0\x9F\x98\x80xy\n", "\xF0\x9F\x98\x80xZy\n"},
      {"xy z\xC3\xA9\n", "xyZ z\xC3\xA9\n"},
      {"abc d\n", "abZc d\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expected);
    buffer.setText(c.text);
    // The position counts characters: in the second case the emoji is character 0 and x is 1, so Z
    // lands before y.
    buffer.insert(int64_t(2), std::string_view("Z"));
    TextLine line(0, buffer.Length(), 1, 4, 0, -1);
    line.Highlight(&syntax, buffer, nullptr, kRed);
    EXPECT_EQ(syntax.scanned, c.expected);
  }
}

TEST_F(Line, IndentationStateAndBlocks) {
  BraceSyntax syntax;
  TextLine line = Make("if {\n");
  // A new line reports a change once; asking clears the flag.
  EXPECT_TRUE(line.ChangedIndentStateAndReset());
  EXPECT_FALSE(line.ChangedIndentStateAndReset());
  EXPECT_FALSE(line.isBlockStart(nullptr));
  EXPECT_FALSE(line.isBlockEnd(nullptr));

  line.UpdateIndentationState(&syntax, "", "if {");
  EXPECT_TRUE(line.isBlockStart(nullptr));
  EXPECT_TRUE(line.isBlockStart(syntax.braces.get()));
  EXPECT_FALSE(line.isBlockStart(syntax.parens.get()));
  EXPECT_EQ(line.blockIndentation(), 1);
  EXPECT_EQ(line.BlockStartRule(), syntax.braces);
  EXPECT_FALSE(line.ChangedIndentStateAndReset());

  // BraceSyntax hands the incoming state on unchanged, so "inTag" is expected on both sides, and
  // the move from empty to "inTag" counts as a change.
  line.UpdateIndentationState(&syntax, "inTag", "if {");
  EXPECT_EQ(line.IndentationStateIn(), "inTag");
  EXPECT_EQ(line.IndentationStateOut(), "inTag");
  EXPECT_TRUE(line.ChangedIndentStateAndReset());
  line.UpdateIndentationState(&syntax, "INTAG", "if {"); // compared without letter case
  EXPECT_FALSE(line.ChangedIndentStateAndReset());

  TextLine empty(0, 0, 0, 4, 0, -1);
  // The line's own length of 0 rules here, even though the text passed ends in a brace; the state
  // is still carried from in to out.
  empty.UpdateIndentationState(&syntax, "", "x{");
  EXPECT_FALSE(empty.isBlockStart(nullptr));
  empty.UpdateIndentationState(&syntax, "s", "");
  EXPECT_EQ(empty.IndentationStateIn(), "s");
  EXPECT_EQ(empty.IndentationStateOut(), "s");
  EXPECT_EQ(empty.BlockStartRule(), nullptr);
}

TEST_F(Line, Placeholders) {
  TextLine line(100, 30, 1, 4, 0, -1);
  EXPECT_EQ(line.NextPlaceholderFromOffset(0), nullptr);
  // The line starts at 100, so this run covers 102 to 106 and matches offsets 103 to 106; the
  // second covers 110 to 113 and matches 111 to 113.
  auto first = std::make_shared<TextPlaceholder>(2, 5, 3, 2, kRed, kRed, false, false, false);
  auto second = std::make_shared<TextPlaceholder>(10, 4, 11, 2, kRed, kRed, false, false, false);
  line.placeholders = {first, second};
  EXPECT_TRUE(line.HasPlaceholders());
  EXPECT_EQ(line.PlaceholderForOffset(102), nullptr); // its first character does not count
  EXPECT_EQ(line.PlaceholderForOffset(103), first);
  EXPECT_EQ(line.PlaceholderForOffset(111), second);
  EXPECT_EQ(line.NextPlaceholderFromOffset(102), second); // one starting exactly there is passed
  EXPECT_EQ(line.NextPlaceholderFromOffset(101), first);
  EXPECT_EQ(line.NextPlaceholderFromOffset(110), nullptr);
}

TEST_F(Line, HighlightedRangesForRunsWithABackground) {
  TextLine line(50, 10, 0, 4, 0, -1);
  std::vector<std::shared_ptr<CharSelection>> list{std::make_shared<CharSelection>(0, 1)};
  line.words = {
      std::make_shared<TextSegment>(0, 2, 0, kRed, platform::Color(), false, false, false)};
  line.AppendHighlightedWords(list, 7);
  EXPECT_EQ(list.size(), 1u);
  line.words.push_back(std::make_shared<TextSegment>(2, 3, 0, kRed, kBlue, false, false, false));
  line.words.push_back(std::make_shared<TextSegment>(5, 1, 1, kRed, kRed, false, false, false));
  // The runs at 2 and 5 become selections at 50 + 2 = 52 and 50 + 5 = 55, both on the line number
  // passed in, 7.
  line.AppendHighlightedWords(list, 7);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1]->Offset(), 52);
  EXPECT_EQ(list[1]->Length(), 3);
  EXPECT_EQ(list[1]->SelectionColor, kBlue);
  EXPECT_EQ(list[2]->Offset(), 55);
  EXPECT_EQ(list[2]->StartLine, 7);
  EXPECT_EQ(list[2]->EndLine, 7);
  EXPECT_TRUE(list[2]->LosesFocus);
}

TEST_F(Line, TabWidthIndentDirtyAndAdoption) {
  TextLine line(0, 5, 1, 4, 3, 2);
  EXPECT_EQ(line.TABCHAR, "    ");
  EXPECT_EQ(line.isContinuedFromLine, 2);
  EXPECT_TRUE(line.visible());
  EXPECT_FALSE(line.folded());
  EXPECT_FALSE(line.isDirty());
  line.words.push_back(std::make_shared<TextSegment>(0, 1));
  line.words[0]->Width = 9;
  line.SetTabWidth(0);
  EXPECT_EQ(line.TABCHAR, "");
  EXPECT_EQ(line.words[0]->Width, -1);

  line.SetNeedsIndentation(true);
  line.Setindent(6);
  EXPECT_FALSE(line.NeedsIndentation());
  EXPECT_EQ(line.VisualIndent(true), 6);
  EXPECT_EQ(line.VisualIndent(false), 0);

  line.SetLength(5);
  EXPECT_FALSE(line.isDirty());
  line.SetLength(6);
  EXPECT_TRUE(line.isDirty());

  TextLine next(0, 2, 0, 4, 0, -1);
  next.words.push_back(std::make_shared<TextSegment>(0, 1));
  // Adopting drops the old runs and shares the attributes object itself, so the icon set on the
  // other line later shows up in this one.
  next.AdoptLine(line);
  EXPECT_TRUE(next.words.empty());
  EXPECT_EQ(next.getAttributes(), line.getAttributes());
  // The aliasing constructor pairs an owned int with a made-up address. Only the pointer is
  // compared and it must never be dereferenced; releasing it frees the int.
  auto icon = std::shared_ptr<platform::Picture>(std::make_shared<int>(0),
                                                 reinterpret_cast<platform::Picture *>(0x3));
  line.Seticon(icon);
  EXPECT_EQ(next.icon(), icon);
  EXPECT_EQ(next.isContinuedFromLine, 2);
  EXPECT_EQ(next.indent(), 0); // not adopted

  // The icon is read through the attributes, so a line without them throws instead of returning
  // null.
  next.setAttributes(nullptr);
  EXPECT_THROW(next.icon(), platform::NilObjectException);
}

} // namespace
