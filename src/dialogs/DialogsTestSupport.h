#pragma once
// The code dialogs under test: a private home with the default data folder installed from the
// program's seed, strict scripted answers, and a stand-in main window (a real window with a code
// editor) registered as the dialogs' host. Every window is closed after the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "dialogs/DialogTestHost.h"
#include "platform/core/Text.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/WindowShot.h"
#include "platform/sys/Runtime.h"
#include "testing/TestSupport.h"

// What a window shows now, as <name>.png in the test's working folder, to look at.
inline void SaveDialogShot(platform::DesktopWindow &window, const std::string &name) {
  ::testing::RunLoopFor(300);
  if (auto shot = platform::testing::WindowShot(window))
    shot->Save(platform::FolderItem(name + ".png"));
}

inline std::string ReadAll(const platform::FolderItem &file) {
  std::ifstream in(file.NativePath(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
inline void WriteAll(const platform::FolderItem &file, const std::string &text) {
  std::ofstream(file.NativePath(), std::ios::binary) << text;
}

class DialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    if (!platform::Runtime::HasDisplay())
      GTEST_SKIP() << "needs a display";
    platform::testing::PrepareToolkitForTests();
    platform::ScriptedAnswers::Reset();
    platform::ScriptedAnswers::SetStrict(true);
    // Message boxes have only OK; every other question needs an answer queued by the test.
    platform::ScriptedAnswers::SetResponder([](const platform::AskedQuestion &q) {
      platform::ScriptedAnswers::Answer a;
      if (q.Kind != platform::AskedQuestion::Kinds::MessageBox)
        throw std::logic_error("unanswered question: " + q.Message);
      a.Kind = platform::ScriptedAnswers::Answer::Kinds::Button;
      return a;
    });
    host = StartDialogsWorld(app, dir.Child("Documents"));
  }
  void TearDown() override {
    platform::ScriptedAnswers::Reset();
    for (auto &w : platform::DesktopWindow::Windows())
      w->Close();
    platform::testing::ProcessEvents();
    DialogHost::Current().reset();
    host.reset();
    DesktopApplication::Register(nullptr);
    app.reset();
  }
  // The texts of the message boxes asked since the test began.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto &q : platform::ScriptedAnswers::Asked())
      if (q.Kind == platform::AskedQuestion::Kinds::MessageBox)
        out.push_back(q.Message);
    return out;
  }
  void ShowHost() {
    host->window->Show();
    ASSERT_TRUE(platform::testing::WaitForLayout(*host->window, 700, 500));
  }

  ::testing::IsolatedHome home;
  ::testing::TempFolder dir;
  std::shared_ptr<class App> app;
  std::shared_ptr<TestHost> host;
};
