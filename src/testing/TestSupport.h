#pragma once
// Helpers shared by the test binaries. Every test runs as its own process beside many others, so
// nothing here touches a fixed path: folders are fresh mkdtemp folders, environment changes are
// undone on scope exit.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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
    try {
      platform::FolderItem(path_).RemoveRecursive();
    } catch (...) {
    }
  }
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;

  const std::string &Path() const { return path_; }
  platform::FolderItem Item() const { return platform::FolderItem(path_); }
  platform::FolderItem Child(const std::string &name) const { return Item().Child(name); }

private:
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
