// Where generated pages go: the live load writes its own page file and loads it by the cast
// location, the multi-device preview loads the text with the served folder as base, live edits
// reach the viewers of the cast location, and the multi-device button follows the cast location.
#include "preview/LivePreview.h"

#include <gtest/gtest.h>

#include "app/Pictures.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextArea.h"
#include "platform/io/TextStream.h"
#include "platform/web/WebTestSupport.h"
#include "preview/JavaScriptConsole.h"
#include "preview/PreviewTestSupport.h"
#include "preview/QRVAdvancedHTMLViewer.h"
#include "preview/winDeviceSimulator.h"

namespace {

class LivePreviewTest : public platform::testing::WindowFixture<700, 500> {
protected:
  // The web views are prepared before the window exists, and the served folder gets its script
  // before a page can ask for it.
  void SetUp() override {
    platform::testing::PrepareWebViewsForTests();
    WindowFixture::SetUp();
    htdocs.Child("assets").CreateFolder();
    // The script logs first and sets the title last, so a viewer titled "assets loaded" has both
    // resolved the relative address against the served folder and run the script to its end.
    platform::WriteTextFile(htdocs.Child("assets").Child("app-scripts.js"),
                            "console.log('from the served folder');"
                            "document.title = 'assets loaded';");
    viewer = Add<QRVAdvancedHTMLViewer>(0, 0, 400, 500);
    viewer->SetHostBridgeFolder(htdocs);
    // Unlike the bridge folder of the viewer above, this one is set through a free function and
    // not on an object of the fixture, so TearDown has to reset it.
    SetPreviewBridgeFolder(htdocs);
    output = Add<platform::TextArea>(400, 0, 300, 500);
    console = std::make_unique<JavaScriptConsole>(output, nullptr);
    console->Attach(viewer);
    ShowWindow();
  }
  // The device window is closed only if it is open, because asking for its instance would
  // otherwise create one. The console goes before the viewer it is attached to, and both go before
  // the window.
  void TearDown() override {
    if (winDeviceSimulatorIsOpen())
      winDeviceSimulatorInstance()->Close();
    SetPreviewBridgeFolder({});
    console.reset();
    viewer.reset();
    WindowFixture::TearDown();
  }
  // The marker makes the pages differ, so reading index.html back tells which load wrote it. The
  // hook stands in the head, ahead of the script in the body, because it has to replace
  // console.log before that script logs.
  std::string Page(const std::string &marker) const {
    return std::string("<!DOCTYPE html><html><head>") + previewtest::ConsoleHook() +
           "</head><body><p id='m'>" + marker +
           "</p><script src='assets/app-scripts.js'></script></body></html>";
  }
  // Members are initialised in the order they are declared, so the temporary folder must stand
  // above the item taken from it.
  testing::TempFolder htdocs_;
  platform::FolderItem htdocs = htdocs_.Item();
  std::shared_ptr<QRVAdvancedHTMLViewer> viewer;
  std::shared_ptr<platform::TextArea> output;
  std::unique_ptr<JavaScriptConsole> console;
};

TEST_F(LivePreviewTest, ALiveLoadShowsTheWrittenPageByTheCastLocation) {
  // No writer is passed, so the page goes through the application's own WriteToFile.
  platform::FolderItem index =
      LivePreview::ShowLiveLoad(Page("first"), htdocs, LivePreview::IDEEmulator, *viewer);
  EXPECT_EQ(platform::ReadTextFile(index), Page("first"));
  // The live page is what the server gives a browser until the next publishing run.
  EXPECT_EQ(index, htdocs.Child("index.html"));
  // Loading is asynchronous; the title is the sign that the page and its script have run. Only
  // then does the absence of the device window mean something.
  ASSERT_TRUE(testing::RunLoopUntil([&] { return viewer->Title() == "assets loaded"; }, 30000));
  EXPECT_FALSE(winDeviceSimulatorIsOpen());
  // The page's console reaches the pane through the bridge.
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return output->Text() == "\n>>  from the served folder"; }, 30000));

  LivePreview::ShowLiveLoad(Page("second"), htdocs, LivePreview::MultiDeviceEmulator, *viewer);
  ASSERT_TRUE(winDeviceSimulatorIsOpen());
  auto device = winDeviceSimulatorInstance();
  // The device viewer's title alone would not do: the main viewer loads the same file at its own
  // pace and still has the old title from the first page, so its end of loading is awaited too
  // before the addresses are compared.
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return device->AppViewer->Title() == "assets loaded" && !viewer->IsLoading(); },
      30000));
  EXPECT_EQ(device->AppViewer->URL(), viewer->URL());

  // No row: the file is written, no viewer loads.
  device->Close();
  // With -1 neither load branch is taken. The window was closed just before, so finding it still
  // closed shows that this call did not open it again.
  LivePreview::ShowLiveLoad(Page("third"), htdocs, -1, *viewer);
  EXPECT_EQ(platform::ReadTextFile(index), Page("third"));
  EXPECT_FALSE(winDeviceSimulatorIsOpen());
}

