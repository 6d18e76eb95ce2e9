// Real pointer events sent to the canvas in a window under the test display.
#include <gtest/gtest.h>

#include "canvas/CanvasTestSupport.h"
#include "canvas/QRVAdvancedCanvasExtensions.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/MouseCursor.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PixelChecks.h"

using platform::Color;
using platform::testing::SolidPicture;
namespace input = platform::testing;
namespace cursors = platform::MouseCursors;

namespace {

// Each test sends presses, moves and releases through the short helpers, then reads the outcome
// from the objects, the cursor and the event log that Take returns and empties. SetUp runs the
// base fixture first, lays a recording canvas over the whole 400 x 300 window and shows it. Object
// hands back an unselected object with an empty log, so an expected event list holds just what the
// test itself caused.
class MouseTest : public platform::testing::WindowFixture<400, 300> {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    canvas = Add<RecordingCanvas>(0, 0, 400, 300);
    ShowWindow();
  }
  // AddObject leaves the new object selected, which is how it is fetched here. DeselectAll has to
  // come before Take, or its own event would stay in the log and show up in the test's first
  // comparison.
  std::shared_ptr<CanvasObject> Object(const std::string &name, int64_t left, int64_t top, int w,
                                       int h) {
    canvas->AddObject(left, top, SolidPicture(w, h, Color(0, 0, 0)), "", "", 0, Color(0, 0, 0));
    auto o = canvas->SelectedObject();
    o->Name = name;
    canvas->DeselectAll();
    canvas->Take();
    return o;
  }
  void Press(int x, int y, int button = 1) { input::MouseDown(*canvas, x, y, button); }
  void Release(int x, int y) { input::MouseUp(*canvas, x, y); }
  // The last argument tells a move with the button held from the plain hover that MoveTo sends.
  void DragTo(int x, int y) { input::MouseMove(*canvas, x, y, true); }
  void MoveTo(int x, int y) { input::MouseMove(*canvas, x, y, false); }
  std::string Cursor() { return platform::MouseCursorName(*canvas); }
  std::shared_ptr<RecordingCanvas> canvas;
};

TEST_F(MouseTest, APressSelectsTheTopmostObjectEdgesIncluded) {
  auto low = Object("low", 10, 10, 50, 50);
  auto high = Object("high", 40, 40, 50, 50);
  // The point lies in both squares, low covering 10 to 60 and high 40 to 90; the one added later
  // wins.
  Press(45, 45);
  Release(45, 45);
  EXPECT_EQ(canvas->SelectedObject(), high);
  EXPECT_EQ(canvas->Take(), (Events{"DeSelectedAll", "ObjectSelected high", "MouseDown high 45,45",
                                    "MouseUp high 45,45"}));
  Press(60, 60); // low's corner, inside high as well
  Release(60, 60);
  EXPECT_EQ(canvas->SelectedObject(), high);
  // y 39 is one pixel above high's top edge at 40, so this point belongs to low alone.
  Press(10, 39);
  Release(10, 39);
  EXPECT_EQ(canvas->SelectedObject(), low) << "the left edge is inside";
  Press(90, 90);
  Release(90, 90);
  EXPECT_EQ(canvas->SelectedObject(), high) << "the right and bottom edges are inside";
  canvas->Take();
  Press(300, 250);
  Release(300, 250);
  EXPECT_EQ(canvas->SelectedObject(), nullptr);
  EXPECT_EQ(canvas->Take(), (Events{"DeSelectedAll", "MouseDown none 300,250", "NoObjectHasFocus",
                                    "MouseUp none 300,250"}));
}

