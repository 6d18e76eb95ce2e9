/*
 * A fixture that opens a registered application on test folders before each test and takes
 * everything down afterwards. Tests get the window from ShownWindow and then read opened,
 * quitCodes and LastMessage to learn what went to the browser, the Quit hook or a message box. The
 * settings and hooks are shared by the whole process, so they are copied in SetUp and restored in
 * TearDown.
 */
#pragma once
// The world of a main-window test: the application object with a data folder of its own, the
// shell's settings and hooks put back afterwards, and the main window made through winMain().
#include <gtest/gtest.h>

#include "app/App.h"
#include "chrome/UniversalAppTray.h"
#include "mainwindow/shell/MainWindow.h"
#include "mainwindow/shell/ShellSettings.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Runtime.h"
#include "platform/web/WebTestSupport.h"
#include "testing/TestSupport.h"

namespace shell_testing {

class MainWindowFixture : public ::testing::Test {
protected:
  void SetUp() override {
    platform::testing::PrepareWebViewsForTests();
    ::testing::InitRuntimeOnce();
    if (!platform::Runtime::HasDisplay())
      GTEST_SKIP() << "needs a display";
    platform::testing::PrepareToolkitForTests();
    platform::ScriptedAnswers::Reset();
    platform::ScriptedAnswers::SetStrict(true);
    app = std::make_shared<class App>();
    DesktopApplication::Register(app);
    // The version and both folders are set first, so that they are in place when Event_Opening
    // runs.
    app->SetVersion("1.4.3");
    app->SetSeedFolder(
        platform::FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework"));
    app->SetDocumentsFolder(dir.Item().Child("Documents"));
    app->Event_Opening();
    // Copied before the recorders below are installed: those capture this fixture and must not
    // stay behind in the shared objects.
    savedSettings = ShellSettings::Current();
    savedHooks = ShellHooks::Current();
    ShellSettings::Current().OpenInBrowser = [this](const std::string &url) {
      opened.push_back(url);
    };
    ShellHooks::Current().Quit = [this](int code) { quitCodes.push_back(code); };
  }
  void TearDown() override {
    // The main window goes first, while the application, the settings and the hooks its closing
    // may use are still there.
    ResetMainWindowForTesting();
    for (auto &w : platform::DesktopWindow::Windows())
      w->Close();
    platform::testing::ProcessEvents();
    // These callbacks are static and outlive the window they may reach, so they are emptied once
    // it has closed.
    UniversalAppTray::ShowMainWindow = nullptr;
    UniversalAppTray::ShowAbout = nullptr;
    UniversalAppTray::ShowWebsite = nullptr;
    UniversalAppTray::QuitApplication = nullptr;
    ShellSettings::Current() = savedSettings;
    ShellHooks::Current() = savedHooks;
    platform::ScriptedAnswers::Reset();
    // The registration is taken back before the fixture lets go of its own reference to the
    // application.
    DesktopApplication::Register(nullptr);
    app.reset();
  }
  platform::FolderItem Localization() const { return app->FrameworkPath().Child("localization"); }
  // Puts a text file into a language's folder, making the folder when it is missing, so a test can
  // add a language of its own.
  void WriteLocalization(const std::string &language, const std::string &file,
                         const std::string &text) {
    platform::FolderItem folder = Localization().Child(language);
    if (!folder.Exists())
      folder.CreateFolder();
    platform::WriteTextFile(folder.Child(file), text);
  }
  // The main window, shown and laid out at its design size.
  std::shared_ptr<class winMain> ShownWindow() {
    auto w = winMain();
    w->Show();
    // EXPECT_TRUE, since a fatal ASSERT_TRUE does not compile in a function that returns a value.
    EXPECT_TRUE(platform::testing::WaitForLayout(*w, 1518, 910));
    return w;
  }
  // The text of the last message the program showed, after it has been answered.
  std::string LastMessage() const {
    auto asked = platform::ScriptedAnswers::LastAsked();
    return asked ? asked->Message : std::string();
  }

  ::testing::IsolatedHome home;
  ::testing::TempFolder dir;
  std::shared_ptr<class App> app;
  ShellSettings savedSettings;
  ShellHooks savedHooks;
  std::vector<std::string> opened;
  std::vector<int> quitCodes;
};

} // namespace shell_testing
