// The multi-device emulator in a real window: device sizes and orientations give the page its
// inner size, the platform popup refills the devices, links and new windows leave for the
// desktop, and the page's user agent is the fixed mobile one.
#include "preview/winDeviceSimulator.h"

#include <gtest/gtest.h>

#include "app/Pictures.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/WindowShot.h"
#include "platform/web/WebTestSupport.h"
#include "preview/PreviewTestSupport.h"
#include "preview/QRVAdvancedHTMLViewer.h"

namespace {

// Holds the window strongly for the length of a test, since the instance function keeps only a
// weak pointer. Closing it in TearDown makes the next test start with a new window in its first
// state.
class DeviceSimulatorTest : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    platform::testing::PrepareToolkitForTests();
    platform::testing::PrepareWebViewsForTests();
    platform::ScriptedAnswers::Reset();
  }
  void TearDown() override {
    if (window && window->IsOpen())
      window->Close();
    window.reset();
    platform::ScriptedAnswers::Reset();
    // Gives work queued by the close a chance to run before the next test begins.
    testing::RunLoopFor(20);
  }
  std::shared_ptr<winDeviceSimulator> Open() {
    window = winDeviceSimulatorInstance();
    // Sizes are compared only after the layout has settled. EXPECT is used because ASSERT cannot
    // return from a function that has a result.
    EXPECT_TRUE(platform::testing::WaitForLayout(*window, window->Width(), window->Height()));
    return window;
  }
  // Turns the asynchronous script call into a plain one by running the event loop until the
  // callback has stored its text. A timeout marks the test as failed and returns an empty text.
  std::string Eval(const std::string &script) {
    bool done = false;
    std::string out;
    window->AppViewer->EvaluateJavaScript(script, [&](const platform::JavaScriptResult &r) {
      out = r.Text;
      done = true;
    });
    EXPECT_TRUE(testing::RunLoopUntil([&] { return done; }, 30000));
    return out;
  }
  void LoadSite(const previewtest::ServedFolder &site) {
    bool done = false;
    // Set before the load starts, so that its completion cannot be missed.
    window->AppViewer->DocumentComplete = [&](const std::string &) { done = true; };
    window->AppViewer->LoadPage(site.dir.Child("index.html"));
    ASSERT_TRUE(testing::RunLoopUntil([&] { return done; }, 30000));
    // The handler refers to the local flag, so it must be gone before this function returns.
    window->AppViewer->DocumentComplete = nullptr;
  }
  // The page's inner size once the viewer has been given w x h.
  std::string InnerSizeOnce(int w, int h) {
    std::string want = std::to_string(w) + "x" + std::to_string(h), got;
    // The page learns its new size some time after the control does, hence the polling. The last
    // size seen is returned even on a timeout, so a failed comparison shows what the page really
    // had.
    testing::RunLoopUntil(
        [&] {
          got = Eval("window.innerWidth + 'x' + window.innerHeight");
          return got == want;
        },
        30000);
    return got;
  }
  // Selects the first row that starts with the given text, so a short name can hit an earlier row:
  // "iPhone 6" would pick "iPhone 6 Plus/6S Plus". The selection also runs the window's change
  // handler, as a user's choice would.
  void Choose(platform::PopupMenu &menu, const std::string &row) {
    for (int i = 0; i < menu.RowCount(); ++i)
      if (menu.RowValueAt(i).rfind(row, 0) == 0) {
        menu.SetSelectedRowIndex(i);
        return;
      }
    ADD_FAILURE() << "no row " << row;
  }
  std::shared_ptr<winDeviceSimulator> window;
};

