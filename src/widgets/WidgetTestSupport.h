#pragma once
// Shared by the widget tests: a window to place a widget in, the dark appearance switched on for
// one scope, and the bounding box of the pixels that match.
#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PixelChecks.h"

namespace widgets_testing {

using platform::Color;

class WidgetTest : public platform::testing::WindowFixture<600, 480> {};

// Dark appearance while it lives.
struct DarkAppearance {
  explicit DarkAppearance(bool on) : on(on) {
    if (on)
      platform::testing::PreferDarkTheme(true);
    platform::testing::ProcessEvents();
  }
  ~DarkAppearance() {
    if (on)
      platform::testing::PreferDarkTheme(false);
    platform::testing::ProcessEvents();
  }
  bool on;
};

struct Box {
  int left = -1, top = -1, right = -1, bottom = -1; // inclusive; -1: no pixel matched
  bool Empty() const { return left < 0; }
};

inline Box BoundingBox(const platform::Picture &pic,
                       const std::function<bool(const Color &)> &match) {
  Box b;
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x)
      if (match(pic.PixelAt(x, y))) {
        if (b.Empty()) {
          b = {x, y, x, y};
        } else {
          b.left = std::min(b.left, x);
          b.right = std::max(b.right, x);
          b.top = std::min(b.top, y);
          b.bottom = std::max(b.bottom, y);
        }
      }
  return b;
}

// Renders the control until what it shows passes the check (the toolkit lays a new or changed
// control out on a later turn of the main loop); the last picture either way.
inline std::shared_ptr<platform::Picture>
RenderWhen(platform::DesktopUIControl &control,
           const std::function<bool(const platform::Picture &)> &ready) {
  std::shared_ptr<platform::Picture> pic;
  platform::testing::ProcessEvents();
  ::testing::RunLoopUntil([&] {
    pic = platform::testing::RenderControl(control);
    return ready(*pic);
  });
  return pic;
}

inline bool Bright(const Color &c) {
  return c.Red > 200 && c.Green > 200 && c.Blue > 200;
}

} // namespace widgets_testing
