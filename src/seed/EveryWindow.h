#pragma once
// Every window that has a localisation name, made as the studio makes it, for the tests that
// check the texts of all of them.
#include <functional>
#include <memory>

#include "app/crash/winDebug.h"
#include "chrome/winAbout.h"
#include "chrome/winClosing.h"
#include "chrome/winSplash.h"
#include "chrome/winUpdater.h"
#include "dialogs/winAddCodeClip.h"
#include "dialogs/winAddControl.h"
#include "dialogs/winAddPlugin.h"
#include "dialogs/winEventHandlers.h"
#include "dialogs/winHelper.h"
#include "localizer/winLocalizer.h"
#include "mainwindow/integration/MainWindowIntegration.h"
#include "mainwindow/native/NativeBuildPage.h"
#include "mainwindow/preview/PreviewWiring.h"
#include "mainwindow/resources/ResourcesPane.h"
#include "signing/winGenerateSigned.h"
#include "signing/winNewKeyStore.h"
#include "tools/MainWindowHooks.h"
#include "tools/ToolsTestSupport.h"
#include "tools/winCommands.h"
#include "tools/winGoogleFonts.h"
#include "tools/winMinifier.h"
#include "versions/winExport.h"
#include "versions/winNote.h"
#include "versions/winText.h"
#include "versions/winVersionTracking.h"
#include "wizards/winNewProject.h"
#include "wizards/winNewView.h"

// Last: it declares the accessor winMain(), which hides the class name from headers after it.
#include "mainwindow/shell/MainWindow.h"

// Makes the main window with its parts wired in (its accessor opens it, hidden) and answers it;
// hands each other window to open (the debug window, which opens itself, excepted). The
// splash's loader is left to the caller, which must keep it from filling the main window.
inline std::shared_ptr<platform::DesktopWindow>
ForEveryWindow(const std::function<void(const std::shared_ptr<platform::DesktopWindow> &)> &open) {
  static const bool wired = [] {
    // The part wirings stay for the process, as in the studio: once.
    InstallPreviewWiring();
    InstallNativeBuildPage();
    InstallResourcesPane();
    return true;
  }();
  (void)wired;
  MainWindowIntegration::Install();
  std::shared_ptr<platform::DesktopWindow> main = winMain();
  open(std::make_shared<class winAbout>());
  auto closing = std::make_shared<class winClosing>();
  open(closing);
  // Its opening starts the four seconds after which it ends the run (a loaded machine takes
  // longer than that over the windows below); only its texts are wanted here.
  closing->tmrClose.SetRunMode(platform::Timer::RunModes::Off);
  open(std::make_shared<class winSplash>());
  open(std::make_shared<class winUpdater>());
  open(std::make_shared<winNewProject>());
  open(std::make_shared<winNewView>());
  open(std::make_shared<winAddCodeClip>());
  open(std::make_shared<winAddControl>());
  open(std::make_shared<winAddPlugin>());
  open(std::make_shared<winEventHandlers>());
  open(std::make_shared<winHelper>());
  open(winGenerateSigned::Instance());
  open(winNewKeyStore::Instance());
  open(std::make_shared<winCommands>());
  open(std::make_shared<winMinifier>());
  open(std::make_shared<winGoogleFonts>());
  open(std::make_shared<class winVersionTracking>());
  open(std::make_shared<winNote>());
  open(std::make_shared<class winExport>());
  open(winText::Create());
  open(std::make_shared<class winLocalizer>());
  return main;
}

// The tool windows' fixture for tests that make every window: what the main window and the splash
// leave behind is put back.
class EveryWindowTest : public ToolWindowTest {
protected:
  void TearDown() override {
    ResetMainWindowForTesting();
    ShellHooks::Current() = savedHooks;
    ToolHooks::Current() = ToolHooks();
    winSplash::Loader = savedLoader;
    ToolWindowTest::TearDown();
  }
  ShellHooks savedHooks = ShellHooks::Current();
  std::function<void(class winSplash &)> savedLoader = winSplash::Loader;
};
