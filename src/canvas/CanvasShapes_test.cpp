/*
 * Drives a canvas through its public methods and checks the outcome in three ways: pixels of the
 * pictures, geometry of objects and controls, and the text lines logged for the canvas's events.
 * Take returns those lines and empties the log, so a test calls it once to drop the events of its
 * setup, then acts, then compares. The CanvasTest cases use a canvas that only has bounds, while
 * the embedding test puts one in a shown window, because embedded controls join the canvas's
 * window. The positions expected there are sums of canvas position, object position and offset.
 */
#include <gtest/gtest.h>

#include "canvas/CanvasTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/DesktopContainer.h"
#include "platform/gui/Label.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PixelChecks.h"

using platform::Color;
using platform::Picture;
using platform::testing::SolidPicture;

namespace {

// Alpha measures transparency here, with 255 for clear ground, so a value under 128 is a mostly
// solid pixel.
bool Ink(const Picture &p, int x, int y) {
  return p.PixelAt(x, y).Alpha < 128;
}

TEST_F(CanvasTest, ShapePictures) {
  auto rect = QRVAdvancedCanvas::DrawQuadrilateral(20, 30, 1, 1, Color(255, 0, 0));
  EXPECT_EQ(rect->Width(), 30);
  EXPECT_EQ(rect->Height(), 20);
  for (auto [x, y] : {std::pair{0, 0}, {29, 0}, {0, 19}, {29, 19}, {15, 0}, {0, 10}})
    EXPECT_EQ(rect->PixelAt(x, y), Color(255, 0, 0)) << x << "," << y;
  // The top and bottom rows hold 30 pixels each and already own the corners, so each side adds 18:
  // 96 in total.
  EXPECT_EQ(platform::testing::CountPixels(*rect, [](const Color &c) { return c.Alpha < 255; }),
            2 * 30 + 2 * 18)
      << "a one-pixel outline on a clear ground";

  auto oval = QRVAdvancedCanvas::DrawOval(10, 10, 1, 1, Color(0, 0, 255));
  EXPECT_EQ(oval->Width(), 10);
  EXPECT_TRUE(Ink(*oval, 5, 0)) << "the ellipse touches the top";
  EXPECT_TRUE(Ink(*oval, 0, 5));
  EXPECT_FALSE(Ink(*oval, 0, 0)) << "not the corners";
  EXPECT_FALSE(Ink(*oval, 5, 5)) << "an outline only";
  // Pen height 2 must cover row 1 at the top and pen width 4 must cover column 2 at the left,
  // while the centre stays clear.
  auto thick = QRVAdvancedCanvas::DrawOval(20, 30, 2, 4, Color(0, 0, 255));
  EXPECT_EQ(thick->Width(), 30);
  EXPECT_TRUE(Ink(*thick, 15, 1));
  EXPECT_TRUE(Ink(*thick, 2, 10));
  EXPECT_FALSE(Ink(*thick, 15, 10));
}

TEST_F(CanvasTest, AddingShapesAndDrawableObjects) {
  // With an earlier object present, the checks on back() and on the selection prove that the new
  // one goes after it and takes over the selection.
  Add("below", 0, 0, 5, 5);
  canvas->AddQuadrilateral(10, 20, 30, 40, 1, 1, Color(255, 0, 0));
  // A question mark stands for an object without a name.
  EXPECT_EQ(canvas->Take(), (Events{"ObjectCreated ?", "DeSelectedAll", "ObjectSelected ?"}));
  auto q = canvas->SelectedObject();
  EXPECT_EQ(canvas->CanvasObjects.back(), q);
  EXPECT_EQ(q->Left(), 10);
  EXPECT_EQ(q->Top(), 20);
  EXPECT_EQ(q->Pic()->Width(), 30);
  EXPECT_EQ(q->Pic()->Height(), 40);
  EXPECT_EQ(q->Shape, 1);
  EXPECT_TRUE(q->IsShape);
  EXPECT_TRUE(q->HasImage);
  EXPECT_DOUBLE_EQ(q->OriginalRatio, 0.75);
  EXPECT_EQ(q->Pic()->PixelAt(0, 0), Color(255, 0, 0));

  canvas->AddOval(0, 0, 50, 20, 2, 3, Color(0, 0, 255));
  auto oval = canvas->SelectedObject();
  EXPECT_EQ(oval->Shape, 2);
  EXPECT_EQ(oval->PenHeight, 2);
  EXPECT_EQ(oval->PenWidth, 3);
  canvas->ResizeObject(oval, 80, 30);
  EXPECT_EQ(oval->Pic()->Width(), 80) << "a resized shape is drawn at its new size";

  canvas->AddDrawableObject(5, 6, 40, 20);
  auto d = canvas->SelectedObject();
  EXPECT_TRUE(d->IsDrawable);
  EXPECT_TRUE(d->DrawingDisabled);
  // AddDrawableObject sets no pen, so these are the values a new CanvasObject starts with.
  EXPECT_EQ(d->PenWidth, 1);
  EXPECT_EQ(d->PenColor, Color(0, 0, 0));
  EXPECT_EQ(d->Pic()->Width(), 40);
  // No pixel below 255 means that the new picture is wholly clear.
  EXPECT_EQ(platform::testing::CountPixels(*d->Pic(), [](const Color &c) { return c.Alpha < 255; }),
            0);

  // Deleting all keeps the selection and raises nothing; clearing also drops the background.
  canvas->Take();
  canvas->DeleteAllCanvasObjects();
  EXPECT_EQ(canvas->ObjectCount(), 0);
  EXPECT_EQ(canvas->SelectedObject(), d);
  EXPECT_TRUE(canvas->Take().empty());
}

TEST_F(CanvasTest, TransformsMovePixelsByTheirTable) {
  // a b c / d e f
  const Color a(1, 0, 0), b(2, 0, 0), c(3, 0, 0), d(4, 0, 0), e(5, 0, 0), f(6, 0, 0);
  // A case holds the method to call, the expected picture size and the expected pixels. The member
  // pointer lets one loop run all five transforms.
  struct Case {
    const char *name;
    void (QRVAdvancedCanvas::*op)();
    int w, h;
    std::vector<Color> rows; // row by row
  } cases[] = {
      {"90", &QRVAdvancedCanvas::ObjectRotate90, 2, 3, {d, a, e, b, f, c}},
      {"270", &QRVAdvancedCanvas::ObjectRotate270, 2, 3, {c, f, b, e, a, d}},
      {"180", &QRVAdvancedCanvas::ObjectRotate180, 3, 2, {f, e, d, c, b, a}},
      {"flip h", &QRVAdvancedCanvas::ObjectFlipHorizontal, 3, 2, {c, b, a, f, e, d}},
      {"flip v", &QRVAdvancedCanvas::ObjectFlipVertical, 3, 2, {d, e, f, a, b, c}},
  };
  for (const Case &k : cases) {
    auto pic = std::make_shared<Picture>(3, 2);
    const Color source[] = {a, b, c, d, e, f};
    // Pixel i sits at column i % 3 and row i / 3, so i = 4 is e at (1, 1). A turn by 90 degrees
    // takes it to (0, 1), which is index 2 in the first case.
    for (int i = 0; i < 6; ++i)
      pic->SetPixelAt(i % 3, i / 3, source[i]);
    canvas->DeleteAllCanvasObjects();
    canvas->AddObject(7, 8, pic, "", "", 0, Color(0, 0, 0));
    auto o = canvas->SelectedObject();
    o->Name = "o";
    // Drops the events of adding, so the comparison below sees only what the transform raised.
    canvas->Take();
    (canvas.get()->*k.op)();
    auto out = o->Pic();
    ASSERT_EQ(out->Width(), k.w) << k.name;
    ASSERT_EQ(out->Height(), k.h) << k.name;
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(out->PixelAt(i % k.w, i / k.w), k.rows[static_cast<size_t>(i)])
          << k.name << " pixel " << i;
    EXPECT_EQ(o->Width(), k.w) << "a quarter turn swaps the size";
    EXPECT_EQ(o->Left(), 7);
    // The transform selects the object again and raises no resize event, not even for a quarter
    // turn.
    EXPECT_EQ(canvas->Take(), (Events{"DeSelectedAll", "ObjectSelected o"}));
  }
  // A locked object turns its picture but keeps its size; nothing selected: nothing happens.
  auto o = canvas->SelectedObject();
  o->SetWidth(100);
  o->SetHeight(40);
  o->Locked = true;
  canvas->ObjectRotate90();
  // The object is 100 x 40 before the turn, so the turned picture is 40 wide, while the lock holds
  // the object's width at 100.
  EXPECT_EQ(o->Pic()->Width(), 40);
  EXPECT_EQ(o->Width(), 100);
  canvas->DeselectAll();
  canvas->Take();
  canvas->ObjectRotate180();
  EXPECT_TRUE(canvas->Take().empty());
}

TEST_F(CanvasTest, LinkChainsAndUnchaining) {
  auto a = Add("a", 100, 50, 80, 40);
  auto b = Add("b", 0, 0, 10, 10);
  // Each row is a point number with its expected x and y. For a, at 100, 50 and 80 x 40 in size,
  // point 4 is the far corner (180, 90), and point 13 lies three quarters down the left side, at
  // 50 + 30 = 80. Numbers 0 and 17 name no point and give 0.
  int64_t want[][3] = {{1, 100, 50},  {4, 180, 90},  {5, 140, 50}, {6, 100, 70}, {10, 160, 50},
                       {13, 100, 80}, {16, 160, 90}, {0, 0, 0},    {17, 0, 0}};
  for (auto &w : want) {
    EXPECT_EQ(canvas->LinkChainPointX(a, w[0]), w[1]) << w[0];
    EXPECT_EQ(canvas->LinkChainPointY(a, w[0]), w[2]) << w[0];
  }
  EXPECT_EQ(canvas->LinkChainPointX(b, 9), 3) << "a quarter of 10 rounds up";
  // The quarter is rounded before it is multiplied: 10 / 4 = 2.5 becomes 3, and 3 * 3 = 9, where
  // 7.5 rounded would give 8.
  EXPECT_EQ(canvas->LinkChainPointX(b, 10), 9) << "three rounded quarters";
  // An unknown point number gives 0 without needing the object; a known one needs it and throws on
  // null.
  EXPECT_EQ(canvas->LinkChainPointX(nullptr, 17), 0);
  EXPECT_THROW(canvas->LinkChainPointX(nullptr, 1), platform::NilObjectException);

  auto chain = [&](const std::shared_ptr<CanvasObject> &x, int64_t p,
                   const std::shared_ptr<CanvasObject> &y,
                   int64_t q) { canvas->LinkChain(x, p, y, q, 2, Color(0, 0, 0), false, false); };
  // Two identical chains and one back make three, so removing a single one by both ends and points
  // leaves two.
  chain(a, 1, b, 2);
  chain(a, 1, b, 2);
  chain(b, 3, a, 4);
  canvas->UnChain(a, 1, b, 2);
  EXPECT_EQ(canvas->LinkChains.size(), 2u) << "only the first identical chain";
  canvas->repaints = 0;
  canvas->UnChain(a, 9, b, 9);
  EXPECT_EQ(canvas->repaints, 0) << "no match: no redraw";
  chain(a, 5, b, 6);
  // Three chains stand here: two from a to b with different points, and one from b to a. Without
  // point numbers both from a to b go.
  canvas->UnChain(a, b);
  ASSERT_EQ(canvas->LinkChains.size(), 1u) << "every chain from a to b, not back";
  EXPECT_EQ(canvas->LinkChains[0].co1, b);
  chain(a, 5, b, 6);
  // a is now the second end of one chain and the first end of the other, so an empty list proves
  // that either end matches.
  canvas->UnChain(a);
  EXPECT_TRUE(canvas->LinkChains.empty()) << "both directions";
}

class EmbeddingTest : public platform::testing::WindowFixture<400, 300> {};

TEST_F(EmbeddingTest, ControlsRideOnTheirObjects) {
  auto canvas = Add<RecordingCanvas>(20, 30, 300, 200);
  ShowWindow();
  auto free = std::make_shared<platform::Label>();
  free->SetBounds(0, 0, 60, 20);
  // The embedding calls take top before left: 10 + 30 = 40 from the top and 5 + 20 = 25 from the
  // left.
  canvas->EmbedControl(free, 10, 5, 0, 0);
  EXPECT_EQ(free->Top(), 40);
  EXPECT_EQ(free->Left(), 25);
  EXPECT_EQ(free->Width(), 60) << "a width of 0 keeps the control's own";
  EXPECT_EQ(free->Window(), window) << "in the canvas's window";
  EXPECT_EQ(canvas->EmbeddedControls.size(), 1u);
  EXPECT_THROW(canvas->EmbedControl(nullptr, 0, 0, 0, 0), platform::NilObjectException);

  canvas->AddObject(100, 50, SolidPicture(40, 40, Color(0, 0, 0)), "", "", 0, Color(0, 0, 0));
  auto o = canvas->SelectedObject();
  auto riding = std::make_shared<platform::Label>();
  canvas->repaints = 0;
  canvas->EmbedControlInCanvasObject(o, riding, 10, 5, 30, 12);
  EXPECT_EQ(canvas->repaints, 0);
  EXPECT_EQ(o->EmbeddedControlTop(), 40);
  EXPECT_EQ(o->EmbeddedControlLeft(), 25);
  EXPECT_EQ(riding->Top(), 90);
  EXPECT_EQ(riding->Left(), 125);
  EXPECT_EQ(riding->Width(), 30);
  // Only the object's left changes, from 100 to 200, so the control goes from 125 to 225.
  canvas->MoveObject(o, 200, 50);
  EXPECT_EQ(riding->Left(), 225);
  canvas->ResizeObject(o, 80, 80);
  EXPECT_EQ(riding->Width(), 30) << "resizing leaves the control's size";
  o->Locked = true;
  // A locked object does not move, so its control stays, and the container below is still placed
  // from an object left of 200.
  canvas->MoveObject(o, 10, 10);
  EXPECT_EQ(riding->Left(), 225);
  o->Locked = false;
  o->SetEnabled(false);
  EXPECT_FALSE(riding->Enabled());

  auto box = std::make_shared<platform::DesktopContainer>();
  box->SetBounds(0, 0, 50, 50);
  canvas->repaints = 0;
  canvas->EmbedContainerInCanvasObject(o, box, 0, 0, 0, 0);
  EXPECT_GE(canvas->repaints, 1) << "embedding a container redraws";
  EXPECT_TRUE(box->Visible());
  // 20 for the canvas plus 200 for the object, with an offset of 0.
  EXPECT_EQ(box->Left(), 220);

  // The riding control is a real widget over the canvas: it follows into the picture of the
  // window.
  ASSERT_TRUE(platform::testing::WaitUntil([&] { return riding->Bounds().Left == 225; }));

  // The object takes both its control and its container out of the window; the free label belongs
  // to the canvas and goes with ClearCanvas.
  canvas->RemoveObject(o);
  EXPECT_EQ(riding->Window(), nullptr) << "removing the object closes its control";
  EXPECT_EQ(box->Window(), nullptr);
  canvas->ClearCanvas();
  EXPECT_EQ(free->Window(), nullptr) << "clearing closes the free controls";
  EXPECT_TRUE(canvas->EmbeddedControls.empty());
}

} // namespace