TEST_F(MouseTest, AContextualClickSelectsButTakesNoDragAndLeavesNoState) {
  auto o = Object("o", 100, 100, 40, 40);
  // No release follows any button 3 press in this test, so a canvas that took one for a held
  // button would give itself away in the later steps.
  Press(300, 250, 3);
  EXPECT_TRUE(canvas->Take().empty()) << "on an empty spot nothing happens";
  Press(110, 110, 3);
  EXPECT_EQ(canvas->Take(), (Events{"DeSelectedAll", "ObjectSelected o", "MouseDown o 110,110"}));
  EXPECT_EQ(canvas->SelectedObject(), o);
  // No guides are painted afterwards: the button is not held.
  auto other = Object("p", 100, 200, 40, 40);
  // p shares the left edge 100 with o, which gives an alignment guide something to line up with.
  // Both pictures are black, so a red pixel could not come from them.
  canvas->SetSelectedObject(o);
  EXPECT_EQ(platform::testing::CountPixels(*canvas->PaintToPicture(),
                                           platform::testing::Near(Color(255, 0, 0), 5)),
            0);
  // A contextual click on a handle starts no resize: a later drag moves the object.
  Press(143, 143, 3);
  canvas->Take();
  // The first drag step grabs at 112,112 and the second moves on by 10 and 5, so the object ends
  // at 110,105 with its width still 40.
  Press(110, 110);
  DragTo(112, 112);
  DragTo(122, 117);
  Release(122, 117);
  EXPECT_EQ(o->Left(), 110);
  EXPECT_EQ(o->Top(), 105);
  EXPECT_EQ(o->Width(), 40);
  (void)other;
}

TEST_F(MouseTest, DraggingMovesTheObjectAfterTheGrabStep) {
  auto o = Object("o", 100, 100, 40, 40);
  Press(110, 110);
  EXPECT_EQ(Cursor(), cursors::HandClosed);
  DragTo(115, 112); // the first step only takes the grab offset
  EXPECT_EQ(o->Left(), 100);
  // The grab at 115,112 lies 15 and 12 inside the object, so the pointer at 125,132 puts it at
  // 110,120.
  DragTo(125, 132);
  EXPECT_EQ(o->Left(), 110);
  EXPECT_EQ(o->Top(), 120);
  DragTo(125, 132); // the same position again: a new grab, no move
  // Measured from Left 110 the new grab is again 15 inside, so x 135 gives 120.
  DragTo(135, 132);
  EXPECT_EQ(o->Left(), 120);
  Release(135, 132);
  EXPECT_EQ(Cursor(), cursors::HandOpen);
  // The whole drag yields a single ObjectMoved, reported at the release and ahead of MouseUp.
  EXPECT_EQ(canvas->Take(),
            (Events{"DeSelectedAll", "ObjectSelected o", "MouseDown o 110,110",
                    "MouseDrag o 115,112", "MouseDrag o 125,132", "MouseDrag o 125,132",
                    "MouseDrag o 135,132", "ObjectMoved o", "MouseUp o 135,132"}));
  // A click without a drag reports no move.
  Press(125, 125);
  Release(125, 125);
  // A press on the object that is already selected still deselects and selects it again.
  EXPECT_EQ(canvas->Take(), (Events{"DeSelectedAll", "ObjectSelected o", "MouseDown o 125,125",
                                    "MouseUp o 125,125"}));
}

// Every case drags by 30 and 50 from 100,100, so a free object ends at 130,150. A lock on the left
// or right edge holds x, a lock on the top or bottom edge holds y.
TEST_F(MouseTest, SideLocksHoldTheirEdgesAndLockedObjectsStay) {
  struct Case {
    const char *locks;
    int64_t wantLeft, wantTop;
  } cases[] = {
      {"", 130, 150},  {"L", 100, 150}, {"T", 130, 100},
      {"R", 100, 150}, {"B", 130, 100}, {"LTRB", 100, 100},
  };
  for (const Case &c : cases) {
    canvas->DeleteAllCanvasObjects();
    auto o = Object("o", 100, 100, 40, 40);
    std::string locks = c.locks;
    if (locks == "LTRB") {
      QRVAdvancedCanvasExtensions::LockAllSides(o);
    } else {
      // At most one of the four goes on in this branch. The object must have its place by now,
      // because switching a lock on records the edge's coordinate at that moment.
      o->SetLockLeft(locks == "L");
      o->SetLockTop(locks == "T");
      o->SetLockRight(locks == "R");
      o->SetLockBottom(locks == "B");
    }
    Press(110, 110);
    DragTo(111, 111);
    DragTo(141, 161);
    Release(141, 161);
    EXPECT_EQ(o->Left(), c.wantLeft) << locks;
    EXPECT_EQ(o->Top(), c.wantTop) << locks;
    auto events = canvas->Take();
    EXPECT_NE(std::find(events.begin(), events.end(), "ObjectMoved o"), events.end())
        << "a drag of a side-locked object is still a move: " << locks;
  }
  // Each pass emptied the canvas first, so the object left over is the one from the LTRB case. Its
  // side locks would hold Left at 100 anyway; the absent ObjectMoved is what sets Locked apart
  // from them.
  auto locked = canvas->CanvasObjects[0];
  locked->Locked = true;
  Press(110, 110);
  DragTo(111, 111);
  DragTo(150, 150);
  Release(150, 150);
  EXPECT_EQ(locked->Left(), 100);
  auto events = canvas->Take();
  EXPECT_EQ(std::find(events.begin(), events.end(), "ObjectMoved o"), events.end());
}

