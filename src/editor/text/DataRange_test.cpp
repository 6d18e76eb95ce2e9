/*
 * Pins down the half-open arithmetic of DataRange, when its length hook fires, and how empty,
 * touching and nil ranges are treated. A small subclass records the hook's calls, and the overlap
 * cases run from a table.
 */
#include "editor/text/DataRange.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"

namespace {

// Keeps the length as read from inside the hook, which shows that the new value is already stored
// when the hook runs.
class CountingRange : public DataRange {
public:
  using DataRange::DataRange;
  int changes = 0;
  int64_t seen = -99;

protected:
  void LengthChanged() override {
    ++changes;
    seen = Length();
  }
};

TEST(DataRange, NewRangeIsEmptyAtZero) {
  DataRange r;
  EXPECT_EQ(r.Offset(), 0);
  EXPECT_EQ(r.Length(), 0);
  EXPECT_EQ(r.EndOffset(), 0);
  EXPECT_EQ(r.DebugDescription(), "[0,0[");
  EXPECT_EQ(DataRange(3, 4).DebugDescription(), "[3,7[");
  EXPECT_EQ(DataRange(-5, 2).DebugDescription(), "[-5,-3[");
}

TEST(DataRange, LengthChangedOnlyForADifferentValueAfterStoring) {
  CountingRange r(2, 5); // the constructor raises nothing
  EXPECT_EQ(r.changes, 0);
  r.SetLength(5);
  EXPECT_EQ(r.changes, 0);
  r.SetLength(7);
  EXPECT_EQ(r.changes, 1);
  EXPECT_EQ(r.seen, 7);
  r.SetOffset(100);
  EXPECT_EQ(r.changes, 1);
  r.SetLength(-3); // stored unchanged
  EXPECT_EQ(r.Length(), -3);
  // The offset is 100 by now, so a length of -3 puts the end before the start.
  EXPECT_EQ(r.EndOffset(), 97);
  EXPECT_EQ(r.changes, 2);
}

TEST(DataRange, InRangeIsHalfOpen) {
  DataRange r(3, 4);
  EXPECT_FALSE(r.InRange(2));
  EXPECT_TRUE(r.InRange(3));
  EXPECT_TRUE(r.InRange(6));
  EXPECT_FALSE(r.InRange(7));
  // An empty range holds no offset, not even its own: 5 <= 5 is true but 5 < 5 + 0 is not.
  EXPECT_FALSE(DataRange(5, 0).InRange(5));
}

TEST(DataRange, OverlapTests) {
  struct Case {
    int64_t aOff, aLen, bOff, bLen;
    bool overlaps, touches;
  } cases[] = {
      {0, 5, 5, 3, false, true},  {0, 5, 6, 2, false, false}, {0, 5, 4, 4, true, true},
      {5, 0, 3, 5, true, true},   {3, 0, 3, 5, false, true},  {8, 0, 3, 5, false, true},
      {9, 0, 3, 5, false, false}, {4, 0, 4, 0, false, true},
  };
  // Each pair is asked in both directions, since neither answer may depend on which range does the
  // asking.
  for (const auto &c : cases) {
    DataRange a(c.aOff, c.aLen), b(c.bOff, c.bLen);
    SCOPED_TRACE(a.DebugDescription() + " " + b.DebugDescription());
    EXPECT_EQ(a.OverlapsRange(&b), c.overlaps);
    EXPECT_EQ(b.OverlapsRange(&a), c.overlaps);
    EXPECT_EQ(a.OverlapsOrTouchesRange(&b), c.touches);
    EXPECT_EQ(b.OverlapsOrTouchesRange(&a), c.touches);
  }
}

TEST(DataRange, NilRangeIsANilObjectFailure) {
  DataRange r(1, 2);
  EXPECT_THROW(r.OverlapsRange(static_cast<const DataRange *>(nullptr)),
               platform::NilObjectException);
  // Goes through the shared_ptr overload, which passes its null pointer on to the raw one.
  EXPECT_THROW(r.OverlapsOrTouchesRange(std::shared_ptr<DataRange>()),
               platform::NilObjectException);
}

} // namespace
