// The canvas's press, drag, release and move handling: selecting, moving with side locks and
// snapping, resizing by the handles, pen drawing, hover tracking and cursors.
#include <cmath>

#include "canvas/QRVAdvancedCanvas.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/MouseCursor.h"
#include "platform/gui/Picture.h"

namespace cursors = platform::MouseCursors;

namespace {

// Halves are rounded away from zero: 5 gives 3 and -5 gives -3.
int64_t Half(int64_t v) {
  return static_cast<int64_t>(std::llround(static_cast<double>(v) * 0.5));
}

// All four edges count as inside, so a point on the right or bottom edge still hits the object.
bool Inside(CanvasObject &o, int64_t x, int64_t y) {
  return o.Left() <= x && x <= o.Right() && o.Top() <= y && y <= o.Bottom();
}

bool PenDrawing(const CanvasObject &o) {
  return o.IsDrawable && !o.DrawingDisabled;
}

} // namespace

void QRVAdvancedCanvas::ShowCursor(const std::string &name) {
  platform::SetMouseCursor(*this, name);
}

// While the selected object is disabled, every press is refused, even one on another object or on
// empty canvas.
bool QRVAdvancedCanvas::Event_MouseDown(int64_t x, int64_t y, bool contextual) {
  if (mSelectedObject && !mSelectedObject->Enabled())
    return false;
  // A contextual click takes no drag or release, so it leaves no mouse state behind.
  if (!contextual) {
    MouseIsDown = true;
    // Makes the first drag step take a new grab offset instead of moving the object by the one
    // from an earlier drag.
    mSelected = false;
  }
  // Goes from the last object to the first, because later objects are painted on top and should be
  // hit first.
  for (size_t i = CanvasObjects.size(); i-- > 0;) {
    ObjectPtr o = CanvasObjects[i];
    if (Inside(*o, x, y)) {
      SetSelectedObject(o);
      if (PenDrawing(*o))
        ShowCursor(cursors::FingerPointer);
      else
        ShowCursor(UseDefaultCursors ? cursors::HandClosed : cursors::StandardPointer);
      if (MouseDown)
        MouseDown(mSelectedObject, x, y);
      return !contextual;
    }
    // Tested within the same pass, so the handle of an object higher up wins over the body of one
    // beneath it.
    if (ShouldWeResize(x, y, o)) {
      mSelectedObject = o;
      if (!contextual) {
        mResizingObject = true;
        // Stays false until a drag step arrives, which is how ApplyResize tells a mere click on a
        // handle from a real resize.
        mResizeDragged = false;
        mLastX = o->Left();
        mLastY = o->Top();
        mNextX = x;
        mNextY = y;
      }
      if (ObjectResized)
        ObjectResized(mSelectedObject);
      if (MouseDown)
        MouseDown(mSelectedObject, x, y);
      return !contextual;
    }
  }
  // A contextual click on empty canvas keeps the selection; only an ordinary press clears it.
  if (contextual)
    return false;
  DeselectAll();
  if (MouseDown)
    MouseDown(nullptr, x, y);
  if (NoObjectHasFocus)
    NoObjectHasFocus();
  return true;
}

// Works in the object's own picture: with the object's left at 100 and the pointer at 130, the pen
// lands at 30. The shared offset fields are overwritten on each stamp.
void QRVAdvancedCanvas::StampPen(CanvasObject &s, int64_t x, int64_t y) {
  mObjectOffsetX = x - s.Left();
  mObjectOffsetY = y - s.Top();
  PicturePtr pic = s.Pic();
  platform::Graphics &g = pic->Graphics();
  g.SetDrawingColor(s.PenColor);
  double px = static_cast<double>(mObjectOffsetX), py = static_cast<double>(mObjectOffsetY);
  double pw = static_cast<double>(s.PenWidth), ph = static_cast<double>(s.PenHeight);
  g.DrawRoundRectangle(px, py, pw, ph, pw, ph);
  g.FillRoundRectangle(px, py, pw, ph, pw, ph);
  s.SetPic(pic);
  Redraw();
}

