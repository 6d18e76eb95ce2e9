#pragma once
// An idle detector: once started it looks at the pointer's place on the screen every second and
// reports idle (SystemIdle true) when the pointer stayed still for Duration looks, and the end of
// it (SystemIdle false) when the pointer moves again. Keys do not count as activity.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/sys/Timer.h"

class MorrinIdler {
public:
  // Makes the pointer timer (1000 ms, off until Start) and loads the count from Duration.
  MorrinIdler();
  virtual ~MorrinIdler();
  MorrinIdler(const MorrinIdler &) = delete;
  MorrinIdler &operator=(const MorrinIdler &) = delete;

  virtual void Start();
  virtual void Stop();
  virtual void Restart();

  // Every assignment raises SystemIdle with the value, also when it did not change.
  bool IdleEnabled() const { return mIdleEnabled; }
  void SetIdleEnabled(bool value);

  int64_t Duration = 180;
  bool Running = false;

  std::function<void(MorrinIdler &sender, bool idle)> SystemIdle;
  std::function<void(MorrinIdler &sender)> Stopped;
  std::function<void(MorrinIdler &sender)> Started;

  // One look at the pointer (the pointer timer's action).
  void Action();
  // Looks left before idle is reported.
  int64_t CountLeft() const { return Count; }
  const platform::Timer &PointerTimer() const { return *bTimer; }

  // Where the pointer is on the screen; false when it cannot be told (then nothing moves).
  // Tests put a pointer of their own here.
  static std::function<bool(int &x, int &y)> PointerPosition;

private:
  void SetMX(int64_t value);
  void SetMY(int64_t value);

  int64_t Count = 0;
  int64_t mMX = 0, mMY = 0;
  bool mIdleEnabled = false;
  std::unique_ptr<platform::Timer> bTimer;
};
