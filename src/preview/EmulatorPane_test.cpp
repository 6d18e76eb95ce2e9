// The emulator pane in a window: the side bar collapses and expands it and the editor follows,
// the frame and the bars paint by the appearance.
#include "preview/EmulatorPane.h"

#include <gtest/gtest.h>

#include "platform/gui/BackgroundCanvas.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Picture.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/WindowShot.h"
#include "platform/web/WebTestSupport.h"
#include "preview/QRVAdvancedHTMLViewer.h"
#include "widgets/BlueButton.h"

namespace {

// Stands in for the main window: plain canvases take the places of the controls that follow the
// pane, and two counters record the host's callbacks.
class EmulatorPaneTest : public platform::testing::WindowFixture<1518, 910> {
protected:
  void SetUp() override {
    platform::testing::PrepareWebViewsForTests();
    WindowFixture::SetUp();
    // The holder ends where the side bar starts (245 + 669 = 914), and the splitter stands at the
    // pane's right edge (922 + 345 = 1267).
    holder = Add<platform::Canvas>(245, 91, 669, 799);
    splitter = Add<platform::Canvas>(1267, 91, 4, 799);
    bar = Add<platform::Canvas>(245, 613, 669, 25);
    output = Add<platform::Canvas>(245, 638, 669, 252);
    pad = Add<platform::Canvas>(245, 613, 669, 277);
    // Hidden controls must follow the holder's width as well, so they start out invisible.
    for (auto &c : {bar, output, pad})
      c->SetVisible(false);
    EmulatorPane::Host host{
        holder, splitter, bar, output, pad, [this] { ++resets; }, [this] { ++logoPlaced; }};
    pane = std::make_unique<EmulatorPane>(EmulatorPane::Place(*window), host);
    ShowWindow();
  }
  void TearDown() override {
    // Drops the pane's references to the controls before the fixture takes the window down.
    pane.reset();
    WindowFixture::TearDown();
  }
  std::shared_ptr<platform::Canvas> holder, splitter, bar, output, pad;
  std::unique_ptr<EmulatorPane> pane;
  int resets = 0, logoPlaced = 0;
};

TEST_F(EmulatorPaneTest, TheSideBarCollapsesAndExpandsThePaneAndTheEditorFollows) {
  const auto &c = pane->controls();
  EXPECT_FALSE(pane->EmulatorCollapsed());
  EXPECT_TRUE(c.chkRefreshTabs->Value());
  EXPECT_EQ(c.chkRefreshTabs->Caption(), "Refresh view when code tab changes.");
  auto shot = platform::testing::WindowShot(*window);
  ASSERT_TRUE(shot);
  if (const char *dir = std::getenv("ZS_SHOTS"))
    shot->Save(platform::FolderItem(std::string(dir) + "/EmulatorPane.png"));

  // Height 300 is well below the button, which covers only the top 26 of the bar, so the bar
  // itself gets the double click.
  platform::testing::DoubleClick(*c.cSidebarRight, 4, 300);
  EXPECT_TRUE(pane->EmulatorCollapsed());
  EXPECT_FALSE(c.cAppEmulator->Visible());
  EXPECT_FALSE(c.AppViewer->Visible());
  // The splitter's 1267 less the bar's width of 9; from the holder's left at 245 that leaves a
  // width of 1013.
  EXPECT_EQ(c.cSidebarRight->Left(), 1258);
  for (auto &w : {holder, bar, output, pad})
    EXPECT_EQ(w->Width(), 1013);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(logoPlaced, 0) << "a double click does not place the logo";

  // Calls the handler directly instead of clicking, which takes the path through bEmulate_Action
  // and so places the logo.
  c.bEmulate->Action();
  EXPECT_FALSE(pane->EmulatorCollapsed());
  EXPECT_TRUE(c.AppViewer->Visible());
  // Worked out from the pane, 922 - 9, and so one less than the 914 the bar was first laid out at;
  // the widths come to 668 instead of 669 for the same reason.
  EXPECT_EQ(c.cSidebarRight->Left(), 913);
  for (auto &w : {holder, bar, output, pad})
    EXPECT_EQ(w->Width(), 668);
  EXPECT_EQ(logoPlaced, 1);
  EXPECT_EQ(resets, 2);
}

// Paints into pictures without a window, passing each appearance in, so the result does not depend
// on the desktop's setting.
TEST(EmulatorPanePaint, FrameAndBarsFollowTheAppearance) {
  testing::InitRuntimeOnce();
  for (bool dark : {false, true}) {
    auto pic = std::make_shared<platform::Picture>(345, 799);
    EmulatorPane::PaintEmulator(pic->Graphics(), dark);
    // Column 172 is the middle of the pane, clear of the rounded corners, and row 300 lies inside
    // the frame in both appearances.
    EXPECT_EQ(pic->PixelAt(172, 300), platform::Color(0, 0, 0));
    // Below the frame: the light grey, or nothing drawn in dark mode.
    EXPECT_EQ(pic->PixelAt(172, 750),
              dark ? pic->PixelAt(172, 798) : platform::Color(245, 245, 245));
    // Row 750 is past the frame's height of 690, so black here would mean that the frame reaches
    // too far down.
    EXPECT_NE(pic->PixelAt(172, 750), platform::Color(0, 0, 0));
    auto barPic = std::make_shared<platform::Picture>(100, 20);
    EmulatorPane::PaintBar(barPic->Graphics(), dark);
    EXPECT_EQ(barPic->PixelAt(50, 0), platform::Color(175, 175, 175));
    // Row 1 is the first below the border line, one twentieth of the way down the gradient: 80 - 4
    // = 76 in dark mode, 240 - 2 = 238 in light.
    EXPECT_EQ(barPic->PixelAt(50, 1),
              dark ? platform::Color(76, 76, 76) : platform::Color(238, 238, 238));
    auto side = std::make_shared<platform::Picture>(9, 50);
    EmulatorPane::PaintSidebar(side->Graphics(), dark);
    // The left border line is drawn at column 1, not 0.
    EXPECT_EQ(side->PixelAt(1, 10), platform::Color(175, 175, 175));
  }
}

} // namespace
