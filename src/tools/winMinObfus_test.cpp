/*
 * Runs the window against a local HTTP server that serves small pages from a temporary folder. The
 * fixture starts the server and enters its address in the settings before a window is made, since
 * the viewer reads the address when it opens. The tests then count the viewer's load events and
 * read the shown text, covering a single load, reopening, and pages that fail or are refused.
 */
#include "tools/winMinObfus.h"

#include <gtest/gtest.h>

#include "app/App.h"
#include "platform/io/TextStream.h"
#include "platform/net/SMTPTestSink.h"
#include "platform/web/HTMLViewer.h"
#include "preview/HTTPServer.h"
#include "tools/ToolSettings.h"
#include "tools/ToolsTestSupport.h"

namespace {
// Owns the server and the saved settings; the address ends in a folder, for which the server
// delivers index.html.
class MinObfusWindow : public ToolWindowTest {
protected:
  void SetUp() override {
    ToolWindowTest::SetUp();
    if (IsSkipped())
      return;
    platform::FolderItem page = dir.Child("site").Child("minobfus");
    page.CreateFolderRecursive();
    platform::WriteTextFile(page.Child("index.html"),
                            "<html><head><title>Stand-in tool</title></head><body>x</body></html>");
    server = std::make_shared<HTTPServer>();
    // Port 0 lets the system pick a free one, so the real number is known only after Listen() and
    // is read back for the address.
    server->SetPort(0);
    server->SetrootDir(dir.Child("site"));
    server->Listen();
    ASSERT_TRUE(server->IsListening());
    saved = ToolSettings::Current();
    address = "http://127.0.0.1:" + std::to_string(server->BoundPort()) + "/minobfus/";
    ToolSettings::Current().MinObfusAddress = address;
  }
  void TearDown() override {
    ToolWindowTest::TearDown();
    // The server is still null when SetUp returned early for a skipped test.
    if (server)
      server->StopListening();
    ToolSettings::Current() = saved;
  }
  std::shared_ptr<HTTPServer> server;
  ToolSettings saved;
  std::string address;
};

TEST_F(MinObfusWindow, LoadsThePageOnceAndKeepsItWhileOpen) {
  auto w = winMinObfusInstance();
  int begins = 0, completes = 0;
  std::string loaded;
  // Set before the window is shown, because the load starts with the opening and an early event
  // would be missed.
  w->hFA->DocumentBegin = [&](const std::string &) { ++begins; };
  w->hFA->DocumentComplete = [&](const std::string &url) {
    ++completes;
    loaded = url;
  };
  ShowMinObfus();
  ASSERT_TRUE(platform::testing::WaitForLayout(*w, 800, 650));
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return completes == 1; }, 30000));
  EXPECT_EQ(loaded, address);
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return w->hFA->Title() == "Stand-in tool"; }));
  EXPECT_EQ(w->Title(), "CSS Minifier and JavaScript Obfuscator");
  EXPECT_FALSE(w->hFA->Settings().AllowFileAccess);
  SaveShot(*w, "winMinObfus");

  // Showing an open window again must only bring it forward. The 300 ms give an unwanted second
  // load time to begin and be counted.
  ShowMinObfus();
  EXPECT_EQ(winMinObfusInstance(), w);
  ::testing::RunLoopFor(300);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(completes, 1);

  // The viewer is locked to all four edges, so it has to shrink with the window to exactly 400 by
  // 300.
  w->SetWidth(400);
  w->SetHeight(300);
  ASSERT_TRUE(platform::testing::WaitForLayout(*w, 400, 300));
  EXPECT_EQ(w->hFA->Width(), 400);
  EXPECT_EQ(w->hFA->Height(), 300);
}

TEST_F(MinObfusWindow, ReopeningLoadsAfreshInAnyLanguage) {
  auto first = winMinObfusInstance();
  ShowMinObfus();
  first->Close();
  app->SetLanguage("de-de");
  auto second = winMinObfusInstance();
  // "first" still holds the closed window, so the new one cannot have been given the same memory
  // and the comparison means what it says.
  EXPECT_NE(second, first);
  bool complete = false;
  second->hFA->DocumentComplete = [&](const std::string &) { complete = true; };
  ShowMinObfus();
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return complete; }, 30000));
  EXPECT_EQ(second->Title(), "CSS Minifier and JavaScript Obfuscator");
}
// The page's address is a setting like the studio's other outside pages, and a page that cannot
// be reached is said in the window, not left as a blank white viewer.
TEST_F(MinObfusWindow, TheSettingChoosesThePageAndAFailedLoadIsSaidInTheWindow) {
  // The pair holds a descriptor, closed after the loop, and the port that refuses connections and
  // so stands for a page that cannot be reached.
  auto refusing = ::testing::SMTPTestSink::RefusingPort();
  struct Row {
    std::string setting; // "MinifyPage" in Studio.ini; empty: not set
    std::string loaded;  // the address the viewer goes to
    bool fails;
  };
  const std::string other = "http://127.0.0.1:" + std::to_string(server->BoundPort()) + "/other/";
  platform::FolderItem otherPage = dir.Child("site").Child("other");
  otherPage.CreateFolderRecursive();
  platform::WriteTextFile(
      otherPage.Child("index.html"),
      "<html><head><title>Other page</title></head><body>other page body</body></html>");
  const std::string down = "http://127.0.0.1:" + std::to_string(refusing.second) + "/minobfus/";
  const Row rows[] = {{"", address, false},
                      {other, other, false},
                      {down, down, true},
                      // Only web pages: a file address shows the message, not the file.
                      {"file://" + otherPage.Child("index.html").NativePath(), "", true}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.loaded);
    // Written before the window is made, as the address is read at its opening. Without the key
    // the address falls back to the one the fixture put in the settings.
    platform::WriteTextFile(app->FrameworkPath().Child("Studio.ini"),
                            row.setting.empty() ? std::string("[Addresses]\n")
                                                : "[Addresses]\nMinifyPage=" + row.setting + "\n");
    auto w = winMinObfusInstance();
    std::string begun;
    w->hFA->DocumentBegin = [&](const std::string &url) {
      // Only the first address counts: after a failure the viewer loads the message page, and its
      // start must not replace the address that was tried.
      if (begun.empty())
        begun = url;
    };
    ShowMinObfus();
    // The file row has no address to wait for, since the viewer is never sent to it.
    if (!row.loaded.empty()) {
      ASSERT_TRUE(::testing::RunLoopUntil([&] { return !begun.empty(); }, 30000));
      EXPECT_EQ(begun, row.loaded);
    }
    // What the viewer shows, read from the page itself.
    std::string shown;
    ASSERT_TRUE(::testing::RunLoopUntil(
        [&] {
          // The script answers through a callback, so the inner loop waits for it before the text
          // is tested. An empty text means that the page has no body or shows nothing yet, and
          // leads to another try.
          bool done = false;
          w->hFA->EvaluateJavaScript("document.body ? document.body.innerText : ''",
                                     [&](const platform::JavaScriptResult &r) {
                                       shown = r.Text;
                                       done = true;
                                     });
          ::testing::RunLoopUntil([&] { return done; }, 10000);
          return !shown.empty();
        },
        30000));
    if (row.fails) {
      EXPECT_NE(shown.find("The page could not be loaded."), std::string::npos) << shown;
      // The message has to name the address that failed; for the file row that is the setting
      // itself.
      EXPECT_NE(shown.find(row.loaded.empty() ? row.setting : row.loaded), std::string::npos)
          << shown;
      EXPECT_EQ(shown.find("other page body"), std::string::npos) << "the file itself: " << shown;
    } else {
      EXPECT_EQ(shown.find("could not be loaded"), std::string::npos) << shown;
    }
    // An open window would be handed out again for the next row and would keep its old page.
    w->Close();
  }
  ::close(refusing.first);
}
} // namespace
