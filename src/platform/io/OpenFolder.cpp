#include "platform/io/OpenFolder.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// A regular file's descriptor stays open (its size in *length); anything else is closed.
int KeepRegular(int fd, int64_t *length) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  if (length)
    *length = st.st_size;
  return fd;
}

// Where a descriptor's file really is, links resolved; empty when unknown.
std::string RealPathOf(int fd) {
  char link[32];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char buf[PATH_MAX];
  const ssize_t n = ::readlink(link, buf, sizeof buf);
  if (n <= 0 || n == static_cast<ssize_t>(sizeof buf))
    return {};
  return std::string(buf, static_cast<size_t>(n));
}

} // namespace

OpenFolder::~OpenFolder() {
  if (fd_ >= 0)
    ::close(fd_);
}

int OpenFolder::Descriptor(uint64_t turn) {
  if (fd_ >= 0 && turn != 0 && turn == checkedTurn_)
    return fd_;
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = -1;
    return -1;
  }
  if (fd_ < 0 || st.st_dev != dev_ || st.st_ino != ino_) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = ::open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat opened {};
    if (fd_ >= 0 && ::fstat(fd_, &opened) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (fd_ < 0)
      return -1;
    dev_ = opened.st_dev;
    ino_ = opened.st_ino;
  }
  checkedTurn_ = turn;
  return fd_;
}

int OpenFolder::OpenFileBeneath(const std::string &relativePath, int64_t *length, uint64_t turn) {
  if (relativePath.empty() || relativePath[0] == '/')
    return -1;
  const int dir = Descriptor(turn);
  if (dir < 0)
    return -1;
  // The kernel keeps the lookup below the folder, links included, in one call.
  open_how how{};
  how.flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  const int fd =
      static_cast<int>(::syscall(SYS_openat2, dir, relativePath.c_str(), &how, sizeof how));
  const int err = fd < 0 ? errno : 0;
  if (fd >= 0)
    return KeepRegular(fd, length);
  if (err != EXDEV && err != ENOSYS && err != EPERM)
    return -1;
  // An absolute link (or an older kernel): open by name, then look where the file really is.
  const int byName =
      ::open((path_ + "/" + relativePath).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (byName < 0)
    return -1;
  const int file = KeepRegular(byName, length);
  if (file < 0)
    return -1;
  const std::string real = RealPathOf(file);
  char rootBuf[PATH_MAX];
  if (real.empty() || !::realpath(path_.c_str(), rootBuf)) {
    ::close(file);
    return -1;
  }
  const std::string base = rootBuf;
  const bool inside = real.size() > base.size() && real.compare(0, base.size(), base) == 0 &&
                      (base == "/" || real[base.size()] == '/');
  if (!inside) {
    ::close(file);
    return -1;
  }
  return file;
}

} // namespace platform
