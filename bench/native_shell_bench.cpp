// links: mainwindow_native mainwindow_layout testing_support
// The build page's shell output under a display (xvfb-run), through the real OutputArea and the
// window's 250 ms ShellTimer: how long a printed line takes to show (a line with its time stamp
// every 10 ms for 10 s), the longest gap of a 10 ms heartbeat while 50 MB pour out (until all of
// it that stays is shown), and what one tick costs with 2 MiB already shown.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "mainwindow/native/NativeBuildPage.h"
#include "mainwindow/shell/winMain.h"
#include "native/BuildShell.h"
#include "platform/core/Text.h"
#include "platform/gui/Controls.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/TextArea.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Timer.h"
#include "testing/TestSupport.h"

namespace {

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A shown window stays open (and its timer ticking) until closed: each benchmark closes its own.
struct CloseWhenDone {
  std::shared_ptr<winMain> w;
  ~CloseWhenDone() {
    w->ShellWatch = nullptr;
    w->Close();
    platform::testing::ProcessEvents();
  }
};

std::shared_ptr<winMain> MakeWindow() {
  ::testing::InitRuntimeOnce();
  platform::testing::PrepareToolkitForTests();
  InstallNativeBuildPage(); // as start-up does: the window makes its build page
  auto w = std::make_shared<winMain>();
  w->SetBounds(20, 20, 1518, 910);
  w->Show();
  platform::testing::ProcessEvents();
  return w;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

void PrintToShown(benchmark::State &state) {
  auto w = MakeWindow();
  CloseWhenDone closer{w};
  for (auto _ : state) {
    w->OutputArea->SetText("");
    std::vector<double> latencies;
    std::string seen;
    size_t offset = 0;
    // Stamps are read off each line as the tick shows it.
    w->ShellWatch = [&] {
      if (!w->NativeBuild)
        return; // the window is going
      w->NativeBuild->ShellTimer_Action();
      const int64_t now = NowNs();
      const std::string text = w->OutputArea->Text();
      seen = text.substr(std::min(offset, text.size()));
      offset = text.size();
      for (const auto &line : platform::Split(seen, "\n"))
        if (line.rfind("T ", 0) == 0)
          latencies.push_back((now - std::stoll(line.substr(2))) / 1e6);
    };
    w->NativeBuild->IssueCommand(
        "for i in $(seq 1000); do echo \"T $(date +%s%N)\"; sleep 0.01; done; echo END", "");
    ::testing::RunLoopUntil([&] { return seen.find("END") != std::string::npos; }, 60000);
    state.counters["lines"] = static_cast<double>(latencies.size());
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["max_ms"] = Percentile(latencies, 1.0);
  }
}
BENCHMARK(PrintToShown)->Iterations(1)->Unit(benchmark::kSecond);

// Argument: the page of the window's left panel on screen meanwhile (2: the build page with the
// output area, 0: another page, the area hidden).
void FlatOutHeartbeat(benchmark::State &state) {
  auto w = MakeWindow();
  CloseWhenDone closer{w};
  w->TabPanel2->SetSelectedPanelIndex(static_cast<int>(state.range(0)));
  platform::testing::ProcessEvents();
  for (auto _ : state) {
    w->OutputArea->SetText("");
    double longestGap = 0, longestTick = 0;
    int64_t last = NowNs();
    bool done = false;
    auto beat = std::make_shared<platform::Timer>();
    beat->SetPeriod(10);
    beat->SetRunMode(platform::Timer::RunModes::Multiple);
    beat->Action = [&] {
      const int64_t now = NowNs();
      longestGap = std::max(longestGap, (now - last) / 1e6);
      last = now;
    };
    beat->SetEnabled(true);
    w->SetStatus("", 0);
    w->ShellWatch = [&] {
      if (!w->NativeBuild)
        return;
      const int64_t t0 = NowNs();
      w->NativeBuild->ShellTimer_Action();
      longestTick = std::max(longestTick, (NowNs() - t0) / 1e6);
      // The end marker's status line, and all that came before it shown.
      done = done || (!w->lStatus->Text().empty() && w->NativeBuild->OutputWaiting() == 0);
    };
    w->NativeBuild->IssueCommand("head -c 50000000 /dev/zero | tr '\\0' 'a' | fold -w 99", "",
                                 "android");
    ::testing::RunLoopUntil([&] { return done; }, 300000);
    beat->SetEnabled(false);
    state.counters["longest_gap_ms"] = longestGap;
    state.counters["longest_tick_ms"] = longestTick;
    state.counters["shown_chars"] = w->OutputArea->CharacterCount();
  }
}
BENCHMARK(FlatOutHeartbeat)
    ->ArgName("page")
    ->Arg(2)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void TickWith2MiBShown(benchmark::State &state) {
  auto w = MakeWindow();
  CloseWhenDone closer{w};
  w->ShellWatch = nullptr; // ticks by hand only
  std::string fill;
  while (fill.size() < 2 * 1024 * 1024)
    fill += std::string(99, 'b') + "\n";
  w->OutputArea->SetText(fill.substr(0, 2 * 1024 * 1024));
  platform::testing::ProcessEvents();
  auto *page = w->NativeBuild.get();
  page->IssueCommand("while :; do echo tick-line; sleep 0.05; done", "");
  for (auto _ : state) {
    state.PauseTiming();
    platform::Runtime::DoEvents(60); // a line or so arrives
    state.ResumeTiming();
    page->ShellTimer_Action();
  }
  page->IssueCommand("", ""); // the loop runs until the shell goes with the window
}
BENCHMARK(TickWith2MiBShown)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace
