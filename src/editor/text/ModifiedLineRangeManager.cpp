/*
 * Stores a set of line numbers as a sorted vector of half-open ranges with at least one free line
 * between neighbours. Adding merges until that gap holds again, taking lines out shrinks, splits
 * or erases a range, and the searches rely on the order to stop early. The methods lock the same
 * re-entrant mutex, so a caller that keeps it through Hold can still call them.
 */
#include "editor/text/ModifiedLineRangeManager.h"

void ModifiedLineRangeManager::AddRange(int64_t first, int64_t count) {
  if (count == 0)
    return;
  std::lock_guard<std::recursive_mutex> guard(mLock);
  int64_t end = first + count;
  for (size_t i = 0; i < mRanges.size(); ++i) {
    DataRange &r = mRanges[i];
    if (end < r.Offset()) {
      mRanges.insert(mRanges.begin() + i, DataRange(first, count));
      return;
    }
    if (first <= r.EndOffset()) {
      // Merge: drop the following ranges that the new lines swallow, note the next one.
      size_t next = i + 1;
      // A range that reaches past end stays, and at most one such range can meet the new lines.
      // Adding {5,4} to {4,2} {8,4} {20,1}: {8,4} ends at 12, past 9, so it is kept here and
      // joined below, giving {4,8} {20,1}.
      while (next < mRanges.size() && mRanges[next].EndOffset() <= end)
        mRanges.erase(mRanges.begin() + next);
      bool hasNext = next < mRanges.size();
      DataRange &m = mRanges[i];
      if (first < m.Offset()) {
        // The growth is measured from the old start, so the length must be set before the offset
        // moves.
        m.SetLength(m.Length() + (m.Offset() - first));
        m.SetOffset(first);
      }
      if (m.EndOffset() < end) {
        m.SetLength(end - m.Offset());
        if (hasNext && mRanges[next].Offset() <= m.EndOffset()) {
          m.SetLength(mRanges[next].EndOffset() - m.Offset());
          mRanges.erase(mRanges.begin() + next);
        }
      }
      return;
    }
  }
  mRanges.emplace_back(first, count);
}

bool ModifiedLineRangeManager::RemoveLine(int64_t line) {
  std::lock_guard<std::recursive_mutex> guard(mLock);
  for (size_t i = 0; i < mRanges.size(); ++i) {
    DataRange &r = mRanges[i];
    if (line < r.Offset())
      return false;
    if (line >= r.EndOffset())
      continue;
    if (line == r.Offset()) {
      r.SetLength(r.Length() - 1);
      r.SetOffset(line + 1);
    } else if (line == r.EndOffset() - 1) {
      r.SetLength(r.Length() - 1);
    } else {
      int64_t oldEnd = r.EndOffset();
      r.SetLength(line - r.Offset());
      // The insert may reallocate the vector, so r must not be used after it. Taking 5 out of
      // {4,3} leaves {4,1} and {6,1}.
      mRanges.insert(mRanges.begin() + i + 1, DataRange(line + 1, oldEnd - (line + 1)));
    }
    // Only a range of one line gets here empty; a split leaves at least one line on both sides.
    if (mRanges[i].Length() == 0)
      mRanges.erase(mRanges.begin() + i);
    return true;
  }
  return false;
}

bool ModifiedLineRangeManager::RemoveNextLine(int64_t &line) {
  std::lock_guard<std::recursive_mutex> guard(mLock);
  if (mRanges.empty())
    return false;
  DataRange &first = mRanges.front();
  line = first.Offset();
  if (first.Length() <= 1) {
    mRanges.erase(mRanges.begin());
  } else {
    first.SetLength(first.Length() - 1);
    first.SetOffset(line + 1);
  }
  return true;
}

void ModifiedLineRangeManager::Clear() {
  std::lock_guard<std::recursive_mutex> guard(mLock);
  mRanges.clear();
}

bool ModifiedLineRangeManager::Contains(int64_t line) const {
  std::lock_guard<std::recursive_mutex> guard(mLock);
  for (const DataRange &r : mRanges) {
    if (line < r.Offset())
      return false;
    if (line < r.EndOffset())
      return true;
  }
  return false;
}

int64_t ModifiedLineRangeManager::RangeCount() const {
  std::lock_guard<std::recursive_mutex> guard(mLock);
  return int64_t(mRanges.size());
}

std::vector<std::pair<int64_t, int64_t>> ModifiedLineRangeManager::Ranges() const {
  std::lock_guard<std::recursive_mutex> guard(mLock);
  std::vector<std::pair<int64_t, int64_t>> out;
  for (const auto &r : mRanges)
    out.emplace_back(r.Offset(), r.Length());
  return out;
}
