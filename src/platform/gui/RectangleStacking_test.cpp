// A rectangle made after a text area lies above it on screen, as the creation order says, and a
// rectangle with round corners still shows what lies behind its corners.
#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Picture.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/WindowShot.h"

using namespace platform;

using RectangleStacking = platform::testing::WindowFixture<300, 200>;

TEST_F(RectangleStacking, LaterRectangleCoversAnEarlierTextArea) {
  auto area = Add<TextArea>(10, 10, 200, 120);
  area->SetBackgroundColor(Color(0, 0, 0));
  area->SetTextColor(Color(245, 245, 245));
  area->SetHasBorder(false);
  auto cover = Add<platform::Rectangle>(100, 60, 180, 120);
  cover->SetFillColor(Color(255, 255, 255));
  cover->SetBorderColor(Color(0, 0, 0));
  auto round = Add<platform::Rectangle>(220, 10, 70, 40);
  round->SetFillColor(Color(200, 0, 0));
  round->SetCornerSize(30);
  ShowWindow();
  // The picture comes from the screen: wait until both rectangles have been drawn there (a
  // rectangle under the area never shows at the first point, and the wait gives up).
  std::shared_ptr<Picture> shot;
  int y0 = 0; // the menu bar's rows, if any, come first
  platform::testing::WaitUntil([&] {
    shot = platform::testing::WindowShot(*window);
    if (!shot)
      return false;
    y0 = shot->Height() - 200;
    return shot->PixelAt(150, y0 + 100) == Color(255, 255, 255) &&
           shot->PixelAt(255, y0 + 30) == Color(200, 0, 0);
  });
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->PixelAt(40, y0 + 40), Color(0, 0, 0)) << "the uncovered part of the area";
  EXPECT_EQ(shot->PixelAt(150, y0 + 100), Color(255, 255, 255)) << "the area under the cover";
  EXPECT_EQ(shot->PixelAt(100, y0 + 100), Color(0, 0, 0)) << "the cover's border";
  EXPECT_EQ(shot->PixelAt(255, y0 + 30), Color(200, 0, 0)) << "the round one's fill";
  Color behind = shot->PixelAt(295, y0 + 195);
  EXPECT_EQ(shot->PixelAt(221, y0 + 11), behind) << "a round corner shows the window behind it";
}
