// links: editor_control editor_highlight editor_text gui_test_support platform_gui xtest_input
// The code editor as a user feels it, on the real control in a 1200 x 800 window with line
// numbers and the carried JavaScript definition, over jQuery's lines cycled to 100,000 and to
// 1,000 lines:
// - BM_TypedKeyToFrame/file/position: 1,000 keys (letters, every 20th a Return) sent through the
//   display server with XTest from a second thread on its own connection, each timed from its
//   injection to the end of the frame (the frame clock's after-paint, then XSync) whose pixels,
//   read back from the window, first show it; a 50 ms pause after that frame. file 0: 100,000
//   lines, 1: 1,000 lines; position 0/1/2: start, middle, end. Reported: median and 99th
//   percentile of letters and of Returns, and the share of keys shown in the first frame drawn
//   after the injection. A Return's time is also split: return_to_key (injection to the editor's
//   key handler), return_key (the handler), return_to_paint (injection to the start of the paint
//   that shows it), return_paint (the editor's paint) and return_after_paint (the rest of the
//   frame: the toolkit's copy to the window and the display server's work, to XSync).
// - BM_ScrollOnePage and BM_FullPaint (100,000 lines): from the change to the end of the paint
//   that shows it: the editor's work (the event plus the paint), median and p99.
// - BM_WindowMemory: the resident memory of the process with the window holding 100,000 lines.
// Needs: a display with the XTEST extension (DISPLAY; xvfb-run -a -s "-screen 0 1600x1000x24"
// has it), ZENTAVO_RESOURCES pointing at the source tree's resources folder (the syntax
// definitions) and Debian's libjs-jquery (/usr/share/javascript/jquery/jquery.js). Run:
//   ZENTAVO_RESOURCES=resources xvfb-run -a -s "-screen 0 1600x1000x24"
//   build/bench/editor_control_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "TypingThroughTheDisplay.h"
#include "editor/control/CodeEditField.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/text/EditFieldGlobals.h"
#include "editor/text/LineManager.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/sys/Runtime.h"

namespace {
using typing::Clock;
using typing::JQueryLines;
using typing::Percentiles;
using typing::StatusKb;
const platform::Color kCaret(255, 0, 0);

int Ink(platform::Picture &pic) {
  return typing::Ink(pic.Width(), pic.Height(), [&](int x, int y) {
    const platform::Color c = pic.PixelAt(x, y);
    return typing::Rgb{c.Red, c.Green, c.Blue};
  });
}
constexpr const char *kNoInput =
    "no JavaScript definition (set ZENTAVO_RESOURCES), no jQuery (libjs-jquery), or the "
    "colouring never ended";

// One window with the editor, made once per process.
struct Scene {
  std::shared_ptr<platform::DesktopWindow> window;
  std::shared_ptr<CodeEditField> field;
  int loaded = -1;
  bool coloured = false; // the JavaScript definition was found (ZENTAVO_RESOURCES)
  Clock::time_point keyStarted, keyHandled, paintStarted, painted;
  int64_t paints = 0;

  Scene() {
    platform::Runtime::Initialize();
    window = std::make_shared<platform::DesktopWindow>();
    window->SetBounds(0, 0, 1200, 800);
    field = std::make_shared<CodeEditField>();
    field->SetBounds(0, 0, 1200, 800);
    window->AddControl(field);
    field->SetIgnoreRepaint(false);
    field->SetBackColor(platform::Color(255, 255, 255));
    field->SetTextColor(platform::Color(0, 0, 0));
    field->SetCaretColor(kCaret);
    field->SetGutterBackgroundColor(platform::Color(0xEE, 0xEE, 0xEE));
    field->SetLineNumbersColor(platform::Color(0x80, 0x80, 0x80));
    field->SetDisplayLineNumbers(true);
    field->AutoCloseBrackets = false;
    auto definition = LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC);
    coloured = definition != nullptr;
    field->SetSyntaxDefinition(definition);
    window->Show();
    platform::testing::WaitForLayout(*window, 1200, 800);
    // Timed around the paint, not by drawing over it (which would keep rows from moving on
    // the window).
    auto &key = static_cast<platform::DesktopUIControl &>(*field).KeyDown;
    key = [this, inner = key](const std::string &k) {
      keyStarted = Clock::now();
      const bool handled = inner(k);
      keyHandled = Clock::now();
      return handled;
    };
    auto &paint = static_cast<platform::Canvas &>(*field).Paint;
    paint = [this, inner = paint](platform::Graphics &g, const std::vector<platform::Rect> &a) {
      paintStarted = Clock::now();
      inner(g, a);
      painted = Clock::now();
      ++paints;
    };
  }
  template <class P> static bool WaitFor(P pred, int seconds = 120) {
    auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (!pred()) {
      if (Clock::now() > deadline)
        return false;
      platform::Runtime::DoEvents(1);
    }
    return true;
  }
  // The file (0: 100,000 lines, 1: 1,000), coloured to its end.
  bool Load(int file) {
    if (!coloured)
      return false;
    if (loaded != file) {
      std::string text = JQueryLines(file == 0 ? 100000 : 1000);
      if (text.empty())
        return false;
      field->SetText(text);
      text = std::string();
      loaded = file;
    }
    // The run under way, or the one this starts, to its end (a completion report may be left
    // from an earlier run, so the task's state is what is waited for).
    field->Highlight();
    return WaitFor([&] { return !field->HighLighterTaskBusy(); });
  }
  static Scene &Get() {
    static Scene scene;
    return scene;
  }
};

