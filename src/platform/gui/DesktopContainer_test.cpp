/*
 * Checks in a shown window that a container's children keep window coordinates, stretch by their
 * locks, and that its background is painted only when switched on.
 */
#include "platform/gui/DesktopContainer.h"

#include <gtest/gtest.h>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Rectangle.h"

using namespace platform;
using platform::testing::CountPixels;
using platform::testing::Near;

using DesktopContainerTest = platform::testing::WindowFixture<400, 300>;

TEST_F(DesktopContainerTest, ChildrenKeepWindowCoordinatesAndStretchWithIt) {
  auto container = Add<DesktopContainer>(50, 40, 200, 150);
  container->SetLockRight(true);
  container->SetLockBottom(true);
  auto child = std::make_shared<Rectangle>();
  child->SetBounds(60, 50, 100, 30);
  child->SetLockRight(true);
  child->SetFillColor(Color(0, 0, 200));
  child->SetBorderColor(Color(0, 0, 200));
  window->AddControl(child, container);
  auto nested = std::make_shared<DesktopContainer>();
  nested->SetBounds(70, 100, 60, 60);
  window->AddControl(nested, container);
  auto inner = std::make_shared<PushButton>();
  inner->SetBounds(80, 110, 40, 20);
  window->AddControl(inner, nested);
  ShowWindow();

  // The child sits 10, 10 inside the container, yet its bounds still read 60, 50 as they were
  // given.
  EXPECT_EQ(child->Bounds(), (Rect{60, 50, 100, 30}));
  EXPECT_EQ(inner->Bounds(), (Rect{80, 110, 40, 20}));
  EXPECT_EQ(inner->Parent(), nested);

  // The window grows by 100 x 50: the container stretches and so does its right-locked child.
  window->SetBounds(40, 40, 500, 350);
  // The new layout arrives through the event loop, so the widths are waited for: 200 + 100 = 300
  // for the container and 100 + 100 = 200 for the child.
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return container->Width() == 300; }));
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return child->Width() == 200; }));
  EXPECT_EQ(container->Height(), 200);
  EXPECT_EQ(child->Left(), 60);
  EXPECT_EQ(inner->Bounds(), (Rect{80, 110, 40, 20}));
}

TEST_F(DesktopContainerTest, BackgroundIsDrawnOnlyWhenAsked) {
  auto filled = Add<DesktopContainer>(10, 10, 100, 80);
  filled->SetHasBackgroundColor(true);
  filled->SetBackgroundColor(Color(220, 0, 0));
  auto clear = Add<DesktopContainer>(150, 10, 100, 80);
  // A colour alone, without the switch, must paint nothing.
  clear->SetBackgroundColor(Color(220, 0, 0));
  ShowWindow();
  auto red = Near(Color(220, 0, 0));
  // Nine tenths of the area, 7200 of 8000 pixels, must be red.
  EXPECT_TRUE(platform::testing::WaitForPixels(*filled, red, 100 * 80 * 9 / 10));
  EXPECT_EQ(CountPixels(*platform::testing::RenderControl(*clear), red), 0);

  filled->SetHasBackgroundColor(false);
  ::testing::RunLoopUntil(
      [&] { return CountPixels(*platform::testing::RenderControl(*filled), red) == 0; });
  // The wait above does not fail the test by itself; this check decides.
  EXPECT_EQ(CountPixels(*platform::testing::RenderControl(*filled), red), 0);
}
