/*
 * Checks the colour arithmetic against worked values, the switch between bright and dark, and the
 * common-prefix count. Most colour tests put a made-up appearance in place, so their results do
 * not hang on the desktop's theme; one leaves the choice to the platform and switches the
 * toolkit's theme instead. The fixture clears any appearance put in place after each test.
 */
#include "editor/text/EditFieldGlobals.h"

#include <gtest/gtest.h>

#include "platform/gui/SyntheticInput.h"
#include "platform/sys/DesktopAppearance.h"
#include "testing/TestSupport.h"

namespace {

using platform::Color;

class Colors : public ::testing::Test {
protected:
  // The appearance is static and shared by the whole process, so one left in place would carry
  // over into later tests.
  void TearDown() override { EditFieldGlobals::ResetAppearance(); }
  // Fill and text get unusual colours that differ from each other, so a mix-up of the two, or an
  // answer from the platform, shows in the result.
  void Dark(bool on) {
    EditFieldGlobals::SetAppearance({[on] { return on; }, [] { return Color(1, 2, 3, 0); },
                                     [] { return Color(250, 251, 252, 0); }});
  }
};

TEST_F(Colors, InvertAndShade) {
  EXPECT_EQ(EditFieldGlobals::InvertColor(Color(255, 0, 0, 0)), Color(0, 255, 255, 0));
  // The result's alpha is 0 whatever the input's was.
  EXPECT_EQ(EditFieldGlobals::InvertColor(Color(10, 20, 30, 0x80)), Color(245, 235, 225, 0));
  // Each channel is clamped by itself: 10 - 20 stops at 0, 20 - 20 is 0 and 30 - 20 is 10.
  EXPECT_EQ(EditFieldGlobals::DarkerColor(Color(10, 20, 30, 0), 20, false), Color(0, 0, 10, 0));
  EXPECT_EQ(EditFieldGlobals::LighterColor(Color(250, 240, 0, 0), 10, false),
            Color(255, 250, 10, 0));
  // A negative amount shades the other way, still clamped at both ends.
  struct Case {
    // Chooses the function under test: DarkerColor when true, LighterColor when false.
    bool darker;
    Color in;
    int64_t amount;
    Color out;
  } negative[] = {
      {true, Color(10, 20, 30, 0), -20, Color(30, 40, 50, 0)},
      {true, Color(250, 0, 240, 0), -20, Color(255, 20, 255, 0)},
      {false, Color(5, 200, 30, 0x80), -20, Color(0, 180, 10, 0)},
  };
  for (const auto &c : negative)
    EXPECT_EQ(c.darker ? EditFieldGlobals::DarkerColor(c.in, c.amount, false)
                       : EditFieldGlobals::LighterColor(c.in, c.amount, false),
              c.out)
        << c.in.ToHex();
  // In the dark appearance DarkerColor adds: 250 + 10 stops at 255 and 0 + 10 gives 10. Passing
  // false for honourDarkMode keeps the subtraction, hence 240 further down.
  Dark(true);
  EXPECT_EQ(EditFieldGlobals::DarkerColor(Color(250, 0, 0, 0), 10, true), Color(255, 10, 10, 0));
  EXPECT_EQ(EditFieldGlobals::LighterColor(Color(250, 0, 0, 0), 10, true), Color(240, 0, 0, 0));
  EXPECT_EQ(EditFieldGlobals::DarkerColor(Color(250, 0, 0, 0), 10, false), Color(240, 0, 0, 0));
  Dark(false);
  EXPECT_EQ(EditFieldGlobals::DarkerColor(Color(250, 0, 0, 0), 10, true), Color(240, 0, 0, 0));
}

TEST_F(Colors, LuminanceBlendsAndTheOtherAppearance) {
  EXPECT_DOUBLE_EQ(EditFieldGlobals::luminence(Color(0, 0, 0, 0)), 0);
  EXPECT_DOUBLE_EQ(EditFieldGlobals::luminence(Color(255, 255, 255, 0)), 1);
  // Green carries half of the total weight, 3 of 6.
  EXPECT_DOUBLE_EQ(EditFieldGlobals::luminence(Color(0, 255, 0, 0)), 0.5);
  EXPECT_DOUBLE_EQ(EditFieldGlobals::lerp(2, 4, 0.25), 2.5);
  EXPECT_EQ(EditFieldGlobals::lerpColor(Color(0, 0, 0, 0), Color(9, 9, 9, 0), 0.5),
            Color(4, 4, 4, 0)); // truncated, not rounded
  struct Case {
    Color in, out;
  } cases[] = {
      {Color(0, 0, 0, 0), Color(255, 255, 255, 0)},
      {Color(255, 255, 255, 0), Color(0, 0, 0, 0)},
      {Color(0, 255, 0, 0), Color(89, 255, 89, 0)},
      {Color(255, 0, 0, 0), Color(255, 119, 119, 0)},
      {Color(200, 200, 200, 0), Color(90, 90, 90, 0)},
  };
  for (const auto &c : cases)
    EXPECT_EQ(EditFieldGlobals::InvertedModeColor(c.in), c.out) << c.in.ToHex();
}

TEST_F(Colors, AdjustForTheAppearance) {
  Color translucentWhite(255, 255, 255, 0x40);
  EXPECT_EQ(EditFieldGlobals::AdjustColorForDarkMode(translucentWhite), translucentWhite);
  Dark(true);
  // White takes the fill colour that Dark supplies and black, on the next line, its text colour;
  // neither is computed from the input.
  EXPECT_EQ(EditFieldGlobals::AdjustColorForDarkMode(Color(255, 255, 255, 0)), Color(1, 2, 3, 0));
  EXPECT_EQ(EditFieldGlobals::AdjustColorForDarkMode(Color(0, 0, 0, 0)), Color(250, 251, 252, 0));
  EXPECT_EQ(EditFieldGlobals::AdjustColorForDarkMode(Color(0, 255, 0, 0)), Color(89, 255, 89, 0));
  // White with another alpha is not white here.
  EXPECT_EQ(EditFieldGlobals::AdjustColorForDarkMode(translucentWhite), Color(76, 76, 76, 0));
  EXPECT_TRUE(EditFieldGlobals::IsDarkMode());
  EXPECT_TRUE(EditFieldGlobals::SupportDarkMode());
}

// Left to the platform, the appearance is the desktop theme's, with its fill and text colours.
TEST_F(Colors, FollowsTheDesktopThemeWhenLeftToThePlatform) {
  ::testing::InitRuntimeOnce();
  platform::testing::PrepareToolkitForTests();
  // TearDown resets only the appearance put in place, not the toolkit's theme, so this destructor
  // turns the dark preference off however the test ends.
  struct Restore {
    ~Restore() { platform::testing::PreferDarkTheme(false); }
  } restore;
  platform::testing::PreferDarkTheme(false);
  EXPECT_FALSE(EditFieldGlobals::IsDarkMode());
  EXPECT_EQ(EditFieldGlobals::AdjustColorForDarkMode(Color(255, 255, 255, 0)),
            Color(255, 255, 255, 0));
  // No hold is alive here, so the next question reaches the platform again and sees the new theme.
  platform::testing::PreferDarkTheme(true);
  EXPECT_TRUE(EditFieldGlobals::IsDarkMode());
  EXPECT_EQ(EditFieldGlobals::AdjustColorForDarkMode(Color(255, 255, 255, 0)),
            platform::SystemFillColor());
  EXPECT_EQ(EditFieldGlobals::AdjustColorForDarkMode(Color(0, 0, 0, 0)),
            platform::SystemTextColor());
  // A bound rather than an exact colour, since the fill depends on the theme; 0.3 lies on the dark
  // side of the 0..1 scale.
  EXPECT_LT(EditFieldGlobals::luminence(platform::SystemFillColor()), 0.3);
  // Shades turn round with it.
  EXPECT_EQ(EditFieldGlobals::DarkerColor(Color(100, 100, 100, 0), 10, true),
            Color(110, 110, 110, 0));
}

TEST(EditFieldText, LongestCommonPrefixIgnoresCase) {
  // The shorter text ends the count: all 6 of its characters match and the 2 is not reached.
  EXPECT_EQ(EditFieldGlobals::LongestCommonPrefixIndex("window", "WINDOW2"), 6);
  // Counting stops at the first difference, although the later characters agree.
  EXPECT_EQ(EditFieldGlobals::LongestCommonPrefixIndex("abc", "xbc"), 0);
  EXPECT_EQ(EditFieldGlobals::LongestCommonPrefixIndex("abc", ""), 0);
  // The accented letter takes two bytes in each text but counts as one character and matches
  // across case, so the count is 4 before x meets y.
  EXPECT_EQ(EditFieldGlobals::LongestCommonPrefixIndex("doc\xC3\xA9x", "DOC\xC3\x89y"), 4);
  EXPECT_EQ(EditFieldGlobals::LongestCommonPrefixIndex("ab", "abcd"), 2);
  EXPECT_STREQ(EditFieldGlobals::InternalEncoding(), "UTF-8");
}

} // namespace
