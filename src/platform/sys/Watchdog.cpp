#include "platform/sys/Watchdog.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace {
// Shared with the waiting threads, which outlive any one arming; never destroyed, so a thread
// still waiting at process exit touches nothing that is gone.
struct WatchState {
  std::mutex mutex;
  std::condition_variable changed;
  uint64_t generation = 0;
  bool armed = false;
};
WatchState &State() {
  static auto *state = new WatchState;
  return *state;
}
} // namespace

void ArmProcessWatchdog(int milliseconds, int exitCode) {
  WatchState &s = State();
  uint64_t mine;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    mine = ++s.generation;
    s.armed = true;
  }
  s.changed.notify_all();
  std::thread([&s, mine, milliseconds, exitCode] {
    std::unique_lock<std::mutex> lock(s.mutex);
    const bool replaced = s.changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                             [&] { return s.generation != mine; });
    if (!replaced)
      _exit(exitCode); // no destructors: they may be what hangs
  }).detach();
}

void DisarmProcessWatchdog() {
  WatchState &s = State();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.generation;
    s.armed = false;
  }
  s.changed.notify_all();
}

bool ProcessWatchdogArmed() {
  WatchState &s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.armed;
}

} // namespace platform
