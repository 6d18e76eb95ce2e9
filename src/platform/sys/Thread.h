#pragma once
// Cooperative threads: a thread is a task on the main loop whose body is a Step() that does a
// bounded slice of work and says whether more remains. An idle source calls Step() repeatedly
// until the slice budget is spent, then lets the loop run; Kill stops it between two steps.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Thread : public std::enable_shared_from_this<Thread> {
public:
  // The framework's state numbers: 4 is not running (never started, finished or killed).
  enum class ThreadStates { Running = 0, Waiting = 1, Suspended = 2, Sleeping = 3, NotRunning = 4 };
  using UIUpdate = std::map<std::string, std::string>;

  Thread();
  virtual ~Thread();
  Thread(const Thread &) = delete;
  Thread &operator=(const Thread &) = delete;

  // The body, unless a subclass overrides Step(). Returns true while more work remains.
  std::function<bool()> StepFunction;
  // Called when the thread stops (finished, killed, or a step threw).
  std::function<void()> Finished;
  // Updates queued with AddUserInterfaceUpdate, delivered together on the next loop turn.
  std::function<void(const std::vector<UIUpdate> &)> UserInterfaceUpdate;

  // Framework priority: 5 is normal. Threads take turns; each slice lasts up to
  // SliceBudgetMs * Priority / 5 (at least one step), so priority 10 gets twice the time.
  int Priority() const { return priority_; }
  void SetPriority(int p);
  int SliceBudgetMs() const { return sliceBudgetMs_; }
  void SetSliceBudgetMs(int ms) { sliceBudgetMs_ = ms < 0 ? 0 : ms; }

  // Starts from NotRunning; a running thread is left alone. While running, a thread made with
  // make_shared keeps itself alive.
  void Start();
  void Run() { Start(); } // the framework's name; runs again after a finished or killed pass
  void Kill();            // no further step runs
  void Suspend();
  void Resume();                // after Suspend or Sleep
  void Sleep(int milliseconds); // no steps for that long
  ThreadStates ThreadState() const { return state_; }
  ThreadStates State() const { return state_; }
  int StackSize() const { return stackSize_; } // kept for the framework's property; unused
  void SetStackSize(int bytes) { stackSize_ = bytes; }

  // The thread whose step is running now; nullptr on the main thread's own work.
  static Thread *Current();

  void AddUserInterfaceUpdate(UIUpdate data);

  double LongestSliceMs() const { return longestSliceMs_; }
  uint64_t SliceCount() const { return sliceCount_; }
  uint64_t StepCount() const { return stepCount_; }

protected:
  virtual bool Step();
  // Called as a run begins (from NotRunning), before its first step: a thread whose steps walk
  // through phases starts them over here, whichever name the run was started by.
  virtual void Starting() {}

private:
  friend struct ThreadAccess;
  void Schedule();
  void Unschedule();
  bool RunSlice();
  void Stop();
  int priority_ = 5;
  int stackSize_ = 0;
  int sliceBudgetMs_ = 10;
  ThreadStates state_ = ThreadStates::NotRunning;
  unsigned source_ = 0;
  unsigned wakeSource_ = 0;
  unsigned uiSource_ = 0;
  std::shared_ptr<Thread> keepAlive_;
  std::vector<UIUpdate> pendingUpdates_;
  double longestSliceMs_ = 0;
  uint64_t sliceCount_ = 0;
  uint64_t stepCount_ = 0;
};

} // namespace platform
