// Measures on a long laid-out line (kept per cluster) against the same measures on short texts.
#include "platform/gui/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/sys/TestSupport.h"

namespace {

// Grows the text in 26-byte steps to 6006 bytes, then checks the mapping both ways, byte to x and
// x to byte, at the start, around the middle and at the last character.
TEST(TextLayout, ALongLineMeasuresAsItsPrefixesAndMapsPointsToTheNearestBoundary) {
  ::testing::InitRuntimeOnce();
  platform::Picture pic(10, 10);
  platform::Graphics &g = pic.Graphics();
  g.SetFontName("Liberation Mono");
  g.SetFontSize(12);
  std::string text;
  while (text.size() < 6000)
    text += "value = items[index] + 1; ";
  platform::TextLayout line(g, text, {{0, text.size() / 2, platform::Color(200, 0, 0)}});
  for (size_t k : {size_t(1), size_t(37), size_t(2999), size_t(3000), text.size() - 1}) {
    SCOPED_TRACE(k);
    platform::TextLayout prefix(g, text.substr(0, k), {});
    const double x = line.XAtByte(k);
    EXPECT_NEAR(x, prefix.Width(), 1.0);
    // The points tried are fractions of the character's own width: with a cell of 10 at x = 100,
    // 102 gives k, 107 gives k + 1 and 98 gives k again.
    const double cell = line.XAtByte(k + 1) - x;
    ASSERT_GT(cell, 1.0);
    EXPECT_EQ(line.ByteAtX(x + cell * 0.2), k) << "the left part of a character: before it";
    EXPECT_EQ(line.ByteAtX(x + cell * 0.7), k + 1) << "its right part: after it";
    EXPECT_EQ(line.ByteAtX(x - cell * 0.2), k) << "the right part of the one before";
  }
  // Points beyond either end clamp to the last and the first boundary.
  EXPECT_EQ(line.ByteAtX(line.Width() + 5), text.size());
  EXPECT_EQ(line.ByteAtX(-3), 0u);
}

} // namespace
