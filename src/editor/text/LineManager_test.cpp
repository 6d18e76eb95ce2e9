#include "editor/text/LineManager.h"

#include <gtest/gtest.h>

#include "editor/text/EditorTestDouble.h"
#include "editor/text/TextModelTestSupport.h"

namespace {

std::vector<std::tuple<int64_t, int64_t, int64_t>> Runs(const TextLine &line) {
  std::vector<std::tuple<int64_t, int64_t, int64_t>> out;
  for (const auto &w : line.words)
    out.emplace_back(w->Offset(), w->Length(), w->Type);
  return out;
}

using Kinds = std::vector<int64_t>;
constexpr int64_t kCount = LineManager::LineCountChangedMessage;
constexpr int64_t kChanged = LineManager::LinesChangedMessage;
constexpr int64_t kLongest = LineManager::MaxLineLengthChangedMessage;
constexpr int64_t kSymbols = LineManager::LineSymbolsRemovedMessage;

class LineTable : public ::testing::Test {
protected:
  void SetUp() override {
    MessageCenter::ResetForTesting();
    editor = EditorTestDouble::Make();
  }
  void TearDown() override {
    editor->Close();
    MessageCenter::ResetForTesting();
  }
  LineManager &lines() { return *editor->lines(); }
  void Load(std::string_view text) {
    editor->SetText(text);
    editor->Messages.clear();
  }
  void GiveSymbols(int64_t line) {
    auto symbols = std::make_shared<LineSymbolDictionary>();
    (*symbols)["name"] = nullptr;
    lines().getLine(line)->LineSymbols = symbols;
  }
  std::shared_ptr<EditorTestDouble> editor;
};

TEST_F(LineTable, SplitsOnEveryKindOfLineEnd) {
  struct Case {
    const char *text;
    std::vector<LineTuple> lines;
    const char *ending;
  } cases[] = {
      {"", {{0, 0, 0}}, "\r"},
      {"a\r\nb", {{0, 3, 2}, {3, 1, 0}}, "\r\n"},
      {"a\n", {{0, 2, 1}, {2, 0, 0}}, "\n"},
      {"a\rb\nc", {{0, 2, 1}, {2, 2, 1}, {4, 1, 0}}, "\r"},
      {"\n\n", {{0, 1, 1}, {1, 1, 1}, {2, 0, 0}}, "\n"},
      {"x\r", {{0, 2, 1}, {2, 0, 0}}, "\r"},
      {"\xC3\xA9\xF0\x9F\x98\x80\nz", {{0, 3, 1}, {3, 1, 0}}, "\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    editor->SetText(c.text);
    EXPECT_EQ(LinesOf(lines()), c.lines);
    EXPECT_EQ(lines().lineEnding, c.ending);
  }
}

TEST_F(LineTable, EmptyTextHasNoLongestLine) {
  editor->SetText("");
  EXPECT_EQ(lines().Count(), 1);
  EXPECT_EQ(lines().getLongestLine(), nullptr);
  ASSERT_FALSE(editor->Messages.empty());
  EXPECT_EQ(editor->Messages.back().kind, kLongest);
  EXPECT_EQ(editor->Messages.back().info2.AsInteger(), -1);
}

TEST_F(LineTable, SetTextReportsLinesThenCountThenLongest) {
  editor->SetText("ab\nabcd\nx");
  // Each new longest line during the build, then all lines, the count and the longest again.
  EXPECT_EQ(editor->LineTableKinds(), (Kinds{kLongest, kLongest, kChanged, kCount, kLongest}));
  EXPECT_EQ(editor->Messages[2].info2.AsInteger(), 0);
  EXPECT_EQ(editor->Messages[2].info3.AsInteger(), 3);
  EXPECT_EQ(editor->Messages[3].info2.AsInteger(), 3);
  EXPECT_EQ(editor->Messages[4].info2.AsInteger(), 1);
  EXPECT_EQ(lines().LongestLineIdx(), 1);
}

TEST_F(LineTable, LineNumberForOffset) {
  Load("ab\ncd\n");
  EXPECT_EQ(lines().getLineNumberForOffset(0, 0), 0);
  EXPECT_EQ(lines().getLineNumberForOffset(2, 0), 0);
  EXPECT_EQ(lines().getLineNumberForOffset(3, 0), 1); // just after a line end: the next line
  EXPECT_EQ(lines().getLineNumberForOffset(6, 0), 2); // TextLength: the last line
  LineManager empty(std::make_shared<GapBuffer>(), 4);
  EXPECT_EQ(empty.getLineNumberForOffset(0, 0), 0);
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(empty.getLine(0), nullptr);
}

TEST_F(LineTable, TypingACharacterKeepsTheLineAndMovesTheRest) {
  Load("ab\ncd\nef");
  auto line = lines().getLine(1);
  editor->Replace(4, 0, "X");
  EXPECT_EQ(lines().getLine(1), line);
  EXPECT_EQ(LinesOf(lines()), (std::vector<LineTuple>{{0, 3, 1}, {3, 4, 1}, {7, 2, 0}}));
  EXPECT_TRUE(line->isDirty());
  EXPECT_EQ(editor->LineTableKinds(), (Kinds{kChanged, kLongest}));
  EXPECT_EQ(editor->Messages[0].info2.AsInteger(), 1);
  EXPECT_EQ(editor->Messages[0].info3.AsInteger(), 1);

  GiveSymbols(1);
  editor->Messages.clear();
  editor->Replace(5, 1, "");
  EXPECT_EQ(lines().getLine(1), line);
  // It was the longest line and got shorter: the table looks for the longest again.
  EXPECT_EQ(editor->LineTableKinds(), (Kinds{kSymbols, kChanged, kLongest}));
  auto removed = editor->Messages[0].info2.AsObject<LineManager::LineSet>();
  ASSERT_TRUE(removed);
  EXPECT_EQ(*removed, LineManager::LineSet{line});
  EXPECT_EQ(LinesOf(lines()), (std::vector<LineTuple>{{0, 3, 1}, {3, 3, 1}, {6, 2, 0}}));
}

TEST_F(LineTable, InsertingALineEndSplitsTheLine) {
  Load("abcd\nxy");
  editor->Replace(2, 0, "\n");
  EXPECT_EQ(LinesOf(lines()), (std::vector<LineTuple>{{0, 3, 1}, {3, 3, 1}, {6, 2, 0}}));
  EXPECT_TRUE(lines().IsLineDirty(0));
  EXPECT_FALSE(lines().IsLineDirty(1));
  Kinds kinds = editor->LineTableKinds();
  ASSERT_GE(kinds.size(), 2u);
  EXPECT_EQ(kinds.back(), kCount);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kChanged), 1);
}