TEST_F(MouseTest, SnappingToOtherObjectsWithinTheSensitivity) {
  struct Case {
    int64_t sensitivity, dy;
    int64_t wantTop;
  } cases[] = {{3, 3, 50}, {3, 4, 54}, {0, 0, 50}, {0, 1, 51}, {-1, 0, 50}, {-1, 2, 52}};
  // The top of other is at 50 and s is dropped dy below it. Sensitivity 3 closes a gap of 3 but
  // leaves a gap of 4 at 54; 0 leaves a gap of 1 at 51, and -1 leaves a gap of 2 at 52.
  for (const Case &c : cases) {
    canvas->DeleteAllCanvasObjects();
    auto other = Object("other", 10, 50, 40, 40);
    other->SetVisible(false); // hidden objects still attract
    auto s = Object("s", 200, 200, 20, 20);
    canvas->SnapToAlign = true;
    canvas->SnapToAlignSensitivity = c.sensitivity;
    Press(205, 205);
    // The grab is 6 inside s both ways, so a pointer at 306, 56 + dy asks for the position 300, 50
    // + dy.
    DragTo(206, 206);
    // Top to 50 + dy; the left edge stays far from every other edge and centre line.
    DragTo(206 + 100, 206 + static_cast<int>(50 + c.dy - 200));
    Release(306, 56 + static_cast<int>(c.dy));
    EXPECT_EQ(s->Top(), c.wantTop) << "sensitivity " << c.sensitivity << ", " << c.dy << " off";
    EXPECT_EQ(s->Left(), 300);
  }
}

// Each press lands 3 pixels outside the edge it drags. Handles 1 to 4 are the corners and move two
// edges; 5 to 8 are the edge middles and move one, which is why their other target coordinate is
// 0: it must be ignored.
TEST_F(MouseTest, EachHandleResizesByItsOwnRule) {
  // The object at (100, 100), 60 x 40: Right 160, Bottom 140, middle (130, 120).
  struct Case {
    int handle, pressX, pressY, toX, toY;
    int64_t left, top, width, height;
  } cases[] = {
      {1, 97, 97, 80, 90, 80, 90, 80, 50},     {2, 163, 97, 180, 90, 100, 90, 80, 50},
      {3, 97, 143, 90, 150, 90, 100, 70, 50},  {4, 163, 143, 170, 160, 100, 100, 70, 60},
      {5, 130, 97, 0, 80, 100, 80, 60, 60},    {6, 97, 120, 70, 0, 70, 100, 90, 40},
      {7, 163, 120, 190, 0, 100, 100, 90, 40}, {8, 130, 143, 0, 170, 100, 100, 60, 70},
  };
  for (const Case &c : cases) {
    canvas->DeleteAllCanvasObjects();
    auto o = Object("o", 100, 100, 60, 40);
    canvas->SetSelectedObject(o);
    // Drops the event of selecting, so the counts below cover only the hover, the press, the drag
    // and the release.
    canvas->Take();
    MoveTo(c.pressX, c.pressY);
    EXPECT_EQ(canvas->SelectedHandle, c.handle);
    EXPECT_NE(Cursor(), cursors::StandardPointer) << "a resize cursor over handle " << c.handle;
    Press(c.pressX, c.pressY);
    // One step is enough, as a resize has no grab step. The edge goes to the pointer itself:
    // handle 1 dragged to x 80 gives Left 80, and with the right edge kept at 160 the width
    // becomes 80.
    DragTo(c.toX, c.toY);
    Release(c.toX, c.toY);
    EXPECT_EQ(o->Left(), c.left) << "handle " << c.handle;
    EXPECT_EQ(o->Top(), c.top) << "handle " << c.handle;
    EXPECT_EQ(o->Width(), c.width) << "handle " << c.handle;
    EXPECT_EQ(o->Height(), c.height) << "handle " << c.handle;
    auto events = canvas->Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "ObjectResized o"), 2)
        << "at the press and at the release";
    // Pressing a handle does not select the object a second time.
    EXPECT_EQ(std::count(events.begin(), events.end(), "ObjectSelected o"), 0);
  }
}

