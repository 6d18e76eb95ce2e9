#pragma once
// The wall clock that Date() reads: the system's, or a moment a test has fixed.
#include <optional>

namespace platform {

// Seconds since 1970-01-01 UTC now.
double WallClockSeconds();
// Fixes the wall clock at a moment (nullopt: the system's clock again).
void SetWallClockForTesting(std::optional<double> secondsFrom1970);

} // namespace platform
