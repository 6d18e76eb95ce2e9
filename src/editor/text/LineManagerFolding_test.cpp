/*
 * Checks how folding hides lines in a line table and how the table then converts between visible
 * rows and lines. Each test loads rows, has their braces marked as blocks, folds or edits through
 * the editor, and compares the outcome with the visibility of the individual lines. A row is a
 * zero-based position among the visible lines: getNumberOfLinesNeededToView turns a row into a
 * line, and getNumberOfVisibleLinesUpToLine turns a line into a row. Several tests ask for rows
 * before changing anything, so that values cached earlier would show up if they went stale.
 */
#include <gtest/gtest.h>

#include <random>

#include "editor/text/EditorTestDouble.h"
#include "editor/text/TextModelTestSupport.h"

namespace {

class Folding : public ::testing::Test {
protected:
  void SetUp() override {
    // Message state is static and outlives a test, so it is reset on both sides of each one.
    MessageCenter::ResetForTesting();
    editor = EditorTestDouble::Make();
  }
  void TearDown() override {
    editor->Close();
    MessageCenter::ResetForTesting();
  }
  // One line per entry; blocks from the BraceSyntax markers.
  void Load(const std::vector<std::string> &rows) {
    std::string text;
    // The last row gets no line feed, because a trailing one would add an empty line and Count()
    // would no longer equal rows.size().
    for (size_t i = 0; i < rows.size(); ++i)
      text += rows[i] + (i + 1 < rows.size() ? "\n" : "");
    editor->SetText(text);
    MarkBlocks(*editor->lines(), syntax);
    // Loading sends messages of its own; dropping them lets a test compare the list with exactly
    // what its own calls caused.
    editor->Messages.clear();
  }
  // Asks each line in turn instead of using invisibleLines(), so the two can be checked against
  // each other.
  std::vector<int64_t> Hidden() {
    std::vector<int64_t> out;
    for (int64_t i = 0; i < lines().Count(); ++i)
      if (!lines().IsLineVisible(i))
        out.push_back(i);
    return out;
  }
  LineManager &lines() { return *editor->lines(); }
  BraceSyntax syntax;
  std::shared_ptr<EditorTestDouble> editor;
};

// These rows hold no braces, so a test gets blocks only where it overwrites entries.
std::vector<std::string> Numbered(int count) {
  std::vector<std::string> rows;
  for (int i = 0; i < count; ++i)
    rows.push_back("l" + std::to_string(i));
  return rows;
}

TEST_F(Folding, FoldingABlockHidesItsLinesThroughTheEnd) {
  auto rows = Numbered(25);
  rows[10] = "f {";
  rows[20] = "}";
  Load(rows);
  EXPECT_EQ(lines().nextBlockEndLine(10, false), 20);
  EXPECT_EQ(lines().previousBlockStartLine(20, false), 10);
  EXPECT_EQ(lines().toggleLineFolding(10), 10);
  EXPECT_TRUE(lines().IsLineFolded(10));
  EXPECT_TRUE(lines().IsLineVisible(10));
  EXPECT_EQ(Hidden().size(), 10u);
  EXPECT_EQ(Hidden().front(), 11);
  EXPECT_EQ(Hidden().back(), 20);
  EXPECT_EQ(lines().invisibleLines(), 10);
  EXPECT_EQ(editor->LineTableKinds(), (std::vector<int64_t>{LineManager::LineCountChangedMessage}));
  EXPECT_EQ(lines().toggleLineFolding(20), 10); // from the end line: the same block, unfolded
  EXPECT_TRUE(Hidden().empty());
  EXPECT_EQ(lines().invisibleLines(), 0);
}

TEST_F(Folding, NestedBlocksOfTheSameRuleStayFolded) {
  Load({"a {", "b {", "c", "}", "d (", "e", ")", "}", "z"});
  ASSERT_EQ(lines().toggleLineFolding(1), 1); // inner block
  ASSERT_EQ(lines().toggleLineFolding(4), 4); // a block of the other rule
  ASSERT_EQ(lines().toggleLineFolding(0), 0);
  EXPECT_EQ(Hidden(), (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7}));
  ASSERT_EQ(lines().toggleLineFolding(0), 0);
  // The folded inner block of the same rule keeps its lines hidden; the other rule is not tracked.
  EXPECT_EQ(Hidden(), (std::vector<int64_t>{2, 3}));
  EXPECT_TRUE(lines().IsLineFolded(1));
}

TEST_F(Folding, BlocksThatCannotFold) {
  Load({"a {", "b", "c", "x"});
  EXPECT_EQ(lines().toggleLineFolding(0), -1); // no end
  EXPECT_EQ(lines().toggleLineFolding(1), -1); // neither start nor end
  // A line number past the table gives -1 here, whereas the row conversion and revealLine throw
  // for one.
  EXPECT_EQ(lines().toggleLineFolding(9), -1);
  EXPECT_TRUE(editor->Messages.empty());
  EXPECT_EQ(lines().nextBlockEndLine(1, false), -1);
  Load({"}", "x"});
  EXPECT_EQ(lines().toggleLineFolding(0), -1); // no start
  EXPECT_EQ(lines().previousBlockStartLine(0, false), -1);
}

