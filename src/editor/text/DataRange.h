#pragma once

#include <cstdint>
#include <memory>
#include <string>

// A start offset and a length, shared by reference: lines, runs, placeholders, highlighted
// character ranges and queued line ranges all build on it. Half-open: [Offset, EndOffset).
class DataRange {
public:
  DataRange() : DataRange(0, 0) {}
  DataRange(int64_t offset, int64_t length) : moffset(offset), mLength(length) {}
  virtual ~DataRange() = default;

  // Virtual so that a line, whose range lives in its line table, answers with the table's values
  // through any pointer to it.
  virtual int64_t Offset() const { return moffset; }
  virtual void SetOffset(int64_t value) { moffset = value; }
  virtual int64_t Length() const { return mLength; }
  // Raises LengthChanged once, after storing, and only when the value differs.
  virtual void SetLength(int64_t value);

  int64_t EndOffset() const { return Offset() + Length(); }
  std::string DebugDescription() const;

  virtual bool InRange(int64_t offset) const;
  // Both raise NilObjectException for a nil range.
  bool OverlapsOrTouchesRange(const DataRange *other) const;
  bool OverlapsRange(const DataRange *other) const;
  bool OverlapsOrTouchesRange(const std::shared_ptr<DataRange> &other) const {
    return OverlapsOrTouchesRange(other.get());
  }
  bool OverlapsRange(const std::shared_ptr<DataRange> &other) const {
    return OverlapsRange(other.get());
  }

protected:
  // The LengthChanged event: a hook for subclasses; a plain range does nothing.
  virtual void LengthChanged() {}

  int64_t moffset;
  int64_t mLength;
};
