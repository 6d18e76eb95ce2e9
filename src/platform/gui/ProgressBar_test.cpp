// An indeterminate progress bar keeps moving by itself; a determinate one stands still.
#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ProgressBar.h"

using namespace platform;

namespace {

class BarWindow : public platform::testing::WindowFixture<320, 240> {};

bool SamePixels(const Picture &a, const Picture &b) {
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (!(a.PixelAt(x, y) == b.PixelAt(x, y)))
        return false;
  return true;
}

TEST_F(BarWindow, AnIndeterminateBarKeepsPulsing) {
  auto bar = Add<ProgressBar>(10, 20, 200, 20);
  bar->SetMaximumValue(0);
  ShowWindow();
  auto first = platform::testing::RenderControl(*bar);
  EXPECT_TRUE(platform::testing::WaitUntil(
      [&] { return !SamePixels(*first, *platform::testing::RenderControl(*bar)); }));

  // Determinate again: it shows its value and stops moving.
  bar->SetMaximumValue(100);
  bar->SetValue(50);
  platform::testing::ProcessEvents();
  auto still = platform::testing::RenderControl(*bar);
  ::testing::RunLoopFor(300);
  EXPECT_TRUE(SamePixels(*still, *platform::testing::RenderControl(*bar)));
}

} // namespace
