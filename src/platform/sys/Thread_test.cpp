/*
 * Drives cooperative threads through the main loop and checks their states, slices, callbacks and
 * lifetime. Start and Run only queue the work, so the tests then turn the loop until a counter or
 * a state shows progress. Steps and callbacks run on the test's own system thread, which is why
 * they share plain local variables without locks. A thread whose steps never end has to be killed
 * before the locals it refers to go out of scope, because a running thread keeps itself alive.
 */
#include "platform/sys/Thread.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/TestSupport.h"

using namespace platform;
using States = Thread::ThreadStates;

namespace {
// Counts its steps up to limit. The step that reaches the limit counts too: with limit 3, steps 1
// and 2 return true and step 3 returns false. Even limit 0 gives one step, since the count goes up
// before the comparison.
struct Counter : Thread {
  int limit = 0;
  int done = 0;
  int starts = 0;
  bool Step() override { return ++done < limit; }
  void Starting() override {
    ++starts;
    done = 0;
  }
};
} // namespace

TEST(Thread, RunsStepsInSlicesUntilDone) {
  testing::InitRuntimeOnce();
  auto t = std::make_shared<Counter>();
  t->limit = 200;
  int finished = 0;
  t->Finished = [&] { ++finished; };
  EXPECT_EQ(t->ThreadState(), States::NotRunning);
  t->Start();
  EXPECT_EQ(t->ThreadState(), States::Running);
  EXPECT_EQ(t->done, 0); // nothing runs inside Start
  ASSERT_TRUE(testing::RunLoopUntil([&] { return finished == 1; }));
  EXPECT_EQ(t->done, 200);
  EXPECT_EQ(t->StepCount(), 200u);
  EXPECT_EQ(t->ThreadState(), States::NotRunning);
  EXPECT_GE(t->SliceCount(), 1u);
  // A slice runs at least one step, so 200 steps need at most 200 slices; the exact number depends
  // on the machine's speed.
  EXPECT_LE(t->SliceCount(), 200u);
  testing::RunLoopFor(20);
  EXPECT_EQ(t->done, 200);
  EXPECT_EQ(finished, 1);
}

// A run begins with Starting, whichever name starts it, and only from NotRunning: a thread that
// walks through phases starts them over after a kill.
TEST(Thread, EveryRunBeginsWithStarting) {
  testing::InitRuntimeOnce();
  auto t = std::make_shared<Counter>();
  t->limit = 1000000;
  // One step per slice hands control back to the loop after each step, and the high limit keeps
  // the run going until the kill.
  t->SetSliceBudgetMs(0);
  t->Start();
  t->Start(); // already running: no new run
  EXPECT_EQ(t->starts, 1);
  ASSERT_TRUE(testing::RunLoopUntil([&] { return t->done >= 3; }));
  t->Kill();
  // Called through the base class, Run still reaches Counter's Starting because that is virtual.
  // It runs inside Run itself, so both values can be checked before the loop turns.
  static_cast<Thread &>(*t).Run();
  EXPECT_EQ(t->starts, 2);
  EXPECT_EQ(t->done, 0);
  t->Kill();
}

TEST(Thread, RunAgainCurrentAndStateNumbers) {
  testing::InitRuntimeOnce();
  auto t = std::make_shared<Thread>();
  int steps = 0;
  Thread *seen = nullptr;
  t->StepFunction = [&] {
    seen = Thread::Current();
    // Steps 1 and 2 go on and step 3 ends the run. The count is not reset, so the second run ends
    // at 6.
    return ++steps % 3 != 0;
  };
  EXPECT_EQ(static_cast<int>(t->State()), 4);
  t->Run();
  ASSERT_TRUE(testing::RunLoopUntil([&] { return t->State() == States::NotRunning; }));
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(seen, t.get());
  // The slice puts the previous value back after each step, so none is left over outside.
  EXPECT_EQ(Thread::Current(), nullptr);
  t->Run(); // a finished thread runs a new pass
  ASSERT_TRUE(testing::RunLoopUntil([&] { return steps == 6; }));
  ASSERT_TRUE(testing::RunLoopUntil([&] { return t->State() == States::NotRunning; }));
}

TEST(Thread, ZeroBudgetMeansOneStepPerSliceAndThreadsTakeTurns) {
  testing::InitRuntimeOnce();
  auto a = std::make_shared<Thread>(), b = std::make_shared<Thread>();
  std::string trace;
  int na = 0, nb = 0;
  a->StepFunction = [&] {
    trace += 'a';
    return ++na < 5;
  };
  b->StepFunction = [&] {
    trace += 'b';
    return ++nb < 5;
  };
  a->SetSliceBudgetMs(0);
  b->SetSliceBudgetMs(0);
  // The budget is 0 * 10 / 5 = 0, so priority cannot lengthen b's slice, and both idle sources
  // have the same loop priority.
  b->SetPriority(10); // still no starving of a
  a->Start();
  b->Start();
  ASSERT_TRUE(testing::RunLoopUntil([&] {
    return a->ThreadState() == States::NotRunning && b->ThreadState() == States::NotRunning;
  }));
  // The fifth step returns false but still makes up a slice of its own.
  EXPECT_EQ(a->SliceCount(), 5u);
  EXPECT_EQ(trace.size(), 10u);
  EXPECT_NE(trace.find("ab"), std::string::npos) << trace; // interleaved, not one after the other
  EXPECT_NE(trace.find("ba"), std::string::npos) << trace;
}

