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

// Runs body in a child process, which calls reached() once its watchdog is disarmed or
// replaced; returns the child's exit code. A child that ends before it got there was stalled
// past its 100 ms between the two calls (a loaded machine can do that), which says nothing of
// the watchdog, so it is tried again; a watchdog that fires although it was disarmed ends the
// child after reached() and is reported at once.
template <class F> int InChildReaching(F body) {
  int code = -1;
  for (int attempt = 0; attempt < 5; ++attempt) {
    int fds[2];
    if (pipe(fds) != 0)
      return -1;
    code = InChild([&] {
      close(fds[0]);
      body([&] {
        const char mark = 'r';
        if (write(fds[1], &mark, 1) != 1)
          _exit(98);
      });
    });
    close(fds[1]);
    char mark = 0;
    const bool reached = read(fds[0], &mark, 1) == 1;
    close(fds[0]);
    if (reached)
      return code;
  }
  return code;
}

TEST(Watchdog, DisarmedOrReplacedItLeavesTheProcessAlone) {
  EXPECT_EQ(InChildReaching([](auto reached) {
              platform::ArmProcessWatchdog(100, 7);
              platform::DisarmProcessWatchdog();
              reached();
              std::this_thread::sleep_for(std::chrono::milliseconds(400));
              _exit(0);
            }),
            0);
  EXPECT_EQ(InChildReaching([](auto reached) {
              platform::ArmProcessWatchdog(100, 7);
              platform::ArmProcessWatchdog(60000, 8); // the later arming stands
              reached();
              std::this_thread::sleep_for(std::chrono::milliseconds(400));
              _exit(platform::ProcessWatchdogArmed() ? 3 : 4);
            }),
            3);
}

} // namespace
