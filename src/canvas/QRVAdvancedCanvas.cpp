/*
 * Keeps the objects of a drawing canvas together with their selection, stacking order and
 * connectors, and raises an event when these change. The order of CanvasObjects is the stacking
 * order, with index 0 at the back. Operations that add, restack or lock an object finish through
 * SetSelectedObject, which first clears the old selection. Removal goes through RemoveObject by
 * index, which also drops the object's connectors and keeps the object in LastRemoved for undo.
 * Restacking is built on that same removal, so it has to protect the connectors and embedded
 * controls first.
 */
#include "canvas/QRVAdvancedCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/DesktopContainer.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/MouseCursor.h"
#include "platform/gui/Picture.h"
#include "platform/gui/StyledText.h"

// The platform's events are routed to this class's handlers through lambdas that hold this, so the
// canvas must stay at its address while they are installed. An ordinary and a contextual press
// share Event_MouseDown and differ in the last argument; only the ordinary one passes a result
// back.
QRVAdvancedCanvas::QRVAdvancedCanvas() {
  platform::Canvas::Paint = [this](platform::Graphics &g, const Areas &areas) {
    Event_Paint(g, areas);
  };
  platform::DesktopUIControl::Opening = [this] { Event_Opening(); };
  platform::DesktopUIControl::MouseDown = [this](int x, int y) {
    return Event_MouseDown(x, y, false);
  };
  platform::Canvas::ContextualPress = [this](int x, int y) { Event_MouseDown(x, y, true); };
  platform::Canvas::MouseDrag = [this](int x, int y) { Event_MouseDrag(x, y); };
  platform::DesktopUIControl::MouseUp = [this](int x, int y) { Event_MouseUp(x, y); };
  platform::DesktopUIControl::MouseMove = [this](int x, int y) { Event_MouseMove(x, y); };
}

QRVAdvancedCanvas::~QRVAdvancedCanvas() = default;

void QRVAdvancedCanvas::Event_Opening() {
  if (Opening)
    Opening();
}

void QRVAdvancedCanvas::RequestRepaint() {
  Invalidate();
}

// ---- properties ----

void QRVAdvancedCanvas::SetSelectedObject(const ObjectPtr &object) {
  // Clearing comes first, so DeSelectedAll is raised before ObjectSelected, even when the same
  // object is selected again.
  DeselectAll();
  for (size_t i = 0; i < CanvasObjects.size(); ++i)
    if (CanvasObjects[i] == object)
      CanvasObjects[i]->Selected = true;
  // An object that is not in the list, or null, is still stored and reported, though the loop
  // above has then marked nothing as selected.
  mSelectedObject = object;
  if (ObjectSelected)
    ObjectSelected(object);
  RequestRepaint();
}

// Null is accepted and drops the background; ClearCanvas relies on this.
void QRVAdvancedCanvas::SetBackground(PicturePtr pic) {
  mBackground = std::move(pic);
  Redraw();
}

void QRVAdvancedCanvas::SetFitBGToCanvas(bool v) {
  mFitBGToCanvas = v;
  ResizedBG = FitBGImage(mBackground);
}

// Both fields share one picture; the first assignment copies the pointer, so the second may move
// it.
void QRVAdvancedCanvas::SetHandleImage(PicturePtr pic) {
  mHandleImage = pic;
  HandleButton = std::move(pic);
}

// Defines a setter that stores the value and redraws, even when the value has not changed. A
// property that needs more than this gets a setter written out above.
#define ZS_REDRAWING_SETTER(NAME, TYPE, FIELD)                                                     \
  void QRVAdvancedCanvas::Set##NAME(TYPE v) {                                                      \
    FIELD = v;                                                                                     \
    Redraw();                                                                                      \
  }
