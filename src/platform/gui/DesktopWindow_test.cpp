/*
 * Opens real windows on a display and checks what DesktopWindow reports against what the toolkit
 * and the display server say. The fixture tests share a member called window, fill it with Add and
 * put it on the screen with ShowWindow, so handlers and limits that must act on the first show are
 * set before that call. Moves, sizes and window manager hints take effect later than the call that
 * asks for them, which is why results are polled with WaitUntil. ShowModal blocks, so whatever has
 * to happen inside a modal window is registered with WhenShown beforehand. The last two tests
 * start a window manager of their own, because frames and outside resizes need one.
 */
#include "platform/gui/DesktopWindow.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/core/Exceptions.h"
#include "platform/gui/Controls.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/ScreenInput.h"
#include "platform/sys/Timer.h"

using namespace platform;
using platform::testing::WaitUntil;

namespace {

using WindowTest = platform::testing::WindowFixture<240, 160>;

TEST_F(WindowTest, OpeningRunsForControlsFirstThenTheWindow) {
  std::vector<std::string> log;
  auto a = Add<Label>(0, 0, 50, 20);
  a->Opening = [&] { log.push_back("label"); };
  window->Opening = [&] { log.push_back("window"); };
  ShowWindow();
  // Add puts the button into a window that is already open, so its Opening is due before the
  // handler on the next line exists. That is why "late" is missing from the expected log, while
  // "later", whose handler is set before AddControl, is in it.
  auto late = Add<PushButton>(0, 30, 50, 20);
  late->Opening = [&] { log.push_back("late"); };
  window->AddControl(std::make_shared<Label>()); // no handler: nothing happens
  auto later = std::make_shared<Label>();
  later->Opening = [&] { log.push_back("later"); };
  window->AddControl(later);
  window->Show(); // a second show opens nothing again
  std::vector<std::string> want{"label", "window", "later"};
  EXPECT_EQ(log, want) << "a control added to an open window opens at once";
}

TEST_F(WindowTest, AWindowHiddenOrClosedWhileOpeningIsNotShown) {
  window->Opening = [&] { window->Hide(); };
  window->Show();
  // Pending events run first, so a mapping that was merely queued would show up in the next check.
  platform::testing::ProcessEvents();
  EXPECT_FALSE(gtk_widget_get_mapped(window->NativeWindow()));
  EXPECT_FALSE(window->Visible());
  EXPECT_TRUE(window->IsOpen()) << "hidden, not closed: it stays in the window list";
  EXPECT_EQ(DesktopWindow::Windows().front(), window);
  // The Opening handler that hides the window is still set. This show succeeds because Opening is
  // raised on the first show only.
  window->Show(); // shown later on purpose
  EXPECT_TRUE(platform::testing::WaitForLayout(*window, 240, 160));

  auto other = std::make_shared<DesktopWindow>();
  // The lambda captures the local pointer by reference. A copy would be stored inside the window
  // it points to, and the window would then keep itself alive.
  other->Opening = [&] { other->Close(); };
  other->ShowModal(); // returns at once: there is nothing to wait for
  EXPECT_FALSE(other->IsOpen());
  EXPECT_FALSE(gtk_widget_get_visible(other->NativeWindow()));
}

TEST_F(WindowTest, ClosingCanBeCancelled) {
  int closed = 0;
  bool allow = false;
  // A true answer cancels the close, hence the negation. The handler reads allow at each call, so
  // flipping the variable later lets the same handler agree.
  window->Closing = [&] { return !allow; };
  window->Closed = [&] { ++closed; };
  ShowWindow();
  EXPECT_EQ(DesktopWindow::Windows().front(), window);
  EXPECT_FALSE(window->Close());
  EXPECT_TRUE(window->IsOpen());
  EXPECT_EQ(closed, 0);
  // The window manager's close button asks the same question.
  GdkEvent *ev = gdk_event_new(GDK_DELETE);
  // gdk_event_free drops a reference on the event's window. The extra reference taken here pays
  // for that; without it the live GDK window would lose one it still needs.
  ev->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window->NativeWindow())));
  // The event is delivered synchronously, so IsOpen can be checked right afterwards without
  // running the event loop.
  gtk_widget_event(window->NativeWindow(), ev);
  gdk_event_free(ev);
  EXPECT_TRUE(window->IsOpen());
  allow = true;
  EXPECT_TRUE(window->Close());
  EXPECT_FALSE(window->IsOpen());
  EXPECT_FALSE(window->Visible());
  EXPECT_EQ(closed, 1);
  for (auto &w : DesktopWindow::Windows())
    EXPECT_NE(w, window) << "a closed window leaves the window list";
}

