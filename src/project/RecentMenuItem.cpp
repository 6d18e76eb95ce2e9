#include "project/RecentMenuItem.h"

RecentMenuItem::RecentMenuItem(const std::string &path) : DesktopMenuItem({}, path) {
  MenuItemSelected = [this] {
    if (OpenProjectByName)
      OpenProjectByName(Path());
    // Reported as not handled, as the framework's menu entries of this kind do.
    return false;
  };
}

std::string RecentMenuItem::Path() const {
  const std::string *p = std::any_cast<std::string>(&Tag());
  return p ? *p : std::string();
}
