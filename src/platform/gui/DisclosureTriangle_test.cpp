#include "platform/gui/DisclosureTriangle.h"

#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PixelChecks.h"

using namespace platform;
using platform::testing::CountPixels;
using platform::testing::IsDark;

using DisclosureTriangleTest = platform::testing::WindowFixture<300, 150>;

TEST_F(DisclosureTriangleTest, DisclosureTriangleFlipsOnClickAndPointsTheWayOfItsState) {
  auto triangle = Add<DisclosureTriangle>(10, 10, 40, 40);
  ShowWindow();
  int presses = 0;
  triangle->Pressed = [&] { ++presses; };

  // Closed and facing right, the ink covers the lower left corner and leaves the upper right
  // one empty; open and pointing down it is the other way round.
  auto closed = platform::testing::RenderControl(*triangle);
  EXPECT_GT(CountPixels(*closed, IsDark, 11, 25, 4, 4), 8);
  EXPECT_EQ(CountPixels(*closed, IsDark, 25, 11, 4, 4), 0);

  platform::testing::Click(*triangle, 20, 20);
  platform::testing::ProcessEvents();
  EXPECT_TRUE(triangle->Value());
  EXPECT_EQ(presses, 1);
  ASSERT_TRUE(::testing::RunLoopUntil([&] {
    return CountPixels(*platform::testing::RenderControl(*triangle), IsDark, 25, 11, 4, 4) > 8;
  }));
  EXPECT_EQ(CountPixels(*platform::testing::RenderControl(*triangle), IsDark, 11, 25, 4, 4), 0);

  // A MouseDown that answers true keeps it as it is; so does a disabled triangle.
  triangle->MouseDown = [](int, int) { return true; };
  platform::testing::Click(*triangle, 20, 20);
  platform::testing::ProcessEvents();
  triangle->MouseDown = nullptr;
  triangle->SetEnabled(false);
  triangle->Press();
  EXPECT_TRUE(triangle->Value());
  EXPECT_EQ(presses, 1);
  triangle->SetValue(false); // from code: no event
  EXPECT_EQ(presses, 1);
}