ZS_REDRAWING_SETTER(GridVisible, bool, mGridVisible)
ZS_REDRAWING_SETTER(GridCubeColor, platform::Color, mGridCubeColor)
ZS_REDRAWING_SETTER(GridSegmentColor, platform::Color, mGridSegmentColor)
ZS_REDRAWING_SETTER(GridSize, int64_t, mGridSize)
ZS_REDRAWING_SETTER(GridSegmentModularity, int64_t, mGridSegmentModularity)
ZS_REDRAWING_SETTER(BackgroundColor, bool, mBackgroundColor)
ZS_REDRAWING_SETTER(BackgroundFillColor, platform::Color, mBackgroundFillColor)
ZS_REDRAWING_SETTER(AlignmentColor, platform::Color, mAlignmentColor)
ZS_REDRAWING_SETTER(AlignmentsVisible, bool, mAlignmentsVisible)
ZS_REDRAWING_SETTER(AlignmentThickness, int64_t, mAlignmentThickness)
ZS_REDRAWING_SETTER(HandleFillColor, platform::Color, mHandleFillColor)
ZS_REDRAWING_SETTER(HandleOutlineColor, platform::Color, mHandleOutlineColor)
ZS_REDRAWING_SETTER(HandlesInvisible, bool, mHandlesInvisible)
ZS_REDRAWING_SETTER(ObjectOutlineColor, platform::Color, mObjectOutlineColor)
ZS_REDRAWING_SETTER(OutlineInvisible, bool, mOutlineInvisible)
ZS_REDRAWING_SETTER(ResizeColor, platform::Color, mResizeColor)
ZS_REDRAWING_SETTER(ShowLock, bool, mShowLock)
ZS_REDRAWING_SETTER(RoundedOutline, bool, mRoundedOutline)
ZS_REDRAWING_SETTER(RoundedOutlineArc, int64_t, mRoundedOutlineArc)
ZS_REDRAWING_SETTER(ShowLinkChains, bool, mShowLinkChains)
#undef ZS_REDRAWING_SETTER

platform::Color QRVAdvancedCanvas::GrayColor(float level) {
  // Levels outside 0 to 1 are clamped, which keeps v within 0 to 255. The fraction is cut off: 0.5
  // gives 127.5 and so 127.
  float l = std::max(std::min(level, 1.0f), 0.0f);
  int v = static_cast<int>(l * 255.0f);
  return platform::Color::RGB(v, v, v);
}

// ---- object list and selection ----

namespace {

// Created at the first call and then shared by all measurements. One pixel is enough, as only its
// graphics context is used and nothing is drawn on it.
std::shared_ptr<platform::Picture> ScratchPicture() {
  static auto pic = std::make_shared<platform::Picture>(1, 1);
  return pic;
}

// The context is shared, so font and size are set on each call; otherwise the values of the
// previous measurement would remain. The reference stays valid because the picture is static.
platform::Graphics &MeasuringGraphics(const std::string &font, int64_t size) {
  platform::Graphics &g = ScratchPicture()->Graphics();
  g.SetFontName(font);
  g.SetFontSize(static_cast<double>(size));
  return g;
}

} // namespace

int64_t QRVAdvancedCanvas::getStringWidth(const std::string &text, const std::string &font,
                                          int64_t size) {
  return static_cast<int64_t>(MeasuringGraphics(font, size).TextWidth(text));
}

int64_t QRVAdvancedCanvas::getStringHeight(const std::string &text, const std::string &font,
                                           int64_t size) {
  return static_cast<int64_t>(MeasuringGraphics(font, size).TextHeight(text, 100));
}

void QRVAdvancedCanvas::AddObject(int64_t left, int64_t top, PicturePtr picture,
                                  const std::string &caption, const std::string &fontName,
                                  int64_t textSize, platform::Color textColor) {
  // With a picture the object is an image; without one it is a text object whose blank picture is
  // made in the measured size of the caption.
  auto object = std::make_shared<CanvasObject>();
  if (picture) {
    object->HasImage = true;
    // The cast avoids integer division: 300 by 200 gives 1.5, not 1. The ratio is taken before the
    // picture is moved away in the next step.
    object->OriginalRatio = static_cast<double>(picture->Width()) / picture->Height();
    object->SetPic(std::move(picture));
  } else {
    int64_t w = getStringWidth(caption, fontName, textSize);
    int64_t h = getStringHeight(caption, fontName, textSize);
    object->HasImage = false;
    object->SetPic(std::make_shared<platform::Picture>(static_cast<int>(w), static_cast<int>(h)));
    object->OriginalRatio = static_cast<double>(w) / static_cast<double>(h);
    object->TextWidth = w;
    object->TextHeight = h;
  }
  object->SetLeft(left);
  object->SetTop(top);
  object->Caption = caption;
  object->Font = fontName;
  object->TextSize = textSize;
  object->TextColor = textColor;
  CanvasObjects.push_back(object);
  // The object is already in the list when ObjectCreated is raised, so a handler can find it
  // there, but it is not selected yet.
  if (ObjectCreated)
    ObjectCreated(object);
  SetSelectedObject(object);
}

