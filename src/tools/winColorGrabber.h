#pragma once
// "Color Grabber": press the target and drag it over the screen; every 10 ms the window shows a
// four-fold view of the screen around the pointer and the colour 4 points above and left of it,
// and writes that colour into the main window's colour tool (ColorToolAccess). The screen is
// captured once per press; the pointer is grabbed and shows the target while the grab lasts.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gui/DesktopWindow.h"

namespace platform {
class Canvas;
class Graphics;
class Picture;
class PointerGrab;
class Timer;
} // namespace platform

class winColorGrabber : public platform::DesktopWindow {
public:
  // What the window reads of the screen; the platform's unless a test sets its own.
  struct ScreenAccess {
    std::function<std::shared_ptr<platform::Picture>()> Capture;
    std::function<bool(int &x, int &y)> PointerPosition;
    std::function<int(platform::DesktopWindow &window)> ScaleFactor;
    // Grabs the pointer showing the picture as its cursor, and ends the grab.
    std::function<void(winColorGrabber &window, const platform::Picture *cursor)> GrabPointer;
    std::function<void(winColorGrabber &window)> ReleasePointer;
  };
  static ScreenAccess &Screen();
  static ScreenAccess PlatformScreen();

  winColorGrabber();
  ~winColorGrabber() override;

  std::shared_ptr<platform::Picture> BufferImage;
  int64_t xx = 0, yy = 0, initx = 0, inity = 0;

  std::shared_ptr<platform::Canvas> Canvas1, cColor, cPreview;
  std::unique_ptr<platform::Timer> Timer1;
  std::unique_ptr<platform::PointerGrab> Grab; // the platform's grab, while one lasts

  bool Canvas1_MouseDown(int x, int y);
  void Canvas1_MouseUp();
  void Canvas1_Paint(platform::Graphics &g);
  void Timer1_Action();
  // Ends a grab however it ends: release, lost grab, Escape, closing.
  void EndGrab();
  bool Grabbing() const;

  std::shared_ptr<platform::Picture> GetScreenShot();

private:
  void cColor_Opening();
  void Event_Opening();
};

// The open window, or a new one; ShowColorGrabber shows it without a mode.
std::shared_ptr<winColorGrabber> winColorGrabberInstance();
void ShowColorGrabber();
