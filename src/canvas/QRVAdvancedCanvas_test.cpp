/*
 * Exercises the canvas's public calls and checks both the state they leave and the exact order of
 * the events they raise. The fixture supplies a recording canvas that counts repaint requests; its
 * Take hands over the events logged since the previous Take, so a check sees just the calls made
 * in between. Add puts a named object on top and leaves it selected with an empty log, which the
 * selection, stacking and handle tests build on. Where an operation must do nothing, the check is
 * an empty log or an unchanged marker value.
 */
#include "canvas/QRVAdvancedCanvas.h"

#include <gtest/gtest.h>

#include "canvas/CanvasTestSupport.h"
#include "canvas/QRVAdvancedCanvasExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Label.h"
#include "platform/gui/Picture.h"
#include "platform/gui/StyledText.h"

using platform::Color;
using platform::testing::SolidPicture;

namespace {

// Names in paint order, lowest object first, so a stacking result can be compared as one list.
std::vector<std::string> Order(const QRVAdvancedCanvas &c) {
  std::vector<std::string> names;
  for (auto &o : c.CanvasObjects)
    names.push_back(o->Name);
  return names;
}

TEST_F(CanvasTest, DefaultsOfANewCanvas) {
  QRVAdvancedCanvas &c = *canvas;
  EXPECT_EQ(c.ObjectCount(), 0);
  EXPECT_EQ(c.SelectedIndex, 0);
  EXPECT_EQ(c.SelectedObject(), nullptr);
  EXPECT_EQ(c.LastRemoved, nullptr);
  EXPECT_TRUE(c.AlignmentsVisible());
  EXPECT_EQ(c.AlignmentColor(), Color(255, 0, 0));
  EXPECT_EQ(c.AlignmentThickness(), 1);
  EXPECT_FALSE(c.GridVisible());
  EXPECT_EQ(c.GridSize(), 10);
  EXPECT_EQ(c.GridSegmentModularity(), 50);
  EXPECT_EQ(c.GridCubeColor(), Color(0, 0, 0));
  EXPECT_EQ(c.GridSegmentColor(), Color(0, 0, 0));
  EXPECT_FALSE(c.BackgroundColor());
  EXPECT_EQ(c.BackgroundFillColor(), Color(255, 255, 255));
  EXPECT_EQ(c.ObjectOutlineColor(), Color(0, 111, 194));
  EXPECT_EQ(c.HandleOutlineColor(), Color(0, 64, 128));
  EXPECT_EQ(c.HandleFillColor(), Color(138, 197, 194));
  EXPECT_EQ(c.ResizeColor(), Color(138, 197, 194));
  EXPECT_EQ(c.RoundedOutlineArc(), 10);
  for (bool v : {c.OutlineInvisible(), c.HandlesInvisible(), c.RoundedOutline(), c.ShowLock(),
                 c.ShowLinkChains(), c.FitBGToCanvas(), c.SnapToAlign})
    EXPECT_FALSE(v);
  EXPECT_EQ(c.SnapToAlignSensitivity, 3);
  EXPECT_TRUE(c.UseDefaultCursors);
  EXPECT_EQ(c.Background(), nullptr);
  EXPECT_EQ(c.HandleImage(), nullptr);
  EXPECT_EQ(c.SelectedHandle, 0);
  EXPECT_TRUE(c.LinkChains.empty());
  EXPECT_TRUE(c.Properties.empty());
  // A new canvas closes the controls riding on objects it removes; the stacking code switches this
  // off for a while, so the starting state matters.
  EXPECT_TRUE(QRVAdvancedCanvasTestAccess::ClosesEmbeddedControls(c));
}

TEST_F(CanvasTest, AppearanceSettersRepaintExceptHandleImageAndFitting) {
  RecordingCanvas &c = *canvas;
  // Some of these values equal the defaults, such as the outline flag False and the nil
  // background: a setter asks for its repaint even when nothing changes.
  std::vector<std::function<void()>> repainting = {
      [&] { c.SetShowLock(true); },          [&] { c.SetGridSize(-4); },
      [&] { c.SetGridVisible(true); },       [&] { c.SetGridCubeColor(Color(1, 1, 1)); },
      [&] { c.SetBackgroundColor(true); },   [&] { c.SetAlignmentThickness(3); },
      [&] { c.SetOutlineInvisible(false); }, [&] { c.SetRoundedOutlineArc(-1); },
      [&] { c.SetShowLinkChains(true); },    [&] { c.SetBackground(nullptr); },
  };
  for (size_t i = 0; i < repainting.size(); ++i) {
    // Reset before each setter, so that two repaints from one cannot make up for none from
    // another.
    c.repaints = 0;
    repainting[i]();
    EXPECT_EQ(c.repaints, 1) << "setter " << i;
  }
  EXPECT_EQ(c.GridSize(), -4) << "stored unchecked";
  c.repaints = 0;
  c.SetHandleImage(SolidPicture(8, 8, Color(0, 0, 0)));
  c.SetFitBGToCanvas(true);
  EXPECT_EQ(c.repaints, 0);
  EXPECT_EQ(c.ResizedBG, nullptr) << "no background to fit";
}

TEST_F(CanvasTest, GrayLevels) {
  struct Case {
    float level;
    int v;
  } cases[] = {{0.9f, 229}, {0.95f, 242}, {0.5f, 127}, {1.5f, 255}, {-0.2f, 0}, {0.1f, 25}};
  for (Case c : cases)
    EXPECT_EQ(QRVAdvancedCanvas::GrayColor(c.level), Color(c.v, c.v, c.v)) << c.level;
}

TEST_F(CanvasTest, AddingSelectsTheNewObjectOnTop) {
  canvas->AddObject(5, 6, SolidPicture(200, 100, Color(0, 0, 0)), "", "", 0, Color(0, 0, 0));
  // ObjectCreated comes before the selection events, so its handler runs while the new object is
  // not yet reported as selected. The object has no name, which the log shows as a question mark.
  EXPECT_EQ(canvas->Take(), (Events{"ObjectCreated ?", "DeSelectedAll", "ObjectSelected ?"}));
  auto first = canvas->SelectedObject();
  ASSERT_EQ(canvas->ObjectCount(), 1);
  EXPECT_EQ(canvas->CanvasObjects[0], first);
  EXPECT_TRUE(first->Selected);
  EXPECT_TRUE(first->HasImage);
  // Width over height of the picture: 200 / 100 = 2.0.
  EXPECT_DOUBLE_EQ(first->OriginalRatio, 2.0);
  EXPECT_EQ(first->TextWidth, 0);
  EXPECT_EQ(first->Left(), 5);
  EXPECT_EQ(first->Name, "");
  EXPECT_EQ(canvas->SelectedIndex, 0);

  // A caption object is as wide as its caption on one line and as high as it wrapped at 100.
  std::string caption = "a caption that is much wider than one hundred pixels";
  canvas->AddObject(0, 0, nullptr, caption, "Sans", 12, Color(0, 0, 0));
  auto second = canvas->SelectedObject();
  EXPECT_EQ(canvas->CanvasObjects[1], second);
  EXPECT_FALSE(first->Selected);
  EXPECT_FALSE(second->HasImage);
  int64_t w = QRVAdvancedCanvas::getStringWidth(caption, "Sans", 12);
  int64_t h = QRVAdvancedCanvas::getStringHeight(caption, "Sans", 12);
  // More than 250 pixels cannot fit on two lines of 100, which is why the wrapped height below
  // must exceed three single lines. Together the two checks show that width and height come from
  // different layouts of the same caption.
  EXPECT_GT(w, 250);
  EXPECT_GT(h, 3 * QRVAdvancedCanvas::getStringHeight("a", "Sans", 12)) << "wrapped at 100";
  EXPECT_EQ(second->Pic()->Width(), w);
  EXPECT_EQ(second->Pic()->Height(), h);
  EXPECT_EQ(second->TextWidth, w);
  EXPECT_EQ(second->TextHeight, h);
  // Both sides are cast first, since an integer division would drop the fraction of the ratio.
  EXPECT_DOUBLE_EQ(second->OriginalRatio, static_cast<double>(w) / static_cast<double>(h));

  auto st = QRVAdvancedCanvas::TextToStyledText("styled", "Serif", 0, 14, Color(9, 9, 9));
  // Empties the log of the caption object's events, so the next check covers the styled text
  // object alone.
  canvas->Take();
  canvas->AddStyledTextObject(st, 1, 2, 90, 30);
  EXPECT_EQ(canvas->Take(), (Events{"ObjectCreated ?", "DeSelectedAll", "ObjectSelected ?"}));
  auto third = canvas->SelectedObject();
  EXPECT_EQ(third->StyledText()->Text(), "styled");
  EXPECT_EQ(third->StyledText()->StyleRun(0)->Font, "Serif");
  EXPECT_EQ(third->StyledText()->StyleRun(0)->TextColor, Color(9, 9, 9));
  EXPECT_EQ(third->Width(), 90);
  EXPECT_TRUE(third->StyledTextChanged);
}

TEST_F(CanvasTest, SelectionEvents) {
  auto a = Add("A", 0, 0, 10, 10);
  auto b = Add("B", 20, 0, 10, 10);
  // With two objects the valid indexes are 0 and 1, so these are the nearest values outside at
  // each end.
  canvas->SelectObject(-1);
  canvas->SelectObject(2);
  EXPECT_TRUE(canvas->Take().empty()) << "an index outside the list does nothing";
  EXPECT_EQ(canvas->SelectedObject(), b);

  canvas->SelectObject(0);
  // DeSelectedAll arrives twice here but once from SetSelectedObject below: selecting by index
  // deselects once more on its own. Handlers must bear the repeated event.
  EXPECT_EQ(canvas->Take(), (Events{"DeSelectedAll", "DeSelectedAll", "ObjectSelected A"}));
  EXPECT_EQ(canvas->SelectedIndex, 0);
  EXPECT_TRUE(a->Selected);
  EXPECT_FALSE(b->Selected);

  canvas->SetSelectedObject(a);
  EXPECT_EQ(canvas->Take(), (Events{"DeSelectedAll", "ObjectSelected A"})) << "again";

  // An object outside the list can become the selected object, but its Selected flag stays False
  // because only listed objects are marked. A selected object therefore does not prove that it is
  // in the list.
  auto stranger = std::make_shared<CanvasObject>();
  stranger->Name = "X";
  canvas->SetSelectedObject(stranger);
  EXPECT_EQ(canvas->Take(), (Events{"DeSelectedAll", "ObjectSelected X"}));
  EXPECT_EQ(canvas->SelectedObject(), stranger);
  EXPECT_FALSE(a->Selected || b->Selected || stranger->Selected);

  canvas->SetSelectedObject(nullptr);
  EXPECT_EQ(canvas->Take(), (Events{"DeSelectedAll", "ObjectSelected none"}));

  // Updating a picture also selects the object: nothing was selected before this call, and B is
  // afterwards.
  canvas->UpdateObject(SolidPicture(3, 3, Color(0, 0, 0)), b);
  EXPECT_EQ(canvas->Take(), (Events{"DeSelectedAll", "ObjectSelected B"}));
  EXPECT_EQ(b->Pic()->Width(), 3);
  EXPECT_THROW(canvas->UpdateObject(nullptr, nullptr), platform::NilObjectException);
}

TEST_F(CanvasTest, RemovalAndItsUndo) {
  auto a = Add("A", 0, 0, 10, 10);
  auto b = Add("B", 0, 0, 10, 10);
  auto c = Add("C", 0, 0, 10, 10);
  EXPECT_THROW(canvas->RemoveObject(int64_t{5}), platform::OutOfBoundsException);
  EXPECT_THROW(canvas->RemoveObject(int64_t{-1}), platform::OutOfBoundsException);
  EXPECT_EQ(Order(*canvas), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(canvas->LastRemoved, nullptr);
  EXPECT_TRUE(canvas->Take().empty());

  // Two chains, of which only the first touches C. Removing C must drop that one and keep the
  // chain from A to B.
  canvas->LinkChain(c, 1, a, 2, 2, Color(0, 0, 0), false, false);
  canvas->LinkChain(a, 1, b, 2, 2, Color(0, 0, 0), false, false);
  canvas->repaints = 0;
  canvas->RemoveObject(c);
  EXPECT_EQ(canvas->Take(), (Events{"ObjectRemoved C"}));
  EXPECT_GE(canvas->repaints, 1);
  EXPECT_EQ(canvas->LastRemoved, c);
  EXPECT_EQ(canvas->SelectedObject(), c) << "the removed object stays selected";
  ASSERT_EQ(canvas->LinkChains.size(), 1u) << "its link chains went with it";
  EXPECT_EQ(canvas->LinkChains[0].co1, a);

  canvas->RemoveObject(std::make_shared<CanvasObject>());
  EXPECT_TRUE(canvas->Take().empty()) << "an object not in the list";

  // The list is now A, B, so index 0 is A. Its removal replaces C in LastRemoved, which holds a
  // single object.
  canvas->RemoveObject(int64_t{0});
  EXPECT_EQ(canvas->LastRemoved, a) << "only the last removal can be undone";
  canvas->UndoRemoveLastObject();
  // The first event belongs to the removal, as the log was not taken in between. The undo selects
  // the object before it raises ObjectUndoRemove, and it raises no ObjectCreated.
  EXPECT_EQ(canvas->Take(),
            (Events{"ObjectRemoved A", "DeSelectedAll", "ObjectSelected A", "ObjectUndoRemove A"}));
  // A was at index 0 before; the undo appends it and does not restore its old place.
  EXPECT_EQ(Order(*canvas), (std::vector<std::string>{"B", "A"})) << "back on top";
  EXPECT_EQ(canvas->LastRemoved, nullptr);
  EXPECT_TRUE(a->Selected);

  canvas->UndoRemoveLastObject();
  EXPECT_TRUE(canvas->Take().empty()) << "nothing to undo: nothing happens";
  EXPECT_EQ(canvas->ObjectCount(), 2);
}

TEST_F(CanvasTest, MovingFindingAndClearing) {
  auto a = Add("Alpha", 0, 0, 10, 10);
  auto b = Add("Beta", 0, 0, 10, 10);
  // Names are matched without regard to case, and -1 means that no object has the name.
  EXPECT_EQ(canvas->IndexByName("BETA"), 1);
  EXPECT_EQ(canvas->IndexByName("gamma"), -1);
  canvas->MoveObject(int64_t{0}, 30, 40);
  EXPECT_EQ(a->Left(), 30);
  EXPECT_EQ(a->Top(), 40);
  EXPECT_EQ(canvas->Take(), (Events{"ObjectMoved Beta"})) << "reports the selected object";
  a->Locked = true;
  canvas->MoveObject(a, 1, 2);
  EXPECT_EQ(a->Left(), 30);
  EXPECT_EQ(canvas->Take(), (Events{"ObjectMoved Beta"})) << "raised although it stayed";
  // A bad index or no object is ignored here, whereas RemoveObject throws for a bad index.
  canvas->MoveObject(int64_t{7}, 1, 2);
  canvas->MoveObject(nullptr, 1, 2);
  EXPECT_TRUE(canvas->Take().empty());

  // Set so that the check below shows ClearCanvas dropping the background along with the objects.
  canvas->SetBackground(SolidPicture(4, 4, Color(0, 0, 0)));
  canvas->ClearCanvas();
  EXPECT_EQ(canvas->ObjectCount(), 0);
  EXPECT_EQ(canvas->Background(), nullptr);
  EXPECT_TRUE(canvas->Take().empty()) << "clearing raises nothing";
  EXPECT_EQ(QRVAdvancedCanvas().IndexByName(""), -1);
}

TEST_F(CanvasTest, StackingOrder) {
  // Each row starts from A, B, C, lowest first. Moving A forward lifts it from index 0 and puts it
  // back at 1, giving B, A, C; moving C to the back puts it at 0, giving C, A, B. The last two
  // rows move an object to the end where it already is.
  struct Case {
    const char *op, *target;
    std::vector<std::string> want;
  } cases[] = {
      {"forward", "A", {"B", "A", "C"}}, {"backward", "C", {"A", "C", "B"}},
      {"front", "A", {"B", "C", "A"}},   {"back", "C", {"C", "A", "B"}},
      {"front", "C", {"A", "B", "C"}},   {"back", "A", {"A", "B", "C"}},
  };
  for (const Case &c : cases) {
    // A fresh canvas for each row, so that order, chains and LastRemoved carry nothing over from
    // the row before.
    canvas = std::make_shared<RecordingCanvas>();
    std::map<std::string, std::shared_ptr<CanvasObject>> objects;
    for (auto name : {"A", "B", "C"})
      objects[name] = Add(name, 0, 0, 10, 10);
    // The chain joins A and C because every row moves one of these two, so a move that dropped
    // chains as a removal does would be noticed.
    canvas->LinkChain(objects["A"], 1, objects["C"], 2, 2, Color(0, 0, 0), false, false);
    auto target = objects[c.target];
    std::string op = c.op;
    if (op == "forward")
      canvas->MoveForward(target);
    else if (op == "backward")
      canvas->MoveBackward(target);
    else if (op == "front")
      canvas->MoveToFront(target);
    else
      canvas->MoveToBack(target);
    std::string n = c.target;
    EXPECT_EQ(Order(*canvas), c.want) << op << " " << n;
    // A move is a removal followed by an insertion and a selection, so handlers see ObjectRemoved
    // but no ObjectCreated. The rows that leave the order unchanged report the same events.
    EXPECT_EQ(canvas->Take(),
              (Events{"ObjectRemoved " + n, "DeSelectedAll", "ObjectSelected " + n}));
    EXPECT_EQ(canvas->SelectedObject(), target);
    for (auto &[name, o] : objects)
      EXPECT_EQ(o->Selected, o == target);
    // The lift also fills LastRemoved, so a move replaces whatever an earlier removal left there.
    EXPECT_EQ(canvas->LastRemoved, target);
    EXPECT_EQ(canvas->LinkChains.size(), 1u) << "a move keeps the link chains";
  }

  // At the ends, or for an object not in the list, one-step moves do nothing.
  auto top = canvas->CanvasObjects.back(), bottom = canvas->CanvasObjects.front();
  canvas->MoveForward(top);
  canvas->MoveBackward(bottom);
  auto stranger = std::make_shared<CanvasObject>();
  stranger->Name = "S";
  canvas->MoveForward(stranger);
  canvas->MoveBackward(stranger);
  canvas->MoveForward(nullptr);
  EXPECT_TRUE(canvas->Take().empty());
  // To the front, a stranger is added on top without removal or creation.
  canvas->MoveToFront(stranger);
  EXPECT_EQ(canvas->Take(), (Events{"DeSelectedAll", "ObjectSelected S"}));
  EXPECT_EQ(canvas->CanvasObjects.back(), stranger);
  // No object raises an exception in the moves to either end, while the one-step moves above
  // ignore it.
  EXPECT_THROW(canvas->MoveToFront(nullptr), platform::NilObjectException);
  EXPECT_THROW(canvas->MoveToBack(nullptr), platform::NilObjectException);
}

TEST_F(CanvasTest, AMoveKeepsEmbeddedControlsOpenAndLaterRemovalsStillCloseThem) {
  auto window = std::make_shared<platform::DesktopWindow>();
  window->SetBounds(10, 10, 200, 100);
  auto riding = std::make_shared<platform::Label>();
  auto other = std::make_shared<platform::Label>();
  window->AddControl(riding);
  window->AddControl(other);
  auto a = Add("A", 0, 0, 10, 10);
  auto b = Add("B", 0, 0, 10, 10);
  a->EmbeddedControl = riding;
  b->EmbeddedControl = other;
  // The move takes the object out of the list and puts it back, and a removal normally closes the
  // control riding on it. Closing must be off during the lift, or the label would leave its
  // window.
  canvas->MoveToFront(a);
  EXPECT_NE(riding->Window(), nullptr) << "the moved object's control stays open";
  // Closing has to be on again once the move ends; left off, the removal below would leave its
  // label open in the window.
  EXPECT_TRUE(QRVAdvancedCanvasTestAccess::ClosesEmbeddedControls(*canvas));
  canvas->RemoveObject(b);
  EXPECT_EQ(other->Window(), nullptr) << "a later removal closes its object's control";
  window->Close();
}

TEST_F(CanvasTest, LockingSelects) {
  auto a = Add("A", 0, 0, 10, 10);
  auto stranger = std::make_shared<CanvasObject>();
  stranger->Name = "S";
  // Locking works on an object outside the list too and makes it the selected object, though it
  // gets no mark.
  canvas->LockObject(stranger);
  EXPECT_TRUE(stranger->Locked);
  EXPECT_EQ(canvas->SelectedObject(), stranger);
  EXPECT_FALSE(stranger->Selected);
  EXPECT_EQ(canvas->Take(), (Events{"DeSelectedAll", "ObjectSelected S"}));
  canvas->LockObject(a);
  canvas->UnlockObject(a);
  EXPECT_FALSE(a->Locked);
  EXPECT_TRUE(a->Selected);
  EXPECT_EQ(canvas->Take(),
            (Events{"DeSelectedAll", "ObjectSelected A", "DeSelectedAll", "ObjectSelected A"}));
  canvas->LockObject(nullptr);
  canvas->UnlockObject(nullptr);
  EXPECT_TRUE(canvas->Take().empty());

  a->SetLeft(10);
  a->SetTop(20);
  QRVAdvancedCanvasExtensions::LockAllSides(a);
  // Each lock records the edge as it stands: with Left 10, Top 20 and a size of 10 x 10, the right
  // edge is 10 + 10 = 20 and the bottom edge 20 + 10 = 30.
  EXPECT_EQ(a->LockLeftCoordinate, 10);
  EXPECT_EQ(a->LockTopCoordinate, 20);
  EXPECT_EQ(a->LockRightCoordinate, 20);
  EXPECT_EQ(a->LockBottomCoordinate, 30);
  EXPECT_THROW(QRVAdvancedCanvasExtensions::LockAllSides(nullptr), platform::NilObjectException);
}

TEST_F(CanvasTest, HandleHitTest) {
  // Left 0, Top 10, 100 x 40: Right 100, Bottom 50, cx 50, cy 30.
  auto o = Add("O", 0, 10, 100, 40);
  // Handles 1 to 4 are the corners top left, top right, bottom left and bottom right; 5 to 8 are
  // the middles of top, left, right and bottom. A hit reaches 6 pixels from an edge, so x 106 hits
  // and 107 misses. Along the edge the left and right handles reach 6 pixels from the middle (y 24
  // to 36), the top and bottom ones only 3 (x 47 to 53).
  struct Case {
    int64_t x, y;
    int handle; // 0: no handle
    const char *cursor;
  } cases[] = {
      {100, 50, 4, "nwse-resize"}, {106, 56, 4, "nwse-resize"}, {107, 50, 0, "default"},
      {100, 57, 0, "default"},     {103, 24, 7, "ew-resize"},   {103, 36, 7, "ew-resize"},
      {103, 23, 0, "default"},     {-6, 4, 1, "nwse-resize"},   {0, 52, 3, "nesw-resize"},
      {104, 9, 2, "nesw-resize"},  {-3, 30, 6, "ew-resize"},    {47, 4, 5, "ns-resize"},
      {53, 56, 8, "ns-resize"},    {54, 56, 0, "default"},      {50, 30, 0, "default"},
  };
  for (const Case &c : cases) {
    // A marker no handle has: a miss must leave SelectedHandle as it was while still setting the
    // default cursor, so callers must use the returned value, not SelectedHandle.
    canvas->SelectedHandle = 99;
    bool hit = canvas->ShouldWeResize(c.x, c.y, o);
    EXPECT_EQ(hit, c.handle != 0) << c.x << "," << c.y;
    EXPECT_EQ(canvas->SelectedHandle, c.handle ? c.handle : 99) << c.x << "," << c.y;
    EXPECT_EQ(canvas->ResizeCursorName(), c.cursor) << c.x << "," << c.y;
  }
  // The centre column of an odd width: cx = 20.5 holds x 18 to 23.
  o->SetWidth(41);
  // 20.5 - 3 = 17.5 and 20.5 + 3 = 23.5, so 18 and 23 are the outermost whole pixels inside.
  EXPECT_FALSE(canvas->ShouldWeResize(17, 5, o));
  EXPECT_TRUE(canvas->ShouldWeResize(18, 5, o));
  EXPECT_TRUE(canvas->ShouldWeResize(23, 5, o));
  EXPECT_FALSE(canvas->ShouldWeResize(24, 5, o));
  o->SetWidth(100);

  // A side lock refuses its handles and leaves the last answer in place.
  o->SetLockRight(true);
  // A hit on the top left handle, which the right lock leaves usable, puts a known handle and
  // cursor in place for the refusals that follow.
  canvas->ShouldWeResize(-6, 4, o);
  // Points on the top right, bottom right and right handles, the three that would move the locked
  // edge. Unlike a plain miss, a refusal does not set the default cursor either.
  for (auto [x, y] : {std::pair{104, 9}, {103, 53}, {103, 30}}) {
    EXPECT_FALSE(canvas->ShouldWeResize(x, y, o));
    EXPECT_EQ(canvas->SelectedHandle, 1);
    EXPECT_EQ(canvas->ResizeCursorName(), "nwse-resize");
  }
  for (auto [x, y, h] : {std::tuple{-6, 4, 1}, {-3, 53, 3}, {50, 5, 5}, {-3, 30, 6}, {50, 53, 8}}) {
    EXPECT_TRUE(canvas->ShouldWeResize(x, y, o));
    EXPECT_EQ(canvas->SelectedHandle, h);
  }
  o->SetLockRight(false);
  // The aspect ratio hides the side handles but does not change the test.
  o->MaintainAspectRatio = true;
  EXPECT_TRUE(canvas->ShouldWeResize(103, 30, o));
  // Unselected or locked objects have no handles at all.
  canvas->SelectedHandle = 42;
  o->Locked = true;
  EXPECT_FALSE(canvas->ShouldWeResize(100, 50, o));
  o->Locked = false;
  canvas->DeselectAll();
  EXPECT_FALSE(canvas->ShouldWeResize(100, 50, o));
  EXPECT_EQ(canvas->SelectedHandle, 42);
  EXPECT_THROW(canvas->ShouldWeResize(0, 0, nullptr), platform::NilObjectException);
}

TEST_F(CanvasTest, ResizingAnObject) {
  auto plain = Add("P", 0, 0, 10, 10);
  auto pic = plain->Pic();
  canvas->ResizeObject(plain, 30, 20);
  EXPECT_EQ(plain->Width(), 30);
  EXPECT_EQ(plain->Height(), 20);
  EXPECT_EQ(plain->Pic(), pic) << "only shapes get a new picture";
  EXPECT_EQ(canvas->Take(), (Events{"ObjectResized P"}));

  auto shape = Add("S", 0, 0, 10, 10);
  shape->IsShape = true;
  shape->Shape = 2;
  shape->Locked = true;
  // The lock blocks only the new size; the shape is still rendered again and ObjectResized still
  // raised.
  canvas->ResizeObject(shape, 50, 60);
  EXPECT_EQ(shape->Width(), 10) << "locked: the size stays";
  EXPECT_EQ(shape->Pic()->Width(), 10) << "re-rendered at the unchanged size";
  // Alpha counts transparency here, so 255 is fully clear.
  EXPECT_EQ(shape->Pic()->PixelAt(5, 5).Alpha, 255) << "an outline: clear inside";
  EXPECT_EQ(canvas->Take(), (Events{"ObjectResized S"}));
  shape->Locked = false;
  // The width reads 10 again because the shape's picture was rendered at 10 x 10 above.
  canvas->ResizeObject(shape, -3, 0);
  EXPECT_EQ(shape->Width(), 10) << "a size of 0 or below falls back to the picture's";
  canvas->Take();

  // An object outside the list and no object at all are both ignored without an event.
  canvas->ResizeObject(std::make_shared<CanvasObject>(), 5, 5);
  canvas->ResizeObject(nullptr, 5, 5);
  EXPECT_TRUE(canvas->Take().empty());

  // Redraw renders the selected shape afresh; a plain selected object keeps its picture.
  canvas->SetSelectedObject(shape);
  // Kept so that the check compares picture identity: the new picture has the same size and look,
  // and only the pointer tells them apart.
  auto before = shape->Pic();
  canvas->Redraw();
  EXPECT_NE(shape->Pic(), before);
  canvas->SetSelectedObject(plain);
  canvas->Redraw();
  EXPECT_EQ(plain->Pic(), pic);
}

TEST_F(CanvasTest, LinkChainAnchors) {
  // Left 10, Top 20, 41 x 30: r(41 x 0.25) = 10, r(41 x 0.5) = 21 (halves away from zero).
  auto o = Add("O", 10, 20, 41, 30);
  int64_t L = 10, R = 51, T = 20, B = 50;
  // Row 0 is filler, so that the row number equals the anchor number. The quarter of the height is
  // 30 x 0.25 = 7.5, rounded to 8. Three quarters are three times the rounded quarter, 3 x 8 = 24
  // and 3 x 10 = 30, not 22.5 and 30.75 rounded, which would give 23 and 31.
  int64_t want[17][2] = {{0, 0},      {L, T},      {R, T},      {L, B},         {R, B},
                         {L + 21, T}, {L, T + 15}, {R, T + 15}, {L + 21, B},    {L + 10, T},
                         {L + 30, T}, {L, T + 8},  {R, T + 8},  {L, T + 3 * 8}, {R, T + 3 * 8},
                         {L + 10, B}, {L + 30, B}};
  for (int a = 1; a <= 16; ++a) {
    EXPECT_EQ(canvas->LinkChainPointX(o, a), want[a][0]) << a;
    EXPECT_EQ(canvas->LinkChainPointY(o, a), want[a][1]) << a;
  }
  // 0 and 17 are the nearest numbers outside 1 to 16.
  EXPECT_EQ(canvas->LinkChainPointX(o, 0), 0);
  EXPECT_EQ(canvas->LinkChainPointY(o, 17), 0);
}

TEST_F(CanvasTest, FittingTheBackground) {
  auto bg = SolidPicture(100, 50, Color(0, 200, 0));
  EXPECT_EQ(canvas->FitBGImage(nullptr), nullptr);
  auto fitted = canvas->FitBGImage(bg);
  ASSERT_NE(fitted, nullptr);
  // The result has the canvas's size of 300 x 200. The 100 x 50 picture is stretched separately in
  // each direction, so its 2 to 1 ratio is not kept.
  EXPECT_EQ(fitted->Width(), 300);
  EXPECT_EQ(fitted->Height(), 200);
  // The last pixel has the picture's colour, which shows that the stretch reaches the far corner.
  EXPECT_EQ(fitted->PixelAt(299, 199), Color(0, 200, 0));
  // The background must be set before fitting is switched on here, as the setter computes
  // ResizedBG from the background present at that moment.
  canvas->SetBackground(bg);
  canvas->SetFitBGToCanvas(true);
  ASSERT_NE(canvas->ResizedBG, nullptr);
  canvas->SetFitBGToCanvas(false);
  EXPECT_NE(canvas->ResizedBG, nullptr) << "recomputed for False too";
  // A width of 0 alone is enough for nil, even though the height is still 200.
  canvas->SetWidth(0);
  EXPECT_EQ(canvas->FitBGImage(bg), nullptr);
}

} // namespace
