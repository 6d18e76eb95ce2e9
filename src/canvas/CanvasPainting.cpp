// The canvas's paint pass: background, the owner's back layer, grid, link chains, objects with
// their selection marks, the owner's front layer, then the resize preview or alignment guides.
#include <algorithm>
#include <cmath>

#include "canvas/QRVAdvancedCanvas.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/DesktopContainer.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"

namespace {

// llround takes halves away from zero: 20.5 gives 21 and -0.5 gives -1. Centres and half pen
// widths both go through here, so painting and guide comparisons round alike.
int64_t Round(double v) {
  return static_cast<int64_t>(std::llround(v));
}

double D(int64_t v) {
  return static_cast<double>(v);
}

int64_t CentreX(CanvasObject &o) {
  return o.Left() + Round(D(o.Width()) * 0.5);
}

int64_t CentreY(CanvasObject &o) {
  return o.Top() + Round(D(o.Height()) * 0.5);
}

} // namespace

void QRVAdvancedCanvas::Event_Paint(platform::Graphics &g, const Areas &areas) {
  try {
    PaintPass(g, areas);
  } catch (...) {
    // A failure ends the pass where it happened; what was drawn stays, nothing is reported.
  }
}

// Later layers cover earlier ones, so the order of the steps is the stacking order. An exception
// from any step, the owner's handlers included, leaves through here to Event_Paint, and the steps
// after it are not drawn.
void QRVAdvancedCanvas::PaintPass(platform::Graphics &g, const Areas &areas) {
  // Made only while absent and only for a positive size; a Buffer that exists keeps its size here,
  // even when the canvas has since been resized.
  if (!Buffer && Width() > 0 && Height() > 0)
    Buffer = std::make_shared<platform::Picture>(Width(), Height());
  if (mBackgroundColor) {
    g.SetDrawingColor(mBackgroundFillColor);
    g.FillRectangle(0, 0, g.Width(), g.Height());
  }
  if (mBackground) {
    if (mFitBGToCanvas) {
      ResizedBG = FitBGImage(mBackground);
      if (ResizedBG)
        g.DrawPicture(*ResizedBG, 0, 0);
    } else {
      g.DrawPicture(*mBackground, 0, 0);
    }
  }
  if (PaintToBack)
    PaintToBack(g, areas);
  if (mGridVisible)
    PaintGrid(g);
  if (mShowLinkChains)
    PaintLinkChains(g);
  for (size_t i = 0; i < CanvasObjects.size(); ++i) {
    ObjectPtr o = CanvasObjects[i];
    // An empty entry ends the whole pass: the objects after it, the front layer and the preview or
    // guides are then not drawn either.
    if (!o)
      throw platform::NilObjectException("no object");
    if (o->Visible())
      Draw(g, o);
  }
  if (PaintToFront)
    PaintToFront(g, areas);
  PaintInteraction(g);
}

void QRVAdvancedCanvas::PaintGrid(platform::Graphics &g) {
  // A size of 0 is stored as 1, not just treated as 1 here; a step of 0 would keep the loop below
  // from ever ending.
  if (mGridSize == 0)
    SetGridSize(1);
  if (mGridSize < 0)
    return; // a negative spacing would never reach the edge
  int64_t extent = std::max(g.Width(), g.Height());
  // One run serves both directions, up to the longer side; the two bounds checks drop lines past
  // the shorter one. On 100 x 60 with size 10, p = 70 draws only a vertical line.
  for (int64_t p = 0; p <= extent; p += mGridSize) {
    // The modularity counts pixels, not lines: size 10 with modularity 50 makes p = 0 and 50
    // segment lines. Testing for 0 first also keeps the remainder from dividing by zero.
    bool segment = mGridSegmentModularity == 0 || p % mGridSegmentModularity == 0;
    g.SetDrawingColor(segment ? mGridSegmentColor : mGridCubeColor);
    if (p < g.Height())
      g.DrawPenLine(0, D(p), g.Width(), D(p));
    if (p < g.Width())
      g.DrawPenLine(D(p), 0, D(p), g.Height());
  }
}

