/*
 * Checks merging, splitting and draining of the queue on small tables of ranges, then runs random
 * operations on it next to a std::set of lines that serves as a plain model. The tables compare
 * the snapshot from Ranges with the expected list. The random test also checks the shape of that
 * list after each step, which comparing the covered lines alone would not show.
 */
#include "editor/text/ModifiedLineRangeManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

namespace {

using Ranges = std::vector<std::pair<int64_t, int64_t>>; // first line, count

// The start state is built through AddRange, so listed ranges that touch would already be merged
// before the tested call.
std::unique_ptr<ModifiedLineRangeManager> With(const Ranges &ranges) {
  auto m = std::make_unique<ModifiedLineRangeManager>();
  for (auto [first, count] : ranges)
    m->AddRange(first, count);
  return m;
}

TEST(ModifiedLineRanges, AddingMergesTouchingAndOverlappingRanges) {
  struct Case {
    Ranges before;
    std::pair<int64_t, int64_t> add;
    Ranges after;
  } cases[] = {
      {{}, {5, 0}, {}},
      {{}, {4, 2}, {{4, 2}}},
      {{{4, 2}}, {6, 1}, {{4, 3}}},
      {{{4, 2}}, {2, 2}, {{2, 4}}},
      {{{4, 2}}, {8, 1}, {{4, 2}, {8, 1}}},
      {{{4, 2}, {8, 1}}, {0, 1}, {{0, 1}, {4, 2}, {8, 1}}},
      {{{4, 2}, {8, 1}}, {5, 4}, {{4, 5}}},
      {{{4, 2}, {8, 4}, {20, 1}}, {5, 4}, {{4, 8}, {20, 1}}},
      {{{4, 2}, {8, 1}}, {1, 20}, {{1, 20}}},
      {{{4, 2}}, {4, 2}, {{4, 2}}},
  };
  for (const auto &c : cases) {
    auto m = With(c.before);
    m->AddRange(c.add.first, c.add.second);
    EXPECT_EQ(m->Ranges(), c.after) << "adding " << c.add.first << "+" << c.add.second;
    EXPECT_EQ(m->RangeCount(), int64_t(c.after.size()));
  }
}

TEST(ModifiedLineRanges, RemovingOneLine) {
  struct Case {
    int64_t line;
    bool found;
    Ranges after;
  } cases[] = {
      {4, true, {{5, 2}}},  {6, true, {{4, 2}}},  {5, true, {{4, 1}, {6, 1}}},
      {7, false, {{4, 3}}}, {2, false, {{4, 3}}},
  };
  for (const auto &c : cases) {
    auto m = With({{4, 3}});
    EXPECT_EQ(m->RemoveLine(c.line), c.found) << c.line;
    EXPECT_EQ(m->Ranges(), c.after) << c.line;
  }
  auto single = With({{3, 1}, {9, 1}});
  EXPECT_TRUE(single->RemoveLine(3));
  EXPECT_EQ(single->RangeCount(), 1);
}

TEST(ModifiedLineRanges, NextLineInOrderAndClear) {
  auto m = With({{4, 2}, {8, 1}});
  int64_t line = -1;
  std::vector<int64_t> taken;
  while (m->RemoveNextLine(line))
    taken.push_back(line);
  EXPECT_EQ(taken, (std::vector<int64_t>{4, 5, 8}));
  EXPECT_EQ(line, 8); // left as it was by the refusal
  EXPECT_EQ(m->RangeCount(), 0);
  m->AddRange(1, 3);
  m->AddRange(10, 3);
  m->Clear();
  EXPECT_EQ(m->RangeCount(), 0);
}

TEST(ModifiedLineRanges, MatchesASetOfLines) {
  // The fixed seed repeats the same steps with a given standard library, so a failing step can be
  // reached again.
  std::mt19937 rng(5);
  ModifiedLineRangeManager m;
  std::set<int64_t> lines;
  for (int step = 0; step < 3000; ++step) {
    int64_t a = std::uniform_int_distribution<int64_t>(0, 80)(rng);
    // Adding, removing one line and taking the lowest line alternate. Starts from 0 to 80 with
    // counts from 1 to 9 keep the ranges close enough to meet often.
    if (step % 3 == 0) {
      int64_t n = std::uniform_int_distribution<int64_t>(1, 9)(rng);
      m.AddRange(a, n);
      for (int64_t i = a; i < a + n; ++i)
        lines.insert(i);
    } else if (step % 3 == 1) {
      ASSERT_EQ(m.RemoveLine(a), lines.erase(a) == 1);
    } else {
      int64_t next = -1;
      bool got = m.RemoveNextLine(next);
      ASSERT_EQ(got, !lines.empty());
      if (got) {
        ASSERT_EQ(next, *lines.begin());
        lines.erase(lines.begin());
      }
    }
    // Sorted, neither overlapping nor touching, and covering exactly the queued lines.
    std::set<int64_t> covered;
    int64_t lastEnd = -2;
    for (auto [first, count] : m.Ranges()) {
      ASSERT_GT(first, lastEnd);
      ASSERT_GE(count, 1);
      for (int64_t i = first; i < first + count; ++i)
        covered.insert(i);
      lastEnd = first + count;
    }
    ASSERT_EQ(covered, lines) << "step " << step;
  }
}

} // namespace
