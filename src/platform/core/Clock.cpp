#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>

namespace platform {

namespace {
const auto gStart = std::chrono::steady_clock::now();
std::atomic<double> gOffset{0};
} // namespace

double Microseconds() {
  const auto elapsed = std::chrono::steady_clock::now() - gStart;
  return std::chrono::duration<double, std::micro>(elapsed).count() + gOffset.load();
}

int64_t Ticks() {
  return static_cast<int64_t>(Microseconds() * 60.0 / 1e6);
}

void AdvanceClockForTesting(double microseconds) {
  gOffset.store(gOffset.load() + microseconds);
}

} // namespace platform
