#pragma once
// The studio as a new user meets it, for tests: the real start-up in this process against a
// private home, the language chosen, a project made in the welcome window and its first view
// made by Quick Create, all through the pointer and keys of the X server. A test then runs its
// own steps the same way and checks what the windows show.
//
// The steps run from short timeouts, each a source of its own: a step that opens a modal window
// stays inside that window's loop until it closes, and the following steps, which close it, run
// from that loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/DesktopApplication.h"
#include "editor/control/CodeEditField.h"
#include "mainwindow/shell/MainWindow.h"
#include "mainwindow/shell/winMain.h"
#include "platform/core/Text.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/ScreenInput.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "platform/net/NetworkPresence.h"
#include "platform/sys/Runtime.h"
#include "preview/EmulatorPane.h"
#include "preview/QRVAdvancedHTMLViewer.h"
#include "studio/Startup.h"
#include "testing/TestSupport.h"
#include "wizards/winNewProject.h"
#include "wizards/winNewView.h"

namespace studio_testing {

namespace pt = platform::testing;

struct Step {
  std::string Name;
  // Waited for (up to a minute: a failure, not a speed limit) before Act runs; empty: at once.
  std::function<bool()> Ready;
  std::function<void()> Act;
};

// The shown window titled title, or nullptr.
inline std::shared_ptr<platform::DesktopWindow> ShownWindow(const std::string &title) {
  for (auto &w : platform::DesktopWindow::Windows())
    if (w->Visible() && w->Title() == title)
      return w;
  return nullptr;
}

inline std::shared_ptr<class winMain> MainWindow() {
  return winMainExists() ? winMain() : nullptr;
}

// Until the window has laid out and drawn what the last step changed (a page just shown takes
// its places in the next frame).
inline void Drawn(platform::DesktopWindow &window) {
  for (int i = 0; i < 2; ++i)
    pt::WaitForFrame(window, pt::FramesDrawn(window), 2000);
  pt::ProcessEvents();
}

inline bool EmulatorCollapsed() {
  auto w = MainWindow();
  return w && w->Emulator && w->Emulator->EmulatorCollapsed();
}

// The emulator pane shown again, as drawn now: the editor holder beside it is as wide as it was
// (holderWidth) before the pane collapsed, and the emulator's viewer is on screen.
inline void ExpectEmulatorBack(int holderWidth) {
  auto w = MainWindow();
  Drawn(*w);
  EXPECT_LE(std::abs(w->cEditorHolder->Width() - holderWidth), 1);
  EXPECT_TRUE(pt::IsOnScreen(*w->PreviewViewer));
}

// A double click on the emulator pane's side bar, below its button.
inline void DoubleClickEmulatorBar() {
  auto &bar = *MainWindow()->cSidebarRight;
  pt::ScreenClick(bar, 4, bar.Height() / 2, 2);
}

inline void ClickMiddle(platform::DesktopUIControl &c, int clicks = 1) {
  pt::ScreenClick(c, c.Width() / 2, c.Height() / 2, clicks);
}

// A point inside row of the list (its first text column), found through the list itself;
// false when the row is not in view.
inline bool RowPoint(platform::ListBox &list, int row, int &x, int &y) {
  x = std::min(60, list.Width() / 2);
  for (y = 1; y < list.Height() - 1; ++y)
    if (list.RowFromXY(x, y) == row) {
      y += 3;
      return true;
    }
  return false;
}

inline void ClickRow(platform::ListBox &list, int row, int clicks = 1) {
  int x = 0, y = 0;
  ASSERT_TRUE(RowPoint(list, row, x, y)) << list.Name() << " row " << row;
  pt::ScreenClick(list, x, y, clicks);
}

// A text field's whole text replaced as a user replaces it: a click into it, Ctrl+A, the text.
// Each key goes once the field has taken the one before it.
inline void ClickAndType(platform::DesktopUIControl &field, const std::string &text) {
  ClickMiddle(field);
  auto *box = dynamic_cast<platform::TextField *>(&field);
  if (!box) {
    pt::ScreenKey("a", "ctrl");
    pt::ScreenType(text);
    return;
  }
  ASSERT_TRUE(pt::WaitUntil([&] { return box->HasFocus(); })) << box->Name() << " took no focus";
  pt::ScreenKey("a", "ctrl");
  ASSERT_TRUE(pt::WaitUntil([&] {
    return box->SelLength() == static_cast<int>(platform::CodePointCount(box->Text()));
  })) << box->Name()
      << ": Ctrl+A selected " << box->SelLength() << " of " << box->Text();
  pt::ScreenType(text);
}

// The code editor's whole text replaced by text, typed.
inline void TypeIntoEditor(class winMain &w, const std::string &text) {
  CodeEditField &editor = *w.txtCode;
  w.BringToFront();
  pt::ScreenClick(editor, editor.Width() / 2, editor.Height() / 2);
  ASSERT_TRUE(pt::WaitUntil([&] { return editor.HasFocus(); }));
  pt::ScreenKey("a", "ctrl");
  pt::ScreenKey("Delete");
  pt::ScreenType(text);
  ASSERT_TRUE(pt::WaitUntil([&] { return editor.Text() == text; })) << editor.Text();
}
inline void TypeIntoEditor(const std::string &text) {
  TypeIntoEditor(*MainWindow(), text);
}

// Page 0 (the editor), 1 (settings) or 2 (native build) of the main pages, through its button on
// the bar.
inline Step ShowMainPage(int page) {
  return {"main page " + std::to_string(page), {}, [page] {
            auto w = MainWindow();
            auto &button = page == 0   ? *w->cSaveAppAsSingleInterface3
                           : page == 1 ? *w->cSaveAppAsSingleInterface1
                                       : *w->cSaveAppAsSingleInterface2;
            ClickMiddle(button);
            EXPECT_EQ(w->TabPanel2->SelectedPanelIndex(), page);
            Drawn(*w);
          }};
}

// The first row with a cell that starts with start ("" matches the first row), or -1.
inline int RowNamed(platform::ListBox &list, const std::string &start) {
  for (int row = 0; row < list.RowCount(); ++row)
    for (int column = 0; column < list.ColumnCount(); ++column)
      if (list.CellTextAt(row, column).rfind(start, 0) == 0)
        return row;
  return -1;
}

inline bool RowInView(platform::ListBox &list, const std::string &start) {
  int x, y;
  const int row = RowNamed(list, start);
  return row >= 0 && RowPoint(list, row, x, y);
}

// The segments of the resources switch, 54 wide each: assets, colours, clips, libraries.
inline Step ShowResourcesPage(int segment) {
  return {"resources page " + std::to_string(segment), {}, [segment] {
            auto w = MainWindow();
            pt::ScreenClick(*w->segToolsPanel, 54 * segment + 27, 12);
            EXPECT_EQ(w->tpanResources->SelectedPanelIndex(), segment);
            Drawn(*w);
          }};
}

// What the settings binder keeps: the value of every field, box and menu that lies directly in
// one of the settings containers, by name.
inline std::map<std::string, std::string> SettingsShown(class winMain &w) {
  std::map<std::string, std::string> values;
  for (const char *name : {"cAppSettings1", "cAppSettings2", "grpSettings1", "tabServiceWorker",
                           "grpDevices", "grpPlugins"}) {
    auto container = w.FindControl(name);
    for (const auto &c : w.Controls()) {
      if (!container || c->Parent() != container)
        continue;
      if (auto f = std::dynamic_pointer_cast<platform::TextField>(c))
        values[c->Name()] = f->Text();
      else if (auto a = std::dynamic_pointer_cast<platform::TextArea>(c))
        values[c->Name()] = a->Text();
      else if (auto b = std::dynamic_pointer_cast<platform::CheckBox>(c))
        values[c->Name()] = b->Value() ? "True" : "False";
      else if (auto m = std::dynamic_pointer_cast<platform::PopupMenu>(c))
        values[c->Name()] = m->SelectedRowValue();
    }
  }
  return values;
}

inline std::vector<Step> Then(std::vector<Step> first, const std::vector<Step> &more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// A second start's welcome window opening file through its browse button and the file dialog,
// then opened (the welcome window gone, the one view listed): opened runs.
inline std::vector<Step> OpenFromWelcomeSteps(const std::string &file,
                                              std::function<void()> opened) {
  return {
      {"the welcome window", [] { return ShownWindow("Welcome to Zentavo Studio") != nullptr; },
       [file] {
         pt::AnswerRealDialog("Open", file);
         ClickMiddle(*winNewProjectInstance()->pbOpenProject);
       }},
      {"the project opened",
       [] {
         auto w = MainWindow();
         return w && !ShownWindow("Welcome to Zentavo Studio") && !w->LoadingApp() &&
                w->lstViews->RowCount() == 1;
       },
       std::move(opened)},
  };
}

// From the start to a main window with a new project "Demo Shop" (com.example.demoshop) whose
// view "index.html" is selected, every other window closed.
// A first start up to the new view window: the first language chosen, a project named name
// (with identifier id) made in the welcome window.
inline std::vector<Step> FirstStartSteps(const std::string &name, const std::string &id) {
  return {
      {"the language chooser", [] { return ShownWindow("Choose a Language") != nullptr; },
       [] { pt::ScreenKey("Return"); }},
      {"the welcome window", [] { return ShownWindow("Welcome to Zentavo Studio") != nullptr; },
       [name, id] {
         auto welcome = winNewProjectInstance();
         ClickAndType(*welcome->tAppName, name);
         ClickAndType(*welcome->tAppIdentifier, id);
         pt::ScreenKey("Return");
       }},
  };
}

inline std::vector<Step> NewProjectSteps() {
  return Then(FirstStartSteps("Demo Shop", "com.example.demoshop"),
              {
                  {"the new view window", [] { return ShownWindow("New View") != nullptr; },
                   [] { ClickMiddle(*winNewViewInstance()->cCreateIndexPage); }},
                  {"the first view",
                   [] {
                     auto w = MainWindow();
                     return w && w->lstViews->RowCount() == 1;
                   },
                   [] {
                     auto view = winNewViewInstance();
                     for (auto &c : view->Controls())
                       if (auto b = std::dynamic_pointer_cast<platform::PushButton>(c);
                           b && b->Caption() == "Close")
                         ClickMiddle(*b);
                   }},
                  // Without a window manager nothing gives the main window the keyboard back when
                  // the dialog closes; a user's desktop does, as this does.
                  {"the main window alone", [] { return !ShownWindow("New View"); },
                   [] {
                     MainWindow()->BringToFront();
                     Drawn(*MainWindow());
                   }},
              });
}

// The window manager from this step to the end of the run, framing the main window.
inline Step StartWindowManager(std::unique_ptr<pt::WindowManager> &manager) {
  return {"the window manager", {}, [&manager] {
            manager = std::make_unique<pt::WindowManager>();
            ASSERT_TRUE(manager->Running()) << "openbox did not start on the test's display";
            auto w = MainWindow();
            ASSERT_TRUE(pt::WaitUntil([&] { return pt::FramedInsideWorkArea(*w); }));
          }};
}

inline int ModalWindowsShown() {
  int n = 0;
  for (auto &w : platform::DesktopWindow::Windows())
    n += w->Visible() && w->IsModal();
  return n;
}

// Runs the studio through these steps and quits it (unsaved changes are dropped). False, with a
// test failure, when a step's condition never came; the steps after it do not run.
// home: the private home to run in (a run after another one finds what the first left);
// nullptr: a new one. arguments: the command line's after the program's name.
inline bool RunStudio(const std::vector<Step> &own, testing::IsolatedHome *home = nullptr,
                      std::vector<std::string> arguments = {}) {
  testing::InitRuntimeOnce();
  if (!platform::Runtime::HasDisplay() || !pt::ScreenInputAvailable())
    return false;
  // Each run meets the display as the first run of a process does, whatever the runs before it
  // did (without a window manager the first window's keys go where the pointer is).
  pt::ResetScreenInput();
  std::unique_ptr<testing::IsolatedHome> ownHome;
  if (!home)
    home = (ownHome = std::make_unique<testing::IsolatedHome>()).get();
  testing::ScopedEnv bugs("ZENTAVO_BUGS_FOLDER", home->Path() + "/Bugs");
  platform::NetworkPresence::SetOverride(false);
  platform::ScriptedAnswers::Reset();
  // Message boxes are answered here (their first button; "Don't Save" to a question about
  // unsaved changes); file dialogs are real, answered by the steps.
  platform::ScriptedAnswers::SetResponder(
      [](const platform::AskedQuestion &q) -> std::optional<platform::ScriptedAnswers::Answer> {
        using K = platform::AskedQuestion::Kinds;
        if (q.Kind != K::MessageBox && q.Kind != K::MessageDialog)
          return std::nullopt;
        platform::ScriptedAnswers::Answer a;
        a.Kind = platform::ScriptedAnswers::Answer::Kinds::Button;
        for (const auto &caption : q.Buttons)
          if (caption == "Don't Save") {
            a.Kind = platform::ScriptedAnswers::Answer::Kinds::ButtonCaption;
            a.Text = caption;
          }
        return a;
      });
  std::vector<Step> steps = own;
  size_t next = 0;
  bool failed = false;
  double since = 0;
  // The modal windows shown when each running step began: a step's own handling of events runs
  // the later steps only once it has opened a modal window of its own.
  std::vector<int> acting;
  // The one step timer still queued: it reads this run's locals, so it goes with the run and
  // never fires inside the next one.
  platform::Runtime::SourceId pending = 0;
  std::function<void()> tick = [&] {
    pending = platform::Runtime::TimeoutAdd(30, [&] {
      if (next >= steps.size() || failed)
        return false;
      tick();
      if (!acting.empty() && ModalWindowsShown() <= acting.back())
        return false;
      const Step &step = steps[next];
      if (step.Ready && !step.Ready()) {
        if (platform::Runtime::MonotonicMs() - since > 60000) {
          ADD_FAILURE() << "never came: " << step.Name;
          failed = true;
          platform::Runtime::Quit(1);
        }
        return false;
      }
      ++next;
      since = platform::Runtime::MonotonicMs();
      if (step.Act) {
        acting.push_back(ModalWindowsShown());
        step.Act();
        acting.pop_back();
      }
      if (next == steps.size())
        platform::Runtime::Quit(0);
      return false;
    });
  };
  Startup::StepReached = [&](std::string_view step) {
    if (step == "EventLoop") {
      since = platform::Runtime::MonotonicMs();
      tick();
    }
  };
  static char name[] = "zentavo-studio";
  std::vector<char *> argv{name};
  for (auto &argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  {
    // Ordinary use asserts nothing inside the toolkit.
    pt::ToolkitCriticals criticals;
    Startup::ProcessEntry(static_cast<int>(argv.size()) - 1, argv.data());
    for (const auto &message : criticals.Messages())
      ADD_FAILURE() << message;
  }
  Startup::StepReached = nullptr;
  platform::Runtime::RemoveSource(pending);
  for (auto &w : platform::DesktopWindow::Windows())
    w->Close();
  if (platform::Runtime::QuitRequested())
    platform::Runtime::Run();
  platform::Runtime::RemoveSource(pending);
  platform::Runtime::SetExitCode(0);
  platform::ScriptedAnswers::Reset();
  platform::NetworkPresence::SetOverride(std::nullopt);
  DesktopApplication::Register(nullptr);
  return !failed && next == steps.size();
}

} // namespace studio_testing
