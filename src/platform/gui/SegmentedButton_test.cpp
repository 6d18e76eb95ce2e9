/*
 * Exercises a row of segments inside a 400 by 200 window fixture: which segments stay selected
 * after presses in each style, how segments are added, found and removed by index, and whether
 * caption and icon changes reach the screen. The first two tests read the state back through the
 * button and its segments. The last two show the window and count pixels, waiting for the redraw
 * after a change.
 */
#include "platform/gui/SegmentedButton.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PixelChecks.h"

using namespace platform;
using platform::testing::CountPixels;
using platform::testing::IsDark;

using SegmentedButtonTest = platform::testing::WindowFixture<400, 200>;

namespace {

std::vector<bool> SelectionOf(const SegmentedButton &button) {
  std::vector<bool> selected;
  for (int i = 0; i < button.SegmentCount(); ++i)
    selected.push_back(button.SegmentAt(i)->Selected());
  return selected;
}

} // namespace

TEST_F(SegmentedButtonTest, PressesFollowTheSelectionStyle) {
  using Styles = SegmentedButton::SelectionStyles;
  struct Case {
    Styles style;
    std::vector<bool> afterPresses; // after pressing 1, 1, then 2
  };
  // Pressing 1 twice tells the styles apart: with SelectMany the second press lets go of segment
  // 1, with SelectOne it stays until 2 takes over. Both end with just segment 2 selected.
  const Case cases[] = {
      {Styles::SelectOne, {false, false, true}},
      {Styles::SelectMany, {false, false, true}},
      {Styles::SelectNone, {false, false, false}},
  };
  ShowWindow();
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    auto button = Add<SegmentedButton>(10, 10, 300, 24);
    button->SetSelectionStyle(c.style);
    for (const char *caption : {"a", "b", "c"})
      button->AddSegment(std::make_shared<Segment>(caption));
    std::vector<int> pressed;
    button->Pressed = [&](int index) { pressed.push_back(index); };
    button->PressSegment(1);
    if (c.style == Styles::SelectOne) {
      EXPECT_EQ(button->SelectedSegmentIndex(), 1);
    }
    button->PressSegment(1);
    button->PressSegment(2);
    // Each press is reported, also one on a segment already selected and also in the style that
    // selects nothing.
    EXPECT_EQ(pressed, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(SelectionOf(*button), c.afterPresses);
    window->RemoveControl(button);
  }
}

TEST_F(SegmentedButtonTest, SegmentsAreManagedByIndex) {
  // 301 does not divide by three (3 * 100 + 1), so the width check below fails if the odd point is
  // dropped.
  auto button = Add<SegmentedButton>(10, 10, 301, 24);
  auto first = std::make_shared<Segment>("first");
  auto second = std::make_shared<Segment>("second");
  // Selected before it has an owner; the button must take the selection over when the segment is
  // added.
  second->SetSelected(true);
  button->AddSegment(first);
  button->AddSegment(second);
  EXPECT_EQ(button->SelectedSegmentIndex(), 1);
  first->SetSelected(true); // one at a time: the other lets go
  EXPECT_EQ(SelectionOf(*button), (std::vector<bool>{true, false}));
  EXPECT_EQ(button->SelectedSegment(), first);

  EXPECT_EQ(button->SegmentAt(2), nullptr);
  EXPECT_EQ(button->SegmentAt(-1), nullptr);
  EXPECT_THROW(button->AddSegment(first), InvalidArgumentException);
  EXPECT_THROW(button->RemoveSegmentAt(2), OutOfBoundsException);
  EXPECT_THROW(button->SetSelectedSegmentIndex(5), OutOfBoundsException);

  button->AddSegmentAt(0, std::make_shared<Segment>("zero"));
  EXPECT_EQ(button->SegmentAt(0)->Caption(), "zero");
  EXPECT_EQ(button->SegmentAt(1), first);
  button->ResizeSegmentsToFit();
  EXPECT_EQ(button->SegmentAt(0)->Width() + button->SegmentAt(1)->Width() +
                button->SegmentAt(2)->Width(),
            301);

  int presses = 0;
  button->Pressed = [&](int) { ++presses; };
  first->SetEnabled(false);
  // Index 1 is the segment just disabled and 7 is out of range: both presses must pass silently,
  // without an exception.
  button->PressSegment(1);
  button->PressSegment(7);
  EXPECT_EQ(presses, 0);

  button->RemoveSegmentAt(1);
  first->SetCaption("detached"); // no longer tied to the button
  EXPECT_EQ(button->SegmentCount(), 2);
  EXPECT_EQ(button->SegmentAt(1), second);
}

TEST_F(SegmentedButtonTest, CaptionChangesAreDrawn) {
  auto button = Add<SegmentedButton>(10, 10, 300, 28);
  button->AddSegment(std::make_shared<Segment>(""));
  button->AddSegment(std::make_shared<Segment>(""));
  ShowWindow();
  // The empty row may have dark pixels of its own, so the caption is measured as an increase over
  // this count.
  int before = CountPixels(*platform::testing::RenderControl(*button), IsDark);
  button->SegmentAt(0)->SetCaption("WWWWW");
  EXPECT_TRUE(platform::testing::WaitForPixels(*button, IsDark, before + 30));
}

TEST_F(SegmentedButtonTest, IconSegmentsShowTheirPicture) {
  auto button = Add<SegmentedButton>(10, 10, 200, 28);
  auto pictured = std::make_shared<Segment>();
  pictured->SetIcon(platform::testing::SolidPicture(12, 12, Color(0, 0, 255)));
  button->AddSegment(pictured);
  button->AddSegment(std::make_shared<Segment>("text"));
  ShowWindow();
  auto blue = platform::testing::Near(Color(0, 0, 255));
  // The picture has 12 * 12 = 144 pixels; asking for 100 leaves room for some blended or covered
  // ones.
  EXPECT_TRUE(platform::testing::WaitForPixels(*button, blue, 100));
  pictured->SetIcon(nullptr);
  ASSERT_TRUE(::testing::RunLoopUntil(
      [&] { return CountPixels(*platform::testing::RenderControl(*button), blue) == 0; }));
}
