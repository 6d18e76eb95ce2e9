#pragma once
// A main-loop timer. It fires Action every Period milliseconds (Multiple) or once (Single, after
// which RunMode becomes Off), while Enabled. Period 0 fires on the next main-loop turn.
#include <functional>
#include <memory>

namespace platform {

class Timer {
public:
  enum class RunModes { Off, Single, Multiple };

  // As the framework's: a new timer runs at once with Period 1000, RunMode Multiple, Enabled.
  // Set RunMode Off first for one that waits to be armed.
  Timer();
  virtual ~Timer();
  Timer(const Timer &) = delete;
  Timer &operator=(const Timer &) = delete;

  int Period() const { return period_; }
  void SetPeriod(int milliseconds); // a different period restarts a running countdown
  RunModes RunMode() const { return runMode_; }
  // A new mode Single/Multiple starts the countdown; the mode it already has changes nothing,
  // so repeated requests before it fires give one firing, on time.
  void SetRunMode(RunModes mode);
  RunModes Mode() const { return runMode_; }
  void SetMode(RunModes mode) { SetRunMode(mode); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  void Reset(); // starts the countdown again from now

  std::function<void()> Action;

  // Runs fn once after milliseconds.
  static void CallLater(int milliseconds, std::function<void()> fn);

private:
  friend struct TimerAccess;
  void Arm();
  void Disarm();
  void Fire();
  int period_ = 1000;
  RunModes runMode_ = RunModes::Multiple;
  bool enabled_ = true;
  unsigned source_ = 0;
  std::shared_ptr<Timer *> self_; // lets a pending callback see that the timer is gone
};

} // namespace platform
