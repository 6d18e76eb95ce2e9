// links: platform_data platform_core
// Patterns whose cost outgrows the engine's count on a short subject: each search must answer
// (a match, no match, or LastSearchHitLimit) in milliseconds.
#include <benchmark/benchmark.h>

#include "platform/data/RegEx.h"

namespace {

void ContinuedSearch(benchmark::State &state, const char *pattern, const char *subject) {
  platform::RegEx re(pattern);
  for (auto _ : state) {
    re.Search(subject);
    benchmark::DoNotOptimize(re.SearchNext());
  }
  state.counters["hitLimit"] = re.LastSearchHitLimit() ? 1 : 0;
}

} // namespace

BENCHMARK_CAPTURE(ContinuedSearch, RecursionWithEmptyAlternative, "|(?0)", "a")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ContinuedSearch, RecursionLoop, "!|(?0)", "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ContinuedSearch, NestedQuantifiers, "(a+)+$", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ContinuedSearch, Alternation, "(a|aa)+$", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!")
    ->Unit(benchmark::kMillisecond);