TEST_F(WindowTest, ControlsAreFoundByNameAndIndex) {
  auto a = Add<TextField>(0, 0, 50, 20);
  a->SetName("txtName");
  auto b0 = Add<CheckBox>(0, 30, 50, 20);
  b0->SetName("chk");
  // Both check boxes are called "chk", so only the index tells them apart. The lookup with index 1
  // must skip the first match and return b1.
  b0->SetIndex(0);
  auto b1 = Add<CheckBox>(0, 60, 50, 20);
  b1->SetName("chk");
  b1->SetIndex(1);
  EXPECT_EQ(window->ControlCount(), 3u);
  EXPECT_EQ(window->ControlAt(1), b0);
  // Three controls give the valid indexes 0 to 2, so 3 is the first one out of range.
  EXPECT_THROW(window->ControlAt(3), OutOfBoundsException);
  EXPECT_EQ(window->FindControl("TXTNAME"), a) << "names compare without case";
  EXPECT_EQ(window->FindControl("chk", 1), b1);
  EXPECT_EQ(window->Find<TextField>("txtName"), a);
  // The name does exist, but it belongs to a TextField. The dynamic cast in Find turns the wrong
  // type into a null pointer instead of throwing.
  EXPECT_EQ(window->Find<PushButton>("txtName"), nullptr);
  EXPECT_EQ(window->FindControl("nothing"), nullptr);
  EXPECT_EQ(a->Window(), window);
  EXPECT_EQ(a->ClassName(), "TextField");

  // Only container kinds hold controls.
  EXPECT_THROW(window->AddControl(std::make_shared<Label>(), a, 0), InvalidArgumentException);
  EXPECT_THROW(window->AddControl(a), InvalidArgumentException) << "already in the window";
  // The local pointer keeps the control alive after the window lets go of it, so its Window can
  // still be asked for.
  window->RemoveControl(a);
  EXPECT_EQ(window->ControlCount(), 2u);
  EXPECT_EQ(a->Window(), nullptr);
}

TEST_F(WindowTest, ShowModalReturnsWhenTheWindowCloses) {
  auto dialog = std::make_shared<DesktopWindow>();
  dialog->SetBounds(60, 60, 120, 80);
  dialog->SetType(DesktopWindow::Types::ModalDialog);
  auto ok = std::make_shared<PushButton>();
  // The button becomes the default before it belongs to any window, so the test also covers that
  // the mark still counts after AddControl.
  ok->SetDefault(true);
  ok->Pressed = [&] { dialog->Close(); };
  dialog->AddControl(ok);
  ShowWindow();
  bool wasModal = false;
  // This has to be registered before ShowModal, which does not return until the dialog closes.
  // Return presses the default button, its Pressed closes the dialog, and that ends the wait. The
  // modal state is recorded inside the callback because it is gone once ShowModal returns.
  platform::testing::WhenShown(*dialog, [&] {
    wasModal = dialog->IsModal() && gtk_window_get_modal(GTK_WINDOW(dialog->NativeWindow()));
    platform::testing::PressKeyInWindow(*dialog, "Return");
  });
  dialog->ShowModal(*window);
  EXPECT_TRUE(wasModal);
  EXPECT_FALSE(dialog->IsOpen());
  EXPECT_FALSE(dialog->IsModal());
}

