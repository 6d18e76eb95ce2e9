// links: platform_gui platform_sys platform_core testing_support
// A plain text area shown in a window, given one text on a single line (200 KB and 5 MB, as a
// project's service-worker script or description may hold; letters only, or words): the time
// until the text is set and the main loop has had the turn that opening a project gives it, and
// (counter "longest_step_ms") the longest the main loop is then held while the toolkit lays the
// rest out, which is how long the studio may stop answering (over three seconds). Run under Xvfb.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "platform/gui/DesktopWindow.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/TextArea.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Timer.h"
#include "testing/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void BM_OneLineTextShown(benchmark::State &state) {
  ::testing::InitRuntimeOnce();
  const size_t size = static_cast<size_t>(state.range(0));
  std::string text;
  if (state.range(1) != 0)
    for (size_t i = 0; text.size() < size; ++i)
      text += "var a" + std::to_string(i) + " = 1; ";
  else
    text.assign(size, 'x');
  auto window = std::make_shared<platform::DesktopWindow>();
  window->SetBounds(40, 40, 600, 400);
  auto area = std::make_shared<platform::TextArea>();
  area->SetBounds(10, 10, 580, 380);
  window->AddControl(area);
  window->Show();
  platform::testing::ProcessEvents();
  double longest = 0;
  for (auto _ : state) {
    area->SetText(text);
    platform::Runtime::DoEvents(25); // as opening a project lets the window show it
    state.PauseTiming();
    // The rest is laid out in steps of the main loop: a timer ticking meanwhile sees the
    // longest time the loop was held.
    auto last = Clock::now();
    platform::Timer tick;
    tick.SetPeriod(5);
    tick.Action = [&] {
      const auto now = Clock::now();
      longest = std::max(longest, Milliseconds(now - last));
      last = now;
    };
    tick.SetRunMode(platform::Timer::RunModes::Multiple);
    platform::Runtime::DoEvents(3000);
    tick.SetRunMode(platform::Timer::RunModes::Off);
    benchmark::DoNotOptimize(area->Text().size());
    area->SetText("");
    platform::testing::ProcessEvents();
    state.ResumeTiming();
  }
  state.counters["longest_step_ms"] = longest;
  window->Close();
}
BENCHMARK(BM_OneLineTextShown)
    ->Args({200 * 1024, 0})
    ->Args({200 * 1024, 1})
    ->Args({5 * 1024 * 1024, 0})
    ->Args({5 * 1024 * 1024, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

// Reading back a text area that holds one line of 1 to 16 MB (as a service-worker script that
// was minified into one line): the area shows such a line in parts, and every save and every
// open of a project reads the whole text out of it again.
void BM_OneLineTextRead(benchmark::State &state) {
  ::testing::InitRuntimeOnce();
  const size_t size = static_cast<size_t>(state.range(0)) * 1024 * 1024;
  std::string text;
  for (size_t i = 0; text.size() < size; ++i)
    text += "self.a" + std::to_string(i) + "=\"\xC3\xA9\";";
  platform::TextArea area;
  area.SetText(text);
  for (auto _ : state)
    benchmark::DoNotOptimize(area.Text().size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_OneLineTextRead)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
