#include "widgets/QRVGraphicsRoutines.h"

#include "platform/core/Exceptions.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"

namespace QRVGraphicsRoutines {
namespace {

std::shared_ptr<platform::Picture> NewPicture(int64_t width, int64_t height) {
  if (width < 1 || height < 1 || width > 32767 || height > 32767)
    throw platform::OutOfBoundsException("Width/Height needs to be in the range 1-32767");
  return std::make_shared<platform::Picture>(int(width), int(height));
}

uint8_t Channel(double w1, double w2, uint8_t c1, uint8_t c2) {
  // Both products first, then the sum, then cut toward zero: equal colours can come out one
  // lower than they went in, and the rows of the lists rely on exactly these values.
  double a = w2 * c2;
  double b = w1 * c1;
  return static_cast<uint8_t>(a + b);
}

// Every step from n down to 0; step n lies one row (column) past the picture and leaves no mark.
template <class Line>
void PaintSteps(platform::Graphics &g, platform::Color colour1, platform::Color colour2, int64_t n,
                Line line) {
  g.SetAntiAlias(false);
  for (int64_t i = n; i >= 0; --i) {
    g.SetDrawingColor(GradientStep(colour1, colour2, i, n));
    line(double(i));
  }
}

} // namespace

platform::Color GradientStep(platform::Color colour1, platform::Color colour2, int64_t i,
                             int64_t n) {
  double w1 = double(i) / double(n);
  double w2 = (double(n) - double(i)) / double(n);
  return platform::Color(Channel(w1, w2, colour1.Red, colour2.Red),
                         Channel(w1, w2, colour1.Green, colour2.Green),
                         Channel(w1, w2, colour1.Blue, colour2.Blue), 0);
}

std::shared_ptr<platform::Picture> DrawVerticalGradient(platform::Color colour1,
                                                        platform::Color colour2, int64_t width,
                                                        int64_t height) {
  auto pic = NewPicture(width, height);
  auto &g = pic->Graphics();
  int w = g.Width();
  PaintSteps(g, colour1, colour2, g.Height(), [&](double y) { g.FillRectangle(0, y, w, 1); });
  return pic;
}

std::shared_ptr<platform::Picture> DrawHorizontalGradient(platform::Color colour1,
                                                          platform::Color colour2, int64_t width,
                                                          int64_t height) {
  auto pic = NewPicture(width, height);
  auto &g = pic->Graphics();
  int h = g.Height();
  PaintSteps(g, colour1, colour2, g.Width(), [&](double x) { g.FillRectangle(x, 0, 1, h); });
  return pic;
}

} // namespace QRVGraphicsRoutines
