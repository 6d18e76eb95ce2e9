#include "widgets/QRVGraphicsRoutines.h"

#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"

std::shared_ptr<platform::Picture>
QRVGraphicsRoutines::DrawVerticalGradient(const platform::Color &colour1,
                                          const platform::Color &colour2, int width, int height) {
  auto pic = std::make_shared<platform::Picture>(width, height);
  platform::Graphics &g = pic->Graphics();
  g.SetAntiAlias(false);
  auto blend = [](int a, int b, double t) { return static_cast<int>(t * a + (1 - t) * b); };
  for (int y = height; y >= 0; --y) {
    double t = height > 0 ? static_cast<double>(y) / height : 0;
    g.SetDrawingColor(platform::Color::RGB(blend(colour1.Red, colour2.Red, t),
                                           blend(colour1.Green, colour2.Green, t),
                                           blend(colour1.Blue, colour2.Blue, t)));
    g.DrawLine(0, y, width, y);
  }
  return pic;
}
