/*
 * Exercises bevel buttons in a small window, through their values and presses and through the
 * pixels they render. The press tests count calls of Pressed and compare Value with what the
 * button type allows. The drawing tests use solid blue and red, so that counting pixels near a
 * colour tells which picture or fill was drawn and how large.
 */
#include "platform/gui/BevelButton.h"

#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PixelChecks.h"

using namespace platform;
using platform::testing::CountPixels;
using platform::testing::IsDark;
using platform::testing::Near;

using BevelButtonTest = platform::testing::WindowFixture<300, 200>;

// Each row gives the value expected after the first and the second press; a toggle, for example,
// goes down and comes up again.
TEST_F(BevelButtonTest, PressesFollowTheButtonType) {
  struct Case {
    BevelButton::ButtonTypes type;
    bool afterFirst, afterSecond;
  };
  const Case cases[] = {
      {BevelButton::ButtonTypes::Standard, false, false},
      {BevelButton::ButtonTypes::Toggle, true, false},
      {BevelButton::ButtonTypes::Sticky, true, true},
  };
  ShowWindow();
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    auto button = Add<BevelButton>(10, 10, 80, 24);
    button->SetButtonType(c.type);
    int presses = 0;
    std::vector<bool> seen;
    button->Pressed = [&] {
      ++presses;
      // Read inside the callback, which shows that the value is settled before Pressed runs and
      // not merely after Press returns.
      seen.push_back(button->Value());
    };
    button->Press();
    EXPECT_EQ(button->Value(), c.afterFirst);
    button->Press();
    EXPECT_EQ(button->Value(), c.afterSecond);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(seen, (std::vector<bool>{c.afterFirst, c.afterSecond}));
    // The next case places its button at the same spot, so this one leaves the window first.
    window->RemoveControl(button);
  }
}

TEST_F(BevelButtonTest, ValueSetInCodeRaisesNothingAndDisabledButtonsIgnorePresses) {
  auto button = Add<BevelButton>(10, 10, 80, 24);
  ShowWindow();
  int presses = 0;
  button->Pressed = [&] { ++presses; };
  // A standard button turns the request down, so the value has to be set again once the type is
  // Toggle.
  button->SetValue(true);
  EXPECT_FALSE(button->Value()); // a standard button is never down
  button->SetButtonType(BevelButton::ButtonTypes::Toggle);
  button->SetValue(true);
  EXPECT_TRUE(button->Value());
  EXPECT_EQ(presses, 0);

  button->SetEnabled(false);
  button->Press();
  EXPECT_EQ(presses, 0);
  EXPECT_TRUE(button->Value());

  // A real click on the widget is one press.
  button->SetEnabled(true);
  // The value is still true from the code above, so one click on the toggle brings it up.
  platform::testing::Click(*button, 20, 10);
  platform::testing::ProcessEvents();
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(button->Value());
}

TEST_F(BevelButtonTest, ShowsCaptionIconAndBackground) {
  auto plain = Add<BevelButton>(10, 10, 90, 30);
  auto captioned = Add<BevelButton>(110, 10, 90, 30);
  captioned->SetCaption("WWWW");
  captioned->SetTextColor(Color(0, 0, 0));
  auto iconic = Add<BevelButton>(10, 60, 90, 30);
  iconic->SetIcon(platform::testing::SolidPicture(12, 12, Color(0, 0, 255)));
  auto coloured = Add<BevelButton>(110, 60, 90, 30);
  coloured->SetHasBackgroundColor(true);
  coloured->SetBackgroundColor(Color(255, 0, 0));
  ShowWindow();

  auto blue = Near(Color(0, 0, 255));
  auto red = Near(Color(255, 0, 0));
  // The bare button is the baseline: its frame may hold dark pixels of its own, so the caption
  // must add more than 20 to that count.
  int plainDark = CountPixels(*platform::testing::RenderControl(*plain), IsDark);
  EXPECT_GT(CountPixels(*platform::testing::RenderControl(*captioned), IsDark), plainDark + 20);
  // The icon has 12 x 12 = 144 pixels; asking for more than 100 leaves some slack at its edges.
  EXPECT_GT(CountPixels(*platform::testing::RenderControl(*iconic), blue), 100);
  EXPECT_EQ(CountPixels(*platform::testing::RenderControl(*plain), blue), 0);
  // Half of the 2700 pixels is enough, since border and corners need not show the fill.
  EXPECT_GT(CountPixels(*platform::testing::RenderControl(*coloured), red), 90 * 30 / 2);

  // Icon placement "none" draws no icon.
  iconic->SetIconAlignment(BevelButton::IconAlignments::None);
  // Lets the toolkit handle the icon's hiding before the button is rendered again.
  platform::testing::ProcessEvents();
  EXPECT_EQ(CountPixels(*platform::testing::RenderControl(*iconic), blue), 0);
  EXPECT_EQ(captioned->Caption(), "WWWW");
  EXPECT_EQ(captioned->ClassName(), "BevelButton");
}

// The size is known before the icon is set, so the room is 26 - 6 = 20 and the 32 x 32 picture
// shrinks to 20 x 20. The bounds follow from that: at most 400 blue pixels, and more than 225 to
// allow for softened edges. The buttons share one column, as the left one ends at 36 and the right
// one starts at 35.
TEST_F(BevelButtonTest, AnIconLargerThanTheButtonIsDrawnSmallerInsideIt) {
  auto left = Add<BevelButton>(10, 10, 26, 26);
  auto right = Add<BevelButton>(35, 10, 26, 26);
  left->SetIcon(platform::testing::SolidPicture(32, 32, Color(0, 0, 255)));
  right->SetIcon(platform::testing::SolidPicture(32, 32, Color(255, 0, 0)));
  ShowWindow();
  auto shot = platform::testing::RenderControl(*left);
  EXPECT_EQ(shot->Width(), 26);
  int blue = CountPixels(*shot, Near(Color(0, 0, 255)));
  EXPECT_GT(blue, 15 * 15) << "the icon is shown";
  EXPECT_LE(blue, 20 * 20) << "scaled to the button's inside";
  EXPECT_EQ(CountPixels(*shot, Near(Color(255, 0, 0))), 0) << "the neighbour stays out";
}
