/*
 * Keeps the recent paths in memory and in a log file, and makes menu items from them. Load fills
 * the list from the file, Update changes the list and writes it back, and LoadRecentList loads
 * again before it builds the items. Update writes just what the list holds, so Load has to come
 * first or the entries already in the file are lost.
 */
#include "project/RecentProjects.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/io/AtomicFile.h"
#include "platform/sys/Runtime.h"
#include "project/ProjectViews.h"
#include "project/RecentMenuItem.h"

using namespace platform;

RecentProjects::RecentProjects(FolderItem dataFolder) : dataFolder_(std::move(dataFolder)) {}

FolderItem RecentProjects::LogFile() const {
  return dataFolder_.Child("recent.log");
}

void RecentProjects::Load() {
  recentlist.clear();
  if (dataFolder_.IsEmpty())
    return;
  for (auto &line : Split(ReplaceLineEndings(LoadTextFile(LogFile()), "\n"), "\n"))
    if (!line.empty())
      recentlist.push_back(std::move(line));
}

void RecentProjects::Update(const std::string &path) {
  for (auto it = recentlist.begin(); it != recentlist.end(); ++it)
    if (*it == path) {
      recentlist.erase(it);
      // The erase has invalidated the iterator, so the loop must end here.
      break;
    }
  recentlist.insert(recentlist.begin(), path);
  try {
    WriteFileAtomically(LogFile(), Join(recentlist, "\n"));
  } catch (const RuntimeException &) {
    if (ErrorWriting)
      ErrorWriting(LogFile());
  }
}

void RecentProjects::LoadRecentList(DesktopMenuItem &fileOpenRecent,
                                    const std::shared_ptr<Picture> &unavailable) {
  // Goes backwards because a removal shifts the items after it; comparing before the decrement
  // ends the loop at 0.
  for (size_t i = fileOpenRecent.Count(); i-- > 0;)
    if (std::dynamic_pointer_cast<RecentMenuItem>(fileOpenRecent.ItemAt(i)))
      fileOpenRecent.Remove(i);
  Load();
  for (const auto &entry : recentlist) {
    auto item = std::make_shared<RecentMenuItem>(entry);
    // "C:\w\win.app" is shown as "win.app"; a path without a backslash is shown whole.
    size_t slash = entry.rfind('\\');
    item->SetText(slash == std::string::npos ? entry : entry.substr(slash + 1));
    // The lambda holds this, so the RecentProjects has to outlive the menu items.
    item->OpenProjectByName = [this](const std::string &p) {
      if (OpenProjectByName)
        OpenProjectByName(p);
    };
    FolderItem f(entry);
    if (!f.Exists()) {
      item->SetIcon(unavailable);
      item->SetAutoEnabled(false);
      item->SetEnabled(false);
    } else {
      item->SetEnabled(true);
    }
    fileOpenRecent.Append(item);
  }
}
