// links: project testing_support
// Saving and opening a project: N views of 5 KB markup, 5 KB script and 1 KB CSS, 20 libraries
// and 50 assets of 1 MB in all; a save after one view changed. Run at 100 and 1,000 views to
// see the growth.
#include <benchmark/benchmark.h>

#include "project/ProjectModel.h"
#include "testing/TestSupport.h"

namespace {

// Times saving and opening a project through ProjectModel against a file in a temporary folder. A
// shared filler builds the model before timing starts, giving about 11 KB per view, so 100 views
// make some 1.1 MB and 1,000 some 11 MB. The open benchmarks write the file from one model, then
// load it repeatedly into another, and a failed save or load in a timed loop is reported as a
// benchmark error.
void Fill(ProjectModel &m, int views) {
  for (int i = 0; i < views; ++i)
    m.Views.AddNewView("view_" + std::to_string(i), "Page", std::string(5 * 1024, 'h'),
                       std::string(5 * 1024, 'j'), std::string(1024, 'c'), false);
  for (int i = 0; i < 20; ++i)
    m.lstLibraries.push_back({i % 2 == 0, "library" + std::to_string(i)});
  for (int i = 0; i < 50; ++i)
    m.tvAssets.push_back({"asset" + std::to_string(i) + ".bin",
                          std::string(1024 * 1024 / 50, static_cast<char>(i)), nullptr});
}

void BM_SaveProject(benchmark::State &state) {
  ::testing::TempFolder tmp;
  ProjectModel m;
  Fill(m, static_cast<int>(state.range(0)));
  platform::FolderItem file = tmp.Child("p.app_project");
  for (auto _ : state)
    if (!m.SaveProject(file))
      state.SkipWithError("save failed");
}

void BM_OpenProject(benchmark::State &state) {
  ::testing::TempFolder tmp;
  platform::FolderItem file = tmp.Child("p.app_project");
  {
    ProjectModel m;
    Fill(m, static_cast<int>(state.range(0)));
    m.SaveProject(file);
  }
  ProjectModel m;
  // The same 20 names that Fill uses, but every flag is false; they are added once, ahead of the
  // loop.
  for (int i = 0; i < 20; ++i)
    m.lstLibraries.push_back({false, "library" + std::to_string(i)});
  for (auto _ : state) {
    // Clearing is inside the timed loop, so the figure is for clear plus load.
    m.ClearProject();
    if (!m.LoadProjectFile(file))
      state.SkipWithError("open failed");
  }
}

// Opening a project of many small views (5,000 to 40,000): the time per view stays the same.
void BM_OpenManyViews(benchmark::State &state) {
  ::testing::TempFolder tmp;
  platform::FolderItem file = tmp.Child("p.app_project");
  {
    ProjectModel m;
    for (int i = 0; i < state.range(0); ++i)
      m.Views.AddNewView("view_" + std::to_string(i), "Page", "<p>" + std::to_string(i) + "</p>",
                         "", "", false);
    m.SaveProject(file);
  }
  ProjectModel m;
  for (auto _ : state) {
    m.ClearProject();
    if (!m.LoadProjectFile(file))
      state.SkipWithError("open failed");
  }
  // Reports views per second: 10 iterations at 5,000 views count 50,000 items. A steady rate
  // across the three sizes means linear growth.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SaveAfterOneViewChanged(benchmark::State &state) {
  ::testing::TempFolder tmp;
  ProjectModel m;
  Fill(m, static_cast<int>(state.range(0)));
  platform::FolderItem file = tmp.Child("p.app_project");
  // This untimed save makes even the first timed one overwrite an existing project file.
  m.SaveProject(file);
  int n = 0;
  for (auto _ : state) {
    // The counter gives new text each round, "<p>1</p>" and then "<p>2</p>", so no save repeats
    // the previous content.
    m.Views.UserViews["view_7_Code"] = "<p>" + std::to_string(++n) + "</p>";
    if (!m.SaveProject(file))
      state.SkipWithError("save failed");
  }
}

BENCHMARK(BM_SaveProject)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProject)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenManyViews)->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterOneViewChanged)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
