// links: canvas platform_gui platform_sys platform_core
// The drawing canvas with 500 objects (pictures, captions and styled text) on a 1600 x 1000
// canvas: one full paint into a picture, and one hit test (the press's walk from the topmost
// object down to the one under the pointer, with the handle test of the selected object).
// Run under a display (xvfb-run): the canvas is a toolkit control.
#include <benchmark/benchmark.h>

#include <memory>

#include "canvas/QRVAdvancedCanvas.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/gui/StyledText.h"
#include "platform/sys/Runtime.h"

namespace {

std::shared_ptr<QRVAdvancedCanvas> MakeCanvas() {
  static bool started = [] {
    static char name[] = "canvas-bench";
    static char *args[] = {name, nullptr};
    int argc = 1;
    char **argv = args;
    platform::Runtime::Initialize(argc, argv);
    return true;
  }();
  (void)started;
  auto canvas = std::make_shared<QRVAdvancedCanvas>();
  canvas->SetBounds(0, 0, 1600, 1000);
  canvas->SetBackgroundColor(true);
  canvas->SetGridVisible(true);
  auto pic = std::make_shared<platform::Picture>(40, 30);
  pic->Graphics().SetDrawingColor(platform::Color(40, 120, 200));
  pic->Graphics().FillOval(0, 0, 40, 30);
  auto st = QRVAdvancedCanvas::TextToStyledText("Styled text laid out with word wrap", "Serif", 0,
                                                11, platform::Color(0, 0, 0));
  for (int i = 0; i < 500; ++i) {
    int64_t x = (i % 25) * 64, y = (i / 25) * 50;
    switch (i % 3) {
    case 0:
      canvas->AddObject(x, y, pic, "", "", 0, platform::Color(0, 0, 0));
      break;
    case 1:
      canvas->AddObject(x, y, nullptr, "Caption", "Sans", 10, platform::Color(0, 0, 0));
      break;
    default:
      canvas->AddStyledTextObject(st, x, y, 60, 45);
      break;
    }
  }
  canvas->PaintToPicture(); // the styled text is laid out once and kept
  return canvas;
}

void BM_Paint500Objects(benchmark::State &state) {
  auto canvas = MakeCanvas();
  for (auto _ : state)
    benchmark::DoNotOptimize(canvas->PaintToPicture());
}
BENCHMARK(BM_Paint500Objects)->Unit(benchmark::kMillisecond);

void BM_HitTest500Objects(benchmark::State &state) {
  auto canvas = MakeCanvas();
  // The bottom object: the walk passes all 499 above it.
  const int64_t x = 5, y = 5;
  for (auto _ : state) {
    std::shared_ptr<CanvasObject> hit;
    for (size_t i = canvas->CanvasObjects.size(); i-- > 0;) {
      auto &o = canvas->CanvasObjects[i];
      if (o->Left() <= x && x <= o->Right() && o->Top() <= y && y <= o->Bottom()) {
        hit = o;
        break;
      }
      if (canvas->ShouldWeResize(x, y, o))
        break;
    }
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_HitTest500Objects)->Unit(benchmark::kMicrosecond);

} // namespace
