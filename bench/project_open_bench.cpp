// links: mainwindow_integration mainwindow_preview mainwindow_shell app platform_gui platform_io platform_sys platform_core testing_support
// Opening a project through the main window's open command until the window takes input: a
// plain project, and one whose service worker is 4 MB on one line (as a minifier leaves it) or
// the same 4 MB in ordinary lines. The service worker's page shows, and right after the open a
// click into its text and a key go through the X server (XTest); the time runs from the command
// to the frame that shows the key in the text. Counters: "open_ms" until the command returned,
// "key_ms" from there until the key was in the text, "shown_ms" from there until a frame showed
// it. Run under a display with the test extension (scripts/own-display).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "mainwindow/integration/MainWindowIntegration.h"
#include "mainwindow/preview/PreviewWiring.h"
#include "mainwindow/shell/MainWindow.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/GuiTypes.h"
#include "platform/gui/ScreenInput.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/XTestInput.h"
#include "platform/sys/Runtime.h"
#include "platform/web/WebTestSupport.h"
#include "project/ProjectCommands.h"
#include "project/ProjectModel.h"
#include "testing/TestSupport.h"

namespace {

namespace pt = platform::testing;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// 4 MB of script: one line, or lines of about 50 bytes.
std::string Script(bool oneLine) {
  std::string s;
  for (int i = 0; s.size() < 4 * 1024 * 1024; ++i)
    s += oneLine ? "self.a" + std::to_string(i) + "=caches.open(\"v" + std::to_string(i) + "\");"
                 : "  self.a" + std::to_string(i) + " = caches.open(\"v" + std::to_string(i) +
                       "\"); // a cache\n";
  return s;
}

// The studio's window as a user has it, with the three project files saved from it.
struct Studio {
  ::testing::IsolatedHome home;
  ::testing::TempFolder dir;
  std::shared_ptr<class App> app;
  std::shared_ptr<class winMain> w;
  std::vector<std::string> files; // plain, one line, many lines

  bool Start() {
    platform::testing::PrepareWebViewsForTests();
    ::testing::InitRuntimeOnce();
    if (!platform::Runtime::HasDisplay())
      return false;
    setenv("ZENTAVO_RESOURCES", ZS_SOURCE_DIR "/resources", 1);
    pt::PrepareToolkitForTests();
    app = std::make_shared<class App>();
    DesktopApplication::Register(app);
    app->SetSeedFolder(
        platform::FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework"));
    app->SetDocumentsFolder(dir.Item().Child("Documents"));
    app->Event_Opening();
    InstallPreviewWiring();
    MainWindowIntegration::Install();
    w = winMain();
    w->Show();
    if (!pt::WaitForLayout(*w, 1518, 910))
      return false;
    w->Project->Views.AddNewView("index", "Page", "<p>Hello</p>", "", "", false);
    w->chkServiceWorker->SetValue(true); // its page takes input
    for (const std::string &script : {w->Service_Worker->Text(), Script(true), Script(false)}) {
      w->Service_Worker->SetText(script);
      const platform::FolderItem file =
          dir.Item().Child("p" + std::to_string(files.size()) + ".zsproj");
      if (!w->Project->SaveProject(file))
        return false;
      files.push_back(file.NativePath());
    }
    w->SetIsDirty(false);
    w->Commands->mnuOpenProjectByName(files[0]);
    w->cmdServiceworker_Pressed();
    pt::FocusOnDisplay(*w);
    pt::ProcessEvents();
    return true;
  }
  ~Studio() {
    if (w)
      w->Close();
    w.reset();
    ResetMainWindowForTesting();
    pt::ProcessEvents();
    DesktopApplication::Register(nullptr);
  }
};

Studio *TheStudio(benchmark::State &state) {
  static Studio *studio = [] {
    auto *s = new Studio;
    if (!s->Start()) {
      delete s;
      return static_cast<Studio *>(nullptr);
    }
    return s;
  }();
  if (!studio)
    state.SkipWithError("needs a display, and the main window could not be made");
  return studio;
}

void BM_OpenUntilTheWindowTakesInput(benchmark::State &state) {
  Studio *studio = TheStudio(state);
  if (!studio)
    return;
  pt::XTestInput input;
  if (!input.Available()) {
    state.SkipWithError("needs the X server's test extension");
    return;
  }
  auto &w = *studio->w;
  auto &area = *w.Service_Worker;
  const std::string file = studio->files[static_cast<size_t>(state.range(0))];
  std::vector<double> open, key, shown;
  bool watching = false, typed = false, drawn = false;
  Clock::time_point keyAt, drawnAt;
  const auto handler = area.TextChanged;
  area.TextChanged = [&] {
    if (watching && !typed) {
      typed = true;
      keyAt = Clock::now();
    }
    if (handler)
      handler();
  };
  // The first frame drawn after the key was in the text shows it.
  pt::FrameWatch frames(w, [&] {
    if (typed && !drawn) {
      drawn = true;
      drawnAt = Clock::now();
    }
  });
  for (auto _ : state) {
    typed = drawn = false;
    const auto start = Clock::now();
    w.Commands->mnuOpenProjectByName(file);
    const auto returned = Clock::now();
    const size_t opened = area.Text().size();
    watching = true;
    const platform::Rect at = pt::ScreenRect(area);
    input.MoveTo(at.Left + 40, at.Top + 8);
    input.Click();
    input.Key("z");
    const bool came = ::testing::RunLoopUntil([&] { return drawn; }, 120000);
    watching = false;
    if (!came || area.Text().size() != opened + 1) {
      state.SkipWithError("the key did not reach the service worker's text");
      break;
    }
    state.SetIterationTime(Ms(drawnAt - start) / 1000);
    state.PauseTiming();
    open.push_back(Ms(returned - start));
    key.push_back(Ms(keyAt - returned));
    shown.push_back(Ms(drawnAt - keyAt));
    // Back to the plain project, its layout finished, for the next round (the key changed the
    // project: no question about saving it).
    w.SetIsDirty(false);
    w.Commands->mnuOpenProjectByName(studio->files[0]);
    pt::ProcessEvents();
    state.ResumeTiming();
  }
  area.TextChanged = handler;
  auto mean = [](const std::vector<double> &v) {
    double sum = 0;
    for (double x : v)
      sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
  };
  state.counters["open_ms"] = mean(open);
  state.counters["key_ms"] = mean(key);
  state.counters["shown_ms"] = mean(shown);
  state.SetLabel(state.range(0) == 0   ? "plain project"
                 : state.range(0) == 1 ? "4 MB service worker, one line"
                                       : "4 MB service worker, ordinary lines");
}
BENCHMARK(BM_OpenUntilTheWindowTakesInput)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("project")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