TEST_F(LineTable, PastingIntoALineRemakesItUnmarked) {
  Load("abcd\nxy");
  auto before = lines().getLine(0);
  editor->Replace(1, 0, "PQ");
  EXPECT_NE(lines().getLine(0), before);
  EXPECT_FALSE(lines().IsLineDirty(0));
  EXPECT_EQ(LinesOf(lines()), (std::vector<LineTuple>{{0, 7, 1}, {7, 2, 0}}));
  editor->Replace(1, 0, "Z");
  EXPECT_TRUE(lines().IsLineDirty(0));
}

TEST_F(LineTable, DeletingALineEndJoinsTheLines) {
  Load("ab\r\ncd\nef");
  editor->Replace(2, 2, "");
  EXPECT_EQ(LinesOf(lines()), (std::vector<LineTuple>{{0, 5, 1}, {5, 2, 0}}));
  EXPECT_EQ(editor->LineTableKinds().back(), kCount);
}

// The text store drops a length that runs past the end only up to the end; handed the same
// length, the table must follow it and still cover the text.
TEST_F(LineTable, ARemovalPastTheEndDropsOnlyToTheEnd) {
  struct Case {
    const char *text;
    int64_t offset;
    std::vector<LineTuple> lines;
  } cases[] = {
      {"0123456789", 0, {{0, 0, 0}}},
      {"ab\ncd", 1, {{0, 1, 0}}},
      {"ab\ncd\n", 3, {{0, 3, 1}, {3, 0, 0}}},
      {"ab\r\ncd\nef", 5, {{0, 4, 2}, {4, 1, 0}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    Load(c.text);
    ASSERT_TRUE(editor->Buffer->remove(c.offset, 1000));
    lines().remove(c.offset, 1000);
    EXPECT_EQ(LinesOf(lines()), c.lines);
  }
}

TEST_F(LineTable, LongestLine) {
  Load("abc\nxyz\nq");
  EXPECT_EQ(lines().LongestLineIdx(), 0); // equal lengths: the lower index
  editor->Replace(8, 0, "\n1234567");
  EXPECT_EQ(lines().LongestLineIdx(), 3);
  // Lines inserted or removed before it move the record with the line (the scroll range is
  // measured from it).
  editor->Replace(0, 0, "\n\n");
  EXPECT_EQ(lines().LongestLineIdx(), 5);
  editor->Replace(0, 1, "");
  EXPECT_EQ(lines().LongestLineIdx(), 4);
  editor->Replace(lines().LineOffset(1), lines().LineLength(1) + lines().LineLength(2), "");
  EXPECT_EQ(lines().LongestLineIdx(), 2);
  EXPECT_EQ(lines().getLongestLine()->Length(), 8);
  editor->Replace(lines().LineOffset(2), 0, "a\nbb\n");
  EXPECT_EQ(lines().LongestLineIdx(), 4);
  EXPECT_EQ(lines().getLongestLine()->Length(), 8);
  editor->Messages.clear();
  // Removing the longest line itself makes the table look again.
  editor->Replace(lines().LineOffset(4), lines().LineLength(4), "");
  Kinds kinds = editor->LineTableKinds();
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), kLongest), kinds.end());
  EXPECT_EQ(lines().getLongestLine()->Length(), 3); // "bb" and its line end
}

