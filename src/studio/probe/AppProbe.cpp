// A small program for the tests that need a process of their own:
//   app_probe install <seed> <documents>   installs the data folder once stdin reaches its end,
//                                          so that several probes can be released at one moment
//   app_probe ini-write <file> <section> <key> <value>
//                                          one WriteINI, as an unprivileged user when run as root
//   app_probe start                        the studio's whole start, as an unprivileged user when
//                                          run as root; every message is printed as "ASKED: ..."
//                                          on stderr and answered with its first button
//   app_probe quit <menu|closebox|blocked>  the whole start, then once the main window is on
//                                          screen a "sleep 1000" in the build shell ("SLEEP
//                                          <pid>" on stderr) and a quit: File > Quit's, the close
//                                          box, or File > Quit's with the loop blocked after the
//                                          exit window ("ENDRUN" on stderr)
// Exit codes: 0 done, 2 a failure (its message on stderr), 3 the settings were not saved.
#include <grp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/App.h"
#include "app/QuendorSettings.h"
#include "chrome/QuitPath.h"
#include "chrome/SplashLoader.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BinaryStream.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Shell.h"
#include "studio/Startup.h"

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
    if (mode == "quit" && argc == 3) {
      static std::string way = argv[2];
      static std::shared_ptr<platform::Shell> shell;
      SplashLoader::Steps().SetInteractiveShell = [](std::shared_ptr<platform::Shell> s) {
        shell = std::move(s);
      };
      SplashLoader::Steps().ShowWelcome = [](platform::DesktopWindow &main) {
        if (shell) {
          shell->Execute({"sleep", "1000"});
          std::fprintf(stderr, "SLEEP %d\n", shell->PID());
        }
        if (way == "blocked")
          QuitPath::EndRun = [](int code) {
            QuitPath::DefaultEndRun(code);
            std::fprintf(stderr, "ENDRUN\n");
            for (;;)
              ::pause(); // a loop that never comes back: only the watchdog ends this
          };
        std::weak_ptr<platform::DesktopWindow> weak = main.shared_from_this();
        platform::Runtime::Post([weak] {
          if (way == "closebox") {
            if (auto m = weak.lock())
              m->Close();
          } else {
            App().Quit(0);
          }
        });
      };
      static char name[] = "zentavo-studio";
      char *args[] = {name, nullptr};
      return Startup::ProcessEntry(1, args);
    }
  } catch (const platform::RuntimeException &e) {
    std::fprintf(stderr, "%s: %s\n", e.TypeName().c_str(), e.Message().c_str());
    return 2;
  }
  std::fprintf(stderr, "usage: app_probe install <seed> <documents> | ini-write <file> <section> "
                       "<key> <value> | start | quit <menu|closebox|blocked>\n");
  return 2;
}