void QRVAdvancedCanvas::PaintLinkChains(platform::Graphics &g) {
  for (size_t i = 0; i < LinkChains.size(); ++i) {
    // A chain without its object fails in the anchor look-up (for a real anchor).
    QRVLinkChain chain = LinkChains[i];
    g.SetDrawingColor(chain.LineColor);
    g.SetPenSize(D(chain.LineThickness));
    // The pen extends right and down from its coordinates, so both ends move back by half the
    // thickness to centre the line on the anchors. Thickness 2 gives h = 1: an anchor at y = 40
    // covers rows 39 and 40.
    int64_t h = Round(D(chain.LineThickness) * 0.5);
    int64_t x1 = LinkChainPointX(chain.co1, chain.LinkPoint1) - h;
    int64_t y1 = LinkChainPointY(chain.co1, chain.LinkPoint1) - h;
    int64_t x2 = LinkChainPointX(chain.co2, chain.LinkPoint2) - h;
    int64_t y2 = LinkChainPointY(chain.co2, chain.LinkPoint2) - h;
    g.DrawPenLine(D(x1), D(y1), D(x2), D(y2));
    // Fills a triangle whose tip is the shifted end point and whose other two corners lie on the
    // side the anchor faces. For anchor 6 and a tip of (159, 39) they are (153, 33) and (153, 45).
    // An anchor outside 1 to 16 gets no head.
    auto arrow = [&](int64_t anchor, int64_t x, int64_t y) {
      double fx = D(x), fy = D(y);
      std::vector<double> p;
      switch (anchor) {
      case 1:
        p = {fx - 8, fy, fx, fy - 8};
        break;
      case 2:
        p = {fx + 8, fy, fx, fy - 8};
        break;
      case 3:
        p = {fx - 8, fy, fx, fy + 8};
        break;
      case 4:
        p = {fx + 8, fy, fx, fy + 8};
        break;
      case 5:
      case 9:
      case 10:
        p = {fx - 6, fy - 6, fx + 6, fy - 6};
        break;
      case 6:
      case 11:
      case 13:
        p = {fx - 6, fy - 6, fx - 6, fy + 6};
        break;
      case 7:
      case 12:
      case 14:
        p = {fx + 6, fy - 6, fx + 6, fy + 6};
        break;
      case 8:
      case 15:
      case 16:
        p = {fx - 6, fy + 6, fx + 6, fy + 6};
        break;
      default:
        return;
      }
      g.FillPolygon({fx, fy, p[0], p[1], p[2], p[3]});
    };
    if (chain.Arrow1)
      arrow(chain.LinkPoint1, x1, y1);
    if (chain.Arrow2)
      arrow(chain.LinkPoint2, x2, y2);
  }
}

