// links: app platform_io platform_core
// The keyword help reads "Help.ini" afresh on every hover over a word (open, load, two look-ups)
// and rewrites it whole on every save; both must stay well under one frame for a large file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/QuendorSettings.h"
#include "platform/io/FolderItem.h"
#include "platform/io/TextStream.h"

namespace {

struct HelpFile {
  std::string folder;
  std::string path;
  explicit HelpFile(int sections) {
    char tmpl[] = "/tmp/zs-ini-bench-XXXXXX";
    folder = mkdtemp(tmpl);
    path = folder + "/Help.ini";
    std::string text;
    for (int i = 0; i < sections; ++i) {
      text += "\n[KEYWORD" + std::to_string(i) + "]\n";
      text += "description=What keyword " + std::to_string(i) +
              " does, in a sentence or two of plain text.\n";
      text += "usage=keyword" + std::to_string(i) + "(first, second)\n";
    }
    platform::WriteTextFile(platform::FolderItem(path), text);
  }
  ~HelpFile() { platform::FolderItem(folder).RemoveRecursive(); }
};

void BM_HoverLookup(benchmark::State &state) {
  HelpFile help(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    OpenINI(help.path);
    std::string word = "keyword" + std::to_string(i++ % state.range(0));
    benchmark::DoNotOptimize(ReadINI(word, "Usage"));
    benchmark::DoNotOptimize(ReadINI(word, "Description"));
    OpenINI("");
  }
}
BENCHMARK(BM_HoverLookup)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SaveEntry(benchmark::State &state) {
  HelpFile help(static_cast<int>(state.range(0)));
  OpenINI(help.path);
  int i = 0;
  for (auto _ : state)
    WriteINI("keyword" + std::to_string(i++ % 100), "Usage", "changed(text)");
}
BENCHMARK(BM_SaveEntry)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
