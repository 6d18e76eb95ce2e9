// links: editor_control editor_highlight editor_text platform_gui platform_sys platform_io
// platform_core Painting of the code editor as a user feels it, on the real control in a window:
// from the event (a full repaint asked for, a page scrolled, a character typed through
// private_replace) to the end of the paint that shows it, over 1,000 events each. Reported per
// event: the mean (the benchmark's time), the median and the 99th percentile. The text is 100,000
// lines of generated JavaScript coloured with the carried C-family definition; the view shows 60
// rows. Run under a display: xvfb-run -a -s "-screen 0 1600x1000x24"
// build/bench/editor_control_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "editor/assist/AutocompleteOptions.h"
#include "editor/control/CodeEditField.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/text/EditFieldGlobals.h"
#include "editor/text/LineManager.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTypes.h"
#include "platform/sys/Runtime.h"

namespace {
using Clock = std::chrono::steady_clock;

std::string MakeJavaScript(int lines) {
  static const char *const kLines[] = {
      "function %(a, b) {",
      "  var % = \"% \\\"quoted\\\" text\"; // note",
      "  if (% > 42 && %.length !== 0) {",
      "    %.%(%, 'x', 12.5);",
      "    return % ? %[%] : null;",
      "  }",
      "  /* % % */ % += 7;",
      "  for (var i = 0; i < %.length; i++) { %(i); }",
      "}",
      "var % = { a: 0x1f, b: [1, 2, 3], c: function () { return this; } };",
  };
  uint32_t seed = 12345;
  auto ident = [&] {
    static const char *const kWords[] = {"value", "items",  "render", "options", "node",
                                         "count", "parent", "result", "index",   "handler"};
    seed = seed * 1103515245u + 12345u;
    return std::string(kWords[(seed >> 16) % 10]);
  };
  std::string out;
  for (int i = 0; i < lines; ++i) {
    for (const char *p = kLines[i % 10]; *p; ++p)
      *p == '%' ? out += ident() : out += *p;
    out += '\n';
  }
  return out;
}

// One window with the editor, made once per process.
struct Scene {
  std::shared_ptr<platform::DesktopWindow> window;
  std::shared_ptr<CodeEditField> field;
  Clock::time_point paintStarted, painted;
  // The main thread's processor time in the paint: what the editor costs without the waits of a
  // loaded machine or of the display server.
  double paintCpuStarted = 0, paintCpu = 0;
  static double CpuNow() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
  }
  int64_t paints = 0;

  Scene() {
    platform::Runtime::Initialize();
    window = std::make_shared<platform::DesktopWindow>();
    window->SetBounds(0, 0, 1000, 900);
    field = std::make_shared<CodeEditField>();
    field->SetBounds(0, 0, 980, 880);
    window->AddControl(field);
    field->SetIgnoreRepaint(false);
    field->SetBackColor(platform::Color(255, 255, 255));
    field->SetTextColor(platform::Color(0, 0, 0));
    field->SetGutterBackgroundColor(platform::Color(0xEE, 0xEE, 0xEE));
    field->SetLineNumbersColor(platform::Color(0x80, 0x80, 0x80));
    field->SetDisplayLineNumbers(true);
    field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
    window->Show();
    field->SetText(MakeJavaScript(100000));
    // 60 rows: the control's height follows the font's line height.
    field->SetHeight(int(field->TextHeight() * 60));
    field->PaintOver = [this](platform::Graphics &, int) {
      painted = Clock::now();
      paintCpu = CpuNow() - paintCpuStarted;
      ++paints;
    };
    // The control's own paint handler, timed from its start.
    auto &paint = static_cast<platform::Canvas &>(*field).Paint;
    paint = [this, inner = paint](platform::Graphics &g, const std::vector<platform::Rect> &a) {
      paintStarted = Clock::now();
      paintCpuStarted = CpuNow();
      inner(g, a);
    };
    WaitFor([&] { return field->PaintCount() > 0; });
    bool done = false;
    field->HighlightingComplete = [&] { done = true; };
    WaitFor([&] { return done; });
    field->HighlightingComplete = nullptr;
  }
  template <class P> void WaitFor(P pred) {
    auto deadline = Clock::now() + std::chrono::seconds(120);
    while (!pred() && Clock::now() < deadline)
      platform::Runtime::DoEvents(0);
  }
  // Runs event, then the main loop until a paint has ended. The result is the editor's work:
  // handling the event plus the paint; frame is the whole time from the event to the paint's end,
  // which also holds the toolkit's wait for its next frame.
  template <class E> double Measure(E event, double &frame, double &cpu) {
    int64_t before = paints;
    auto start = Clock::now();
    double cpuStart = CpuNow();
    event();
    auto handled = Clock::now();
    double handledCpu = CpuNow() - cpuStart;
    WaitFor([&] { return paints > before; });
    frame = std::chrono::duration<double>(painted - start).count();
    cpu = handledCpu + paintCpu;
    return std::chrono::duration<double>((handled - start) + (painted - paintStarted)).count();
  }
  static Scene &Get() {
    static Scene scene;
    return scene;
  }
};

void Report(benchmark::State &state, std::vector<double> &work, std::vector<double> &frames,
            std::vector<double> &cpu) {
  auto put = [&](std::vector<double> &v, const std::string &name) {
    if (v.empty())
      return;
    std::sort(v.begin(), v.end());
    state.counters[name + "_median_ms"] = v[v.size() / 2] * 1000;
    state.counters[name + "_p99_ms"] = v[std::min(v.size() - 1, v.size() * 99 / 100)] * 1000;
  };
  put(work, "work");
  put(frames, "frame");
  put(cpu, "cpu");
}

template <class E> void Run(benchmark::State &state, E event) {
  Scene &s = Scene::Get();
  std::vector<double> work, frames, cpu;
  for (auto _ : state) {
    double frame = 0, processor = 0;
    double t = s.Measure(event, frame, processor);
    state.SetIterationTime(t);
    work.push_back(t);
    frames.push_back(frame);
    cpu.push_back(processor);
  }
  Report(state, work, frames, cpu);
}

void BM_FullPaint(benchmark::State &state) {
  Scene &s = Scene::Get();
  Run(state, [&] {
    s.field->InvalidateAllLines();
    s.field->Redraw(false);
  });
}

void BM_ScrollOnePage(benchmark::State &state) {
  Scene &s = Scene::Get();
  Run(state, [&] {
    int64_t next = s.field->ScrollPosition() + s.field->MaxVisibleLines();
    s.field->SetScrollPosition(next > 99000 ? 0 : next);
  });
}

void BM_TypedCharacterToPaintedFrame(benchmark::State &state) {
  Scene &s = Scene::Get();
  s.field->SetScrollPosition(50000);
  s.field->changeSelection(s.field->lines()->LineOffset(50010) + 4, 0, false);
  Run(state, [&] {
    s.field->private_replace(s.field->CaretPos(), 0, "x", true, -1, false, false);
    s.field->Redraw(false);
  });
}

// A key through the editor's key handler at the start, middle and end of the text, with a
// highlighting pass running and autocomplete asking the owner for every key.
void BM_KeyToPaintedFrame(benchmark::State &state) {
  Scene &s = Scene::Get();
  auto &f = *s.field;
  std::vector<std::string> words = {"value", "values", "valueOf", "render", "result"};
  f.EnableAutocomplete = true;
  f.AutocompleteOptionsForPrefix = [&](const std::string &prefix) {
    auto options = std::make_shared<AutocompleteOptions>();
    for (const auto &w : words)
      if (w.compare(0, prefix.size(), prefix) == 0)
        options->Options.push_back(w);
    return options;
  };
  f.ShouldTriggerAutocomplete = [](const std::string &, bool) { return false; };
  int64_t line = state.range(0) == 0 ? 2 : state.range(0) == 1 ? 50000 : 99990;
  f.SetScrollPosition(std::max<int64_t>(line - 10, 0));
  f.changeSelection(f.lines()->LineOffset(line) + 4, 0, false);
  f.ReHighlight(); // a whole pass, running while the keys come
  int n = 0;
  Run(state, [&] { f.Event_KeyDown(++n % 8 == 0 ? platform::Keys::Backspace : "v"); });
  f.EnableAutocomplete = false;
  f.AutocompleteOptionsForPrefix = nullptr;
  f.ShouldTriggerAutocomplete = nullptr;
}

// Pointer motion over the text: the hover word is read around the pointer.
void BM_PointerMotion(benchmark::State &state) {
  Scene &s = Scene::Get();
  auto &f = *s.field;
  f.SetScrollPosition(50000);
  int x = 100;
  for (auto _ : state) {
    x = x >= 600 ? 100 : x + 7;
    f.Event_MouseMove(x, 200);
  }
}

BENCHMARK(BM_KeyToPaintedFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointerMotion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullPaint)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOnePage)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedCharacterToPaintedFrame)
    ->UseManualTime()
    ->Iterations(1000)
    ->Unit(benchmark::kMillisecond);

} // namespace