// Holds the selected object against each other object in list order. Nothing stops at the first
// match, so where several rules apply the last one decides.
void QRVAdvancedCanvas::SnapSelected(CanvasObject &s) {
  int64_t d = SnapToAlignSensitivity;
  // Inclusive on both sides: with a sensitivity of 5, an edge at 100 attracts values from 95 to
  // 105.
  auto near = [d](int64_t a, int64_t b) { return a <= b + d && b - d <= a; };
  for (size_t i = 0; i < CanvasObjects.size(); ++i) {
    CanvasObject &o = *CanvasObjects[i];
    if (&o == &s)
      continue;
    auto cy = [](CanvasObject &x) { return x.Top() + Half(x.Height()); };
    auto cx = [](CanvasObject &x) { return x.Left() + Half(x.Width()); };
    // Every value is read afresh: a rule sees what the rules before it did.
    if (near(s.Top(), o.Top()))
      s.SetTop(o.Top());
    // Rules can chain. With a sensitivity of 5 and a neighbour whose top is 100, centre 104 and
    // bottom 108, a top of 98 goes to 100, then 104, then 108.
    if (near(s.Top(), cy(o)))
      s.SetTop(cy(o));
    if (near(s.Top(), o.Bottom()))
      s.SetTop(o.Bottom());
    // Only the position may change while snapping, so a bottom edge is aligned by setting the top
    // one height above the target.
    if (near(s.Bottom(), o.Top()))
      s.SetTop(o.Top() - s.Height());
    if (near(s.Bottom(), cy(o)))
      s.SetTop(cy(o) - s.Height());
    if (near(s.Bottom(), o.Bottom()))
      s.SetTop(o.Bottom() - s.Height());
    if (near(cy(s), cy(o)))
      s.SetTop(cy(o) - Half(s.Height()));
    if (near(cy(s), o.Top()))
      s.SetTop(o.Top() - Half(s.Height()));
    if (near(cy(s), o.Bottom()))
      s.SetTop(o.Bottom() - Half(s.Height()));
    if (near(s.Left(), o.Left()))
      s.SetLeft(o.Left());
    if (near(s.Left(), cx(o)))
      s.SetLeft(cx(o));
    if (near(s.Right(), o.Left()))
      s.SetLeft(o.Left() - s.Width());
    if (near(s.Left(), o.Right()))
      s.SetLeft(o.Right());
    if (near(s.Right(), cx(o)))
      s.SetLeft(cx(o) - s.Width());
    if (near(s.Right(), o.Right()))
      s.SetLeft(o.Right() - s.Width());
    if (near(cx(s), o.Left()))
      s.SetLeft(o.Left() - Half(s.Width()));
    if (near(cx(s), cx(o)))
      s.SetLeft(cx(o) - Half(s.Width()));
    if (near(cx(s), o.Right()))
      s.SetLeft(o.Left() + o.Width() - Half(s.Width()));
  }
}

void QRVAdvancedCanvas::Event_MouseDrag(int64_t x, int64_t y) {
  ObjectPtr s = mSelectedObject;
  if (s && !s->Enabled())
    return;
  // Comes before the resize branch, so dragging a locked object neither moves nor resizes it; the
  // handler is still told.
  if (s && s->Locked) {
    if (MouseDrag)
      MouseDrag(s, x, y);
    return;
  }
  if (mResizingObject) {
    // The selection can vanish in the middle of a resize, which then ends here with nothing
    // applied.
    if (!s) {
      mResizingObject = false;
      if (MouseDrag)
        MouseDrag(nullptr, x, y);
      return;
    }
    // Only the pointer is recorded during the drag; the object takes its new rectangle in
    // ApplyResize on release.
    mNextX = x;
    mNextY = y;
    mResizeDragged = true;
    RequestRepaint();
    if (MouseDrag)
      MouseDrag(s, x, y);
    return;
  }
  if (!s) {
    mSelected = false;
  } else if (!mSelected || (x == mLastX && y == mLastY)) {
    // Drawing must be disabled for an object to be movable. This step moves nothing and only
    // stores the grab point: pressed at 130 on an object whose left is 100, the offset is 30, and
    // a later step to 150 puts the left at 120.
    if (s->DrawingDisabled) {
      mSelected = true;
      mObjectOffsetX = x - s->Left();
      mObjectOffsetY = y - s->Top();
    } else if (s->IsDrawable) {
      StampPen(*s, x, y);
    }
  } else if (!s->DrawingDisabled) {
    if (s->IsDrawable)
      StampPen(*s, x, y);
  } else {
    // Tells the release that a move took place, so that it raises ObjectMoved.
    mMoved = true;
    s->SetLeft(s->LockLeft() ? s->LockLeftCoordinate : x - mObjectOffsetX);
    s->SetTop(s->LockTop() ? s->LockTopCoordinate : y - mObjectOffsetY);
    // Applied after the left lock, so the right lock wins when both are set. The width is kept: a
    // right coordinate of 300 and a width of 80 give a left of 220.
    if (s->LockRight())
      s->SetLeft(s->LockRightCoordinate - s->Width());
    if (s->LockBottom())
      s->SetTop(s->LockBottomCoordinate - s->Height());
    // Snapping starts from the position the locks have produced, not from the raw pointer.
    if (SnapToAlign)
      SnapSelected(*s);
    RequestRepaint();
  }
  mLastX = x;
  mLastY = y;
  if (MouseDrag)
    MouseDrag(s, x, y);
}

