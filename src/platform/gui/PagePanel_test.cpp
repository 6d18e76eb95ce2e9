/*
 * Checks the page panel and its tabbed form from the outside: which page is drawn, how pages come
 * and go, what the tabs show, and whether input reaches a page that was only just selected. What
 * is drawn is judged by counting pixels of a colour in a rendered picture, so blocks of one plain
 * colour mark the pages.
 */
#include "platform/gui/PagePanel.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/TabPanel.h"
#include "platform/gui/TextField.h"

using namespace platform;
using platform::testing::CountPixels;
using platform::testing::IsDark;
using platform::testing::Near;

using PagePanelTest = platform::testing::WindowFixture<400, 300>;

namespace {

// A marker of 60 by 60, or 3600 pixels when fully drawn. The border takes the fill's colour so
// that the edge counts as well; the tests ask for more than 3000, which leaves some slack.
std::shared_ptr<Rectangle> Block(const Color &fill) {
  auto block = std::make_shared<Rectangle>();
  block->SetBounds(30, 30, 60, 60);
  block->SetFillColor(fill);
  block->SetBorderColor(fill);
  return block;
}

} // namespace

TEST_F(PagePanelTest, OnlyTheSelectedPageIsShown) {
  auto panel = Add<PagePanel>(10, 10, 300, 200);
  EXPECT_EQ(panel->PanelCount(), 2);
  EXPECT_EQ(panel->SelectedPanelIndex(), 0);
  panel->SetPanelCount(3);
  auto first = Block(Color(255, 0, 0));
  auto third = Block(Color(0, 0, 255));
  // Page 1 stays empty, so each colour found in a picture points to a single page.
  window->AddControl(first, panel, 0);
  window->AddControl(third, panel, 2);
  int changes = 0;
  panel->PanelChanged = [&] { ++changes; };
  ShowWindow();

  auto red = Near(Color(255, 0, 0));
  auto blue = Near(Color(0, 0, 255));
  auto pic = platform::testing::RenderControl(*panel);
  EXPECT_GT(CountPixels(*pic, red), 3000);
  EXPECT_EQ(CountPixels(*pic, blue), 0);

  panel->SetSelectedPanelIndex(2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(panel->SelectedPanelIndex(), 2);
  ASSERT_TRUE(platform::testing::WaitForPixels(*panel, blue, 3000));
  // The earlier picture still holds the first page, so a new one is needed after the switch.
  pic = platform::testing::RenderControl(*panel);
  EXPECT_EQ(CountPixels(*pic, red), 0);
  EXPECT_GT(CountPixels(*pic, blue), 3000);
  // A control's position is relative to its page: the panel's own offset of 10 is not added.
  EXPECT_EQ(third->Left(), 30);
  EXPECT_EQ(third->Top(), 30);

  panel->SetSelectedPanelIndex(2); // the page shown already: no change
  EXPECT_EQ(changes, 1);
}

TEST_F(PagePanelTest, PagesAreAddedAndRemovedWithinBounds) {
  auto panel = Add<PagePanel>(10, 10, 300, 200);
  panel->SetPanelCount(4);
  EXPECT_EQ(panel->PanelCount(), 4);
  panel->InsertPanelAt(0);
  EXPECT_EQ(panel->PanelCount(), 5);
  panel->RemovePanelAt(4);
  EXPECT_EQ(panel->PanelCount(), 4);

  EXPECT_THROW(panel->SetSelectedPanelIndex(4), OutOfBoundsException);
  EXPECT_THROW(panel->SetSelectedPanelIndex(-1), OutOfBoundsException);
  EXPECT_THROW(panel->RemovePanelAt(9), OutOfBoundsException);
  // With four pages, 4 is the highest index an insert accepts, since it appends there.
  EXPECT_THROW(panel->InsertPanelAt(6), OutOfBoundsException);
  // Looking up the layout of a bad page gives null where the other calls throw.
  EXPECT_EQ(panel->ChildContainer(7), nullptr);

  // A page that still holds controls is not dropped from under them.
  window->AddControl(Block(Color(0, 0, 0)), panel, 1);
  EXPECT_THROW(panel->RemovePanelAt(1), UnsupportedOperationException);
  EXPECT_EQ(panel->PanelCount(), 4);
  // Pages 3 and 2 are removed before page 1 refuses, so the exception leaves the count at 2 and
  // not at 4.
  EXPECT_THROW(panel->SetPanelCount(0), UnsupportedOperationException);
  EXPECT_EQ(panel->PanelCount(), 2); // the empty pages after it went
}

TEST_F(PagePanelTest, TabCaptionsAreReadSetAndDrawn) {
  auto tabs = Add<TabPanel>(10, 10, 360, 200);
  EXPECT_EQ(tabs->PanelCount(), 2);
  tabs->SetCaptionAt(0, "General");
  tabs->AddPanel("WWWWWWWW");
  EXPECT_EQ(tabs->PanelCount(), 3);
  EXPECT_EQ(tabs->CaptionAt(0), "General");
  EXPECT_EQ(tabs->CaptionAt(1), "");
  EXPECT_EQ(tabs->CaptionAt(2), "WWWWWWWW");
  tabs->InsertPanelAt(1, "Inserted");
  EXPECT_EQ(tabs->CaptionAt(1), "Inserted");
  // The insert at 1 pushed the blank tab to 2 and this one to 3, which makes 4 the first index out
  // of range.
  EXPECT_EQ(tabs->CaptionAt(3), "WWWWWWWW");
  EXPECT_THROW(tabs->CaptionAt(4), OutOfBoundsException);
  EXPECT_THROW(tabs->SetCaptionAt(-1, "x"), OutOfBoundsException);

  auto blank = Add<TabPanel>(10, 220, 360, 70);
  ShowWindow();
  // The tab row of the captioned panel carries text; a panel with blank tabs has none there.
  int captioned = CountPixels(*platform::testing::RenderControl(*tabs), IsDark, 0, 0, 360, 30);
  int empty = CountPixels(*platform::testing::RenderControl(*blank), IsDark, 0, 0, 360, 30);
  // The blank panel's count stands for whatever is dark in a tab row without text, so the captions
  // must add more than 50 pixels to it.
  EXPECT_GT(captioned, empty + 50);
}

// A page's window is shown by the next layout pass, after its controls are already mapped:
// typing or clicking at once, before the loop turns, must still reach them.
TEST_F(PagePanelTest, ControlsOfAPageJustShownTakeKeysAndClicksAtOnce) {
  auto panel = Add<PagePanel>(10, 10, 300, 200);
  auto field = std::make_shared<TextField>();
  field->SetBounds(10, 10, 150, 24);
  auto check = std::make_shared<CheckBox>();
  check->SetBounds(10, 50, 150, 24);
  window->AddControl(field, panel, 1);
  window->AddControl(check, panel, 1);
  // Page 0 is selected at this point, so the field and the check box are first shown by the switch
  // below.
  ShowWindow();
  panel->SetSelectedPanelIndex(1);
  platform::testing::TypeText(*field, "abc");
  platform::testing::PressKey(*field, "d"); // to the field itself, not through its window
  // The typed text and the single key must both arrive, in that order.
  EXPECT_EQ(field->Text(), "abcd");
  platform::testing::Click(*check, 5, 5);
  EXPECT_TRUE(check->Value());
}
