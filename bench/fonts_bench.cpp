// links: platform_gui platform_sys platform_io platform_core nlohmann_json::nlohmann_json
// The web-font browser's catalogue, run under a display (xvfb-run): parsing the shipped catalogue
// as the window does at opening (target under 20 ms), and refilling a shown font list of the
// window's size from it through the name filter, the whole catalogue and "roboto" (target under
// 10 ms).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/gui/DesktopWindow.h"
#include "platform/gui/ListBox.h"
#include "platform/io/FolderItem.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Runtime.h"

namespace {
std::string Catalogue() {
  return platform::ReadTextFile(platform::FolderItem(ZS_SOURCE_DIR)
                                    .Child("resources")
                                    .Child("fonts")
                                    .Child("google-fonts.json"));
}

void BM_ParseCatalogue(benchmark::State &state) {
  std::string text = Catalogue();
  for (auto _ : state) {
    auto catalogue = nlohmann::json::parse(text);
    std::vector<std::string> fonts;
    std::vector<nlohmann::json> entries;
    for (auto &entry : catalogue) {
      fonts.push_back(entry["family"].get<std::string>());
      entries.push_back(entry);
    }
    benchmark::DoNotOptimize(entries.data());
  }
}
BENCHMARK(BM_ParseCatalogue)->Unit(benchmark::kMillisecond);

void BM_FilterRefill(benchmark::State &state, const char *filter, bool fixedHeights) {
  platform::Runtime::Initialize();
  std::vector<std::string> fonts;
  for (auto &entry : nlohmann::json::parse(Catalogue()))
    fonts.push_back(entry["family"].get<std::string>());
  auto window = std::make_shared<platform::DesktopWindow>();
  window->SetBounds(40, 40, 400, 500);
  auto list = std::make_shared<platform::ListBox>();
  list->SetBounds(4, 147, 300, 328);
  list->SetFontSize(16);
  // As the window sets its font list (fixed) and as a list measuring each row.
  list->SetFixedRowHeights(fixedHeights);
  window->AddControl(list);
  window->Show();
  platform::Runtime::DoEvents(100);
  auto lower = [](std::string s) {
    for (char &c : s)
      if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c + 32);
    return s;
  };
  for (auto _ : state) {
    list->RemoveAllRows();
    std::vector<std::vector<std::string>> rows;
    for (const auto &family : fonts)
      if (lower(family).find(filter) != std::string::npos)
        rows.push_back({family});
    list->AddRows(rows);
    platform::Runtime::DoEvents();
  }
  window->Close();
}
BENCHMARK_CAPTURE(BM_FilterRefill, everything, "", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterRefill, roboto, "roboto", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterRefill, everything_measuring_each_row, "", false)
    ->Unit(benchmark::kMillisecond);
} // namespace