TEST_F(WindowTest, MenuShortcutsRunFromTheWindow) {
  auto bar = std::make_shared<DesktopMenuBar>();
  auto file = std::make_shared<DesktopMenuItem>("&File");
  auto save = std::make_shared<DesktopMenuItem>("&Save");
  save->SetName("FileSave");
  save->SetShortcut("Ctrl+S");
  auto quit = std::make_shared<DesktopMenuItem>("Quit");
  quit->SetShortcut("Q"); // a bare key goes with Control
  int saves = 0, quits = 0;
  save->MenuItemSelected = [&] {
    ++saves;
    return true;
  };
  quit->MenuItemSelected = [&] {
    ++quits;
    return true;
  };
  file->AddMenu(save);
  file->AddMenu(quit);
  bar->AddMenu(file);
  window->SetMenuBar(bar);
  auto field = Add<TextField>(10, 10, 100, 20);
  ShowWindow();
  field->SetFocus();
  // Three presses with the field focused: Ctrl+S and Ctrl+Q each run their menu item once and
  // leave the text alone, while the plain s misses the shortcut and lands in the field.
  platform::testing::PressKeyInWindow(*window, "s", "ctrl");
  platform::testing::PressKeyInWindow(*window, "q", "ctrl");
  platform::testing::PressKeyInWindow(*window, "s");
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(field->Text(), "s") << "a plain key still types";
  save->SetEnabled(false);
  platform::testing::PressKeyInWindow(*window, "s", "ctrl");
  EXPECT_EQ(saves, 1) << "a disabled item's shortcut does nothing";
  // The bar sits above the content: the content keeps the window's size.
  EXPECT_EQ(window->Height(), 160);
  GtkAllocation barAlloc;
  gtk_widget_get_allocation(bar->BarWidget(), &barAlloc);
  EXPECT_GT(barAlloc.height, 0);
}

TEST_F(WindowTest, WindowKeyDownGetsWhatNoControlTook) {
  std::string keys;
  window->KeyDown = [&](const std::string &k) {
    keys += k;
    return true;
  };
  auto field = Add<TextField>(10, 10, 100, 20);
  ShowWindow();
  field->SetFocus();
  platform::testing::PressKeyInWindow(*window, "a");
  platform::testing::PressKeyInWindow(*window, "F5");
  EXPECT_EQ(field->Text(), "a");
  EXPECT_EQ(keys, "") << "F5 types no character: it reaches no KeyDown as text";
  // The text field has no use for Escape, so the key goes on to the window. The exact comparison
  // below also proves that neither "a" nor F5 added anything to keys.
  platform::testing::PressKeyInWindow(*window, "Escape");
  EXPECT_EQ(keys, Keys::Escape);
}

TEST_F(WindowTest, BackgroundColourIsPainted) {
  window->SetHasBackgroundColor(true);
  window->SetBackgroundColor(Color(10, 200, 30));
  auto probe = Add<Canvas>(0, 0, 240, 160); // transparent: shows what is under it
  ShowWindow();
  // The root layout is drawn into an off-screen picture, so the colour can be read without
  // depending on what the display shows or what covers the window.
  auto pic = std::make_shared<Picture>(240, 160);
  cairo_t *cr = cairo_create(pic->Surface());
  gtk_widget_draw(window->RootLayout(), cr);
  cairo_destroy(cr);
  EXPECT_EQ(pic->PixelAt(100, 100), Color(10, 200, 30));
}

TEST_F(WindowTest, SizeLimitsAndMoves) {
  window->SetMinimumWidth(200);
  window->SetMinimumHeight(100);
  int moves = 0, resizes = 0;
  window->Moved = [&] { ++moves; };
  window->Resized = [&] { ++resizes; };
  ShowWindow();
  // The width asked for is below the minimum of 200, so the window settles at 200 and keeps its
  // height of 160, which is above the minimum of 100. Since the fixture starts at 240 wide this is
  // a real change of size, and Resized must follow.
  window->SetWidth(50);
  EXPECT_EQ(window->MinimumWidth(), 200);
  ASSERT_TRUE(platform::testing::WaitForLayout(*window, 200, 160));
  EXPECT_TRUE(WaitUntil([&] { return resizes > 0; }));
  window->SetLeft(120);
  EXPECT_TRUE(WaitUntil([&] { return window->Left() == 120; }));
  EXPECT_TRUE(WaitUntil([&] { return moves > 0; }));
}

