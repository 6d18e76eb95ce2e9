/*
 * Lets the user drag a target across the desktop and shows the colour under it. Pressing the mouse
 * takes one screenshot, starts a 10 ms timer and grabs the pointer; each tick then reads the
 * pointer, magnifies that part of the screenshot and samples one pixel. The colour goes to the
 * swatch, the title and, if one is open, the colour tool. Mouse up, a grab that ends by itself and
 * closing the window all finish in EndGrab. Desktop access runs through the replaceable functions
 * of Screen().
 */
#include "tools/winColorGrabber.h"

#include <cstdio>

#include "app/Pictures.h"
#include "platform/gui/Appearance.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ScreenPointer.h"
#include "platform/sys/Timer.h"
#include "tools/MainWindowHooks.h"
#include "tools/ToolControls.h"

using platform::Color;
using platform::Picture;

namespace {

std::shared_ptr<Picture> Filled(int w, int h, const Color &c, bool outlined) {
  auto pic = std::make_shared<Picture>(w, h);
  auto &g = pic->Graphics();
  g.SetDrawingColor(c);
  g.FillRectangle(0, 0, w, h);
  // The outline comes after the fill, which would otherwise cover it.
  if (outlined) {
    g.SetDrawingColor(Color(0, 0, 0));
    g.DrawRectangle(0, 0, w, h);
  }
  return pic;
}

std::string HexText(const Color &c) {
  // Exactly the number sign, six digits and the closing zero. Masking with 255 keeps each part to
  // two digits, so 255, 128, 0 gives #FF8000 and nothing is cut off.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.Red & 255, c.Green & 255, c.Blue & 255);
  return text;
}

// "#RRGGBB" read back as a colour; black for anything else, as the colour conversion gives.
Color ParseHex(const std::string &text) {
  unsigned value = 0;
  // For #FF8000 the value is 0xFF8000: shifting by 16 gives 255, shifting by 8 and masking gives
  // 128, and the low byte is 0.
  if (text.size() == 7 && text[0] == '#' && std::sscanf(text.c_str() + 1, "%6x", &value) == 1)
    return Color((value >> 16) & 255, (value >> 8) & 255, value & 255);
  return Color(0, 0, 0);
}
} // namespace

winColorGrabber::ScreenAccess winColorGrabber::PlatformScreen() {
  ScreenAccess screen;
  screen.Capture = [] { return platform::CaptureScreen(); };
  screen.PointerPosition = [](int &x, int &y) { return platform::GlobalPointerPosition(x, y); };
  screen.ScaleFactor = [](platform::DesktopWindow &w) { return platform::WindowScaleFactor(w); };
  screen.GrabPointer = [](winColorGrabber &w, const Picture *cursor) {
    w.Grab = std::make_unique<platform::PointerGrab>();
    // Set before Start, so a grab that ends at once is still noticed.
    w.Grab->Ended = [&w] { w.EndGrab(); };
    // The cursor is held at its middle, so a picture 32 wide hangs from pixel 16.
    w.Grab->Start(w, cursor, cursor ? cursor->Width() / 2 : 0, cursor ? cursor->Height() / 2 : 0);
  };
  screen.ReleasePointer = [](winColorGrabber &w) {
    if (w.Grab) {
      // Cleared first, because Ended calls EndGrab, which leads back here; End could otherwise
      // start that circle again.
      w.Grab->Ended = nullptr;
      w.Grab->End();
    }
  };
  return screen;
}

// Built on first use and shared by all windows. It is returned by reference, so replacing an entry
// takes effect everywhere. Entries may be empty; callers test each one before using it.
winColorGrabber::ScreenAccess &winColorGrabber::Screen() {
  static ScreenAccess screen = PlatformScreen();
  return screen;
}

std::shared_ptr<winColorGrabber> winColorGrabberInstance() {
  return ImplicitInstance<winColorGrabber>();
}

void ShowColorGrabber() {
  ShowInstance(winColorGrabberInstance());
}

// Defined here, where the timer and pointer grab types are complete, as deleting them through a
// unique_ptr requires.
winColorGrabber::~winColorGrabber() = default;

winColorGrabber::winColorGrabber() {
  using namespace platform;
  SetTitle("Color Grabber");
  SetType(Types::Floating);
  SetWidth(130);
  SetHeight(193);
  SetMinimumWidth(64);
  SetMinimumHeight(64);
  SetResizeable(false);
  SetHasCloseButton(true);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);
  SetPlacement(Placements::ParentWindowScreen);
  SetBackgroundColor(Color(209, 215, 223));
  SetHasBackgroundColor(true);

  Canvas1 = PlaceControl<Canvas>(*this, "Canvas1", 20, 20, 32, 32, true, true, false, false);
  Canvas1->SetTooltip("Drag the target to a desired color");
  Canvas1->SetBackdrop(Target11());
  Canvas1->MouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };
  Canvas1->MouseUp = [this](int, int) { Canvas1_MouseUp(); };
  Canvas1->Paint = [this](Graphics &g, const std::vector<Rect> &) { Canvas1_Paint(g); };
  cColor = PlaceControl<Canvas>(*this, "cColor", 64, 9, 48, 48, true, true, false, false);
  cColor->Opening = [this] { cColor_Opening(); };
  // 128 pixels for the 32 captured ones, which makes a fourfold magnification.
  cPreview = PlaceControl<Canvas>(*this, "cPreview", 2, 64, 128, 128, true, false, false, true);
  Timer1 = std::make_unique<Timer>();
  Timer1->SetPeriod(10);
  Timer1->SetRunMode(Timer::RunModes::Multiple);
  // Off until the mouse goes down; the enabled state is also what Grabbing() reports.
  Timer1->SetEnabled(false);
  Timer1->Action = [this] { Timer1_Action(); };

  Opening = [this] { Event_Opening(); };
  // Closing in the middle of a drag must give back the pointer and stop the ticks.
  Closed = [this] { EndGrab(); };
}