TEST_F(Folding, AnyLineSearchesCrossOtherBlocks) {
  Load({"a {", "b {", "c", "}", "d", "}"});
  EXPECT_EQ(lines().nextBlockEndLine(0, false), 5);
  EXPECT_EQ(lines().nextBlockEndLine(2, true), 3);
  EXPECT_EQ(lines().previousBlockStartLine(4, true), 0); // no rule: counts every block
  EXPECT_EQ(lines().previousBlockStartLine(2, true), 1);
}

TEST_F(Folding, RowsAndLines) {
  auto rows = Numbered(12);
  rows[3] = "f {";
  rows[6] = "}";
  Load(rows);
  EXPECT_EQ(lines().getNumberOfLinesNeededToView(5), 5);
  EXPECT_EQ(lines().getNumberOfLinesNeededToView(50), 50); // nothing hidden: unchanged
  lines().toggleLineFolding(3);                            // hides 4, 5, 6
  EXPECT_EQ(lines().getNumberOfLinesNeededToView(3), 3);
  EXPECT_EQ(lines().getNumberOfLinesNeededToView(4), 7);
  EXPECT_EQ(lines().getNumberOfLinesNeededToView(8), 11);
  EXPECT_EQ(lines().getNumberOfLinesNeededToView(9), 11); // runs out: the last line
  EXPECT_EQ(lines().getNumberOfVisibleLinesUpToLine(7), 4);
  EXPECT_EQ(lines().getNumberOfVisibleLinesUpToLine(5), lines().getNumberOfVisibleLinesUpToLine(3));
  EXPECT_EQ(lines().nextVisibleLine(4), 7);
  EXPECT_EQ(lines().previousVisibleLine(5), 3);
  EXPECT_EQ(lines().previousVisibleLine(-1), -1);
  EXPECT_THROW(lines().getNumberOfVisibleLinesUpToLine(99), platform::OutOfBoundsException);
}

TEST_F(Folding, InsertingLinesAboveAFoldKeepsRowsRight) {
  auto rows = Numbered(10);
  rows[3] = "f {";
  rows[6] = "}";
  Load(rows);
  lines().toggleLineFolding(3); // hides 4..6
  // These two calls also have the rows worked out before the insertion, so the checks after it
  // cover values that have to shift.
  ASSERT_EQ(lines().getNumberOfLinesNeededToView(4), 7);
  ASSERT_EQ(lines().getNumberOfVisibleLinesUpToLine(7), 4);
  editor->Replace(0, 0, "new\n");
  EXPECT_EQ(lines().getNumberOfLinesNeededToView(4), 4); // "f {" moved to line 4
  EXPECT_EQ(lines().getNumberOfLinesNeededToView(5), 8);
  EXPECT_EQ(lines().getNumberOfVisibleLinesUpToLine(7), 4); // hidden: the row of line 4
  EXPECT_EQ(lines().getNumberOfVisibleLinesUpToLine(8), 5);
}

TEST_F(Folding, VisibilitySetOnALineReachesTheCounts) {
  Load(Numbered(6));
  ASSERT_EQ(lines().invisibleLines(), 0);
  ASSERT_EQ(lines().getNumberOfLinesNeededToView(2), 2);
  lines().getLine(2)->Setvisible(false); // as the highlighter's fold repair does
  EXPECT_EQ(lines().invisibleLines(), 1);
  EXPECT_EQ(lines().getNumberOfLinesNeededToView(2), 3);
  lines().getLine(2)->Setvisible(true);
  EXPECT_EQ(lines().invisibleLines(), 0);
  EXPECT_EQ(lines().getNumberOfLinesNeededToView(2), 2);

  // With rows already cached from other hidden lines, each change of a line's visibility
  // reaches the cached rows and the count alike.
  lines().getLine(0)->Setvisible(false);
  ASSERT_EQ(lines().getNumberOfLinesNeededToView(2), 3);
  ASSERT_EQ(lines().getNumberOfVisibleLinesUpToLine(4), 3);
  lines().getLine(1)->Setvisible(false);
  EXPECT_EQ(lines().invisibleLines(), 2);
  EXPECT_EQ(lines().getNumberOfLinesNeededToView(2), 4);
  EXPECT_EQ(lines().getNumberOfVisibleLinesUpToLine(4), 2);
  lines().getLine(0)->Setvisible(true);
  EXPECT_EQ(lines().invisibleLines(), 1);
  EXPECT_EQ(lines().getNumberOfLinesNeededToView(2), 3);
  EXPECT_EQ(lines().getNumberOfVisibleLinesUpToLine(4), 3);
}

