/*
 * Lets the user pick a number from 0 to 255 on a bar that runs from one colour to another. Presses
 * and drags are clamped to the width, turned into a value by ValueAt and reported through
 * ValueChange; painting goes the other way, from the value to the knob's place by KnobAt. The
 * setters store and ask for a repaint but report nothing, so ValueChange stands for the user's own
 * moves.
 */
#include "widgets/SimColorSlider.h"

#include <chrono>
#include <thread>

#include "platform/core/Clock.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "widgets/QRVGraphicsRoutines.h"

SimColorSlider::SimColorSlider() {
  // The slider keeps these events for itself; the placing window hears ValueChange.
  QRVAdvancedCanvas::MouseDown = [this](const ObjectPtr &, int64_t x, int64_t y) { Pressed(x, y); };
  QRVAdvancedCanvas::MouseDrag = [this](const ObjectPtr &, int64_t x, int64_t y) { Dragged(x, y); };
  QRVAdvancedCanvas::MouseUp = [this](const ObjectPtr &, int64_t, int64_t) { RequestRepaint(); };
  QRVAdvancedCanvas::MouseMove = [](int64_t, int64_t) {};
  PaintToBack = [this](platform::Graphics &g, const Areas &) { PaintSlider(g); };
  QRVAdvancedCanvas::Opening = [this] {
    SetOutlineInvisible(true);
    SetHandlesInvisible(true);
    UseDefaultCursors = false;
  };
  platform::DesktopUIControl::KeyDown = [](const std::string &) { return false; };
  platform::DesktopUIControl::KeyUp = [](const std::string &) {};
  platform::DesktopUIControl::MouseEnter = [] {};
  platform::DesktopUIControl::MouseExit = [] {};
  platform::DesktopUIControl::GotFocus = [] {};
  platform::DesktopUIControl::LostFocus = [] {};
  platform::Canvas::MouseWheel = [](int, int, int, int) { return false; };
}

void SimColorSlider::SetColorLeft(platform::Color c) {
  mColorleft = c;
  RequestRepaint();
}

void SimColorSlider::SetColorRight(platform::Color c) {
  mColorright = c;
  RequestRepaint();
}

void SimColorSlider::SetSliderColor(platform::Color c) {
  mSlidercolor = c;
  RequestRepaint();
}

void SimColorSlider::SetValue(int64_t v) {
  mValue = v;
  RequestRepaint();
}

// The extra half keeps the right edge at 255 after the cut: at width 100, x = 100 gives 255.5, so
// 255, and x = 50 gives 127.75, so 127.
int64_t SimColorSlider::ValueAt(int64_t x, int64_t width) {
  // A control of no width has no positions to tell apart.
  if (width <= 0)
    return 0;
  return static_cast<int64_t>(255.5 / double(width) * double(x));
}

// The inverse of ValueAt, also cut: at width 100, value 127 gives 49.7, so the knob stands at 49.
int64_t SimColorSlider::KnobAt(int64_t value, int64_t width) {
  return static_cast<int64_t>(double(width) / 255.5 * double(value));
}

int64_t SimColorSlider::CurrentTicks() const {
  return platform::Ticks();
}

void SimColorSlider::PauseAfterStep() {
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

int64_t SimColorSlider::Clamp(int64_t x) const {
  if (x < 0)
    return 0;
  // The width itself is allowed, one past the last column, since ValueAt needs it to reach 255.
  if (x > Width())
    return Width();
  return x;
}

void SimColorSlider::Pressed(int64_t x, int64_t y) {
  x = Clamp(x);
  LastX = x;
  LastY = y;
  // Straight into the field: the canvas's own press handling has already asked for a repaint.
  mValue = ValueAt(x, Width());
  if (ValueChange)
    ValueChange(mValue);
  // Read after ValueChange, so the time a slow handler takes does not count towards the delay in
  // Dragged.
  MouseDownTicks = CurrentTicks();
}

void SimColorSlider::Dragged(int64_t x, int64_t y) {
  x = Clamp(x);
  // Drags within 9 ticks of the press are ignored, so a short click keeps the value it set.
  if (CurrentTicks() - MouseDownTicks <= 9)
    return;
  if (x == LastX && y == LastY)
    return;
  LastX = x;
  LastY = y;
  // Outside the height the value stands still, though the position has been noted.
  if (y < 1 || y >= Height())
    return;
  SetValue(ValueAt(x, Width()));
  if (ValueChange)
    ValueChange(Value());
  RequestRepaint();
  PauseAfterStep();
}

void SimColorSlider::PaintSlider(platform::Graphics &g) {
  int w = g.Width(), h = g.Height();
  // Nothing to paint on a control of no size.
  if (w <= 0 || h <= 0)
    return;
  // The buffer is kept between paints and made anew when the control's size changes.
  if (!picBuffer || picBuffer->Width() != Width() || picBuffer->Height() != Height())
    picBuffer = std::make_shared<platform::Picture>(w, h);
  Repaint();
  g.SetAntiAlias(true);
  g.DrawPicture(*picBuffer, 0, 0);
}

void SimColorSlider::Repaint() {
  if (!picBuffer)
    return;
  auto &pg = picBuffer->Graphics();
  pg.SetAntiAlias(true);
  // Step 0 has exactly the second colour, so the left colour goes second.
  DrawGradient(pg, ColorRight(), ColorLeft(), false);
  int64_t kx = KnobAt(Value(), pg.Width());
  mSlidercolor = KnobGrey;
  // Three lines of width 2, spaced by 2, lie side by side: a light core between two darker edges.
  pg.SetPenSize(2);
  pg.SetDrawingColor(SliderColor());
  pg.DrawPenLine(double(kx - 2), 0, double(kx - 2), pg.Height());
  pg.SetDrawingColor(KnobLight);
  pg.DrawPenLine(double(kx), 0, double(kx), pg.Height());
  pg.SetDrawingColor(SliderColor());
  pg.DrawPenLine(double(kx + 2), 0, double(kx + 2), pg.Height());
  pg.SetPenSize(1);
  pg.SetDrawingColor(FrameGrey);
  // Begun at -1 and 2 wider than the picture, the frame has its sides outside, and just its top
  // and bottom lines show.
  pg.DrawRectangle(-1, 0, pg.Width() + 2, pg.Height());
  pg.SetDrawingColor(KnobLight);
  pg.DrawRectangle(-1, 1, pg.Width() + 2, pg.Height() - 2);
}

void SimColorSlider::DrawGradient(platform::Graphics &g, platform::Color colorA,
                                  platform::Color colorB, bool vertical) {
  // The extent must be above 0, as GradientStep divides by it; PaintSlider returns early for an
  // empty area.
  int64_t n = vertical ? g.Height() : g.Width();
  for (int64_t i = n; i >= 0; --i) {
    g.SetDrawingColor(QRVGraphicsRoutines::GradientStep(colorA, colorB, i, n));
    if (vertical)
      g.DrawPenLine(0, double(i), g.Width(), double(i));
    else
      g.DrawPenLine(double(i), 0, double(i), g.Height());
  }
}
