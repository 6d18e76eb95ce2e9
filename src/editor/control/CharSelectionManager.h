#pragma once
// The editor's highlighted character ranges, kept free of overlaps: a new range absorbs the
// overlapping ranges of its own colour and cuts back, splits or removes those of other colours.
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/text/CharSelection.h"

class CharSelectionManager {
public:
  // Stores the range (merged and cut as above) and returns it, possibly enlarged; nullptr and
  // nothing stored for a range of length 0. NilObjectException for a null range.
  std::shared_ptr<CharSelection> AddSelection(const std::shared_ptr<CharSelection> &range);
  void Clear();
  // The stored ranges that touch the line, in stored order.
  std::vector<std::shared_ptr<CharSelection>> SelectionsForLine(int64_t line) const;
  int64_t SelectionCount() const { return mSelectioncount; }
  const std::vector<std::shared_ptr<CharSelection>> &Selections() const { return mSelections; }

private:
  std::vector<std::shared_ptr<CharSelection>> mSelections;
  int64_t mSelectioncount = 0;
};