TEST_F(MouseTest, ResizingKeepsTheAspectRatioAndAClickOnAHandleChangesNothing) {
  auto o = Object("o", 100, 100, 60, 40);
  o->MaintainAspectRatio = true;
  o->OriginalRatio = 1.5;
  canvas->SetSelectedObject(o);
  MoveTo(163, 143);
  Press(163, 143);
  // The bottom edge at 160 makes the height 60, and 60 x 1.5 gives the width 90 instead of the 70
  // that the pointer's x alone would give.
  DragTo(170, 160);
  Release(170, 160);
  EXPECT_EQ(o->Height(), 60);
  EXPECT_EQ(o->Width(), 90) << "the width follows the height";

  // Press and release on a handle, with a paint in between and no drag.
  o->MaintainAspectRatio = false;
  canvas->SetSelectedObject(o);
  // The corner now sits at 190,160 and the pointer 3 pixels beyond it. Were the press alone to
  // resize, the object would grow to 93 x 63.
  MoveTo(193, 163);
  Press(193, 163);
  canvas->PaintToPicture();
  Release(193, 163);
  EXPECT_EQ(o->Left(), 100);
  EXPECT_EQ(o->Top(), 100);
  EXPECT_EQ(o->Width(), 90);
  EXPECT_EQ(o->Height(), 60);
}

TEST_F(MouseTest, HoverEventsAndCursors) {
  auto a = Object("a", 10, 10, 50, 50);
  auto b = Object("b", 40, 40, 50, 50);
  auto s = Object("s", 200, 200, 40, 40);
  MoveTo(45, 45);
  EXPECT_EQ(canvas->Take(), (Events{"MouseMove 45,45"})) << "without a selection only the move";
  // X is kept in the coordinates of the canvas's parent, hence the added Left.
  EXPECT_EQ(canvas->X, 45 + canvas->Left());
  canvas->SetSelectedObject(s);
  canvas->Take();
  MoveTo(45, 45);
  MoveTo(46, 46);
  // Hovering picks a, although a press at the same point would pick b, the topmost.
  EXPECT_EQ(canvas->HoverObject, a) << "the lowest object under the pointer";
  MoveTo(80, 80); // straight onto b: no exit for a
  MoveTo(300, 100);
  // With a selection each move is logged twice, with the enter or exit between the two. Enter is
  // repeated for a on the second move although the pointer never left it.
  EXPECT_EQ(
      canvas->Take(),
      (Events{"MouseMove 45,45", "ObjectMouseEnter a", "MouseMove 45,45", "MouseMove 46,46",
              "ObjectMouseEnter a", "MouseMove 46,46", "MouseMove 80,80", "ObjectMouseEnter b",
              "MouseMove 80,80", "MouseMove 300,100", "ObjectMouseExit b", "MouseMove 300,100"}));
  EXPECT_EQ(canvas->HoverObject, nullptr);

  struct Case {
    const char *state;
    int x, y;
    std::string cursor;
  } cases[] = {
      {"plain", 220, 220, cursors::HandOpen},
      {"plain", 300, 100, cursors::StandardPointer},
      {"plain", 243, 243, cursors::ArrowNorthwestSoutheast},
      {"plain", 243, 220, cursors::ArrowEastWest},
      {"plain", 220, 197, cursors::ArrowNorthSouth},
      {"plain", 197, 243, cursors::ArrowNortheastSouthwest},
      {"arrows", 220, 220, cursors::StandardPointer},
      {"locked", 220, 220, cursors::StandardPointer},
      {"locked", 243, 243, cursors::StandardPointer},
      {"drawing", 220, 220, cursors::FingerPointer},
      {"right-locked", 243, 220, cursors::StandardPointer},
  };
  // All the switches are written in every pass, so no state leaks from one case into the next. s
  // covers 200 to 240, which puts 243 and 197 on its handles and 220,220 in its middle.
  for (const Case &c : cases) {
    std::string state = c.state;
    canvas->UseDefaultCursors = state != "arrows";
    s->Locked = state == "locked";
    s->IsDrawable = state == "drawing";
    s->DrawingDisabled = state != "drawing";
    s->SetLockRight(state == "right-locked");
    MoveTo(c.x, c.y);
    EXPECT_EQ(Cursor(), c.cursor) << state << " at " << c.x << "," << c.y;
  }
  // The last case ended on the standard pointer, and even that is set on the canvas as its own
  // cursor.
  EXPECT_TRUE(platform::HasOwnMouseCursor(*canvas));

  // A disabled selection: one MouseMove, nothing else.
  s->SetEnabled(false);
  canvas->Take();
  MoveTo(45, 45);
  EXPECT_EQ(canvas->Take(), (Events{"MouseMove 45,45"}));
  // a and b both lie under this point, yet neither gets selected.
  Press(45, 45);
  EXPECT_EQ(canvas->SelectedObject(), s) << "a disabled selection refuses presses";
  EXPECT_TRUE(canvas->Take().empty());
}

