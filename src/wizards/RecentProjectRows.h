#pragma once
// The welcome window's rows of "recent.log": one per non-empty line, in file order, taken as
// written (no trimming, duplicates kept).
#include <string>
#include <vector>

#include "platform/io/FolderItem.h"

struct RecentProjectRow {
  std::string Text;       // after the line's last backslash (the whole line when it has none)
  std::string Path;       // the whole line
  bool ValidPath = false; // an absolute path a file reference can be made of
  bool Missing = true;    // no file at the path (also for an invalid path)
};

// Any line end (CR LF, CR, LF) ends a line; empty lines give no row.
std::vector<RecentProjectRow> RecentProjectRowsOf(const std::string &text);
// "recent.log" of the data folder; a missing file gives no rows.
std::vector<RecentProjectRow> ReadRecentProjectRows(const platform::FolderItem &dataFolder);
// Only an absolute native path without NUL names a file here ("rel/x", "C:\p\a" do not).
bool IsValidProjectPath(const std::string &line);
// A file (not a folder) exists at the path now.
bool ProjectFileExists(const std::string &line);
