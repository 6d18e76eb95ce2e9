#pragma once
// The whole screen and the pointer: a capture of the desktop, the pointer's place on it, a
// window's scale factor, and a pointer grab that shows a picture as the cursor while it lasts.
// The desktop allows the capture and the global place on X11 (Xvfb and XWayland windows
// included) and refuses them on Wayland.
#include <functional>
#include <memory>

namespace platform {

class DesktopWindow;
class Picture;

// The whole desktop in device pixels (one pixel of the picture per device pixel, scale 1);
// nullptr where the desktop does not allow it.
std::shared_ptr<Picture> CaptureScreen();
// The pointer's place on the screen in points; false where the desktop does not tell it.
bool GlobalPointerPosition(int &x, int &y);
// Device pixels per point of the window (1 before it is on screen).
int WindowScaleFactor(DesktopWindow &window);

// Holds the pointer (and the keyboard) for a window: every press, move and release goes to it,
// and the pointer shows as the given picture, or as nothing. It ends through End, the button's
// release, Escape, or the desktop taking the grab away; Ended follows each of the last three.
class PointerGrab {
public:
  PointerGrab();
  ~PointerGrab();
  PointerGrab(const PointerGrab &) = delete;
  PointerGrab &operator=(const PointerGrab &) = delete;

  // cursor nullptr: a hidden pointer. hotX, hotY: the cursor's point that sits on the pointer.
  // False when the desktop refused the grab.
  bool Start(DesktopWindow &window, const Picture *cursor, int hotX, int hotY);
  void End();
  bool Active() const { return active_; }

  std::function<void()> Ended;

  // Internal: the toolkit's events while the grab lasts.
  void HandleEnd();

private:
  void Disconnect();
  bool active_ = false;
  void *widget_ = nullptr; // GtkWidget of the window
  unsigned long handlers_[3] = {0, 0, 0};
};

} // namespace platform