// Where the X server has the window now (no window manager under the test server, so the
// origin is the position asked for).
bool OriginIs(DesktopWindow &w, int x, int y) {
  return WaitUntil([&] {
    GdkWindow *gw = gtk_widget_get_window(w.NativeWindow());
    // Before the window is realized there is no GDK window to ask, and before it is mapped its
    // position means nothing yet. Both cases count as not there yet, and the polling goes on.
    if (!gw || !gtk_widget_get_mapped(w.NativeWindow()))
      return false;
    int ox = -1, oy = -1;
    gdk_window_get_origin(gw, &ox, &oy);
    return ox == x && oy == y;
  });
}

GdkRectangle MainWorkArea() {
  GdkDisplay *d = gdk_display_get_default();
  // A display need not name a primary monitor; the call then returns null and the first monitor
  // stands in.
  GdkMonitor *m = gdk_display_get_primary_monitor(d);
  if (!m)
    m = gdk_display_get_monitor(d, 0);
  GdkRectangle r{};
  gdk_monitor_get_workarea(m, &r);
  Rect mine = DesktopWindow::MainScreenArea();
  EXPECT_EQ(mine, Rect({r.x, r.y, r.width, r.height}));
  // Callers rely on this width: they centre a window 300 wide and also use area.width - 300 as a
  // left edge, which has to stay positive.
  EXPECT_GT(r.width, 300);
  return r;
}

TEST_F(WindowTest, PlacementPutsTheWindowWhereItSays) {
  using P = DesktopWindow::Placements;
  GdkRectangle area = MainWorkArea();
  // The centre for the 300 by 200 windows below. In a work area of 1024 by 768 at the origin this
  // gives (1024 - 300) / 2 = 362 and (768 - 200) / 2 = 284.
  int cx = area.x + (area.width - 300) / 2, cy = area.y + (area.height - 200) / 2;
  struct Case {
    P placement;
    int x, y;
  } cases[] = {
      {P::Default, 70, 50},
      {P::MainScreen, cx, cy},
      {P::ParentWindow, cx, cy}, // no parent: the main screen
      {P::ParentWindowScreen, cx, cy},
  };
  for (const auto &c : cases) {
    auto w = std::make_shared<DesktopWindow>();
    // Each case gets the same place, 70,50. Only the default placement may keep it; the others
    // have to override it with the centre.
    w->SetBounds(70, 50, 300, 200);
    w->SetPlacement(c.placement);
    w->Show();
    EXPECT_TRUE(OriginIs(*w, c.x, c.y)) << int(c.placement);
    EXPECT_EQ(w->Left(), c.x) << int(c.placement);
    EXPECT_EQ(w->Top(), c.y) << int(c.placement);
    w->Close();
  }
  // Placed by default without a place of its own: centred on the main screen.
  auto unplaced = std::make_shared<DesktopWindow>();
  // The size is set through the single setters because SetBounds would also give the window a
  // position, and this case is about a window that never had one.
  unplaced->SetWidth(300);
  unplaced->SetHeight(200);
  unplaced->Show();
  EXPECT_TRUE(OriginIs(*unplaced, cx, cy));
  unplaced->Close();
}

TEST_F(WindowTest, ParentWindowPlacementCentresOverTheParent) {
  window->SetBounds(100, 120, 240, 160);
  ShowWindow();
  ASSERT_TRUE(OriginIs(*window, 100, 120));
  auto child = std::make_shared<DesktopWindow>();
  child->SetBounds(0, 0, 100, 80);
  child->SetPlacement(DesktopWindow::Placements::ParentWindow);
  bool centred = false;
  platform::testing::WhenShown(*child, [&] {
    // The expected place is 100 + 70 = 170 across and 120 + 40 = 160 down, not the 0,0 from
    // SetBounds. The check sits in the callback because the child must still be open, and closing
    // it there is what lets ShowModal return.
    centred = OriginIs(*child, 100 + (240 - 100) / 2, 120 + (160 - 80) / 2);
    child->Close();
  });
  child->ShowModal(*window);
  EXPECT_TRUE(centred);
}

