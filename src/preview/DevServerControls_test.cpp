// The server controls in a window: start and stop from the pop-over, a second press while a
// start is under way, a port that is taken, and the run-in-browser buttons.
#include "preview/DevServerControls.h"

#include <gtest/gtest.h>

#include "platform/gui/Canvas.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Label.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Picture.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/Separator.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/WindowShot.h"
#include "platform/web/WebTestSupport.h"
#include "preview/HTTPServer.h"
#include "preview/PreviewTestSupport.h"
#include "preview/QRVAdvancedHTMLViewer.h"

namespace {

// Runs a real server on a folder made for the test, with the controls placed by the first
// constructor and a web view to fetch from it.
class ServerControlsTest : public platform::testing::WindowFixture<1518, 300> {
protected:
  void SetUp() override {
    // Comes before the window and the viewer are made, as the web views need their test setup
    // first.
    platform::testing::PrepareWebViewsForTests();
    WindowFixture::SetUp();
    server = std::make_shared<HTTPServer>();
    // Port 0 lets the system pick a free one, so runs do not collide; BoundPort tells which it
    // was.
    server->SetPort(0);
    server->SetrootDir(site.dir.Item());
    controls = std::make_unique<DevServerControls>(*window, server);
    // Shortens the one-second pause that each start and stop would otherwise take.
    controls->SettleMilliseconds = 20;
    viewer = Add<QRVAdvancedHTMLViewer>(10, 70, 400, 200);
    ShowWindow();
  }
  void TearDown() override {
    // The controls go before the server stops: their destructor drops the ServerStopped callback,
    // so this stop cannot reach them.
    controls.reset();
    server->StopListening();
    viewer.reset();
    WindowFixture::TearDown();
  }
  // Holds for fresh controls as well as after a stop or a failed start. The state button's tool
  // tip is left out because it differs: fresh controls have a general one.
  void ExpectStopped() {
    EXPECT_FALSE(controls->ServerIsRunning());
    EXPECT_FALSE(server->IsListening());
    EXPECT_EQ(controls->lblStatus->Text(), "Server Stopped.");
    for (const auto &c : std::vector<std::shared_ptr<platform::DesktopUIControl>>{
             controls->cLoadFromLocalServer, controls->cLoadFromLocalServerApple,
             controls->cLoadFromLocalServerAndroid, controls->Separator7})
      EXPECT_FALSE(c->Visible()) << c->Name();
    EXPECT_FALSE(controls->cLoadFromLocalServer->Enabled());
    EXPECT_FALSE(controls->ppServer->Visible());
  }
  // The title is set by the page's script, so seeing it proves that the page was both fetched and
  // run.
  previewtest::ServedFolder site{"<p>served</p><script>document.title='served page';</script>"};
  std::shared_ptr<HTTPServer> server;
  std::unique_ptr<DevServerControls> controls;
  std::shared_ptr<QRVAdvancedHTMLViewer> viewer;
};

TEST_F(ServerControlsTest, StartServesTheFolderAndStopUndoesEveryControl) {
  ExpectStopped();
  EXPECT_EQ(controls->cServerState->Tooltip(), "Development Server");
  // The label keeps its fixed port although this server listens on another.
  EXPECT_EQ(controls->ServerURL->Text(), "http://localhost:8090/");

  platform::testing::Click(*controls->cServerState, 10, 10);
  EXPECT_TRUE(controls->ppServer->Visible());
  testing::RunLoopFor(200); // lets the pop-over paint for the picture
  auto shot = platform::testing::WindowShot(*window);
  ASSERT_TRUE(shot);
  if (const char *dir = std::getenv("ZS_SHOTS"))
    shot->Save(platform::FolderItem(std::string(dir) + "/DevServerControls.png"));

  platform::testing::Click(*controls->cStartStop, 10, 10);
  // The press handler returns after its pause, so the state and the closed pop-over can be checked
  // without waiting.
  EXPECT_TRUE(controls->ServerIsRunning());
  ASSERT_TRUE(server->IsListening());
  EXPECT_EQ(controls->lblStatus->Text(), "Server Running.");
  EXPECT_EQ(controls->cServerState->Tooltip(), "Stop Local Development Server.");
  EXPECT_TRUE(controls->cLoadFromLocalServer->Visible());
  EXPECT_TRUE(controls->cLoadFromLocalServer->Enabled());
  EXPECT_TRUE(controls->cLoadFromLocalServerAndroid->Visible());
  EXPECT_FALSE(controls->ppServer->Visible()) << "a start closes the pop-over";

  // The fixture folder is what the server hands out.
  viewer->LoadURL("http://127.0.0.1:" + std::to_string(server->BoundPort()) + "/index.html");
  // Loading takes place in the event loop, so the test has to run it until the title arrives, for
  // at most 30 seconds.
  ASSERT_TRUE(testing::RunLoopUntil([&] { return viewer->Title() == "served page"; }, 30000));

  // The start closed the pop-over, and the stop button is inside it, so it is opened again.
  platform::testing::Click(*controls->cServerState, 10, 10);
  platform::testing::Click(*controls->cStartStop, 10, 10);
  ExpectStopped();
  EXPECT_EQ(controls->cServerState->Tooltip(), "Start Local Development Server.");
}

TEST_F(ServerControlsTest, APressWhileAStartIsUnderWayIsIgnored) {
  // Leaves plenty of room for the timer at 10 ms to fire within the pause.
  controls->SettleMilliseconds = 200;
  int presses = 0;
  // A second press arrives while the state change lets the loop run.
  platform::Runtime::TimeoutAdd(10, [&] {
    ++presses;
    // By now mServerIsRunning is true, so without the switching_ check this press would stop the
    // server that has just started.
    controls->cStartStop_MouseDown();
    // Returning false ends the timer, so exactly one extra press is made.
    return false;
  });
  controls->cStartStop_MouseDown();
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(controls->ServerIsRunning());
  EXPECT_TRUE(server->IsListening());
  EXPECT_TRUE(controls->cLoadFromLocalServer->Visible());
  EXPECT_EQ(controls->lblStatus->Text(), "Server Running.");
  // A second attempt to listen could have raised an error message; none was asked.
  EXPECT_TRUE(platform::ScriptedAnswers::Asked().empty());
}

// HeldPort keeps a port occupied, so the start fails in the server and the way back runs through
// the ServerStopped callback.
TEST_F(ServerControlsTest, ATakenPortShowsTheErrorAndReturnsToStopped) {
  previewtest::HeldPort held;
  ASSERT_NE(held.port, 0);
  server->SetPort(held.port);
  std::vector<std::string> messages;
  // Answers each message box with a default answer, so the error does not hold up the test, and
  // keeps its text.
  platform::ScriptedAnswers::SetResponder([&](const platform::AskedQuestion &q) {
    messages.push_back(q.Message);
    return platform::ScriptedAnswers::Answer{};
  });
  controls->cStartStop_MouseDown();
  // The controls show the running state first; the loop runs until the server's report has turned
  // it back.
  ASSERT_TRUE(testing::RunLoopUntil([&] { return !controls->ServerIsRunning(); }, 10000));
  // The message is expected once, with the system's own number for an address in use.
  EXPECT_EQ(messages, (std::vector<std::string>{"Server Error: " + std::to_string(EADDRINUSE)}));
  ExpectStopped();
}

TEST_F(ServerControlsTest, TheBrowserButtonsOpenTheServersAddressPerPlatform) {
  EXPECT_EQ(DevServerControls::ServerAddress(), "http://localhost:8090");
  // A lone blank counts as no platform and adds no query.
  EXPECT_EQ(DevServerControls::ServerAddress(" "), "http://localhost:8090");
  previewtest::BrowserStandIn browser;
  // Started first because the three buttons are hidden until the server runs.
  controls->cStartStop_MouseDown();
  platform::testing::Click(*controls->cLoadFromLocalServer, 10, 10);
  platform::testing::Click(*controls->cLoadFromLocalServerApple, 5, 5);
  platform::testing::Click(*controls->cLoadFromLocalServerAndroid, 5, 5);
  EXPECT_EQ(browser.opened, (std::vector<std::string>{"http://localhost:8090",
                                                      "http://localhost:8090/?platform=ios",
                                                      "http://localhost:8090/?platform=android"}));
  // With the main window's publishing step, the buttons hand it their platform instead.
  std::vector<std::string> published;
  // From here RunInBrowser takes its other branch, though the controls were wired long before.
  controls->LoadfromServer = [&](bool open, const platform::FolderItem &exportFolder, bool reveal,
                                 const std::string &platform) {
    EXPECT_TRUE(open);
    EXPECT_TRUE(exportFolder.IsEmpty());
    EXPECT_FALSE(reveal);
    published.push_back(platform);
  };
  platform::testing::Click(*controls->cLoadFromLocalServerAndroid, 5, 5);
  // The address label lies in the pop-over, which must be open before it can be clicked.
  platform::testing::Click(*controls->cServerState, 10, 10);
  ASSERT_TRUE(controls->ppServer->Visible());
  platform::testing::ProcessEvents();
  platform::testing::Click(*controls->ServerURL, 5, 5);
  // The address label stands for no particular platform and so hands over an empty one.
  EXPECT_EQ(published, (std::vector<std::string>{"android", ""}));
  // Still the three from before: with LoadfromServer set, the controls open no address themselves.
  EXPECT_EQ(browser.opened.size(), 3u);
}

} // namespace
