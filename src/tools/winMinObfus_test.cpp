#include "tools/winMinObfus.h"

#include <gtest/gtest.h>

#include "platform/io/TextStream.h"
#include "platform/web/HTMLViewer.h"
#include "preview/HTTPServer.h"
#include "tools/ToolSettings.h"
#include "tools/ToolsTestSupport.h"

namespace {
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

  ShowMinObfus();
  EXPECT_EQ(winMinObfusInstance(), w);
  ::testing::RunLoopFor(300);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(completes, 1);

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
  EXPECT_NE(second, first);
  bool complete = false;
  second->hFA->DocumentComplete = [&](const std::string &) { complete = true; };
  ShowMinObfus();
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return complete; }, 30000));
  EXPECT_EQ(second->Title(), "CSS Minifier and JavaScript Obfuscator");
}
} // namespace
