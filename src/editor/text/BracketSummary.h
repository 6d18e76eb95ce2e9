#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class GapBuffer;

// For each block of a text, the brackets of each kind ("()", "[]", "{}") that the block leaves
// unmatched, so that a search for a bracket's partner steps over every block whose brackets pair
// up among themselves instead of reading its cells. Only a pair of the bracket's own kind nests;
// every other character, strings and comments included, is passed over. Edits mark the blocks
// they touch, which are counted again when next searched; the first search after a new text
// counts the whole text once.
class BracketSummary {
public:
  // Bracket kind of an opener or closer: 0 "()", 1 "[]", 2 "{}"; -1 for any other character.
  static int OpenerKind(char32_t c);
  static int CloserKind(char32_t c);

  // The whole text was replaced.
  void Reset();
  // length cells at offset were replaced by count cells.
  void Replaced(int64_t offset, int64_t length, int64_t count);

  // The opener of kind that matches a closer standing just at offset: the search starts with the
  // cell before offset. -1 when none.
  int64_t FindOpener(const GapBuffer &text, int kind, int64_t offset);
  // The closer of kind that matches an opener just before from: the search starts at from.
  int64_t FindCloser(const GapBuffer &text, int kind, int64_t from);

  // Blocks are about this many cells; a block that edits grow past twice that is split.
  static constexpr int64_t kBlockCells = 4096;

private:
  struct Block {
    int64_t length = 0;
    // As the block reads from left to right, pairs removed: closers, then openers.
    std::array<int64_t, 3> closers{}, openers{};
    bool counted = false;
  };
  void CountBlocks(const GapBuffer &text);
  static Block Count(const GapBuffer &text, int64_t start, int64_t length);
  // Index of the block that holds cell offset, and that block's start.
  std::size_t BlockAt(int64_t offset, int64_t &start) const;

  std::vector<Block> mBlocks;
  int64_t mTotal = 0;
  bool mBuilt = false;
  bool mStale = false; // some block is not counted
};
