// Pictures drawn into a window come from copies kept on the display: what the display shows
// must follow every change of a picture's pixels, and match what a drawing in memory shows.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gui/Canvas.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/ScreenPointer.h"

using namespace platform;
using namespace platform::testing;

namespace {

class PictureOnScreenWindow : public WindowFixture<220, 120> {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    picture = SolidPicture(20, 20, Color(255, 0, 0));
    canvas = Add<Canvas>(10, 10, 200, 100);
    canvas->Paint = [this](Graphics &g, const std::vector<Rect> &) {
      g.SetDrawingColor(Color(255, 255, 255));
      g.FillRectangle(0, 0, g.Width(), g.Height());
      g.DrawPicture(*picture, 4, 4);
      g.DrawPicture(*picture, 40, 4);         // the same picture twice in a frame
      g.DrawPicture(*picture, 80, 4, 40, 40); // scaled: drawn from memory
    };
  }
  // The canvas as the display shows it (read back from the screen, which this test's display
  // shows alone), after a frame drawn since now.
  std::shared_ptr<Picture> Shown() {
    const int frames = FramesDrawn(*window);
    canvas->Invalidate();
    EXPECT_TRUE(WaitForFrame(*window, frames));
    ProcessEvents();
    auto screen = CaptureScreen();
    if (!screen)
      return nullptr;
    int left = 0, top = 0;
    gdk_window_get_origin(gtk_widget_get_window(canvas->NativeWidget()), &left, &top);
    auto shot = std::make_shared<Picture>(canvas->Width(), canvas->Height());
    shot->Graphics().DrawPicture(*screen, 0, 0, canvas->Width(), canvas->Height(), left, top,
                                 canvas->Width(), canvas->Height());
    return shot;
  }
  std::shared_ptr<Picture> picture;
  std::shared_ptr<Canvas> canvas;
};

bool Same(const Color &a, const Color &b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

TEST_F(PictureOnScreenWindow, TheDisplayShowsEveryChangeOfAPictureDrawnAgain) {
  ShowWindow();
  struct Step {
    const char *name;
    std::function<void()> change;
    Color at4x4, at9x9;
  };
  const Color red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0), white(255, 255, 255);
  const std::vector<Step> steps = {
      {"first drawing", [] {}, red, red},
      {"filled anew through its graphics",
       [&] {
         picture->Graphics().SetDrawingColor(blue);
         picture->Graphics().FillRectangle(0, 0, 20, 20);
       },
       blue, blue},
      {"one pixel set", [&] { picture->SetPixelAt(5, 5, green); }, blue, green},
      {"cleared to transparent", [&] { picture->Graphics().ClearRectangle(0, 0, 20, 20); }, white,
       white},
      {"another picture", [&] { picture = SolidPicture(20, 20, red); }, red, red},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    auto shown = Shown();
    ASSERT_TRUE(shown);
    for (int left : {4, 40}) {
      EXPECT_TRUE(Same(shown->PixelAt(left, 4), step.at4x4));
      EXPECT_TRUE(Same(shown->PixelAt(left + 5, 9), step.at9x9));
      EXPECT_TRUE(Same(shown->PixelAt(left + 20, 4), white)); // nothing beyond its edge
    }
    EXPECT_TRUE(Same(shown->PixelAt(84, 8), step.at4x4));
    // Drawn in memory, the canvas looks the same (but for the scaled copy, which the display
    // filters in a way of its own).
    auto inMemory = canvas->PaintToPicture();
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 76; ++x)
        ASSERT_TRUE(Same(shown->PixelAt(x, y), inMemory->PixelAt(x, y))) << x << "," << y;
  }
}

} // namespace
