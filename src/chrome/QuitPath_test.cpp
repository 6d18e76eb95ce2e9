// The one way out of the studio, the exit window, the about box and the update offer, against a
// data folder of the test's own. The run's real end (the loop and the watchdog) is watched
// through QuitPath::EndRun.
#include "chrome/QuitPath.h"

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/Pictures.h"
#include "chrome/ChromeTestSupport.h"
#include "chrome/UniversalAppTray.h"
#include "chrome/winAbout.h"
#include "chrome/winClosing.h"
#include "chrome/winUpdater.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ImageViewer.h"
#include "platform/gui/Label.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/WindowShot.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Shell.h"
#include "testing/TestSupport.h"

using platform::DesktopTrayItem;
using platform::DesktopWindow;
using platform::FolderItem;
using platform::ScriptedAnswers;

namespace {

// Records what a quit does instead of letting it happen: ends collects the exit codes given to
// EndRun, and order collects the names of the windows in the sequence their closing checks ran.
class Quitting : public ::testing::Test {
protected:
  void SetUp() override {
    // A skip leaves SetUp here, but TearDown still runs, so it has to cope with a fixture that was
    // never filled.
    if (!studio.Open())
      GTEST_SKIP() << "needs a display";
    app = studio.app;
    app->SetCopyright("\xC2\xA9 2023 the makers of Zentavo Studio");
    app->QuitPath = [](int code) { QuitPath::Quit(code); };
    QuitPath::Reset();
    // The function captures this fixture, so TearDown has to put DefaultEndRun back before the
    // fixture is gone.
    QuitPath::EndRun = [this](int code) { ends.push_back(code); };
    UniversalAppTray::InitAppTray(slogo128(), "Zentavo Studio");
  }
  void TearDown() override {
    QuitPath::Reset();
    UniversalAppTray::CloseAppTray();
    UniversalAppTray::Tray.reset();
    UniversalAppTray::ShowMainWindow = nullptr;
    UniversalAppTray::QuitApplication = nullptr;
    for (auto &w : DesktopWindow::Windows()) {
      w->Closing = nullptr; // the windows that refused keep their fixture otherwise
      w->Close();
    }
    // Runs while EndRun is still the recording one: a quit that is still waiting in the loop then
    // only adds to ends and does not end the test process.
    platform::testing::ProcessEvents();
    QuitPath::EndRun = QuitPath::DefaultEndRun;
  }
  // A main window whose closing check answers refuse (true keeps it open), on screen.
  std::shared_ptr<DesktopWindow> ShowMain() {
    // Closing is set before AdoptMainWindow, which wraps the check it finds there. Set afterwards,
    // it would replace the wrapper and the close box would no longer start a quit.
    auto main = std::make_shared<DesktopWindow>();
    main->SetTitle("main");
    main->SetBounds(60, 60, 500, 300);
    main->Closing = [this] {
      order.push_back("main");
      return refuseMain;
    };
    main->Show();
    QuitPath::AdoptMainWindow(main);
    return main;
  }
  // The refusal is copied into the check and stays fixed for this window, whereas ShowMain's check
  // reads refuseMain at each close, so a test can change that answer later.
  std::shared_ptr<DesktopWindow> ShowOther(const std::string &name, bool refuse = false) {
    auto w = std::make_shared<DesktopWindow>();
    w->SetTitle(name);
    w->SetBounds(100, 100, 200, 100);
    w->Closing = [this, name, refuse] {
      order.push_back(name);
      return refuse;
    };
    w->Show();
    return w;
  }
  // A picture of the window for a person to look at: into $ZS_SHOTS when set.
  void Shot(DesktopWindow &w, const std::string &name) {
    const char *to = std::getenv("ZS_SHOTS");
    auto shot = platform::testing::WindowShot(w);
    // A failed assertion here returns from Shot only; the calling test goes on.
    ASSERT_TRUE(shot);
    EXPECT_GT(shot->Width(), 0);
    shot->Save(to ? FolderItem(to).Child(name) : dir.Child(name));
  }
  // Searches the existing windows by type. Calling winClosing() instead would make an exit window,
  // and its absence could not be tested.
  std::shared_ptr<class winClosing> OpenExitWindow() {
    for (auto &w : DesktopWindow::Windows())
      if (auto c = std::dynamic_pointer_cast<class winClosing>(w))
        return c;
    return nullptr;
  }
  void RightClickTray(const char *choice) {
    // The answer is queued first because the click opens the menu and needs the choice at once.
    ScriptedAnswers::QueueMenuItem(choice);
    UniversalAppTray::Tray->RaiseAction(DesktopTrayItem::Causes::RightMouseButton);
  }
  testing::StudioApp studio;
  // Refers into studio, so it has to be declared after it.
  testing::TempFolder &dir = studio.dir;
  std::shared_ptr<class App> app;
  std::vector<int> ends;
  std::vector<std::string> order;
  bool refuseMain = false;
};

// No main window was adopted, so Quit goes straight to EndRun with code 0 and makes no exit
// window.
TEST_F(Quitting, BeforeTheMainWindowShowsAQuitEndsAtOnce) {
  RightClickTray("Exit"); // the tray on the language chooser or the splash
  EXPECT_EQ(ends, std::vector<int>{0});
  EXPECT_EQ(OpenExitWindow(), nullptr);
}

// Quit closes tool in its loop over the windows and skips main there. It then closes main, whose
// adopted check sees the quit in progress and runs the window's own check, giving the order tool,
// main.
TEST_F(Quitting, OtherWindowsFirstThenTheMainWindowThenTheExitWindowEndsTheRun) {
  auto main = ShowMain();
  auto tool = ShowOther("tool");
  RightClickTray("Exit");
  EXPECT_EQ(order, (std::vector<std::string>{"tool", "main"}));
  EXPECT_TRUE(main->IsClosed());
  auto exitWindow = OpenExitWindow();
  ASSERT_TRUE(exitWindow);
  platform::testing::ProcessEvents();
  EXPECT_TRUE(exitWindow->Visible());
  EXPECT_FALSE(exitWindow->HasCloseButton());
  EXPECT_EQ(exitWindow->lblClosing->Text(), "Zentavo Studio is closing...");
  const platform::Rect screen = DesktopWindow::MainScreenArea();
  // The centres may differ by up to 2 because the halved widths are rounded down.
  EXPECT_NEAR(exitWindow->Left() + exitWindow->Width() / 2, screen.Left + screen.Width / 2, 2);
  Shot(*exitWindow, "closing.png");

  // A second quit while the window shows starts nothing new; the tray stays until the timer.
  EXPECT_TRUE(QuitPath::Quit(0));
  // Half a second is well short of the exit window's four, so nothing may have ended yet.
  testing::RunLoopFor(500);
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(app->TrayItems().size(), 1u);

  EXPECT_TRUE(testing::RunLoopUntil([&] { return !ends.empty(); }, 30000));
  EXPECT_EQ(ends, std::vector<int>{0});
  EXPECT_TRUE(app->TrayItems().empty());
  EXPECT_TRUE(exitWindow->IsClosed());
}

TEST_F(Quitting, ARefusalCancelsAndKeepsEverything) {
  auto main = ShowMain();
  refuseMain = true; // a changed project and "Cancel"
  auto tool = ShowOther("tool");
  EXPECT_FALSE(QuitPath::Quit(0));
  EXPECT_FALSE(main->IsClosed());
  // A refusal clears the flag; were it still set, the next Quit would return true at once without
  // asking a window.
  EXPECT_FALSE(QuitPath::InProgress());
  EXPECT_EQ(OpenExitWindow(), nullptr);
  EXPECT_EQ(app->TrayItems().size(), 1u);

  // A window that keeps itself open: the main window is not even asked.
  refuseMain = false;
  order.clear();
  // Quit returns at the first refusal in its loop, which comes before it closes the main window.
  auto stubborn = ShowOther("stubborn", /*refuse=*/true);
  EXPECT_FALSE(QuitPath::Quit(0));
  EXPECT_EQ(std::count(order.begin(), order.end(), "main"), 0);
  EXPECT_FALSE(main->IsClosed());
  EXPECT_TRUE(ends.empty());
}

TEST_F(Quitting, TheCloseBoxAndTheUpdateExitGoTheSameWay) {
  auto main = ShowMain();
  // The adopted check posts Quit(0) and answers true, which keeps the window open for now, so
  // Close reports false. The main window's own check runs only when the posted quit closes it,
  // hence a single "main" in order.
  EXPECT_FALSE(main->Close()); // the close box: turned into the quit, a loop turn later
  EXPECT_TRUE(testing::RunLoopUntil([&] { return OpenExitWindow() != nullptr; }));
  EXPECT_TRUE(main->IsClosed());
  EXPECT_EQ(order, std::vector<std::string>{"main"});
  auto exitWindow = OpenExitWindow();
  exitWindow->tmrClose_Action(); // what the four-second tick does
  EXPECT_EQ(ends, std::vector<int>{0});
  EXPECT_TRUE(app->TrayItems().empty());

  // A quit that succeeds leaves its in-progress flag set. Without this reset, the second quit
  // would return at once and close nothing. The tray item is made again because the exit window
  // removed it.
  QuitPath::Reset();
  UniversalAppTray::InitAppTray(slogo128(), "Zentavo Studio");
  ends.clear();
  order.clear();
  main = ShowMain();
  app->SetUpdateVersion("1.4.4");
  auto updater = winUpdater();
  // Posted beforehand because ShowModal does not return until the window closes; the click runs
  // inside its loop.
  platform::Runtime::Post([&] { platform::testing::ClickButton(*updater->cmdExit); });
  updater->ShowModal(*main);
  EXPECT_TRUE(app->QuitApp());
  EXPECT_TRUE(updater->IsClosed());
  EXPECT_TRUE(main->IsClosed());
  ASSERT_TRUE(OpenExitWindow());
}

TEST_F(Quitting, AnOpenModalDialogIsClosedAndShellsAreEndedNotAwaited) {
  auto main = ShowMain();
  auto dialog = std::make_shared<DesktopWindow>();
  dialog->SetBounds(80, 80, 200, 100);
  // The quit runs inside the dialog's modal loop. It closes the dialog as one of the other
  // windows, which lets ShowModal return.
  platform::Runtime::Post([] { QuitPath::Quit(0); }); // e.g. the tray's "Exit" meanwhile
  dialog->ShowModal(*main);
  EXPECT_TRUE(dialog->IsClosed());
  EXPECT_TRUE(main->IsClosed());
  ASSERT_TRUE(OpenExitWindow());

  auto shell = std::make_shared<platform::Shell>();
  shell->SetMode(platform::ExecuteMode::Asynchronous);
  // The command lasts far longer than the test, so the shell can only have stopped because it was
  // ended.
  shell->Execute({"sleep", "1000"});
  ASSERT_TRUE(shell->IsRunning());
  const int pid = shell->PID();
  QuitPath::EndOnQuit(shell);
  // Called directly, since the recording EndRun replaces DefaultEndRun, which would otherwise end
  // the shells. EndOnQuit keeps only a weak reference, so the local shell pointer has to live
  // until here.
  QuitPath::EndShells();
  EXPECT_FALSE(shell->IsRunning());
  // Signal 0 delivers nothing and only tests whether the process exists. An ended process still
  // counts until it has been reaped, so the loop runs until the call fails.
  EXPECT_TRUE(testing::RunLoopUntil([&] { return kill(pid, 0) != 0; }));
}

TEST_F(Quitting, AboutBoxShowsTheProductAndClosesWithOK) {
  auto about = winAbout();
  EXPECT_EQ(winAbout(), about); // one instance while open
  EXPECT_EQ(about->lblProduct->Text(), "Zentavo Studio");
  EXPECT_EQ(about->lblVersion->Text(), "Version 1.4.3");
  EXPECT_EQ(about->lblBuilt->Text(), "Built 2023-03-16 16:42:46");
  EXPECT_EQ(about->lblCopyright->Text(), "\xC2\xA9 2023 the makers of Zentavo Studio");
  EXPECT_EQ(about->imgLogo->Image(), slogo128());
  bool wasModal = false;
  // Queued before the tray click, which blocks while the box is modal. The checks that need the
  // box open therefore run in here, and wasModal carries one result out.
  platform::Runtime::Post([&] {
    wasModal = about->IsModal();
    EXPECT_TRUE(platform::testing::WaitForLayout(*about, 400, 360));
    Shot(*about, "about.png");
    platform::testing::ClickButton(*about->cmdOK);
  });
  RightClickTray("About"); // the tray's entry shows it modal
  EXPECT_TRUE(wasModal);
  EXPECT_TRUE(about->IsClosed());
  // The closed box is still held by about, so a new one cannot happen to get the same address.
  EXPECT_NE(winAbout(), about); // a fresh one next time
}

TEST_F(Quitting, UpdateOfferShowsBothVersionsAndContinuing) {
  auto main = ShowMain();
  app->SetUpdateVersion("1.10.0");
  auto updater = winUpdater();
  platform::Runtime::Post([&] {
    EXPECT_EQ(updater->lblCurrent->Text(), "Current version: 1.4.3");
    EXPECT_EQ(updater->lblAvailable->Text(), "Available version: 1.10.0");
    EXPECT_TRUE(platform::testing::WaitForLayout(*updater, 580, 220));
    Shot(*updater, "updater.png");
    platform::testing::ClickButton(*updater->cmdContinue);
  });
  updater->ShowModal(*main);
  EXPECT_TRUE(updater->IsClosed());
  // Continuing leaves the quit flag unset, and the main window stays open with no end recorded.
  EXPECT_FALSE(app->QuitApp());
  EXPECT_FALSE(main->IsClosed());
  EXPECT_TRUE(ends.empty());
}

} // namespace
