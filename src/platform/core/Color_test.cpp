/*
 * Checks the colour conversions at their edges: inverted alpha, clamping, and the accepted and
 * refused hex forms. The hex cases run from a table, and round trips then show that text and
 * packed values bring back the same colour.
 */
#include <gtest/gtest.h>

#include "platform/core/Color.h"

using namespace platform;

TEST(Color, InvertedAlphaBecomesOpacity) {
  EXPECT_DOUBLE_EQ(Color::RGB(1, 2, 3).Opacity(), 1.0);
  EXPECT_DOUBLE_EQ(Color::RGB(1, 2, 3, 255).Opacity(), 0.0);
  EXPECT_NEAR(Color::RGB(0, 0, 0, 128).Opacity(), 127.0 / 255.0, 1e-12);
  EXPECT_EQ(Color::FromOpacity(9, 8, 7, 1.0), Color::RGB(9, 8, 7, 0));
  EXPECT_EQ(Color::FromOpacity(9, 8, 7, 0.0).Alpha, 255);
  EXPECT_EQ(Color::RGB(300, -4, 255, 999), Color(255, 0, 255, 255)); // clamped
}

TEST(Color, HexForms) {
  struct Case {
    const char *text;
    Color color;
    bool ok;
  };
  const Case cases[] = {
      {"&hFF0000", Color(255, 0, 0, 0), true},
      {"&h00FF0000", Color(255, 0, 0, 0), true},
      {"&h80112233", Color(0x11, 0x22, 0x33, 0x80), true},
      {"#8AC5C2", Color(0x8A, 0xC5, 0xC2), true},
      {"006fc2", Color(0, 0x6F, 0xC2), true},
      {"&hFFF", Color(), false},
      {"&hGG0000", Color(), false},
      {"", Color(), false},
  };
  for (const auto &c : cases) {
    // Starts as the opposite of the expected answer, so a FromHex that left it unset would fail
    // the check.
    bool ok = !c.ok;
    EXPECT_EQ(Color::FromHex(c.text, &ok), c.color) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  EXPECT_EQ(Color(255, 0, 0).ToHex(), "&h00FF0000");
  EXPECT_EQ(Color(0xAB, 0xCD, 0xEF, 0x10).ToHex(), "&h10ABCDEF");
  EXPECT_EQ(Color(0xAB, 0xCD, 0xEF, 0x10).ToHexRGB(), "&hABCDEF");
  EXPECT_EQ(Color(0xAB, 0xCD, 0xEF).ToHTML(), "#ABCDEF");
  // Four different bytes, so that two swapped components would show in the round trips.
  const Color c(1, 2, 3, 4);
  EXPECT_EQ(Color::FromHex(c.ToHex()), c);
  EXPECT_EQ(Color::FromInteger(c.ToInteger()), c);
  // Alpha takes part in equality.
  EXPECT_NE(Color(1, 2, 3, 0), Color(1, 2, 3, 1));
}
