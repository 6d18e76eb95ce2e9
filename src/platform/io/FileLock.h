#pragma once
// An exclusive advisory lock on a file (flock), held for the object's lifetime. Processes that
// lock the same file take turns; the lock ends with the process, so a crash never leaves it held.
#include <string>

#include "platform/io/FolderItem.h"

namespace platform {

class FileLock {
public:
  // Creates the lock file when missing and waits until the lock is ours. Throws IOException.
  explicit FileLock(const FolderItem &file);
  ~FileLock();
  FileLock(const FileLock &) = delete;
  FileLock &operator=(const FileLock &) = delete;

private:
  int fd_ = -1;
};

// A new, empty folder with a unique name made from prefix inside parent (mkdtemp), readable by
// its owner only until the caller changes that. Throws IOException.
FolderItem MakeUniqueFolder(const FolderItem &parent, const std::string &prefix);

} // namespace platform
