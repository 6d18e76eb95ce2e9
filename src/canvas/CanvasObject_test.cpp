/*
 * Pins how a single canvas object behaves when it is built directly rather than added to a canvas.
 * Width and height are taken from the picture on the first read and then kept, so the order of
 * picture, size and read calls in a test decides the numbers it expects. Image() composes the look
 * from the picture, caption or styled text, while Pic() gives what the object holds; comparing the
 * two tells a kept layout from a fresh one. Colour alpha counts transparency: 0 is opaque and 255
 * is clear.
 */
#include "canvas/CanvasObject.h"

#include <gtest/gtest.h>

#include "canvas/CanvasTestSupport.h"
#include "canvas/QRVLinkChain.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/DesktopContainer.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Label.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/StyledText.h"

using platform::Color;
using platform::Picture;
using platform::testing::Near;
using platform::testing::SolidPicture;

namespace {

// The match allows a tolerance of 10, and the default w and h of -1 take in the whole picture,
// which the 24 * 24 count further down relies on.
int Count(const Picture &p, const Color &c, int x = 0, int y = 0, int w = -1, int h = -1) {
  return platform::testing::CountPixels(p, Near(c, 10), x, y, w, h);
}

TEST(CanvasObjectTest, PlaceholderPictureAndSizeFallBack) {
  CanvasObject o;
  auto pic = o.Pic();
  EXPECT_EQ(pic->Width(), 24);
  EXPECT_EQ(pic->Height(), 24);
  EXPECT_EQ(pic->PixelAt(12, 12), Color(255, 0, 0));
  EXPECT_EQ(o.Pic(), pic) << "made once";
  EXPECT_EQ(o.Width(), 24);
  EXPECT_EQ(o.Height(), 24);
  o.SetPic(SolidPicture(80, 30, Color(0, 0, 0)));
  EXPECT_EQ(o.Width(), 24) << "the first read fixed the size";
  // Zero means "not set", so the next Width() reads 80 from the new picture. The height was not
  // cleared and stays at the placeholder's 24, which makes Bottom() 0 + 24.
  o.SetWidth(0);
  EXPECT_EQ(o.Width(), 80) << "a cleared size takes the picture's again";
  EXPECT_EQ(o.Right(), 80);
  EXPECT_EQ(o.Bottom(), 24);
}

TEST(CanvasObjectTest, GeometrySettersRefuseLockedAndPenDrawingObjects) {
  // Mode 0 is the one that accepts changes. Mode 1 is locked, and mode 2 has DrawingDisabled
  // false, which marks an object that the pen still draws. A refused SetWidth(70) leaves no size
  // behind, so Width() falls back to the picture's 10.
  for (int mode = 0; mode < 3; ++mode) {
    CanvasObject o;
    o.SetPic(SolidPicture(10, 10, Color(0, 0, 0)));
    o.Locked = mode == 1;
    o.DrawingDisabled = mode != 2;
    o.SetLeft(5);
    o.SetTop(6);
    o.SetWidth(70);
    o.SetHeight(80);
    bool takes = mode == 0;
    EXPECT_EQ(o.Left(), takes ? 5 : 0) << mode;
    EXPECT_EQ(o.Top(), takes ? 6 : 0) << mode;
    EXPECT_EQ(o.Width(), takes ? 70 : 10) << mode;
    EXPECT_EQ(o.Height(), takes ? 80 : 10) << mode;
  }
}

TEST(CanvasObjectTest, TextUnitMapsToTheFrameworksUnits) {
  CanvasObject o;
  EXPECT_EQ(o.TextUnit(), 0);
  EXPECT_EQ(o.StoredTextUnit(), 2) << "points";
  struct Case {
    int64_t unit;
    int stored;
  } cases[] = {{1, 1}, {2, 3}, {3, 4}, {0, 2}};
  // The stored number is not the unit plus a constant (0 gives 2, but 1 gives 1), so the getter
  // has to map back. Unit 0 comes last to show that it can be chosen again after another unit.
  for (Case c : cases) {
    o.SetTextUnit(c.unit);
    EXPECT_EQ(o.StoredTextUnit(), c.stored);
    EXPECT_EQ(o.TextUnit(), c.unit);
  }
  o.SetTextUnit(2);
  o.SetTextUnit(7);
  o.SetTextUnit(-1);
  EXPECT_EQ(o.TextUnit(), 2) << "other values are ignored";
}

TEST(CanvasObjectTest, SideLocksRecordTheirEdges) {
  CanvasObject o;
  o.SetPic(SolidPicture(50, 20, Color(0, 0, 0)));
  o.SetLeft(10);
  o.SetTop(7);
  // A lock records its edge from position and size: right is 10 + 50 = 60 and bottom is 7 + 20 =
  // 27. Unlocking puts the coordinate back to 0.
  o.SetLockRight(true);
  EXPECT_EQ(o.LockRightCoordinate, 60);
  o.SetLockBottom(true);
  o.SetLockLeft(true);
  o.SetLockTop(true);
  EXPECT_EQ(o.LockBottomCoordinate, 27);
  EXPECT_EQ(o.LockLeftCoordinate, 10);
  EXPECT_EQ(o.LockTopCoordinate, 7);
  o.SetLockRight(false);
  EXPECT_FALSE(o.LockRight());
  EXPECT_EQ(o.LockRightCoordinate, 0);
}

TEST(CanvasObjectTest, StyledTextIsKeptAsRTF) {
  CanvasObject o;
  EXPECT_EQ(o.StyledText()->Text(), "") << "no data: an empty text";
  EXPECT_THROW(o.SetStyledText(nullptr), platform::NilObjectException);
  o.SetStyledText(std::make_shared<platform::StyledText>());
  EXPECT_TRUE(o.RTFData().empty());
  EXPECT_FALSE(o.StyledTextChanged) << "a text without characters is ignored";

  auto st = std::make_shared<platform::StyledText>();
  st->SetText("one\n\ntwo\nthree");
  o.SetStyledText(st);
  EXPECT_TRUE(o.StyledTextChanged);
  EXPECT_EQ(o.StyledText()->Text(), "one\n\ntwo\nthree")
      << "paragraphs and empty ones survive the round trip";
  EXPECT_NE(o.StyledText(), o.StyledText()) << "a new text on every read";

  // A doubled paragraph mark is one; "\par" followed by "\pard" is two marks.
  struct Case {
    std::string rtf, want;
  } cases[] = {
      {"{\\rtf1 a\\par\\par b}", "a\nb"},        {"{\\rtf1 a\\par\\pard b}", "a\nb"},
      {"{\\rtf1 a\\par\\par\\pard b}", "a\nb"},  {"{\\rtf1 a\\par\n\\par b}", "a\n\nb"},
      {"{\\rtf1 a\\\\par\\par b}", "a\\par\nb"},
  };
  // In the fourth case a line break parts the two marks, so both count. In the last case the
  // doubled backslash is a literal one followed by the letters par; a plain search for two
  // adjacent marks would match there and lose the real paragraph.
  for (const Case &c : cases) {
    o.SetRTFData(c.rtf);
    EXPECT_EQ(o.StyledText()->Text(), c.want) << c.rtf;
  }
}

TEST(CanvasObjectTest, LinkChainDefaults) {
  QRVLinkChain c;
  EXPECT_EQ(c.LineThickness, 2);
  EXPECT_EQ(c.LineColor, Color(255, 0, 0));
  EXPECT_FALSE(c.Arrow1);
  EXPECT_FALSE(c.Arrow2);
  EXPECT_EQ(c.LinkPoint1, 0);
  EXPECT_EQ(c.LinkPoint2, 0);
  EXPECT_EQ(c.co1, nullptr);
  EXPECT_EQ(c.co2, nullptr);
}

TEST(CanvasObjectImageTest, PicturesAreCopiedAndFittedToTheDisplaySize) {
  CanvasObject blank;
  auto img = blank.Image();
  EXPECT_EQ(img->Width(), 24);
  EXPECT_EQ(Count(*img, Color(255, 0, 0)), 24 * 24) << "the red placeholder";

  CanvasObject o;
  auto pic = SolidPicture(100, 50, Color(0, 0, 200));
  o.SetPic(pic);
  // Only the width is set, so the height still comes from the picture's 50 and the stretch is not
  // proportional.
  o.SetWidth(200);
  img = o.Image();
  EXPECT_EQ(img->Width(), 200);
  EXPECT_EQ(img->Height(), 50);
  EXPECT_EQ(Count(*img, Color(0, 0, 200)), 200 * 50) << "stretched over all of it";
  EXPECT_EQ(o.Pic()->Width(), 100) << "the object's own picture keeps its size";
  EXPECT_NE(o.Pic(), pic) << "replaced by a copy";

  // Disabled: the disabled picture when there is one, else the same look.
  o.SetEnabled(false);
  EXPECT_EQ(Count(*o.Image(), Color(0, 0, 200)), 200 * 50);
  o.DisabledImage = SolidPicture(100, 50, Color(128, 128, 128));
  EXPECT_EQ(Count(*o.Image(), Color(128, 128, 128)), 200 * 50);
  o.SetEnabled(true);
  EXPECT_EQ(Count(*o.Image(), Color(0, 0, 200)), 200 * 50) << "the disabled look was not kept";
}

TEST(CanvasObjectImageTest, CaptionsSitOnTheMiddleBaseline) {
  struct Case {
    bool hasImage;
  } cases[] = {{true}, {false}};
  for (Case c : cases) {
    CanvasObject o;
    // The picture starts out clear, so an opaque pixel in the result belongs to the caption.
    o.SetPic(std::make_shared<Picture>(100, 40));
    o.HasImage = c.hasImage;
    o.Caption = "Wide";
    o.Font = "Sans";
    o.TextSize = 12;
    o.TextColor = Color(0, 0, 0);
    auto img = o.Image();
    ASSERT_EQ(img->Width(), 100);
    ASSERT_EQ(img->Height(), 40);
    // This picture only lends a Graphics for measuring the text in the caption's font and size;
    // its own 4 x 4 pixels play no part.
    Picture scratch(4, 4);
    platform::Graphics &g = scratch.Graphics();
    g.SetFontName("Sans");
    g.SetFontSize(12);
    int tw = static_cast<int>(g.TextWidth("Wide"));
    int baseline = 20 + 6; // h x 0.5 + size x 0.5
    int left = c.hasImage ? (100 - tw) / 2 : 1;
    auto ink = [&](int x, int y, int w, int h) {
      return platform::testing::CountPixels(
          *img, [](const Color &p) { return p.Alpha < 128; }, x, y, w, h);
    };
    EXPECT_GT(ink(0, 0, 100, baseline), 20) << "the caption stands on its baseline";
    // The baseline is at 26, and a margin of 5 pixels is left under it, so the rows 31 to 39 have
    // to be clear.
    EXPECT_LE(ink(0, baseline + 5, 100, 40 - baseline - 5), 0) << "no descenders in \"Wide\"";
    EXPECT_EQ(ink(0, 0, std::max(0, left - 1), 40), 0) << "nothing left of the caption";
    EXPECT_GT(ink(left, 0, 8, 40), 0) << "the caption starts at " << left;
    EXPECT_EQ(o.Pic()->Width(), 100) << "a captioned object's picture is never written";
  }
}

TEST(CanvasObjectImageTest, StyledTextIsLaidOutOnceUntilChangedOrResized) {
  CanvasObject o;
  o.SetPic(std::make_shared<Picture>(120, 40));
  auto st = std::make_shared<platform::StyledText>();
  st->SetText("styled words");
  st->SetSize(0, 100, 12);
  o.SetStyledText(st);
  auto first = o.Image();
  EXPECT_FALSE(o.StyledTextChanged);
  EXPECT_EQ(o.Pic(), first) << "the layout is kept in the picture";
  EXPECT_GT(platform::testing::CountPixels(*first, [](const Color &c) { return c.Alpha < 128; }),
            20);
  // A mark on the kept layout survives a read of the same size: no new layout.
  o.Pic()->SetPixelAt(119, 39, Color(0, 255, 0));
  EXPECT_EQ(o.Image()->PixelAt(119, 39), Color(0, 255, 0));
  // Resized: laid out again at the new size.
  o.SetWidth(200);
  auto resized = o.Image();
  EXPECT_EQ(resized->Width(), 200);
  // Alpha 255 is fully clear: the green mark is gone because the text was drawn anew and the old
  // layout was not carried over.
  EXPECT_EQ(resized->PixelAt(119, 39).Alpha, 255);
}

class CanvasObjectControlTest : public CanvasTest {};

TEST_F(CanvasObjectControlTest, EmbeddedControlsRideOnTheObject) {
  CanvasObject o;
  o.SetPic(SolidPicture(10, 10, Color(0, 0, 0)));
  // No control is attached yet. The setter stores the offset first and then fails, so a caller
  // that catches the exception still finds 30.
  EXPECT_THROW(o.SetEmbeddedControlTop(30), platform::NilObjectException);
  EXPECT_EQ(o.EmbeddedControlTop(), 30) << "stored before it fails";
  auto label = std::make_shared<platform::Label>();
  auto box = std::make_shared<platform::DesktopContainer>();
  o.EmbeddedControl = label;
  o.EmbeddedContainer = box;
  o.SetEmbeddedControlTop(30);
  o.SetEmbeddedControlLeft(4);
  o.SetEmbeddedControlWidth(50);
  // The control stands at the object's position plus its offset: 100 + 30 = 130 and 20 + 4 = 24.
  // The container takes the object's own top, 100, with no offset.
  o.SetTop(100);
  o.SetLeft(20);
  EXPECT_EQ(label->Top(), 130);
  EXPECT_EQ(label->Left(), 24);
  EXPECT_EQ(label->Width(), 50);
  EXPECT_EQ(box->Top(), 100);
  o.SetEnabled(false);
  o.SetVisible(false);
  EXPECT_FALSE(label->Enabled());
  EXPECT_FALSE(box->Enabled());
  EXPECT_FALSE(box->Visible());
  o.Locked = true;
  // Had the refused move reached the control, the label would stand at 5 + 30 = 35.
  o.SetTop(5);
  EXPECT_EQ(label->Top(), 130) << "a locked object does not move its control";
}

} // namespace
