#include "chrome/QuitPath.h"

#include <vector>

#include "app/App.h"
#include "chrome/winClosing.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Shell.h"
#include "platform/sys/Watchdog.h"

namespace QuitPath {

std::function<void(int)> EndRun = DefaultEndRun;

namespace {
struct State {
  std::weak_ptr<platform::DesktopWindow> main;
  std::vector<std::weak_ptr<platform::Shell>> shells;
  bool inProgress = false;
};
State &S() {
  static State s;
  return s;
}
} // namespace

void DefaultEndRun(int exitCode) {
  EndShells();
  platform::Runtime::Quit(exitCode);
  platform::ArmProcessWatchdog(kWatchdogMilliseconds, exitCode);
}

void AdoptMainWindow(const std::shared_ptr<platform::DesktopWindow> &window) {
  S().main = window;
  if (!window)
    return;
  // The close box: the window's own check runs inside the quit, as the last window asked; here
  // the close is turned into that quit, one loop turn later, so no close runs inside another.
  auto own = window->Closing;
  std::weak_ptr<platform::DesktopWindow> weak = window;
  window->Closing = [own, weak] {
    // Inside the quit, or no longer the studio's main window: the window's own check alone.
    if (InProgress() || S().main.lock() != weak.lock())
      return own ? own() : false;
    platform::Runtime::Post([] { Quit(0); });
    return true;
  };
}

std::shared_ptr<platform::DesktopWindow> MainWindow() {
  return S().main.lock();
}

bool InProgress() {
  return S().inProgress;
}

bool Quit(int exitCode) {
  State &s = S();
  if (s.inProgress)
    return true;
  auto main = MainWindow();
  if (!main || main->IsClosed() || !main->IsOpen()) {
    // Nothing that holds unsaved work is on screen yet.
    EndRun(exitCode);
    return true;
  }
  s.inProgress = true;
  for (const auto &window : platform::DesktopWindow::Windows()) {
    if (window == main || window->IsClosed())
      continue;
    if (!window->Close()) {
      s.inProgress = false;
      return false;
    }
  }
  if (!main->Close()) {
    s.inProgress = false;
    return false;
  }
  auto closing = winClosing();
  closing->ExitCode = exitCode;
  closing->Show();
  return true;
}

void EndOnQuit(const std::shared_ptr<platform::Shell> &shell) {
  if (shell)
    S().shells.push_back(shell);
}

void EndShells() {
  for (const auto &weak : S().shells)
    if (auto shell = weak.lock())
      shell->Close();
  S().shells.clear();
  auto registered = DesktopApplication::Registered();
  if (auto *app = dynamic_cast<class App *>(registered.get()))
    if (app->Server())
      app->Server()->Close();
}

void Reset() {
  S() = State{};
  platform::DisarmProcessWatchdog();
}

} // namespace QuitPath
