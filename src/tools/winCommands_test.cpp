/*
 * Checks which viewers receive a command and in what order. A fake registered in ToolHooks logs
 * each call as a (viewer, script) pair, and the tests press Run through the real button or the
 * Return key, then compare the log.
 */
#include "tools/winCommands.h"

#include <gtest/gtest.h>

#include "platform/gui/ComboBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "tools/MainWindowHooks.h"
#include "tools/ToolsTestSupport.h"

namespace {
struct FakeViewers : PreviewViewers {
  std::vector<std::pair<std::string, std::string>> sent; // (viewer, script)
  // Set by the first simulator call, so it stays false while only the main window's emulator is
  // addressed.
  bool simulatorOpen = false;
  void ExecuteInAppViewer(const std::string &script) override { sent.push_back({"app", script}); }
  void ExecuteInDeviceSimulator(const std::string &script) override {
    simulatorOpen = true;
    sent.push_back({"simulator", script});
  }
};

class CommandsWindow : public ToolWindowTest {
protected:
  void SetUp() override {
    ToolWindowTest::SetUp();
    viewers = std::make_shared<FakeViewers>();
    ToolHooks::Current().Viewers = viewers;
  }
  void TearDown() override {
    ToolWindowTest::TearDown();
    ToolHooks::Current() = {};
  }
  std::shared_ptr<winCommands> Open() {
    ShowCommands();
    auto w = winCommandsInstance();
    EXPECT_TRUE(platform::testing::WaitForLayout(*w, 550, 123));
    return w;
  }
  // The window reaches the viewers through a weak pointer, so the fixture must own them for the
  // length of a test.
  std::shared_ptr<FakeViewers> viewers;
};

using Sent = std::vector<std::pair<std::string, std::string>>;

// The spaces at both ends and the mixed quotes would expose any trimming or escaping on the way.
TEST_F(CommandsWindow, RunSendsTheTextAsTypedToTheChosenViewers) {
  auto w = Open();
  EXPECT_EQ(w->Title(), "JavaScript Commander");
  EXPECT_EQ(w->cmbCommand->Height(), 26);
  EXPECT_EQ(w->pmCastLocation->Height(), 26);
  EXPECT_EQ(w->pmCastLocation->SelectedRowIndex(), 0);

  w->cmbCommand->SetText(" alert('a\"b') ");
  platform::testing::ClickButton(*w->cmdRun);
  EXPECT_EQ(viewers->sent, (Sent{{"app", " alert('a\"b') "}}));
  EXPECT_FALSE(viewers->simulatorOpen);

  w->pmCastLocation->SetSelectedRowIndex(1);
  platform::testing::ClickButton(*w->cmdRun);
  EXPECT_TRUE(viewers->simulatorOpen);
  EXPECT_EQ(viewers->sent, (Sent{{"app", " alert('a\"b') "},
                                 {"app", " alert('a\"b') "},
                                 {"simulator", " alert('a\"b') "}}));
  EXPECT_EQ(w->cmbCommand->Text(), " alert('a\"b') ");
  // No rows means the command was not added to a history.
  EXPECT_EQ(w->cmbCommand->RowCount(), 0);
  SaveShot(*w, "winCommands");
}

// An empty command is not filtered out: it arrives as an empty script.
TEST_F(CommandsWindow, EmptyTextIsSentAndReturnRunsAgain) {
  auto w = Open();
  platform::testing::ClickButton(*w->cmdRun);
  EXPECT_EQ(viewers->sent, (Sent{{"app", ""}}));
  w->cmbCommand->SetText("x()");
  w->cmbCommand->SetFocus();
  platform::testing::PressKeyInWindow(*w, "Return");
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return viewers->sent.size() == 2; }));
  EXPECT_EQ(viewers->sent.back(), (std::pair<std::string, std::string>{"app", "x()"}));
}

// Showing an open window again returns the same object with its text; after Close a new one starts
// with empty text and row 0.
TEST_F(CommandsWindow, ReopeningKeepsStateWhileOpenAndStartsAfreshAfterClose) {
  auto w = Open();
  w->cmbCommand->SetText("keep");
  w->pmCastLocation->SetSelectedRowIndex(1);
  ShowCommands();
  EXPECT_EQ(winCommandsInstance(), w);
  EXPECT_EQ(w->cmbCommand->Text(), "keep");
  w->Close();
  auto again = Open();
  EXPECT_NE(again, w);
  EXPECT_EQ(again->cmbCommand->Text(), "");
  EXPECT_EQ(again->pmCastLocation->SelectedRowIndex(), 0);
}
} // namespace
