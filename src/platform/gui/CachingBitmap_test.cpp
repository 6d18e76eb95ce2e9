// A caching bitmap moves rows within itself: overlapping or not, up or down, cut at its edges,
// on the display's kind of surface and in memory alike.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gui/CachingBitmap.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Picture.h"
#include "platform/gui/SyntheticInput.h"

using namespace platform;
using namespace platform::testing;

namespace {

constexpr int kWidth = 12, kHeight = 30;

Color RowColour(int row) {
  return Color(uint8_t(row * 8), uint8_t(255 - row * 8), uint8_t(row % 2 ? 200 : 40));
}

struct Move {
  const char *name;
  int x, y, w, h, dy;
};
const Move kMoves[] = {
    {"DownOverlapping", 0, 4, kWidth, 10, 3},
    {"UpOverlapping", 0, 8, kWidth, 12, -5},
    {"DownApart", 0, 0, kWidth, 4, 20},
    {"PartOfTheWidth", 3, 6, 5, 6, 2},
    {"CutByTheBottom", 0, 20, kWidth, 10, 6},
    {"CutByTheTop", 0, 0, kWidth, 10, -4},
};

// Each move on a bitmap whose rows have a colour each; the bitmap then shows, per pixel, the
// colour of the row it was moved from or, where nothing was moved to, its own.
void CheckMoves(Graphics &target) {
  for (const Move &m : kMoves) {
    SCOPED_TRACE(m.name);
    CachingBitmap bitmap(target, kWidth, kHeight, true);
    for (int r = 0; r < kHeight; ++r) {
      bitmap.Graphics().SetDrawingColor(RowColour(r));
      bitmap.Graphics().FillRectangle(0, r, kWidth, 1);
    }
    ASSERT_TRUE(bitmap.MoveArea(m.x, m.y, m.w, m.h, m.dy));
    Picture shown(kWidth, kHeight);
    bitmap.DrawInto(shown.Graphics(), 0, 0, kWidth, kHeight);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const int from = y - m.dy;
        const bool moved = x >= m.x && x < m.x + m.w && from >= m.y && from < m.y + m.h &&
                           from >= 0 && from < kHeight;
        const Color want = RowColour(moved ? from : y), got = shown.PixelAt(x, y);
        wrong += want.Red != got.Red || want.Green != got.Green || want.Blue != got.Blue;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(CachingBitmap, MovesRowsWithinItselfInMemory) {
  Picture target(4, 4);
  CheckMoves(target.Graphics());
}

class CachingBitmapOnScreen : public WindowFixture<200, 100> {};

TEST_F(CachingBitmapOnScreen, MovesRowsWithinItselfOnTheDisplay) {
  auto canvas = Add<Canvas>(10, 10, 100, 60);
  bool checked = false, onDisplay = false;
  canvas->Paint = [&](Graphics &g, const std::vector<Rect> &) {
    if (checked)
      return;
    checked = true;
    Picture memory(4, 4);
    CachingBitmap probe(g, 4, 4, true);
    onDisplay = !probe.Suits(memory.Graphics());
    CheckMoves(g);
  };
  ShowWindow();
  ASSERT_TRUE(WaitUntil([&] { return checked; }));
  EXPECT_TRUE(onDisplay) << "the window's bitmaps are the display's, not memory";
}

} // namespace