TEST_F(LineTable, ClearingReportsSymbolsQueuedOnlyForLongRanges) {
  Load("a\nb\nc");
  GiveSymbols(2);
  lines().clear();
  EXPECT_EQ(editor->LineTableKinds(), (Kinds{kSymbols}));
  EXPECT_EQ(MessageCenter::QueuedCount(), 0u);

  Load("a\nb\nc\nd");
  GiveSymbols(0);
  lines().clear();
  EXPECT_TRUE(editor->LineTableKinds().empty());
  EXPECT_EQ(MessageCenter::QueuedCount(), 1u);
  EXPECT_TRUE(MessageCenter::isMessageInQueue(&lines(), 1, kSymbols));

  MessageCenter::ResetForTesting();
  MessageCenter::registerForMessage(editor, editor->lines());
  Load("a\nb\nc\nd");
  lines().clear();
  EXPECT_TRUE(editor->LineTableKinds().empty());
  EXPECT_EQ(MessageCenter::QueuedCount(), 0u);
}

TEST_F(LineTable, EditingAFoldedBlocksFirstLineAtItsEndUnfolds) {
  BraceSyntax syntax;
  for (bool atEnd : {true, false}) {
    SCOPED_TRACE(atEnd);
    Load("if {\n  a\n}\nz");
    MarkBlocks(lines(), syntax);
    ASSERT_EQ(lines().toggleLineFolding(0), 0);
    ASSERT_FALSE(lines().IsLineVisible(1));
    // At the end of the text, before the line end; or inside it. Both re-make the line.
    editor->Replace(atEnd ? 4 : 1, 0, "xy");
    EXPECT_EQ(lines().IsLineVisible(1), atEnd);
    EXPECT_EQ(lines().IsLineVisible(2), atEnd);
    EXPECT_FALSE(lines().IsLineFolded(0));
  }
}

// A multi-line edit must re-make only the lines it touches: the lines after it keep their
// objects, icons and state, also when the edit's end equals the new text length.
TEST_F(LineTable, MultiLineEditLeavesTheFollowingLinesAlone) {
  Load("ab\ncd\nef\ngh");
  auto last = lines().getLine(3);
  auto icon = std::shared_ptr<platform::Picture>(std::make_shared<int>(7),
                                                 reinterpret_cast<platform::Picture *>(0x1));
  last->Seticon(icon);
  last->Setindent(5);
  editor->Replace(1, 5, ""); // "aef\ngh": the new length 6 equals the edit's old end
  EXPECT_EQ(LinesOf(lines()), (std::vector<LineTuple>{{0, 4, 1}, {4, 2, 0}}));
  EXPECT_EQ(lines().getLine(1), last);
  EXPECT_EQ(last->icon(), icon);
  EXPECT_EQ(last->indent(), 5);
  EXPECT_FALSE(lines().IsLineDirty(1));
}

