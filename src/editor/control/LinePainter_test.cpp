// The line painter's labels (the gutter's numbers) drawn character by character.
#include "editor/control/LinePainter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "testing/TestSupport.h"

namespace {

TEST(LinePainterLabels, ANumberLooksAsDrawnWholeAndTheDigitsAreLaidOutOnce) {
  ::testing::InitRuntimeOnce();
  // One painter serves both weights and the long run of numbers, so the count checked at the end
  // includes the layouts made by the comparisons.
  LinePainter painter;
  const platform::Color ink(0x30, 0x30, 0x90);
  // Each call gives a fresh white picture with the same font set, so two pages can differ only in
  // how the text was put on them.
  auto page = [] {
    auto pic = std::make_shared<platform::Picture>(200, 30);
    platform::Graphics &g = pic->Graphics();
    g.SetDrawingColor(platform::Color(255, 255, 255));
    g.FillRectangle(0, 0, 200, 30);
    g.SetFontName("Liberation Mono");
    g.SetFontSize(11);
    return pic;
  };
  for (bool bold : {false, true}) {
    SCOPED_TRACE(bold ? "bold" : "plain");
    auto byDigits = page(), whole = page();
    double width = painter.DrawLabel(byDigits->Graphics(), "1234567890", 180, 20, ink, bold);
    platform::Graphics &w = whole->Graphics();
    w.SetBold(bold);
    w.SetDrawingColor(ink);
    EXPECT_NEAR(width, w.TextWidth("1234567890"), 0.5);
    w.DrawText("1234567890", 180 - w.TextWidth("1234567890"), 20);
    int inked = 0, differ = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 200; ++x) {
        auto a = byDigits->PixelAt(x, y), b = whole->PixelAt(x, y);
        // Paper has red 255 and the ink 0x30, which is 48, so red below 200 marks a drawn pixel.
        // Requiring more than 40 of them keeps two blank pages from passing as equal.
        inked += a.Red < 200;
        differ += std::abs(int(a.Red) - int(b.Red)) > 64;
      }
    EXPECT_GT(inked, 40);
    EXPECT_LE(differ, 4);
  }
  // The numbers of a long file: no layout for each one.
  auto pic = page();
  for (int n = 1; n <= 5000; ++n)
    painter.DrawLabel(pic->Graphics(), std::to_string(n), 180, 20, ink, n % 2 == 0);
  // Ten digits in two weights need at most 20 layouts.
  EXPECT_LE(painter.LabelLayouts(), 20u);
}

} // namespace
