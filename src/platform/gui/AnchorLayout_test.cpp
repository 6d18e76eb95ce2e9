#include "platform/gui/AnchorLayout.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gui/Canvas.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"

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

} // namespace