// The context open at the end of the replaced lines goes onto the last re-made line, so that the
// highlighter sees it change and colours the lines below again.
TEST_F(LineTable, RemadeLinesCarryTheOldEndContext) {
  Load("a /* x\nb\nc */\nd");
  auto open = FakeContext(), other = FakeContext();
  lines().getLine(0)->Context = open;
  lines().getLine(1)->Context = other;
  editor->Messages.clear();
  editor->Replace(6, 0, "*/"); // a pure insertion at the end of line 0
  EXPECT_EQ(lines().getLine(0)->Context, open);
  // The re-made line is reported, and again once it carries the context.
  std::vector<std::pair<int64_t, int64_t>> changed;
  for (const auto &m : editor->Messages)
    if (m.kind == kChanged)
      changed.emplace_back(m.info2.AsInteger(), m.info3.AsInteger());
  EXPECT_EQ(changed, (std::vector<std::pair<int64_t, int64_t>>{{0, 1}, {0, 1}}));

  // Replacing lines 0..1 by three lines: the last of them gets line 1's context.
  editor->Replace(0, 10, "p\nq\nr");
  ASSERT_EQ(lines().Count(), 5);
  EXPECT_EQ(lines().getLine(2)->Context, other);
  EXPECT_EQ(lines().getLine(0)->Context, nullptr);
}

// Deleting one line end keeps the first line's object; it now ends where the second line ended
// and takes that line's context, whether or not it had one of its own.
TEST_F(LineTable, AJoinByOneDeletedLineEndTakesTheJoinedLinesContext) {
  auto open = FakeContext(), own = FakeContext();
  struct Case {
    std::shared_ptr<HighlightContext> first, second;
  } cases[] = {{nullptr, open}, {own, nullptr}, {own, open}};
  for (const auto &c : cases) {
    Load("// c\n/* d\ne");
    auto first = lines().getLine(0);
    first->Context = c.first;
    lines().getLine(1)->Context = c.second;
    editor->Replace(4, 1, ""); // the line feed of line 0
    ASSERT_EQ(lines().Count(), 2);
    EXPECT_EQ(lines().getLine(0), first); // the quick path: the same object
    EXPECT_EQ(first->Context, c.second);
  }
}

TEST_F(LineTable, AttributesTravelWithUndo) {
  Load("one\ntwo\nthree");
  auto attributes = lines().getAttributesOfLinesInRange(2, 5); // lines 0 and 1
  ASSERT_EQ(attributes.size(), 2u);
  EXPECT_EQ(attributes[1], lines().getLine(1)->getAttributes());
  auto icon = std::shared_ptr<platform::Picture>(std::make_shared<int>(1),
                                                 reinterpret_cast<platform::Picture *>(0x2));
  lines().getLine(1)->Seticon(icon);
  editor->Replace(2, 5, "");         // the edit
  editor->Replace(2, 0, "e\ntwo\n"); // its undo puts the text back
  lines().setAttributesOfLinesInRange(2, 5, attributes);
  EXPECT_EQ(lines().getLine(1)->icon(), icon);
  EXPECT_THROW(lines().setAttributesOfLinesInRange(0, 9, {attributes[0]}),
               platform::OutOfBoundsException);
  EXPECT_EQ(lines().getLine(0)->getAttributes(), attributes[0]); // updated before the failure
}

TEST_F(LineTable, LinesInRangeIncludeALineStartingAtTheEnd) {
  Load("aaa\nbbb\nccc");
  EXPECT_EQ(lines().getAttributesOfLinesInRange(0, 4).size(), 2u);
  EXPECT_EQ(lines().getAttributesOfLinesInRange(0, 3).size(), 1u);
  EXPECT_EQ(lines().getAttributesOfLinesInRange(5, 0).size(), 1u);
}

