#include "studio/Startup.h"

#include <cstdio>
#include <string>

#include "app/App.h"
#include "app/DataFolderSetup.h"
#include "app/FileTypes.h"
#include "app/Pictures.h"
#include "app/crash/StackCleaner.h"
#include "chrome/MainMenuBar.h"
#include "chrome/QuitPath.h"
#include "chrome/UniversalAppTray.h"
#include "chrome/winDefaultLanguage.h"
#include "chrome/winSplash.h"
#include "editor/text/LineManager.h"
#include "mainwindow/integration/MainWindowIntegration.h"
#include "mainwindow/native/NativeBuildPage.h"
#include "mainwindow/preview/PreviewWiring.h"
#include "mainwindow/resources/ResourcesPane.h"
#include "mainwindow/shell/MainWindow.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/sys/Runtime.h"
#include "wizards/winNewProject.h"

using platform::Runtime;

namespace Startup {

std::function<void(std::string_view)> StepReached;

namespace {

void Reached(std::string_view step) {
  if (StepReached)
    StepReached(step);
}

// The process's command line, kept from the entry until the application object is made.
std::string &CommandLineText() {
  static std::string text;
  return text;
}

// Why the opening event ended early, for the message that ends such a run.
std::string &OpeningFailure() {
  static std::string text;
  return text;
}

// Set when the data folder could not be made: the user's situation, told once, not a crash.
bool &DataFolderUnusable() {
  static bool unusable = false;
  return unusable;
}

// The framework's own initialisation: it raises the application's opening event and, once its
// set-up is done, calls the late start-up step. An error in the opening event goes to the
// handling of unhandled errors, and the late step then ends the run with the reason; an error in
// the late step escapes to the start-up driver, which ends the sequence there.
void FrameworkInitialize(const std::function<void()> &lateStartup) {
  Reached("Opening");
  OpeningFailure().clear();
  DataFolderUnusable() = false;
  try {
    App().Event_Opening();
  } catch (const DataFolderException &e) {
    OpeningFailure() = e.Message();
    DataFolderUnusable() = true;
  } catch (...) {
    OpeningFailure() = platform::ExceptionMessage(std::current_exception());
    Runtime::HandleUnhandledException(std::current_exception());
  }
  if (Runtime::QuitRequested())
    return;
  lateStartup();
}

} // namespace

int ProcessEntry(int argc, char **argv) {
  // 1. The framework runtime with the process's arguments (static initialisers have run).
  Runtime::Initialize(argc, argv);
  // Without a desktop no window can open; say so plainly instead of meeting the toolkit's trap.
  if (!Runtime::HasDisplay()) {
    std::fprintf(stderr, "Zentavo Studio needs a graphical desktop: no display could be opened.\n");
    return 1;
  }
  CommandLineText() = DesktopApplication::JoinCommandLine(argc, argv);
  // Memory for the first file's colouring, while nothing waits for it.
  LineManager::ReserveRunStore();
  // 3.
  Main();
  ReleaseLoaderSteps();
  // 4. Finalisers.
  Reached("Finalisers");
  // 5.
  return Runtime::ExitCode();
}

void Main() {
  bool loopReached = false;
  try {
    // 1. The exception hook: whatever a callback lets escape reaches the application object.
    Runtime::SetUnhandledExceptionHandler([](std::exception_ptr error) {
      auto registered = DesktopApplication::Registered();
      auto *app = dynamic_cast<class App *>(registered.get());
      return app ? app->Event_UnhandledException(error) : false;
    });
    // A polite end (SIGTERM, Ctrl+C) quits like File > Quit, so the closing event still runs;
    // the run ends with the signal's usual code (143, 130).
    Runtime::QuitOnTerminationSignals(-1);
    // 2. This program is built for the platform layer it is linked with; nothing to check.
    // 3.
    EarlyStartup();
    // 4.
    FrameworkInitialize(LateStartup);
    // 5.
    loopReached = true;
    Reached("EventLoop");
    Runtime::Run();
    // The loop's end decided the code (a signal's 143 or 130 among them); windows closing from
    // here on must not change it.
    const int loopCode = Runtime::ExitCode();
    Reached("Closing");
    App().Event_Closing();
    Runtime::SetExitCode(loopCode);
  } catch (...) {
    // 6. The sequence ends at the failed step: without its first window the studio has nothing
    // to run, so a start that broke off ends with 1 even when the user chose to go on (a Quit
    // chosen in the crash handler keeps its own code).
    Runtime::HandleUnhandledException(std::current_exception());
    if (!loopReached && !Runtime::QuitRequested())
      Runtime::SetExitCode(1);
  }
}

void WireApplication(class App &app) {
  // The main window's parts that live above its own library.
  InstallPreviewWiring();
  InstallNativeBuildPage();
  InstallResourcesPane();
  app.AddTrayIcon = [] { UniversalAppTray::InitAppTray(slogo128(), "Zentavo Studio"); };
  app.RemoveTrayIcon = [] { UniversalAppTray::CloseAppTray(); };
  app.HandleErrors = [](std::exception_ptr error) { return StackCleaner::HandleErrors(error); };
  app.QuitPath = [](int exitCode) { QuitPath::Quit(exitCode); };
  // The main window's own ends (its close box, File > Quit) take the one quit path too.
  ShellHooks::Current().Quit = [](int exitCode) { QuitPath::Quit(exitCode); };
  WireLoaderSteps();
}

void EarlyStartup() {
  Reached("EarlyStartup");
  // 1, 2. High-resolution pictures and the desktop's dark mode: GTK 3 follows the screen's scale
  // and the user's theme by itself, and the pictures carry their @2x/@3x images.
  // 3. The platform layer has no plug-in libraries to register.
  // 4.
  InitFileTypes();
  // 5.
  NewAppInstance();
  // 6.
  ApplicationAddMenuHandlers();
  // 7. Control sizes: the platform's windows load their compact style when they are made.
}

void InitFileTypes() {
  Reached("InitFileTypes");
  ::InitFileTypes();
}

void NewAppInstance() {
  Reached("NewAppInstance");
  auto app = std::make_shared<class App>();
  app->SetCommandLine(CommandLineText());
  // The version is the build's project version (CMakeLists.txt), set there alone.
  app->SetMajorVersion(ZS_VERSION_MAJOR);
  app->SetMinorVersion(ZS_VERSION_MINOR);
  app->SetBugVersion(ZS_VERSION_PATCH);
  app->SetNonReleaseVersion(0);
  app->SetStageCode(3);
  app->SetVersion(ZS_VERSION_TEXT);
  app->SetCopyright("\xC2\xA9 2023 the makers of Zentavo Studio");
  app->SetPackageInfo("Zentavo Studio");
  app->SetMenuBar(MainMenuBar());
  WireApplication(*app);
  MainWindowIntegration::Install();
  InstallResourcesIntegration(); // after the integration, which it ties the pane into
  DesktopApplication::Register(app);
}

void ApplicationAddMenuHandlers() {
  // The application object handles no menu entries; the main window does.
}

void LateStartup() {
  Reached("LateStartup");
  // Without its data folder no window of the studio can work: say why and end the run.
  if (DataFolderUnusable()) {
    platform::MessageBox(
        "Zentavo Studio cannot start, because it cannot write its data folder.\n\n" +
        OpeningFailure() +
        "\n\nPlease make that folder writable (or move away what is in its "
        "way), then start the studio again.");
    Runtime::Quit(1);
    return;
  }
  if (App().FrameworkPath().IsEmpty()) {
    platform::MessageBox("Zentavo Studio cannot start, because its data folder could not be "
                         "prepared.\n\n" +
                         OpeningFailure());
    Runtime::Quit(1);
    return;
  }
  MakeDefaultView();
}

void MakeDefaultView() {
  Reached("MakeDefaultView");
  // The window list keeps the window; the reference is not needed here.
  (void)winDefaultLanguage();
}

} // namespace Startup

namespace {
std::shared_ptr<platform::DesktopMenuItem> MenuItemNamed(const char *name) {
  auto bar = App().MenuBar();
  return bar ? bar->FindItem(name) : nullptr;
}
} // namespace

std::shared_ptr<platform::DesktopMenuItem> EditCut() {
  return MenuItemNamed("EditCut");
}
std::shared_ptr<platform::DesktopMenuItem> EditCopy() {
  return MenuItemNamed("EditCopy");
}
std::shared_ptr<platform::DesktopMenuItem> EditPaste() {
  return MenuItemNamed("EditPaste");
}
std::shared_ptr<platform::DesktopMenuItem> EditClear() {
  return MenuItemNamed("EditClear");
}
std::shared_ptr<platform::DesktopMenuItem> EditSelectAll() {
  return MenuItemNamed("EditSelectAll");
}
