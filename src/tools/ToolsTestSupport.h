#pragma once
// The tool windows under test: a private application object and data folder (no seed, so every
// window writes its localisation files afresh), strict scripted answers, and every window closed
// after the test.
#include <gtest/gtest.h>

#include <fstream>

#include "app/App.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/WindowShot.h"
#include "platform/sys/Runtime.h"
#include "platform/web/WebTestSupport.h"
#include "testing/TestSupport.h"

// Keeps what a window shows as <name>.png in the test's working folder, to look at.
inline void SaveShot(platform::DesktopWindow &window, const std::string &name) {
  ::testing::RunLoopFor(300); // let the window draw what it holds now
  if (auto shot = platform::testing::WindowShot(window))
    shot->Save(platform::FolderItem(name + ".png"));
}

class ToolWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::testing::PrepareWebViewsForTests();
    ::testing::InitRuntimeOnce();
    if (!platform::Runtime::HasDisplay())
      GTEST_SKIP() << "needs a display";
    platform::testing::PrepareToolkitForTests();
    platform::ScriptedAnswers::Reset();
    platform::ScriptedAnswers::SetStrict(true);
    platform::FolderItem framework = dir.Child("Documents").Child("zentavo-framework");
    framework.Child("localization").CreateFolderRecursive();
    std::ofstream(framework.Child("framework.version").NativePath()) << "1";
    app = std::make_shared<class App>();
    DesktopApplication::Register(app);
    app->SetSeedFolder(dir.Child("no-seed"));
    app->SetDocumentsFolder(dir.Child("Documents"));
    app->Event_Opening();
  }
  void TearDown() override {
    platform::ScriptedAnswers::Reset();
    for (auto &w : platform::DesktopWindow::Windows())
      w->Close();
    platform::testing::ProcessEvents();
    DesktopApplication::Register(nullptr);
    app.reset();
  }
  ::testing::IsolatedHome home;
  ::testing::TempFolder dir;
  std::shared_ptr<class App> app;
};
