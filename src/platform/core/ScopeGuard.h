#pragma once
// Runs a function when the scope is left, on every path: raised counters and flags are put back
// even when an exception passes through.
#include <utility>

namespace platform {

template <class F> class ScopeGuard {
public:
  explicit ScopeGuard(F f) : f_(std::move(f)) {}
  ~ScopeGuard() { f_(); }
  ScopeGuard(const ScopeGuard &) = delete;
  ScopeGuard &operator=(const ScopeGuard &) = delete;

private:
  F f_;
};

} // namespace platform