TEST_F(Folding, UnfoldAllRevealAndFoldAll) {
  Load({"a {", "b {", "c", "}", "}", "z"});
  lines().unfoldAll();
  EXPECT_TRUE(editor->Messages.empty()); // nothing was hidden: no message
  lines().foldAll();
  EXPECT_TRUE(lines().IsLineFolded(0));
  EXPECT_TRUE(lines().IsLineFolded(1)); // inside an already folded block, folded too
  lines().revealLine(2);                // inside both: both unfold
  EXPECT_TRUE(Hidden().empty());
  EXPECT_FALSE(lines().IsLineFolded(0));
  EXPECT_FALSE(lines().IsLineFolded(1));
  EXPECT_THROW(lines().revealLine(99), platform::OutOfBoundsException);
  lines().revealLine(-1);
  lines().foldAll();
  // Cleared after foldAll so that the list below holds only what unfoldAll sends: one message,
  // though two blocks open.
  editor->Messages.clear();
  lines().unfoldAll();
  EXPECT_TRUE(Hidden().empty());
  EXPECT_EQ(editor->LineTableKinds(), (std::vector<int64_t>{LineManager::LineCountChangedMessage}));
}

TEST_F(Folding, PendingIndentationRange) {
  Load(Numbered(8));
  lines().clear();
  editor->lines()->setText(editor->Buffer->Length());
  lines().LineNeedsIndentation(5);
  EXPECT_EQ(lines().FirstLineForIndentation(), 0);
  EXPECT_EQ(lines().LastLineForIndentation(), 5);
  EXPECT_TRUE(lines().getLine(5)->NeedsIndentation());
  lines().IndentationFinished();
  lines().LineNeedsIndentation(5);
  EXPECT_EQ(lines().FirstLineForIndentation(), 5);
  EXPECT_EQ(lines().LastLineForIndentation(), 5);
  lines().LineIsIndented(5);
  // First greater than last means that nothing is pending.
  EXPECT_EQ(lines().FirstLineForIndentation(), 6);
  EXPECT_EQ(lines().LastLineForIndentation(), 5);
  lines().LineNeedsIndentation(42); // not a line: ignored
  EXPECT_EQ(lines().LastLineForIndentation(), 5);
  // A user edit puts its line into the range.
  lines().IndentationFinished();
  editor->Replace(lines().LineOffset(2), 0, "x");
  EXPECT_EQ(lines().FirstLineForIndentation(), 2);
  EXPECT_EQ(lines().LastLineForIndentation(), 2);
}

// Random folds and edits: after every edit the count of hidden lines and both row conversions
// agree with a fresh look at the lines' visibility, whatever the caches held before.
TEST_F(Folding, RowsStayRightThroughRandomEditsAroundFolds) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<std::string> rows;
    // Each group of five rows has a block on its first four, so a fold hides three lines and
    // leaves the fifth outside.
    for (int i = 0; i < 40; ++i)
      rows.push_back(i % 5 == 0 ? "b {" : i % 5 == 3 ? "}" : "x");
    Load(rows);
    std::mt19937 rng(seed);
    for (int step = 0; step < 200; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      // The previous step's edit may have added, removed or joined brace rows, so blocks are
      // marked afresh before folding.
      MarkBlocks(lines(), syntax);
      // The result is ignored because many lines have no block; such a step only tests the edit
      // against folds left from earlier steps.
      lines().toggleLineFolding(
          std::uniform_int_distribution<int64_t>(0, lines().Count() - 1)(rng));
      for (int64_t r = 0; r < lines().Count(); ++r) { // fill both caches
        lines().getNumberOfLinesNeededToView(r);
        lines().getNumberOfVisibleLinesUpToLine(r);
      }
      int64_t length = editor->Buffer->Length();
      int64_t at = std::uniform_int_distribution<int64_t>(0, length)(rng);
      switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
      case 0:
        editor->Replace(at, 0, "\n");
        break;
      case 1:
        editor->Replace(at, 0, "q");
        break;
      case 2:
        editor->Replace(at, at < length ? 1 : 0, "");
        break;
      default:
        editor->Replace(at, std::min<int64_t>(length - at, 5), "a\nb {\n}");
      }
      // Visible lines in order, so the index into this list is the row expected for that line.
      std::vector<int64_t> shown;
      for (int64_t i = 0; i < lines().Count(); ++i)
        if (lines().IsLineVisible(i))
          shown.push_back(i);
      ASSERT_EQ(lines().invisibleLines(), lines().Count() - int64_t(shown.size()));
      for (int64_t r = 0; r < int64_t(shown.size()); ++r)
        ASSERT_EQ(lines().getNumberOfLinesNeededToView(r), shown[size_t(r)]) << "row " << r;
      // Starting at -1 gives the first visible line row 0, and hidden lines above it are expected
      // to report -1.
      int64_t row = -1;
      for (int64_t i = 0; i < lines().Count(); ++i) {
        row += lines().IsLineVisible(i) ? 1 : 0;
        ASSERT_EQ(lines().getNumberOfVisibleLinesUpToLine(i), row) << "line " << i;
      }
    }
  }
}

} // namespace
