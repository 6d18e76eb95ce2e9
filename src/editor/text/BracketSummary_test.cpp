#include "editor/text/BracketSummary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "editor/text/GapBuffer.h"

namespace {

const std::u32string kOpen = U"([{", kClose = U")]}";

// The partner found by reading every cell, as a search without a summary does.
int64_t PlainOpener(const std::u32string &t, int kind, int64_t offset) {
  int64_t depth = 0;
  for (int64_t i = std::min<int64_t>(offset, int64_t(t.size())) - 1; i >= 0; --i) {
    if (t[size_t(i)] == kClose[size_t(kind)])
      ++depth;
    else if (t[size_t(i)] == kOpen[size_t(kind)] && depth-- == 0)
      return i;
  }
  return -1;
}

int64_t PlainCloser(const std::u32string &t, int kind, int64_t from) {
  int64_t depth = 0;
  for (int64_t i = std::max<int64_t>(from, 0); i < int64_t(t.size()); ++i) {
    if (t[size_t(i)] == kClose[size_t(kind)] && depth-- == 0)
      return i;
    if (t[size_t(i)] == kOpen[size_t(kind)])
      ++depth;
  }
  return -1;
}

// Random text that nests: mostly balanced pairs, some strays, other characters between.
std::u32string Piece(std::mt19937 &rng, int64_t length) {
  static const std::u32string kAlphabet = U"()[]{}(){}ab \r\"/*é";
  std::u32string s;
  while (int64_t(s.size()) < length)
    s += kAlphabet[rng() % kAlphabet.size()];
  return s;
}

void ExpectSameAsPlainScan(const GapBuffer &b, std::mt19937 &rng, const std::string &step) {
  const std::u32string t = b.getCells(0, b.Length());
  const int64_t n = int64_t(t.size());
  // The ends, a block's edges and random places.
  std::vector<int64_t> at = {0, 1, n - 1, n, n + 3, BracketSummary::kBlockCells,
                             BracketSummary::kBlockCells - 1};
  for (int i = 0; i < 12; ++i)
    at.push_back(n > 0 ? int64_t(rng() % uint64_t(n + 1)) : 0);
  for (int64_t offset : at)
    for (int kind = 0; kind < 3; ++kind) {
      ASSERT_EQ(b.MatchingOpener(kClose[size_t(kind)], offset), PlainOpener(t, kind, offset))
          << step << ": opener of kind " << kind << " before " << offset << " of " << n;
      ASSERT_EQ(b.MatchingCloser(kOpen[size_t(kind)], offset), PlainCloser(t, kind, offset + 1))
          << step << ": closer of kind " << kind << " after " << offset << " of " << n;
    }
}

// Random edits of every size (typing, pastes larger than a block, deletions across blocks,
// whole new texts), searched after each, or after a few at once, in both directions.
TEST(BracketSummary, FindsTheSamePartnerAsAPlainScanOverRandomEdits) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    std::mt19937 rng(seed);
    GapBuffer b;
    b.setText(Piece(rng, 30000));
    for (int step = 0; step < 150; ++step) {
      const int64_t n = b.Length();
      const int64_t at = int64_t(rng() % uint64_t(n + 1));
      // Long texts shrink again, so that the plain scans stay quick.
      switch (n > 60000 ? 3 : rng() % 6) {
      case 0:
      case 1: // a few typed characters
        b.insert(at, Piece(rng, 1 + int64_t(rng() % 3)));
        break;
      case 2: // a paste that outgrows its block
        b.insert(at, Piece(rng, int64_t(rng() % 20000)));
        break;
      case 3: // a deletion, sometimes over several blocks
        b.remove(at, int64_t(rng() % (rng() % 2 ? 5 : 15000)));
        break;
      case 4: // a replaced selection
        b.replace(at, int64_t(rng() % 300), Piece(rng, int64_t(rng() % 300)));
        break;
      default:
        if (rng() % 10 == 0)
          b.setText(Piece(rng, int64_t(rng() % 40000)));
        else
          b.replace(at, 1, std::u32string(1, kClose[rng() % 3]));
      }
      if (rng() % 3 != 0)
        ExpectSameAsPlainScan(b, rng, "seed " + std::to_string(seed) + " step " +
                                          std::to_string(step));
    }
  }
}

TEST(BracketSummary, EdgeCasesOfTheTextAndTheCharacter) {
  std::mt19937 rng(7);
  GapBuffer b;
  EXPECT_EQ(b.MatchingOpener(U')', 0), -1) << "empty text";
  EXPECT_EQ(b.MatchingCloser(U'(', 0), -1);
  b.insert(0, U"()");
  EXPECT_EQ(b.MatchingOpener(U')', 1), 0) << "the first edit of an empty text is counted";
  EXPECT_EQ(b.MatchingCloser(U'(', 0), 1);
  EXPECT_EQ(b.MatchingOpener(U'x', 1), -1) << "no bracket";
  EXPECT_EQ(b.MatchingCloser(U')', 0), -1) << "a closer has no closer";
  b.remove(0, 2);
  EXPECT_EQ(b.MatchingOpener(U')', 0), -1) << "everything deleted";
  b.insert(0, U"x");
  ExpectSameAsPlainScan(b, rng, "after emptying");

  // A 1 MB text of lines that pair up, an opener at its start: the partner across every block.
  std::u32string line = U"call(a, [b], {c: d(e)});\r";
  std::u32string text = U"(";
  while (text.size() < 1000000)
    text += line;
  b.setText(text + U")");
  EXPECT_EQ(b.MatchingOpener(U')', b.Length() - 1), 0);
  EXPECT_EQ(b.MatchingCloser(U'(', 0), b.Length() - 1);
  b.insert(b.Length() - 1, U"(");
  EXPECT_EQ(b.MatchingOpener(U')', b.Length() - 1), b.Length() - 2) << "typed at the end";
  b.remove(1, int64_t(line.size()) * 3);
  b.insert(1, U"]]]");
  EXPECT_EQ(b.MatchingOpener(U']', 4), -1) << "unmatched closers of another kind";
  ExpectSameAsPlainScan(b, rng, "1 MB");
}

} // namespace
