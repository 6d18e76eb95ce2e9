// links: editor_control editor_highlight editor_text platform_data platform_gui platform_sys
// The editing services under the keyboard and the mouse: a click mapped to an offset on lines of
// 100, 10,000 and 100,000 characters (the line laid out once, as painting leaves it), the bracket
// that opens a ")" typed at the end of a 5 MB text (and the first such search after loading it),
// and re-indenting a 20,000-line file. Run under a display:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/bench/editor_input_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "editor/control/CodeEditField.h"
#include "editor/highlight/BuiltinSyntax.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "platform/sys/Runtime.h"

namespace {

std::shared_ptr<CodeEditField> MakeField() {
  platform::Runtime::Initialize();
  auto field = std::make_shared<CodeEditField>();
  field->SetBounds(0, 0, 800, 600);
  field->SetIgnoreRepaint(false);
  field->SetTextFont("System");
  field->SetTextSize(12);
  return field;
}

void BM_ClickToOffset(benchmark::State &state) {
  auto field = MakeField();
  const int64_t length = state.range(0);
  std::string line;
  while (int64_t(line.size()) < length)
    line += "value = items[index] + 1; ";
  line.resize(size_t(length));
  field->SetText(line + "\rnext");
  auto l = field->lines()->getLine(0);
  double width = field->XposForOffset(*l, length);
  double x = 0;
  for (auto _ : state) {
    x += width / 7.3;
    if (x > width)
      x -= width;
    benchmark::DoNotOptimize(field->offsetForXPos(*l, x));
  }
}
BENCHMARK(BM_ClickToOffset)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

std::string FiveMBOfBrackets() {
  std::string text = "(";
  while (text.size() < 5u << 20)
    text += "call(a, [b], {c: d(e)});\r";
  return text;
}

// Each round types the ")" into the text store, finds its opener (the first character) and takes
// the ")" away again: the edit keeps the bracket summary current, the search reads one block.
void BM_MatchBracketAtTheEndOf5MB(benchmark::State &state) {
  auto field = MakeField();
  field->SetText(FiveMBOfBrackets());
  auto store = field->TextStorage();
  const int64_t end = field->TextLength();
  std::string open;
  benchmark::DoNotOptimize(field->PreviousBlockChar(")", end, open));
  for (auto _ : state) {
    store->insert(end, std::string_view(")"));
    if (field->PreviousBlockChar(")", end, open) != 0)
      state.SkipWithError("the wrong opener");
    store->remove(end, 1);
  }
}
BENCHMARK(BM_MatchBracketAtTheEndOf5MB)->Unit(benchmark::kMicrosecond);

// The first search after the text was loaded counts every block once.
void BM_MatchBracketFirstAfterLoading5MB(benchmark::State &state) {
  auto field = MakeField();
  const std::string text = FiveMBOfBrackets() + ")";
  std::string open;
  for (auto _ : state) {
    state.PauseTiming();
    field->SetText(text);
    state.ResumeTiming();
    benchmark::DoNotOptimize(field->PreviousBlockChar(")", field->TextLength() - 1, open));
  }
}
BENCHMARK(BM_MatchBracketFirstAfterLoading5MB)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReindentText20000Lines(benchmark::State &state) {
  auto field = MakeField();
  field->SetSyntaxDefinition(LoadBuiltinSyntax(BuiltinSyntax::ObjectiveC));
  std::string text;
  for (int i = 0; i < 20000 / 5; ++i)
    text += "void f() {\r    if (a) {\r  b();\r        }\r}\r";
  for (auto _ : state) {
    state.PauseTiming();
    field->SetText(text);
    state.ResumeTiming();
    field->ReindentText();
  }
}
BENCHMARK(BM_ReindentText20000Lines)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
