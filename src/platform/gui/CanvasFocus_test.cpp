// A canvas's Tab key, focus ring and deactivation, driven through the toolkit's key and focus
// events in a real window.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include "platform/gui/Controls.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/WindowShot.h"
#include "platform/sys/DesktopAppearance.h"

using namespace platform;

namespace {

// Checks who gets the Tab key, when the focus ring is drawn and what an inactive window changes,
// using a white canvas and a text field as the other place for the focus. The fixture blocks the
// display server's own focus events and sends marked ones instead, so a test decides when the
// window is active. The ring is judged from rendered pixels, which means that a test sets the
// focus and window state first and calls RingDrawn afterwards.
class CanvasFocus : public platform::testing::WindowFixture<200, 120> {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    canvas = Add<Canvas>(10, 10, 60, 40);
    canvas->SetAllowFocus(true);
    canvas->Paint = [](Graphics &g, const std::vector<Rect> &) {
      g.SetDrawingColor(Color(255, 255, 255));
      g.FillRectangle(0, 0, g.Width(), g.Height());
    };
    field = Add<TextField>(10, 70, 100, 22);
    // The X server's focus comes and goes with other test programs' windows: only the focus
    // changes sent below make this window active or not.
    auto realOnly = +[](GtkWidget *, GdkEventFocus *ev, gpointer) -> gboolean {
      // Returning TRUE stops the signal before the window's default handler, so a real focus event
      // leaves the active state alone; events marked send_event pass.
      return ev->send_event ? FALSE : TRUE;
    };
    g_signal_connect(window->NativeWindow(), "focus-in-event", G_CALLBACK(realOnly), nullptr);
    g_signal_connect(window->NativeWindow(), "focus-out-event", G_CALLBACK(realOnly), nullptr);
    // Shown last, so that the filters are already in place for the focus events that showing the
    // window brings.
    ShowWindow();
  }
  void SetWindowActive(bool active) {
    GtkWidget *w = window->NativeWindow();
    GdkEvent *ev = gdk_event_new(GDK_FOCUS_CHANGE);
    // Freeing the event releases its window, so the event needs a reference of its own.
    ev->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(w)));
    ev->focus_change.send_event = TRUE;
    ev->focus_change.in = active;
    gtk_widget_event(w, ev);
    gdk_event_free(ev);
    platform::testing::ProcessEvents();
    // Confirms that the sent event got past the filter and took effect before a test relies on it.
    ASSERT_EQ(bool(gtk_window_is_active(GTK_WINDOW(w))), active);
  }
  // Whether the ring colour runs along all four edges while the inside stays painted white.
  bool RingDrawn() {
    auto pic = canvas->Render();
    Color ring = SystemHighlightColor();
    auto isRing = [&](int x, int y) {
      Color c = pic->PixelAt(x, y);
      return c.Red == ring.Red && c.Green == ring.Green && c.Blue == ring.Blue;
    };
    // The centre of the 60 by 40 canvas, far inside a ring two pixels wide.
    EXPECT_EQ(pic->PixelAt(30, 20), Color(255, 255, 255)) << "the ring covers the painting";
    // Columns 0 and 1 prove the ring's width at the left; 59, row 0 and row 39 are the outermost
    // pixels of the other three edges.
    return isRing(0, 20) && isRing(1, 20) && isRing(59, 20) && isRing(30, 0) && isRing(30, 39);
  }
  std::shared_ptr<Canvas> canvas;
  std::shared_ptr<TextField> field;
};