void BM_TypedKeyToFrame(benchmark::State &state) {
  Scene &s = Scene::Get();
  const int file = int(state.range(0)), position = int(state.range(1));
  if (!s.Load(file)) {
    state.SkipWithError(kNoInput);
    return;
  }
  static typing::KeySender sender;
  if (!sender.Usable()) {
    state.SkipWithError("the display has no XTEST extension");
    return;
  }
  CodeEditField &f = *s.field;
  // A line with text below a line with text, so that a Return visibly empties a row.
  const int64_t count = f.lines()->Count();
  int64_t line = position == 0 ? 5 : position == 1 ? count / 2 : count - 8;
  auto hasText = [&](int64_t i) { return f.lines()->getLine(i) && f.lines()->LineLength(i) > 8; };
  while (line + 1 < count && !(hasText(line) && hasText(line + 1)))
    ++line;
  f.SetScrollPosition(std::max<int64_t>(0, line - 10));
  f.SetFocus();
  f.changeSelection(f.lines()->LineOffset(line) + f.lines()->LineLength(line) -
                        f.lines()->getLine(line)->delimiterLength(),
                    0, false);
  platform::testing::FocusOnDisplay(*s.window);
  platform::Runtime::DoEvents(200);

  // Per frame after the injection: whether it shows the key.
  typing::KeyWatch keys;
  int64_t lengthBefore = 0;
  // Where a Return's time goes: until the editor has the key, its handling, until its frame's
  // paint starts, the paint, the rest of the frame.
  std::vector<double> toKey, key, toPaint, paint, afterPaint;
  platform::testing::FrameWatch watch(*s.window, [&] {
    const bool shownBefore = keys.shown;
    keys.Frame(
        sender, [] { platform::testing::SyncDisplay(); },
        [&] { return f.TextLength() != lengthBefore; },
        [&] {
          double x0 = 0, x1 = 0, y = 0;
          int h = int(f.TextHeight());
          f.XYAtCharPos(f.CaretPos(), x1, y);
          if (keys.isReturn) {
            // A row that reaches the bottom edge lies partly under the focus ring.
            int left = int(f.GutterWidth()) + 2, top = int(y) - h;
            int rows = std::min(h, f.Height() - f.FocusRingWidth() - top);
            auto pic = platform::testing::ScreenPixels(f, {left, top, 400, std::max(1, rows)});
            return pic && Ink(*pic) == 0;
          }
          f.XYAtCharPos(f.CaretPos() - 1, x0, y);
          auto pic = platform::testing::ScreenPixels(
              f, {int(x0) + 1, int(y) - h, std::max(1, int(x1 - x0) - 2), h});
          return pic && Ink(*pic) > 0;
        });
    if (!shownBefore && keys.shown && keys.isReturn) {
      auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
      toKey.push_back(seconds(s.keyStarted - keys.injected));
      key.push_back(seconds(s.keyHandled - s.keyStarted));
      toPaint.push_back(seconds(s.paintStarted - keys.injected));
      paint.push_back(seconds(s.painted - s.paintStarted));
      afterPaint.push_back(seconds(keys.shownAt - s.painted));
    }
  });
  typing::TypeKeys(
      state, sender, keys, [&](bool) { lengthBefore = f.TextLength(); },
      [](auto pred) { return Scene::WaitFor(pred, 5); }, [] { platform::Runtime::DoEvents(50); });
  Percentiles(state, toKey, "return_to_key");
  Percentiles(state, key, "return_key");
  Percentiles(state, toPaint, "return_to_paint");
  Percentiles(state, paint, "return_paint");
  Percentiles(state, afterPaint, "return_after_paint");
  state.SetLabel(typing::TypingLabel(file, position));
}

// From event to the end of the paint that shows it: the event's handling plus the paint.
template <class E> void Painted(benchmark::State &state, E event) {
  Scene &s = Scene::Get();
  if (!s.Load(0)) {
    state.SkipWithError(kNoInput);
    return;
  }
  s.field->Event_FocusLost(); // no blinking caret between the frames
  std::vector<double> work;
  for (auto _ : state) {
    platform::Runtime::DoEvents(20);
    int64_t before = s.paints;
    auto start = Clock::now();
    event();
    auto handled = Clock::now();
    Scene::WaitFor([&] { return s.paints > before; }, 5);
    double t =
        std::chrono::duration<double>((handled - start) + (s.painted - s.paintStarted)).count();
    state.SetIterationTime(t);
    work.push_back(t);
  }
  Percentiles(state, work, "work");
}

void BM_ScrollOnePage(benchmark::State &state) {
  Scene &s = Scene::Get();
  Painted(state, [&] {
    int64_t next = s.field->ScrollPosition() + s.field->MaxVisibleLines();
    s.field->SetScrollPosition(next > 99000 ? 0 : next);
  });
}

void BM_FullPaint(benchmark::State &state) {
  Scene &s = Scene::Get();
  Painted(state, [&] {
    s.field->InvalidateAllLines();
    s.field->Redraw(false);
  });
}

void BM_WindowMemory(benchmark::State &state) {
  Scene &s = Scene::Get();
  if (!s.Load(0)) {
    state.SkipWithError(kNoInput);
    return;
  }
  for (auto _ : state)
    platform::Runtime::DoEvents(100);
  state.counters["rss_MiB"] = double(StatusKb("VmRSS:")) / 1024;
  state.counters["peak_rss_MiB"] = double(StatusKb("VmHWM:")) / 1024;
}

// Memory first: the window as it stands after loading, before the other runs add their pages.
BENCHMARK(BM_WindowMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedKeyToFrame)->Apply(typing::TypingRuns);
BENCHMARK(BM_ScrollOnePage)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPaint)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMillisecond);

} // namespace
