#pragma once
// The framework's clocks: Ticks (60 a second) and Microseconds, both counted from the start of
// the program on a monotonic clock, so that a change of the wall clock never moves them.
#include <cstdint>

namespace platform {

int64_t Ticks();
double Microseconds();

// Moves both clocks forward without waiting, for tests of "n ticks later" rules.
void AdvanceClockForTesting(double microseconds);
// Stops both clocks where they are (true) or lets them run on from there (false), for tests of
// what happens "within one tick".
void FreezeClockForTesting(bool frozen);

} // namespace platform
