// links: tools platform_data platform_core
// MinifyHTML on indented markup of 10 KB, 100 KB and 1 MB, with and without a pre element near the
// start, through the minifier's scanner and through the same pattern run by PCRE2 (JIT), which
// the scanner replaces because the pattern's look-ahead scans to the end of the text from every
// whitespace run. The live preview runs it on every keystroke; 100 KB should take under 5 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "tools/MinifierReference.h"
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

void Pcre2(benchmark::State &state, bool pre) {
  std::string html = Markup(static_cast<size_t>(state.range(0)), pre), out;
  for (auto _ : state)
    benchmark::DoNotOptimize(MinifyByPattern(VZMinifier::HTMLPattern, html, out));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * html.size()));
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
BENCHMARK_CAPTURE(Pcre2, plain, false)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pcre2, pre_near_start, true)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
