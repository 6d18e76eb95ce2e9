// links: tools platform_io platform_core
// MinifyHTML on indented markup of 10 KB, 100 KB and 1 MB, with and without a pre element near the
// start, and MinifyJavascript on Debian's jQuery (about 280 KB). The live preview runs MinifyHTML
// on every keystroke; 100 KB should take under 5 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/io/BinaryStream.h"
#include "tools/VZMinifier.h"

namespace {
std::string Markup(size_t bytes, bool pre) {
  std::string s = "<html>\n  <body>\n";
  if (pre)
    s += "    <pre>\n      keep   this\n    </pre>\n";
  int n = 0;
  while (s.size() < bytes) {
    s += "    <div class=\"row\">\n      <span id=\"s" + std::to_string(n++) +
         "\">Some text  here</span>\n    </div>\n";
  }
  return s + "  </body>\n</html>\n";
}

void Scanner(benchmark::State &state, bool pre) {
  std::string html = Markup(static_cast<size_t>(state.range(0)), pre);
  for (auto _ : state) {
    VZMinifier m;
    benchmark::DoNotOptimize(m.MinifyHTML(html));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * html.size()));
}

void Script(benchmark::State &state) {
  const platform::FolderItem jquery("/usr/share/javascript/jquery/jquery.js");
  if (!jquery.Exists()) {
    state.SkipWithError("libjs-jquery is not installed");
    return;
  }
  const std::string source = platform::ReadFileBytes(jquery);
  for (auto _ : state) {
    VZMinifier m;
    benchmark::DoNotOptimize(m.MinifyJavascript(source));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}
} // namespace

BENCHMARK_CAPTURE(Scanner, plain, false)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Scanner, pre_near_start, true)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Script)->Unit(benchmark::kMillisecond);
