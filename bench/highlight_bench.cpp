// links: editor_highlight editor_text platform_data platform_sys platform_io platform_core
// Syntax highlighting speed: colouring alone (a definition over the lines of a text) and the
// whole task (line table, highlighting thread on the main loop, the lines' runs and contexts),
// for JavaScript, CSS and HTML of 0.3 MB and 3 MB with the carried definitions. The figures are
// those of a process that has coloured a file before, except BM_TaskFirstInProcess. Like the
// studio's start-up, the bench first reserves the run store and the line colour records of a
// first file, so that colouring it takes no fresh pages from the system (page_faults counts those
// it still takes), and it loads the definitions as the studio does, with every pattern compiled.
//
// JavaScript is measured twice: a real library (Debian's jQuery, 0.29 MB, and ten copies of it
// for 2.9 MB) and generated code. The generated texts are deterministic, so every machine
// measures the same input; their nesting stays as shallow as real code's, since indentation is
// the cheapest text to colour and a deep random walk of blocks would flatter the figures. Set
// ZS_BENCH_JS to a JavaScript file to measure that file as well.
// Run under a display (xvfb-run), since the task runs on the toolkit's main loop.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "editor/highlight/BuiltinSyntax.h"
#include "editor/highlight/HighlightDefinition.h"
#include "editor/highlight/LineHighlighter.h"
#include "editor/text/EditorTestDouble.h"
#include "editor/text/LineManager.h"
#include "platform/sys/Runtime.h"

namespace {

// --- Deterministic, realistic texts ------------------------------------------------------------

struct Rng {
  uint64_t s = 0x9E3779B97F4A7C15ULL;
  uint64_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  template <class T> const T &Pick(const std::vector<T> &v) { return v[Below(int(v.size()))]; }
};

const std::vector<std::string> kWords = {
    "value", "index", "result", "element", "options", "callback", "node",  "count",
    "data",  "item",  "list",   "config",  "handler", "target",   "state", "width"};

std::string Ident(Rng &r) {
  std::string s = r.Pick(kWords);
  if (r.Below(2))
    s += char('A' + r.Below(26)) + r.Pick(kWords).substr(1);
  return s;
}

// Blocks nest about as deep as in real code.
constexpr int kMaxDepth = 4;

std::string MakeJavaScript(size_t bytes) {
  Rng r;
  std::string out;
  int depth = 0;
  auto line = [&](const std::string &s) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += s;
    out += "\n";
  };
  // Opens a block with the head that `head` makes, or, as deep as real code goes, closes one.
  auto block = [&](auto head) {
    if (depth >= kMaxDepth) {
      --depth;
      line("}");
      return;
    }
    line(head());
    ++depth;
  };
  while (out.size() < bytes) {
    switch (r.Below(12)) {
    case 0:
      line("/**");
      line(" * " + Ident(r) + " returns the " + Ident(r) + " of the given " + Ident(r) + ".");
      line(" * @param {Object} " + Ident(r) + " the options");
      line(" */");
      break;
    case 1:
      block([&] { return "function " + Ident(r) + "(" + Ident(r) + ", " + Ident(r) + ") {"; });
      break;
    case 2:
      line("var " + Ident(r) + " = \"" + Ident(r) + " \\\"quoted\\\" text\"; // " + Ident(r));
      break;
    case 3:
      block([&] {
        return "if (" + Ident(r) + " > " + std::to_string(r.Below(1000)) + " && " + Ident(r) +
               ".length !== 0) {";
      });
      break;
    case 4:
      line(Ident(r) + "." + Ident(r) + "(" + Ident(r) + ", '" + Ident(r) + "', " +
           std::to_string(r.Below(100)) + "." + std::to_string(r.Below(100)) + ");");
      break;
    case 5:
      block([&] { return "for (var i = 0; i < " + Ident(r) + ".length; i++) {"; });
      break;
    case 6:
      line("return " + Ident(r) + " ? " + Ident(r) + "[" + Ident(r) + "] : null;");
      break;
    case 7:
      line("var " + Ident(r) + " = { " + Ident(r) + ": 0x" + std::to_string(r.Below(9999)) + ", " +
           Ident(r) + ": [1, 2, 3], " + Ident(r) + ": function () { return this; } };");
      break;
    case 8:
      line("/* " + Ident(r) + " " + Ident(r) + " */ " + Ident(r) +
           " += " + std::to_string(r.Below(50)) + ";");
      break;
    default:
      if (depth > 0) {
        --depth;
        line("}");
      } else {
        line(Ident(r) + " = new " + Ident(r) + "();");
      }
    }
  }
  return out;
}

