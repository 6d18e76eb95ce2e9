#include "platform/gui/AnchorLayout.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <functional>
#include <map>

#include "platform/gui/Canvas.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Label.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Separator.h"
#include "platform/gui/TextField.h"
#include "platform/gui/WindowShot.h"

using platform::AnchoredRect;
using platform::AnchorLocks;
using platform::Rect;

namespace {

struct LockCase {
  const char *name;
  AnchorLocks locks;
  Rect grown;  // in a 400 x 300 parent designed at 300 x 200
  Rect shrunk; // in a 100 x 50 parent
};

// A control at 20,30 sized 100 x 40, designed in a 300 x 200 parent (right gap 180, bottom 130).
const Rect kDesign{20, 30, 100, 40};

const LockCase kLockCases[] = {
    {"left top", {true, true, false, false}, {20, 30, 100, 40}, {20, 30, 100, 40}},
    {"none", {false, false, false, false}, {20, 30, 100, 40}, {20, 30, 100, 40}},
    {"right only", {false, true, true, false}, {120, 30, 100, 40}, {-180, 30, 100, 40}},
    {"bottom only", {true, false, false, true}, {20, 130, 100, 40}, {20, -120, 100, 40}},
    {"left right", {true, true, true, false}, {20, 30, 200, 40}, {20, 30, -100, 40}},
    {"top bottom", {true, true, false, true}, {20, 30, 100, 140}, {20, 30, 100, -110}},
    {"all four", {true, true, true, true}, {20, 30, 200, 140}, {20, 30, -100, -110}},
    {"right bottom", {false, false, true, true}, {120, 130, 100, 40}, {-180, -120, 100, 40}},
};

TEST(AnchoredRectTest, EveryLockCombinationFollowsItsEdges) {
  for (const auto &c : kLockCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AnchoredRect(kDesign, 300, 200, 400, 300, c.locks), c.grown);
    EXPECT_EQ(AnchoredRect(kDesign, 300, 200, 100, 50, c.locks), c.shrunk);
    // Back at the design size nothing has moved, however far it shrank before.
    EXPECT_EQ(AnchoredRect(kDesign, 300, 200, 300, 200, c.locks), kDesign);
  }
}

using LayoutWindow = platform::testing::WindowFixture<300, 200>;

TEST_F(LayoutWindow, ControlsFollowTheirLocksWhenTheWindowResizes) {
  auto stretch = Add<platform::TextField>(20, 30, 100, 20);
  stretch->SetLockRight(true);
  auto corner = Add<platform::PushButton>(200, 150, 80, 30);
  corner->SetLockLeft(false);
  corner->SetLockTop(false);
  corner->SetLockRight(true);
  corner->SetLockBottom(true);
  auto fixed = Add<platform::Canvas>(10, 10, 5, 5);
  ShowWindow();

  window->SetBounds(40, 40, 400, 260);
  // Controls follow at once, as the window reports its new size at once.
  EXPECT_EQ(window->Width(), 400);
  EXPECT_EQ(stretch->Width(), 200);
  ASSERT_TRUE(platform::testing::WaitForLayout(*window, 400, 260));
  EXPECT_EQ(stretch->Bounds(), (Rect{20, 30, 200, 20}));
  EXPECT_EQ(corner->Bounds(), (Rect{300, 210, 80, 30}));
  EXPECT_EQ(fixed->Bounds(), (Rect{10, 10, 5, 5}));
  // What the toolkit placed matches what the control reports.
  GtkAllocation a;
  gtk_widget_get_allocation(corner->OuterWidget(), &a);
  EXPECT_EQ(a.width, 80);
  EXPECT_EQ(a.height, 30);

  // Shrink past the stretched field's width, then grow back: no drift.
  window->SetBounds(40, 40, 100, 100);
  ASSERT_TRUE(platform::testing::WaitForLayout(*window, 100, 100));
  EXPECT_EQ(stretch->Width(), 0);
  EXPECT_EQ(corner->Left(), 0);
  window->SetBounds(40, 40, 300, 200);
  ASSERT_TRUE(platform::testing::WaitForLayout(*window, 300, 200));
  EXPECT_EQ(stretch->Bounds(), (Rect{20, 30, 100, 20}));
  EXPECT_EQ(corner->Bounds(), (Rect{200, 150, 80, 30}));
}