void winColorGrabber::Event_Opening() {
  // The light background from the constructor would clash with a dark appearance, so it is
  // switched off there.
  SetHasBackgroundColor(!platform::IsDarkAppearance());
}

void winColorGrabber::cColor_Opening() {
  cColor->SetBackdrop(Filled(cColor->Width(), cColor->Height(), Color(255, 255, 255), false));
}

std::shared_ptr<Picture> winColorGrabber::GetScreenShot() {
  return Screen().Capture ? Screen().Capture() : nullptr;
}

bool winColorGrabber::Grabbing() const {
  return Timer1->Enabled();
}

bool winColorGrabber::Canvas1_MouseDown(int x, int y) {
  // Taken once, before the cursor changes. All ticks of this drag read this picture, so later
  // changes on the desktop do not show in it.
  BufferImage = GetScreenShot();
  Timer1->SetEnabled(true);
  // Where inside the canvas the press fell; the ticks subtract it to find the corner of the
  // magnified square.
  initx = x;
  inity = y;
  // The grab's cursor is the target: it hides the pointer and carries the target along.
  auto target = Target11();
  if (Screen().GrabPointer)
    Screen().GrabPointer(*this, target.get());
  return true;
}

void winColorGrabber::Canvas1_MouseUp() {
  EndGrab();
}

// May run more than once for one drag, for instance on mouse up and again on close: the release
// tests for a grab and stopping a stopped timer changes nothing.
void winColorGrabber::EndGrab() {
  if (Screen().ReleasePointer)
    Screen().ReleasePointer(*this);
  Timer1->SetEnabled(false);
}

void winColorGrabber::Canvas1_Paint(platform::Graphics &g) {
  g.SetDrawingColor(Color(255, 255, 255));
  g.FillRectangle(0, 0, g.Width(), g.Height());
  if (auto target = Target11())
    g.DrawPicture(*target, 0, 0);
}

void winColorGrabber::Timer1_Action() {
  // The capture can be null, and then the drag goes on without preview or colour.
  if (!BufferImage)
    return;
  const int w = cPreview->Width(), h = cPreview->Height();
  auto preview = std::make_shared<Picture>(w, h);
  int px = 0, py = 0;
  if (!Screen().PointerPosition || !Screen().PointerPosition(px, py))
    return; // the desktop does not tell where the pointer is
  xx = px;
  yy = py;
  // Turns pointer units into capture pixels: at scale 2 a pointer at 100 is pixel 200.
  const int64_t s = Screen().ScaleFactor ? Screen().ScaleFactor(*this) : 1;
  const int64_t capW = BufferImage->Width(), capH = BufferImage->Height();

  // The 32 x 32 capture pixels around the target, only where they lie inside the capture.
  int64_t sx = s * xx - (s * initx + 1), sy = s * yy - (s * inity + 1);
  // Both edges are clipped to the capture. A square wholly outside leaves x0 at or beyond x1, or
  // the same for y, and then only the frame and the cross are drawn.
  int64_t x0 = std::max<int64_t>(sx, 0), y0 = std::max<int64_t>(sy, 0);
  int64_t x1 = std::min<int64_t>(sx + 32, capW), y1 = std::min<int64_t>(sy + 32, capH);
  auto &pg = preview->Graphics();
  if (x0 < x1 && y0 < y1) {
    // The clipped part keeps its place in the preview: with sx at -10, columns 0 to 21 are drawn
    // from 40 on, 88 wide, and the first 40 pixels get no image.
    double k = w / 32.0, kh = h / 32.0;
    pg.DrawPicture(*BufferImage, (x0 - sx) * k, (y0 - sy) * kh, (x1 - x0) * k, (y1 - y0) * kh,
                   static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1 - x0),
                   static_cast<double>(y1 - y0));
  }
  pg.SetDrawingColor(Color(0, 0, 0));
  pg.DrawRectangle(0, 0, w, h);
  pg.DrawLine(w / 2, 0, w / 2, h);
  pg.DrawLine(0, h / 2, w, h / 2);
  // The first tick hands its picture over; later ones paint into that same picture.
  if (!cPreview->Backdrop())
    cPreview->SetBackdrop(preview);
  else
    cPreview->Backdrop()->Graphics().DrawPicture(*preview, 0, 0);
  cPreview->Invalidate();

  // A sample point outside the capture gives no colour this tick.
  const int64_t cx = s * xx - s * 4, cy = s * yy - s * 4;
  if (cx < 0 || cy < 0 || cx >= capW || cy >= capH)
    return;
  Color c = BufferImage->PixelAt(static_cast<int>(cx), static_cast<int>(cy));
  c.Alpha = 0;
  cColor->SetBackdrop(Filled(cColor->Width(), cColor->Height(), c, true));
  const std::string text = HexText(c);
  SetTitle(text);
  cColor->Invalidate();

  // The tool is held weakly and may be gone; the lock keeps it alive until this tick ends.
  auto tool = ToolHooks::Current().ColorTool.lock();
  if (!tool)
    return;
  tool->SetColorText(text);
  // Read back after setting, so the sliders and the picker follow the text the tool reports, not
  // the sampled pixel directly.
  Color k = ParseHex(tool->ColorText());
  tool->SetSliders(k.Red, k.Green, k.Blue);
  tool->SetPickerBackdrop(Filled(tool->PickerWidth(), tool->PickerHeight(), k, true));
}