TEST_F(MouseTest, PenDrawingMarksDrawableObjects) {
  auto o = Object("o", 100, 100, 40, 40);
  // A blank picture replaces the black one so that the blue ink can be told from the background.
  o->SetPic(std::make_shared<platform::Picture>(40, 40));
  o->IsDrawable = true;
  o->DrawingDisabled = false;
  o->PenColor = Color(0, 0, 255);
  o->PenWidth = 4;
  o->PenHeight = 4;
  Press(110, 110);
  EXPECT_EQ(Cursor(), cursors::FingerPointer);
  // Drawing has no grab step: the first drag event already leaves ink, even without a change of
  // position.
  DragTo(110, 110);
  DragTo(125, 120);
  Release(125, 120);
  EXPECT_EQ(o->Left(), 100) << "a drawn-on object never moves";
  // The pointer at 110,110 is 10,10 in the picture and 125,120 is 25,20, so the pixels read next
  // lie inside the 4 x 4 dots. 18,15 is about halfway between them and must still be clear, which
  // reads as Alpha 255.
  auto pic = o->Pic();
  EXPECT_GT(pic->PixelAt(11, 11).Blue, 200) << "a dot at the first step";
  EXPECT_GT(pic->PixelAt(26, 21).Blue, 200) << "a dot at the second";
  EXPECT_EQ(pic->PixelAt(18, 15).Alpha, 255) << "no line joins the dots";

  // DrawingDisabled stays false, and that alone keeps the object from moving, so this drag neither
  // draws nor moves.
  o->IsDrawable = false;
  auto before = o->Pic()->ToData();
  Press(110, 110);
  DragTo(111, 111);
  DragTo(130, 130);
  Release(130, 130);
  EXPECT_EQ(o->Pic()->ToData(), before) << "not drawable: no ink";
  EXPECT_EQ(o->Left(), 100);
}

} // namespace

namespace {

class OpeningTest : public platform::testing::WindowFixture<200, 100> {};

TEST_F(OpeningTest, TheCanvasRaisesOpeningWhenItsWindowOpens) {
  auto canvas = Add<RecordingCanvas>(0, 0, 200, 100);
  int opened = 0;
  // The handler has to be in place before ShowWindow, which is when the event is raised.
  canvas->Opening = [&] { ++opened; };
  ShowWindow();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(canvas->Take().empty()) << "opening paints nothing and makes no object";
  EXPECT_EQ(canvas->ObjectCount(), 0);
}

} // namespace

namespace {

TEST_F(OpeningTest, TheControlOnScreenShowsThePaintPass) {
  auto canvas = Add<RecordingCanvas>(0, 0, 200, 100);
  canvas->SetBackgroundColor(true);
  canvas->SetBackgroundFillColor(Color(230, 240, 255));
  // AddObject leaves the object selected, so its outline belongs to the expected picture. The
  // object covers 20 to 80 across and 20 to 50 down.
  canvas->AddObject(20, 20, SolidPicture(60, 30, Color(200, 0, 0)), "", "", 0, Color(0, 0, 0));
  ShowWindow();
  auto shown = canvas->Render(); // drawn by the toolkit, as on screen
  EXPECT_EQ(shown->Width(), 200);
  EXPECT_EQ(shown->PixelAt(5, 5), Color(230, 240, 255));
  EXPECT_EQ(shown->PixelAt(50, 35), Color(200, 0, 0));
  // x 19 is the column just left of the object.
  EXPECT_EQ(shown->PixelAt(19, 30), Color(0, 111, 194)) << "the selection outline";
}

} // namespace
