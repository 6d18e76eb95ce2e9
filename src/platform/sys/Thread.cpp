#include "platform/sys/Thread.h"

#include <glib.h>

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/sys/Runtime.h"

namespace platform {

struct ThreadAccess {
  static gboolean Slice(gpointer data) {
    return static_cast<Thread *>(data)->RunSlice() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }
  static gboolean Wake(gpointer data) {
    auto *t = static_cast<Thread *>(data);
    t->wakeSource_ = 0;
    Runtime::CallGuarded([t] { t->Resume(); });
    return G_SOURCE_REMOVE;
  }
  static gboolean Deliver(gpointer data) {
    auto *t = static_cast<Thread *>(data);
    t->uiSource_ = 0;
    std::vector<Thread::UIUpdate> updates;
    updates.swap(t->pendingUpdates_);
    Runtime::CallGuarded([&] {
      if (t->UserInterfaceUpdate && !updates.empty())
        t->UserInterfaceUpdate(updates);
    });
    return G_SOURCE_REMOVE;
  }
};

namespace {
Thread *gCurrent = nullptr;
} // namespace

Thread *Thread::Current() {
  return gCurrent;
}

Thread::Thread() = default;

Thread::~Thread() {
  Runtime::RemoveSource(source_);
  Runtime::RemoveSource(wakeSource_);
  Runtime::RemoveSource(uiSource_);
}

void Thread::SetPriority(int p) {
  priority_ = p;
}

bool Thread::Step() {
  return StepFunction ? StepFunction() : false;
}

void Thread::Start() {
  if (state_ != ThreadStates::NotRunning)
    return;
  Starting();
  state_ = ThreadStates::Running;
  keepAlive_ = weak_from_this().lock();
  Schedule();
}

void Thread::Schedule() {
  if (source_)
    return;
  // One idle priority for all, below the toolkit's redraw and input work: threads take turns
  // instead of a busy high-priority one starving the rest.
  source_ = g_idle_add_full(Runtime::PriorityDefaultIdle, ThreadAccess::Slice, this, nullptr);
}

void Thread::Unschedule() {
  Runtime::RemoveSource(source_);
  source_ = 0;
}

bool Thread::RunSlice() {
  // A step may kill the thread and so drop its last reference; it must outlive this slice.
  const std::shared_ptr<Thread> hold = keepAlive_;
  const unsigned mine = source_;
  const double start = Runtime::MonotonicMs();
  const double budget = sliceBudgetMs_ * std::max(1, priority_) / 5.0;
  bool more = true;
  while (true) {
    ++stepCount_;
    more = Runtime::CallGuarded<bool>(
        [this] {
          // A step may handle events (DoEvents) and so run another thread's slice inside it.
          Thread *outer = gCurrent;
          struct Restore {
            Thread *outer;
            ~Restore() { gCurrent = outer; }
          } restore{outer};
          gCurrent = this;
          try {
            return Step();
          } catch (const ThreadEndException &) {
            return false;
          }
        },
        false);
    if (!more || state_ != ThreadStates::Running || source_ != mine)
      break;
    if (Runtime::MonotonicMs() - start >= budget)
      break;
  }
  const double took = Runtime::MonotonicMs() - start;
  ++sliceCount_;
  longestSliceMs_ = std::max(longestSliceMs_, took);
  if (!more && state_ != ThreadStates::NotRunning) {
    if (source_ == mine)
      source_ = 0; // GLib removes it on return
    Stop();
    return false;
  }
  if (source_ != mine)
    return false;
  return state_ == ThreadStates::Running;
}

void Thread::Stop() {
  // Dropped last, after Finished (which may start the thread again and take a new reference).
  std::shared_ptr<Thread> release = std::move(keepAlive_);
  state_ = ThreadStates::NotRunning;
  Unschedule();
  Runtime::RemoveSource(wakeSource_);
  wakeSource_ = 0;
  // Updates still queued belong to this run: hand them over before saying it ended.
  if (!pendingUpdates_.empty()) {
    Runtime::RemoveSource(uiSource_);
    uiSource_ = 0;
    ThreadAccess::Deliver(this);
  }
  Runtime::CallGuarded([this] {
    if (Finished)
      Finished();
  });
}

void Thread::Kill() {
  if (state_ == ThreadStates::NotRunning)
    return;
  Stop();
}

void Thread::Suspend() {
  if (state_ != ThreadStates::Running)
    return;
  state_ = ThreadStates::Suspended;
  Unschedule();
}

void Thread::Resume() {
  if (state_ != ThreadStates::Suspended && state_ != ThreadStates::Sleeping)
    return;
  Runtime::RemoveSource(wakeSource_);
  wakeSource_ = 0;
  state_ = ThreadStates::Running;
  Schedule();
}

void Thread::Sleep(int milliseconds) {
  if (state_ != ThreadStates::Running)
    return;
  state_ = ThreadStates::Sleeping;
  Unschedule();
  wakeSource_ =
      g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(std::max(0, milliseconds)),
                         ThreadAccess::Wake, this, nullptr);
}

void Thread::AddUserInterfaceUpdate(UIUpdate data) {
  pendingUpdates_.push_back(std::move(data));
  if (!uiSource_)
    uiSource_ = g_idle_add_full(G_PRIORITY_DEFAULT, ThreadAccess::Deliver, this, nullptr);
}

} // namespace platform
