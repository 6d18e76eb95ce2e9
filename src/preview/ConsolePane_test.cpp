// The console pane in a window: shown and hidden by the console button and its close button,
// with the editor holder sized by the code part, the capture box, clear, and the bar's picture.
#include "preview/ConsolePane.h"

#include <gtest/gtest.h>

#include "platform/gui/Canvas.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Label.h"
#include "platform/gui/Picture.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/WindowShot.h"

namespace {

// The controls stand at the pane's laid-out coordinates, so the expected heights can be worked out
// by hand: the holder's top is 91, the bar's 613, the pad's 700, and the panel is 799 high.
class ConsolePaneTest : public platform::testing::WindowFixture<1267, 900> {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    tabPanel = Add<platform::Canvas>(0, 91, 1267, 799);
    holder = Add<platform::Canvas>(245, 91, 669, 799);
    pad = Add<platform::Canvas>(245, 700, 669, 190);
    // The pane reads the pad's top and not its visibility, so a hidden pad serves.
    pad->SetVisible(false);
    title = Add<platform::Label>(1000, 40, 200, 20);
    ConsolePane::Host host;
    host.cEditorHolder = holder;
    host.cssHelperPad = pad;
    host.TabPanel2 = tabPanel;
    host.lblAppTitle = title;
    // Read again each time the pane hides, so a test changes the code part by assigning flag.
    host.CodeTypeFlag = [this] { return flag; };
    host.ShowCommander = [this] { ++commanderShown; };
    // The pane is made before ShowWindow, so its handlers are bound by the time the window opens.
    pane = std::make_unique<ConsolePane>(ConsolePane::Place(*window), host);
    ShowWindow();
  }
  void TearDown() override {
    // The pane goes first, while the window that its controls were placed in is still there.
    pane.reset();
    WindowFixture::TearDown();
  }
  // Samples four of the seven controls; the bar's label, commander and clear button are not looked
  // at here.
  bool PaneShown() const {
    const auto &c = pane->controls();
    return c.txtDebug->Visible() && c.consoledebugbar->Visible() &&
           c.chkCaptureJavaScriptErrorsWarnings->Visible() && c.cConsoleCloseButton->Visible();
  }
  std::shared_ptr<platform::Canvas> tabPanel, holder, pad;
  std::shared_ptr<platform::Label> title;
  std::unique_ptr<ConsolePane> pane;
  std::string flag = "_Code";
  int commanderShown = 0;
};

TEST_F(ConsolePaneTest, TheButtonsShowAndHideThePaneAndSizeTheEditor) {
  const auto &c = pane->controls();
  EXPECT_FALSE(pane->debugShowing());
  EXPECT_FALSE(c.txtDebug->Visible());
  EXPECT_FALSE(c.consoledebugbar->Visible());

  pane->bDebug_MouseDown();
  EXPECT_TRUE(pane->debugShowing());
  EXPECT_TRUE(PaneShown());
  EXPECT_EQ(holder->Height(), 613 - 91);

  // Messages arrive while it is shown; the clear button empties them.
  pane->Console().AppViewer_TitleChange("log>> first");
  // This title adds no line to the output: after Flush the text holds the first message alone.
  pane->Console().AppViewer_TitleChange("about:blank");
  pane->Console().Flush();
  EXPECT_EQ(c.txtDebug->Text(), "\n>>  first");
  EXPECT_EQ(title->Text(), "Application");
  platform::testing::ProcessEvents();
  auto shot = platform::testing::WindowShot(*window);
  ASSERT_TRUE(shot);
  // The picture is saved only when ZS_SHOTS names a folder; otherwise getenv gives null and the
  // run leaves no file.
  if (const char *dir = std::getenv("ZS_SHOTS"))
    shot->Save(platform::FolderItem(std::string(dir) + "/ConsolePane.png"));
  platform::testing::Click(*c.cConsoleClearLog, 5, 5);
  EXPECT_EQ(c.txtDebug->Text(), "");
  platform::testing::Click(*c.cCommander, 5, 5);
  EXPECT_EQ(commanderShown, 1);

  // Hidden by the console button on the markup: the editor takes the page's height.
  pane->bDebug_MouseDown();
  EXPECT_FALSE(pane->debugShowing());
  EXPECT_FALSE(c.txtDebug->Visible());
  EXPECT_FALSE(c.cCommander->Visible());
  // flag is still _Code, so the holder gets the panel's 799 and not the distance to the pad.
  EXPECT_EQ(holder->Height(), 799);

  // Closed on the CSS part: the editor ends at the CSS pad.
  flag = "_css";
  // Shown again first, because the close button can be clicked only while it is visible.
  pane->bDebug_MouseDown();
  platform::testing::ProcessEvents();
  platform::testing::Click(*c.cConsoleCloseButton, 5, 5);
  EXPECT_FALSE(pane->debugShowing());
  EXPECT_FALSE(c.consoledebugbar->Visible());
  // The lower-case _css still picks the pad: 700 - 91 = 609.
  EXPECT_EQ(holder->Height(), 700 - 91);
}

TEST_F(ConsolePaneTest, TheCaptureBoxDecidesWhetherErrorsAreWritten) {
  const auto &c = pane->controls();
  EXPECT_TRUE(c.chkCaptureJavaScriptErrorsWarnings->Value());
  EXPECT_EQ(c.chkCaptureJavaScriptErrorsWarnings->Caption(),
            "Capture JavaScript Errors && Warnings");
  // Setting the value from code fires ValueChanged too, which carries it to the console without a
  // click.
  c.chkCaptureJavaScriptErrorsWarnings->SetValue(false);
  EXPECT_FALSE(pane->Console().captureJavaScriptErrors);
  pane->Console().AppViewer_TitleChange("error>> hidden");
  pane->Console().AppViewer_TitleChange("log>> shown");
  pane->Console().Flush();
  // The error sent while the box was off leaves no trace, not even an empty line, and the log
  // message is unaffected by the box.
  EXPECT_EQ(c.txtDebug->Text(), "\n>>  shown");
  c.chkCaptureJavaScriptErrorsWarnings->SetValue(true);
  EXPECT_TRUE(pane->Console().captureJavaScriptErrors);
}

// BarPicture is static and needs no window, hence no fixture.
TEST(ConsolePaneBar, ShadesFromLightAtTheTopToDarkAtTheBottom) {
  auto light = ConsolePane::BarPicture(10, 25, false);
  auto dark = ConsolePane::BarPicture(10, 25, true);
  EXPECT_EQ(light->PixelAt(3, 0), platform::Color(240, 240, 240));
  EXPECT_EQ(dark->PixelAt(3, 0), platform::Color(80, 80, 80));
  // A bound instead of an exact colour: the last row may stop just short of 200, or of 0 in the
  // dark picture.
  EXPECT_LT(light->PixelAt(3, 24).Red, 205);
  EXPECT_LT(dark->PixelAt(3, 24).Red, 5);
}

} // namespace
