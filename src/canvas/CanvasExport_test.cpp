// The grid and link-chain layers, the flattened canvas and the picture files made from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "canvas/CanvasTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Picture.h"
#include "platform/io/FolderItem.h"
#include "platform/io/TextStream.h"
#include "testing/TestSupport.h"

using platform::Color;
using platform::Picture;
using platform::testing::CountPixels;
using platform::testing::SolidPicture;

namespace {

// Alpha counts transparency here: 255 is fully clear and 0 is opaque.
bool Clear(const Color &c) {
  return c.Alpha == 255;
}

const Color kCube(0, 0, 255), kSegment(255, 0, 0);

class CanvasExportTest : public CanvasTest {};

TEST_F(CanvasExportTest, GridLayerLinesAtEveryStepInTheirColours) {
  canvas->SetBounds(0, 0, 100, 60);
  canvas->SetGridCubeColor(kCube);
  canvas->SetGridSegmentColor(kSegment);
  auto grid = canvas->GridLayer();
  ASSERT_EQ(grid->Width(), 100);
  ASSERT_EQ(grid->Height(), 60);
  // Away from the crossings: lines at every multiple of 10, segment lines at 0 and 50.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) {
      // Crossings are skipped because their colour depends on which line was painted last; three
      // of them are checked separately after the loop.
      bool vertical = x % 10 == 0, horizontal = y % 10 == 0;
      if (vertical && horizontal)
        continue;
      Color want(0, 0, 0, 255);
      // With steps of 10 and a segment line at each fifth, x = 20 expects the cube colour and x =
      // 50 the segment colour.
      if (vertical)
        want = x % 50 == 0 ? kSegment : kCube;
      if (horizontal)
        want = y % 50 == 0 ? kSegment : kCube;
      ASSERT_EQ(grid->PixelAt(x, y), want) << x << "," << y;
    }
  EXPECT_EQ(grid->PixelAt(0, 0), kSegment);
  EXPECT_EQ(grid->PixelAt(50, 50), kSegment);
  // The vertical line at 90 comes after the horizontal one at 10.
  EXPECT_EQ(grid->PixelAt(90, 10), kCube);

  canvas->SetGridSegmentModularity(0);
  // With a modularity of 0 no line keeps the cube colour.
  EXPECT_EQ(CountPixels(*canvas->GridLayer(), platform::testing::Near(kCube, 0)), 0);

  canvas->SetGridSize(-5);
  // A negative size draws nothing, so all 6000 pixels stay clear.
  EXPECT_EQ(CountPixels(*canvas->GridLayer(), Clear), 100 * 60);
  canvas->SetGridSize(0);
  EXPECT_EQ(CountPixels(*canvas->GridLayer(), Clear), 0) << "a line on every pixel";
  // Asking for the layer changed the stored size from 0 to 1.
  EXPECT_EQ(canvas->GridSize(), 1);
}

TEST_F(CanvasExportTest, LinkChainLayerLineAndArrowHeads) {
  canvas->SetBounds(0, 0, 400, 300);
  // Without any chains the layer is still made at full canvas size, entirely clear.
  EXPECT_EQ(CountPixels(*canvas->LinkChainLayer(), Clear), 400 * 300);
  auto a = Add("a", 100, 50, 20, 20);
  auto b = Add("b", 300, 200, 20, 20);
  const Color ink(0, 160, 0);
  canvas->LinkChain(a, 1, b, 1, 4, ink, true, false);
  auto layer = canvas->LinkChainLayer();
  auto inked = [&](int x, int y) { return layer->PixelAt(x, y) == ink; };
  // The line runs from (98, 48) to (298, 198), the pen hanging right of and below its points.
  EXPECT_TRUE(inked(99, 49));
  // This is the middle of the line: halfway from 98 to 298 is 198, and halfway from 48 to 198 is
  // 123.
  EXPECT_TRUE(inked(198, 123));
  EXPECT_TRUE(inked(299, 199));
  // The pen is 4 wide and starts at 298, so it ends before 302, and 303 lies past it.
  EXPECT_FALSE(inked(303, 203));
  // The head (98, 48), (90, 48), (98, 40), up and left of the line's start.
  EXPECT_TRUE(inked(96, 46));
  EXPECT_TRUE(inked(97, 42));
  EXPECT_TRUE(inked(92, 47));
  // The slanted side joins (90, 48) and (98, 40), where x + y is 138. The inked (97, 42) sums to
  // 139 and is inside; (91, 41) sums to 132 and is outside, though it lies within the head's
  // bounding box. The two points after it lie above y = 40 and left of x = 90.
  EXPECT_FALSE(inked(91, 41));
  EXPECT_FALSE(inked(97, 38));
  EXPECT_FALSE(inked(88, 47));
  // No head at the far end, where Arrow2 is off.
  EXPECT_FALSE(inked(296, 192));
  int withOneHead = CountPixels(*layer, [&](const Color &c) { return c == ink; });

  // Anchors outside 1 to 16 put the end at (-h, -h), without a head.
  canvas->LinkChains[0].LinkPoint1 = 0;
  auto moved = canvas->LinkChainLayer();
  EXPECT_EQ(moved->PixelAt(0, 0), ink);
  // The head's old place is clear again, which shows that the head was left out and not just moved
  // along with a line still passing here.
  EXPECT_EQ(moved->PixelAt(96, 46), Color(0, 0, 0, 255));
  EXPECT_LT(CountPixels(*moved, [&](const Color &c) { return c == ink; }), withOneHead * 2);
}

TEST_F(CanvasExportTest, FlattenedImageLayersAndKinds) {
  canvas->SetBounds(0, 0, 200, 100);
  canvas->SetBackground(SolidPicture(50, 50, Color(200, 100, 0)));
  canvas->SetBackgroundColor(true); // the fill never shows in the flattened picture
  auto flat = canvas->FlattenedImage(true);
  ASSERT_TRUE(flat->HasAlphaChannel());
  EXPECT_EQ(flat->PixelAt(25, 25), Color(200, 100, 0));
  // The background keeps its own size in the top left corner: 20000 pixels less its 2500 leaves
  // 17500 clear.
  EXPECT_EQ(CountPixels(*flat, Clear), 200 * 100 - 50 * 50);

  canvas->SetFitBGToCanvas(true);
  flat = canvas->FlattenedImage(true);
  // Once fitted, the background covers the whole canvas and no clear pixel is left.
  EXPECT_EQ(CountPixels(*flat, Clear), 0);
  EXPECT_EQ(flat->PixelAt(190, 90), Color(200, 100, 0));

  canvas->SetFitBGToCanvas(false);
  canvas->SetBackground(nullptr);
  auto lower = Add("lower", 10, 10, 40, 40, Color(0, 0, 255));
  auto upper = Add("upper", 30, 30, 40, 40, Color(0, 255, 0));
  upper->SetVisible(false); // drawn all the same
  lower->SetWidth(80);      // scaled into its box
  canvas->LinkChain(upper, 1, lower, 4, 2, Color(255, 0, 0), false, false);
  canvas->SetShowLinkChains(true);
  // Selected on purpose, so that the checks after flattening can see the selection and each
  // object's own flag being cleared.
  canvas->SelectObject(0);
  flat = canvas->FlattenedImage(true);
  EXPECT_EQ(canvas->SelectedObject(), nullptr);
  for (auto &o : canvas->CanvasObjects)
    EXPECT_FALSE(o->Selected);
  // The box now runs from 10 to 90 across. At x = 80 the point is beyond the original right edge
  // of 50 and also beyond the upper object, which ends at 70.
  EXPECT_EQ(flat->PixelAt(80, 20), Color(0, 0, 255)) << "the wider box";
  EXPECT_EQ(flat->PixelAt(50, 50), Color(0, 255, 0)) << "the later object over the earlier";
  // This point lies in both boxes, so it also shows the hidden upper object painted over the lower
  // one.
  EXPECT_EQ(flat->PixelAt(40, 40), Color(0, 255, 0)) << "objects over the chain";
  EXPECT_EQ(flat->PixelAt(150, 80), Color(0, 0, 0, 255));

  auto opaque = canvas->FlattenedImage(false);
  EXPECT_FALSE(opaque->HasAlphaChannel());
  // Each pixel must be opaque, including those that no object covers.
  EXPECT_EQ(CountPixels(*opaque, [](const Color &c) { return c.Alpha != 0; }), 0);
  EXPECT_EQ(opaque->PixelAt(50, 50), Color(0, 255, 0));
}

TEST_F(CanvasExportTest, FlatteningFailsForSizesBeyondAPictureButStillDeselects) {
  Add("a", 0, 0, 10, 10);
  for (int width : {0, 40000}) {
    // Selected anew on each turn, because the flattening that fails also clears the selection.
    canvas->SelectObject(0);
    canvas->SetBounds(0, 0, width, 100);
    // The canvas itself accepts both widths; it is the picture that refuses them.
    ASSERT_EQ(canvas->Width(), width);
    EXPECT_THROW(canvas->FlattenedImage(true), platform::OutOfBoundsException) << width;
    EXPECT_EQ(canvas->SelectedObject(), nullptr);
  }
  canvas->SetBounds(0, 0, 300, 200);
  // The null end does no harm until the chain layer is painted, so the same canvas flattens with
  // chains hidden and throws with them shown.
  canvas->LinkChain(canvas->CanvasObjects[0], 1, nullptr, 1, 2, Color(0, 0, 0), false, false);
  canvas->SetShowLinkChains(false);
  EXPECT_NO_THROW(canvas->FlattenedImage(true));
  canvas->SetShowLinkChains(true);
  EXPECT_THROW(canvas->FlattenedImage(true), platform::NilObjectException);
}

// Gives the status from std::system, where 0 means success. A tool that is not installed gives a
// nonzero status, so the checks using it fail instead of being skipped.
int Shell(const std::string &command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

// The single quotes keep the shell from splitting a path at spaces or expanding characters such as
// $ in it.
std::string Quoted(const platform::FolderItem &f) {
  return "'" + f.NativePath() + "'";
}

TEST_F(CanvasExportTest, PictureFilesDecodeInOutsideTools) {
  Add("a", 20, 20, 60, 40, Color(255, 0, 0));
  // Half transparent, so the files are made from a picture that holds more than fully opaque and
  // fully clear colours.
  Add("b", 100, 50, 60, 40, Color(0, 0, 255, 128));
  ::testing::TempFolder tmp;
  auto f = [&](const char *name) { return tmp.Child(name); };
  ASSERT_TRUE(canvas->ExportPNG(f("a.png"), true));
  ASSERT_TRUE(canvas->ExportPNG(f("o.png"), false));
  ASSERT_TRUE(canvas->ExportJPG(f("a.jpg")));
  ASSERT_TRUE(canvas->ExportBMP(f("a.bmp")));
  ASSERT_TRUE(canvas->ExportGIF(f("a.gif")));
  ASSERT_TRUE(canvas->ExportTIFF(f("a.tif"), true));
  EXPECT_EQ(Shell("pngcheck " + Quoted(f("a.png"))), 0);
  EXPECT_EQ(Shell("pngcheck " + Quoted(f("o.png"))), 0);
  EXPECT_EQ(Shell("djpeg -outfile /dev/null " + Quoted(f("a.jpg"))), 0);
  EXPECT_EQ(Shell("tiffinfo -D " + Quoted(f("a.tif"))), 0);
  EXPECT_EQ(Shell("giftext " + Quoted(f("a.gif"))), 0);
  for (const char *name : {"a.png", "a.jpg", "a.bmp", "a.gif", "a.tif"})
    EXPECT_EQ(Shell("identify " + Quoted(f(name))), 0) << name;

  // What the files hold: with alpha, the uncovered canvas stays clear; the opaque kinds are
  // opaque everywhere.
  auto png = Picture::Open(f("a.png"));
  EXPECT_EQ(png->Width(), 300);
  EXPECT_EQ(png->PixelAt(5, 5).Alpha, 255);
  EXPECT_EQ(png->PixelAt(30, 30), Color(255, 0, 0));
  // The TIFF is left out because it was exported with alpha; its clear corner is checked below.
  for (const char *name : {"o.png", "a.jpg", "a.bmp", "a.gif"}) {
    auto p = Picture::Open(f(name));
    EXPECT_EQ(CountPixels(*p, [](const Color &c) { return c.Alpha != 0; }), 0) << name;
    // The point lies inside the first object's box. JPEG is lossy, so the colour is compared with
    // a tolerance of 30 for all four files.
    EXPECT_TRUE(platform::testing::Near(Color(255, 0, 0), 30)(p->PixelAt(30, 30))) << name;
  }
  auto gif = Picture::Open(f("a.gif"));
  EXPECT_EQ(gif->PixelAt(30, 30), Color(255, 0, 0)) << "few colours stay exact";
  auto tif = Picture::Open(f("a.tif"));
  EXPECT_EQ(tif->PixelAt(5, 5).Alpha, 255);

  // The unary plus turns each lambda without captures into a plain function pointer. The three
  // then share one type, which the braced list needs to be deduced.
  for (auto *unwritable :
       {+[](QRVAdvancedCanvas &c, const platform::FolderItem &d) { return c.ExportEMF(d, true); },
        +[](QRVAdvancedCanvas &c, const platform::FolderItem &d) { return c.ExportWMF(d, false); },
        +[](QRVAdvancedCanvas &c, const platform::FolderItem &d) {
          return c.ExportPICT(d, true);
        }}) {
    EXPECT_THROW(unwritable(*canvas, f("meta")), platform::UnsupportedOperationException);
    // The empty destination is checked before the format is refused, so it gives false and no
    // exception.
    EXPECT_FALSE(unwritable(*canvas, platform::FolderItem()));
  }
  EXPECT_FALSE(f("meta").Exists());
  // EXPECT_THROW does not hand over the exception, so its message is read here. If nothing were
  // thrown this block would pass silently; the loop above covers that case.
  try {
    canvas->ExportEMF(f("meta"), true);
  } catch (const platform::UnsupportedOperationException &e) {
    EXPECT_EQ(e.Message(), "EMF pictures cannot be written on this system.");
  }
}

TEST_F(CanvasExportTest, EmptyDestinationGivesFalseAfterDeselecting) {
  Add("a", 0, 0, 10, 10);
  // Add leaves the new object selected, and without that the deselecting check below would prove
  // nothing.
  ASSERT_TRUE(canvas->SelectedObject());
  EXPECT_FALSE(canvas->ExportPNG(platform::FolderItem(), true));
  // Checked right after the first export, which alone had a selection to clear.
  EXPECT_EQ(canvas->SelectedObject(), nullptr);
  EXPECT_FALSE(canvas->ExportJPG(platform::FolderItem()));
  EXPECT_FALSE(canvas->ExportBMP(platform::FolderItem()));
  EXPECT_FALSE(canvas->ExportGIF(platform::FolderItem()));
  EXPECT_FALSE(canvas->ExportTIFF(platform::FolderItem(), false));
}

// Makes a folder refuse new entries, for root too (which ignores permission bits).
class UnwritableFolder {
public:
  // An ordinary user is stopped by mode 0500, which removes write permission on the folder. Root
  // needs the immutable flag, and immutable_ records whether the file system accepted it.
  explicit UnwritableFolder(const platform::FolderItem &folder) : folder_(folder) {
    if (::geteuid() == 0)
      immutable_ = Shell("chattr +i " + Quoted(folder)) == 0;
    else
      Shell("chmod 0500 " + Quoted(folder));
  }
  // Restores the folder so that its contents can be removed again. The guard must therefore be
  // declared after the temporary folder, since locals are destroyed in reverse order.
  ~UnwritableFolder() {
    if (immutable_)
      Shell("chattr -i " + Quoted(folder_));
    else
      Shell("chmod 0700 " + Quoted(folder_));
  }
  // For an ordinary user the chmod is taken to have worked; only root's result is looked at.
  bool Holds() const { return ::geteuid() != 0 || immutable_; }

private:
  platform::FolderItem folder_;
  bool immutable_ = false;
};

TEST_F(CanvasExportTest, AFailedSaveKeepsTheOldFile) {
  Add("a", 0, 0, 10, 10);
  ::testing::TempFolder tmp;
  platform::FolderItem folder = tmp.Child("out");
  folder.CreateFolder();
  // The old files have to be written before the guard exists, because afterwards the folder takes
  // no new entries.
  for (const char *name : {"old.png", "old.gif", "old.xml"})
    platform::WriteTextFile(folder.Child(name), "the old content");
  UnwritableFolder guard(folder);
  // Without a folder that refuses, the saves would succeed and the expectations below would fail
  // for no fault of the canvas.
  if (!guard.Holds())
    GTEST_SKIP() << "this file system cannot refuse root";
  // The guard blocks new entries in the folder, not writing into files already there. An export
  // that overwrote the old file in place would not throw here and would lose its content.
  EXPECT_THROW(canvas->ExportPNG(folder.Child("old.png"), true), platform::IOException);
  EXPECT_THROW(canvas->ExportGIF(folder.Child("old.gif")), platform::IOException);
  EXPECT_THROW(canvas->SaveDesignerXML(folder.Child("old.xml")), platform::IOException);
  for (const char *name : {"old.png", "old.gif", "old.xml"})
    EXPECT_EQ(platform::ReadTextFile(folder.Child(name)), "the old content") << name;
}

} // namespace