void QRVAdvancedCanvas::Draw(platform::Graphics &g, const ObjectPtr &object) {
  if (!object)
    throw platform::NilObjectException("Draw: no object");
  CanvasObject &o = *object;
  double L = D(o.Left()), T = D(o.Top());
  o.DrawImage(g, L, T);
  if (!o.Selected)
    return;
  double W = D(o.Width()), H = D(o.Height());
  g.SetDrawingColor(mObjectOutlineColor);
  g.SetPenSize(2);
  if (!mOutlineInvisible) {
    if (mRoundedOutline)
      g.DrawRoundRectangle(L - 1, T - 1, W + 3, H + 3, D(mRoundedOutlineArc),
                           D(mRoundedOutlineArc));
    else
      g.DrawRectangle(L - 1, T - 1, W + 3, H + 3);
  }
  if (!mHandlesInvisible) {
    // The side handles follow the ratio flag of mSelectedObject, not of the object being drawn;
    // with the ratio kept only corners 1 to 4 remain.
    bool sides = !mSelectedObject || !mSelectedObject->MaintainAspectRatio;
    // x and y place the 6 x 6 square, px and py the handle picture, whose own size decides its
    // offset.
    struct Handle {
      int number;
      double x, y, px, py;
    };
    double hw = HandleButton ? HandleButton->Width() : 0;
    double hh = HandleButton ? HandleButton->Height() : 0;
    const Handle handles[] = {
        {1, L - 6, T - 6, L - hw, T - hh},
        {6, L - 7, T + H * 0.5 - 3, L - hw - 1, T + H * 0.5 - hh * 0.5},
        {3, L - 6, T + H, L - hw, T + H},
        {5, L + W * 0.5 - 3, T - 8, L + W * 0.5 - hw * 0.5, T - hh - 1},
        {2, L + W + 1, T - 6, L + W + 1, T - hh},
        {7, L + W + 2, T + H * 0.5 - 3, L + W + 1, T + H * 0.5 - hh * 0.5},
        {4, L + W + 1, T + H, L + W + 1, T + H},
        {8, L + W * 0.5 - 3, T + H + 2, L + W * 0.5 - hw * 0.5, T + H + 1},
    };
    for (const Handle &h : handles) {
      if (h.number >= 5 && !sides)
        continue;
      if (HandleButton) {
        g.DrawPicture(*HandleButton, h.px, h.py);
        continue;
      }
      // Handle 1 comes first in the table and is never skipped, so it takes the pen from the
      // outline's 2 down to 1 for every square after it.
      if (h.number == 1 || h.number == 6)
        g.SetPenSize(1);
      g.SetDrawingColor(mHandleOutlineColor);
      g.DrawRectangle(h.x, h.y, 6, 6);
      g.SetDrawingColor(mHandleFillColor);
      g.FillRectangle(h.x + 1, h.y + 1, 4, 4);
    }
  }
  if (mShowLock && o.Locked && LockImage)
    g.DrawPicture(*LockImage, L + W + 3, T + H + 3);
}

void QRVAdvancedCanvas::Redraw() {
  if (mSelectedObject && mSelectedObject->IsShape)
    RenderShape(*mSelectedObject);
  if (mFitBGToCanvas)
    SetFitBGToCanvas(true);
  RequestRepaint();
  for (auto &o : CanvasObjects) {
    if (o->EmbeddedControl)
      o->EmbeddedControl->Invalidate();
    if (o->EmbeddedContainer)
      o->EmbeddedContainer->Invalidate();
  }
}

QRVAdvancedCanvas::PicturePtr QRVAdvancedCanvas::FitBGImage(const PicturePtr &picture) {
  if (!picture || Width() <= 0 || Height() <= 0)
    return nullptr;
  // At the screen's depth: no alpha, so what the picture leaves clear is black.
  auto fitted = std::make_shared<platform::Picture>(Width(), Height());
  platform::Graphics &g = fitted->Graphics();
  g.SetDrawingColor(platform::Color(0, 0, 0));
  g.FillRectangle(0, 0, Width(), Height());
  g.DrawPicture(*picture, 0, 0, Width(), Height(), 0, 0, picture->Width(), picture->Height());
  return fitted;
}

void QRVAdvancedCanvas::PaintInteraction(platform::Graphics &g) {
  CanvasObject *s = mSelectedObject.get();
  if (s && s->Locked)
    return;
  if (!mResizingObject) {
    if (mAlignmentsVisible && MouseIsDown && s)
      PaintAlignmentGuides(g, *s);
    return;
  }
  int64_t l = 0, t = 0, w = 0, h = 0;
  if (s)
    PreviewRectangle(*s, l, t, w, h);
  g.SetPenSize(1);
  g.SetDrawingColor(mResizeColor);
  if (!s)
    return;
  g.DrawRectangle(D(l), D(t), D(w), D(h));
  // Recorded before the call, so a handler that reads the fields sees the rectangle it is being
  // told about.
  lobj = l, tobj = t, wobj = w, hobj = h;
  if (ObjectResizing)
    ObjectResizing(mSelectedObject, l, t, w, h);
}

