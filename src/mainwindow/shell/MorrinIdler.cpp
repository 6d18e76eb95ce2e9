/*
 * Each timer tick runs Action, which compares the pointer's place with the last one seen: a move
 * reloads Count, a still look lowers it, and idle is raised when it reaches zero. Start, Stop and
 * Restart switch the timer together with Running. The idle flag changes only through
 * SetIdleEnabled, so SystemIdle hears of each change.
 */
#include "mainwindow/shell/MorrinIdler.h"

#include "platform/gui/ScreenPointer.h"

std::function<bool(int &, int &)> MorrinIdler::PointerPosition = [](int &x, int &y) {
  return platform::GlobalPointerPosition(x, y);
};

MorrinIdler::MorrinIdler() : bTimer(std::make_unique<platform::Timer>()) {
  bTimer->SetRunMode(platform::Timer::RunModes::Off);
  bTimer->SetPeriod(1000);
  bTimer->Action = [this] { Action(); };
  Count = Duration;
}

MorrinIdler::~MorrinIdler() {
  bTimer->Action = nullptr;
  bTimer->SetRunMode(platform::Timer::RunModes::Off);
}

void MorrinIdler::Start() {
  Count = Duration;
  Running = true;
  bTimer->SetRunMode(platform::Timer::RunModes::Multiple);
  if (Started)
    Started(*this);
}

void MorrinIdler::Stop() {
  bTimer->SetRunMode(platform::Timer::RunModes::Off);
  Running = false;
  SetIdleEnabled(false);
  if (Stopped)
    Stopped(*this);
}

void MorrinIdler::Restart() {
  Count = Duration;
  bTimer->SetRunMode(platform::Timer::RunModes::Off);
  Running = false;
  bTimer->SetRunMode(platform::Timer::RunModes::Multiple);
  Running = true;
}

void MorrinIdler::SetIdleEnabled(bool value) {
  mIdleEnabled = value;
  if (SystemIdle)
    SystemIdle(*this, value);
}

void MorrinIdler::SetMX(int64_t value) {
  mMX = value;
  if (mIdleEnabled) {
    Count = Duration;
    SetIdleEnabled(false);
  }
}

void MorrinIdler::SetMY(int64_t value) {
  mMY = value;
  if (mIdleEnabled) {
    Count = Duration;
    SetIdleEnabled(false);
  }
}

void MorrinIdler::Action() {
  int x = 0, y = 0;
  if (!PointerPosition || !PointerPosition(x, y)) {
    // Nowhere to look: a pointer that cannot be seen has not moved.
    x = static_cast<int>(mMX);
    y = static_cast<int>(mMY);
  }
  bool moved = false;
  if (x != mMX) {
    SetMX(x);
    moved = true;
  }
  // Checked even after x has moved, so a diagonal move stores both coordinates in one look. SetMX
  // has already cleared the idle flag by then, so SetMY does not report a second time.
  if (y != mMY) {
    SetMY(y);
    Count = Duration;
    return;
  }
  if (moved) {
    Count = Duration;
    return;
  }
  // From 3, still looks give 2, 1, 0 and the third reports idle. Count then stays at 0.
  if (Count != 0) {
    --Count;
    if (Count != 0)
      return;
  }
  if (!mIdleEnabled)
    SetIdleEnabled(true);
}
