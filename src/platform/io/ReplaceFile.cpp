#include "platform/io/ReplaceFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/core/Exceptions.h"

namespace platform {

namespace {

[[noreturn]] void Fail(const std::string &what, const std::string &path, int err) {
  throw IOException(what + " \"" + path + "\": " + std::strerror(err), err);
}

// The removals still running. Never destroyed: a worker may still end while the program's
// static objects go.
struct Pending {
  std::mutex lock;
  std::condition_variable ended;
  int running = 0;
};
Pending &Removals() {
  static Pending *pending = new Pending;
  return *pending;
}

// A free name beside the file for the older copy on its way out, hidden in folder listings.
std::string AsideName(const FolderItem &to) {
  static std::atomic<unsigned> counter{0};
  return to.Parent()
      .Child("." + to.Name() + ".replaced-" + std::to_string(::getpid()) + "-" +
             std::to_string(counter++))
      .NativePath();
}

} // namespace

void MoveReplacing(const FolderItem &from, const FolderItem &to) {
  if (from.IsEmpty() || to.IsEmpty())
    throw NilObjectException("MoveReplacing needs two file items");
  const std::string source = from.NativePath(), target = to.NativePath();
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    Fail("Cannot move over folder", target, EISDIR);
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    // The source name now holds the older file; it goes out of sight before anyone takes it
    // for the new one.
    const std::string aside = AsideName(to);
    if (::rename(source.c_str(), aside.c_str()) == 0)
      RemoveInBackground(FolderItem(aside));
    else
      RemoveInBackground(from);
    return;
  }
  const int err = errno;
  // Nothing to swap with (ENOENT with the source present), or a file system that cannot swap.
  const bool sourceThere = ::lstat(source.c_str(), &st) == 0;
  if (!sourceThere)
    Fail("Cannot move", source, ENOENT);
  if (err != ENOENT && err != EINVAL && err != ENOSYS && err != EOPNOTSUPP)
    Fail("Cannot move", source, err);
  if (::rename(source.c_str(), target.c_str()) != 0)
    Fail("Cannot move", source, errno);
}

void RemoveInBackground(const FolderItem &file) {
  if (file.IsEmpty())
    return;
  Pending &pending = Removals();
  {
    std::lock_guard<std::mutex> hold(pending.lock);
    ++pending.running;
  }
  auto remove = [path = file.NativePath(), &pending] {
    ::unlink(path.c_str());
    std::lock_guard<std::mutex> hold(pending.lock);
    if (--pending.running == 0)
      pending.ended.notify_all();
  };
  try {
    std::thread(remove).detach();
  } catch (const std::system_error &) {
    remove(); // no thread to be had: the caller waits instead
  }
}

void WaitForBackgroundRemovals() {
  Pending &pending = Removals();
  std::unique_lock<std::mutex> hold(pending.lock);
  pending.ended.wait(hold, [&] { return pending.running == 0; });
}

} // namespace platform
