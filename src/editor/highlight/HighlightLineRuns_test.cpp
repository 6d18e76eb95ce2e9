// A line coloured by a definition keeps its runs compactly and makes segment objects only when
// asked: the objects must say exactly what the runs said, placeholders must stay the very objects
// in the line's placeholder list, and highlighted ranges must not depend on which form is held.
#include <gtest/gtest.h>

#include "editor/highlight/HighlightTestSupport.h"
#include "editor/text/CharSelection.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"

namespace {

struct Range {
  int64_t offset, length;
  uint32_t color;
  bool operator==(const Range &) const = default;
};

std::vector<Range> Highlighted(const TextLine &line) {
  std::vector<std::shared_ptr<CharSelection>> list;
  line.AppendHighlightedWords(list, 0);
  std::vector<Range> out;
  for (const auto &s : list)
    out.push_back({s->Offset(), s->Length(), s->SelectionColor.ToInteger()});
  return out;
}

TEST(HighlightLineRuns, ObjectsMadeOnDemandMatchTheRuns) {
  auto def = hltest::Builtin(BuiltinSyntax::Xml);
  ASSERT_TRUE(def);
  const std::string text = "<a>é {#name#} <!-- TODO x --> {#other#}</a>\n";
  GapBuffer buffer;
  buffer.setText(text);
  TextLine line(0, buffer.Length(), 1, 4, 0, -1);
  line.Highlight(def.get(), buffer, nullptr, platform::Color());

  // What the definition makes for the same line, less the run of the added carriage return.
  HighlightRuns expected;
  def->Highlight(text + "\r", expected, nullptr);
  expected.Segments.pop_back();

  ASSERT_NE(line.words.Runs(), nullptr) << "a coloured line holds its runs compactly";
  ASSERT_EQ(line.words.size(), expected.Segments.size());
  ASSERT_EQ(line.placeholders.size(), 2u);
  const auto compactRanges = Highlighted(line);
  ASSERT_FALSE(compactRanges.empty()) << "TODO has a background";

  size_t placeholder = 0;
  for (size_t i = 0; i < expected.Segments.size(); ++i) {
    const HighlightRun &r = expected.Segments[i];
    const TextSegment &w = *line.words[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(w.Offset(), r.Offset);
    EXPECT_EQ(w.Length(), r.Length);
    EXPECT_EQ(w.Type, r.Type);
    EXPECT_EQ(w.TextColor.ToInteger(), r.TextColor);
    EXPECT_EQ(w.BackgroundColor.ToInteger(), r.BackgroundColor);
    EXPECT_EQ(w.HasBackgroundColor, r.BackgroundColor != 0);
    EXPECT_EQ(w.Bold, r.Bold);
    EXPECT_EQ(w.Italic, r.Italic);
    EXPECT_EQ(w.Width, -1);
    if (r.Type == kRunPlaceholder) {
      ASSERT_LT(placeholder, line.placeholders.size());
      EXPECT_EQ(line.words[i].get(), line.placeholders[placeholder++].get());
    }
  }
  EXPECT_EQ(line.words.Runs(), nullptr);
  EXPECT_EQ(Highlighted(line), compactRanges);

  // Objects once made are kept (a measured width stays) until the line is coloured again.
  line.words[0]->Width = 7;
  EXPECT_EQ(line.words[0]->Width, 7);
  line.SetTabWidth(2);
  EXPECT_EQ(line.words[0]->Width, -1);
  line.Highlight(def.get(), buffer, nullptr, platform::Color());
  EXPECT_NE(line.words.Runs(), nullptr);
  EXPECT_EQ(line.words.size(), expected.Segments.size());
}

TEST(HighlightLineRuns, PlainSplitIsCompactToo) {
  GapBuffer buffer;
  buffer.setText("a\tbc  d\r\n");
  TextLine line(0, buffer.Length(), 2, 4, 0, -1);
  line.Highlight(nullptr, buffer, nullptr, platform::Color(1, 2, 3));
  ASSERT_NE(line.words.Runs(), nullptr);
  std::string shape;
  for (const auto &w : line.words)
    shape += std::to_string(w->Type) + ":" + std::to_string(w->Offset()) + "+" +
             std::to_string(w->Length()) + " ";
  EXPECT_EQ(shape, "0:0+1 2:1+1 0:2+2 1:4+1 1:5+1 0:6+1 3:7+2 ");
  EXPECT_EQ(line.words[0]->TextColor, platform::Color(1, 2, 3));
  // Adding a segment by hand turns the list into objects and keeps what was there.
  line.words.push_back(std::make_shared<TextSegment>(9, 1));
  EXPECT_EQ(line.words.size(), 8u);
  line.words.pop_back();
  EXPECT_EQ(line.words.back()->Type, kSegmentLineEnd);
}

// A line is handed to the definition as UTF-8 made from the text store's cells, sixteen at a
// time where it can: other characters anywhere in a block, or past it, give the same runs as
// colouring the line's own UTF-8.
TEST(HighlightLineRuns, LinesWithOtherCharactersAnywhereColourAsTheirText) {
  auto def = hltest::Builtin(BuiltinSyntax::ObjectiveC);
  ASSERT_TRUE(def);
  for (const std::string other : {"\u00e9", "\U0001D11E", "\u4e2d"}) {
    for (size_t at : {0, 1, 15, 16, 17, 31, 32, 40}) {
      std::string text = "if (x) { return \"abc def\"; } // done and more words here";
      text.insert(std::min(at, text.size()), other);
      SCOPED_TRACE(text);
      GapBuffer buffer;
      buffer.setText(text + "\n");
      TextLine line(0, buffer.Length(), 1, 4, 0, -1);
      line.Highlight(def.get(), buffer, nullptr, platform::Color());
      HighlightRuns expected;
      def->Highlight(text + "\n\r", expected, nullptr);
      expected.Segments.pop_back();
      ASSERT_EQ(line.words.size(), expected.Segments.size());
      for (size_t k = 0; k < expected.Segments.size(); ++k) {
        EXPECT_EQ(line.words[k]->Offset(), expected.Segments[k].Offset) << k;
        EXPECT_EQ(line.words[k]->Length(), expected.Segments[k].Length) << k;
        EXPECT_EQ(line.words[k]->TextColor.ToInteger(), expected.Segments[k].TextColor) << k;
      }
    }
  }
}

std::string Shape(TextLine &line) {
  std::string out;
  for (const auto &w : line.words)
    out += std::to_string(w->Offset()) + "+" + std::to_string(w->Length()) + ":" +
           std::to_string(w->TextColor.ToInteger()) + " ";
  return out;
}

// Colouring in a line table keeps a line's runs and contexts in the table's own record when the
// line has no object, and only a line with placeholders or symbols gets one. What the table holds
// must be what an object coloured from the same context holds, through edits that join and
// re-make recorded lines, and when an object is made for a recorded line.
TEST(HighlightLineRuns, TableKeepsColouringOfLinesWithoutObjects) {
  auto def = hltest::Builtin(BuiltinSyntax::Xml);
  ASSERT_TRUE(def);
  const std::string text = "<a>\n<!-- open\nstill comment\nclosed --> <b>\n"
                           "<c id=\"sym\">x</c>\n{#hole#} y\n<d>\n<e>&amp;</e>\nlast";
  auto buffer = std::make_shared<GapBuffer>();
  buffer->setText(text);
  auto lines = std::make_shared<LineManager>(buffer, 4);
  lines->setText(buffer->Length());
  const int64_t count = lines->Count();
  ASSERT_EQ(count, 9);

  // The reference: a line object of its own for each line, coloured in order.
  std::vector<std::unique_ptr<TextLine>> reference;
  std::shared_ptr<HighlightContext> open;
  int64_t needObjects = 0;
  for (int64_t i = 0; i < count; ++i) {
    reference.push_back(std::make_unique<TextLine>(lines->LineOffset(i), lines->LineLength(i),
                                                   lines->LineDelimiterLength(i), 4, 0, -1));
    open = reference.back()->Highlight(def.get(), *buffer, open, platform::Color());
    if (reference.back()->HasPlaceholders() || reference.back()->LineSymbols)
      ++needObjects;
  }
  ASSERT_EQ(needObjects, 2) << "the line with an id and the line with a placeholder";

  for (int64_t i = 0; i < count; ++i)
    EXPECT_EQ(lines->HighlightLine(i, def.get(), *buffer, lines->LineContext(i - 1),
                                   platform::Color()),
              reference[size_t(i)]->Context)
        << i;
  EXPECT_EQ(lines->LineObjectCount(), needObjects);
  EXPECT_EQ(lines->ColourRecordCount(), count - needObjects);
  // Colouring the lines again and again leaves the shared store of runs no bigger than a bound.
  const int64_t live = lines->RunStoreSize();
  for (int pass = 0; pass < 500; ++pass)
    for (int64_t i = 0; i < count; ++i)
      lines->HighlightLine(i, def.get(), *buffer, lines->LineContext(i - 1), platform::Color());
  EXPECT_LE(lines->RunStoreSize(), live + 4096 + 64);
  for (int64_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(lines->IsLineHighlighted(i));
    EXPECT_EQ(lines->LineContext(i), reference[size_t(i)]->Context);
    EXPECT_TRUE(lines->IsLineColouredFrom(i, reference[size_t(i)]->StartContext));
  }
  EXPECT_NE(lines->LineContext(1), nullptr) << "the comment stays open";
  EXPECT_FALSE(lines->IsLineColouredFrom(2, nullptr));

  // An object made for a recorded line takes over its colouring.
  auto made = lines->getLine(2);
  EXPECT_EQ(lines->ColourRecordCount(), count - needObjects - 1);
  EXPECT_TRUE(made->highlighted);
  EXPECT_EQ(made->StartContext, reference[2]->StartContext);
  EXPECT_EQ(made->Context, reference[2]->Context);
  EXPECT_EQ(Shape(*made), Shape(*reference[2]));
  EXPECT_EQ(lines->getLine(5)->placeholders.size(), 1u);
  EXPECT_NE(lines->getLine(4)->LineSymbols, nullptr);

  // Joining two recorded lines (the line end of "<d>" goes) leaves the joined line with the
  // context the lower one ended in, and drops the lower one's record.
  const int64_t recordsBefore = lines->ColourRecordCount();
  const int64_t end = lines->LineOffset(6) + lines->LineLength(6) - 1;
  buffer->replace(end, 1, "");
  lines->replace(end, 1, std::string_view(), true);
  EXPECT_EQ(lines->Count(), count - 1);
  EXPECT_EQ(lines->LineContext(6), reference[7]->Context);
  EXPECT_EQ(lines->ColourRecordCount(), recordsBefore - 2);
  EXPECT_TRUE(lines->HasLineObject(6));
  // A typed character inside a recorded line keeps the others as they were.
  const int64_t at = lines->LineOffset(0) + 1;
  buffer->replace(at, 0, "z");
  lines->insert(at, std::string_view("z"), true);
  EXPECT_TRUE(lines->IsLineHighlighted(3));
  EXPECT_EQ(lines->LineContext(1), reference[1]->Context);

  lines->clear();
  EXPECT_EQ(lines->ColourRecordCount(), 0);
  EXPECT_EQ(lines->LineObjectCount(), 0);
}

} // namespace
