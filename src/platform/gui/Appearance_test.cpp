#include "platform/gui/Appearance.h"

#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"

using namespace platform;

namespace {

double Luminance(const Color &c) {
  return (0.299 * c.Red + 0.587 * c.Green + 0.114 * c.Blue) / 255.0;
}

class AppearanceTest : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    platform::testing::PrepareToolkitForTests();
    SetDark(false);
  }
  void TearDown() override { SetDark(false); }
  static void SetDark(bool dark) { platform::testing::PreferDarkTheme(dark); }
};

// The theme's colours are read anew on every call: switching the theme to its dark variant while
// the program runs turns the answer over, and back.
TEST_F(AppearanceTest, FollowsTheThemeWhileRunning) {
  ASSERT_FALSE(IsDarkAppearance());
  const Color brightFill = SystemFillColor(), brightText = SystemTextColor();
  EXPECT_GT(Luminance(brightFill), 0.8);
  EXPECT_LT(Luminance(brightText), 0.3);
  EXPECT_EQ(brightFill.Alpha, 0);
  EXPECT_NE(SystemHighlightColor(), brightFill);

  SetDark(true);
  EXPECT_TRUE(IsDarkAppearance());
  EXPECT_LT(Luminance(SystemFillColor()), 0.3);
  EXPECT_GT(Luminance(SystemTextColor()), 0.7);

  SetDark(false);
  EXPECT_FALSE(IsDarkAppearance());
  EXPECT_EQ(SystemFillColor(), brightFill);
  EXPECT_EQ(SystemTextColor(), brightText);
}

} // namespace