void QRVAdvancedCanvas::AddStyledTextObject(const std::shared_ptr<platform::StyledText> &text,
                                            int64_t left, int64_t top, int64_t width,
                                            int64_t height) {
  auto object = std::make_shared<CanvasObject>();
  // Width and height go only into this blank picture; the text itself is attached below through
  // SetStyledText.
  object->SetPic(
      std::make_shared<platform::Picture>(static_cast<int>(width), static_cast<int>(height)));
  object->HasImage = false;
  object->SetLeft(left);
  object->SetTop(top);
  object->SetStyledText(text);
  CanvasObjects.push_back(object);
  if (ObjectCreated)
    ObjectCreated(object);
  SetSelectedObject(object);
}

std::shared_ptr<platform::StyledText>
QRVAdvancedCanvas::TextToStyledText(const std::string &text, const std::string &fontName, int unit,
                                    int64_t size, platform::Color color) {
  (void)unit; // styled text keeps its sizes in points
  auto st = std::make_shared<platform::StyledText>();
  st->SetText(text);
  // Taken after SetText, so that the ranges below, from 0 to n, cover the whole text.
  int64_t n = st->Length();
  st->SetFont(0, n, fontName);
  st->SetTextColor(0, n, color);
  // The size is applied too, so that the text shows at the size asked for.
  st->SetSize(0, n, static_cast<float>(size));
  return st;
}

void QRVAdvancedCanvas::RemoveObject(int64_t index) {
  if (index < 0 || index >= ObjectCount())
    throw platform::OutOfBoundsException("RemoveObject: index " + std::to_string(index) +
                                         " outside the objects");
  // This reference keeps the object alive after the erase, both for the ObjectRemoved handler and
  // for a later undo.
  LastRemoved = CanvasObjects[static_cast<size_t>(index)];
  // Connectors at either end of the object go with it; otherwise LinkChains would still refer to
  // an object that is no longer in the list. Undo does not bring them back.
  UnChain(LastRemoved);
  // Embedded parts are closed only when the matching flag asks for it. LiftAndInsert turns the
  // flags off for an object that is about to return.
  if (InternalControlNil && LastRemoved->EmbeddedControl)
    Close(LastRemoved->EmbeddedControl);
  if (InternalContainerNil && LastRemoved->EmbeddedContainer)
    Close(LastRemoved->EmbeddedContainer);
  CanvasObjects.erase(CanvasObjects.begin() + index);
  Redraw();
  if (ObjectRemoved)
    ObjectRemoved(LastRemoved);
}

void QRVAdvancedCanvas::RemoveObject(const ObjectPtr &object) {
  // An object that is not in the list is ignored, whereas a bad index throws. The loop has to end
  // after the removal, since the list has changed under it.
  for (size_t i = 0; i < CanvasObjects.size(); ++i)
    if (CanvasObjects[i] == object) {
      LastRemoved = object;
      RemoveObject(static_cast<int64_t>(i));
      return;
    }
}

void QRVAdvancedCanvas::UndoRemoveLastObject() {
  ObjectPtr object = LastRemoved;
  if (!object)
    return; // an empty entry would end every later paint pass at it
  // LastRemoved is emptied first, so a second call in a row adds nothing. The object returns at
  // the front, not at its former position.
  LastRemoved = nullptr;
  CanvasObjects.push_back(object);
  SetSelectedObject(object);
  if (ObjectUndoRemove)
    ObjectUndoRemove(object);
}

void QRVAdvancedCanvas::DeselectAll() {
  for (auto &o : CanvasObjects)
    o->Selected = false;
  mSelectedObject = nullptr;
  RequestRepaint();
  // Raised on each call, also when nothing was selected.
  if (DeSelectedAll)
    DeSelectedAll();
}

void QRVAdvancedCanvas::SelectObject(int64_t index) {
  if (index < 0 || index >= ObjectCount())
    return;
  DeselectAll();
  SetSelectedObject(CanvasObjects[static_cast<size_t>(index)]);
  // Set after the selection, so an ObjectSelected handler called from it still sees the earlier
  // index.
  SelectedIndex = index;
}

