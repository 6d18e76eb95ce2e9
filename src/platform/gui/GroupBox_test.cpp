/*
 * Checks that a group's child keeps window coordinates, paints inside the group's picture and
 * shifts with the group, and that a caption adds dark pixels to the top rows. Both tests set the
 * controls up before ShowWindow, which waits for the layout, and read pixels only after it.
 */
#include "platform/gui/GroupBox.h"

#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/Rectangle.h"

using namespace platform;
using platform::testing::CountPixels;
using platform::testing::IsDark;
using platform::testing::Near;

using GroupBoxTest = platform::testing::WindowFixture<400, 300>;

TEST_F(GroupBoxTest, HoldsChildrenAtWindowCoordinatesAndFollowsItsLocks) {
  auto group = Add<GroupBox>(20, 30, 200, 150);
  group->SetCaption("Options");
  auto inside = std::make_shared<Rectangle>();
  inside->SetBounds(40, 70, 50, 40);
  inside->SetFillColor(Color(0, 160, 0));
  inside->SetLockRight(true); // stretches with the group
  window->AddControl(inside, group, 0);
  ShowWindow();

  EXPECT_EQ(inside->Parent(), group);
  EXPECT_EQ(inside->Left(), 40);
  EXPECT_EQ(inside->Top(), 70);
  // Drawn inside the group: its green is part of the group's picture, at the same place.
  auto pic = platform::testing::RenderControl(*group);
  auto green = Near(Color(0, 160, 0));
  // The picture starts at the group's corner, so the child at 40, 70 lies at 20, 40 in it; 5 more
  // skip its edges. More than 1080 of the 1200 pixels must be green.
  EXPECT_GT(CountPixels(*pic, green, 40 - 20 + 5, 70 - 30 + 5, 40, 30), 40 * 30 * 9 / 10);
  EXPECT_EQ(CountPixels(*pic, green, 0, 0, 15, 150), 0);

  // Moving the group carries the child along.
  group->SetLeft(60);
  // The group moved by 60 - 20 = 40, so the child goes from 40 to 80 once the loop has run.
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return inside->Left() == 80; }));
  EXPECT_EQ(inside->Top(), 70);
}

TEST_F(GroupBoxTest, CaptionIsDrawnOnlyWhenSet) {
  auto with = Add<GroupBox>(10, 10, 180, 100);
  with->SetCaption("WWWWWW");
  with->SetBold(true);
  auto without = Add<GroupBox>(200, 10, 180, 100);
  ShowWindow();
  int captionDark = CountPixels(*platform::testing::RenderControl(*with), IsDark, 0, 0, 180, 20);
  int plainDark = CountPixels(*platform::testing::RenderControl(*without), IsDark, 0, 0, 180, 20);
  EXPECT_GT(captionDark, plainDark + 30);
  EXPECT_EQ(with->Caption(), "WWWWWW");
  EXPECT_TRUE(with->Bold());
}
