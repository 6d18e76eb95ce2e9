#pragma once
// An entry of File > Open Recent: its tag is the project's path, choosing it opens that project.
#include <functional>
#include <string>

#include "platform/gui/DesktopMenuItem.h"

class RecentMenuItem : public platform::DesktopMenuItem {
public:
  explicit RecentMenuItem(const std::string &path);
  std::string Path() const;
  std::function<void(const std::string &path)> OpenProjectByName;
};
