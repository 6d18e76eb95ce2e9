#include "platform/gui/DisclosureTriangle.h"

#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/ProgressWheel.h"
#include "platform/gui/SearchField.h"

using namespace platform;
using platform::testing::CountPixels;
using platform::testing::IsDark;

using SmallKindsTest = platform::testing::WindowFixture<300, 150>;

TEST_F(SmallKindsTest, DisclosureTriangleFlipsOnClickAndPointsTheWayOfItsState) {
  auto triangle = Add<DisclosureTriangle>(10, 10, 40, 40);
  ShowWindow();
  int presses = 0;
  triangle->Pressed = [&] { ++presses; };

  // Closed and facing right: ink near the right tip, none at the bottom middle.
  auto closed = platform::testing::RenderControl(*triangle);
  EXPECT_GT(CountPixels(*closed, IsDark, 24, 18, 4, 4), 8);
  EXPECT_EQ(CountPixels(*closed, IsDark, 18, 26, 4, 4), 0);

  platform::testing::Click(*triangle, 20, 20);
  platform::testing::ProcessEvents();
  EXPECT_TRUE(triangle->Value());
  EXPECT_EQ(presses, 1);
  ASSERT_TRUE(::testing::RunLoopUntil([&] {
    return CountPixels(*platform::testing::RenderControl(*triangle), IsDark, 18, 26, 4, 4) > 8;
  }));
  EXPECT_EQ(CountPixels(*platform::testing::RenderControl(*triangle), IsDark, 28, 18, 3, 4), 0);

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

TEST_F(SmallKindsTest, ProgressWheelTurnsOnlyWhileShownAndSearchFieldReportsTyping) {
  auto wheel = Add<ProgressWheel>(10, 10, 16, 16);
  auto search = Add<SearchField>(40, 10, 200, 24);
  search->SetHint("Filter");
  ShowWindow();
  EXPECT_TRUE(wheel->Spinning());
  wheel->SetVisible(false);
  EXPECT_FALSE(wheel->Spinning());
  wheel->SetVisible(true);
  EXPECT_TRUE(wheel->Spinning());

  std::vector<std::string> texts;
  int pressed = 0;
  search->TextChanged = [&] { texts.push_back(search->Text()); };
  search->Pressed = [&] { ++pressed; };
  platform::testing::TypeText(*search, "ab");
  platform::testing::PressKey(*search, "Return");
  platform::testing::ProcessEvents();
  EXPECT_EQ(search->Text(), "ab");
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "ab"}));
  EXPECT_EQ(pressed, 1);
  search->SetText("ab"); // unchanged: no event
  search->SetText("");
  EXPECT_EQ(texts.back(), "");
  EXPECT_EQ(search->Hint(), "Filter");
}
