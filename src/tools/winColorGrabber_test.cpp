/*
 * Drives the colour grabber without a real desktop. The fixture swaps the window's screen access
 * for lambdas that return a prepared picture, a set pointer position and a set scale, and
 * registers a fake colour tool that records what it is given. A test prepares those values, opens
 * the window, presses on Canvas1 and calls Timer1_Action itself, so a tick happens without waiting
 * for the timer. The results are then read from the window's title, its backdrops and the fake
 * tool. One test puts the platform's own grab back to check Escape.
 */
#include "tools/winColorGrabber.h"

#include <gtest/gtest.h>

#include "platform/gui/Appearance.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/ScreenPointer.h"
#include "platform/sys/Timer.h"
#include "tools/MainWindowHooks.h"
#include "tools/ToolsTestSupport.h"

using platform::Color;

namespace {
// Records what the window writes. The sliders start at -1, which is no colour component, so a test
// can tell "never set" from black.
struct FakeColorTool : ColorToolAccess {
  std::string text = "#123456";
  int red = -1, green = -1, blue = -1;
  std::shared_ptr<platform::Picture> backdrop;
  std::string ColorText() const override { return text; }
  void SetColorText(const std::string &t) override { text = t; }
  void SetSliders(int r, int g, int b) override {
    red = r;
    green = g;
    blue = b;
  }
  // The backdrop handed back must match this width; with 40 by 30 its middle is the point (20,
  // 15).
  int PickerWidth() const override { return 40; }
  int PickerHeight() const override { return 30; }
  void SetPickerBackdrop(const std::shared_ptr<platform::Picture> &p) override { backdrop = p; }
};

// The lambdas read the fixture's members when called, so a test may move the pointer or change the
// capture after the window is open.
class ColorGrabber : public ToolWindowTest {
protected:
  void SetUp() override {
    ToolWindowTest::SetUp();
    // A skipped set-up leaves "saved" with empty functions, which is why TearDown restores it only
    // under the same condition.
    if (IsSkipped())
      return;
    saved = winColorGrabber::Screen();
    auto &screen = winColorGrabber::Screen();
    screen.Capture = [this] {
      ++captures;
      return capture;
    };
    screen.PointerPosition = [this](int &x, int &y) {
      x = pointerX;
      y = pointerY;
      return true;
    };
    screen.ScaleFactor = [this](platform::DesktopWindow &) { return scale; };
    screen.GrabPointer = [this](winColorGrabber &, const platform::Picture *cursor) {
      grabbed = true;
      grabCursor = cursor;
    };
    screen.ReleasePointer = [this](winColorGrabber &) { grabbed = false; };
    tool = std::make_shared<FakeColorTool>();
    ToolHooks::Current().ColorTool = tool;
  }
  void TearDown() override {
    ToolWindowTest::TearDown();
    if (!IsSkipped())
      winColorGrabber::Screen() = saved;
    ToolHooks::Current() = {};
  }
  std::shared_ptr<winColorGrabber> Open() {
    ShowColorGrabber();
    auto w = winColorGrabberInstance();
    EXPECT_TRUE(platform::testing::WaitForLayout(*w, 130, 193));
    return w;
  }
  winColorGrabber::ScreenAccess saved;
  std::shared_ptr<platform::Picture> capture;
  int captures = 0, pointerX = 0, pointerY = 0, scale = 1;
  bool grabbed = false;
  // Only compared with null; the picture belongs to the window.
  const platform::Picture *grabCursor = nullptr;
  std::shared_ptr<FakeColorTool> tool;
};

// The red square covers 90 to 109 on both axes. With the pointer at 104 the sample lies at 104 - 4
// = 100, inside the square.
TEST_F(ColorGrabber, RedUnderThePointerGoesEverywhere) {
  capture = platform::testing::SolidPicture(400, 300, Color(255, 255, 255));
  for (int y = 90; y < 110; ++y)
    for (int x = 90; x < 110; ++x)
      capture->SetPixelAt(x, y, Color(255, 0, 0));
  auto w = Open();
  EXPECT_EQ(w->Title(), "Color Grabber");
  EXPECT_TRUE(w->HasBackgroundColor()); // the light appearance
  pointerX = 104;
  pointerY = 104;
  EXPECT_TRUE(w->Canvas1->HandleMouseDown(16, 16));
  EXPECT_TRUE(grabbed);
  EXPECT_NE(grabCursor, nullptr);
  EXPECT_TRUE(w->Timer1->Enabled());
  w->Timer1_Action();
  EXPECT_EQ(tool->text, "#FF0000");
  EXPECT_EQ(w->Title(), "#FF0000");
  EXPECT_EQ(std::tie(tool->red, tool->green, tool->blue), std::make_tuple(255, 0, 0));
  ASSERT_TRUE(tool->backdrop);
  EXPECT_EQ(tool->backdrop->Width(), 40);
  EXPECT_EQ(tool->backdrop->PixelAt(0, 0), Color(0, 0, 0));
  EXPECT_EQ(tool->backdrop->PixelAt(20, 15), Color(255, 0, 0));
  auto swatch = w->cColor->Backdrop();
  EXPECT_EQ(swatch->PixelAt(0, 0), Color(0, 0, 0));
  EXPECT_EQ(swatch->PixelAt(24, 24), Color(255, 0, 0));
  // The magnifier: capture (87..118) four-fold, red around its centre, with a cross-hair.
  auto preview = w->cPreview->Backdrop();
  ASSERT_TRUE(preview);
  // Dividing by four leads back to the capture: 40 / 4 = 10 gives pixel 87 + 10 = 97, which is
  // red, while 4 / 4 = 1 gives 88, still white.
  EXPECT_EQ(preview->PixelAt(40, 40), Color(255, 0, 0));
  EXPECT_EQ(preview->PixelAt(4, 4), Color(255, 255, 255));
  EXPECT_EQ(preview->PixelAt(64, 10), Color(0, 0, 0));
  SaveShot(*w, "winColorGrabber");

  w->Canvas1_MouseUp();
  EXPECT_FALSE(grabbed);
  EXPECT_FALSE(w->Timer1->Enabled());
  pointerX = 10; // after the release nothing follows the pointer
  platform::testing::ProcessEvents();
  EXPECT_EQ(w->Title(), "#FF0000");
  EXPECT_EQ(tool->text, "#FF0000");
}

// The offset of 4 points becomes 8 pixels at scale two: the pointer (150, 120) samples pixel (292,
// 232). Only that one pixel is blue, so being off by one would read white.
TEST_F(ColorGrabber, ScaleTwoReadsTheDevicePixel) {
  scale = 2;
  capture = platform::testing::SolidPicture(800, 600, Color(255, 255, 255));
  pointerX = 150;
  pointerY = 120;
  capture->SetPixelAt(2 * 150 - 8, 2 * 120 - 8, Color(0, 0, 255));
  auto w = Open();
  w->Canvas1->HandleMouseDown(5, 5);
  w->Timer1_Action();
  EXPECT_EQ(w->Title(), "#0000FF");
  EXPECT_EQ(tool->blue, 255);
  w->Canvas1_MouseUp();
}

TEST_F(ColorGrabber, NothingIsReadOutsideTheCaptureOrWithoutOne) {
  capture = platform::testing::SolidPicture(50, 50, Color(0, 255, 0));
  auto w = Open();
  pointerX = 0;
  pointerY = 0; // the sample point lies 4 points outside
  w->Canvas1->HandleMouseDown(16, 16);
  w->Timer1_Action();
  EXPECT_EQ(w->Title(), "Color Grabber");
  EXPECT_EQ(tool->text, "#123456");
  EXPECT_EQ(tool->red, -1);
  w->Canvas1_MouseUp();

  capture = nullptr; // the desktop gives no capture
  // The sample point (16, 16) would be green in the first capture, so an unchanged title also
  // shows that the old picture is not used again.
  pointerX = pointerY = 20;
  w->Canvas1->HandleMouseDown(16, 16);
  EXPECT_EQ(captures, 2);
  EXPECT_TRUE(grabbed);
  w->Timer1_Action();
  EXPECT_EQ(w->Title(), "Color Grabber");
  EXPECT_EQ(tool->text, "#123456");
  w->Canvas1_MouseUp();
  EXPECT_FALSE(grabbed);
  EXPECT_FALSE(w->Timer1->Enabled());
}

// Holding "w" keeps the closed window alive, so its timer can still be read and the new window
// cannot reuse its address.
TEST_F(ColorGrabber, ClosingMidGrabEndsItAndReopeningStartsAfresh) {
  capture = platform::testing::SolidPicture(400, 300, Color(0, 0, 255));
  auto w = Open();
  pointerX = pointerY = 100;
  w->Canvas1->HandleMouseDown(16, 16);
  w->Timer1_Action();
  EXPECT_EQ(w->Title(), "#0000FF");
  w->Close();
  EXPECT_FALSE(grabbed);
  EXPECT_FALSE(w->Timer1->Enabled());
  auto again = Open();
  EXPECT_NE(again, w);
  EXPECT_EQ(again->Title(), "Color Grabber");
  EXPECT_FALSE(again->cPreview->Backdrop());
  EXPECT_EQ(again->cColor->Backdrop()->PixelAt(0, 0), Color(255, 255, 255));
}

TEST_F(ColorGrabber, DarkAppearanceHasNoBackgroundOfItsOwn) {
  // A destructor puts the light theme back even when the ASSERT below leaves the test early.
  struct Restore {
    ~Restore() { platform::testing::PreferDarkTheme(false); }
  } restore;
  platform::testing::PreferDarkTheme(true);
  ASSERT_TRUE(::testing::RunLoopUntil([] { return platform::IsDarkAppearance(); }));
  auto w = Open();
  EXPECT_FALSE(w->HasBackgroundColor());
}

// The platform's own grab: Escape ends it and stops the timer.
TEST_F(ColorGrabber, EscapeEndsThePlatformGrab) {
  // Only the grab and its release become real; capture, pointer position and scale stay faked.
  auto &screen = winColorGrabber::Screen();
  auto platformScreen = winColorGrabber::PlatformScreen();
  screen.GrabPointer = platformScreen.GrabPointer;
  screen.ReleasePointer = platformScreen.ReleasePointer;
  capture = nullptr;
  auto w = Open();
  w->Canvas1->HandleMouseDown(16, 16);
  ASSERT_TRUE(w->Grab);
  if (!w->Grab->Active())
    GTEST_SKIP() << "the desktop refused the pointer grab";
  platform::testing::PressKeyInWindow(*w, "Escape");
  // The key press is handled by the event loop, so the loop has to run before the grab is seen to
  // end.
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return !w->Grab->Active(); }));
  EXPECT_FALSE(w->Timer1->Enabled());
}
} // namespace
