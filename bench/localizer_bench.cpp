// links: localizer preview testing_support
// The localiser: loading a large window key into the three lists, and one phrase of a run against
// a loopback translation page that answers at once (the fixed settling wait included), with the
// longest gap between two turns of the main loop while the run goes on. Needs a display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "localizer/LocalizerTestSupport.h"
#include "localizer/winLocalizer.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Runtime.h"

namespace {

struct Setup {
  testing::IsolatedHome home;
  testing::TempFolder dir;
  std::unique_ptr<localizer_testing::StandInWorld> world;
  std::shared_ptr<class winLocalizer> win;
  platform::FolderItem source;

  Setup() {
    platform::testing::PrepareWebViewsForTests();
    testing::InitRuntimeOnce();
    world = std::make_unique<localizer_testing::StandInWorld>(dir.Item(),
                                                              localizer_testing::StandInPage());
    source = dir.Child("loc").Child("en-us");
    source.CreateFolderRecursive();
    std::string controls, strings, menu;
    for (int i = 0; i < 500; ++i)
      controls += "Localize(\"control" + std::to_string(i) + "\", \"Text number " +
                  std::to_string(i) + "\")\n";
    for (int i = 0; i < 300; ++i)
      strings += "key" + std::to_string(i) + "=\"Message number " + std::to_string(i) + "\"\n";
    for (int i = 0; i < 50; ++i)
      menu += "Menu" + std::to_string(i) + "=>&Entry " + std::to_string(i) + "\n";
    platform::WriteTextFile(source.Child("big.controls.loc"), controls);
    platform::WriteTextFile(source.Child("big.strings.loc"), strings);
    platform::WriteTextFile(source.Child("big.menu.loc"), menu);

    win = winLocalizer();
    win->Show();
    platform::ScriptedAnswers::QueueFile(source);
    win->btnBrowse_Pressed();
    win->pmAvailLocFiles->SetSelectedRowIndex(0);
    testing::RunLoopFor(500);
  }
};

Setup &TheSetup() {
  static Setup setup;
  return setup;
}

void BM_LoadKey500Controls300Strings50Menus(benchmark::State &state) {
  Setup &s = TheSetup();
  for (auto _ : state) {
    s.win->pmAvailLocFiles_SelectionChanged();
    benchmark::DoNotOptimize(s.win->lstControls->RowCount());
  }
  if (s.win->lstControls->RowCount() != 500 || s.win->lstStrings->RowCount() != 300 ||
      s.win->lstMenu->RowCount() != 50)
    state.SkipWithError("the key did not load whole");
}
BENCHMARK(BM_LoadKey500Controls300Strings50Menus)->Unit(benchmark::kMillisecond);

void BM_TranslateOnePhrase(benchmark::State &state) {
  Setup &s = TheSetup();
  s.win->chkAutoTranslate->SetValue(false);
  // The page's first load also starts the engine's helper processes: not part of a phrase.
  s.win->lstStrings->SetSelectedRowIndex(0);
  s.win->pbTranslate_Pressed();
  testing::RunLoopUntil([&] { return !s.win->Waiting(); }, 30000);
  double longestGap = 0;
  int row = 1;
  for (auto _ : state) {
    s.win->lstStrings->SetSelectedRowIndex(row++ % s.win->lstStrings->RowCount());
    double last = platform::Runtime::MonotonicMs();
    auto tick = platform::Runtime::TimeoutAdd(2, [&] {
      double now = platform::Runtime::MonotonicMs();
      longestGap = std::max(longestGap, now - last);
      last = now;
      return true;
    });
    s.win->pbTranslate_Pressed();
    testing::RunLoopUntil([&] { return !s.win->Waiting(); }, 30000);
    platform::Runtime::RemoveSource(tick);
  }
  state.counters["longest_loop_gap_ms"] = longestGap;
}
BENCHMARK(BM_TranslateOnePhrase)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