void QRVAdvancedCanvas::MoveObject(int64_t index, int64_t x, int64_t y) {
  // A bad index is ignored here, while RemoveObject throws for one.
  if (index < 0 || index >= ObjectCount())
    return;
  MoveObject(CanvasObjects[static_cast<size_t>(index)], x, y);
}

void QRVAdvancedCanvas::MoveObject(const ObjectPtr &object, int64_t x, int64_t y) {
  if (!object)
    return;
  object->SetLeft(x);
  object->SetTop(y);
  if (ObjectMoved)
    ObjectMoved(mSelectedObject);
  RequestRepaint();
}

int64_t QRVAdvancedCanvas::IndexByName(const std::string &name) {
  // The first match in list order wins, so among objects with equal names the one furthest back is
  // found.
  for (size_t i = 0; i < CanvasObjects.size(); ++i)
    if (platform::EqualsCI(CanvasObjects[i]->Name, name))
      return static_cast<int64_t>(i);
  return -1;
}

void QRVAdvancedCanvas::UpdateObject(PicturePtr picture, const ObjectPtr &object) {
  if (!object)
    throw platform::NilObjectException("UpdateObject: no object");
  // The picture is replaced before the selection, so an ObjectSelected handler already sees the
  // new one.
  object->SetPic(std::move(picture));
  SetSelectedObject(object);
  Redraw();
}

void QRVAdvancedCanvas::DeleteAllCanvasObjects() {
  // Works on the lists directly instead of calling RemoveObject: ObjectRemoved is not raised, and
  // the embedded controls and containers are closed whatever the close-on-removal flags say.
  // LastRemoved stays as it was.
  LinkChains.clear();
  CanvasObjects.clear();
  for (auto &c : EmbeddedControls)
    Close(c);
  for (auto &c : EmbeddedContainers)
    Close(c);
  EmbeddedControls.clear();
  EmbeddedContainers.clear();
  Redraw();
}

void QRVAdvancedCanvas::ClearCanvas() {
  DeleteAllCanvasObjects();
  SetBackground(nullptr);
}

// ---- resizing ----

bool QRVAdvancedCanvas::ShouldWeResize(int64_t x, int64_t y, const ObjectPtr &object) {
  if (!object)
    throw platform::NilObjectException("ShouldWeResize: no object");
  // Finds the resize handle under the point. Handles 1 to 4 are the corners top left, top right,
  // bottom left and bottom right; 5 to 8 are the middles of the top, left, right and bottom sides.
  // With edges at 100, 50, 180 and 90, the point (183, 93) is right and bottom, so handle 4, and
  // (140, 47) is handle 5.
  CanvasObject &o = *object;
  if (!o.Selected || o.Locked)
    return false;
  int64_t L = o.Left(), T = o.Top(), R = o.Right(), B = o.Bottom();
  double cx = static_cast<double>(L) + static_cast<double>(o.Width()) * 0.5;
  double cy = static_cast<double>(T) + static_cast<double>(o.Height()) * 0.5;
  double fy = static_cast<double>(y), fx = static_cast<double>(x);
  // The bands lie outside the object, six pixels deep, and include the edge itself.
  bool top = T - 6 <= y && y <= T, bottom = B <= y && y <= B + 6;
  bool middle = cy - 6 <= fy && fy <= cy + 6;
  int handle = 0;
  if (R <= x && x <= R + 6) {
    handle = bottom ? 4 : top ? 2 : middle ? 7 : 0;
  } else if (L - 6 <= x && x <= L) {
    handle = bottom ? 3 : top ? 1 : middle ? 6 : 0;
  }
  // The top and bottom middles are tried only when no side handle was found, so on an object at
  // most 6 wide, where the bands meet, a corner wins.
  if (handle == 0 && cx - 3 <= fx && fx <= cx + 3)
    handle = top ? 5 : bottom ? 8 : 0;
  if (handle == 0) {
    mResizeCursor = platform::MouseCursors::StandardPointer;
    return false;
  }
  // The side locks come from the selected object (the same one when the selection went
  // through the selection operations; without one, no lock refuses).
  namespace mc = platform::MouseCursors;
  struct HandleRule {
    bool top, left, right, bottom; // the side locks that refuse the handle
    const std::string *cursor;
  };
  // Indexed by the handle number, so the rows must keep that order. Row 0 only fills its place,
  // since handle 0 has returned above. A corner is refused when either of its two sides is locked:
  // handle 4 by the right or the bottom lock.
  static const HandleRule rules[] = {
      {false, false, false, false, &mc::StandardPointer},
      {true, true, false, false, &mc::ArrowNorthwestSoutheast},
      {true, false, true, false, &mc::ArrowNortheastSouthwest},
      {false, true, false, true, &mc::ArrowNortheastSouthwest},
      {false, false, true, true, &mc::ArrowNorthwestSoutheast},
      {true, false, false, false, &mc::ArrowNorthSouth},
      {false, true, false, false, &mc::ArrowEastWest},
      {false, false, true, false, &mc::ArrowEastWest},
      {false, false, false, true, &mc::ArrowNorthSouth},
  };
  const HandleRule &rule = rules[handle];
  if (CanvasObject *s = mSelectedObject.get())
    if ((rule.top && s->LockTop()) || (rule.left && s->LockLeft()) ||
        (rule.right && s->LockRight()) || (rule.bottom && s->LockBottom()))
      return false;
  mResizeCursor = *rule.cursor;
  // Written only when the handle is granted. After a false result it still holds an earlier
  // handle, so it should be read only after true.
  SelectedHandle = handle;
  return true;
}

