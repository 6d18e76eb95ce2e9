// The splash loader's steps for the parts of the main window that exist: the window itself, its
// version thread, its two code editors and their completion words. The catalogues, the view model
// and the shell's home hook in through SplashLoader::Steps() as their owners come.
#include "studio/Startup.h"

#include "chrome/SplashLoader.h"
#include "codepane/CodePaneLive.h"
#include "editor/control/CodeEditField.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "mainwindow/native/NativeBuildPage.h"
#include "mainwindow/resources/ResourcesPane.h"
#include "mainwindow/shell/winMain.h"
#include "mainwindow/views/ViewsPane.h"
#include "platform/gui/PopupMenu.h"
#include "platform/sys/Thread.h"
#include "project/ProjectCommands.h"
#include "wizards/winNewProject.h"

// Last: it declares the accessor winMain(), which hides the class name from headers after it.
#include "mainwindow/shell/MainWindow.h"

namespace Startup {

namespace {
// The run's one main window, made by the loader.
std::shared_ptr<class winMain> &MainWindowSlot() {
  static std::shared_ptr<class winMain> slot;
  return slot;
}
} // namespace

void WireLoaderSteps() {
  SplashLoader::Hooks &steps = SplashLoader::Steps();
  // The shell's accessor makes the window with its parts wired in and keeps its one instance.
  // Its catalogues are read by steps 3 and 9, not also while the window is made.
  steps.MakeMainWindow = [] {
    struct Later {
      Later() { ResourcesPane::CataloguesLoadedLater() = true; }
      ~Later() { ResourcesPane::CataloguesLoadedLater() = false; }
    } later;
    MainWindowSlot() = winMain();
  };
  steps.MainWindow = []() -> std::shared_ptr<platform::DesktopWindow> { return MainWindowSlot(); };
  // The catalogues of the resources pane and the views' types, each on its own.
  auto resources = [](void (ResourcesPane::*load)()) {
    return [load] {
      if (auto &main = MainWindowSlot(); main && main->Resources)
        ((*main->Resources).*load)();
    };
  };
  steps.LoadFilters = resources(&ResourcesPane::LoadFilters);
  steps.LoadCSSRules = resources(&ResourcesPane::LoadCSSRules);
  steps.LoadControls = resources(&ResourcesPane::LoadControls);
  steps.LoadUserControls = [] {
    if (auto &main = MainWindowSlot(); main && main->Resources)
      main->Resources->LoadUserControls();
  };
  steps.LoadLibraries = resources(&ResourcesPane::LoadLibraries);
  steps.LoadUserColors = resources(&ResourcesPane::LoadUserColors);
  steps.LoadViewTypes = [] {
    if (auto &main = MainWindowSlot(); main && main->ViewsPaneHandlers && main->pmViewType)
      main->ViewsPaneHandlers->LoadViewTypes(*main->pmViewType);
  };
  // The build tools' versions are asked in the background: the build page's probe runs
  // thVersions. The thread starts here but holds its first step until the main window is on
  // screen: the probe starts five programs (each a fork of this whole process, and Java and
  // node busy for a while after), which the window's first frame should not wait behind.
  steps.StartVersions = [] {
    auto &main = MainWindowSlot();
    if (!main)
      return;
    if (main->NativeBuild)
      main->NativeBuild->StartToolProbe();
    else if (main->thVersions)
      main->thVersions->Start();
    if (main->thVersions)
      main->thVersions->Suspend();
  };
  steps.MainWindowOnScreen = [] {
    auto &main = MainWindowSlot();
    if (!main)
      return;
    if (main->thVersions)
      main->thVersions->Resume();
    // The settings as a fresh start shows them are what New Project gives back.
    if (main->Commands)
      main->Commands->RememberNewProjectSettings();
  };
  // A step someone else has already taken over (a test probe) is left as it is.
  if (!steps.SetCanQuit)
    steps.SetCanQuit = [] {
      if (auto &main = MainWindowSlot())
        main->canQuit = true;
    };
  if (!steps.ShowWelcome)
    steps.ShowWelcome = [](platform::DesktopWindow &main) { ShowWelcome(main); };
  steps.SetUpEditors = [] {
    auto &main = MainWindowSlot();
    if (!main)
      return;
    if (main->txtCode) {
      // Tab indents the code and stays in the editor instead of moving the focus on.
      main->txtCode->SetAllowTabs(true);
      main->txtCode->SetScrollbars(main->sbHoriz, main->sbVert);
      // A definition that cannot be read leaves the editor plain.
      if (auto syntax = LoadBuiltinSyntax(BuiltinSyntax::XmlExtended))
        main->txtCode->SetSyntaxDefinition(syntax);
    }
    if (main->codeConfigEditor)
      if (auto syntax = LoadBuiltinSyntax(BuiltinSyntax::Xml))
        main->codeConfigEditor->SetSyntaxDefinition(syntax);
  };
  // The code editor's completion words until the first edit rebuilds them with the project's.
  steps.BuiltInWords = [] { return std::string(CodePaneLive::kBuiltinWords); };
  steps.SetAutoComplete = [](std::shared_ptr<PrefixTrie> words) {
    if (auto &main = MainWindowSlot())
      main->MyAutoComplete = std::move(words);
  };
}

void ReleaseLoaderSteps() {
  // Before the program's static objects go: the window's controls still use some of them.
  SplashLoader::Steps() = {};
  MainWindowSlot().reset();
  ReleaseMainWindow();
}

} // namespace Startup
