/*
 * Finds the bracket that encloses or closes a position without reading all the text in between.
 * The text is divided into blocks that hold, for each kind of bracket, how many closers and
 * openers stay unmatched within the block. A search scans its first block cell by cell, skips
 * further blocks by their counts while carrying the depth, and scans again only where the match
 * must lie. Replaced merely adjusts lengths and marks blocks as uncounted; the next search
 * recounts them, so every edit has to be reported in between. Each kind is matched on its own,
 * regardless of the others.
 */
#include "editor/text/BracketSummary.h"

#include <algorithm>
#include <array>
#include <utility>

#include "editor/text/GapBuffer.h"

namespace {
constexpr char32_t kOpen[3] = {U'(', U'[', U'{'};
constexpr char32_t kClose[3] = {U')', U']', U'}'};

// For ASCII: kind + 1 for an opener, -(kind + 1) for a closer, 0 for anything else.
constexpr auto kClass = [] {
  std::array<signed char, 128> t{};
  for (int k = 0; k < 3; ++k) {
    t[size_t(kOpen[k])] = static_cast<signed char>(k + 1);
    t[size_t(kClose[k])] = static_cast<signed char>(-k - 1);
  }
  return t;
}();

// Reads [start, end) from right to left with the depth carried in: the offset of the opener
// that closes it, or -1 with depth updated.
int64_t ScanBack(const GapBuffer &text, int kind, int64_t start, int64_t end, int64_t &depth) {
  if (end <= start)
    return -1;
  // Pieces arrive in text order and are collected first, so that they can be read from the last to
  // the first. forEachPiece must not deliver more than three.
  std::pair<const char32_t *, int64_t> pieces[3];
  int n = 0;
  text.forEachPiece(start, end - start, [&](const char32_t *cells, int64_t count) {
    pieces[n++] = {cells, count};
  });
  const char32_t open = kOpen[kind], close = kClose[kind];
  int64_t base = end;
  for (int p = n - 1; p >= 0; --p) {
    base -= pieces[p].second;
    for (int64_t i = pieces[p].second - 1; i >= 0; --i) {
      char32_t c = pieces[p].first[i];
      // depth is the number of closers still waiting for their opener. In "(a(b)" the closer
      // raises it to 1, the opener at 2 lowers it to 0, and the opener at 0 is the match.
      if (c == close)
        ++depth;
      else if (c == open && depth-- == 0)
        return base + i;
    }
  }
  return -1;
}

// The mirror of ScanBack: depth counts openers waiting for their closer. Once found is set, the
// remaining pieces are passed over without being read.
int64_t ScanForward(const GapBuffer &text, int kind, int64_t start, int64_t end, int64_t &depth) {
  if (end <= start)
    return -1;
  const char32_t open = kOpen[kind], close = kClose[kind];
  int64_t base = start, found = -1;
  text.forEachPiece(start, end - start, [&](const char32_t *cells, int64_t count) {
    for (int64_t i = 0; i < count && found < 0; ++i) {
      char32_t c = cells[i];
      if (c == close && depth-- == 0)
        found = base + i;
      else if (c == open)
        ++depth;
    }
    base += count;
  });
  return found;
}
} // namespace

int BracketSummary::OpenerKind(char32_t c) {
  return c == U'(' ? 0 : c == U'[' ? 1 : c == U'{' ? 2 : -1;
}

int BracketSummary::CloserKind(char32_t c) {
  return c == U')' ? 0 : c == U']' ? 1 : c == U'}' ? 2 : -1;
}

// With mBuilt off, Replaced does nothing and the next search starts again from one block over the
// whole text.
void BracketSummary::Reset() {
  mBlocks.clear();
  mTotal = 0;
  mBuilt = false;
  mStale = false;
}

// Takes note that `length` cells at offset gave way to `count` cells. The text itself is not read
// here, which keeps an edit cheap.
void BracketSummary::Replaced(int64_t offset, int64_t length, int64_t count) {
  if (!mBuilt)
    return;
  // A summary that lost step with the text is rebuilt rather than trusted.
  if (offset < 0 || length < 0 || count < 0 || offset + length > mTotal) {
    Reset();
    return;
  }
  mTotal += count - length;
  mStale = true;
  if (mBlocks.empty()) {
    if (count > 0)
      mBlocks.push_back({count});
    return;
  }
  int64_t start = 0;
  size_t first = BlockAt(offset, start);
  int64_t end = start + mBlocks[first].length;
  size_t last = first;
  while (last + 1 < mBlocks.size() && end < offset + length)
    end += mBlocks[++last].length;
  // The touched blocks become one, counted again later.
  Block &b = mBlocks[first];
  // For blocks of 10, 10 and 10 cells, replacing 12 cells at offset 5 by 3 touches the first two:
  // 20 - 12 + 3 leaves one block of 11.
  b.length = end - start - length + count;
  b.counted = false;
  mBlocks.erase(mBlocks.begin() + std::ptrdiff_t(first + 1),
                mBlocks.begin() + std::ptrdiff_t(last + 1));
  // Blocks are never left empty; a text without cells has no blocks at all.
  if (b.length == 0)
    mBlocks.erase(mBlocks.begin() + std::ptrdiff_t(first));
}

