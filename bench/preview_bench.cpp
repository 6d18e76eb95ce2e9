// links: preview platform_web platform_gui platform_sys platform_io platform_core
// The preview viewer with a 200-element view: from a change of the markup to the page showing it,
// once as a new page text (with the served folder as base) up to the load's end, and once as a
// live edit that replaces the body and reports back through the host bridge. Then a page that
// logs 10,000 console lines in a burst, up to the last line in the console output, with the
// longest pause of the main loop meanwhile (how long the window could not react).
// Run under a display (xvfb-run -a): the viewer is a toolkit control.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextArea.h"
#include "platform/io/FolderItem.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Runtime.h"
#include "platform/web/WebTestSupport.h"
#include "preview/JavaScriptConsole.h"
#include "preview/QRVAdvancedHTMLViewer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Setup {
  std::shared_ptr<platform::DesktopWindow> window;
  std::shared_ptr<QRVAdvancedHTMLViewer> viewer;
  std::shared_ptr<platform::TextArea> output;
  platform::FolderItem folder;
  int completed = 0;
};

Setup &Shared() {
  static Setup s = [] {
    platform::testing::PrepareWebViewsForTests();
    platform::Runtime::Initialize();
    Setup s;
    char tmpl[] = "/tmp/zs-preview-bench-XXXXXX";
    s.folder = platform::FolderItem(mkdtemp(tmpl));
    s.window = std::make_shared<platform::DesktopWindow>();
    s.window->SetBounds(20, 20, 800, 600);
    s.viewer = std::make_shared<QRVAdvancedHTMLViewer>();
    s.viewer->SetBounds(0, 0, 400, 600);
    s.viewer->SetHostBridgeFolder(s.folder);
    s.window->AddControl(s.viewer);
    s.output = std::make_shared<platform::TextArea>();
    s.output->SetBounds(400, 0, 400, 600);
    s.window->AddControl(s.output);
    s.window->Show();
    return s;
  }();
  return s;
}

bool RunUntil(const std::function<bool()> &done) {
  auto deadline = Clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (Clock::now() > deadline)
      return false;
    platform::Runtime::DoEvents(1);
  }
  return true;
}

std::string View(int round) {
  std::string body;
  for (int i = 0; i < 200; ++i)
    body += "<div class='row' id='e" + std::to_string(i) + "'><span>item " + std::to_string(i) +
            " of round " + std::to_string(round) + "</span></div>";
  return body;
}

void BM_MarkupToPage_Reload(benchmark::State &state) {
  Setup &s = Shared();
  s.viewer->DocumentComplete = [&s](const std::string &) { ++s.completed; };
  int round = 0;
  for (auto _ : state) {
    const std::string page = "<!DOCTYPE html><html><head><title>p</title></head><body>" +
                             View(++round) + "</body></html>";
    const int before = s.completed;
    s.viewer->LoadPage(page, s.folder);
    if (!RunUntil([&] { return s.completed > before; }))
      state.SkipWithError("the page never loaded");
  }
  s.viewer->DocumentComplete = nullptr;
}
BENCHMARK(BM_MarkupToPage_Reload)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_MarkupToPage_LiveEdit(benchmark::State &state) {
  Setup &s = Shared();
  platform::WriteTextFile(s.folder.Child("index.html"),
                          "<!DOCTYPE html><html><body>" + View(0) + "</body></html>");
  const int before = s.completed;
  s.viewer->DocumentComplete = [&s](const std::string &) { ++s.completed; };
  s.viewer->LoadPage(s.folder.Child("index.html"));
  RunUntil([&] { return s.completed > before; });
  std::string shown;
  s.viewer->TitleChange = [&shown](const std::string &t) { shown = t; };
  int round = 0;
  for (auto _ : state) {
    const std::string mark = "r" + std::to_string(++round);
    // The page says when its new body has been laid out and painted.
    s.viewer->ExecuteJavaScript("document.body.innerHTML = " + JsonString(View(round)) +
                                "; requestAnimationFrame(function(){ executeInHost('shown', " +
                                JsonString(mark) + "); });");
    if (!RunUntil([&] { return shown == mark; }))
      state.SkipWithError("the page never reported back");
  }
  s.viewer->TitleChange = nullptr;
  s.viewer->DocumentComplete = nullptr;
}
BENCHMARK(BM_MarkupToPage_LiveEdit)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ConsoleBurst10000(benchmark::State &state) {
  Setup &s = Shared();
  platform::WriteTextFile(s.folder.Child("burst.html"),
                          "<!DOCTYPE html><html><head><script>console.log=function(m){"
                          "executeInHost('log', m);};</script></head><body></body></html>");
  const int before = s.completed;
  s.viewer->DocumentComplete = [&s](const std::string &) { ++s.completed; };
  s.viewer->LoadPage(s.folder.Child("burst.html"));
  RunUntil([&] { return s.completed > before; });
  JavaScriptConsole console(s.output, nullptr);
  console.Attach(s.viewer);
  double worstPauseMs = 0;
  for (auto _ : state) {
    console.Clear();
    auto last = Clock::now();
    double pause = 0;
    // A tick every millisecond shows how long the loop was kept from the window.
    auto tick = platform::Runtime::TimeoutAdd(1, [&] {
      auto now = Clock::now();
      pause = std::max(pause, std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
      return true;
    });
    s.viewer->ExecuteJavaScript("for (var i = 0; i < 10000; i++) console.log('line ' + i);");
    if (!RunUntil([&] {
          const std::string t = s.output->Text();
          return t.size() > 9 && t.compare(t.size() - 9, 9, "line 9999") == 0;
        }))
      state.SkipWithError("the burst never arrived");
    platform::Runtime::RemoveSource(tick);
    worstPauseMs = std::max(worstPauseMs, pause);
  }
  state.counters["longest_pause_ms"] = worstPauseMs;
  const std::string kept = s.output->Text();
  state.counters["lines_kept"] = static_cast<double>(std::count(kept.begin(), kept.end(), '\n'));
  s.viewer->DocumentComplete = nullptr;
}
BENCHMARK(BM_ConsoleBurst10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
