/*
 * Splits the recent list into rows and looks up each path on the disk while its row is built, so
 * Missing is a snapshot of that moment.
 */
#include "wizards/RecentProjectRows.h"

#include "app/GlobalFunctions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"

using platform::FolderItem;

bool IsValidProjectPath(const std::string &line) {
  // A NUL counts as invalid because a C path call would stop there and so name a different file.
  return !line.empty() && line[0] == '/' && line.find('\0') == std::string::npos;
}

bool ProjectFileExists(const std::string &line) {
  if (!IsValidProjectPath(line))
    return false;
  FolderItem file(line);
  return file.Exists() && !file.IsFolder();
}

std::vector<RecentProjectRow> RecentProjectRowsOf(const std::string &text) {
  std::vector<RecentProjectRow> rows;
  if (text.empty())
    return rows;
  for (const std::string &line : platform::Split(platform::ReplaceLineEndings(text), "\n")) {
    if (line.empty())
      continue;
    RecentProjectRow row;
    // "C:\p\a.app_project" gives "a.app_project", while "/p/a.app_project" has no backslash and
    // stays whole. A trailing backslash gives an empty Text, since substr may start at the
    // string's end.
    size_t slash = line.rfind('\\');
    row.Text = slash == std::string::npos ? line : line.substr(slash + 1);
    row.Path = line;
    row.ValidPath = IsValidProjectPath(line);
    row.Missing = !ProjectFileExists(line);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<RecentProjectRow> ReadRecentProjectRows(const FolderItem &dataFolder) {
  if (dataFolder.IsEmpty())
    return {};
  std::string text;
  try {
    text = LoadFile(dataFolder.Child("recent.log"));
  } catch (const platform::IOException &) {
    // An unreadable list is shown as an empty one; the open commands rewrite it.
  }
  return RecentProjectRowsOf(text);
}
