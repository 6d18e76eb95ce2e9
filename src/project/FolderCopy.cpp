/*
 * Copies a folder tree by recursion: each call makes its destination if needed, lists and sorts
 * the source's entries, then copies files and links and calls itself for subfolders. A failed copy
 * throws out of all levels at once, and what was copied before it stays in place.
 */
#include "project/FolderCopy.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/core/Exceptions.h"
#include "platform/sys/Runtime.h"

using namespace platform;
namespace fs = std::filesystem;

void Backup(const FolderItem &s, const FolderItem &d) {
  if (s.IsEmpty())
    throw NilObjectException("Backup failed.  source is nil.");
  if (d.IsEmpty())
    throw NilObjectException("Backup failed.  destination is nil.");
  std::error_code ec;
  // Makes one level only, so the parent must exist. The status is that of a link itself, so a link
  // at the destination is refused below even if it leads to a folder.
  if (!fs::exists(fs::symlink_status(d.NativePath(), ec)))
    fs::create_directory(d.NativePath(), ec);
  if (!fs::is_directory(fs::symlink_status(d.NativePath(), ec)))
    throw RuntimeException("Backup failed.  Unable to create destination directory.");
  std::vector<fs::directory_entry> entries;
  for (auto it = fs::directory_iterator(s.NativePath(), ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    entries.push_back(*it);
  // A fixed order, so that a failure always stops at the same place.
  std::sort(entries.begin(), entries.end(),
            [](const auto &a, const auto &b) { return a.path().filename() < b.path().filename(); });
  for (const auto &entry : entries) {
    FolderItem from(entry.path().string());
    FolderItem to = d.Child(entry.path().filename().string());
    // is_directory follows links, so the second test keeps a link to a folder out of the
    // recursion.
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
      Backup(from, to);
    } else {
      std::error_code copyError;
      if (entry.is_symlink(ec))
        fs::copy_symlink(entry.path(), to.NativePath(), copyError);
      else
        fs::copy_file(entry.path(), to.NativePath(), fs::copy_options::overwrite_existing,
                      copyError);
      if (copyError)
        throw RuntimeException("Backup failed.  Copy " + from.NativePath() + " failed with error " +
                                   std::to_string(copyError.value()) + ".",
                               copyError.value());
    }
    Runtime::DoEvents();
  }
}
