/*
 * Renders the button and sends it mouse events in a test window, then checks pixels, the Hover
 * flag and how often Action ran. Tests place their buttons through one helper whose Action only
 * counts. Colour checks after a pointer crossing wait for the repaint, while Hover and the count
 * are read at once.
 */
#include "widgets/BlueButton.h"

#include "widgets/WidgetTestSupport.h"

using namespace widgets_testing;
using platform::testing::CountPixels;
using platform::testing::RenderControl;

namespace {

class BlueButtonTest : public WidgetTest {
protected:
  // The default 80 by 26 size is built into the expected pixel positions and counts below.
  std::shared_ptr<BlueButton> Place(const std::string &caption, int w = 80, int h = 26) {
    auto b = Add<BlueButton>(10, 10, w, h);
    b->Caption = caption;
    b->Action = [this] { ++actions; };
    ShowWindow();
    return b;
  }
  int actions = 0;
};

TEST_F(BlueButtonTest, PaintsItsFillAndACentredCaptionInBothAppearances) {
  auto b = Place("Emulate");
  for (bool dark : {false, true}) {
    DarkAppearance appearance(dark);
    auto pic = RenderControl(*b);
    EXPECT_EQ(pic->PixelAt(0, 0), BlueButton::NormalColor) << dark;
    EXPECT_EQ(pic->PixelAt(79, 25), BlueButton::NormalColor) << dark;
    Box text = BoundingBox(*pic, Bright);
    ASSERT_FALSE(text.Empty()) << "white caption, dark " << dark;
    // Half of the 80 pixel width, with 2 pixels of play for the glyphs' own margins.
    EXPECT_NEAR((text.left + text.right) / 2.0, 40, 2) << "centred across";
    EXPECT_LE(text.bottom, 19) << "baseline at 14 * 0.5 + 26 * 0.5 - 2 = 18";
    EXPECT_GE(text.bottom, 15);
  }
}

TEST_F(BlueButtonTest, AnEmptyCaptionIsAPlainFillAndAWideOneRunsOverBothEdges) {
  auto plain = Place("");
  auto pic = RenderControl(*plain);
  // An empty caption draws nothing, so all 2080 pixels must have the fill colour.
  EXPECT_EQ(CountPixels(*pic, [](const Color &c) { return c == BlueButton::NormalColor; }),
            80 * 26);
  // The text is wider than 30 pixels, so centring gives it a negative start and it is cut at both
  // edges.
  auto wide = Add<BlueButton>(10, 50, 30, 26);
  wide->Caption = "MMMMMMMMMMMMMMMM";
  auto wpic = RenderWhen(*wide, [](const platform::Picture &p) {
    return p.Width() == 30 && !BoundingBox(p, Bright).Empty();
  });
  Box text = BoundingBox(*wpic, Bright);
  EXPECT_LE(text.left, 1) << "runs off the left edge";
  EXPECT_GE(text.right, 28) << "and off the right edge";
}

TEST_F(BlueButtonTest, HoverRepaintsInTheLighterBlueAndBack) {
  auto b = Place("");
  platform::testing::MouseCrossing(*b, true);
  EXPECT_TRUE(b->Hover);
  EXPECT_TRUE(platform::testing::WaitForPixels(
      *b, [](const Color &c) { return c == BlueButton::HoverColor; }, 80 * 26));
  platform::testing::MouseCrossing(*b, false);
  EXPECT_FALSE(b->Hover);
  EXPECT_TRUE(platform::testing::WaitForPixels(
      *b, [](const Color &c) { return c == BlueButton::NormalColor; }, 80 * 26));
}

TEST_F(BlueButtonTest, APressRaisesActionOnceAndARightClickNothing) {
  auto b = Place("Go");
  platform::testing::MouseDown(*b, 20, 10);
  EXPECT_EQ(actions, 1) << "at the press, before the release";
  // Dragging and releasing after the press must not raise Action a second time.
  platform::testing::MouseMove(*b, 30, 12, true);
  platform::testing::MouseUp(*b, 30, 12);
  EXPECT_EQ(actions, 1);
  platform::testing::MouseDown(*b, 20, 10, 3);
  platform::testing::MouseUp(*b, 20, 10, 3);
  EXPECT_EQ(actions, 1) << "a contextual click";
  platform::testing::Click(*b, 5, 5);
  EXPECT_EQ(actions, 2);
}

} // namespace