TEST_F(LivePreviewTest, TheMultiDevicePreviewLoadsTheTextWithTheServedFolderAsBase) {
  LivePreview::ShowInDeviceSimulator(Page("device only"), htdocs);
  auto device = winDeviceSimulatorInstance();
  ASSERT_TRUE(
      testing::RunLoopUntil([&] { return device->AppViewer->Title() == "assets loaded"; }, 30000));
  EXPECT_FALSE(htdocs.Child("index.html").Exists()) << "no index.html is written";
  EXPECT_EQ(viewer->URL(), "") << "the main viewer keeps its content";

  // Live edits go to both viewers for the multi-device row, to the emulator only for row 0.
  bool seen = false;
  // The script goes to both viewers, but the check below reads only the device window, whose page
  // was loaded as text.
  LivePreview::PushScript(LivePreview::MultiDeviceEmulator, *viewer,
                          "document.body.innerHTML = '<p>edited</p>';");
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] {
        // The answer comes through a callback, so each pass asks, runs the loop for 20 ms and then
        // looks at the flag. Asking again on the next pass covers an answer that was late or was
        // taken before the edit.
        device->AppViewer->EvaluateJavaScript(
            "document.body.textContent",
            [&](const platform::JavaScriptResult &r) { seen = r.Text == "edited"; });
        testing::RunLoopFor(20);
        return seen;
      },
      30000));
}

TEST_F(LivePreviewTest, TheMultiDeviceButtonFollowsTheCastLocation) {
  auto phone = Add<platform::Canvas>(0, 0, 48, 48);
  phone->SetBackdrop(devices48disabled());
  phone->SetTooltip("Run App in Device Viewer");
  // If the picture were null, a canvas without a backdrop would equal it and the press below would
  // be refused for the wrong reason.
  ASSERT_TRUE(devices48disabled());
  EXPECT_FALSE(LivePreview::PhoneViewerPressed(*phone));
  EXPECT_EQ(phone->Tooltip(),
            "Change the 'Cast Location' to 'Multi-Device Emulator,' then try again.");
  LivePreview::CastLocationChanged(LivePreview::MultiDeviceEmulator, *phone);
  EXPECT_EQ(phone->Backdrop(), devices48());
  EXPECT_TRUE(LivePreview::PhoneViewerPressed(*phone));
  EXPECT_EQ(phone->Tooltip(), "");
  // A row that is neither emulator leaves the button as it was, here still enabled from the
  // multi-device row.
  LivePreview::CastLocationChanged(-1, *phone);
  EXPECT_EQ(phone->Backdrop(), devices48());
  LivePreview::CastLocationChanged(LivePreview::IDEEmulator, *phone);
  // The localizer receives the key and the English hint; returning text built from the key proves
  // that its result, and not the hint, becomes the tool tip.
  EXPECT_FALSE(LivePreview::PhoneViewerPressed(
      *phone, [](const std::string &key, const std::string &) { return "localised " + key; }));
  EXPECT_EQ(phone->Tooltip(), "localised ChangeCastLocation");
  EXPECT_FALSE(winDeviceSimulatorIsOpen());
}

} // namespace
