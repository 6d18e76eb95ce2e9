/*
 * Supplies the time as fractional seconds since 1970, from the system clock unless a process-wide
 * atomic override holds a number.
 */
#include "platform/core/WallClock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace platform {

namespace {
// NaN: not fixed.
std::atomic<double> fixedAt{std::nan("")};
} // namespace

double WallClockSeconds() {
  // One load serves both the test and the result, so a concurrent store cannot slip a NaN between
  // them.
  double fixed = fixedAt.load();
  if (!std::isnan(fixed))
    return fixed;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count();
}

void SetWallClockForTesting(std::optional<double> secondsFrom1970) {
  fixedAt.store(secondsFrom1970 ? *secondsFrom1970 : std::nan(""));
}

} // namespace platform