TEST_F(LineTable, TabWidthReachesEveryLineAndClearDirty) {
  Load("a\tb\nc");
  auto line = lines().getLine(0);
  line->ParseLine(*editor->Buffer, platform::Color());
  line->words[0]->Width = 12;
  lines().SetTabWidth(2);
  EXPECT_EQ(line->TABCHAR, "  ");
  EXPECT_EQ(line->words[0]->Width, -1);
  EXPECT_EQ(lines().getLine(1)->TABCHAR, "  ");
  editor->Replace(0, 0, "x");
  EXPECT_TRUE(lines().IsLineDirty(0));
  lines().clearDirtyLines();
  EXPECT_FALSE(line->isDirty());
}

TEST_F(LineTable, LineObjectsAreMadeOnlyWhenAskedFor) {
  std::string text;
  for (int i = 0; i < 1000; ++i)
    text += "line " + std::to_string(i) + "\n";
  Load(text);
  EXPECT_EQ(lines().LineObjectCount(), 0);
  auto line = lines().getLine(500);
  EXPECT_EQ(lines().LineObjectCount(), 1);
  EXPECT_EQ(lines().getLine(500), line);
  editor->Replace(0, 0, "\n\n");
  EXPECT_EQ(lines().getLine(502), line); // it moved with its line
  EXPECT_EQ(line->Offset(), 2 + 500 * 9 - 10 * 1 - 100 * 1);
  EXPECT_EQ(editor->Buffer->getText(line->Offset(), line->Length()), "line 500\n");
  editor->lines()->clear();
  EXPECT_EQ(line->Manager(), nullptr); // taken out: it keeps its last values
  EXPECT_EQ(line->Length(), 9);
}

// A definition that colours in compact runs, one run per character: "/*" opens a context and "*/"
// closes it, a line with "#" has a symbol, and "!" makes the colouring fail after the runs before
// it were handed over.
class CompactFake : public BraceSyntax, public CompactLineSyntax {
public:
  CompactLineSyntax *CompactColouring() override { return this; }
  std::shared_ptr<HighlightContext>
  HighlightCompact(std::string_view, TextSegmentList &,
                   std::vector<std::shared_ptr<TextPlaceholder>> &,
                   const std::shared_ptr<HighlightContext> &) override {
    throw std::logic_error("the table colours into its own store");
  }
  std::shared_ptr<HighlightContext>
  HighlightCompact(std::string_view text, const KeepRuns &keep,
                   std::vector<std::shared_ptr<TextPlaceholder>> &,
                   const std::shared_ptr<HighlightContext> &open) override {
    std::vector<TextRun> runs;
    std::shared_ptr<HighlightContext> ctx = open;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '!') {
        keep(runs.data(), runs.size());
        throw std::runtime_error("failed");
      }
      TextRun r;
      r.Offset = uint32_t(i);
      r.Length = 1;
      r.Type = text[i] == '\r' || text[i] == '\n' ? kSegmentLineEnd : kSegmentText;
      runs.push_back(r);
      if (text.substr(i, 2) == "/*")
        ctx = comment;
      else if (text.substr(i, 2) == "*/")
        ctx = nullptr;
    }
    keep(runs.data(), runs.size());
    return ctx;
  }
  std::shared_ptr<LineSymbolDictionary> ScanSymbols(std::string_view text) override {
    if (text.find('#') == std::string_view::npos)
      return nullptr;
    return BraceSyntax::ScanSymbols(text);
  }
};

