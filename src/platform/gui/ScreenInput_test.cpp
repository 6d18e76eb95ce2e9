#include "platform/gui/ScreenInput.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PushButton.h"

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
} // namespace
