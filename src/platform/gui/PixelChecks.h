#pragma once
// Pixel checks shared by the tests of the panel, button and group kinds.
#include <functional>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Picture.h"

namespace platform::testing {

inline int CountPixels(const Picture &pic, const std::function<bool(const Color &)> &match,
                       int left = 0, int top = 0, int width = -1, int height = -1) {
  if (width < 0)
    width = pic.Width() - left;
  if (height < 0)
    height = pic.Height() - top;
  int count = 0;
  for (int y = top; y < top + height && y < pic.Height(); ++y)
    for (int x = left; x < left + width && x < pic.Width(); ++x)
      if (match(pic.PixelAt(x, y)))
        ++count;
  return count;
}

inline bool IsDark(const Color &c) {
  return c.Alpha < 128 && c.Red + c.Green + c.Blue < 250;
}

inline std::function<bool(const Color &)> Near(const Color &want, int tolerance = 40) {
  return [want, tolerance](const Color &c) {
    auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    return c.Alpha < 128 && close(c.Red, want.Red) && close(c.Green, want.Green) &&
           close(c.Blue, want.Blue);
  };
}

inline std::shared_ptr<Picture> SolidPicture(int w, int h, const Color &c) {
  auto pic = std::make_shared<Picture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pic->SetPixelAt(x, y, c);
  return pic;
}

// Renders the control until at least `atLeast` pixels match (the toolkit lays a changed control
// out on a later turn of the main loop); false when that never happens within the time-out.
inline bool WaitForPixels(DesktopUIControl &control,
                          const std::function<bool(const Color &)> &match, int atLeast) {
  ProcessEvents();
  return ::testing::RunLoopUntil(
      [&] { return CountPixels(*RenderControl(control), match) >= atLeast; });
}

} // namespace platform::testing
