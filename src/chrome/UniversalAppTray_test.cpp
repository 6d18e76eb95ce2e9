/*
 * Checks the tray item's life in the application and the way from a click to its hook. Clicks are
 * raised on the item itself and menu choices come from queued scripted answers, so no real tray or
 * user is needed. The hooks only count their calls, and the tests compare these counts after each
 * click.
 */
#include "chrome/UniversalAppTray.h"

#include <gtest/gtest.h>

#include "app/App.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ScriptedAnswers.h"
#include "testing/TestSupport.h"

using platform::DesktopTrayItem;
using platform::ScriptedAnswers;

namespace {

// Within the tests the bare name Tray means this fixture, which is why the item is written
// UniversalAppTray::Tray.
class Tray : public ::testing::Test {
protected:
  void SetUp() override {
    testing::InitRuntimeOnce();
    app = std::make_shared<class App>();
    DesktopApplication::Register(app);
    UniversalAppTray::Tray.reset();
    ScriptedAnswers::Reset();
    ScriptedAnswers::SetStrict(true);
    // The hooks are globals that capture this fixture, so TearDown has to clear them. ShowWebsite
    // is left unset, which the last menu case relies on.
    UniversalAppTray::ShowMainWindow = [this] { ++shown; };
    UniversalAppTray::ShowAbout = [this] { ++about; };
    UniversalAppTray::QuitApplication = [this] { ++quits; };
  }
  void TearDown() override {
    // Closing comes before the reset, since without Tray there is nothing to remove, and before
    // the application is unregistered, since the removal goes through App().
    UniversalAppTray::CloseAppTray();
    UniversalAppTray::Tray.reset();
    UniversalAppTray::ShowMainWindow = nullptr;
    UniversalAppTray::ShowAbout = nullptr;
    UniversalAppTray::QuitApplication = nullptr;
    ScriptedAnswers::Reset();
    DesktopApplication::Register(nullptr);
  }
  std::shared_ptr<class App> app;
  int shown = 0, about = 0, quits = 0;
};

TEST_F(Tray, InitAndCloseKeepOneItemInTheApplicationsTray) {
  UniversalAppTray::CloseAppTray(); // before any InitAppTray: nothing happens
  EXPECT_TRUE(app->TrayItems().empty());

  auto icon = std::make_shared<platform::Picture>(16, 16);
  UniversalAppTray::InitAppTray(icon, "Zentavo Studio");
  // Kept to show after the removal that Tray still holds this very item.
  auto first = UniversalAppTray::Tray;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Tooltip(), "Zentavo Studio");
  EXPECT_EQ(first->Icon(), icon);
  EXPECT_TRUE(first->Visible());
  ASSERT_EQ(app->TrayItems().size(), 1u);

  UniversalAppTray::CloseAppTray();
  UniversalAppTray::CloseAppTray(); // the exit path removes it twice
  EXPECT_TRUE(app->TrayItems().empty());
  EXPECT_FALSE(first->Visible());
  EXPECT_EQ(UniversalAppTray::Tray, first);
}

TEST_F(Tray, ClicksAndTheTrayMenu) {
  UniversalAppTray::InitAppTray(nullptr, "Zentavo Studio");
  auto &item = *UniversalAppTray::Tray;
  item.RaiseAction(DesktopTrayItem::Causes::LeftMouseButton);
  item.RaiseAction(DesktopTrayItem::Causes::DoubleClick);
  EXPECT_EQ(shown, 2);

  // A cancelled menu must call no hook, so the sum stays at the 2 made by the left and the double
  // click.
  ScriptedAnswers::QueueCancel();
  item.RaiseAction(DesktopTrayItem::Causes::RightMouseButton);
  EXPECT_EQ(shown + about + quits, 2);
  auto asked = ScriptedAnswers::LastAsked();
  ASSERT_TRUE(asked);
  // The separator is offered as a line, not as a choice.
  EXPECT_EQ(asked->Buttons, (std::vector<std::string>{"Zentavo Studio IDE",
                                                      "Zentavo Studio Website", "About", "Exit"}));

  // The counts add up over the cases: shown enters at 2, the first choice makes it 3, and it stays
  // there while about and quits go to 1.
  struct Case {
    const char *choice;
    int shown, about, quits;
  } cases[] = {{"Zentavo Studio IDE", 3, 0, 0},
               {"About", 3, 1, 0},
               {"Exit", 3, 1, 1},
               {"Zentavo Studio Website", 3, 1, 1}}; // no site is set: nothing opens
  for (const auto &c : cases) {
    ScriptedAnswers::QueueMenuItem(c.choice);
    item.RaiseAction(DesktopTrayItem::Causes::RightMouseButton);
    EXPECT_EQ(shown, c.shown) << c.choice;
    EXPECT_EQ(about, c.about) << c.choice;
    EXPECT_EQ(quits, c.quits) << c.choice;
  }
  // No answer is left over, so each right click did open a menu.
  EXPECT_EQ(ScriptedAnswers::PendingCount(), 0u);
}

TEST_F(Tray, AVanishedWindowEndsTheClickQuietlyOtherFailuresGoOn) {
  UniversalAppTray::InitAppTray(nullptr, "Zentavo Studio");
  UniversalAppTray::ShowMainWindow = [] { throw platform::NilObjectException("gone"); };
  EXPECT_NO_THROW(UniversalAppTray::Tray->HandleAction(AppTrayItem::LeftClick));
  // HandleAction catches NilObjectException alone; an IOException from a hook must reach the
  // caller.
  UniversalAppTray::ShowMainWindow = [] { throw platform::IOException("disk"); };
  EXPECT_THROW(UniversalAppTray::Tray->HandleAction(AppTrayItem::LeftClick), platform::IOException);
  // ShowMainWindow still throws here, so the absence of an exception also shows that cause 7 does
  // not reach the hook.
  EXPECT_NO_THROW(UniversalAppTray::Tray->HandleAction(7)); // unknown cause
}

} // namespace