// The functions the window manager is told it may offer (the Motif hints GTK writes).
long WindowFunctions(DesktopWindow &w) {
  GdkWindow *gw = gtk_widget_get_window(w.NativeWindow());
  GdkAtom type;
  int format = 0, length = 0;
  guchar *data = nullptr;
  long functions = -1;
  // The property holds five 32-bit items, so 5 * 4 bytes are requested. GDK hands such items back
  // as longs, which are 8 bytes on 64-bit Linux, so the length is checked against sizeof(long) and
  // two items must be present before they are read. If anything is missing the result stays -1,
  // which matches no expected value.
  if (gw &&
      gdk_property_get(gw, gdk_atom_intern("_MOTIF_WM_HINTS", FALSE), GDK_NONE, 0, 5 * 4, FALSE,
                       &type, &format, &length, &data) &&
      data && length >= int(2 * sizeof(long))) {
    auto *hints = reinterpret_cast<long *>(data);
    if (hints[0] & 1) // the functions field is set
      functions = hints[1];
  }
  g_free(data);
  return functions;
}

TEST_F(WindowTest, TitleBarButtonsAreTheFunctionsTheWindowManagerMayOffer) {
  // The values are bits that add up, and the sum is compared whole, so one function too many fails
  // as well. The first row expects 2 + 4 + 8 + 16 + 32 = 62, the second 4 + 32 = 36.
  constexpr long kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16, kClose = 32;
  struct Case {
    bool minimize, maximize, close, resizeable;
    long want;
  } cases[] = {
      {true, true, true, true, kResize | kMove | kMinimize | kMaximize | kClose},
      {false, false, true, false, kMove | kClose}, // the bug-report window's
      {true, false, false, true, kResize | kMove | kMinimize},
      {false, true, true, false, kMove | kClose}, // a fixed size cannot be maximised
  };
  ShowWindow();
  // The fixture's window goes through all the rows in turn, so functions are also switched back
  // on: close is off in the third row and on again in the fourth. The fresh window in each round
  // starts from the defaults instead.
  for (const auto &c : cases) {
    // Changed on a shown window...
    window->SetHasMinimizeButton(c.minimize);
    window->SetHasMaximizeButton(c.maximize);
    window->SetHasCloseButton(c.close);
    window->SetResizeable(c.resizeable);
    EXPECT_TRUE(WaitUntil([&] { return WindowFunctions(*window) == c.want; }))
        << c.minimize << c.maximize << c.close << c.resizeable << " got "
        << WindowFunctions(*window);
    // ... and set before the window first shows.
    auto w = std::make_shared<DesktopWindow>();
    w->SetBounds(10, 10, 120, 80);
    w->SetHasMinimizeButton(c.minimize);
    w->SetHasMaximizeButton(c.maximize);
    w->SetHasCloseButton(c.close);
    w->SetResizeable(c.resizeable);
    w->Show();
    EXPECT_TRUE(WaitUntil([&] { return WindowFunctions(*w) == c.want; }))
        << "before showing: " << c.minimize << c.maximize << c.close << c.resizeable;
    w->Close();
  }
}