std::string MakeCss(size_t bytes) {
  Rng r;
  const std::vector<std::string> props = {
      "color", "margin", "padding", "font-size", "background-color", "border", "display", "width"};
  const std::vector<std::string> values = {
      "#3a7bd5",        "0 auto", "12px 8px",         "1.25em", "rgba(0, 0, 0, 0.5)",
      "1px solid #ccc", "flex",   "calc(100% - 20px)"};
  std::string out;
  while (out.size() < bytes) {
    if (r.Below(6) == 0)
      out += "/* " + Ident(r) + " section: " + Ident(r) + " */\n";
    out += "." + Ident(r) + " > ." + Ident(r) + ":hover, #" + Ident(r) + " {\n";
    int n = 2 + r.Below(5);
    for (int i = 0; i < n; ++i)
      out += "  " + r.Pick(props) + ": " + r.Pick(values) + ";\n";
    out += "}\n";
    if (r.Below(8) == 0)
      out += "@media (max-width: " + std::to_string(300 + r.Below(900)) + "px) {\n  ." + Ident(r) +
             " { display: none; }\n}\n";
  }
  return out;
}

std::string MakeHtml(size_t bytes) {
  Rng r;
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n  <meta charset=\"utf-8\">\n"
                    "  <title>Page</title>\n</head>\n<body>\n";
  while (out.size() < bytes) {
    switch (r.Below(7)) {
    case 0:
      out += "  <!-- " + Ident(r) + " block -->\n";
      break;
    case 1:
      out += "  <div class=\"" + Ident(r) + " " + Ident(r) + "\" id=\"" + Ident(r) + "\" data-" +
             Ident(r) + "='" + Ident(r) + "'>\n";
      break;
    case 2:
      out += "    <p>Some <b>" + Ident(r) + "</b> text &amp; more &lt;" + Ident(r) +
             "&gt; here.</p>\n";
      break;
    case 3:
      out += "    <a href=\"https://example.com/" + Ident(r) + "?q=" + Ident(r) +
             "\" target=\"_blank\">" + Ident(r) + "</a>\n";
      break;
    case 4:
      out += "    <img src=\"assets/" + Ident(r) + ".png\" alt=\"" + Ident(r) + "\" width=\"" +
             std::to_string(r.Below(800)) + "\"/>\n";
      break;
    case 5:
      out += "  </div>\n";
      break;
    default:
      out += "    <input type=\"text\" name=\"" + Ident(r) + "\" value=\"\" placeholder=\"" +
             Ident(r) + "\">\n";
    }
  }
  return out + "</body>\n</html>\n";
}

enum Kind { kJs, kCss, kHtml, kRealJs, kFile };

constexpr const char *kRealJsFile = "/usr/share/javascript/jquery/jquery.js";

std::string ReadFile(const char *path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const std::string &Text(int kind, size_t bytes) {
  static std::string cache[5][2];
  std::string &slot = cache[kind][bytes > 1000000 ? 1 : 0];
  if (slot.empty()) {
    if (kind == kRealJs) {
      // Whole copies, as many as make up about the size asked for.
      const std::string one = ReadFile(kRealJsFile);
      for (size_t copies = 0; !one.empty() && slot.size() + one.size() / 2 < bytes; ++copies)
        slot += one;
    } else if (kind == kJs)
      slot = MakeJavaScript(bytes);
    else if (kind == kCss)
      slot = MakeCss(bytes);
    else if (kind == kHtml)
      slot = MakeHtml(bytes);
    else if (const char *path = std::getenv("ZS_BENCH_JS"))
      slot = ReadFile(path);
  }
  return slot;
}

const char *KindName(int kind) {
  static const char *names[] = {"generated JavaScript", "generated CSS", "generated HTML", "jQuery",
                                "ZS_BENCH_JS"};
  return names[kind];
}

std::shared_ptr<HighlightDefinition> DefinitionFor(int kind) {
  return LoadBuiltinSyntax(kind == kHtml ? BuiltinSyntax::XmlExtended : BuiltinSyntax::ObjectiveC);
}

long StatusKb(const char *key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0)
      return std::atol(line.c_str() + std::strlen(key));
  }
  return 0;
}

void EnsureRuntime() {
  static bool started = [] {
    platform::Runtime::Initialize();
    // As the studio's start-up does.
    LineManager::ReserveRunStore();
    return true;
  }();
  (void)started;
}

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// --- Colouring alone ----------------------------------------------------------------------------

// The text and definition a benchmark's arguments name; false (the benchmark skipped) when either
// is missing.
bool Input(benchmark::State &state, int &kind, const std::string *&text,
           std::shared_ptr<HighlightDefinition> &def) {
  kind = static_cast<int>(state.range(0));
  text = &Text(kind, static_cast<size_t>(state.range(1)));
  def = DefinitionFor(kind);
  if (def && !text->empty())
    return true;
  state.SkipWithError(kind == kRealJs ? "no definition, or no jQuery (package libjs-jquery)"
                                      : "no definition or text");
  return false;
}

void BM_Colour(benchmark::State &state) {
  int kind = 0;
  const std::string *input = nullptr;
  std::shared_ptr<HighlightDefinition> def;
  if (!Input(state, kind, input, def))
    return;
  const std::string &text = *input;
  // Lines as the line model hands them over: the line with its line end and one CR added.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start) + "\r");
    start = end;
  }
  HighlightRuns runs;
  size_t segments = 0;
  for (auto _ : state) {
    std::shared_ptr<HighlightContext> open;
    segments = 0;
    for (const auto &l : lines) {
      runs.Clear();
      open = def->Highlight(l, runs, open);
      segments += runs.Segments.size();
    }
    benchmark::DoNotOptimize(open);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.SetLabel(KindName(kind));
  state.counters["MB"] = double(text.size()) / 1e6;
  state.counters["runs"] = double(segments);
}

