#pragma once
// The wizards under test: a private application object and data folder (no seed), a shown main
// window with a headless project behind it registered as the wizards' host, strict scripted
// answers, and every window closed after the test.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "app/App.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/WindowShot.h"
#include "platform/sys/Runtime.h"
#include "platform/web/WebTestSupport.h"
#include "project/ProjectCommands.h"
#include "testing/TestSupport.h"
#include "wizards/ModelWizardHost.h"

namespace wizardtest {

// Writes text into the file, making its folders.
inline void Write(const platform::FolderItem &file, const std::string &text) {
  file.Parent().CreateFolderRecursive();
  std::ofstream(file.NativePath(), std::ios::binary) << text;
}

// A small PNG of w x h pixels.
inline std::string PngBytes(int w, int h) {
  platform::Picture pic(w, h);
  pic.Graphics().SetDrawingColor(platform::Color(200, 30, 30));
  pic.Graphics().FillRectangle(0, 0, w, h);
  return pic.ToData();
}

// The questions asked so far, as their messages.
inline std::vector<std::string> AskedMessages() {
  std::vector<std::string> out;
  for (const auto &q : platform::ScriptedAnswers::Asked())
    out.push_back(q.Message);
  return out;
}

// A headless project and its commands behind a plain main window.
struct Project {
  explicit Project(const platform::FolderItem &dataFolder)
      : recent(dataFolder), commands(model, recent) {}
  ProjectModel model;
  RecentProjects recent;
  ProjectCommands commands;
};

class WizardTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::testing::PrepareWebViewsForTests();
    ::testing::InitRuntimeOnce();
    if (!platform::Runtime::HasDisplay())
      GTEST_SKIP() << "needs a display";
    platform::testing::PrepareToolkitForTests();
    platform::ScriptedAnswers::Reset();
    platform::ScriptedAnswers::SetStrict(true);
    framework = dir.Child("Documents").Child("zentavo-framework");
    framework.Child("localization").CreateFolderRecursive();
    std::ofstream(framework.Child("framework.version").NativePath()) << "1";
    app = std::make_shared<class App>();
    DesktopApplication::Register(app);
    app->SetSeedFolder(dir.Child("no-seed"));
    app->SetDocumentsFolder(dir.Child("Documents"));
    app->Event_Opening();
    app->ViewTypes().CreateFolderRecursive();
    app->TemplatePath().CreateFolderRecursive();

    main = std::make_shared<platform::DesktopWindow>();
    main->SetTitle("main window");
    main->SetBounds(100, 80, 1000, 760);
    project = std::make_unique<Project>(app->FrameworkPath());
    project->model.Views.ViewTypes = app->ViewTypes();
    host = std::make_shared<ModelWizardHost>(main.get(), project->model, project->commands);
    WizardHost::SetCurrent(host);
    main->Show();
    platform::testing::WaitForLayout(*main, 1000, 760);
  }
  void TearDown() override {
    platform::ScriptedAnswers::Reset();
    for (auto &w : platform::DesktopWindow::Windows())
      w->Close();
    platform::testing::ProcessEvents();
    WizardHost::SetCurrent(nullptr);
    host.reset();
    project.reset();
    main.reset();
    DesktopApplication::Register(nullptr);
    app.reset();
  }

  // A view type folder with the given files.
  void ViewType(const std::string &name,
                const std::vector<std::pair<std::string, std::string>> &files) {
    app->ViewTypes().Child(name).CreateFolderRecursive();
    for (const auto &[file, text] : files)
      Write(app->ViewTypes().Child(name).Child(file), text);
  }

  ::testing::IsolatedHome home;
  ::testing::TempFolder dir;
  platform::FolderItem framework;
  std::shared_ptr<class App> app;
  std::shared_ptr<platform::DesktopWindow> main;
  std::unique_ptr<Project> project;
  std::shared_ptr<ModelWizardHost> host;
};

// Keeps what a window shows as <name>.png in the test's working folder, to look at.
inline void SaveShot(platform::DesktopWindow &window, const std::string &name) {
  ::testing::RunLoopFor(300);
  if (auto shot = platform::testing::WindowShot(window))
    shot->Save(platform::FolderItem(name + ".png"));
}

} // namespace wizardtest