// The block that holds offset, with its start. A boundary belongs to the block after it, and the
// end of the text to the last block.
size_t BracketSummary::BlockAt(int64_t offset, int64_t &start) const {
  start = 0;
  size_t i = 0;
  while (i + 1 < mBlocks.size() && start + mBlocks[i].length <= offset)
    start += mBlocks[i++].length;
  return i;
}

BracketSummary::Block BracketSummary::Count(const GapBuffer &text, int64_t start, int64_t length) {
  Block b;
  b.length = length;
  b.counted = true;
  text.forEachPiece(start, length, [&](const char32_t *cells, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
      // Brackets are rare: one test passes over every other character.
      const char32_t c = cells[i];
      if (c >= 128 || kClass[c] == 0)
        continue;
      const int k = kClass[c];
      // A closer cancels an opener pending in the same block, otherwise it counts as unmatched:
      // ")(()" leaves one closer and one opener. The unmatched closers thus all stand before the
      // unmatched openers, which the searches rely on.
      if (k > 0) {
        ++b.openers[size_t(k - 1)];
      } else if (b.openers[size_t(-k - 1)] > 0) {
        --b.openers[size_t(-k - 1)];
      } else {
        ++b.closers[size_t(-k - 1)];
      }
    }
  });
  return b;
}

void BracketSummary::CountBlocks(const GapBuffer &text) {
  // A total that differs from the text's length means the summary is out of step, so it starts
  // over.
  if (!mBuilt || mTotal != text.Length()) {
    mBlocks.clear();
    mTotal = text.Length();
    if (mTotal > 0)
      mBlocks.push_back({mTotal});
    mBuilt = true;
    mStale = true;
  }
  if (!mStale)
    return;
  std::vector<Block> out;
  out.reserve(mBlocks.size() + size_t(mTotal / kBlockCells) / 8 + 1);
  int64_t start = 0;
  for (const Block &b : mBlocks) {
    // Untouched blocks keep their counts, so after an edit only the changed part of the text is
    // read.
    if (b.counted) {
      out.push_back(b);
    } else if (b.length <= 2 * kBlockCells) {
      out.push_back(Count(text, start, b.length));
    } else {
      // Equal parts of at least a block each, so that splitting never leaves slivers behind.
      int64_t parts = b.length / kBlockCells, at = 0;
      for (int64_t p = 0; p < parts; ++p) {
        // Dividing what is left by the parts left spreads the remainder: 10 cells in 3 parts
        // become 3, 3 and 4.
        int64_t n = (b.length - at) / (parts - p);
        out.push_back(Count(text, start + at, n));
        at += n;
      }
    }
    start += b.length;
  }
  mBlocks = std::move(out);
  mStale = false;
}

int64_t BracketSummary::FindOpener(const GapBuffer &text, int kind, int64_t offset) {
  if (kind < 0 || kind > 2)
    return -1;
  CountBlocks(text);
  offset = std::clamp<int64_t>(offset, 0, mTotal);
  if (offset == 0)
    return -1;
  int64_t start = 0, depth = 0;
  // The cell at offset itself is not searched, so an offset on a boundary starts in the block
  // before it.
  size_t i = BlockAt(offset - 1, start);
  int64_t found = ScanBack(text, kind, start, offset, depth);
  const size_t k = size_t(kind);
  while (found < 0 && i-- > 0) {
    const Block &b = mBlocks[i];
    start -= b.length;
    // Read from the right, a block's unmatched openers come first. If they outnumber the depth,
    // the match is among them; if not, they are used up and the block's closers are added: depth 1
    // with 1 opener and 2 closers becomes 2.
    if (b.openers[k] > depth)
      return ScanBack(text, kind, start, start + b.length, depth);
    depth += b.closers[k] - b.openers[k];
  }
  return found;
}

// The cell at `from` is included, so the search for an opener's partner must start one past that
// opener, or it would count as a nested one.
int64_t BracketSummary::FindCloser(const GapBuffer &text, int kind, int64_t from) {
  if (kind < 0 || kind > 2)
    return -1;
  CountBlocks(text);
  from = std::max<int64_t>(from, 0);
  if (from >= mTotal)
    return -1;
  int64_t start = 0, depth = 0;
  size_t i = BlockAt(from, start);
  int64_t end = start + mBlocks[i].length;
  int64_t found = ScanForward(text, kind, from, end, depth);
  const size_t k = size_t(kind);
  while (found < 0 && ++i < mBlocks.size()) {
    const Block &b = mBlocks[i];
    start = end;
    end += b.length;
    // From the left the unmatched closers come first, so here they are what must outnumber the
    // depth.
    if (b.closers[k] > depth)
      return ScanForward(text, kind, start, end, depth);
    depth += b.openers[k] - b.closers[k];
  }
  return found;
}
