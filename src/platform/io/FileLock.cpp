/*
 * Opens a file and blocks in flock until the lock is free, then keeps the descriptor open until
 * destruction; the file's content is not touched. Also makes uniquely named folders.
 */
#include "platform/io/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/Exceptions.h"

namespace platform {

FileLock::FileLock(const FolderItem &file) {
  if (file.IsEmpty())
    throw NilObjectException("The lock file item is empty");
  const std::string path = file.NativePath();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    const int err = errno;
    throw IOException("Cannot open the lock file \"" + path + "\": " + std::strerror(err), err);
  }
  // The lock belongs to this opening of the file, so a second FileLock on it in the same process
  // waits as well.
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR)
      continue;
    const int err = errno;
    ::close(fd_);
    fd_ = -1;
    throw IOException("Cannot lock \"" + path + "\": " + std::strerror(err), err);
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0)
    ::close(fd_); // closing the last descriptor releases the lock
}

FolderItem MakeUniqueFolder(const FolderItem &parent, const std::string &prefix) {
  std::string pattern = parent.NativePath() + "/" + prefix + "XXXXXX";
  // mkdtemp writes the chosen name over the six X's, so it needs a writable, terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) {
    const int err = errno;
    throw IOException(
        "Cannot make a folder in \"" + parent.NativePath() + "\": " + std::strerror(err), err);
  }
  return FolderItem(std::string(buf.data()));
}

} // namespace platform
