#include "platform/sys/Timer.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/sys/TestSupport.h"

using namespace platform;
using RunModes = Timer::RunModes;

TEST(Timer, SingleFiresOnceThenTurnsOff) {
  testing::InitRuntimeOnce();
  Timer t;
  int fired = 0;
  t.Action = [&] { ++fired; };
  t.SetPeriod(5);
  t.SetRunMode(RunModes::Single);
  ASSERT_TRUE(testing::RunLoopUntil([&] { return fired == 1; }));
  EXPECT_EQ(t.RunMode(), RunModes::Off);
  testing::RunLoopFor(50);
  EXPECT_EQ(fired, 1);
  t.SetRunMode(RunModes::Single); // arming again gives one more
  ASSERT_TRUE(testing::RunLoopUntil([&] { return fired == 2; }));
  testing::RunLoopFor(30);
  EXPECT_EQ(fired, 2);
}

TEST(Timer, MultipleRepeatsUntilDisabledOrOff) {
  testing::InitRuntimeOnce();
  Timer t;
  int fired = 0;
  t.Action = [&] { ++fired; };
  t.SetPeriod(2);
  t.SetRunMode(RunModes::Multiple);
  ASSERT_TRUE(testing::RunLoopUntil([&] { return fired >= 3; }));
  t.SetEnabled(false);
  int now = fired;
  testing::RunLoopFor(40);
  EXPECT_EQ(fired, now);
  t.SetEnabled(true);
  ASSERT_TRUE(testing::RunLoopUntil([&] { return fired >= now + 2; }));
  t.SetRunMode(RunModes::Off);
  now = fired;
  testing::RunLoopFor(40);
  EXPECT_EQ(fired, now);
  t.Reset(); // an Off timer stays off
  testing::RunLoopFor(20);
  EXPECT_EQ(fired, now);
}

TEST(Timer, PeriodZeroFiresOnTheNextTurn) {
  testing::InitRuntimeOnce();
  Timer t;
  int fired = 0;
  t.Action = [&] { ++fired; };
  t.SetPeriod(0);
  t.SetRunMode(RunModes::Single);
  EXPECT_EQ(fired, 0); // never inside the call that arms it
  ASSERT_TRUE(testing::RunLoopUntil([&] { return fired == 1; }));
}

TEST(Timer, ActionMayChangeOrDestroyItsTimer) {
  testing::InitRuntimeOnce();
  // Re-arming from inside the action: the old countdown must not keep firing alongside.
  Timer t;
  int fired = 0;
  t.SetPeriod(1);
  t.Action = [&] {
    if (++fired == 1)
      t.Reset(); // restart
    if (fired == 3)
      t.SetRunMode(RunModes::Off);
  };
  t.SetRunMode(RunModes::Multiple);
  ASSERT_TRUE(testing::RunLoopUntil([&] { return fired == 3; }));
  testing::RunLoopFor(30);
  EXPECT_EQ(fired, 3);

  auto owned = std::make_unique<Timer>();
  bool ran = false;
  owned->SetPeriod(1);
  owned->Action = [&] {
    ran = true;
    owned.reset();
  };
  ASSERT_TRUE(testing::RunLoopUntil([&] { return ran; }));
  EXPECT_EQ(owned, nullptr);
  testing::RunLoopFor(10);

  // A timer destroyed before it fires never calls its action.
  bool late = false;
  {
    Timer gone;
    gone.SetPeriod(1);
    gone.Action = [&] { late = true; };
  }
  testing::RunLoopFor(20);
  EXPECT_FALSE(late);
}

TEST(Timer, RepeatedSingleRequestsGiveOneTimelyFiring) {
  testing::InitRuntimeOnce();
  Timer t;
  int fired = 0;
  t.Action = [&] { ++fired; };
  t.SetPeriod(40);
  t.SetRunMode(RunModes::Single);
  // Asking again and again while it waits must neither add firings nor push the firing back.
  ASSERT_TRUE(testing::RunLoopUntil([&] {
    if (fired > 0)
      return true;
    t.SetRunMode(RunModes::Single);
    return false;
  }));
  testing::RunLoopFor(100);
  EXPECT_EQ(fired, 1);
}

TEST(Timer, CallLater) {
  testing::InitRuntimeOnce();
  std::vector<int> order;
  // Neither runs inside the call; the second is asked for from the first, so their order does
  // not depend on how busy the machine is.
  Timer::CallLater(0, [&] {
    order.push_back(1);
    Timer::CallLater(20, [&] { order.push_back(2); });
    order.push_back(3);
  });
  EXPECT_TRUE(order.empty());
  ASSERT_TRUE(testing::RunLoopUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
}

TEST(Timer, ANewTimerRunsRepeatingEverySecond) {
  testing::InitRuntimeOnce();
  Timer t;
  EXPECT_EQ(t.Period(), 1000);
  EXPECT_EQ(t.RunMode(), RunModes::Multiple);
  int fired = 0;
  t.Action = [&] { ++fired; };
  // It is running: a shorter period shows it firing again and again without a wait of seconds.
  t.SetPeriod(10);
  ASSERT_TRUE(testing::RunLoopUntil([&] { return fired >= 3; }, 20000));
}