// A table colours a line that has no object into a record of its own; a line with symbols, a
// failed colouring and colouring without a definition leave an object, as colouring in one does.
TEST_F(LineTable, ColouringKeepsRecordsForLinesWithoutObjects) {
  CompactFake syntax;
  Load("a\n/* b\nc #\nd!\ne*/\nf");
  auto &buffer = *editor->Buffer;
  for (int64_t i = 0; i < lines().Count(); ++i) {
    auto colour = [&] {
      return lines().HighlightLine(i, &syntax, buffer, lines().LineContext(i - 1),
                                   platform::Color());
    };
    if (i == 3)
      EXPECT_THROW(colour(), std::runtime_error);
    else
      colour();
  }
  EXPECT_EQ(lines().ColourRecordCount(), 4);
  EXPECT_EQ(lines().LineObjectCount(), 2);
  for (int64_t i : {0, 1, 4, 5}) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(lines().HasLineObject(i));
    EXPECT_TRUE(lines().IsLineHighlighted(i));
  }
  EXPECT_EQ(lines().LineContext(1), syntax.comment);
  EXPECT_TRUE(lines().IsLineColouredFrom(2, syntax.comment));
  EXPECT_FALSE(lines().IsLineColouredFrom(2, nullptr));
  EXPECT_NE(lines().getLine(2)->LineSymbols, nullptr);
  EXPECT_EQ(lines().LineContext(2), syntax.comment);

  // The failed line keeps the runs made before the failure, and is not coloured.
  auto failed = lines().getLine(3);
  EXPECT_FALSE(lines().IsLineHighlighted(3));
  EXPECT_EQ(Runs(*failed), (std::vector<std::tuple<int64_t, int64_t, int64_t>>{{0, 1, 0}}));
  EXPECT_EQ(failed->StartContext, syntax.comment);
  // Line 4 went on from the context line 3 had (none): its "*/" closes nothing.
  EXPECT_TRUE(lines().IsLineColouredFrom(4, nullptr));

  // An object made for a record takes its runs, less the carriage return's.
  EXPECT_EQ(Runs(*lines().getLine(1)), (std::vector<std::tuple<int64_t, int64_t, int64_t>>{
                                           {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 3}}));
  EXPECT_TRUE(lines().getLine(1)->highlighted);
  EXPECT_EQ(lines().ColourRecordCount(), 3);

  // Without a definition the line is split into words in its object.
  lines().HighlightLine(5, nullptr, buffer, nullptr, platform::Color());
  EXPECT_TRUE(lines().HasLineObject(5));
  EXPECT_FALSE(lines().IsLineHighlighted(5));
  EXPECT_EQ(lines().ColourRecordCount(), 2);
}

// The record table start-up reserves serves the first big file coloured, and a closed file's
// table serves the next; small files and a second big file open at the same time get tables of
// their own, so the reserve is kept for the file that needs it.
TEST_F(LineTable, AReservedRecordTableServesOneBigFileAtATime) {
  CompactFake syntax;
  // A size that no other table here has, so that the table that comes back is this one.
  constexpr int64_t kReserved = 20011;
  LineManager::ReserveRunStore(0, size_t(kReserved));
  auto coloured = [&](const std::string &text) {
    auto e = EditorTestDouble::Make();
    e->SetText(text);
    auto table = e->lines();
    for (int64_t i = 0; i < table->Count(); ++i)
      table->HighlightLine(i, &syntax, *e->Buffer, table->LineContext(i - 1), platform::Color());
    EXPECT_EQ(table->ColourRecordCount(), table->Count());
    return e;
  };
  std::string big = "x;";
  for (int i = 1; i < 12000; ++i)
    big += "\nx;";
  auto first = coloured(big);
  EXPECT_EQ(first->lines()->ColourRecordCapacity(), kReserved);
  auto second = coloured(big);
  EXPECT_LT(second->lines()->ColourRecordCapacity(), kReserved);
  first->Close();
  first.reset();
  auto small = coloured("a\nb\nc");
  EXPECT_LT(small->lines()->ColourRecordCapacity(), 100);
  auto third = coloured(big);
  EXPECT_EQ(third->lines()->ColourRecordCapacity(), kReserved);
  for (auto &e : {second, small, third})
    e->Close();
}

} // namespace

// Shortening the longest line again and again (as Replace All does down the text) finds the
// first of the longest lines each time, also when the longest lies before the old one.
TEST_F(LineTable, TheLongestLineFollowsShorteningsDownAndUpTheText) {
  Load("aaaa\naaaa\naa\naaaa\n");
  ASSERT_EQ(lines().LongestLineIdx(), 0);
  struct Step {
    int64_t offset, length;
    int64_t longest;
  } steps[] = {
      {0, 1, 1},  // line 0 shorter: line 1 is the first of the longest now
      {4, 1, 3},  // line 1 shorter: only line 3 is left at four
      {11, 2, 0}, // line 3 down to two: line 0 and 1 lead at three, the first wins
  };
  for (const auto &s : steps) {
    editor->Replace(s.offset, s.length, "");
    EXPECT_EQ(lines().LongestLineIdx(), s.longest) << "after removing at " << s.offset;
  }
}
