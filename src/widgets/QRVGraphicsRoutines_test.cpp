/*
 * Checks both painters pixel by pixel against one table of expected colours, in the bright and in
 * the dark appearance, then the sizes they accept and refuse. A helper paints each case of the
 * table once downwards and once across. The selection bar must stay the last case: the first test
 * fetches it with back() and reads three of its rows itself.
 */
#include "widgets/QRVGraphicsRoutines.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/gui/Picture.h"
#include "platform/gui/SyntheticInput.h"
#include "testing/TestSupport.h"

using platform::Color;
using QRVGraphicsRoutines::DrawHorizontalGradient;
using QRVGraphicsRoutines::DrawVerticalGradient;

namespace {

struct GradientCase {
  Color colour1, colour2;
  int extent;
  // Left empty, it leaves just the sizes to compare, as the colour loop then runs zero times.
  std::vector<Color> steps; // row (column) 0 first
};

const std::vector<GradientCase> &Cases() {
  static const std::vector<GradientCase> cases = {
      {Color(255, 255, 255),
       Color(0, 0, 0),
       4,
       {Color(0, 0, 0), Color(63, 63, 63), Color(127, 127, 127), Color(191, 191, 191)}},
      {Color(255, 255, 255), Color(10, 20, 30), 1, {Color(10, 20, 30)}},
      {Color(201, 100, 0), Color(0, 51, 255), 2, {Color(0, 51, 255), Color(100, 75, 127)}},
      // The sum of the two products falls just short of 7 and is cut.
      {Color(7, 7, 7), Color(7, 7, 7), 3, {Color(7, 7, 7), Color(6, 6, 6), Color(6, 6, 6)}},
      // Alpha bytes of the arguments change nothing: the picture is opaque.
      {Color(255, 0, 0, 200), Color(0, 0, 255, 255), 2, {Color(0, 0, 255), Color(127, 0, 127)}},
      // The list box's selection bar: dark blue on top, lighter below.
      {Color(87, 143, 211), Color(39, 90, 175), 20, {}},
  };
  return cases;
}

// The vertical picture is 7 wide and the horizontal one 5 high, so the 5 positions across exist in
// both. A failed ASSERT leaves this helper alone, and the caller goes on to its next case.
void ExpectSteps(const GradientCase &c, bool dark) {
  auto v = DrawVerticalGradient(c.colour1, c.colour2, 7, c.extent);
  auto h = DrawHorizontalGradient(c.colour1, c.colour2, c.extent, 5);
  ASSERT_EQ(v->Width(), 7);
  ASSERT_EQ(v->Height(), c.extent);
  ASSERT_EQ(h->Width(), c.extent);
  for (size_t i = 0; i < c.steps.size(); ++i) {
    for (int across = 0; across < 5; ++across) {
      EXPECT_EQ(v->PixelAt(across, int(i)), c.steps[i]) << "row " << i << " dark " << dark;
      EXPECT_EQ(h->PixelAt(int(i), across), c.steps[i]) << "column " << i << " dark " << dark;
    }
  }
}

TEST(GradientPainters, RowsAndColumnsFollowTheTruncatedBlend) {
  for (const auto &c : Cases())
    ExpectSteps(c, false);
  const auto &bar = Cases().back();
  auto pic = DrawVerticalGradient(bar.colour1, bar.colour2, 3, 20);
  EXPECT_EQ(pic->PixelAt(0, 0), Color(39, 90, 175)) << "first row";
  // Half way, green is (143 + 90) / 2 = 116.5, cut to 116. At row 19 red is 39 + 48 * 19/20 =
  // 84.6, cut to 84.
  EXPECT_EQ(pic->PixelAt(1, 10), Color(63, 116, 193)) << "middle row";
  EXPECT_EQ(pic->PixelAt(2, 19), Color(84, 140, 209)) << "the last row stops short of colour1";
}

TEST(GradientPainters, TheDarkAppearanceChangesNothing) {
  ::testing::InitRuntimeOnce();
  platform::testing::PrepareToolkitForTests();
  platform::testing::PreferDarkTheme(true);
  for (const auto &c : Cases())
    ExpectSteps(c, true);
  // Put back so that later tests in the same process do not start in the dark.
  platform::testing::PreferDarkTheme(false);
}

TEST(GradientPainters, SizesOutsideTheRangeFailWithTheFrameworkMessage) {
  // Zero, a negative size and 32768, one past the limit, are each tried as width and as height.
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {5, -3}, {32768, 2}, {2, 32768}}) {
    for (auto paint : {DrawVerticalGradient, DrawHorizontalGradient}) {
      try {
        paint(Color(0, 0, 0), Color(255, 255, 255), w, h);
        ADD_FAILURE() << w << " x " << h << " made a picture";
      } catch (const platform::OutOfBoundsException &e) {
        EXPECT_STREQ(e.what(), "Width/Height needs to be in the range 1-32767");
      }
    }
  }
  EXPECT_EQ(DrawVerticalGradient(Color(0, 0, 0), Color(1, 2, 3), 32767, 1)->Width(), 32767);
}

} // namespace
