#include "platform/gui/ScreenInput.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/TextField.h"
#include "platform/gui/XTestInput.h"

namespace {
using ScreenInputTest = platform::testing::WindowFixture<200, 100>;

// Right after a frame the toolkit may have flushed its events for the next one and hold all
// that arrive until that frame's paint, which waits for its time to come: a click made then
// must still have been handled when the call returns, or the test that made it reads a window
// the click has not reached yet.
TEST_F(ScreenInputTest, AClickIsHandledWhenTheCallReturnsThoughTheToolkitHoldsItsEvents) {
  ASSERT_TRUE(platform::testing::ScreenInputAvailable());
  auto button = Add<platform::PushButton>(20, 20, 120, 40);
  int presses = 0;
  button->Pressed = [&] { ++presses; };
  ShowWindow();
  for (int round = 1; round <= 3; ++round) {
    const int frames = platform::testing::FramesDrawn(*window);
    gtk_widget_queue_draw(window->NativeWindow());
    ASSERT_TRUE(platform::testing::WaitForFrame(*window, frames, 5000));
    GdkFrameClock *clock = gtk_widget_get_frame_clock(window->NativeWindow());
    ASSERT_NE(clock, nullptr);
    g_signal_emit_by_name(clock, "flush-events");
    platform::testing::ScreenClick(*button, 60, 20);
    EXPECT_EQ(presses, round);
  }
}

// Every test that drives the display sends its keys through one injector: on the toolkit's
// connection (waiting until the toolkit has handled each key) or on a connection of its own, as
// the driver of a separate program and the typing benches send them. Symbols on a key's shifted
// level get the shift key, and a combination holds its modifiers around the key.
TEST_F(ScreenInputTest, TypedSymbolsAndCombinationsReachTheFocusedFieldAsTyped) {
  ASSERT_TRUE(platform::testing::ScreenInputAvailable());
  auto field = Add<platform::TextField>(10, 10, 180, 24);
  ShowWindow();
  platform::testing::FocusOnDisplay(*window);
  platform::testing::ScreenClick(*field, 5, 12);
  const std::string typed = "aZ_#(1)\"x+ y";
  platform::testing::ScreenType(typed);
  EXPECT_EQ(field->Text(), typed);
  platform::testing::ScreenKey("a", "ctrl");
  platform::testing::ScreenType("q");
  EXPECT_EQ(field->Text(), "q") << "ctrl held: the text was selected and replaced";

  platform::testing::XTestInput own;
  ASSERT_TRUE(own.Available());
  own.Combination("ctrl+a");
  own.TypeAtOnce("B:{}");
  EXPECT_TRUE(platform::testing::WaitUntil([&] { return field->Text() == "B:{}"; }))
      << field->Text();
  own.Combination("shift+Home");
  own.Key("BackSpace");
  own.Type("w");
  EXPECT_TRUE(platform::testing::WaitUntil([&] { return field->Text() == "w"; })) << field->Text();
}
} // namespace
