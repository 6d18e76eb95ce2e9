#pragma once

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "editor/text/DataRange.h"

// The lines that wait to be coloured again: a sorted list of line ranges (Offset = first line,
// Length = number of lines) in which overlapping and touching ranges are merged. Line numbers
// are kept as reported. Guarded by its own re-entrant lock; a holder of the line-table lock may
// take it, never the reverse.
class ModifiedLineRangeManager {
public:
  ModifiedLineRangeManager() = default;
  virtual ~ModifiedLineRangeManager() = default;

  virtual void AddRange(int64_t firstLine, int64_t count);
  virtual void Clear();
  // True when the line was queued (it is taken out).
  virtual bool RemoveLine(int64_t line);
  // The lowest queued line, taken out; false (line unchanged) when the queue is empty.
  virtual bool RemoveNextLine(int64_t &line);
  int64_t RangeCount() const;
  // Whether the line waits in the queue (it stays there).
  bool Contains(int64_t line) const;

  // Holds the queue's lock while the guard lives: a pass that takes many lines in a row pays for
  // it once, since taking a re-entrant lock again costs little.
  std::unique_lock<std::recursive_mutex> Hold() const {
    return std::unique_lock<std::recursive_mutex>(mLock);
  }

  // A snapshot as (first line, count) pairs, in order.
  std::vector<std::pair<int64_t, int64_t>> Ranges() const;

private:
  mutable std::recursive_mutex mLock;
  std::vector<DataRange> mRanges;
};
