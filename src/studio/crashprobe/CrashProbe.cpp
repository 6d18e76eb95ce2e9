// A small studio for tests of the crash path: the real application object and runtime, a timer
// whose callback fails, and the answers to the crash dialogs taken from the environment.
//
//   ZENTAVO_PROBE_ANSWERS  buttons for the questions in order: "action", "cancel" or "alternate",
//                          separated by ","
//   ZENTAVO_PROBE_OUT      a folder; "alive" is written there when the program goes on working
//                          after the failure, and then it quits with exit code 7; when the
//                          bug-report window shows, what it holds is written there as "report"
//                          and the window is closed as the user would
#include <cstdlib>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/crash/winDebug.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/TextArea.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Timer.h"
#include "studio/Startup.h"

namespace {

std::string Env(const char *name) {
  const char *v = std::getenv(name);
  return v ? v : "";
}

} // namespace

int main(int argc, char **argv) {
  platform::Runtime::Initialize(argc, argv);
  auto app = std::make_shared<class App>();
  app->SetMajorVersion(1);
  app->SetMinorVersion(4);
  app->SetBugVersion(3);
  app->SetNonReleaseVersion(0);
  app->SetVersion("1.4.3");
  Startup::WireApplication(*app);
  DesktopApplication::Register(app);
  platform::Runtime::SetUnhandledExceptionHandler(
      [app](std::exception_ptr e) { return app->Event_UnhandledException(e); });

  platform::ScriptedAnswers::SetStrict(true);
  for (const auto &answer : platform::Split(Env("ZENTAVO_PROBE_ANSWERS"), ",")) {
    if (answer == "action")
      platform::ScriptedAnswers::QueueButton(platform::ScriptedAnswers::Buttons::Action);
    else if (answer == "cancel")
      platform::ScriptedAnswers::QueueButton(platform::ScriptedAnswers::Buttons::Cancel);
    else if (answer == "alternate")
      platform::ScriptedAnswers::QueueButton(platform::ScriptedAnswers::Buttons::Alternate);
  }

  platform::Timer failing;
  failing.SetPeriod(20);
  failing.SetRunMode(platform::Timer::RunModes::Single);
  bool failed = false;
  failing.Action = [&failed] {
    failed = true;
    throw platform::NilObjectException("the probe failed on purpose");
  };

  // Runs only once the failure was handled and the program went on.
  platform::Timer alive;
  alive.SetPeriod(50);
  alive.SetRunMode(platform::Timer::RunModes::Multiple);
  alive.Action = [&failed] {
    if (!failed)
      return;
    std::string out = Env("ZENTAVO_PROBE_OUT");
    if (!out.empty())
      platform::WriteTextFile(platform::FolderItem(out).Child("alive"), "alive");
    platform::Runtime::Quit(7);
  };

  // The bug-report window runs modal: read it and close it from the loop it runs.
  platform::Runtime::TimeoutAdd(20, [] {
    auto w = winDebug::Existing();
    if (!w || !w->IsModal())
      return true;
    std::string out = Env("ZENTAVO_PROBE_OUT");
    if (!out.empty())
      platform::WriteTextFile(platform::FolderItem(out).Child("report"), w->txtDebug()->Text());
    w->cmdClose()->Pressed();
    return false;
  });

  return platform::Runtime::Run();
}
