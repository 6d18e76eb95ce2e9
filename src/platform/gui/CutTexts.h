#pragma once
// The captions a window shows cut short now: a label, button, check box, group box, tab or list
// header whose text is ellipsized or wider (or, wrapped, taller) than the room its box and the
// boxes around it give it, and a pop-up menu row wider than the pop-up shows. For tests that
// check a layout drawn for one language against the texts of another.
#include <string>
#include <vector>

namespace platform {
class DesktopWindow;
namespace testing {
// One line per cut caption: its text, the room it has and the room it needs, in pixels.
std::vector<std::string> CutTexts(DesktopWindow &window);
} // namespace testing
} // namespace platform
