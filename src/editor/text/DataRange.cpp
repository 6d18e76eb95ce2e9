/*
 * Compares half-open ranges through the virtual Offset and Length, so a subclass that keeps its
 * values elsewhere is measured by those.
 */
#include "editor/text/DataRange.h"

#include "platform/core/Exceptions.h"

void DataRange::SetLength(int64_t value) {
  if (value == mLength)
    return;
  mLength = value;
  LengthChanged();
}

std::string DataRange::DebugDescription() const {
  return "[" + std::to_string(Offset()) + "," + std::to_string(EndOffset()) + "[";
}

bool DataRange::InRange(int64_t offset) const {
  int64_t start = Offset();
  return start <= offset && offset < start + Length();
}

bool DataRange::OverlapsOrTouchesRange(const DataRange *other) const {
  if (!other)
    throw platform::NilObjectException("OverlapsOrTouchesRange was given no range.");
  return other->EndOffset() >= Offset() && EndOffset() >= other->Offset();
}

bool DataRange::OverlapsRange(const DataRange *other) const {
  if (!other)
    throw platform::NilObjectException("OverlapsRange was given no range.");
  // Both comparisons are strict: [0,5[ and [5,8[ merely touch, while the empty [5,5[ inside [3,8[
  // does overlap.
  return Offset() < other->EndOffset() && other->Offset() < EndOffset();
}