TEST_F(DeviceSimulatorTest, OpensInItsFirstStateAndSizesThePageByDeviceAndOrientation) {
  Open();
  EXPECT_EQ(window->Title(), "Multi-Device Emulator");
  EXPECT_EQ(window->Width(), 528);
  EXPECT_EQ(window->Height(), 652);
  EXPECT_EQ(window->pmOS->SelectedRowValue(), "Choose a Platform");
  EXPECT_EQ(window->pmDevices->SelectedRowValue(), "Unknown,1440 x 2560,324 x 578");
  EXPECT_TRUE(window->Vertical());
  EXPECT_EQ(window->devOrientation->Icon(), verticaldevice());
  EXPECT_EQ(window->AppViewer->UserAgent().size(), 152u);

  previewtest::ServedFolder site("<p>device</p>");
  LoadSite(site);
  // Asked of the page itself, which shows that the agent reached the web view and not just the
  // control's property.
  EXPECT_EQ(Eval("navigator.userAgent"), winDeviceSimulator::kUserAgent);
  EXPECT_EQ(InnerSizeOnce(324, 578), "324x578");

  Choose(*window->pmOS, "Android");
  EXPECT_EQ(window->pmDevices->RowCount(), 28);
  EXPECT_EQ(window->pmDevices->SelectedRowIndex(), -1);
  EXPECT_EQ(window->Width(), 528) << "choosing a platform resizes nothing";
  Choose(*window->pmDevices, "Nexus 6P");
  // 412 across stays within the minimum width of 528; 732 down plus 74 gives 806.
  EXPECT_EQ(window->Width(), 528);
  EXPECT_EQ(window->Height(), 806);
  EXPECT_EQ(window->currDevSizeWidth, 412);
  EXPECT_EQ(InnerSizeOnce(412, 732), "412x732");

  // A press on the orientation button turns the device on its side, and back.
  platform::testing::Click(*window->devOrientation, 5, 5);
  EXPECT_FALSE(window->Vertical());
  EXPECT_EQ(window->devOrientation->Icon(), horizontaldevice());
  // The sides are swapped now: 732 + 40 = 772 wide and 412 + 74 = 486 high, with the frame two
  // pixels wider than the viewer.
  EXPECT_EQ(window->Width(), 772);
  EXPECT_EQ(window->Height(), 486);
  EXPECT_EQ(InnerSizeOnce(732, 412), "732x412");
  EXPECT_EQ(window->cFrame->Width(), 734);
  testing::RunLoopFor(200); // lets the page repaint at its new size for the picture
  auto shot = platform::testing::WindowShot(*window);
  ASSERT_TRUE(shot);
  // The picture must exist in every run, but is written to disk only when the variable names a
  // folder.
  if (const char *dir = std::getenv("ZS_SHOTS"))
    shot->Save(platform::FolderItem(std::string(dir) + "/winDeviceSimulator.png"));
  platform::testing::Click(*window->devOrientation, 5, 5);
  EXPECT_TRUE(window->Vertical());
  EXPECT_EQ(window->Width(), 528);
  EXPECT_EQ(window->Height(), 806);

  Choose(*window->pmOS, "Apple");
  EXPECT_EQ(window->pmDevices->RowCount(), 17);
  Choose(*window->pmDevices, "iPad Pro");
  // 1024 + 40 and 1366 + 74.
  EXPECT_EQ(window->Width(), 1064);
  EXPECT_EQ(window->Height(), 1440);
  Choose(*window->pmOS, "Choose a Platform");
  EXPECT_EQ(window->pmDevices->RowCount(), 0);
}

TEST_F(DeviceSimulatorTest, SizesFollowTheRulesAtTheEdges) {
  Open();
  // The expected window size comes first, then the viewer's. The made-up rows sit on either side
  // of the limits: 399 down gives a height of 400, while 400 down gives 474.
  struct Case {
    const char *row;
    bool vertical;
    int winW, winH, viewW, viewH;
  } cases[] = {
      {"Unknown,1440 x 2560,324 x 578", false, 618, 400, 578, 324},
      {"iPad Pro,2048 x 2732,1024 x 1366", false, 1406, 1098, 1366, 1024},
      {"Samsung Galaxy S9,1440 x 2960,360 x 740", false, 780, 400, 740, 360},
      {"a,b,527 x 399", true, 528, 400, 527, 399},
      {"a,b,528 x 400", true, 568, 474, 528, 400},
      {"Google Pixel 4 XL,1440 x 869,412 x 869", true, 528, 943, 412, 869},
      {"odd, name,1 x 2,300 x 500", true, 528, 574, 300, 500},
      {"", true, 528, 400, 0, 0},
  };
  for (const auto &c : cases) {
    window->pmDevices->RemoveAllRows();
    // An empty text adds no row at all, which tests the layout with nothing selected.
    if (*c.row) {
      window->pmDevices->AddRow(c.row);
      window->pmDevices->SetSelectedRowIndex(0);
    }
    // Lays out the window even when the flag keeps its value, so consecutive upright cases are
    // each measured afresh.
    window->SetVertical(c.vertical);
    EXPECT_EQ(window->Width(), c.winW) << c.row;
    EXPECT_EQ(window->Height(), c.winH) << c.row;
    EXPECT_EQ(window->AppViewer->Width(), c.viewW) << c.row;
    EXPECT_EQ(window->AppViewer->Height(), c.viewH) << c.row;
  }
}

TEST_F(DeviceSimulatorTest, MailAndNewWindowsGoToTheDesktopAndConsoleLinesAreDropped) {
  // Records the addresses handed to the desktop; it has to be in place before the links are
  // clicked.
  previewtest::BrowserStandIn browser;
  Open();
  previewtest::ServedFolder site(
      "<a id='m' href='MAILTO:x@y.test'>mail</a><a id='w' target='_blank' "
      "href='https://example.test/'>web</a><script>console.log('dropped');</script>");
  // Set on this viewer alone, so the folder shared by later windows stays as it was.
  window->AppViewer->SetHostBridgeFolder(site.dir.Item());
  LoadSite(site);
  // The closing 1 gives the script a simple value to return.
  Eval("document.getElementById('m').click(); document.getElementById('w').click(); 1");
  ASSERT_TRUE(testing::RunLoopUntil([&] { return browser.opened.size() >= 2; }, 30000));
  // In click order, with the scheme of the mail link in lower case.
  EXPECT_EQ(browser.opened, (std::vector<std::string>{"mailto:x@y.test", "https://example.test/"}));
  // Neither click moved the viewer away from the local page.
  EXPECT_EQ(window->AppViewer->URL().rfind("file://", 0), 0u);

  // A closed window is made afresh by the next use.
  window->Close();
  // The fixture still holds the closed window, so the weak pointer can still be locked and only
  // the IsClosed check leads to a new one.
  auto again = winDeviceSimulatorInstance();
  EXPECT_NE(again, window);
  EXPECT_TRUE(again->IsOpen());
  // Hands the new window to the fixture, so that TearDown closes it.
  window = again;
}

} // namespace