void QRVAdvancedCanvas::RenderShape(CanvasObject &o) {
  // Shape 1 is a rectangle and 2 an oval; for other values the picture stays as it is. Both
  // drawing functions take the height before the width.
  if (o.Shape == 1)
    o.SetPic(DrawQuadrilateral(o.Height(), o.Width(), o.PenHeight, o.PenWidth, o.PenColor));
  else if (o.Shape == 2)
    o.SetPic(DrawOval(o.Height(), o.Width(), o.PenHeight, o.PenWidth, o.PenColor));
}

void QRVAdvancedCanvas::ResizeObject(const ObjectPtr &object, int64_t width, int64_t height) {
  for (size_t i = 0; i < CanvasObjects.size(); ++i) {
    if (CanvasObjects[i] != object)
      continue;
    // The new size is stored before RenderShape, which reads it from the object. Shapes are drawn
    // afresh instead of stretched, so their pen keeps its thickness. An object outside the list is
    // left alone.
    object->SetHeight(height);
    object->SetWidth(width);
    if (object->IsShape)
      RenderShape(*object);
    if (ObjectResized)
      ObjectResized(object);
    return;
  }
}

QRVAdvancedCanvas::PicturePtr QRVAdvancedCanvas::DrawQuadrilateral(int64_t height, int64_t width,
                                                                   int64_t penHeight,
                                                                   int64_t penWidth,
                                                                   platform::Color color) {
  auto pic = std::make_shared<platform::Picture>(static_cast<int>(width), static_cast<int>(height));
  platform::Graphics &g = pic->Graphics();
  // There is one pen size for both directions, so the thicker of the two is used.
  g.SetPenSize(static_cast<double>(std::max(penHeight, penWidth)));
  g.SetDrawingColor(color);
  g.DrawRectangle(0, 0, static_cast<double>(width), static_cast<double>(height));
  return pic;
}

QRVAdvancedCanvas::PicturePtr QRVAdvancedCanvas::DrawOval(int64_t height, int64_t width,
                                                          int64_t penHeight, int64_t penWidth,
                                                          platform::Color color) {
  auto pic = std::make_shared<platform::Picture>(static_cast<int>(width), static_cast<int>(height));
  platform::Graphics &g = pic->Graphics();
  g.SetPenSize(static_cast<double>(std::max(penHeight, penWidth)));
  g.SetDrawingColor(color);
  // Half of both pens together, rounded up: pens of 3 and 4 give 4. With both pens at 4 and a
  // picture of 100 by 60, inset and p are 4, so the box below starts at 0, 0 and measures 100 by
  // 60, filling the picture.
  double inset = std::ceil(static_cast<double>(penHeight + penWidth) * 0.5);
  // The stroke is centred on the ellipse given (the graphics draw the pen inside a box, so
  // the box is widened by half the pen).
  double p = g.PenSize();
  g.DrawOval(static_cast<double>(penWidth) * 0.5 - p / 2,
             static_cast<double>(penHeight) * 0.5 - p / 2, static_cast<double>(width) - inset + p,
             static_cast<double>(height) - inset + p);
  return pic;
}