TEST_F(LayoutWindow, MovingAControlWhileResizedKeepsItsNewDistances) {
  auto b = Add<platform::PushButton>(200, 20, 80, 24);
  b->SetLockLeft(false);
  b->SetLockRight(true);
  ShowWindow();
  window->SetWidth(400);
  ASSERT_TRUE(platform::testing::WaitForLayout(*window, 400, 200));
  EXPECT_EQ(b->Left(), 300);
  b->SetLeft(250); // now 70 from the right edge
  window->SetWidth(300);
  ASSERT_TRUE(platform::testing::WaitForLayout(*window, 300, 200));
  EXPECT_EQ(b->Left(), 150);
}

// A button's theme shadow reaches a few pixels past its rectangle; the layout keeps every control
// inside its own, so a neighbour that starts there is neither drawn over nor repainted with it.
TEST_F(LayoutWindow, AControlDrawsOnlyInsideItsRectangle) {
  auto button = Add<platform::PushButton>(40, 40, 80, 24);
  button->SetCaption("OK");
  auto below = Add<platform::Canvas>(40, 66, 80, 40);
  ShowWindow();
  platform::testing::ProcessEvents();

  auto shot = platform::testing::WindowShot(*window);
  ASSERT_TRUE(shot);
  const platform::Color background = shot->PixelAt(200, 150);
  for (int y = 64; y < 70; ++y)
    for (int x = 30; x < 130; ++x)
      ASSERT_EQ(shot->PixelAt(x, y), background) << x << "," << y;
  for (int y = 36; y < 64; ++y)
    for (int x : {34, 35, 36, 37, 38, 39, 120, 121, 122, 123})
      ASSERT_EQ(shot->PixelAt(x, y), background) << x << "," << y;

  int buttonDraws = 0;
  g_signal_connect(button->OuterWidget(), "draw",
                   G_CALLBACK(+[](GtkWidget *, cairo_t *, gpointer n) -> gboolean {
                     ++*static_cast<int *>(n);
                     return FALSE;
                   }),
                   &buttonDraws);
  int belowDraws = 0;
  below->Paint = [&](platform::Graphics &, const std::vector<Rect> &) { ++belowDraws; };
  const int frames = platform::testing::FramesDrawn(*window);
  below->Invalidate();
  ASSERT_TRUE(platform::testing::WaitForFrame(*window, frames));
  EXPECT_GE(belowDraws, 1);
  EXPECT_EQ(buttonDraws, 0);
  g_signal_handlers_disconnect_by_data(button->OuterWidget(), &buttonDraws);
}

TEST_F(LayoutWindow, TabVisitsControlsByTabIndex) {
  auto a = Add<platform::TextField>(10, 10, 100, 20);
  auto b = Add<platform::TextField>(10, 40, 100, 20);
  auto c = Add<platform::TextField>(10, 70, 100, 20);
  b->SetTabIndex(0);
  a->SetTabIndex(1);
  c->SetTabIndex(2);
  ShowWindow();
  b->SetFocus();
  platform::testing::PressKeyInWindow(*window, "Tab");
  EXPECT_TRUE(a->HasFocus()) << "the order is TabIndex, not position";
  platform::testing::PressKeyInWindow(*window, "Tab");
  EXPECT_TRUE(c->HasFocus());
}

TEST_F(LayoutWindow, CompactStyleKeepsTheSizesAsked) {
  auto field = Add<platform::TextField>(10, 10, 120, 20);
  auto button = Add<platform::PushButton>(10, 40, 60, 20);
  button->SetCaption("OK");
  ShowWindow();
  for (GtkWidget *w : {field->OuterWidget(), button->OuterWidget()}) {
    int minH, natH;
    gtk_widget_get_preferred_height(w, &minH, &natH);
    EXPECT_LE(minH, 20);
    EXPECT_EQ(gtk_widget_get_allocated_height(w), 20);
  }
}

// Where the toolkit put a control, in window coordinates (those of the window's root layout).
Rect Placed(platform::DesktopWindow &window, platform::DesktopUIControl &c) {
  GtkWidget *w = c.OuterWidget();
  int x = 0, y = 0;
  EXPECT_TRUE(gtk_widget_translate_coordinates(w, window.RootLayout(), 0, 0, &x, &y));
  return {x, y, gtk_widget_get_allocated_width(w), gtk_widget_get_allocated_height(w)};
}

