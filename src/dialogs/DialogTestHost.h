#pragma once
// A stand-in main window for the code dialogs (tests and benchmarks): a real window with a code
// editor, and plain values for the rest of what the dialogs read and write, with counters for
// what they ask of it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "dialogs/DialogHost.h"
#include "editor/control/CodeEditField.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/io/AtomicFile.h"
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

// The application object of a run over documents (its data folder installed from the program's
// seed when it opens), and a stand-in main window registered as the dialogs' host.
inline std::shared_ptr<TestHost> StartDialogsWorld(std::shared_ptr<class App> &app,
                                                   const platform::FolderItem &documents) {
  app = std::make_shared<class App>();
  DesktopApplication::Register(app);
  app->SetDocumentsFolder(documents);
  app->Event_Opening();
  auto host = std::make_shared<TestHost>();
  DialogHost::Current() = host;
  return host;
}
