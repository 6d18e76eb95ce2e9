#pragma once
// A non-visual member of a window (a timer, a thread, the idle detector...): an object of the
// member's own class that knows its window, weakly, so that it never keeps the window alive.
#include <cstdint>
#include <memory>

namespace platform {
class DesktopWindow;
}

// What every member adds to its class, so that a window can keep its members by name whatever
// their classes.
class WindowMemberBase {
public:
  virtual ~WindowMemberBase() = default;

  // The member's place in a control array (none of the window's members is in one).
  int64_t Index = 0;

  // Replaces the window the member belongs to.
  void SetWindow(const std::shared_ptr<platform::DesktopWindow> &window) { ownerWindow_ = window; }
  // The window while it exists; nullptr before SetWindow and once the window is gone.
  std::shared_ptr<platform::DesktopWindow> Window() const { return ownerWindow_.lock(); }

private:
  std::weak_ptr<platform::DesktopWindow> ownerWindow_;
};

template <class Base> class WindowMember : public Base, public WindowMemberBase {
public:
  using Base::Base;
};
