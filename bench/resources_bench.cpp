// links: mainwindow_resources testing_support
// The resources pane on a generated data folder (40 controls with ".ctl", ".props", ".filter",
// ".script", ".css" and a 48-pixel ".png"; 55 clips in 6 categories; 12 libraries; 230 CSS
// properties; 16 colours), warm cache: all six loaders with their lists filled, a filter choice
// and a type-ahead key in the toolbox. Needs a display.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "mainwindow/resources/ResourcesPane.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PopupMenu.h"
#include "resources/ResourceCatalogue.h"
#include "testing/TestSupport.h"

namespace {

void Put(const platform::FolderItem &file, const std::string &bytes) {
  file.Parent().CreateFolderRecursive();
  std::ofstream(file.NativePath(), std::ios::binary) << bytes;
}

struct Setup {
  testing::TempFolder dir;
  std::shared_ptr<winMain> window;
  std::shared_ptr<ResourcesPane> pane;

  Setup() {
    testing::InitRuntimeOnce();
    platform::testing::PrepareToolkitForTests();
    const platform::FolderItem framework = dir.Child("framework");
    const platform::FolderItem controls = framework.Child("controls");
    auto png = platform::Picture::Create(48, 48, 32);
    const std::string pngBytes = png->ToData(platform::Picture::Formats::PNG);
    const char *const categories[] = {"forms", "layout", "media", "lists", "charts", "misc"};
    for (int i = 0; i < 40; ++i) {
      const std::string name = "control" + std::to_string(i);
      const platform::FolderItem folder = controls.Child(name);
      Put(folder.Child(name + ".ctl"),
          "<div id=\"$name\" class=\"c" + std::to_string(i) + "\">$text</div>");
      Put(folder.Child(name + ".props"),
          "text|string\ncolor|options\n---\n<<<color\nred\nblue\n>>>\n");
      Put(folder.Child(name + ".filter"), categories[i % 6]);
      Put(folder.Child(name + ".script"), "init('$name');");
      Put(folder.Child(name + ".css"), "/*--<<" + name + ">>--*/\n.c{}");
      Put(folder.Child(name + ".png"), pngBytes);
    }
    std::string filters;
    for (const char *c : categories)
      filters += std::string(c) + "\n";
    Put(framework.Child("filters.txt"), filters);
    for (int i = 0; i < 55; ++i)
      Put(framework.Child("clips")
              .Child(categories[i % 6])
              .Child("clip" + std::to_string(i) + ".txt"),
          "console.log(" + std::to_string(i) + ");");
    for (int i = 0; i < 12; ++i)
      Put(framework.Child("libraries").Child("lib" + std::to_string(i) + ".min.txt"),
          "<script src=\"lib" + std::to_string(i) + ".js\"></script>");
    Put(framework.Child("libraries.default"), "lib1\nlib3\n");
    std::string css, colors;
    for (int i = 0; i < 230; ++i)
      css += "property-" + std::to_string(i) + "|What property " + std::to_string(i) + " does|p\n";
    for (int i = 0; i < 16; ++i)
      colors += "#" + std::string(6, "0123456789ABCDEF"[i]) + "\n";
    Put(framework.Child("css").Child("properties.txt"), css);
    Put(framework.Child("colors.txt"), colors);

    InstallResourcesPane();
    window = std::make_shared<winMain>();
    pane = window->Resources;
    pane->Folders = {framework, controls, framework.Child("clips"), framework.Child("libraries")};
    window->SetBounds(20, 20, 1518, 910);
    window->Show();
    platform::testing::WaitForLayout(*window, 1518, 910);
    window->LbControls->SetEnabled(true);
    pane->LoadAll();
    platform::testing::ProcessEvents();
  }
};

Setup &TheSetup() {
  static Setup setup;
  return setup;
}

// Each iteration starts outside the timing once the window may draw its next frame at once (the
// toolkit draws at most once per display refresh), so that a timed repaint is the iteration's
// own frame, waited for. "frames" counts the frames drawn per iteration (the type-ahead's own
// set-up draws one more).
class Frames {
public:
  Frames(benchmark::State &state, winMain &window)
      : state_(state), window_(window), first_(platform::testing::FramesDrawn(window)) {}
  ~Frames() {
    state_.counters["frames"] = benchmark::Counter(platform::testing::FramesDrawn(window_) - first_,
                                                   benchmark::Counter::kAvgIterations);
  }
  void WaitForSlot() {
    state_.PauseTiming();
    platform::testing::ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    platform::testing::ProcessEvents();
    frames_ = platform::testing::FramesDrawn(window_);
    state_.ResumeTiming();
  }
  // Arg 1 times the window's repaint that follows as well; arg 0 lets it run outside the timing,
  // so that the figure is the change alone.
  void Repaint() {
    const bool timed = state_.range(0) != 0;
    if (!timed)
      state_.PauseTiming();
    platform::testing::WaitForFrame(window_, frames_, 1000);
    if (!timed)
      state_.ResumeTiming();
  }

private:
  benchmark::State &state_;
  winMain &window_;
  int first_;
  int frames_ = 0;
};

void BM_AllSixLoaders(benchmark::State &state) {
  auto &s = TheSetup();
  Frames frames(state, *s.window);
  for (auto _ : state) {
    frames.WaitForSlot();
    s.pane->LoadAll();
    frames.Repaint();
  }
}
BENCHMARK(BM_AllSixLoaders)->Arg(0)->Arg(1)->Iterations(150)->Unit(benchmark::kMillisecond);

void BM_FilterChoice(benchmark::State &state) {
  auto &s = TheSetup();
  Frames frames(state, *s.window);
  int row = 1;
  for (auto _ : state) {
    frames.WaitForSlot();
    s.window->pmFilters->SetSelectedRowIndex(row);
    frames.Repaint();
    row = row % 6 + 1;
  }
  s.window->pmFilters->SetSelectedRowIndex(0);
}
BENCHMARK(BM_FilterChoice)->Arg(0)->Arg(1)->Iterations(150)->Unit(benchmark::kMillisecond);

// Every control's name starts with "c": each iteration first selects another row (outside the
// timing), so that the key moves the selection back to the first row and has a frame to draw.
void BM_TypeAheadKey(benchmark::State &state) {
  auto &s = TheSetup();
  Frames frames(state, *s.window);
  auto &list = *s.window->LbControls;
  for (auto _ : state) {
    state.PauseTiming();
    list.SetSelectedRowIndex(5);
    state.ResumeTiming();
    frames.WaitForSlot();
    list.KeyDown("c");
    frames.Repaint();
  }
}
BENCHMARK(BM_TypeAheadKey)->Arg(0)->Arg(1)->Iterations(150)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
