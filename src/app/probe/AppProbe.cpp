// A small program for the tests that need a process of their own:
//   app_probe install <seed> <documents>   installs the data folder once stdin reaches its end,
//                                          so that several probes can be released at one moment
//   app_probe ini-write <file> <section> <key> <value>
//                                          one WriteINI, as an unprivileged user when run as root
//   app_probe start                        the studio's whole start, as an unprivileged user when
//                                          run as root; every message is printed as "ASKED: ..."
//                                          on stderr and answered with its first button
// Exit codes: 0 done, 2 a failure (its message on stderr), 3 the settings were not saved.
#include <grp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/App.h"
#include "app/QuendorSettings.h"
#include "app/startup/Startup.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BinaryStream.h"

namespace {

void WaitForRelease() {
  char buf[64];
  while (::read(0, buf, sizeof buf) > 0) {
  }
}

bool DropPrivileges() {
  if (::geteuid() != 0)
    return true;
  const gid_t nobodyGroup = 65534;
  const uid_t nobody = 65534;
  return ::setgroups(0, nullptr) == 0 && ::setgid(nobodyGroup) == 0 && ::setuid(nobody) == 0;
}

// The display's cookie file belongs to root; the unprivileged user gets a copy of its own.
bool ShareDisplayCookie() {
  const char *xauth = std::getenv("XAUTHORITY");
  const char *home = std::getenv("HOME");
  if (!xauth || !home || ::geteuid() != 0)
    return true;
  try {
    platform::FolderItem copy = platform::FolderItem(home).Parent().Child("probe.xauthority");
    platform::WriteFileAtomically(copy, platform::ReadFileBytes(platform::FolderItem(xauth)));
    if (::chown(copy.NativePath().c_str(), 65534, 65534) != 0)
      return false;
    ::setenv("XAUTHORITY", copy.NativePath().c_str(), 1);
    return true;
  } catch (const platform::IOException &) {
    return false;
  }
}

} // namespace

int main(int argc, char **argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "install" && argc == 4) {
      WaitForRelease();
      class App app;
      app.InstallDataFolder(platform::FolderItem(argv[2]), platform::FolderItem(argv[3]));
      return 0;
    }
    if (mode == "ini-write" && argc == 6) {
      if (!DropPrivileges()) {
        std::fprintf(stderr, "cannot drop privileges\n");
        return 2;
      }
      OpenINI(argv[2]);
      return WriteINI(argv[3], argv[4], argv[5]) ? 0 : 3;
    }
    if (mode == "start" && argc == 2) {
      if (!ShareDisplayCookie() || !DropPrivileges()) {
        std::fprintf(stderr, "cannot drop privileges\n");
        return 2;
      }
      platform::ScriptedAnswers::SetResponder([](const platform::AskedQuestion &q) {
        std::fprintf(stderr, "ASKED: %s\n", q.Message.c_str());
        platform::ScriptedAnswers::Answer a;
        a.Kind = platform::ScriptedAnswers::Answer::Kinds::Button;
        a.Button = platform::ScriptedAnswers::Buttons::Action;
        return a;
      });
      static char name[] = "zentavo-studio";
      char *args[] = {name, nullptr};
      return Startup::ProcessEntry(1, args);
    }
  } catch (const platform::RuntimeException &e) {
    std::fprintf(stderr, "%s: %s\n", e.TypeName().c_str(), e.Message().c_str());
    return 2;
  }
  std::fprintf(stderr, "usage: app_probe install <seed> <documents> | ini-write <file> <section> "
                       "<key> <value> | start\n");
  return 2;
}
