#pragma once
// The code dialogs under test: a private home with the default data folder installed from the
// program's seed, strict scripted answers, and a stand-in main window (a real window with a code
// editor) registered as the dialogs' host. Every window is closed after the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "dialogs/DialogHost.h"
#include "editor/control/CodeEditField.h"
#include "platform/core/Text.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/WindowShot.h"
#include "platform/io/AtomicFile.h"
#include "platform/sys/Runtime.h"
#include "testing/TestSupport.h"
#include "widgets/ctlEditor.h"

class TestHost : public DialogHost {
public:
  TestHost() {
    window = std::make_shared<platform::DesktopWindow>();
    window->SetTitle("main");
    window->SetBounds(30, 30, 700, 500);
    editor = std::make_shared<ctlEditor>();
    editor->SetBounds(0, 0, 700, 500);
    window->AddControl(editor);
    editor->txtCode()->SetIgnoreRepaint(false);
  }
  platform::DesktopWindow *Window() override { return window.get(); }
  std::string EditorText() const override { return editor->txtCode()->Text(); }
  void SetEditorText(const std::string &text) override {
    ++textSets;
    // What the main window does too: the whole text replaced as one step that Undo takes back.
    editor->txtCode()->disableReset = true;
    editor->txtCode()->SetText(text);
  }
  std::string CodeTypeFlag() const override { return flag; }
  void ShowCodePart(const std::string &f) override {
    parts[flag] = EditorText();
    flag = f;
    editor->txtCode()->SetText(parts[f]);
  }
  std::vector<std::string> ElementIds() const override { return elements; }
  std::string SelectedElementId() const override {
    return selected >= 0 && selected < int(elements.size()) ? elements[selected] : "";
  }
  void ReselectElement() override { ++reselected; }
  std::string SelectedControlName() const override { return control; }
  std::string ControlPropertiesText(const std::string &name) const override {
    auto it = props.find(name);
    return it == props.end() ? "" : it->second;
  }
  void SetCreateControlName(const std::string &name) override { createName = name; }
  void SetCreateControlProps(std::vector<std::pair<std::string, std::string>> p) override {
    createProps = std::move(p);
  }
  std::vector<std::string> PluginsInUse() const override { return plugins; }
  void AddPluginInUse(const std::string &row) override { plugins.push_back(row); }
  void LoadControls() override { ++clipListRebuilds; }
  bool WriteToFile(const platform::FolderItem &file, const std::string &text) override {
    try {
      platform::WriteFileAtomically(file, text);
      return true;
    } catch (const std::exception &) {
      ShowErrorWriting();
      return false;
    }
  }
  void ShowErrorWriting() override { ++writeErrors; }

  std::shared_ptr<platform::DesktopWindow> window;
  std::shared_ptr<ctlEditor> editor;
  std::string flag = "_Scripts";
  std::map<std::string, std::string> parts;
  std::vector<std::string> elements;
  int selected = -1, reselected = 0, textSets = 0;
  std::string control;
  std::map<std::string, std::string> props;
  std::string createName = "unchanged";
  std::vector<std::pair<std::string, std::string>> createProps;
  std::vector<std::string> plugins;
  int clipListRebuilds = 0, writeErrors = 0;
};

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
    app = std::make_shared<class App>();
    DesktopApplication::Register(app);
    app->SetDocumentsFolder(dir.Child("Documents"));
    app->Event_Opening();
    host = std::make_shared<TestHost>();
    DialogHost::Current() = host;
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
