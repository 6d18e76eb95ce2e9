#pragma once
// Helpers shared by the test binaries. Every test runs as its own process beside many others, so
// nothing here touches a fixed path: folders are fresh mkdtemp folders, environment changes are
// undone on scope exit.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/io/FolderItem.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Shell.h"

namespace testing {

// Runtime::Initialize once per process, with a fake argv (GTK opens $DISPLAY, which
// scripts/own-display sets to a server of the test process's own).
inline void InitRuntimeOnce() {
  static bool done = [] {
    static char name[] = "zentavo-tests";
    static char *args[] = {name, nullptr};
    int argc = 1;
    char **argv = args;
    platform::Runtime::Initialize(argc, argv);
    return true;
  }();
  (void)done;
}

// Handles main-loop events until pred() holds or timeoutMs passes; returns pred()'s last value.
inline bool RunLoopUntil(const std::function<bool()> &pred, int timeoutMs = 10000) {
  InitRuntimeOnce();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return pred();
    platform::Runtime::DoEvents(5);
  }
  return true;
}

// Handles main-loop events for ms milliseconds (for checking that something does NOT happen).
inline void RunLoopFor(int ms) {
  InitRuntimeOnce();
  platform::Runtime::DoEvents(ms);
}

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it on destruction.
class TempFolder {
public:
  TempFolder() {
    const char *base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/zs-test-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
      throw std::runtime_error("mkdtemp failed for " + tmpl);
    path_ = buf.data();
  }
  ~TempFolder() {
    // Helper processes a test started (a web engine's, a launched studio) can still be writing
    // here as it ends: what they add or take away between the listing and the removal fails one
    // pass, so the removal goes on past such entries and tries again once they have had a moment.
    for (int pauseMs : {0, 20, 100, 300, 1000, 2000}) {
      if (pauseMs)
        usleep(pauseMs * 1000);
      if (RemoveTreeAt(AT_FDCWD, path_.c_str()))
        return;
    }
    std::fprintf(stderr, "TempFolder: could not remove all of %s\n", path_.c_str());
  }
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;

  const std::string &Path() const { return path_; }
  platform::FolderItem Item() const { return platform::FolderItem(path_); }
  platform::FolderItem Child(const std::string &name) const { return Item().Child(name); }

private:
  // Removes the tree at name in dirFd, never following a link, going on past what it cannot
  // remove; true when nothing of it is left. An entry already gone counts as removed, and a
  // folder a test made unreadable or unwritable is given its rights back first.
  static bool RemoveTreeAt(int dirFd, const char *name) {
    struct stat st;
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
      return ::unlinkat(dirFd, name, 0) == 0 || errno == ENOENT;
    if ((st.st_mode & 0700) != 0700)
      ::fchmodat(dirFd, name, st.st_mode | 0700, 0);
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
      return errno == ENOENT;
    std::vector<std::string> names;
    const int listFd = ::dup(fd);
    if (DIR *dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr) {
      while (dirent *e = ::readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
          names.emplace_back(e->d_name);
      ::closedir(dir);
    } else if (listFd >= 0) {
      ::close(listFd);
    }
    for (const auto &child : names)
      RemoveTreeAt(fd, child.c_str());
    ::close(fd);
    // Whatever could not go (or came in meanwhile) keeps the folder, and that decides.
    return ::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
  }

  std::string path_;
};

// Sets (or with std::nullopt unsets) an environment variable; restores the old state on exit.
class ScopedEnv {
public:
  ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char *old = std::getenv(name_.c_str()))
      old_ = old;
    if (value)
      setenv(name_.c_str(), value->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(std::string name, const char *value)
      : ScopedEnv(std::move(name), value ? std::optional<std::string>(value) : std::nullopt) {}
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv &) = delete;
  ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
  std::string name_;
  std::optional<std::string> old_;
};

// A private home: HOME and the XDG folders point into a fresh temporary folder for the scope.
class IsolatedHome {
public:
  IsolatedHome()
      : home_(), homeEnv_("HOME", home_.Path()),
        config_("XDG_CONFIG_HOME", home_.Path() + "/.config"),
        data_("XDG_DATA_HOME", home_.Path() + "/.local/share"),
        state_("XDG_STATE_HOME", home_.Path() + "/.local/state"),
        cache_("XDG_CACHE_HOME", home_.Path() + "/.cache") {}
  const std::string &Path() const { return home_.Path(); }
  platform::FolderItem Item() const { return home_.Item(); }

  // Gives a child process the same private home.
  void ApplyTo(platform::Shell &shell) const {
    shell.SetEnvironment("HOME", Path());
    shell.SetEnvironment("XDG_CONFIG_HOME", Path() + "/.config");
    shell.SetEnvironment("XDG_DATA_HOME", Path() + "/.local/share");
    shell.SetEnvironment("XDG_STATE_HOME", Path() + "/.local/state");
    shell.SetEnvironment("XDG_CACHE_HOME", Path() + "/.cache");
  }

private:
  TempFolder home_;
  ScopedEnv homeEnv_, config_, data_, state_, cache_;
};

} // namespace testing