// --- The whole task
// -------------------------------------------------------------------------------

// An editor with the whole text queued and its highlighting task, on a fresh message bus.
std::pair<std::shared_ptr<EditorTestDouble>, std::shared_ptr<LineHighlighter>>
MakeTask(const std::string &text, const std::shared_ptr<HighlightDefinition> &def) {
  MessageCenter::ResetForTesting();
  auto editor = EditorTestDouble::Make();
  editor->HasSyntaxDefinition = true;
  // An editor handles the reports; it does not keep a record of each one.
  editor->RecordMessages = false;
  editor->SetText(text);
  auto lines = editor->lines();
  editor->Ranges->Clear();
  editor->Ranges->AddRange(0, lines->Count());
  auto thread =
      std::make_shared<LineHighlighter>(editor, def, editor->Ranges, editor->Buffer, lines);
  MessageCenter::registerForMessage(editor, thread);
  return {editor, thread};
}

void RunToItsEnd(LineHighlighter &thread) {
  thread.Start();
  // Without waiting: a wait of its own would add up to its length after the last slice.
  while (thread.ThreadState() != platform::Thread::ThreadStates::NotRunning)
    platform::Runtime::DoEvents(0);
}

void BM_Task(benchmark::State &state) {
  EnsureRuntime();
  int kind = 0;
  const std::string *input = nullptr;
  std::shared_ptr<HighlightDefinition> def;
  if (!Input(state, kind, input, def))
    return;
  const std::string &text = *input;
  double longestSlice = 0;
  double rssDeltaMb = 0;
  uint64_t slices = 0;
  long faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto [editor, thread] = MakeTask(text, def);
    const long rssBefore = StatusKb("VmRSS:");
    const long faultsBefore = MinorFaults();
    state.ResumeTiming();

    RunToItsEnd(*thread);

    state.PauseTiming();
    faults = MinorFaults() - faultsBefore;
    longestSlice = std::max(longestSlice, thread->LongestSliceMs());
    slices = thread->SliceCount();
    rssDeltaMb = double(StatusKb("VmRSS:") - rssBefore) / 1024.0;
    editor->Close();
    MessageCenter::ResetForTesting();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.SetLabel(KindName(kind));
  state.counters["MB"] = double(text.size()) / 1e6;
  state.counters["longest_slice_ms"] = longestSlice;
  state.counters["slices"] = double(slices);
  state.counters["rss_growth_MB"] = rssDeltaMb;
  state.counters["page_faults"] = double(faults); // of the last round
  state.counters["peak_rss_MB"] = double(StatusKb("VmHWM:")) / 1024.0;
}

// One line end typed into a coloured file: the run that follows colours the changed lines and,
// since the edit moved every line below it to another number, checks the whole table for lines
// that moved away from a queued number.
void BM_RunAfterEnter(benchmark::State &state) {
  EnsureRuntime();
  int kind = 0;
  const std::string *input = nullptr;
  std::shared_ptr<HighlightDefinition> def;
  if (!Input(state, kind, input, def))
    return;
  auto [editor, thread] = MakeTask(*input, def);
  auto lines = editor->lines();
  RunToItsEnd(*thread);
  const int64_t at = lines->LineOffset(lines->Count() / 10);
  bool typed = false;
  for (auto _ : state) {
    // An Enter, then its removal: the table and the text stay the same from one round to the next.
    editor->Replace(at, typed ? 1 : 0, typed ? "" : "\r");
    typed = !typed;
    RunToItsEnd(*thread);
  }
  state.SetLabel(KindName(kind));
  state.counters["lines"] = double(lines->Count());
  state.counters["longest_slice_ms"] = thread->LongestSliceMs();
  editor->Close();
  MessageCenter::ResetForTesting();
}

void Sizes(benchmark::internal::Benchmark *b) {
  for (int kind : {kRealJs, kJs, kCss, kHtml})
    for (int64_t bytes : {300000, 3000000})
      b->Args({kind, bytes});
  if (std::getenv("ZS_BENCH_JS"))
    b->Args({kFile, 0});
}

// The whole task on jQuery as the first work of a process (run it alone, in several fresh
// processes: --benchmark_filter=BM_TaskFirstInProcess): what the first file a user opens costs.
BENCHMARK(BM_Task)
    ->Name("BM_TaskFirstInProcess")
    ->Args({kRealJs, 300000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Colour)->Apply(Sizes)->ArgNames({"kind", "bytes"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Task)->Apply(Sizes)->ArgNames({"kind", "bytes"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunAfterEnter)
    ->Args({kJs, 3000000})
    ->ArgNames({"kind", "bytes"})
    ->Unit(benchmark::kMillisecond);

} // namespace
