// links: mainwindow_codepane project
//
// The main window's code pane as a user feels it: switching the part tabs between a view's small
// markup and its 1 MB script (the part's text and definition put into the editor, the pane's
// tools set) up to the end of the first paint that shows it, and a character typed into the 1 MB
// script up to its painted frame. Reported per event: the mean (the benchmark's time), the median
// and the 99th percentile of the frame. Run under a display:
// xvfb-run -a -s "-screen 0 1600x1000x24" build/bench/codepane_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CanvasObject.h"
#include "canvas/QRVAdvancedCanvas.h"
#include "editor/control/CodeEditField.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "mainwindow/codepane/CodePane.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Picture.h"
#include "platform/sys/Runtime.h"

namespace {
using Clock = std::chrono::steady_clock;

std::string MakeScript(size_t bytes) {
  static const char *const kLines[] = {
      "function step(a, b) {\n",
      "  var text = \"a \\\"quoted\\\" text\"; // note\n",
      "  if (a > 42 && b.length !== 0) { b.push(a, 'x', 12.5); }\n",
      "  /* block */ a += 7;\n",
      "  for (var i = 0; i < b.length; i++) { step(i); }\n",
      "}\n"};
  std::string s;
  for (size_t i = 0; s.size() < bytes; ++i)
    s += kLines[i % 6];
  return s;
}

struct Scene {
  std::shared_ptr<winMain> window;
  std::shared_ptr<CodePane> pane;
  std::string parts[3] = {"<p>home</p>\n", MakeScript(1 << 20), "p { color: red; }\n"};
  std::shared_ptr<HighlightDefinition> markup = LoadBuiltinSyntax(BuiltinSyntax::XmlExtended),
                                       script = LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC);
  Clock::time_point painted;
  int64_t paints = 0;

  Scene() {
    platform::Runtime::Initialize();
    window = std::make_shared<winMain>();
    QRVAdvancedCanvas &strip = *window->CodeView;
    const char *suffix[] = {"_Code", "_Scripts", "_CSS"};
    for (int i = 0; i < 3; ++i) {
      strip.AddObject(i * 200, 0, std::make_shared<platform::Picture>(200, 20), suffix[i], "System",
                      14, platform::Color::RGB(0, 0, 0));
      strip.SelectedObject()->ObjectSuper = suffix[i];
    }
    // What the views pane does on a choice of part.
    strip.ObjectSelected = [this](const QRVAdvancedCanvas::ObjectPtr &tab) {
      const int i = tab->ObjectSuper == "_Code" ? 0 : tab->ObjectSuper == "_Scripts" ? 1 : 2;
      window->txtCode->SetSyntaxDefinition(i == 0 ? markup : script);
      window->txtCode->SetText(parts[i]);
    };
    CodePaneHost host;
    host.SelectedViewName = [] { return std::string("Home"); };
    window->WireCodePane(host);
    window->cEditorParent->SetVisible(true);
    window->cEditorHolder->SetVisible(true);
    window->clogo->SetVisible(false);
    window->txtCode->PaintOver = [this](platform::Graphics &, int) {
      painted = Clock::now();
      ++paints;
    };
    window->Show();
    strip.SelectObject(0);
    WaitFor([&] { return paints > 0; });
  }
  template <class P> void WaitFor(P pred) {
    auto deadline = Clock::now() + std::chrono::seconds(120);
    while (!pred() && Clock::now() < deadline)
      platform::Runtime::DoEvents(0);
  }
  template <class E> double Measure(E event) {
    const int64_t before = paints;
    const auto start = Clock::now();
    event();
    WaitFor([&] { return paints > before; });
    return std::chrono::duration<double>(painted - start).count();
  }
  static Scene &Get() {
    static Scene scene;
    return scene;
  }
};

void Report(benchmark::State &state, std::vector<double> &frames) {
  std::sort(frames.begin(), frames.end());
  state.counters["frame_median_ms"] = frames[frames.size() / 2] * 1000;
  state.counters["frame_p99_ms"] =
      frames[std::min(frames.size() - 1, frames.size() * 99 / 100)] * 1000;
}

// Each iteration shows the part of tab from (untimed), then times the choice of tab to.
void Switch(benchmark::State &state, int from, int to) {
  Scene &s = Scene::Get();
  std::vector<double> frames;
  for (auto _ : state) {
    state.PauseTiming();
    s.Measure([&] { s.window->CodeView->SelectObject(from); });
    state.ResumeTiming();
    const double t = s.Measure([&] { s.window->CodeView->SelectObject(to); });
    state.SetIterationTime(t);
    frames.push_back(t);
  }
  Report(state, frames);
}

void BM_SwitchToTheMegabyteScript(benchmark::State &state) {
  Switch(state, 0, 1);
}
BENCHMARK(BM_SwitchToTheMegabyteScript)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

void BM_SwitchBackToTheMarkup(benchmark::State &state) {
  Switch(state, 1, 0);
}
BENCHMARK(BM_SwitchBackToTheMarkup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_TypedCharacterInTheMegabyteScript(benchmark::State &state) {
  Scene &s = Scene::Get();
  s.Measure([&] { s.window->CodeView->SelectObject(1); });
  s.window->txtCode->SetSelStart(100);
  std::vector<double> frames;
  for (auto _ : state) {
    const double t = s.Measure([&] { s.window->txtCode->SetSelText("x"); });
    state.SetIterationTime(t);
    frames.push_back(t);
  }
  Report(state, frames);
}
BENCHMARK(BM_TypedCharacterInTheMegabyteScript)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

} // namespace