// The states the window asked the window manager for when it was mapped.
bool MapsWithState(DesktopWindow &w, const char *state) {
  GdkWindow *gw = gtk_widget_get_window(w.NativeWindow());
  GdkAtom type;
  int format = 0, length = 0;
  guchar *data = nullptr;
  bool found = false;
  if (gw &&
      gdk_property_get(gw, gdk_atom_intern("_NET_WM_STATE", FALSE), GDK_NONE, 0, 64 * 4, FALSE,
                       &type, &format, &length, &data) &&
      data) {
    // GDK converts a property of type ATOM into its own GdkAtom values, so the entries compare
    // directly with interned atoms and the byte length is divided by sizeof(GdkAtom) to count
    // them.
    auto *atoms = reinterpret_cast<GdkAtom *>(data);
    for (size_t i = 0; i < length / sizeof(GdkAtom); ++i)
      found = found || atoms[i] == gdk_atom_intern(state, FALSE);
  }
  g_free(data);
  return found;
}

TEST_F(WindowTest, FullScreenIsAskedOfTheWindowManager) {
  struct Case {
    bool fullScreen;
  } cases[] = {{true}, {false}};
  for (const auto &c : cases) {
    auto w = std::make_shared<DesktopWindow>();
    w->SetBounds(10, 10, 120, 80);
    // Full screen is always asked for first. In the false row the request must therefore be
    // withdrawn before the window shows; without this line that row would pass even if withdrawing
    // did nothing.
    w->SetFullScreen(true);
    w->SetFullScreen(c.fullScreen); // the last word counts
    w->Show();
    // The state is read only after mapping, since that is when the window's request reaches the
    // property.
    ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_mapped(w->NativeWindow()); }));
    EXPECT_EQ(MapsWithState(*w, "_NET_WM_STATE_FULLSCREEN"), c.fullScreen);
    EXPECT_EQ(w->FullScreen(), c.fullScreen);
    w->Close();
  }
}

} // namespace

