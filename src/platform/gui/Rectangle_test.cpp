/*
 * Puts a push button inside a rectangle and checks the painting order, the coordinates and how
 * disabling the rectangle reaches the button.
 */
#include "platform/gui/Rectangle.h"

#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PushButton.h"

namespace {

using platform::Color;
using platform::PushButton;
using platform::Rectangle;

using RectangleWindow = platform::testing::WindowFixture<300, 200>;

TEST_F(RectangleWindow, HoldsControlsThatFollowItsEnabledState) {
  auto tile = Add<Rectangle>(20, 20, 200, 100);
  tile->SetFillColor(Color(60, 60, 60));
  tile->SetCornerSize(16);
  auto inside = std::make_shared<PushButton>();
  inside->SetBounds(40, 60, 120, 25);
  inside->SetCaption("Inside");
  window->AddControl(inside, tile);
  int presses = 0;
  inside->Pressed = [&] { ++presses; };
  ShowWindow();

  auto pic = tile->Render();
  EXPECT_EQ(pic->PixelAt(100, 10), Color(60, 60, 60)) << "the fill, behind the button";
  // The picture starts at the tile's corner, (20, 20) in the window. The button at (40, 60)
  // therefore covers 20 to 140 across and 40 to 65 down, and (80, 52) is its middle.
  EXPECT_NE(pic->PixelAt(80, 52), Color(60, 60, 60)) << "the button is painted above the fill";
  EXPECT_EQ(inside->Left(), 40) << "children keep window coordinates";

  inside->Press();
  EXPECT_EQ(presses, 1);
  tile->SetEnabled(false);
  EXPECT_TRUE(inside->Enabled()) << "its own state is kept";
  EXPECT_FALSE(inside->EnabledInWindow());
  // Press() also asks the toolkit whether the widget is sensitive, which takes its containers into
  // account, so the count stays at 1.
  inside->Press();
  EXPECT_EQ(presses, 1) << "a button in a disabled tile cannot be pressed";
  tile->SetEnabled(true);
  EXPECT_TRUE(inside->EnabledInWindow());
  inside->Press();
  EXPECT_EQ(presses, 2);
}

} // namespace
