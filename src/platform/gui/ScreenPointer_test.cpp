#include "platform/gui/ScreenPointer.h"

#include <gtest/gtest.h>

#include "platform/gui/Canvas.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PixelChecks.h"

namespace {
using ScreenPointerTest = platform::testing::WindowFixture<200, 150>;

// On X11 (Xvfb) the capture holds what a shown window paints, at its place on the screen.
TEST_F(ScreenPointerTest, CaptureShowsTheDesktopInDevicePixels) {
  auto canvas = Add<platform::Canvas>(0, 0, 200, 150);
  canvas->Paint = [](platform::Graphics &g, const std::vector<platform::Rect> &) {
    g.SetDrawingColor(platform::Color(255, 0, 255));
    g.FillRectangle(0, 0, g.Width(), g.Height());
  };
  ShowWindow();
  // Other tests' windows share the screen and may cover this one for a while.
  std::shared_ptr<platform::Picture> shot;
  int magenta = 0;
  EXPECT_TRUE(::testing::RunLoopUntil([&] {
    window->BringToFront();
    platform::testing::ProcessEvents();
    shot = platform::CaptureScreen();
    magenta = shot ? platform::testing::CountPixels(
                         *shot, platform::testing::Near(platform::Color(255, 0, 255), 4))
                   : 0;
    return magenta > 100 * 100;
  }));
  ASSERT_TRUE(shot);
  int scale = platform::WindowScaleFactor(*window);
  EXPECT_GE(scale, 1);
  EXPECT_GE(shot->Width(), 200 * scale);
  int x = -1, y = -1;
  EXPECT_TRUE(platform::GlobalPointerPosition(x, y));
  EXPECT_TRUE(x >= 0 && y >= 0 && x * scale <= shot->Width() && y * scale <= shot->Height());
}
} // namespace
