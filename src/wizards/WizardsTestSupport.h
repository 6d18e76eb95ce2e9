#pragma once
// The wizards under test: a shown main window with a headless project behind it registered as
// the wizards' host, over the tool windows' fixture.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "project/ProjectCommands.h"
#include "tools/ToolsTestSupport.h"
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

// The tool windows' fixture (private application object and data folder, strict answers, every
// window closed afterwards) with a shown main window and a headless project as the host.
class WizardTest : public ToolWindowTest {
protected:
  void SetUp() override {
    ToolWindowTest::SetUp();
    if (IsSkipped())
      return;
    framework = app->FrameworkPath();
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
    ToolWindowTest::TearDown();
    WizardHost::SetCurrent(nullptr);
    host.reset();
    project.reset();
    main.reset();
  }

  // A view type folder with the given files.
  void ViewType(const std::string &name,
                const std::vector<std::pair<std::string, std::string>> &files) {
    app->ViewTypes().Child(name).CreateFolderRecursive();
    for (const auto &[file, text] : files)
      Write(app->ViewTypes().Child(name).Child(file), text);
  }

  platform::FolderItem framework;
  std::shared_ptr<platform::DesktopWindow> main;
  std::unique_ptr<Project> project;
  std::shared_ptr<ModelWizardHost> host;
};

} // namespace wizardtest
