// links: mainwindow_layout mainwindow_native app platform_gui platform_io platform_core testing_support
// What start-up costs before the first window: registering the file types, and bringing the data
// folder into the documents folder on a first run (a copy of the seed) against a later run (a
// look at the version stamps only); then building the main window with every control and showing
// it (under a display).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/App.h"
#include "app/FileTypes.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/io/FolderItem.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Runtime.h"
#include "testing/TestSupport.h"

namespace {

platform::FolderItem Seed() {
  return platform::FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework");
}

struct Scratch {
  platform::FolderItem folder;
  Scratch() {
    char tmpl[] = "/tmp/zs-startup-bench-XXXXXX";
    folder = platform::FolderItem(mkdtemp(tmpl));
  }
  ~Scratch() { folder.RemoveRecursive(); }
};

void BM_InitFileTypes(benchmark::State &state) {
  for (auto _ : state) {
    ResetFileTypesForTesting();
    InitFileTypes();
  }
}
BENCHMARK(BM_InitFileTypes);

void BM_DataFolderFirstRun(benchmark::State &state) {
  Scratch scratch;
  class App app;
  platform::FolderItem documents = scratch.folder.Child("Documents");
  for (auto _ : state) {
    benchmark::DoNotOptimize(app.InstallDataFolder(Seed(), documents));
    state.PauseTiming();
    app.DeleteEntireFolder(documents, true);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DataFolderFirstRun)->Unit(benchmark::kMillisecond);

void BM_DataFolderUpToDate(benchmark::State &state) {
  Scratch scratch;
  class App app;
  platform::FolderItem documents = scratch.folder.Child("Documents");
  app.InstallDataFolder(Seed(), documents);
  for (auto _ : state)
    benchmark::DoNotOptimize(app.InstallDataFolder(Seed(), documents));
}
BENCHMARK(BM_DataFolderUpToDate)->Unit(benchmark::kMicrosecond);

// A copy of an earlier seed that someone has used: stamp 1, a changed palette, a file of their
// own, a deleted clip. Each round upgrades it to this build's seed; the copy is made afresh
// outside the timing.
void BM_DataFolderUpgradeUsedCopy(benchmark::State &state) {
  Scratch scratch;
  class App app;
  platform::FolderItem documents = scratch.folder.Child("Documents");
  platform::FolderItem copy = documents.Child("zentavo-framework");
  for (auto _ : state) {
    state.PauseTiming();
    if (documents.Exists())
      app.DeleteEntireFolder(documents, true);
    app.InstallDataFolder(Seed(), documents);
    platform::WriteTextFile(copy.Child("framework.version"), "1\n");
    platform::WriteTextFile(copy.Child("colors.txt"), "#123456\n");
    platform::WriteTextFile(copy.Child("recent.log"), "/home/me/app.zsp");
    copy.Child("clips").Child("HTML").Child("Table.txt").Remove();
    state.ResumeTiming();
    benchmark::DoNotOptimize(app.InstallDataFolder(Seed(), documents));
  }
}
BENCHMARK(BM_DataFolderUpgradeUsedCopy)->Unit(benchmark::kMillisecond);

bool MainWindowReady(benchmark::State &state) {
  ::testing::InitRuntimeOnce();
  if (!platform::Runtime::HasDisplay()) {
    state.SkipWithError("needs a display");
    return false;
  }
  setenv("ZENTAVO_RESOURCES", ZS_SOURCE_DIR "/resources", 1);
  platform::testing::PrepareToolkitForTests();
  return true;
}

void BM_MainWindowConstruct(benchmark::State &state) {
  if (!MainWindowReady(state))
    return;
  for (auto _ : state) {
    auto w = std::make_shared<winMain>();
    benchmark::DoNotOptimize(w->ControlCount());
    state.PauseTiming();
    w.reset();
    platform::testing::ProcessEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainWindowConstruct)->Unit(benchmark::kMillisecond);

// Construction and showing until the window is laid out at its design size.
void BM_MainWindowConstructAndShow(benchmark::State &state) {
  if (!MainWindowReady(state))
    return;
  for (auto _ : state) {
    auto w = std::make_shared<winMain>();
    w->Show();
    if (!platform::testing::WaitForLayout(*w, 1518, 910))
      state.SkipWithError("the window never got its size");
    state.PauseTiming();
    w->Close();
    w.reset();
    platform::testing::ProcessEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainWindowConstructAndShow)->Unit(benchmark::kMillisecond);

} // namespace
