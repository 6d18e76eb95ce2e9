// links: canvas platform_gui platform_sys platform_core
// The drawing canvas with 500 objects (pictures, captions and styled text) on a 1600 x 1000
// canvas: one full paint into a picture, one hit test (the press's walk from the topmost object
// down to the one under the pointer, with the handle test of the selected object) and one drag
// step with snapping.
// Run under a display (xvfb-run): the canvas is a toolkit control.
#include <benchmark/benchmark.h>

#include <memory>

#include "canvas/QRVAdvancedCanvas.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/gui/StyledText.h"
#include "platform/sys/Runtime.h"

namespace {

// The press and drag handlers, as the toolkit calls them.
class BenchCanvas : public QRVAdvancedCanvas {
public:
  using QRVAdvancedCanvas::Event_MouseDown;
  using QRVAdvancedCanvas::Event_MouseDrag;
};

std::shared_ptr<BenchCanvas> MakeCanvas() {
  platform::Runtime::Initialize(); // once; later calls change nothing
  auto canvas = std::make_shared<BenchCanvas>();
  canvas->SetBounds(0, 0, 1600, 1000);
  canvas->SetBackgroundColor(true);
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

// Argument 1: with the grid (10 pixels) under the objects.
void BM_Paint500Objects(benchmark::State &state) {
  auto canvas = MakeCanvas();
  canvas->SetGridVisible(state.range(0) != 0);
  for (auto _ : state)
    benchmark::DoNotOptimize(canvas->PaintToPicture());
}
BENCHMARK(BM_Paint500Objects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

// One drag step of the bottom object with snapping on: 18 rules against each of the 499 others.
void BM_DragStepWithSnapping(benchmark::State &state) {
  auto canvas = MakeCanvas();
  canvas->SnapToAlign = true;
  canvas->Event_MouseDown(5, 5, false);
  canvas->Event_MouseDrag(6, 6); // the grab step
  int64_t x = 6;
  for (auto _ : state) {
    x = x == 6 ? 7 : 6;
    canvas->Event_MouseDrag(x, 6);
  }
}
BENCHMARK(BM_DragStepWithSnapping)->Unit(benchmark::kMicrosecond);

} // namespace
