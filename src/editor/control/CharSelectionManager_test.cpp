/*
 * Checks how added ranges change the stored ones, first through a table of two-step additions
 * compared as text, then through one longer sequence that also follows line numbers, flags and
 * counts. The last test pins down the overlap codes on which AddSelection chooses its branch.
 */
#include "editor/control/CharSelectionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using platform::Color;
const Color kRed(255, 0, 0), kBlue(0, 0, 255);

// Takes an end offset, exclusive, where CharSelection takes a length; both line numbers are 0.
std::shared_ptr<CharSelection> Range(int64_t from, int64_t to, Color c) {
  return std::make_shared<CharSelection>(from, to - from, 0, 0, c);
}

// Writes the ranges in stored order, so the expected texts also fix that order: a split lists the
// head, the tail, then the new range, as in "10-15r 20-30r 15-20b".
std::string Describe(const CharSelectionManager &m) {
  std::string out;
  for (const auto &s : m.Selections())
    out += (out.empty() ? "" : " ") + std::to_string(s->Offset()) + "-" +
           std::to_string(s->EndOffset()) + (s->SelectionColor == kRed ? "r" : "b");
  return out;
}

struct AddCase {
  const char *name;
  std::vector<std::pair<std::pair<int, int>, Color>> adds;
  const char *stored;
};

TEST(CharSelectionManager, AddSelectionMergesCutsAndSplits) {
  const std::vector<AddCase> cases = {
      {"overlap, same colour: merged", {{{10, 20}, kRed}, {{15, 25}, kRed}}, "10-25r"},
      {"touching, same colour: both stay", {{{10, 20}, kRed}, {{20, 30}, kRed}}, "10-20r 20-30r"},
      {"inside another colour: split",
       {{{10, 30}, kRed}, {{15, 20}, kBlue}},
       "10-15r 20-30r 15-20b"},
      {"covering another colour: removed", {{{10, 20}, kRed}, {{5, 25}, kBlue}}, "5-25b"},
      {"over the end of another: cut back", {{{10, 20}, kRed}, {{15, 30}, kBlue}}, "10-15r 15-30b"},
      {"over the start of another: cut", {{{10, 20}, kRed}, {{5, 15}, kBlue}}, "15-20r 5-15b"},
      {"same range twice, same colour", {{{10, 20}, kRed}, {{10, 20}, kRed}}, "10-20r"},
      {"same range twice, other colour", {{{10, 20}, kRed}, {{10, 20}, kBlue}}, "10-20b"},
      {"a shorter head of another colour", {{{10, 30}, kRed}, {{10, 20}, kBlue}}, "20-30r 10-20b"},
  };
  for (const auto &c : cases) {
    CharSelectionManager m;
    for (const auto &[range, color] : c.adds)
      m.AddSelection(Range(range.first, range.second, color));
    EXPECT_EQ(Describe(m), c.stored) << c.name;
    // The count is a separate field, so it is compared with the real size after each case.
    EXPECT_EQ(m.SelectionCount(), int64_t(m.Selections().size())) << c.name;
  }
}

TEST(CharSelectionManager, SplitPiecesKeepTheirFlagsAndLinesAndEmptyRangesAreRefused) {
  CharSelectionManager m;
  auto red = std::make_shared<CharSelection>(10, 20, 1, 3, kRed);
  red->Rounded = true;
  red->LosesFocus = false;
  m.AddSelection(red);
  auto blue = std::make_shared<CharSelection>(15, 5, 2, 2, kBlue);
  EXPECT_EQ(m.AddSelection(blue), blue);
  ASSERT_EQ(m.Selections().size(), 3u);
  for (const auto &s : m.Selections())
    if (s->SelectionColor == kRed) {
      EXPECT_TRUE(s->Rounded);
      EXPECT_FALSE(s->LosesFocus);
    }
  EXPECT_EQ(m.Selections()[0]->EndLine, 2);   // cut back to where blue begins
  EXPECT_EQ(m.Selections()[1]->StartLine, 2); // the piece after blue starts on blue's end line
  EXPECT_EQ(m.Selections()[1]->EndLine, 3);

  auto merged = m.AddSelection(std::make_shared<CharSelection>(0, 12, 0, 1, kRed));
  EXPECT_EQ(merged->Offset(), 0);
  EXPECT_EQ(merged->EndOffset(), 15);
  EXPECT_EQ(merged->StartLine, 0);
  EXPECT_EQ(merged->EndLine, 2);

  int64_t before = m.SelectionCount();
  EXPECT_EQ(m.AddSelection(std::make_shared<CharSelection>(40, 0, 0, 0, kRed)), nullptr);
  EXPECT_EQ(m.SelectionCount(), before);

  EXPECT_EQ(m.SelectionsForLine(2).size(), 3u);
  EXPECT_EQ(m.SelectionsForLine(3).size(), 1u);
  EXPECT_TRUE(m.SelectionsForLine(9).empty());
  m.Clear();
  EXPECT_EQ(m.SelectionCount(), 0);
}

TEST(CharSelection, OverlapCodes) {
  // The code describes s as seen against o, so swapping the two changes it: 10-20 against 15-25 is
  // 1, 15-25 against 10-20 is 4. Ranges that merely touch give 0.
  struct Case {
    int s0, s1, o0, o1;
    int64_t code;
  } cases[] = {{10, 20, 10, 20, 7}, {15, 20, 10, 20, 3}, {10, 15, 10, 20, 6},
               {10, 20, 15, 25, 1}, {15, 25, 10, 20, 4}, {12, 15, 10, 20, 2},
               {10, 20, 12, 15, 5}, {10, 20, 20, 30, 0}, {10, 20, 30, 40, 0}};
  for (const auto &c : cases) {
    CharSelection s(c.s0, c.s1 - c.s0), o(c.o0, c.o1 - c.o0);
    EXPECT_EQ(s.OverlapsSelection(o), c.code)
        << c.s0 << "-" << c.s1 << " vs " << c.o0 << "-" << c.o1;
  }
}
} // namespace