TEST_F(CanvasFocus, TabMovesTheFocusOnUnlessTheCanvasTakesIt) {
  std::string downs, ups;
  bool handled = false;
  canvas->KeyDown = [&](const std::string &k) {
    downs += k;
    return handled;
  };
  canvas->KeyUp = [&](const std::string &k) { ups += k; };
  EXPECT_FALSE(canvas->AllowTabs()) << "a canvas leaves Tab to the window by default";

  canvas->SetFocus();
  // KeyReachesHandlers holds Tab back from the canvas's handlers, and the window's own handling
  // moves the focus to the field.
  platform::testing::PressKeyInWindow(*window, "Tab");
  EXPECT_TRUE(field->HasFocus()) << "Tab moves the focus on";
  EXPECT_EQ(downs + ups, "") << "the canvas never sees the Tab it does not take";

  canvas->SetAllowTabs(true);
  // Both answers matter: when KeyDown returns false, it is the canvas's later key handler that
  // must stop the window from moving the focus.
  for (bool takesIt : {false, true}) {
    handled = takesIt;
    downs.clear();
    ups.clear();
    canvas->SetFocus();
    platform::testing::PressKeyInWindow(*window, "Tab");
    // Shift with Tab can arrive under a different key value, yet the handlers must see the same
    // key name, so two presses give Tab twice.
    platform::testing::PressKeyInWindow(*window, "Tab", "shift");
    EXPECT_EQ(downs, Keys::Tab + Keys::Tab) << "KeyDown returns " << takesIt;
    EXPECT_EQ(ups, Keys::Tab + Keys::Tab);
    EXPECT_TRUE(canvas->HasFocus()) << "the focus stays whatever KeyDown returns: " << takesIt;
  }
  downs.clear();
  platform::testing::PressKeyInWindow(*window, "x");
  EXPECT_EQ(downs, "x") << "other keys as before";
}

TEST_F(CanvasFocus, RingShowsOnlyAroundTheFocusedCanvas) {
  SetWindowActive(true);
  EXPECT_TRUE(canvas->AllowFocusRing()) << "on by default";
  // The window is active here, so the missing ring can be due to the focus alone.
  field->SetFocus();
  EXPECT_FALSE(RingDrawn()) << "no ring without the focus";
  canvas->SetFocus();
  EXPECT_TRUE(canvas->ShowsFocusRing());
  EXPECT_TRUE(RingDrawn()) << "the focused canvas has its ring";
  // The picture is saved just when the environment variable names a folder; the checks don't
  // depend on it.
  if (const char *to = std::getenv("ZS_SHOTS"))
    platform::testing::WindowShot(*window)->Save(FolderItem(to).Child("canvas-focus-ring.png"));
  canvas->SetAllowFocusRing(false);
  EXPECT_FALSE(RingDrawn()) << "switched off";
  canvas->SetAllowFocusRing(true);
  field->SetFocus();
  EXPECT_FALSE(RingDrawn()) << "the ring goes with the focus";
  // PaintToPicture goes through the same PaintInto that adds the ring, so the white edge pixel
  // follows from the field having the focus.
  auto pic = canvas->PaintToPicture();
  EXPECT_EQ(pic->PixelAt(0, 20), Color(255, 255, 255)) << "nor is it in a painted picture";
}

TEST_F(CanvasFocus, AnInactiveWindowDeactivatesTheCanvasUnlessItStaysActive) {
  bool paintSawDeactivated = false;
  canvas->Paint = [&](Graphics &g, const std::vector<Rect> &) {
    // Keeps what the latest paint saw; RingDrawn renders the canvas before each check of this
    // flag.
    paintSawDeactivated = canvas->IsDeactivated();
    g.SetDrawingColor(Color(255, 255, 255));
    g.FillRectangle(0, 0, g.Width(), g.Height());
  };
  SetWindowActive(true);
  canvas->SetFocus();
  ASSERT_TRUE(RingDrawn());
  EXPECT_FALSE(paintSawDeactivated);

  SetWindowActive(false);
  EXPECT_TRUE(canvas->IsDeactivated());
  EXPECT_FALSE(RingDrawn()) << "an inactive window's canvas shows no ring";
  EXPECT_TRUE(paintSawDeactivated);
  // Deactivation hides the ring but doesn't move the focus, which is why the ring can return below
  // without another SetFocus.
  EXPECT_TRUE(canvas->HasFocus()) << "it stays its window's focused control";

  // Set while the window is still inactive, so the ring's return comes from this setting and not
  // from the window's state.
  canvas->SetAllowAutoDeactivate(false);
  EXPECT_FALSE(canvas->IsDeactivated());
  EXPECT_TRUE(RingDrawn()) << "a canvas that stays active keeps its ring";
  EXPECT_FALSE(paintSawDeactivated);

  canvas->SetAllowAutoDeactivate(true);
  SetWindowActive(true);
  EXPECT_FALSE(canvas->IsDeactivated());
  EXPECT_TRUE(RingDrawn()) << "back with the window";
}

} // namespace
