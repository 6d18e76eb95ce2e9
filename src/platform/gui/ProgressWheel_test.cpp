/*
 * Follows one wheel through shown, hidden and shown again, checking that the spinner's own state
 * changes each time and that showing it restarts the animation.
 */
#include "platform/gui/ProgressWheel.h"

#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"

using namespace platform;

using ProgressWheelTest = platform::testing::WindowFixture<200, 150>;

TEST_F(ProgressWheelTest, TurnsOnlyWhileShown) {
  auto wheel = Add<ProgressWheel>(10, 10, 16, 16);
  ShowWindow();
  EXPECT_TRUE(wheel->Spinning());
  wheel->SetVisible(false);
  EXPECT_FALSE(wheel->Spinning());
  wheel->SetVisible(true);
  EXPECT_TRUE(wheel->Spinning());
  EXPECT_EQ(wheel->ClassName(), "ProgressWheel");
}
