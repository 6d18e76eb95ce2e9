#pragma once
// The projects opened or saved most recently, most recent first, kept in "recent.log" in the
// data folder: one native path a line, no line end after the last, rewritten whole each time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/FolderItem.h"

namespace platform {
class DesktopMenuItem;
class Picture;
} // namespace platform

class RecentProjects {
public:
  explicit RecentProjects(platform::FolderItem dataFolder = {});

  std::vector<std::string> recentlist;
  platform::FolderItem LogFile() const;

  // Reads "recent.log" (any line ends; a missing file is an empty list; blank lines are dropped).
  void Load();
  // Moves path to the top (removing its first earlier entry) and rewrites the file. A failed
  // write goes to ErrorWriting; the list keeps the change.
  void Update(const std::string &path);
  // Rebuilds the "Open Recent" submenu: recent entries are replaced, other items stay.
  // Entries whose file is gone are disabled and show the unavailable picture.
  void LoadRecentList(platform::DesktopMenuItem &fileOpenRecent,
                      const std::shared_ptr<platform::Picture> &unavailable);

  // Opens the project at the path (the window's mnuOpenProjectByName).
  std::function<void(const std::string &path)> OpenProjectByName;
  std::function<void(const platform::FolderItem &file)> ErrorWriting;

private:
  platform::FolderItem dataFolder_;
};