TEST(Thread, KillStopsBetweenSteps) {
  testing::InitRuntimeOnce();
  auto t = std::make_shared<Thread>();
  int steps = 0, finished = 0;
  t->StepFunction = [&] {
    ++steps;
    return true; // endless
  };
  t->Finished = [&] { ++finished; };
  t->Start();
  ASSERT_TRUE(testing::RunLoopUntil([&] { return steps >= 3; }));
  t->Kill();
  const int at = steps;
  testing::RunLoopFor(30);
  EXPECT_EQ(steps, at);
  // Kill calls Finished before it returns; a second Kill finds NotRunning and leaves at once.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(t->ThreadState(), States::NotRunning);
  t->Kill(); // again: nothing
  EXPECT_EQ(finished, 1);
}

TEST(Thread, KillFromItsOwnStepWithTheLastReference) {
  testing::InitRuntimeOnce();
  int steps = 0;
  bool finished = false;
  {
    auto t = std::make_shared<Thread>();
    Thread *raw = t.get();
    // Holds a plain pointer: a shared_ptr kept in the thread's own function would be a cycle, and
    // the thread would never be freed.
    t->StepFunction = [&steps, raw] {
      if (++steps == 4)
        raw->Kill();
      // Still true after the kill, yet no fifth step follows, because the slice looks at the state
      // after each step. The slice also holds its own reference, so the object outlives the Kill
      // that drops the last other one.
      return true;
    };
    t->Finished = [&] { finished = true; };
    t->Start(); // keeps itself alive while running
  }
  ASSERT_TRUE(testing::RunLoopUntil([&] { return finished; }));
  testing::RunLoopFor(20);
  EXPECT_EQ(steps, 4);
}

TEST(Thread, SuspendResumeAndSleep) {
  testing::InitRuntimeOnce();
  auto t = std::make_shared<Thread>();
  int steps = 0;
  // Work that never ends by itself: the test kills it, however fast the machine is.
  t->StepFunction = [&] {
    ++steps;
    return true;
  };
  t->Start();
  ASSERT_TRUE(testing::RunLoopUntil([&] { return steps > 0; }));
  t->Suspend();
  EXPECT_EQ(t->ThreadState(), States::Suspended);
  int at = steps;
  testing::RunLoopFor(30);
  EXPECT_EQ(steps, at);
  t->Resume();
  ASSERT_TRUE(testing::RunLoopUntil([&] { return steps > at; }));
  // A long sleep shows that nothing runs meanwhile; Resume wakes it early.
  t->Sleep(60000);
  // Sleeping takes the idle source away and leaves only a timeout, which Resume removes when it
  // wakes the thread early.
  EXPECT_EQ(t->ThreadState(), States::Sleeping);
  at = steps;
  testing::RunLoopFor(30);
  EXPECT_EQ(steps, at);
  t->Resume();
  ASSERT_TRUE(testing::RunLoopUntil([&] { return steps > at; }));
  // A short one ends by itself.
  t->Sleep(5);
  ASSERT_TRUE(testing::RunLoopUntil([&] { return t->ThreadState() == States::Running; }));
  at = steps;
  ASSERT_TRUE(testing::RunLoopUntil([&] { return steps > at; }));
  // Needed before the test returns, since the step function refers to the local steps.
  t->Kill();
}

TEST(Thread, EndExceptionIsQuietOtherFailuresReachTheHandler) {
  testing::InitRuntimeOnce();
  std::vector<std::string> seen;
  Runtime::SetUnhandledExceptionHandler([&](std::exception_ptr e) {
    seen.push_back(ExceptionTypeName(e));
    return true;
  });
  auto quiet = std::make_shared<Thread>();
  // The slice catches this exception itself and treats it as a step that returned false, so the
  // handler does not see it.
  quiet->StepFunction = []() -> bool { throw ThreadEndException(); };
  auto loud = std::make_shared<Thread>();
  // Passes through to CallGuarded, whose fallback value false then ends the thread.
  loud->StepFunction = []() -> bool { throw OutOfBoundsException("index 9"); };
  quiet->Start();
  loud->Start();
  ASSERT_TRUE(testing::RunLoopUntil([&] {
    return quiet->ThreadState() == States::NotRunning && loud->ThreadState() == States::NotRunning;
  }));
  // Taken away while seen still exists, because the handler refers to it.
  Runtime::SetUnhandledExceptionHandler(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"OutOfBoundsException"}));
  // The step is counted before it is called, so one that throws counts as well.
  EXPECT_EQ(loud->StepCount(), 1u);
}

TEST(Thread, UserInterfaceUpdatesArriveInOrderBeforeFinished) {
  testing::InitRuntimeOnce();
  auto t = std::make_shared<Thread>();
  std::vector<std::string> log;
  int n = 0;
  t->StepFunction = [&] {
    t->AddUserInterfaceUpdate({{"step", std::to_string(++n)}});
    return n < 3;
  };
  t->UserInterfaceUpdate = [&](const std::vector<Thread::UIUpdate> &updates) {
    for (const auto &u : updates)
      log.push_back(u.at("step"));
  };
  t->Finished = [&] { log.push_back("end"); };
  // With all three steps in one slice the loop gets no turn to deliver the updates. They are still
  // queued when the run ends, and Stop has to hand them over before it calls Finished, or "end"
  // would come first.
  t->SetSliceBudgetMs(1000); // all steps in one slice
  t->Start();
  ASSERT_TRUE(testing::RunLoopUntil([&] { return !log.empty() && log.back() == "end"; }));
  EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3", "end"}));
}
