// links: editor_text
// The text model on real-sized JavaScript: loading (text store and line table), the line table
// against a plain scan of the same cells, typing in the middle, line and offset look-ups, a
// multi-line paste with its undo record. Counters carry the figures that matter: the
// build-to-scan ratio, the cost of one keystroke and the bytes per character.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "editor/text/EditorTestDouble.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"

namespace {

// About `bytes` of plausible JavaScript in lines of about 100 characters.
std::string MakeJavaScript(size_t bytes) {
  static const char *lines[] = {
      "function handle%d(event, options) {",
      "  const element = document.querySelector('#item-%d .title'); // find the title",
      "  if (element && options.visible !== false) { element.classList.add('active-%d'); }",
      "  for (let i = 0; i < items.length; i++) { total += items[i].price * items[i].count; }",
      "  /* keep the previous state so that undo can bring it back: %d */",
      "  return fetch(`/api/v1/resources/${id}?page=%d`).then(r => r.json()).catch(console.error);",
      "}  // end of handler number %d, which the generated module registers on the window object",
      "const settings%d = { name: \"Zentavo\", version: '1.4.3', retries: 3, delay: 250 };",
      "\t\tconsole.log('Finished loading the module number %d with', count, 'entries');",
      "export default { name: 'module-%d', install(app) { app.component('widget-list', "
      "WidgetList); } };",
  };
  std::string out;
  out.reserve(bytes + 200);
  char buf[256];
  for (size_t n = 0; out.size() < bytes; ++n) {
    std::snprintf(buf, sizeof buf, lines[n % std::size(lines)], int(n));
    out += buf;
    out += '\n';
  }
  return out;
}

const std::string &Text(int megabytes) {
  static std::string one = MakeJavaScript(1 << 20), ten = MakeJavaScript(10 << 20);
  return megabytes == 1 ? one : ten;
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A plain pass over the cells: what any line table has to do at least.
int64_t ScanLineFeeds(const GapBuffer &buffer) {
  int64_t count = 0;
  buffer.forEachPiece(0, buffer.Length(), [&](const char32_t *p, int64_t n) {
    for (int64_t i = 0; i < n; ++i)
      count += p[i] == U'\n';
  });
  return count;
}

void BM_ScanCells(benchmark::State &state) {
  GapBuffer buffer;
  buffer.setText(Text(int(state.range(0))));
  for (auto _ : state)
    benchmark::DoNotOptimize(ScanLineFeeds(buffer));
  state.SetBytesProcessed(int64_t(state.iterations()) * buffer.Length() * 4);
}
BENCHMARK(BM_ScanCells)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// setText of the text store plus the line table, each iteration a fresh editor (first loads).
void BM_LoadFirst(benchmark::State &state) {
  const std::string &text = Text(int(state.range(0)));
  long before = PeakRssKb();
  int64_t lineCount = 0;
  for (auto _ : state) {
    MessageCenter::ResetForTesting();
    auto editor = EditorTestDouble::Make();
    editor->RecordMessages = false;
    editor->SetText(text);
    lineCount = editor->lines()->Count();
    state.PauseTiming();
    editor->Close();
    editor.reset();
    state.ResumeTiming();
  }
  state.counters["lines"] = double(lineCount);
  state.counters["peak_rss_MB"] = double(PeakRssKb()) / 1024;
  state.counters["rss_growth_MB"] = double(PeakRssKb() - before) / 1024;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_LoadFirst)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The same editor loading again and again (repeated loads must not slow down or grow).
void BM_LoadRepeated(benchmark::State &state) {
  const std::string &text = Text(int(state.range(0)));
  MessageCenter::ResetForTesting();
  auto editor = EditorTestDouble::Make();
  editor->RecordMessages = false;
  editor->SetText(text);
  for (auto _ : state)
    editor->SetText(text);
  state.counters["peak_rss_MB"] = double(PeakRssKb()) / 1024;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  editor->Close();
}
BENCHMARK(BM_LoadRepeated)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The line table alone over loaded cells, timed beside a plain scan of the same cells.
void BM_LineTableVsScan(benchmark::State &state) {
  MessageCenter::ResetForTesting();
  auto editor = EditorTestDouble::Make();
  editor->RecordMessages = false;
  editor->SetText(Text(int(state.range(0))));
  auto lines = editor->lines();
  double scanMs = 0, buildMs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ScanLineFeeds(*editor->Buffer));
    auto t1 = std::chrono::steady_clock::now();
    lines->setText(editor->Buffer->Length());
    auto t2 = std::chrono::steady_clock::now();
    scanMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    buildMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  double n = double(state.iterations());
  state.counters["scan_ms"] = scanMs / n;
  state.counters["build_ms"] = buildMs / n;
  state.counters["build_per_scan"] = buildMs / scanMs;
  // Memory: 4 bytes a character for the cells plus 16 bytes a line for the table.
  double chars = double(editor->Buffer->Length());
  state.counters["bytes_per_char"] =
      (double(editor->Buffer->StorageSize()) * 4 + double(lines->Count()) * 16) / chars;
  editor->Close();
}
BENCHMARK(BM_LineTableVsScan)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Typing 10,000 characters at the middle of the text: text store and line table per keystroke,
// with the editor receiving each report and queueing the line as it does.
void BM_TypeInTheMiddle(benchmark::State &state) {
  const std::string &text = Text(int(state.range(0)));
  MessageCenter::ResetForTesting();
  auto editor = EditorTestDouble::Make();
  editor->RecordMessages = false;
  std::vector<double> keys;
  for (auto _ : state) {
    state.PauseTiming();
    editor->SetText(text);
    auto lines = editor->lines();
    int64_t offset = lines->LineOffset(lines->Count() / 2) + 10;
    state.ResumeTiming();
    for (int i = 0; i < 10000; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      editor->Replace(offset + i, 0, "x");
      keys.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  std::sort(keys.begin(), keys.end());
  double sum = 0;
  for (double k : keys)
    sum += k;
  state.counters["key_mean_us"] = sum / double(keys.size());
  state.counters["key_p50_us"] = keys[keys.size() / 2];
  state.counters["key_p99_us"] = keys[keys.size() * 99 / 100];
  state.counters["key_max_us"] = keys.back();
  editor->Close();
}
BENCHMARK(BM_TypeInTheMiddle)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Pressing Enter in the middle once every line has its object (as after a full colouring): the
// lines after the new one move in the table.
void BM_EnterWithAllLineObjects(benchmark::State &state) {
  MessageCenter::ResetForTesting();
  auto editor = EditorTestDouble::Make();
  editor->RecordMessages = false;
  editor->SetText(Text(int(state.range(0))));
  auto lines = editor->lines();
  for (int64_t i = 0; i < lines->Count(); ++i)
    lines->getLine(i);
  int64_t offset = lines->LineOffset(lines->Count() / 2) + 10;
  double us = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    editor->Replace(offset, 0, "\n");
    editor->Replace(offset, 1, "");
    us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["line_objects"] = double(lines->LineObjectCount());
  state.counters["per_edit_us"] = us / (2 * double(state.iterations()));
  editor->Close();
}
BENCHMARK(BM_EnterWithAllLineObjects)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// Line <-> offset look-ups at random places.
void BM_LineOffsetLookups(benchmark::State &state) {
  MessageCenter::ResetForTesting();
  auto editor = EditorTestDouble::Make();
  editor->RecordMessages = false;
  editor->SetText(Text(int(state.range(0))));
  auto lines = editor->lines();
  // Offsets moved lazily by an edit in the middle take part too.
  editor->Replace(lines->LineOffset(lines->Count() / 2), 0, "y");
  std::mt19937 rng(3);
  std::uniform_int_distribution<int64_t> offsets(0, editor->Buffer->Length());
  std::uniform_int_distribution<int64_t> rows(0, lines->Count() - 1);
  int64_t sum = 0;
  for (auto _ : state) {
    sum += lines->getLineNumberForOffset(offsets(rng), 0);
    sum += lines->LineOffset(rows(rng));
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(int64_t(state.iterations()) * 2);
  editor->Close();
}
BENCHMARK(BM_LineOffsetLookups)->Arg(1)->Arg(10);

// Pasting 500 lines in the middle, with the undo record taken before it and the undo after.
void BM_PasteAndUndo(benchmark::State &state) {
  MessageCenter::ResetForTesting();
  auto editor = EditorTestDouble::Make();
  editor->RecordMessages = false;
  editor->SetText(Text(int(state.range(0))));
  auto lines = editor->lines();
  std::string paste = MakeJavaScript(50000);
  int64_t pasteChars = int64_t(std::u32string(paste.begin(), paste.end()).size());
  int64_t offset = lines->LineOffset(lines->Count() / 2) + 5;
  double pasteUs = 0, undoUs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    auto record = lines->getAttributesOfLinesInRange(offset, 0);
    editor->Replace(offset, 0, paste);
    auto t1 = std::chrono::steady_clock::now();
    editor->Replace(offset, pasteChars, "");
    lines->setAttributesOfLinesInRange(offset, 0, record);
    auto t2 = std::chrono::steady_clock::now();
    pasteUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
    undoUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
  }
  state.counters["paste_us"] = pasteUs / double(state.iterations());
  state.counters["undo_us"] = undoUs / double(state.iterations());
  state.counters["pasted_lines"] = double(std::count(paste.begin(), paste.end(), '\n'));
  editor->Close();
}
BENCHMARK(BM_PasteAndUndo)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace
