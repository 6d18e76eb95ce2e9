// The canvas painted into a picture, its pixels checked.
#include <gtest/gtest.h>

#include "canvas/CanvasTestSupport.h"
#include "canvas/QRVAdvancedCanvas.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PixelChecks.h"

using platform::Color;
using platform::Picture;
using platform::testing::SolidPicture;
using Access = QRVAdvancedCanvasTestAccess;

namespace {

const Color kOutline(0, 111, 194), kHandleLine(0, 64, 128), kHandleFill(138, 197, 194);

// Alpha runs as transparency here: 0 is fully painted and 255, which Clear looks for, is
// untouched. Each colour channel may differ by 2.
bool Is(const Picture &p, int x, int y, const Color &c) {
  Color got = p.PixelAt(x, y);
  return got.Alpha == 0 && std::abs(got.Red - c.Red) <= 2 && std::abs(got.Green - c.Green) <= 2 &&
         std::abs(got.Blue - c.Blue) <= 2;
}

bool Clear(const Picture &p, int x, int y) {
  return p.PixelAt(x, y).Alpha == 255;
}

int CountColor(const Picture &p, const Color &c) {
  return platform::testing::CountPixels(p, platform::testing::Near(c, 3));
}

class PaintTest : public CanvasTest {};

TEST_F(PaintTest, BackgroundFillAndPicture) {
  auto pic = Paint();
  EXPECT_EQ(pic->Width(), 300);
  EXPECT_TRUE(Clear(*pic, 150, 100)) << "without fill and background nothing is painted";

  canvas->SetBackgroundColor(true);
  canvas->SetBackgroundFillColor(Color(250, 240, 0));
  canvas->SetBackground(SolidPicture(100, 50, Color(0, 0, 200)));
  pic = Paint();
  // The 100 x 50 picture is drawn at (0, 0) in its own size, so (99, 49) is its last pixel and
  // column 100 already shows the fill.
  EXPECT_TRUE(Is(*pic, 99, 49, Color(0, 0, 200)));
  EXPECT_TRUE(Is(*pic, 100, 49, Color(250, 240, 0))) << "the fill shows around the picture";
  EXPECT_TRUE(Is(*pic, 299, 199, Color(250, 240, 0)));

  canvas->SetFitBGToCanvas(true);
  pic = Paint();
  // Every one of the 300 x 200 pixels must match, so neither the fill nor the black base of the
  // fitted picture may show at an edge.
  EXPECT_EQ(CountColor(*pic, Color(0, 0, 200)), 300 * 200) << "stretched over the canvas";
  EXPECT_EQ(canvas->Buffer->Width(), 300);
}

TEST_F(PaintTest, GridWithSegmentLines) {
  canvas->SetWidth(100);
  canvas->SetHeight(60);
  const Color cube(200, 0, 0), segment(0, 0, 200);
  canvas->SetGridCubeColor(cube);
  canvas->SetGridSegmentColor(segment);
  canvas->SetGridVisible(true);
  auto pic = Paint();
  // Column 5 lies between vertical lines, so whatever is painted there comes from a horizontal
  // one. The default size of 10 and modularity of 50 are assumed: lines at each tenth row, segment
  // lines at 0 and 50.
  for (int p = 0; p < 60; ++p) {
    bool line = p % 10 == 0;
    EXPECT_EQ(!Clear(*pic, 5, p), line) << "row " << p;
  }
  for (int p : {0, 50})
    EXPECT_TRUE(Is(*pic, 5, p, segment)) << p;
  for (int p : {10, 20, 30, 40})
    EXPECT_TRUE(Is(*pic, 5, p, cube)) << p;
  for (int p = 0; p < 100; ++p)
    EXPECT_EQ(!Clear(*pic, p, 5), p % 10 == 0) << "column " << p;
  EXPECT_TRUE(Is(*pic, 50, 5, segment));
  EXPECT_TRUE(Is(*pic, 90, 5, cube));

  canvas->SetGridSegmentModularity(0);
  pic = Paint();
  EXPECT_EQ(CountColor(*pic, cube), 0) << "modularity 0: every line is a segment line";

  canvas->SetGridSize(0);
  pic = Paint();
  // Painting itself changed the setting: PaintGrid stores 1 in place of 0.
  EXPECT_EQ(canvas->GridSize(), 1);
  EXPECT_EQ(CountColor(*pic, segment), 100 * 60) << "a line at every pixel";

  // A negative size returns before the first step, so even the lines at 0 are missing.
  canvas->SetGridSize(-10);
  pic = Paint();
  EXPECT_EQ(CountColor(*pic, segment), 0) << "a negative spacing draws no grid";
}

TEST_F(PaintTest, ObjectsInPaintOrderAndHiddenOnesSkipped) {
  Add("low", 10, 10, 40, 40, Color(200, 0, 0));
  auto high = Add("high", 30, 30, 40, 40, Color(0, 150, 0));
  auto hidden = Add("hidden", 100, 100, 20, 20, Color(0, 0, 200));
  // An added object starts out selected, and its marks would be painted along with it.
  canvas->DeselectAll();
  hidden->SetVisible(false);
  auto pic = Paint();
  EXPECT_TRUE(Is(*pic, 10, 10, Color(200, 0, 0)));
  EXPECT_TRUE(Is(*pic, 40, 40, Color(0, 150, 0))) << "the later object lies on top";
  // 30 + 40 - 1 = 69 is the last row and column of the upper object; 70 is the first outside.
  EXPECT_TRUE(Is(*pic, 69, 69, Color(0, 150, 0)));
  EXPECT_TRUE(Clear(*pic, 70, 70));
  EXPECT_TRUE(Clear(*pic, 105, 105)) << "hidden";
  EXPECT_TRUE(Clear(*pic, 9, 9)) << "no selection marks on unselected objects";
  (void)high;
}

TEST_F(PaintTest, SelectionOutlineAndHandles) {
  // Selected at (100, 50), 40 x 20, default appearance.
  auto o = Add("o", 100, 50, 40, 20, Color(255, 255, 0));
  auto pic = Paint();
  // Outline (99, 49, 43, 23) with a 2-pixel pen.
  // (The corners lie under the corner handles, drawn after the outline.)
  for (auto [x, y] : {std::pair{100, 50}, {120, 49}, {120, 71}, {99, 60}, {141, 60}})
    EXPECT_TRUE(Is(*pic, x, y, kOutline)) << x << "," << y;
  // The 2-pixel pen covers columns 99 and 100 on the left, so the picture is first seen at 101.
  EXPECT_TRUE(Is(*pic, 101, 51, Color(255, 255, 0))) << "the picture inside the outline";
  // Handle squares: 6 x 6 outlined, 4 x 4 filled one pixel inside.
  struct Square {
    // The squares' top left corners, from the offsets in Draw: handle 5 is at 100 + 20 - 3 = 117
    // and 50 - 8 = 42, handle 7 at 100 + 40 + 2 = 142 and 50 + 10 - 3 = 57.
    int handle, x, y;
  } squares[] = {{1, 94, 44},  {6, 93, 57},  {3, 94, 70},  {5, 117, 42},
                 {2, 141, 44}, {7, 142, 57}, {4, 141, 70}, {8, 117, 72}};
  for (Square s : squares) {
    EXPECT_TRUE(Is(*pic, s.x + 2, s.y + 2, kHandleFill)) << "handle " << s.handle;
    EXPECT_TRUE(Is(*pic, s.x + 4, s.y + 4, kHandleFill)) << "handle " << s.handle;
    // The outline spans columns 99 to 141 and rows 49 to 71. The four corner squares touch that
    // box, 94 + 5 = 99 for handle 1, so only the four middle ones must show the plain border
    // colour here.
    bool coveredByOutline = s.y + 5 >= 49 && s.y <= 71 && s.x + 5 >= 99 && s.x <= 141;
    if (!coveredByOutline) {
      EXPECT_TRUE(Is(*pic, s.x, s.y, kHandleLine)) << "handle " << s.handle;
    }
    EXPECT_TRUE(Is(*pic, s.x + 5, s.y + 5, kHandleLine) || Is(*pic, s.x + 5, s.y + 5, kOutline))
        << "handle " << s.handle;
  }
  EXPECT_TRUE(Clear(*pic, 92, 42));

  // With the aspect ratio kept only the corners appear.
  o->MaintainAspectRatio = true;
  pic = Paint();
  // (119, 44) lay inside the square of handle 5, columns 117 to 122, and (95, 60) inside that of
  // handle 6, columns 93 to 98.
  EXPECT_TRUE(Clear(*pic, 119, 44)) << "no top-middle handle";
  EXPECT_TRUE(Clear(*pic, 95, 60)) << "no left-middle handle";
  EXPECT_TRUE(Is(*pic, 96, 46, kHandleFill));
  o->MaintainAspectRatio = false;

  // An odd width puts the middle handles on half pixels: 117.5 spreads over two columns.
  o->SetWidth(41);
  pic = Paint();
  EXPECT_FALSE(Is(*pic, 117, 44, kHandleLine)) << "no crisp left edge at 117";
  EXPECT_FALSE(Clear(*pic, 123, 44)) << "the square reaches into column 123";
  o->SetWidth(40);

  // Handle pictures replace the squares.
  canvas->SetHandleImage(SolidPicture(8, 8, Color(0, 200, 0)));
  pic = Paint();
  // Each spot is where an 8 x 8 picture starts: handle 1 at 100 - 8 = 92 and 50 - 8 = 42, handle 6
  // at 100 - 8 - 1 = 91 and 50 + 10 - 4 = 56.
  struct Spot {
    int x, y;
  } spots[] = {{92, 42}, {91, 56}, {92, 70}, {116, 41}, {141, 42}, {141, 56}, {141, 70}, {116, 71}};
  for (Spot s : spots)
    EXPECT_TRUE(Is(*pic, s.x + 4, s.y + 4, Color(0, 200, 0)) ||
                Is(*pic, s.x + 4, s.y + 4, kOutline))
        << s.x << "," << s.y;
  EXPECT_TRUE(Is(*pic, 92, 42, Color(0, 200, 0)));
  EXPECT_EQ(CountColor(*pic, kHandleFill), 0) << "no squares";
  canvas->SetHandleImage(nullptr);
  EXPECT_GT(CountColor(*Paint(), kHandleFill), 0) << "back to squares";
}

TEST_F(PaintTest, InvisibleMarksRoundedOutlineAndLockMark) {
  auto o = Add("o", 100, 50, 40, 20, Color(255, 255, 0));
  canvas->SetRoundedOutline(true);
  canvas->SetHandlesInvisible(true);
  auto pic = Paint();
  EXPECT_TRUE(Clear(*pic, 99, 49)) << "the rounded outline leaves the corner";
  EXPECT_TRUE(Is(*pic, 120, 49, kOutline));

  canvas->SetOutlineInvisible(true);
  canvas->SetHandlesInvisible(true);
  // The lock mark needs four things at once: the object selected, mShowLock, Locked and a
  // LockImage. Only Locked is still false at the first check.
  canvas->SetShowLock(true);
  canvas->LockImage = SolidPicture(5, 5, Color(200, 0, 200));
  pic = Paint();
  EXPECT_EQ(CountColor(*pic, kOutline) + CountColor(*pic, kHandleFill), 0);
  EXPECT_TRUE(Clear(*pic, 143, 73)) << "not locked: no lock mark";
  canvas->LockObject(o);
  pic = Paint();
  // The mark starts at 100 + 40 + 3 = 143 and 50 + 20 + 3 = 73; being 5 x 5 it ends at (147, 77).
  EXPECT_TRUE(Is(*pic, 143, 73, Color(200, 0, 200)));
  EXPECT_TRUE(Is(*pic, 147, 77, Color(200, 0, 200)));
  EXPECT_TRUE(Clear(*pic, 142, 72));
}

TEST_F(PaintTest, LinkChainsWithArrowHeads) {
  auto a = Add("a", 20, 20, 40, 40, Color(230, 230, 230));
  auto b = Add("b", 160, 20, 40, 40, Color(230, 230, 230));
  canvas->DeselectAll();
  // Right middle of a (60, 40) to left middle of b (160, 40), 2 pixels wide (h = 1).
  canvas->LinkChain(a, 7, b, 6, 2, Color(0, 0, 255), false, true);
  EXPECT_TRUE(Clear(*Paint(), 100, 40)) << "chains are hidden until shown";
  canvas->SetShowLinkChains(true);
  auto pic = Paint();
  // The ends move up by h, from y = 40 to 39, and the 2-pixel pen fills rows 39 and 40.
  EXPECT_TRUE(Is(*pic, 100, 39, Color(0, 0, 255)));
  EXPECT_TRUE(Is(*pic, 100, 40, Color(0, 0, 255)));
  EXPECT_TRUE(Clear(*pic, 100, 38));
  EXPECT_TRUE(Clear(*pic, 100, 41));
  // The arrow head of anchor 6 points at (159, 39) from the left: corners (153, 33), (153, 45).
  EXPECT_TRUE(Is(*pic, 155, 37, Color(0, 0, 255)));
  EXPECT_TRUE(Is(*pic, 155, 41, Color(0, 0, 255)));
  EXPECT_TRUE(Is(*pic, 157, 39, Color(0, 0, 255)));
  EXPECT_TRUE(Clear(*pic, 155, 47));
  // No arrow head at the start.
  EXPECT_TRUE(Is(*pic, 58, 35, Color(230, 230, 230)));

  // An anchor outside 1 to 16 puts that end at (-h, -h) and draws no head.
  canvas->LinkChains.clear();
  canvas->LinkChain(a, 99, b, 6, 2, Color(0, 0, 255), true, false);
  pic = Paint();
  EXPECT_GT(pic->PixelAt(1, 1).Blue, 100) << "the line starts at the corner";
}

TEST_F(PaintTest, AFailureEndsThePassSilently) {
  canvas->SetBackgroundColor(true);
  canvas->SetGridVisible(true);
  Add("o", 100, 50, 20, 20, Color(0, 200, 0));
  // Captured by reference, so one handler can fail in the first paint and return normally in the
  // second.
  bool fail = true;
  canvas->PaintToBack = [&](platform::Graphics &, const QRVAdvancedCanvas::Areas &) {
    if (fail)
      throw platform::RuntimeException("broken handler");
  };
  auto pic = Paint();
  EXPECT_TRUE(Is(*pic, 5, 5, Color(255, 255, 255))) << "what came before stays";
  EXPECT_TRUE(Is(*pic, 0, 0, Color(255, 255, 255))) << "no grid";
  EXPECT_TRUE(Is(*pic, 115, 65, Color(255, 255, 255))) << "no objects";
  fail = false;
  pic = Paint();
  EXPECT_TRUE(Is(*pic, 115, 65, Color(0, 200, 0)));
  EXPECT_FALSE(Is(*pic, 0, 0, Color(255, 255, 255)));

  // A link chain without its object ends the pass there.
  QRVLinkChain broken;
  // A real anchor number makes the look-up use the object, which is absent here; the exception
  // leaves before the object loop, so the object's spot stays white.
  broken.LinkPoint1 = broken.LinkPoint2 = 1;
  canvas->LinkChains.push_back(broken);
  canvas->SetShowLinkChains(true);
  pic = Paint();
  EXPECT_TRUE(Is(*pic, 115, 65, Color(255, 255, 255)));
}

TEST_F(PaintTest, PaintEventsWrapTheObjects) {
  // The object covers the whole canvas, so the red of the back layer would show anywhere it was
  // painted too late.
  Add("o", 0, 0, 300, 200, Color(0, 200, 0));
  canvas->PaintToBack = [&](platform::Graphics &g, const QRVAdvancedCanvas::Areas &areas) {
    canvas->Log("PaintToBack");
    EXPECT_FALSE(areas.empty());
    g.SetDrawingColor(Color(255, 0, 0));
    g.FillRectangle(0, 0, 300, 200);
  };
  canvas->PaintToFront = [&](platform::Graphics &g, const QRVAdvancedCanvas::Areas &) {
    canvas->Log("PaintToFront");
    g.SetDrawingColor(Color(0, 0, 255));
    g.FillRectangle(0, 0, 10, 10);
  };
  auto pic = Paint();
  EXPECT_EQ(canvas->Take(), (Events{"PaintToBack", "PaintToFront"}));
  EXPECT_TRUE(Is(*pic, 150, 100, Color(0, 200, 0))) << "objects over the back layer";
  EXPECT_TRUE(Is(*pic, 5, 5, Color(0, 0, 255))) << "the front layer over the objects";
}

TEST_F(PaintTest, ResizePreviewIsDrawnRecordedAndReported) {
  // The object at (100, 50), 40 x 20; the press recorded its left and top.
  struct Case {
    int64_t handle, nextX, nextY;
    std::vector<int64_t> want; // left, top, width, height
  } cases[] = {
      {1, 90, 40, {90, 40, 50, 30}},   {2, 160, 45, {100, 45, 60, 25}},
      {2, 80, 45, {80, 45, 20, 25}},   {3, 95, 90, {95, 50, 45, 40}},
      {4, 150, 80, {100, 50, 50, 30}}, {5, 0, 30, {100, 30, 40, 40}},
      {6, 80, 0, {80, 50, 60, 20}},    {7, 170, 0, {100, 50, 70, 20}},
      {7, 90, 0, {100, 50, -10, 20}},  {8, 0, 95, {100, 50, 40, 45}},
      {9, 10, 10, {0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    // A new canvas per case keeps the logged events and the recorded preview of one handle out of
    // the next.
    canvas = std::make_shared<RecordingCanvas>();
    canvas->SetBounds(0, 0, 300, 200);
    auto o = Add("o", 100, 50, 40, 20, Color(255, 255, 0));
    // The values are the handle, the recorded left and top, then the current point. For handle 3
    // with (95, 90): left 95, width 40 + 100 - 95 = 45, top min(50, 90) = 50, height 90 - 50 = 40.
    Access::StartResize(*canvas, {c.handle, 100, 50, c.nextX, c.nextY});
    auto pic = Paint();
    EXPECT_EQ(Access::Preview(*canvas), c.want) << "handle " << c.handle;
    auto w = c.want;
    EXPECT_EQ(canvas->Take(),
              (Events{"ObjectResizing o " + std::to_string(w[0]) + " " + std::to_string(w[1]) +
                      " " + std::to_string(w[2]) + " " + std::to_string(w[3])}));
    // Handle 7 dragged left of the object gives width -10 and handle 9 an empty rectangle; neither
    // has an edge to look for.
    if (w[2] > 0 && w[3] > 0) {
      EXPECT_TRUE(Is(*pic, static_cast<int>(w[0]), static_cast<int>(w[1] + w[3] / 2), kHandleFill))
          << "the preview's left edge, handle " << c.handle;
      EXPECT_TRUE(Is(*pic, static_cast<int>(w[0] + w[2] - 1), static_cast<int>(w[1] + w[3] / 2),
                     kHandleFill) ||
                  Is(*pic, static_cast<int>(w[0] + w[2] - 1), static_cast<int>(w[1] + w[3] / 2),
                     kHandleLine))
          << "the preview's right edge, handle " << c.handle;
    }
    EXPECT_EQ(o->Left(), 100) << "the object does not change during the drag";
  }

  // The aspect ratio sets the width from the height.
  for (auto [ratio, width] : {std::pair{2.0, 90}, {1.5, 67}}) {
    canvas = std::make_shared<RecordingCanvas>();
    auto o = Add("o", 100, 50, 40, 20);
    o->MaintainAspectRatio = true;
    o->OriginalRatio = ratio;
    // Handle 8 gives height 95 - 50 = 45. The width then comes from the ratio: 45 * 2.0 = 90, and
    // 45 * 1.5 = 67.5 is cut to 67.
    Access::StartResize(*canvas, {8, 100, 50, 0, 95});
    Paint();
    EXPECT_EQ(Access::Preview(*canvas), (std::vector<int64_t>{100, 50, width, 45}));
  }

  // A locked selected object shows no preview.
  canvas = std::make_shared<RecordingCanvas>();
  auto locked = Add("o", 100, 50, 40, 20);
  locked->Locked = true;
  Access::StartResize(*canvas, {4, 100, 50, 150, 80});
  Paint();
  // The locked object returns before anything is recorded, so the new canvas still holds its
  // initial zeros and logs no event.
  EXPECT_EQ(Access::Preview(*canvas), (std::vector<int64_t>{0, 0, 0, 0}));
  EXPECT_TRUE(canvas->Take().empty());
}

TEST_F(PaintTest, AlignmentGuidesWhileTheButtonIsDown) {
  const Color red(255, 0, 0);
  // S at (50, 40) 20 x 20; O's top lines up with S's top, O's left with S's right.
  auto other = Add("O", 70, 40, 30, 50, Color(240, 240, 240));
  // Added last, so S is the selected object and O the one it is compared with.
  auto s = Add("S", 50, 40, 20, 20, Color(240, 240, 240));
  auto pic = Paint();
  EXPECT_EQ(CountColor(*pic, red), 0) << "the button is up";

  Access::SetMouseDown(*canvas, true);
  pic = Paint();
  // Checked far from both objects, since a guide runs across the whole canvas and the selection
  // marks lie close to S.
  EXPECT_TRUE(Is(*pic, 250, 40, red)) << "horizontal guide at the shared top";
  EXPECT_TRUE(Is(*pic, 70, 150, red)) << "vertical guide at S's right = O's left";
  EXPECT_TRUE(Clear(*pic, 250, 41));
  EXPECT_TRUE(Clear(*pic, 60, 150)) << "S's centre lines up with nothing";

  // Hidden objects still make guides; the canvas centre makes one on an even size.
  other->SetVisible(false);
  s->SetLeft(140); // centreX 150 = 300 / 2
  pic = Paint();
  EXPECT_TRUE(Is(*pic, 150, 190, red));
  EXPECT_TRUE(Is(*pic, 250, 40, red)) << "the hidden object's top";
  // 301 * 0.5 is 150.5, which no whole centre can equal.
  canvas->SetWidth(301);
  pic = Paint();
  EXPECT_TRUE(Clear(*pic, 150, 190)) << "an odd width has no whole centre";

  canvas->SetAlignmentThickness(3);
  pic = Paint();
  EXPECT_TRUE(Is(*pic, 250, 42, red)) << "a pen of 3 covers rows 40 to 42";
  EXPECT_TRUE(Clear(*pic, 250, 43));

  canvas->SetAlignmentsVisible(false);
  EXPECT_EQ(CountColor(*Paint(), red), 0);
  canvas->SetAlignmentsVisible(true);
  s->Locked = true;
  EXPECT_EQ(CountColor(*Paint(), red), 0) << "a locked object shows no guides";
  s->Locked = false;
  canvas->DeselectAll();
  EXPECT_EQ(CountColor(*Paint(), red), 0) << "no selected object";
}

TEST_F(PaintTest, CaptionsAndStyledTextObjects) {
  canvas->SetBackgroundColor(true);
  canvas->AddObject(10, 10, nullptr, "Caption", "Sans", 14, Color(0, 0, 0));
  auto st = QRVAdvancedCanvas::TextToStyledText("styled text that wraps inside its box", "Serif", 0,
                                                12, Color(0, 0, 160));
  canvas->AddStyledTextObject(st, 10, 60, 120, 80);
  canvas->DeselectAll();
  auto pic = Paint();
  // Adds only red and green, so black and the blue text both count as dark while the white
  // background does not.
  auto dark = [](const Color &c) { return c.Red + c.Green < 200 && c.Alpha == 0; };
  EXPECT_GT(platform::testing::CountPixels(*pic, dark, 10, 10, 100, 40), 30) << "the caption";
  EXPECT_GT(platform::testing::CountPixels(*pic, dark, 10, 60, 120, 80), 60) << "styled text";
  // The box ends at column 10 + 120 - 1 = 129; the strip to its right, from 131, must hold no
  // text.
  EXPECT_EQ(platform::testing::CountPixels(*pic, dark, 131, 60, 100, 80), 0) << "kept in its box";
}

TEST_F(PaintTest, TheDarkAppearanceChangesNothingTheCanvasDraws) {
  canvas->SetBackgroundColor(true);
  Add("o", 100, 50, 40, 20, Color(255, 255, 0));
  auto light = Paint();
  platform::testing::PreferDarkTheme(true);
  auto dark = Paint();
  // Switched back before the checks: a failing ASSERT_EQ leaves the test at once and would keep
  // the dark setting for the tests after it.
  platform::testing::PreferDarkTheme(false);
  ASSERT_EQ(light->ToData(), dark->ToData()) << "the canvas paints its own colours only";
  EXPECT_TRUE(Is(*dark, 5, 5, Color(255, 255, 255)));
}

} // namespace

namespace {

// Draws each kind of object twice, through the canvas and as its Image() straight into an empty
// picture, and compares them pixel by pixel. Without a background, alpha is part of the
// comparison.
TEST_F(PaintTest, PaintingShowsExactlyTheComposedImage) {
  auto st =
      QRVAdvancedCanvas::TextToStyledText("some styled text", "Serif", 0, 12, Color(0, 0, 160));
  // The lambdas capture by reference, so each one works on the canvas that the loop below has just
  // made.
  std::vector<std::function<void()>> kinds = {
      [&] { Add("plain", 10, 10, 40, 30, Color(200, 0, 0)); },
      [&] { Add("resized", 10, 10, 40, 30, Color(200, 0, 0))->SetWidth(90); },
      [&] { canvas->AddObject(10, 10, nullptr, "Only text", "Sans", 14, Color(0, 0, 0)); },
      [&] {
        canvas->AddObject(10, 10, SolidPicture(60, 40, Color(0, 200, 200)), "Over", "Sans", 12,
                          Color(0, 0, 0));
      },
      [&] {
        canvas->AddObject(10, 10, SolidPicture(40, 40, Color(0, 200, 200)), "Much wider caption",
                          "Sans", 12, Color(90, 0, 0));
      },
      [&] { canvas->AddStyledTextObject(st, 10, 10, 100, 50); },
      [&] {
        auto o = Add("disabled", 10, 10, 40, 30, Color(200, 0, 0));
        o->DisabledImage = SolidPicture(40, 30, Color(90, 90, 90));
        o->SetEnabled(false);
      },
  };
  for (size_t k = 0; k < kinds.size(); ++k) {
    canvas = std::make_shared<RecordingCanvas>();
    canvas->SetBounds(0, 0, 200, 100);
    kinds[k]();
    // Selection marks are not part of Image() and would count as differences.
    canvas->DeselectAll();
    auto painted = Paint();
    Picture expected(200, 100);
    auto &o = *canvas->CanvasObjects[0];
    expected.Graphics().DrawPicture(*o.Image(), static_cast<double>(o.Left()),
                                    static_cast<double>(o.Top()));
    int differing = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        Color a = painted->PixelAt(x, y), b = expected.PixelAt(x, y);
        // A channel may differ by up to 8, so small rounding differences in blending pass; one
        // channel further off makes the pixel count.
        if (std::abs(a.Red - b.Red) > 8 || std::abs(a.Green - b.Green) > 8 ||
            std::abs(a.Blue - b.Blue) > 8 || std::abs(a.Alpha - b.Alpha) > 8)
          ++differing;
      }
    EXPECT_EQ(differing, 0) << "kind " << k;
  }
}

} // namespace

namespace {

TEST_F(PaintTest, ArrowHeadsPointIntoTheirObjects) {
  // An object at (100, 60), 80 x 60, in white; a chain of thickness 1 (h: 0.5 rounds to 1) to
  // each anchor with a head there. The head lies outside the object, so a point a few pixels
  // out from the anchor on its side is inked (the object, drawn after the chains, would cover
  // a head that lay inside it).
  struct Case {
    int64_t anchor;
    // The offset starts from the shifted tip. For anchor 5 the head widens upwards to 6 pixels
    // each side at 6 above, so (0, -3) is well inside.
    int dx, dy; // from the anchor point (less h) to a point inside the head
  } cases[] = {{1, -2, -2}, {2, 2, -2},  {3, -2, 2}, {4, 2, 2},  {5, 0, -3}, {9, 0, -3},
               {6, -3, 0},  {13, -3, 0}, {7, 3, 0},  {12, 3, 0}, {8, 0, 3},  {16, 0, 3}};
  // The cases reach each of the eight triangles of the arrow lambda at least once; anchors that
  // share one are not all listed.
  for (const Case &c : cases) {
    canvas = std::make_shared<RecordingCanvas>();
    canvas->SetBounds(0, 0, 300, 200);
    auto o = Add("o", 100, 60, 80, 60, Color(255, 255, 255));
    auto far = Add("far", 0, 0, 1, 1, Color(255, 255, 255));
    canvas->DeselectAll();
    canvas->SetShowLinkChains(true);
    // Only the end at o gets a head; the one-pixel object in the corner just gives the line
    // somewhere to start.
    canvas->LinkChain(far, 1, o, c.anchor, 1, Color(0, 0, 255), false, true);
    auto pic = Paint();
    // The 1 taken off is h, since PaintLinkChains shifts the tip by it as well; the result is the
    // point inside the head.
    int x = static_cast<int>(canvas->LinkChainPointX(o, c.anchor)) - 1 + c.dx;
    int y = static_cast<int>(canvas->LinkChainPointY(o, c.anchor)) - 1 + c.dy;
    EXPECT_GT(pic->PixelAt(x, y).Blue, 150) << "anchor " << c.anchor;
    // Red stays 0 only where the white object, painted after the chains, has not covered the head.
    EXPECT_EQ(pic->PixelAt(x, y).Red, 0) << "anchor " << c.anchor << ": outside the object";
  }
}

} // namespace