// A canvas holding a label, a pop-up and a button, beside a field and a separator in the window:
// the shape of a pane whose "(n)" label and filter pop-up change on every choice.
class SettledLayout : public platform::testing::WindowFixture<300, 200> {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    holder = std::make_shared<platform::Canvas>(true);
    holder->SetBounds(0, 0, 300, 100);
    holder->SetLockRight(true);
    window->AddControl(holder);
    label = Child<platform::Label>(10, 10, 80, 16);
    label->SetText("(0)");
    popup = Child<platform::PopupMenu>(100, 10, 120, 26);
    popup->AddRows({"all", "forms", "a row far too long to fit the pop-up's own width"});
    popup->SetSelectedRowIndex(0);
    button = Child<platform::PushButton>(10, 50, 80, 26);
    button->SetLockLeft(false);
    button->SetLockRight(true);
    field = Add<platform::TextField>(10, 150, 100, 22);
    line = Add<platform::Separator>(10, 120, 200, 4);
    ShowWindow();
    Settle();
  }
  template <class C> std::shared_ptr<C> Child(int left, int top, int width, int height) {
    auto c = std::make_shared<C>();
    c->SetBounds(left, top, width, height);
    window->AddControl(c, holder);
    return c;
  }
  void Settle() {
    platform::testing::ProcessEvents();
    const int frames = platform::testing::FramesDrawn(*window);
    platform::testing::WaitForFrame(*window, frames, 200);
    platform::testing::ProcessEvents();
  }
  // Counts the toolkit's allocations of each control's widget that place it anew (the toolkit
  // skips a widget whose place, size and request stayed the same).
  void CountAllocations() {
    for (platform::DesktopUIControl *c : Controls())
      g_signal_connect(c->OuterWidget(), "size-allocate",
                       G_CALLBACK(+[](GtkWidget *w, GdkRectangle *, gpointer counts) {
                         ++(*static_cast<std::map<GtkWidget *, int> *>(counts))[w];
                       }),
                       &allocations);
  }
  std::vector<platform::DesktopUIControl *> Controls() {
    return {holder.get(), label.get(), popup.get(), button.get(), field.get(), line.get()};
  }
  std::shared_ptr<platform::Canvas> holder;
  std::shared_ptr<platform::Label> label;
  std::shared_ptr<platform::PopupMenu> popup;
  std::shared_ptr<platform::PushButton> button;
  std::shared_ptr<platform::TextField> field;
  std::shared_ptr<platform::Separator> line;
  std::map<GtkWidget *, int> allocations;
};

