#include "platform/sys/Watchdog.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// Runs body in a child process and returns its exit code (-1 when it did not exit normally).
template <class F> int InChild(F body) {
  pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(99);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Watchdog, EndsABlockedProcessWithItsCode) {
  EXPECT_EQ(InChild([] {
              platform::ArmProcessWatchdog(100, 7);
              std::this_thread::sleep_for(std::chrono::seconds(60)); // a loop that never returns
            }),
            7);
}

TEST(Watchdog, DisarmedOrReplacedItLeavesTheProcessAlone) {
  EXPECT_EQ(InChild([] {
              platform::ArmProcessWatchdog(100, 7);
              platform::DisarmProcessWatchdog();
              std::this_thread::sleep_for(std::chrono::milliseconds(400));
              _exit(0);
            }),
            0);
  EXPECT_EQ(InChild([] {
              platform::ArmProcessWatchdog(100, 7);
              platform::ArmProcessWatchdog(60000, 8); // the later arming stands
              std::this_thread::sleep_for(std::chrono::milliseconds(400));
              _exit(platform::ProcessWatchdogArmed() ? 3 : 4);
            }),
            3);
}

} // namespace
