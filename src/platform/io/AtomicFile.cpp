/*
 * Finds the real file behind a path, fills a uniquely named neighbour in the same folder and
 * renames it into place. A failed write, sync, close or rename removes the neighbour and throws
 * IOException. The order matters: permissions and data are settled before the rename makes them
 * visible under the target's name.
 */
#include "platform/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/core/Exceptions.h"

namespace platform {

namespace {

[[noreturn]] void Fail(const std::string &what, const std::string &path, int err) {
  throw IOException(what + " \"" + path + "\": " + std::strerror(err), err);
}

// The file a link names, however many links deep; the item itself otherwise.
std::string ResolveTarget(const std::string &path) {
  // A path with nothing there comes back as it is, so a link to a missing file leads to that file
  // being created.
  std::string p = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
      return p;
    std::error_code ec;
    std::filesystem::path target = std::filesystem::read_symlink(p, ec);
    if (ec)
      Fail("Cannot follow link", p, ec.value());
    // A relative link counts from the link's own folder: "/a/l" pointing to "../b/f" gives
    // "/a/../b/f", normalised to "/b/f".
    if (target.is_relative())
      target = std::filesystem::path(p).parent_path() / target;
    p = target.lexically_normal().string();
  }
  Fail("Cannot follow link", path, ELOOP);
}

// The process id keeps processes apart, the counter keeps calls and threads apart, and the random
// part avoids leftovers of an earlier process with the same id.
std::string TempName(const std::string &dir, const std::string &name) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937 rng{std::random_device{}()};
  return dir + "/." + name + ".tmp-" + std::to_string(::getpid()) + "-" +
         std::to_string(counter++) + "-" + std::to_string(rng() % 1000000);
}

} // namespace

void WriteFileAtomically(const FolderItem &item, std::string_view bytes) {
  if (item.IsEmpty())
    throw NilObjectException("The file item is empty");
  const std::string target = ResolveTarget(item.NativePath());
  const FolderItem targetItem(target);
  const std::string dir = targetItem.Parent().NativePath();

  struct stat old;
  const bool existed = ::stat(target.c_str(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode))
    Fail("Cannot write", target, EISDIR);

  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TempName(dir, targetItem.Name());
    // O_EXCL refuses a name that exists, even as a link; such a clash just draws a new name.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST)
      Fail("Cannot write", target, errno);
  }
  if (fd < 0)
    Fail("Cannot write", target, EEXIST);

  auto abandon = [&](int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    Fail("Cannot write", target, err);
  };
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      abandon(errno);
    }
    done += static_cast<size_t>(n);
  }
  // The replacement keeps the old file's permissions.
  if (existed && ::fchmod(fd, old.st_mode & 07777) != 0)
    abandon(errno);
  // And its owner where we may set it (root saving a user's file); elsewhere this fails quietly.
  if (existed && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
    (void)!::fchown(fd, old.st_uid, old.st_gid);
  // Synced before the rename, or a crash could leave the target's name on data that never reached
  // the disk.
  if (::fsync(fd) != 0)
    abandon(errno);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    Fail("Cannot write", target, err);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    Fail("Cannot write", target, err);
  }
  // The rename is a change to the folder, so the folder is synced too. The file is already
  // replaced by now, and a failure here is not reported.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

} // namespace platform