// ---- stacking order and locking ----

void QRVAdvancedCanvas::LiftAndInsert(const ObjectPtr &object, int64_t position) {
  // The move keeps the object's connectors, which the removal would drop, and leaves the
  // close-on-removal flags as they were for later removals.
  std::vector<QRVLinkChain> chains = LinkChains;
  bool controlFlag = InternalControlNil, containerFlag = InternalContainerNil;
  // The object comes back in a moment, so the removal must not close what is embedded in it.
  if (object->EmbeddedControl)
    InternalControlNil = false;
  if (object->EmbeddedContainer)
    InternalContainerNil = false;
  // The destructor puts the flags back on every way out, including an exception thrown by an event
  // handler during the removal or the selection.
  struct Restore {
    QRVAdvancedCanvas &c;
    bool control, container;
    ~Restore() {
      c.InternalControlNil = control;
      c.InternalContainerNil = container;
    }
  } restore{*this, controlFlag, containerFlag};
  // This raises ObjectRemoved although the object returns. An object that is not in the list is
  // not removed, and the insert below then adds it.
  RemoveObject(object);
  // Has to follow the removal, which strips the object's connectors from LinkChains.
  LinkChains = std::move(chains);
  // The position counts in the list without the object. The upper limit is the end of the list,
  // which is how the INT64_MAX from MoveToFront becomes an append.
  position = std::clamp<int64_t>(position, 0, ObjectCount());
  CanvasObjects.insert(CanvasObjects.begin() + position, object);
  SetSelectedObject(object);
}

void QRVAdvancedCanvas::MoveForward(const ObjectPtr &object) {
  // The last object is already in front and stays. In A, B, C, moving A forward removes it and
  // inserts it at 1, giving B, A, C. Writing i + 1 on the left avoids the wrap of size() - 1 on an
  // empty list.
  for (size_t i = 0; i + 1 < CanvasObjects.size(); ++i)
    if (CanvasObjects[i] == object) {
      LiftAndInsert(object, static_cast<int64_t>(i) + 1);
      return;
    }
}

void QRVAdvancedCanvas::MoveBackward(const ObjectPtr &object) {
  // Starts at 1 because the object at 0 is already at the back. In A, B, C, moving C backward
  // inserts it at 1, giving A, C, B.
  for (size_t i = 1; i < CanvasObjects.size(); ++i)
    if (CanvasObjects[i] == object) {
      LiftAndInsert(object, static_cast<int64_t>(i) - 1);
      return;
    }
}

void QRVAdvancedCanvas::MoveToFront(const ObjectPtr &object) {
  if (!object)
    throw platform::NilObjectException("MoveToFront: no object");
  // Appended after the entries left by the removal.
  LiftAndInsert(object, INT64_MAX);
}

void QRVAdvancedCanvas::MoveToBack(const ObjectPtr &object) {
  // Null has to be stopped here, as LiftAndInsert dereferences the object at once.
  if (!object)
    throw platform::NilObjectException("MoveToBack: no object");
  LiftAndInsert(object, 0);
}

void QRVAdvancedCanvas::LockObject(const ObjectPtr &object) {
  if (!object)
    return;
  // Set before the selection, so handlers see the object as locked, and it stays locked when the
  // selection fails. Locking also makes this the selected object.
  object->Locked = true;
  try {
    SetSelectedObject(object);
  } catch (const platform::NilObjectException &) {
    // A missing object met on the way ends the operation quietly; other failures go on.
  }
}

void QRVAdvancedCanvas::UnlockObject(const ObjectPtr &object) {
  if (!object)
    return;
  // As in LockObject, the flag changes first and the object becomes the selected one.
  object->Locked = false;
  try {
    SetSelectedObject(object);
  } catch (const platform::NilObjectException &) {
  }
}

// ---- link chains ----

void QRVAdvancedCanvas::LinkChain(const ObjectPtr &first, int64_t firstAnchor,
                                  const ObjectPtr &second, int64_t secondAnchor, int64_t thickness,
                                  platform::Color color, bool arrow1, bool arrow2) {
  // Neither anchors nor duplicates are checked: linking the same two points twice stores two
  // connectors.
  QRVLinkChain c;
  c.co1 = first;
  c.LinkPoint1 = firstAnchor;
  c.co2 = second;
  c.LinkPoint2 = secondAnchor;
  c.LineThickness = thickness;
  c.LineColor = color;
  c.Arrow1 = arrow1;
  c.Arrow2 = arrow2;
  LinkChains.push_back(c);
  Redraw();
}

