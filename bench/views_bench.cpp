// links: mainwindow_integration views project platform_data testing_support
// The inspector follows the markup as it is typed: the element, attribute and function lists are
// rebuilt after each edit and on each switch of view. Each must fit in one frame (16 ms).
// Also the real main window opening a project of 1,000 views from the recent list, up to its
// first view shown with the lists filled. Run under a display:
// xvfb-run -a -s "-screen 0 1600x1000x24" build/bench/views_bench
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "app/App.h"
#include "mainwindow/integration/MainWindowIntegration.h"
#include "platform/core/Text.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/sys/Runtime.h"
#include "project/ProjectCommands.h"
#include "project/ProjectModel.h"
#include "testing/TestSupport.h"
#include "views/CodeModel.h"
#include "views/ElementProperties.h"

// The shell's header last: it hides the class name winMain behind its accessor.
#include "mainwindow/shell/MainWindow.h"

namespace {

std::string Page500() {
  std::string page = "<ons-page id=\"pgHome\">\n";
  for (int i = 0; i < 499; ++i)
    page += "  <ons-button id=\"btn" + std::to_string(i) +
            "\" modifier=\"large\" title=\"Button\" data-role=\"page\">Go</ons-button>\n";
  return page + "</ons-page>\n";
}

std::string Script5000() {
  std::ifstream in(std::string(ZS_SOURCE_DIR) + "/src/views/testdata/npm/jquery.js");
  std::string line, script;
  for (int n = 0; n < 5000 && std::getline(in, line); ++n)
    script += line + "\n";
  return script;
}

// One keystroke in the middle of the text, in place: the view's entry is edited, never copied.
void Type(std::string &text, size_t &toggle) {
  size_t at = text.size() / 2;
  if (toggle++ % 2)
    text.erase(at, 1);
  else
    text.insert(at, 1, ' ');
}

// A project of one view holding the 500-element page; its markup entry.
std::string &PageView(ProjectViews &views) {
  views.AddNewView("home", "Page", Page500(), "", "", false);
  return views.UserViews["home_Code"];
}

void ElementListAfterEdit(benchmark::State &state) {
  ProjectViews views;
  std::string &markup = PageView(views);
  size_t toggle = 0;
  for (auto _ : state) {
    Type(markup, toggle);
    benchmark::DoNotOptimize(CodeModel::ElementIds(markup));
  }
}

void AttributeListAfterEdit(benchmark::State &state) {
  ProjectViews views;
  std::string &markup = PageView(views);
  size_t toggle = 0;
  for (auto _ : state) {
    Type(markup, toggle);
    ElementProperties p;
    p.AddAttributes(CodeModel::TagByID(markup, "btn498"));
    p.AddDefinition("modifier|options\nripple|boolean\n---\n<<<modifier\nlarge\nquiet\n>>>");
    benchmark::DoNotOptimize(p.Rows);
  }
}

void FunctionListAfterEdit(benchmark::State &state) {
  ProjectViews views;
  views.AddNewView("home", "Page", "", Script5000(), "", false);
  std::string &script = views.UserViews["home_Scripts"];
  size_t toggle = 0;
  for (auto _ : state) {
    Type(script, toggle);
    benchmark::DoNotOptimize(CodeModel::AllFunctions(views));
  }
}

// Selecting another view: its markup into the editor, its element list, and the function list of
// every view of the project built from nothing (the views pane keeps its list while no script
// has changed, so this is the switch right after an edit).
void SwitchViewIn1000(benchmark::State &state) {
  ProjectViews views;
  std::string markup = Page500().substr(0, 4000);
  for (int i = 0; i < 1000; ++i) {
    std::string n = "view" + std::to_string(i);
    views.lstViews.push_back({n, nullptr, {}});
    views.UserViews[n + "_Code"] = markup;
    views.UserViews[n + "_Scripts"] = "function init_" + n + "() {\n  var a = 1;\n}\n" +
                                      "function show_" + n + "(e) {\n  return e;\n}\n";
    views.UserViews[n + "_Type"] = "Page";
  }
  std::string editor;
  int next = 0;
  for (auto _ : state) {
    next = next == 10 ? 990 : 10;
    views.SetSelectedIndex(next);
    editor = views.UserViews[views.lstViews[next].Name + "_Code"];
    benchmark::DoNotOptimize(CodeModel::ElementIds(editor));
    benchmark::DoNotOptimize(CodeModel::AllFunctions(views));
  }
}

// A project of 1,000 views (4 KB of markup and two functions each), saved by the headless model.
platform::FolderItem ThousandViewProject(const platform::FolderItem &folder) {
  platform::FolderItem file = folder.Child("thousand.zsproj");
  ProjectModel model;
  std::string markup = Page500().substr(0, 4000);
  for (int i = 0; i < 1000; ++i) {
    std::string n = "view" + std::to_string(i);
    model.Views.AddNewView(n, "Page", markup,
                           "function init_" + n + "() {\n  var a = 1;\n}\n" + "function show_" + n +
                               "(e) {\n  return e;\n}\n",
                           "", false);
  }
  model.SaveProject(file);
  return file;
}

// Opening it in the real main window through the recent list, up to the window showing the first
// view with its lists filled.
void OpenThousandViewProject(benchmark::State &state) {
  ::testing::InitRuntimeOnce();
  if (!platform::Runtime::HasDisplay()) {
    state.SkipWithError("needs a display");
    return;
  }
  ::testing::IsolatedHome home;
  ::testing::TempFolder dir;
  auto app = std::make_shared<class App>();
  DesktopApplication::Register(app);
  app->SetSeedFolder(
      platform::FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework"));
  app->SetDocumentsFolder(dir.Item().Child("Documents"));
  app->Event_Opening();
  const platform::FolderItem file = ThousandViewProject(dir.Item());
  MainWindowIntegration::Install();
  {
    auto w = winMain();
    w->Show();
    platform::testing::WaitForLayout(*w, 1518, 910);
    for (auto _ : state) {
      w->Commands->mnuOpenProjectByName(file.NativePath());
      platform::testing::ProcessEvents();
      if (w->lstViews->RowCount() != 1000 || w->lstViews->SelectedRowIndex() != 0 ||
          w->lstMethodsAll->RowCount() != 2000)
        state.SkipWithError("the project did not open as expected");
    }
  }
  ResetMainWindowForTesting();
  for (auto &window : platform::DesktopWindow::Windows())
    window->Close();
  platform::testing::ProcessEvents();
  DesktopApplication::Register(nullptr);
}

} // namespace

BENCHMARK(ElementListAfterEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(AttributeListAfterEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(FunctionListAfterEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(SwitchViewIn1000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenThousandViewProject)->Unit(benchmark::kMillisecond)->Iterations(3);