TEST_F(SettledLayout, ANewTextOrShownRowPlacesNothingElseAgain) {
  CountAllocations();
  struct Case {
    const char *what;
    std::function<void()> change;
    std::vector<platform::DesktopUIControl *> changed;
  } cases[] = {
      {"the label's text", [&] { label->SetText("(40)"); }, {label.get()}},
      {"the same text again", [&] { label->SetText("(40)"); }, {}},
      {"the pop-up's shown row", [&] { popup->SetSelectedRowIndex(1); }, {popup.get()}},
      {"both in one frame",
       [&] {
         label->SetText("(7)");
         popup->SetSelectedRowIndex(0);
       },
       {label.get(), popup.get()}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    allocations.clear();
    std::map<platform::DesktopUIControl *, Rect> before;
    for (platform::DesktopUIControl *k : Controls())
      before[k] = Placed(*window, *k);
    c.change();
    Settle();
    for (platform::DesktopUIControl *k : Controls()) {
      SCOPED_TRACE(k->ClassName());
      EXPECT_EQ(Placed(*window, *k), before[k]) << "moved or resized";
      // The changed control's own holders are laid out again in place, on the way to it.
      const bool onTheWay = std::any_of(c.changed.begin(), c.changed.end(), [&](auto *changed) {
        return changed == k || gtk_widget_is_ancestor(changed->OuterWidget(), k->OuterWidget());
      });
      if (!onTheWay) {
        EXPECT_EQ(allocations[k->OuterWidget()], 0) << "placed again for another's change";
      }
    }
  }
  EXPECT_EQ(label->Text(), "(7)");
  EXPECT_EQ(popup->SelectedRowIndex(), 0);
}

TEST_F(SettledLayout, AChildAskingForMoreThanItsRectangleKeepsToIt) {
  label->SetText("a text far longer than the eighty pixels the label has");
  popup->SetSelectedRowIndex(2);
  Settle();
  EXPECT_EQ(Placed(*window, *label), (Rect{10, 10, 80, 16}));
  EXPECT_TRUE(label->TextIsCut());
  EXPECT_EQ(Placed(*window, *popup), (Rect{100, 10, 120, 26}));
  // A control too small for what the toolkit must draw keeps its place and gets that minimum.
  button->SetBounds(200, 50, 2, 2);
  Settle();
  const Rect b = Placed(*window, *button);
  EXPECT_EQ(b.Left, 200);
  EXPECT_EQ(b.Top, 50);
  int minW = 0, natW = 0;
  gtk_widget_get_preferred_width(button->OuterWidget(), &minW, &natW);
  EXPECT_EQ(b.Width, std::max(2, minW));
}

TEST_F(SettledLayout, ResizingTheHolderStillMovesAndShowsItsControls) {
  window->SetWidth(400);
  ASSERT_TRUE(platform::testing::WaitForLayout(*window, 400, 200));
  Settle();
  EXPECT_EQ(Placed(*window, *holder), (Rect{0, 0, 400, 100}));
  EXPECT_EQ(Placed(*window, *button), (Rect{110, 50, 80, 26})) << "locked to the right edge";
  EXPECT_EQ(Placed(*window, *label), (Rect{10, 10, 80, 16}));
  // A separator made tall turns vertical; hidden and shown again, a control comes back in place.
  line->SetBounds(250, 110, 4, 80);
  button->SetVisible(false);
  Settle();
  EXPECT_EQ(gtk_orientable_get_orientation(GTK_ORIENTABLE(line->NativeWidget())),
            GTK_ORIENTATION_VERTICAL);
  EXPECT_FALSE(gtk_widget_get_mapped(button->OuterWidget()));
  button->SetVisible(true);
  Settle();
  EXPECT_TRUE(gtk_widget_get_mapped(button->OuterWidget()));
  EXPECT_EQ(Placed(*window, *button), (Rect{110, 50, 80, 26}));
}

// The pop-up's shown row has its width from the layout, but its open list is still as wide as
// the longest row, opened by the mouse (its button toggled) or by the keyboard.
TEST_F(SettledLayout, ThePopUpsOpenListIsAsWideAsItsLongestRow) {
  auto openListWidth = [&] {
    int widest = 0;
    GList *tops = gtk_window_list_toplevels();
    for (GList *t = tops; t; t = t->next) {
      GtkWidget *w = GTK_WIDGET(t->data);
      if (w != window->NativeWindow() && gtk_widget_get_mapped(w))
        widest = std::max(widest, gdk_window_get_width(gtk_widget_get_window(w)));
    }
    g_list_free(tops);
    return widest;
  };
  GtkWidget *button = nullptr;
  for (GtkWidget *w = gtk_bin_get_child(GTK_BIN(popup->NativeWidget())); w && !button;
       w = gtk_widget_get_parent(w))
    if (GTK_IS_TOGGLE_BUTTON(w))
      button = w;
  ASSERT_TRUE(button);
  PangoLayout *text =
      gtk_widget_create_pango_layout(popup->NativeWidget(), popup->RowValueAt(2).c_str());
  int textW = 0, textH = 0;
  pango_layout_get_pixel_size(text, &textW, &textH);
  g_object_unref(text);
  ASSERT_GT(textW, 120);
  const std::function<void()> openers[] = {[&] { gtk_button_clicked(GTK_BUTTON(button)); },
                                           [&] {
                                             popup->SetFocus();
                                             platform::testing::PressKey(*popup, "Down", "Alt");
                                           }};
  for (const auto &open : openers) {
    open();
    ASSERT_TRUE(platform::testing::WaitUntil([&] { return openListWidth() >= textW; }))
        << "open list " << openListWidth() << " wide for a row of " << textW;
    gtk_combo_box_popdown(GTK_COMBO_BOX(popup->NativeWidget()));
    ASSERT_TRUE(platform::testing::WaitUntil([&] { return openListWidth() == 0; }));
    popup->SetSelectedRowIndex(popup->SelectedRowIndex() == 2 ? 1 : 2);
    Settle();
    EXPECT_EQ(Placed(*window, *popup), (Rect{100, 10, 120, 26}));
  }
}

} // namespace
