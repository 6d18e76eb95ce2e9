// links: app platform_io platform_core
// What start-up costs before the first window: registering the file types, and bringing the data
// folder into the documents folder on a first run (a copy of the seed) against a later run (a
// look at the version stamps only).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/App.h"
#include "app/FileTypes.h"
#include "platform/io/FolderItem.h"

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

} // namespace