void QRVAdvancedCanvas::PaintAlignmentGuides(platform::Graphics &g, CanvasObject &s) {
  double cw = Width(), ch = Height();
  auto horizontal = [&](int64_t y) { g.DrawPenLine(0, D(y), cw, D(y)); };
  auto vertical = [&](int64_t x) { g.DrawPenLine(D(x), 0, D(x), ch); };
  for (size_t i = 0; i < CanvasObjects.size(); ++i) {
    CanvasObject &o = *CanvasObjects[i];
    g.SetDrawingColor(mAlignmentColor);
    g.SetPenSize(D(mAlignmentThickness));
    int64_t sCy = CentreY(s), sCx = CentreX(s);
    // Compared as doubles, so an odd canvas height never matches: 301 * 0.5 is 150.5. It stands
    // before the self check so that a lone object gets centre guides too.
    if (D(sCy) == ch * 0.5)
      horizontal(sCy);
    if (D(sCx) == cw * 0.5)
      vertical(sCx);
    if (&o == &s)
      continue;
    int64_t oCy = CentreY(o), oCx = CentreX(o);
    int64_t sT = s.Top(), sB = s.Bottom(), sL = s.Left(), sR = s.Right();
    int64_t oT = o.Top(), oB = o.Bottom(), oL = o.Left(), oR = o.Right();
    if (sCy == oCy)
      horizontal(sCy);
    if (sCy == oT)
      horizontal(sCy);
    if (sCy == oB)
      horizontal(sCy);
    if (sT == oCy)
      horizontal(sT);
    if (sB == oCy)
      horizontal(sB);
    if (sCx == oCx)
      vertical(sCx);
    if (sCx == oL)
      vertical(sCx);
    if (sCx == oR)
      vertical(sCx);
    if (sL == oCx)
      vertical(sL);
    if (sR == oCx)
      vertical(sR);
    if (sT == oT)
      horizontal(sT);
    if (sT == oB)
      horizontal(sT);
    if (sL == oL)
      vertical(sL);
    if (sR == oL)
      vertical(sR);
    if (sL == oR)
      vertical(sL);
    if (sB == oB)
      horizontal(sB);
    if (sB == oT)
      horizontal(sB);
    if (sR == oR)
      vertical(sR);
  }
}

// The arithmetic takes mLastX and mLastY to be the object's left and top at the press. Handle 1 on
// (100, 50), 40 x 20, dragged to (90, 40) gives (90, 40), 50 x 30, so the far corner stays at
// (140, 70).
void QRVAdvancedCanvas::PreviewRectangle(CanvasObject &o, int64_t &l, int64_t &t, int64_t &w,
                                         int64_t &h) {
  l = t = w = h = 0;
  int64_t L = o.Left(), T = o.Top(), W = o.Width(), H = o.Height();
  switch (SelectedHandle) {
  case 1:
    l = mNextX, t = mNextY, w = W + mLastX - mNextX, h = H + mLastY - mNextY;
    break;
  case 2:
    l = std::min(mLastX, mNextX), t = mNextY, w = std::abs(mNextX - mLastX),
    h = H + mLastY - mNextY;
    break;
  case 3:
    l = mNextX, t = std::min(mLastY, mNextY), w = W + mLastX - mNextX,
    h = std::abs(mNextY - mLastY);
    break;
  case 4:
    l = std::min(mLastX, mNextX), t = std::min(mLastY, mNextY), w = std::abs(mNextX - mLastX),
    h = std::abs(mNextY - mLastY);
    break;
  case 5:
    l = L, t = mNextY, w = W, h = H + mLastY - mNextY;
    break;
  case 6:
    l = mNextX, t = T, w = W + mLastX - mNextX, h = H;
    break;
  case 7:
    // This width is not clamped: with left 100, mNextX = 90 gives -10, and that is what gets
    // drawn, recorded and reported.
    l = L, t = T, w = mNextX - L, h = H;
    break;
  case 8:
    l = L, t = T, w = W, h = mNextY - mLastY;
    break;
  default:
    break;
  }
  // Replaces whatever width the handle gave and cuts the fraction off: ratio 1.5 and height 45
  // give 67.5, stored as 67.
  if (o.MaintainAspectRatio)
    w = static_cast<int64_t>(o.OriginalRatio * D(h));
}
