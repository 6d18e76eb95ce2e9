#pragma once
// The texts a window's controls show and the colours they are drawn in, read from the window as
// the toolkit draws it: for tests of readability (a text too near its ground in colour).
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/gui/GuiTypes.h"

namespace platform {
class DesktopUIControl;
class DesktopWindow;
namespace testing {

struct ShownText {
  DesktopUIControl *control = nullptr;
  std::string text;
  Rect area;           // where the text is drawn, in the window's coordinates
  Color ground;        // the colour most of the area shows
  Color ink;           // the colour of the area that stands out most from the ground
  double contrast = 1; // ContrastRatio of ink and ground, 1 (none) to 21 (black on white)
  bool enabled = true; // false: the text is drawn as unavailable (the control or a parent is off)
};

// Every non-empty text shown now by a control of the window: captions and labels (each toolkit
// label a control holds), the text of fields and of text areas. A text that is hidden, on a page
// not shown, scrolled out of its parents or covered (at its middle) by another control drawn over
// it is left out.
std::vector<ShownText> ShownTexts(DesktopWindow &window);

} // namespace testing
} // namespace platform
