// The idle detector driven look by look with a pointer of the test's own.
#include "mainwindow/shell/MorrinIdler.h"

#include <gtest/gtest.h>

#include "testing/TestSupport.h"

namespace {

// The detector's pointer reads x and y, so a test moves it by assigning them. Every event is added
// to events as a word, in the order raised.
class Idler : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    // PointerPosition is shared by all detectors, and the lambda set here captures this fixture,
    // so the earlier function is kept for TearDown to put back.
    saved = MorrinIdler::PointerPosition;
    MorrinIdler::PointerPosition = [this](int &px, int &py) {
      px = x;
      py = y;
      return true;
    };
    idler = std::make_unique<MorrinIdler>();
    idler->SystemIdle = [this](MorrinIdler &, bool idle) {
      events.push_back(idle ? "idle" : "active");
    };
    idler->Started = [this](MorrinIdler &) { events.push_back("started"); };
    idler->Stopped = [this](MorrinIdler &) { events.push_back("stopped"); };
  }
  void TearDown() override {
    idler.reset();
    MorrinIdler::PointerPosition = saved;
  }
  // Calls Action directly, so no test has to wait for the one-second timer.
  void Looks(int n) {
    for (int i = 0; i < n; ++i)
      idler->Action();
  }
  int x = 0, y = 0;
  std::vector<std::string> events;
  std::unique_ptr<MorrinIdler> idler;
  std::function<bool(int &, int &)> saved;
};

TEST_F(Idler, StartsStoppedAndReportsNothingUntilStarted) {
  EXPECT_EQ(idler->Duration, 180);
  EXPECT_EQ(idler->CountLeft(), 180);
  EXPECT_FALSE(idler->Running);
  EXPECT_FALSE(idler->IdleEnabled());
  EXPECT_EQ(idler->PointerTimer().RunMode(), platform::Timer::RunModes::Off);
  EXPECT_EQ(idler->PointerTimer().Period(), 1000);
  EXPECT_TRUE(events.empty());
  idler->Start();
  EXPECT_TRUE(idler->Running);
  EXPECT_EQ(idler->PointerTimer().RunMode(), platform::Timer::RunModes::Multiple);
  EXPECT_EQ(events, std::vector<std::string>{"started"});
}

// With a Duration of 3, the first look sees a move and loads 3, the next two bring the count to 1,
// and the fourth reaches 0 and reports idle.
TEST_F(Idler, ReportsIdleOnTheDurationthStillLookAndOnceOnly) {
  idler->Duration = 3;
  x = 10;
  idler->Start();
  Looks(1); // the first look sees the pointer move from (0, 0)
  Looks(2);
  EXPECT_EQ(events, std::vector<std::string>{"started"});
  Looks(1);
  EXPECT_EQ(events, (std::vector<std::string>{"started", "idle"}));
  EXPECT_TRUE(idler->IdleEnabled());
  // The count rests at 0 and the idle flag is already set, so further still looks raise nothing.
  Looks(5);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(Idler, AMoveInXYOrBothEndsAnIdlePeriodOnceAndReloadsTheCount) {
  struct Move {
    int dx, dy;
  };
  for (Move m : {Move{1, 0}, Move{0, 1}, Move{1, 1}}) {
    idler->Duration = 2;
    idler->Start();
    // Two still looks use up the count of 2; the third shows that the state holds.
    Looks(3);
    ASSERT_TRUE(idler->IdleEnabled());
    events.clear();
    x += m.dx;
    y += m.dy;
    Looks(1);
    // For the move (1, 1) both coordinates change, yet one "active" is expected: storing x clears
    // the idle flag before y is stored.
    EXPECT_EQ(events, std::vector<std::string>{"active"}) << m.dx << "," << m.dy;
    EXPECT_EQ(idler->CountLeft(), 2);
    // Clears the idle flag, so that the next move of the loop begins with an active detector.
    idler->Stop();
  }
}

TEST_F(Idler, ZeroDurationIsIdleAtOnceANegativeOneNever) {
  // A count of 0 skips the decrement and reports at the first look. One that starts at -1 only
  // moves away from zero: 50 looks take it to -51.
  idler->Duration = 0;
  idler->Start();
  Looks(1);
  EXPECT_TRUE(idler->IdleEnabled());
  idler->Stop();
  idler->Duration = -1;
  idler->Start();
  Looks(50);
  EXPECT_FALSE(idler->IdleEnabled());
  EXPECT_EQ(idler->CountLeft(), -51);
}

TEST_F(Idler, StopAlwaysReportsActiveThenStoppedAndStartOnAnIdleDetectorKeepsItIdle) {
  // The detector was never started, but Stop assigns false to the idle flag regardless, and every
  // assignment is reported.
  idler->Stop();
  EXPECT_EQ(events, (std::vector<std::string>{"active", "stopped"}));
  EXPECT_EQ(idler->PointerTimer().RunMode(), platform::Timer::RunModes::Off);

  idler->Duration = 1;
  idler->Start();
  Looks(1);
  ASSERT_TRUE(idler->IdleEnabled());
  events.clear();
  idler->Start();
  EXPECT_EQ(events, std::vector<std::string>{"started"});
  EXPECT_TRUE(idler->IdleEnabled());
  // The last seen place outlives Stop and Start: no move is seen.
  idler->Stop();
  idler->Start();
  events.clear();
  Looks(1);
  EXPECT_EQ(events, std::vector<std::string>{"idle"});

  // Restart raises nothing and keeps the state.
  events.clear();
  idler->Restart();
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(idler->Running);
  EXPECT_TRUE(idler->IdleEnabled());

  // Assigning the same value reports it again.
  idler->SetIdleEnabled(true);
  EXPECT_EQ(events, std::vector<std::string>{"idle"});
}

} // namespace