namespace {

using ResizedWindow = platform::testing::WindowFixture<600, 400>;

// Where the control is on the screen, in the window's coordinates: origin is a control at the
// window's top-left corner.
Rect OnScreenInWindow(DesktopUIControl &origin, DesktopUIControl &c) {
  // Both rectangles are in screen coordinates, so the subtraction removes the window's position
  // and its frame. With the corner at 103,125 and a control at 353,125 the result starts at 250,0.
  const Rect corner = platform::testing::ScreenRect(origin);
  const Rect r = platform::testing::ScreenRect(c);
  return {r.Left - corner.Left, r.Top - corner.Top, r.Width, r.Height};
}

// A size the window manager gives: what Resized moves stands where the new size puts it in the
// frame that shows that size, and a page hidden during the resize shows its controls at the new
// size and takes the pointer and the keys there, from a switch that stays where it is drawn.
TEST_F(ResizedWindow, EveryPageFollowsASizeTheWindowManagerGives) {
  if (!platform::testing::ScreenInputAvailable())
    GTEST_SKIP() << "needs the display's test extension";
  auto corner = Add<Canvas>(0, 0, 4, 4);
  auto holder = std::make_shared<Canvas>(true);
  holder->SetBounds(250, 0, 100, 30);
  window->AddControl(holder);
  auto pages = std::make_shared<PagePanel>();
  pages->SetBounds(0, 40, 600, 360);
  pages->SetLockRight(true);
  pages->SetLockBottom(true);
  window->AddControl(pages);
  auto field = std::make_shared<TextField>();
  field->SetBounds(20, 80, 300, 24);
  // Locked on the right as well, the field keeps its left edge at 20 and changes its width with
  // the window: 80 pixels less window means 300 - 80 = 220.
  field->SetLockRight(true);
  window->AddControl(field, pages, 1);
  auto button = std::make_shared<PushButton>();
  button->SetBounds(500, 120, 80, 24);
  // With the left lock off and the right one on, the button keeps its size and moves with the
  // right edge, from 500 to 420 when the window goes from 600 to 520.
  button->SetLockLeft(false);
  button->SetLockRight(true);
  int presses = 0;
  button->Pressed = [&] { ++presses; };
  window->AddControl(button, pages, 1);
  auto toPage1 = std::make_shared<PushButton>();
  toPage1->SetBounds(260, 5, 60, 24);
  toPage1->Pressed = [&] { pages->SetSelectedPanelIndex(1); };
  window->AddControl(toPage1, holder);
  auto toPage0 = std::make_shared<PushButton>();
  toPage0->SetBounds(322, 5, 26, 24);
  toPage0->Pressed = [&] { pages->SetSelectedPanelIndex(0); };
  window->AddControl(toPage0, holder);
  // Centred over the field by the size rule while its page is hidden, as the rule measures it.
  auto mark = std::make_shared<Canvas>();
  mark->SetBounds(150, 140, 40, 10);
  window->AddControl(mark, pages, 1);
  // The handler computes from the window's and the field's new measures, so both must already be
  // up to date when Resized is raised, even though the field's page is hidden at that time.
  window->Resized = [&] {
    holder->SetLeft(window->Width() / 2 - holder->Width() / 2);
    mark->SetLeft(field->Left() + field->Width() / 2 - mark->Width() / 2);
  };
  ShowWindow();
  // The manager starts after the window is already on the screen, so the test waits until it has
  // taken the window over. Only then can it be asked to resize it.
  platform::testing::WindowManager manager;
  ASSERT_TRUE(manager.Running()) << "openbox did not start on the test's display";
  ASSERT_TRUE(WaitUntil([&] { return platform::testing::WindowFrame(*window).managed; }));
  // The page is laid out once, then hidden for the resizes.
  auto showPage = [&](PushButton &to, DesktopUIControl &shown) {
    // The switch is pressed with a real click at half its height of 24. A failed ASSERT in this
    // lambda leaves only the lambda, which is why the selected page is asserted again after the
    // calls.
    platform::testing::ScreenClick(to, to.Width() / 2, 12);
    ASSERT_TRUE(WaitUntil([&] { return platform::testing::IsOnScreen(shown); }));
    platform::testing::WaitForFrame(*window, platform::testing::FramesDrawn(*window), 2000);
  };
  showPage(*toPage1, *field);
  showPage(*toPage0, *pages);
  ASSERT_EQ(pages->SelectedPanelIndex(), 0);
  // The window shrinks, grows past its first width of 600 and shrinks again, so errors that add up
  // over several resizes would show. The holder is 100 wide, which puts its left edge at 190, 330
  // and then 210.
  for (int width : {480, 760, 520}) {
    ASSERT_TRUE(platform::testing::ResizeThroughWindowManager(*window, width, 400)) << width;
    EXPECT_EQ(window->Width(), width);
    EXPECT_EQ(OnScreenInWindow(*corner, *holder).Left, width / 2 - 50) << width;
  }
  showPage(*toPage1, *field);
  ASSERT_EQ(pages->SelectedPanelIndex(), 1);
  EXPECT_EQ(OnScreenInWindow(*corner, *field), (Rect{20, 80, 300 - 80, 24}));
  EXPECT_EQ(OnScreenInWindow(*corner, *button), (Rect{500 - 80, 120, 80, 24}));
  // The last width is 520, so the field is 220 wide and its middle is at 20 + 110 = 130. The mark
  // is 40 wide and must start at 110.
  EXPECT_EQ(OnScreenInWindow(*corner, *mark), (Rect{20 + 220 / 2 - 20, 140, 40, 10}));
  platform::testing::ScreenClick(*field, 10, 12);
  // The window manager hands the window the keyboard in its own time.
  ASSERT_TRUE(WaitUntil([&] { return field->HasFocus(); }));
  platform::testing::ScreenType("abc");
  EXPECT_EQ(field->Text(), "abc");
  // A click at the button's drawn position has to reach it, which shows that the input area moved
  // along with the picture.
  platform::testing::ScreenClick(*button, 40, 12);
  EXPECT_TRUE(WaitUntil([&] { return presses == 1; })) << presses;
}

} // namespace

