/*
 * Both clocks are one reading, the running or frozen time plus an offset, and the test functions
 * change only that offset and the frozen state.
 */
#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>

namespace platform {

namespace {
const auto gStart = std::chrono::steady_clock::now();
std::atomic<double> gOffset{0};
std::atomic<bool> gFrozen{false};
std::atomic<double> gFrozenAt{0};

double Running() {
  const auto elapsed = std::chrono::steady_clock::now() - gStart;
  return std::chrono::duration<double, std::micro>(elapsed).count();
}
} // namespace

double Microseconds() {
  return (gFrozen.load() ? gFrozenAt.load() : Running()) + gOffset.load();
}

int64_t Ticks() {
  return static_cast<int64_t>(Microseconds() * 60.0 / 1e6);
}

void AdvanceClockForTesting(double microseconds) {
  gOffset.store(gOffset.load() + microseconds);
}

void FreezeClockForTesting(bool frozen) {
  if (frozen == gFrozen.load())
    return;
  if (frozen) {
    // Frozen at 100 and released when Running() gives 150, the offset drops by 50, so the clock
    // goes on from 100.
    gFrozenAt.store(Running());
  } else {
    // Running on from the frozen time: the time spent frozen is taken out.
    gOffset.store(gOffset.load() - (Running() - gFrozenAt.load()));
  }
  gFrozen.store(frozen);
}

} // namespace platform
