#pragma once
// Tells a control that the desktop's appearance changed (a new theme, its dark variant switched
// on or off), so that the colours it derives for the appearance are derived again.
#include <functional>

namespace platform {

class AppearanceWatch {
public:
  // changed runs on the main thread after each change, once the theme's colours are the new
  // ones; never after the watch is destroyed.
  explicit AppearanceWatch(std::function<void()> changed);
  ~AppearanceWatch();
  AppearanceWatch(const AppearanceWatch &) = delete;
  AppearanceWatch &operator=(const AppearanceWatch &) = delete;

private:
  std::function<void()> changed_;
  void *settings_ = nullptr;
  unsigned long handler_ = 0;
};

} // namespace platform
