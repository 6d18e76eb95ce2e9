#pragma once
// Helpers shared by the test binaries. Every test runs as its own process beside many others, so
// nothing here touches a fixed path: folders are fresh mkdtemp folders, environment changes are
// undone on scope exit.
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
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

// The names of what folder holds, sorted.
inline std::vector<std::string> ChildNames(const platform::FolderItem &folder) {
  std::vector<std::string> names;
  for (const auto &child : folder.Children())
    names.push_back(child.Name());
  std::sort(names.begin(), names.end());
  return names;
}

// The file name in the folder of the running test binary, its build folder (where a run of the
// suite starts it), wherever the binary was started from: for the pictures a test keeps to be
// looked at, which must not land in whatever folder a test was started from by hand.
inline platform::FolderItem InBuildFolder(const std::string &name) {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  const std::string exe = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
  const size_t slash = exe.rfind('/');
  return platform::FolderItem(
      (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/" + name);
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
  // Helper processes started with this home (a web engine's network and web processes live as
  // long as the test process, a launched studio may still be ending) would go on writing into
  // it, or make it again, after it is removed: they are ended first.
  ~IsolatedHome() { EndProcessesLivingIn(Path()); }
  IsolatedHome(const IsolatedHome &) = delete;
  IsolatedHome &operator=(const IsolatedHome &) = delete;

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
  static std::string ReadProcFile(const std::string &path) {
    std::string text;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
      std::fclose(f);
    }
    return text;
  }
  // This process's descendants, children before their own.
  static void CollectDescendants(pid_t pid, std::vector<pid_t> &out) {
    std::vector<pid_t> children;
    if (DIR *tasks = ::opendir(("/proc/" + std::to_string(pid) + "/task").c_str())) {
      while (dirent *t = ::readdir(tasks)) {
        if (t->d_name[0] == '.')
          continue;
        std::string list =
            ReadProcFile("/proc/" + std::to_string(pid) + "/task/" + t->d_name + "/children");
        for (char *p = list.data(), *end; *p; p = end) {
          const long child = std::strtol(p, &end, 10);
          if (end == p)
            break;
          children.push_back(static_cast<pid_t>(child));
        }
      }
      ::closedir(tasks);
    }
    for (pid_t child : children) {
      out.push_back(child);
      CollectDescendants(child, out);
    }
  }
  // Gone, or a zombie its parent has yet to collect (which writes nothing any more).
  static bool Ended(pid_t pid) {
    const std::string stat = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z' ||
           stat[close + 2] == 'X';
  }
  static bool AllEnded(const std::vector<pid_t> &pids, int waitMs) {
    for (int waited = 0;; waited += 10) {
      bool ended = true;
      for (pid_t pid : pids)
        ended = ended && Ended(pid);
      if (ended || waited >= waitMs)
        return ended;
      usleep(10 * 1000);
    }
  }
  static void EndProcessesLivingIn(const std::string &home) {
    std::vector<pid_t> all, mine;
    CollectDescendants(::getpid(), all);
    const std::string entry = std::string(1, '\0') + "HOME=" + home + '\0';
    for (pid_t pid : all)
      if ((std::string(1, '\0') + ReadProcFile("/proc/" + std::to_string(pid) + "/environ"))
              .find(entry) != std::string::npos)
        mine.push_back(pid);
    if (mine.empty())
      return;
    // Asked first, so that they can finish what they write; told after a while.
    for (pid_t pid : mine)
      ::kill(pid, SIGTERM);
    if (AllEnded(mine, 5000))
      return;
    for (pid_t pid : mine)
      if (!Ended(pid))
        ::kill(pid, SIGKILL);
    AllEnded(mine, 5000);
  }

  TempFolder home_;
  ScopedEnv homeEnv_, config_, data_, state_, cache_;
};

// The whole answer of a plain GET of path from a port of 127.0.0.1, read on a thread of its own
// (the test's loop, which may be the one that serves it, keeps running meanwhile).
inline std::string LocalGet(int port, const std::string &path) {
  auto answer = std::async(std::launch::async, [port, path] {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string text;
    if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
      const std::string request =
          "GET " + path + " HTTP/1.0\r\nHost: localhost:" + std::to_string(port) + "\r\n\r\n";
      if (::send(s, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
        char buf[4096];
        for (ssize_t n; (n = ::recv(s, buf, sizeof buf, 0)) > 0;)
          text.append(buf, static_cast<size_t>(n));
      }
    }
    if (s >= 0)
      ::close(s);
    return text;
  });
  ::testing::RunLoopUntil(
      [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000);
  return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready ? answer.get() : "";
}

} // namespace testing