namespace {

// A window larger than the screen opens inside the work area, its frame included (its title bar
// and close box within reach); one that fits keeps its size.
TEST(WindowPlacement, AWindowLargerThanTheScreenOpensInsideTheWorkArea) {
  ::testing::InitRuntimeOnce();
  platform::testing::PrepareToolkitForTests();
  // Here the manager runs before any window opens, so every window in the loop is framed from its
  // first show.
  platform::testing::WindowManager manager;
  ASSERT_TRUE(manager.Running()) << "openbox did not start on the test's display";
  GdkRectangle area = MainWorkArea();
  using P = DesktopWindow::Placements;
  struct Case {
    const char *what;
    P placement;
    int left, top, width, height;
    bool fits;
  } const cases[] = {
      {"wider, centred", P::MainScreen, 0, 0, area.width + 60, 600, false},
      {"taller, at a place", P::Default, 40, 40, 500, area.height + 200, false},
      {"wider and taller", P::ParentWindow, 0, 0, area.width + 10, area.height + 10, false},
      {"fitting, at the edge", P::Default, area.width - 300, 10, 400, 300, true},
      {"fitting, centred", P::MainScreen, 0, 0, 800, 500, true},
  };
  // The fourth case starts at area.width - 300 but is 400 wide, so in a work area beginning at 0
  // it hangs 100 pixels over the right edge. It must be moved in without being made smaller.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    auto w = std::make_shared<DesktopWindow>();
    w->SetTitle(c.what);
    w->SetBounds(c.left, c.top, c.width, c.height);
    w->SetPlacement(c.placement);
    w->Show();
    GdkWindow *gw = nullptr;
    // Until the window manager has framed it and the frame stands inside the area: the frame as
    // the window manager tells it, around where the server has the window.
    auto frame = [&] {
      GdkRectangle r{};
      gw = gtk_widget_get_window(w->NativeWindow());
      const auto e = platform::testing::WindowFrame(*w);
      // Until the window is managed the rectangle stays empty. An empty rectangle could pass for
      // one inside the area, so the inside check asks for managed separately.
      if (gw && e.managed) {
        gdk_window_get_origin(gw, &r.x, &r.y);
        // The origin is the corner of the content, so the frame's left and top are subtracted and
        // all four extents are added to the size. An origin of 50,70 with 400 by 300 of content,
        // 20 on top and 1 on each other side gives a frame at 49,50 of 402 by 321.
        r = {r.x - e.left, r.y - e.top, gdk_window_get_width(gw) + e.left + e.right,
             gdk_window_get_height(gw) + e.top + e.bottom};
      }
      return r;
    };
    auto inside = [&] {
      const GdkRectangle r = frame();
      return platform::testing::WindowFrame(*w).managed && r.x >= area.x && r.y >= area.y &&
             r.x + r.width <= area.x + area.width && r.y + r.height <= area.y + area.height;
    };
    EXPECT_TRUE(WaitUntil(inside, 30000))
        << frame().x << "," << frame().y << " " << frame().width << "x" << frame().height;
    const auto extents = platform::testing::WindowFrame(*w);
    EXPECT_GT(extents.top, 0) << "framed, with a title bar";
    // The window's own record can trail the server, so the size checks wait until both agree.
    // Calling inside first also matters because it refreshes gw before the comparisons use it.
    ASSERT_TRUE(WaitUntil(
        [&] {
          return inside() && w->Width() == gdk_window_get_width(gw) &&
                 w->Height() == gdk_window_get_height(gw);
        },
        30000));
    if (c.fits) {
      EXPECT_EQ(w->Width(), c.width);
      EXPECT_EQ(w->Height(), c.height);
    } else {
      // The frame may not exceed the area, but the window may not shrink more than it has to
      // either. With an area 1000 wide, a request of 1060 and borders of 1, the framed width must
      // be 999 or 1000. For a window that is only too tall, the lower bound keeps its width of
      // 500.
      EXPECT_LE(w->Width() + extents.left + extents.right, area.width);
      EXPECT_LE(w->Height() + extents.top + extents.bottom, area.height);
      // As large as the area lets it be.
      EXPECT_GE(w->Width() + extents.left + extents.right,
                std::min(area.width, c.width + extents.left + extents.right) - 1);
    }
    w->Close();
  }
}

} // namespace
