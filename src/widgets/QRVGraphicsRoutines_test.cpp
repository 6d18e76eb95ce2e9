#include "widgets/QRVGraphicsRoutines.h"

#include <gtest/gtest.h>

#include "platform/gui/Picture.h"

using platform::Color;

TEST(DrawVerticalGradient, TopRowIsTheSecondColourAndRowsBlendTowardsTheFirst) {
  auto pic = QRVGraphicsRoutines::DrawVerticalGradient(Color(0x57, 0x8F, 0xD3),
                                                       Color(0x27, 0x5A, 0xAF), 5, 26);
  ASSERT_EQ(pic->Width(), 5);
  ASSERT_EQ(pic->Height(), 26);
  EXPECT_EQ(pic->PixelAt(0, 0), Color(0x27, 0x5A, 0xAF));
  EXPECT_EQ(pic->PixelAt(4, 0), Color(0x27, 0x5A, 0xAF));
  // Row y blends y/26 of colour1 with the rest of colour2, each channel cut toward zero.
  auto at = [](int a, int b, int y) {
    return static_cast<uint8_t>(y / 26.0 * a + (26 - y) / 26.0 * b);
  };
  for (int y : {1, 13, 25})
    EXPECT_EQ(pic->PixelAt(2, y), Color(at(0x57, 0x27, y), at(0x8F, 0x5A, y), at(0xD3, 0xAF, y)))
        << y;
  EXPECT_EQ(pic->PixelAt(2, 25).Alpha, 0);
}