namespace {
int64_t Round(double v) {
  return static_cast<int64_t>(std::llround(v)); // halves away from zero, everywhere
}
} // namespace

int64_t QRVAdvancedCanvas::LinkChainPointX(const ObjectPtr &object, int64_t anchor) {
  // Tested before the object, so a bad anchor gives 0 even for a null object. Anchors 1 to 4 are
  // the corners, 5 to 8 the middles of the sides, and 9 to 16 the quarter points: 9 and 10 on top,
  // 11 and 13 on the left, 12 and 14 on the right, 15 and 16 at the bottom.
  if (anchor < 1 || anchor > 16)
    return 0;
  if (!object)
    throw platform::NilObjectException("LinkChainPointX: no object");
  CanvasObject &o = *object;
  int64_t L = o.Left(), R = o.Right();
  auto part = [&](double f) { return Round(static_cast<double>(o.Width()) * f); };
  switch (anchor) {
  case 1:
  case 3:
  case 6:
  case 11:
  case 13:
    return L;
  case 2:
  case 4:
  case 7:
  case 12:
  case 14:
    return R;
  case 5:
  case 8:
    return L + part(0.5);
  case 9:
  case 15:
    return L + part(0.25);
  case 10:
  case 16:
    // The quarter is rounded before it is tripled: for a width of 10, 2.5 becomes 3 and the point
    // lies at L + 9, not at the 8 that rounding 7.5 would give.
    return L + 3 * part(0.25);
  default:
    return 0;
  }
}

int64_t QRVAdvancedCanvas::LinkChainPointY(const ObjectPtr &object, int64_t anchor) {
  if (anchor < 1 || anchor > 16)
    return 0;
  if (!object)
    throw platform::NilObjectException("LinkChainPointY: no object");
  CanvasObject &o = *object;
  int64_t T = o.Top(), B = o.Bottom();
  // Rounds as in LinkChainPointX: for a height of 50 the quarter is 12.5, so 13, and the
  // three-quarter point lies at T + 39.
  auto part = [&](double f) { return Round(static_cast<double>(o.Height()) * f); };
  switch (anchor) {
  case 1:
  case 2:
  case 5:
  case 9:
  case 10:
    return T;
  case 3:
  case 4:
  case 8:
  case 15:
  case 16:
    return B;
  case 6:
  case 7:
    return T + part(0.5);
  case 11:
  case 12:
    return T + part(0.25);
  case 13:
  case 14:
    return T + 3 * part(0.25);
  default:
    return 0;
  }
}

void QRVAdvancedCanvas::UnChain(const ObjectPtr &first, const ObjectPtr &second) {
  // The direction counts: connectors from second to first stay. All connectors from first to
  // second go, whatever their anchors.
  std::erase_if(LinkChains,
                [&](const QRVLinkChain &c) { return c.co1 == first && c.co2 == second; });
  Redraw();
}

void QRVAdvancedCanvas::UnChain(const ObjectPtr &first, int64_t firstAnchor,
                                const ObjectPtr &second, int64_t secondAnchor) {
  // Removes one connector only, the first that matches both ends and both anchors, so of
  // duplicates the others stay. Without a match nothing is redrawn.
  for (size_t i = 0; i < LinkChains.size(); ++i) {
    const QRVLinkChain &c = LinkChains[i];
    if (c.co1 == first && c.LinkPoint1 == firstAnchor && c.co2 == second &&
        c.LinkPoint2 == secondAnchor) {
      LinkChains.erase(LinkChains.begin() + static_cast<std::ptrdiff_t>(i));
      Redraw();
      return;
    }
  }
}

void QRVAdvancedCanvas::UnChain(const ObjectPtr &object) {
  // Here either end is enough, so this clears incoming and outgoing connectors alike; RemoveObject
  // calls it for the object it takes out.
  std::erase_if(LinkChains,
                [&](const QRVLinkChain &c) { return c.co1 == object || c.co2 == object; });
  Redraw();
}