void QRVAdvancedCanvas::ApplyResize() {
  ObjectPtr s = mSelectedObject;
  // The flag is copied before both are cleared, so the resize counts as finished even when the
  // selection is gone and the method returns early.
  bool dragged = mResizeDragged;
  mResizingObject = false;
  mResizeDragged = false;
  if (!s)
    return;
  if (dragged) {
    // The rectangle the preview shows for the pointer's last position, whether or not a paint
    // came between the last drag step and the release.
    PreviewRectangle(*s, lobj, tobj, wobj, hobj);
    s->SetTop(tobj);
    s->SetLeft(lobj);
    ResizeObject(s, wobj, hobj);
  } else {
    // Pressed and released without a drag: the object stays exactly as it was.
    ResizeObject(s, s->Width(), s->Height());
  }
  RequestRepaint();
}

void QRVAdvancedCanvas::Event_MouseUp(int64_t x, int64_t y) {
  ObjectPtr s = mSelectedObject;
  if (s && !s->Enabled())
    return;
  // A drag either moves or resizes, since the resize branch of the drag handler returns before
  // mMoved can be set. One release therefore finishes one of the two.
  if (mMoved) {
    mMoved = false;
    ShowCursor(UseDefaultCursors ? cursors::HandOpen : cursors::StandardPointer);
    if (ObjectMoved)
      ObjectMoved(s);
  } else if (mResizingObject) {
    ApplyResize();
  }
  MouseIsDown = false;
  RequestRepaint();
  // Reads the selection again, since the handlers called above may have changed it after s was
  // taken.
  if (MouseUp)
    MouseUp(mSelectedObject, x, y);
}

void QRVAdvancedCanvas::Event_MouseMove(int64_t x, int64_t y) {
  ObjectPtr s = mSelectedObject;
  if (s) {
    if (MouseMove)
      MouseMove(x, y);
    if (!s->Enabled())
      return;
  }
  X = x + Left();
  Y = y + Top();
  // Without a selection the cursor and the hovered object are left as they were.
  if (!s) {
    if (MouseMove)
      MouseMove(x, y);
    return;
  }
  // The order decides where cases overlap: a resize handle comes before the pen, and the pen
  // before the lock.
  if (ShouldWeResize(x, y, s))
    ShowCursor(mResizeCursor);
  else if (PenDrawing(*s))
    ShowCursor(cursors::FingerPointer);
  else if (s->Locked)
    ShowCursor(cursors::StandardPointer);
  else if (s->Left() <= x && x <= s->Left() + s->Width() && s->Top() <= y &&
           y <= s->Top() + s->Height())
    ShowCursor(UseDefaultCursors ? cursors::HandOpen : cursors::StandardPointer);
  else
    ShowCursor(cursors::StandardPointer);
  // Stops at the first object in list order that holds the pointer. ObjectMouseEnter is raised on
  // each move inside it, not just on arrival.
  for (size_t i = 0; i < CanvasObjects.size(); ++i) {
    ObjectPtr o = CanvasObjects[i];
    if (Inside(*o, x, y)) {
      HoverObject = o;
      if (ObjectMouseEnter)
        ObjectMouseEnter(o);
      if (MouseMove)
        MouseMove(x, y);
      return;
    }
  }
  // Reached only when no object holds the pointer. HoverObject is cleared after the handler has
  // run, so further moves over empty canvas raise no second exit.
  if (HoverObject) {
    if (ObjectMouseExit)
      ObjectMouseExit(HoverObject);
    HoverObject = nullptr;
  }
  if (MouseMove)
    MouseMove(x, y);
}
