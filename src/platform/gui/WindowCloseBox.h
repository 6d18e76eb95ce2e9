#pragma once
// For tests: the window manager's close box, pressed as the desktop presses it (a delete request
// to the window, which asks Closing like any other close).
namespace platform {
class DesktopWindow;
namespace testing {
void PressCloseBox(DesktopWindow &window);
} // namespace testing
} // namespace platform
