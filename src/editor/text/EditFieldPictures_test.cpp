/*
 * Checks how a strip picture is split into a picture and its mask, first with a strip drawn by the
 * test and then with the editor's own gutter strips. The drawn strip has known colours, so single
 * pixels can be tested; the loaded strips are tested by size, by being kept between calls, and by
 * having both shown and clear pixels.
 */
#include <gtest/gtest.h>

#include "editor/text/EditFieldGlobals.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "testing/TestSupport.h"

namespace {

using platform::Color;
using platform::Picture;

// Opaque where the picture shows; fully clear where its mask is white.
bool Shows(const Picture &p, int x, int y) {
  // Alpha counts transparency here, so 0 is opaque and 255 is fully clear.
  return p.PixelAt(x, y).Alpha == 0;
}
bool Clear(const Picture &p, int x, int y) {
  return p.PixelAt(x, y).Alpha == 255;
}

TEST(GutterPictures, MaskedPictureTakesTheLeftHalfAndTheRightHalfAsMask) {
  testing::InitRuntimeOnce();
  EXPECT_EQ(EditFieldGlobals::loadMaskedPicture(nullptr), nullptr);
  // A strip 33 wide: red picture, mask white on its top rows and black below.
  auto strip = std::make_shared<Picture>(33, 10);
  auto &g = strip->Graphics();
  g.SetDrawingColor(Color(255, 0, 0));
  g.FillRectangle(0, 0, 16.5, 10);
  g.SetDrawingColor(Color(255, 255, 255));
  g.FillRectangle(16.5, 0, 16.5, 5);
  g.SetDrawingColor(Color(0, 0, 0));
  g.FillRectangle(16.5, 5, 16.5, 5);
  auto picture = EditFieldGlobals::loadMaskedPicture(strip);
  ASSERT_TRUE(picture);
  // Half of 33 is 16.5, and the picture's width is cut down to 16.
  EXPECT_EQ(picture->Width(), 16);
  EXPECT_EQ(picture->Height(), 10);
  // Row 1 lies under the white mask rows 0 to 4, row 8 under the black rows 5 to 9.
  EXPECT_TRUE(Clear(*picture, 8, 1));
  EXPECT_TRUE(Shows(*picture, 8, 8));
  Color shown = picture->PixelAt(3, 8);
  EXPECT_EQ(shown.Red, 255);
  EXPECT_EQ(shown.Green, 0);
}

TEST(GutterPictures, TheFiveStripsLoadAndAreKept) {
  testing::InitRuntimeOnce();
  for (auto get : {&EditFieldGlobals::bookmarksimg, &EditFieldGlobals::blockEndMarker,
                   &EditFieldGlobals::blockFoldedMarker, &EditFieldGlobals::blockFoldedTrailMarker,
                   &EditFieldGlobals::blockStartMarker}) {
    auto strip = get();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip, get()); // loaded once, kept
    auto picture = EditFieldGlobals::loadMaskedPicture(strip);
    ASSERT_TRUE(picture);
    // Doubling gives back the exact strip width, so these strips must be an even number of pixels
    // wide.
    EXPECT_EQ(picture->Width() * 2, strip->Width());
    // Each picture shows something and leaves its corner clear.
    bool any = false;
    for (int y = 0; y < picture->Height(); ++y)
      for (int x = 0; x < picture->Width(); ++x)
        any = any || Shows(*picture, x, y);
    EXPECT_TRUE(any);
    EXPECT_TRUE(Clear(*picture, picture->Width() - 1, picture->Height() - 1));
  }
  auto trail = EditFieldGlobals::BlockFoldedTrailImage();
  ASSERT_TRUE(trail);
  EXPECT_EQ(trail, EditFieldGlobals::BlockFoldedTrailImage());
  EXPECT_EQ(trail->Width(), EditFieldGlobals::blockFoldedTrailMarker()->Width() / 2);
  EXPECT_TRUE(Shows(*trail, 6, 5)); // a dot of the three
}

} // namespace
