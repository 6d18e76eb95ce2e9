/*
 * Drives the minifier window through its real controls and checks what the text areas hold
 * afterwards. Open takes the window from winMinifierInstance, shows it and waits for the 550 by
 * 525 layout, so the tests start from a laid-out window. They cover minifying one tab at a time,
 * closing with Escape followed by a fresh opening, and resizing above and below the minimum.
 */
#include "tools/winMinifier.h"

#include <gtest/gtest.h>

#include "platform/gui/PushButton.h"
#include "platform/gui/TabPanel.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/WindowShot.h"
#include "tools/ToolsTestSupport.h"

namespace {
using MinifierWindow = ToolWindowTest;

std::shared_ptr<winMinifier> Open() {
  auto w = winMinifierInstance();
  w->Show();
  EXPECT_TRUE(platform::testing::WaitForLayout(*w, 550, 525));
  return w;
}

TEST_F(MinifierWindow, MinifyChangesOnlyTheCurrentTab) {
  auto w = Open();
  EXPECT_EQ(w->Title(), "Minifier");
  EXPECT_EQ(w->tpMinifier->CaptionAt(0), "HTML Minifier");
  EXPECT_EQ(w->tpMinifier->CaptionAt(1), "JavaScript Minifer");
  const std::string html = "<div>\n  <p>a  b</p>\n</div>", js = "var x = 1; // c\nreturn x;";
  w->txtHTML->SetText(html);
  w->txtJavaScript->SetText(js);

  platform::testing::ClickButton(*w->cmdMinify);
  // The indentation goes and the two blanks between a and b become one, but the line ends stay.
  EXPECT_EQ(w->txtHTML->Text(), "<div>\n<p>a b</p>\n</div>");
  EXPECT_EQ(w->txtJavaScript->Text(), js);

  w->tpMinifier->SetSelectedPanelIndex(1);
  EXPECT_EQ(w->CurrTab, 1);
  EXPECT_EQ(w->txtHTML->Text(), "<div>\n<p>a b</p>\n</div>"); // switching changes no text
  platform::testing::ClickButton(*w->cmdMinify);
  // For JavaScript the comment, the line end and the blanks around "=" go; the blank after "var"
  // and "return" has to stay.
  EXPECT_EQ(w->txtJavaScript->Text(), "var x=1;return x;");

  // Raw markup is set while the JavaScript tab is current, so the next click proves that minifying
  // follows the switch back.
  w->txtHTML->SetText(html);
  w->tpMinifier->SetSelectedPanelIndex(0);
  EXPECT_EQ(w->CurrTab, 0);
  platform::testing::ClickButton(*w->cmdMinify);
  EXPECT_EQ(w->txtHTML->Text(), "<div>\n<p>a b</p>\n</div>");
  EXPECT_EQ(w->txtJavaScript->Text(), "var x=1;return x;");
  platform::testing::ProcessEvents();
  SaveShot(*w, "winMinifier");
}

TEST_F(MinifierWindow, EscapeClosesAndReopeningStartsEmpty) {
  auto w = Open();
  w->txtHTML->SetText("x  y");
  w->tpMinifier->SetSelectedPanelIndex(1);
  platform::testing::PressKeyInWindow(*w, "Escape");
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return w->IsClosed(); }));
  EXPECT_TRUE(app->FrameworkPath()
                  .Child("localization")
                  .Child("en-us")
                  .Child("minifier.controls.loc")
                  .Exists());

  auto again = Open();
  // w still holds the closed window, so a new window cannot share its address and the comparison
  // is meaningful.
  EXPECT_NE(again, w);
  EXPECT_EQ(again->txtHTML->Text(), "");
  EXPECT_EQ(again->tpMinifier->SelectedPanelIndex(), 0);
  EXPECT_EQ(again->CurrTab, 0);
}

TEST_F(MinifierWindow, GrowsWithTheWindowAndKeepsItsMinimum) {
  auto w = Open();
  EXPECT_EQ(w->MinimumWidth(), 550);
  EXPECT_EQ(w->MinimumHeight(), 525);
  // 200 wider and 100 taller than the minimum.
  w->SetWidth(750);
  w->SetHeight(625);
  ASSERT_TRUE(platform::testing::WaitForLayout(*w, 750, 625));
  EXPECT_EQ(w->tpMinifier->Width(), 750);
  EXPECT_EQ(w->txtHTML->Height(), 513);
  EXPECT_EQ(w->cmdClose->Left(), 610);
  EXPECT_EQ(w->cmdMinify->Top(), 592);
  w->SetWidth(300);
  w->SetHeight(200);
  platform::testing::ProcessEvents();
  EXPECT_GE(w->Width(), 550);
  EXPECT_GE(w->Height(), 525);
}
} // namespace
