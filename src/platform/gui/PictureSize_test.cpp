/*
 * Pins down the side limits of the Picture constructor: 32767 is accepted, a larger side throws,
 * and a side below one becomes one, leaving a usable pixel.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/gui/Picture.h"

using namespace platform;

namespace {

TEST(PictureSizeTest, SidesAreCheckedAsTheFrameworkDoes) {
  EXPECT_THROW(Picture(32768, 10), OutOfBoundsException);
  EXPECT_THROW(Picture(10, 100000), OutOfBoundsException);
  Picture widest(32767, 1);
  EXPECT_EQ(widest.Width(), 32767);
  Picture none(0, -3);
  EXPECT_EQ(none.Width(), 1) << "no side below one pixel";
  EXPECT_EQ(none.Height(), 1);
  none.SetPixelAt(0, 0, Color(1, 2, 3));
  EXPECT_EQ(none.PixelAt(0, 0), Color(1, 2, 3));
}

} // namespace
