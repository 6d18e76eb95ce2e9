// links: canvas platform_gui platform_sys platform_core
// The canvas's document, pictures and pages with 200 objects (256 x 256 pictures and styled
// text) and 20 link chains on a 1920 x 1080 canvas: writing and reading the XML document, the
// hexadecimal and Base64 texts of 1 and 4 MB (linear: the second takes four times the first),
// flattening the canvas and making its page. Run under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <memory>

#include "canvas/QRVAdvancedCanvas.h"
#include "platform/core/Encoding.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/gui/StyledText.h"
#include "platform/sys/Runtime.h"

namespace {

void StartToolkit() {
  platform::Runtime::Initialize(); // once; later calls change nothing
}

// Red is x + seed cut to eight bits, so it wraps: with seed 210, x = 100 gives 310 - 256 = 54.
// Blue is the seed itself, which makes the pictures differ for seeds from 0 to 255.
std::shared_ptr<platform::Picture> Gradient(int seed) {
  auto pic = std::make_shared<platform::Picture>(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      pic->SetPixelAt(x, y,
                      platform::Color(static_cast<uint8_t>(x + seed), static_cast<uint8_t>(y),
                                      static_cast<uint8_t>(seed)));
  return pic;
}

// Lays the objects out in 20 columns and 10 rows, 96 by 100 apart: object 199 lands at (1824,
// 900), still inside the bounds. Each call builds a canvas of its own, so no benchmark sees
// another's changes.
std::shared_ptr<QRVAdvancedCanvas> MakeCanvas() {
  StartToolkit();
  auto canvas = std::make_shared<QRVAdvancedCanvas>();
  canvas->SetBounds(0, 0, 1920, 1080);
  canvas->SetGridVisible(true);
  canvas->SetShowLinkChains(true);
  auto st = QRVAdvancedCanvas::TextToStyledText("Styled text laid out with word wrap", "Serif", 0,
                                                11, platform::Color(0, 0, 0));
  std::vector<std::shared_ptr<platform::Picture>> pictures;
  for (int i = 0; i < 8; ++i)
    pictures.push_back(Gradient(i * 30));
  // Even i are pictures, odd i share the one styled text. Halving i before the remainder reaches
  // all eight pictures (i = 18 gives 9 % 8 = 1); i % 8 alone would use only the even indices.
  for (int i = 0; i < 200; ++i) {
    int64_t x = (i % 20) * 96, y = (i / 20) * 100;
    if (i % 2 == 0)
      canvas->AddObject(x, y, pictures[static_cast<size_t>(i / 2) % pictures.size()], "", "", 0,
                        platform::Color(0, 0, 0));
    else
      canvas->AddStyledTextObject(st, x, y, 90, 60);
    // Relies on both kinds of add leaving the new object selected; otherwise the name would go to
    // another object.
    canvas->SelectedObject()->Name = "object" + std::to_string(i);
  }
  // Joins each of the first 20 entries to the one 20 places later, so CanvasObjects must hold at
  // least 40 by now.
  for (size_t i = 0; i < 20; ++i)
    canvas->LinkChain(canvas->CanvasObjects[i], 4, canvas->CanvasObjects[i + 20], 1, 2,
                      platform::Color(255, 0, 0), true, false);
  return canvas;
}

void BM_GetDesignerXML(benchmark::State &state) {
  auto canvas = MakeCanvas();
  for (auto _ : state)
    benchmark::DoNotOptimize(canvas->GetDesignerXML());
}
BENCHMARK(BM_GetDesignerXML)->Unit(benchmark::kMillisecond);

void BM_LoadDesignerXMLFromString(benchmark::State &state) {
  auto canvas = MakeCanvas();
  std::string xml = canvas->GetDesignerXML();
  // Must come after MakeCanvas, which starts the toolkit. The same target takes every load, so
  // from the second iteration on it already holds the document.
  auto target = std::make_shared<QRVAdvancedCanvas>();
  target->SetBounds(0, 0, 1920, 1080);
  for (auto _ : state)
    target->LoadDesignerXMLFromString(xml);
  state.counters["bytes"] = static_cast<double>(xml.size());
}
BENCHMARK(BM_LoadDesignerXMLFromString)->Unit(benchmark::kMillisecond);

// The time covers encoding and decoding together, while the throughput counts the raw bytes once
// an iteration.
void BM_HexText(benchmark::State &state) {
  std::string bytes(static_cast<size_t>(state.range(0)), '\x5a');
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::DecodeHex(platform::EncodeHex(bytes)));
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_HexText)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// Both sizes leave one byte over after the groups of three (1048576 = 3 * 349525 + 1), so the
// padded ending is exercised too.
void BM_Base64Text(benchmark::State &state) {
  std::string bytes(static_cast<size_t>(state.range(0)), '\x5a');
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::DecodeBase64(platform::EncodeBase64(bytes)));
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Base64Text)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

void BM_FlattenedImage(benchmark::State &state) {
  auto canvas = MakeCanvas();
  for (auto _ : state)
    benchmark::DoNotOptimize(canvas->FlattenedImage(state.range(0) != 0));
}
BENCHMARK(BM_FlattenedImage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_GetDesignerHTML(benchmark::State &state) {
  auto canvas = MakeCanvas();
  for (auto _ : state)
    benchmark::DoNotOptimize(canvas->GetDesignerHTML("Bench"));
}
BENCHMARK(BM_GetDesignerHTML)->Unit(benchmark::kMillisecond);

} // namespace
