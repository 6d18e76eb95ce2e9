/*
 * Arm and Disarm keep one GLib timeout source at a time, so a changed period, mode or enabled flag
 * replaces the pending countdown instead of adding a second. The source carries only a weak
 * reference to a shared cell holding the timer's address. The destructor nulls that cell, which is
 * how Tick learns that the timer is gone.
 */
#include "platform/sys/Timer.h"

#include <glib.h>

#include "platform/sys/Runtime.h"

namespace platform {

namespace {
struct TimerRef {
  std::weak_ptr<Timer *> timer;
};

void DestroyRef(gpointer data) {
  delete static_cast<TimerRef *>(data);
}
} // namespace

// The GLib callback, a friend of Timer.
struct TimerAccess {
  static gboolean Tick(gpointer data);
};

Timer::Timer() : self_(std::make_shared<Timer *>(this)) {
  Arm();
}

Timer::~Timer() {
  *self_ = nullptr;
  Disarm();
}

void Timer::SetPeriod(int milliseconds) {
  const int p = milliseconds < 0 ? 0 : milliseconds;
  if (p == period_)
    return;
  period_ = p;
  if (source_)
    Arm();
}

void Timer::SetRunMode(RunModes mode) {
  if (mode == runMode_ && (source_ || !enabled_ || mode == RunModes::Off))
    return;
  runMode_ = mode;
  if (mode == RunModes::Off)
    Disarm();
  else
    Arm();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_)
    return;
  enabled_ = enabled;
  if (enabled)
    Arm();
  else
    Disarm();
}

void Timer::Reset() {
  if (enabled_ && runMode_ != RunModes::Off)
    Arm();
}

void Timer::Arm() {
  Disarm();
  if (!enabled_ || runMode_ == RunModes::Off)
    return;
  source_ = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(period_), TimerAccess::Tick,
                               new TimerRef{self_}, DestroyRef);
}

void Timer::Disarm() {
  if (source_) {
    Runtime::RemoveSource(source_);
    source_ = 0;
  }
}

void Timer::Fire() {
  if (Action)
    Action();
}

gboolean TimerAccess::Tick(gpointer data) {
  // The lock keeps the shared cell alive through the action, so *alive can still be read after the
  // action has destroyed the timer and t dangles.
  auto alive = static_cast<TimerRef *>(data)->timer.lock();
  if (!alive || !*alive)
    return G_SOURCE_REMOVE;
  Timer *t = *alive;
  const unsigned mine = t->source_;
  // Cleared before the action runs, so that an action asking for Single again gets a fresh source.
  // Otherwise SetRunMode would see the same mode with a source on record and do nothing.
  if (t->runMode_ == Timer::RunModes::Single) {
    t->runMode_ = Timer::RunModes::Off;
    t->source_ = 0;
  }
  Runtime::CallGuarded([t] { t->Fire(); });
  if (!*alive)
    return G_SOURCE_REMOVE; // the action destroyed the timer
  // Only the source still on record carries on; a re-armed timer has a new one.
  return t->source_ == mine && mine != 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void Timer::CallLater(int milliseconds, std::function<void()> fn) {
  Runtime::TimeoutAdd(static_cast<unsigned>(milliseconds < 0 ? 0 : milliseconds),
                      [fn = std::move(fn)] {
                        if (fn)
                          fn();
                        return false;
                      });
}

} // namespace platform
