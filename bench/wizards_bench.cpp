// links: wizards project app platform_gui platform_io platform_core testing_support
// The new-view window under a display with the default data folder: showing it until it is laid
// out, switching it to "Templates" and back, and importing a generated template of 50 views and
// 200 assets (40 MB, half of them pictures) into an empty project.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>
#include <random>
#include <string>

#include "app/App.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/io/FolderItem.h"
#include "platform/sys/Runtime.h"
#include "project/ProjectCommands.h"
#include "testing/TestSupport.h"
#include "wizards/ModelWizardHost.h"
#include "wizards/ViewTemplate.h"
#include "wizards/winNewView.h"

namespace {

using platform::FolderItem;

// Creates the parent folders first, so callers can name a nested path directly. Binary mode keeps
// the bytes as given, and the temporary stream closes at the end of the statement, leaving the
// file complete for whoever reads it next.
void Write(const FolderItem &file, const std::string &bytes) {
  file.Parent().CreateFolderRecursive();
  std::ofstream(file.NativePath(), std::ios::binary) << bytes;
}

// The app, a main window and an empty project for the benchmarks that show the new-view window.
// Member order counts: commands is built from model and recent, and host, declared after main, is
// released before the window whose raw pointer it was given.
struct Studio {
  ::testing::TempFolder dir;
  std::shared_ptr<class App> app = std::make_shared<class App>();
  std::shared_ptr<platform::DesktopWindow> main = std::make_shared<platform::DesktopWindow>();
  ProjectModel model;
  RecentProjects recent{dir.Item()};
  ProjectCommands commands{model, recent};
  std::shared_ptr<ModelWizardHost> host;

  Studio() {
    ::testing::InitRuntimeOnce();
    DesktopApplication::Register(app);
    app->SetSeedFolder(FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework"));
    app->SetDocumentsFolder(dir.Child("Documents"));
    app->Event_Opening();
    // Taken after Event_Opening, once the app has its folders, and before the host is made over
    // this model.
    model.Views.ViewTypes = app->ViewTypes();
    host = std::make_shared<ModelWizardHost>(main.get(), model, commands);
    WizardHost::SetCurrent(host);
    main->SetBounds(60, 60, 1000, 760);
    main->Show();
    platform::testing::WaitForLayout(*main, 1000, 760);
  }
  // Undoes the registrations while the members still exist: the current host is withdrawn before
  // its main window closes, and the app is unregistered before it is released.
  ~Studio() {
    WizardHost::SetCurrent(nullptr);
    main->Close();
    DesktopApplication::Register(nullptr);
  }
};

void BM_ShowNewView(benchmark::State &state) {
  ::testing::InitRuntimeOnce();
  // Checked before Studio is built, because its constructor already shows a window.
  if (!platform::Runtime::HasDisplay()) {
    state.SkipWithError("needs a display");
    return;
  }
  Studio studio;
  for (auto _ : state) {
    auto w = winNewViewInstance();
    w->Show();
    platform::testing::WaitForLayout(*w, 548, 245);
    // Closing is not part of the figure. The events are processed here so that the work of closing
    // does not run into the next timed showing.
    state.PauseTiming();
    w->Close();
    platform::testing::ProcessEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShowNewView)->Unit(benchmark::kMillisecond);

void BM_SwitchToTemplates(benchmark::State &state) {
  ::testing::InitRuntimeOnce();
  if (!platform::Runtime::HasDisplay()) {
    state.SkipWithError("needs a display");
    return;
  }
  Studio studio;
  auto w = winNewViewInstance();
  w->Show();
  platform::testing::WaitForLayout(*w, 548, 245);
  for (auto _ : state) {
    // Only the way to the templates is timed, until the window has gone from 548 x 245 to 653 x
    // 650. The way back happens with the clock stopped and restores the starting size.
    w->sView->PressSegment(1);
    platform::testing::WaitForLayout(*w, 653, 650);
    state.PauseTiming();
    w->sView->PressSegment(0);
    platform::testing::WaitForLayout(*w, 548, 245);
    state.ResumeTiming();
  }
  w->Close();
}
BENCHMARK(BM_SwitchToTemplates)->Unit(benchmark::kMillisecond);

// 50 views (a page and its script each half the time) and 200 assets of 200 KB, the pictures
// random noise so that they stay that large as PNG.
FolderItem GeneratedTemplate(const FolderItem &root) {
  // The list and the library names lie at the top of the template, the files they go with under
  // tmp. Even numbers give a page and a script, odd ones a template alone, so the list begins
  // view0.page, view0.js, view1.template and has 75 lines.
  FolderItem t = root.Child("Generated").Child("Big");
  std::string list;
  for (int i = 0; i < 50; ++i) {
    std::string name = "view" + std::to_string(i);
    std::string file = name + (i % 2 ? ".template" : ".page");
    list += file + "\n";
    Write(t.Child("tmp").Child(file),
          "<ons-page id=\"pg_" + name + "\">" + std::string(2000, 'x') + "</ons-page>");
    if (i % 2 == 0) {
      list += name + ".js\n";
      Write(t.Child("tmp").Child(name + ".js"), "var " + name + " = 1;\n");
    }
  }
  Write(t.Child("template.morrin_template"), list);
  Write(t.Child("required.libs"), "jquery\nonsenui\n");
  // A fixed seed, so that repeated runs import the same data.
  std::mt19937 rng(3);
  for (int i = 0; i < 200; ++i) {
    std::string bytes;
    if (i % 2 == 0) {
      // 256 x 200 pixels with three random channels hold 153,600 bytes of noise, which PNG cannot
      // shrink to any extent.
      platform::Picture pic(256, 200);
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 256; ++x)
          pic.SetPixelAt(x, y, platform::Color(rng() & 255, rng() & 255, rng() & 255));
      bytes = pic.ToData();
      Write(t.Child("tmp").Child("assets").Child("pic" + std::to_string(i) + ".png"), bytes);
    } else {
      bytes.resize(200 * 1024);
      for (char &c : bytes)
        c = static_cast<char>(rng());
      Write(t.Child("tmp").Child("assets").Child("data" + std::to_string(i) + ".bin"), bytes);
    }
  }
  return t;
}

// Works without Studio or a display: the host gets no window, and the project is a bare model. The
// template is generated once, ahead of the loop, so writing its files is not timed.
void BM_ImportTemplate(benchmark::State &state) {
  ::testing::TempFolder dir;
  FolderItem t = GeneratedTemplate(dir.Item());
  ProjectModel model;
  RecentProjects recent{dir.Item()};
  ProjectCommands commands{model, recent};
  ModelWizardHost host(nullptr, model, commands);
  for (auto _ : state) {
    auto result = ImportViewTemplate(t, host);
    benchmark::DoNotOptimize(result);
    state.PauseTiming();
    // The 200 assets are the 100 pictures and 100 data files generated above. A smaller import
    // would give a time that looks good but means nothing, so it is reported as an error.
    if (result.Outcome != TemplateImportResult::Outcomes::Imported || model.tvAssets.size() != 200)
      state.SkipWithError("the import did not import");
    // Empties the project with the clock stopped. Otherwise the next pass would import over the
    // views and assets of this one and measure a different case.
    model.Views.Clear();
    model.tvAssets.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportTemplate)->Unit(benchmark::kMillisecond);

} // namespace
