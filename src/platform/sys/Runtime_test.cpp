#include "platform/sys/Runtime.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <glibmm/main.h>

#include "platform/core/Exceptions.h"
#include "platform/sys/TestSupport.h"
#include "platform/sys/Timer.h"

using namespace platform;

namespace {
// Each test runs in its own process, but a handler must not leak into the next test when the
// binary is run as a whole.
struct HandlerScope {
  explicit HandlerScope(std::function<bool(std::exception_ptr)> h) {
    Runtime::SetUnhandledExceptionHandler(std::move(h));
  }
  ~HandlerScope() { Runtime::SetUnhandledExceptionHandler(nullptr); }
};
} // namespace

TEST(Runtime, RunReturnsTheExitCodeOfQuit) {
  testing::InitRuntimeOnce();
  EXPECT_TRUE(Runtime::IsInitialized());
  bool sawRunning = false;
  Runtime::Post([&] {
    sawRunning = Runtime::IsRunning();
    Runtime::Quit(3);
  });
  EXPECT_EQ(Runtime::Run(), 3);
  EXPECT_TRUE(sawRunning);
  EXPECT_FALSE(Runtime::IsRunning());
  EXPECT_FALSE(Runtime::QuitRequested());
  // A quit asked for before the loop starts ends it at once.
  Runtime::Quit(4);
  EXPECT_EQ(Runtime::Run(), 4);
  Runtime::SetExitCode(0);
}

TEST(Runtime, ExceptionInATimerReachesTheHandlerAndTheLoopGoesOn) {
  testing::InitRuntimeOnce();
  std::vector<std::string> seen;
  HandlerScope scope([&](std::exception_ptr e) {
    seen.push_back(ExceptionTypeName(e) + ":" + ExceptionMessage(e));
    return true;
  });
  Timer t;
  t.SetPeriod(1);
  int fired = 0;
  t.Action = [&] {
    ++fired;
    if (fired == 1)
      throw IOException("disk gone");
    if (fired == 2)
      throw 42; // not even a std::exception
  };
  ASSERT_TRUE(testing::RunLoopUntil([&] { return fired >= 4; }));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "IOException:disk gone");
  EXPECT_EQ(seen[1], "unknown:");
  EXPECT_FALSE(Runtime::QuitRequested());
}

TEST(Runtime, UnhandledWithoutHandlerQuitsWithOne) {
  testing::InitRuntimeOnce();
  Runtime::SetUnhandledExceptionHandler(nullptr);
  Runtime::Post([] { throw NilObjectException("nil"); });
  EXPECT_EQ(Runtime::Run(), 1);
  Runtime::SetExitCode(0);
}

TEST(Runtime, HandlerThatDeclinesOrThrowsQuitsWithOne) {
  testing::InitRuntimeOnce();
  for (bool throws : {false, true}) {
    HandlerScope scope([throws](std::exception_ptr) -> bool {
      if (throws)
        throw OutOfBoundsException("handler broke");
      return false;
    });
    Runtime::SetExitCode(0);
    EXPECT_FALSE(Runtime::HandleUnhandledException(std::make_exception_ptr(IOException("x"))));
    EXPECT_EQ(Runtime::ExitCode(), 1);
    EXPECT_TRUE(Runtime::QuitRequested());
    EXPECT_EQ(Runtime::Run(), 1); // consumes the pending quit
  }
  Runtime::SetExitCode(0);
}

TEST(Runtime, AQuitAskedForBeforeAnUnhandledFailureKeepsItsExitCode) {
  testing::InitRuntimeOnce();
  struct Case {
    bool handlerQuits;     // a handler that asks to quit with 0 and still declines the failure
    int quitBeforeFailure; // -1: the failing callback asks for no quit
    int exitCode;
  } cases[] = {{true, -1, 0}, {false, 5, 5}, {false, -1, 1}};
  for (const auto &c : cases) {
    std::function<bool(std::exception_ptr)> handler;
    if (c.handlerQuits)
      handler = [](std::exception_ptr) {
        Runtime::Quit(0);
        return false;
      };
    HandlerScope scope(std::move(handler));
    Runtime::SetExitCode(9);
    Runtime::Post([quit = c.quitBeforeFailure] {
      if (quit >= 0)
        Runtime::Quit(quit);
      throw NilObjectException("nil");
    });
    EXPECT_EQ(Runtime::Run(), c.exitCode) << c.handlerQuits << " " << c.quitBeforeFailure;
  }
  Runtime::SetExitCode(0);
}

TEST(Runtime, CallGuardedReturnsFallbackOnThrow) {
  HandlerScope scope([](std::exception_ptr) { return true; });
  EXPECT_EQ(Runtime::CallGuarded<int>([] { return 5; }, -1), 5);
  EXPECT_EQ(Runtime::CallGuarded<int>([]() -> int { throw std::runtime_error("x"); }, -1), -1);
  bool ran = false;
  Runtime::CallGuarded([&] {
    ran = true;
    throw KeyNotFoundException("k");
  });
  EXPECT_TRUE(ran);
}

TEST(Runtime, SourcesAndDoEvents) {
  testing::InitRuntimeOnce();
  int idle = 0, timeouts = 0;
  const auto id = Runtime::IdleAdd([&] { return ++idle < 3; });
  Runtime::TimeoutAdd(1, [&] {
    ++timeouts;
    return false;
  });
  EXPECT_TRUE(testing::RunLoopUntil([&] { return idle == 3 && timeouts == 1; }));
  Runtime::RemoveSource(id); // already gone: ignored
  int stopped = 0;
  const auto busy = Runtime::IdleAdd([&] {
    ++stopped;
    return true;
  });
  // Work that keeps coming at the events' priority runs; the idle work behind it gets one turn,
  // however often it stays ready (a text laid out in the background held DoEvents for seconds).
  int chained = 0;
  std::function<void()> chain = [&] {
    if (++chained < 50)
      Runtime::Post(chain);
  };
  Runtime::Post(chain);
  Runtime::DoEvents(); // returns although the source is always ready
  Runtime::RemoveSource(busy);
  const int after = stopped;
  testing::RunLoopFor(20);
  EXPECT_EQ(stopped, after);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(chained, 50);
  // DoEvents(ms) really waits that long.
  const double t0 = Runtime::MonotonicMs();
  Runtime::DoEvents(30);
  EXPECT_GE(Runtime::MonotonicMs() - t0, 29.0);
}

TEST(Runtime, TerminationSignalQuitsTheLoopCleanly) {
  testing::InitRuntimeOnce();
  Runtime::QuitOnTerminationSignals(5);
  Runtime::Post([] { std::raise(SIGTERM); });
  EXPECT_EQ(Runtime::Run(), 5); // still alive: the signal became a quit
  Runtime::SetExitCode(0);
}

TEST(Runtime, ExceptionEscapingAGtkmmSignalReachesTheHandler) {
  testing::InitRuntimeOnce();
  std::string seen;
  HandlerScope scope([&](std::exception_ptr e) {
    seen = ExceptionTypeName(e);
    return true;
  });
  // An unguarded glibmm callback: glibmm catches, then hands the exception to us.
  Glib::signal_idle().connect([]() -> bool { throw RegExException("bad pattern"); });
  ASSERT_TRUE(testing::RunLoopUntil([&] { return !seen.empty(); }));
  EXPECT_EQ(seen, "RegExException");
  EXPECT_FALSE(Runtime::QuitRequested());
}
