#pragma once
// A window's first frame: runs a callback once the window has been drawn on screen for the first
// time (after its opening, once the compositor has its picture), so work that follows does not
// hold up what the user sees. A window already drawn gets it on the next loop turn.
#include <functional>

namespace platform {
class DesktopWindow;

void WhenOnScreen(DesktopWindow &window, std::function<void()> onScreen);

} // namespace platform
