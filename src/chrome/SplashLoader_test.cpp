// The splash window's loader against a data folder of the test's own, with a plain window in the
// main window's place and every step's hook recording what it was given.
#include "chrome/SplashLoader.h"

#include <gtest/gtest.h>

#include "app/App.h"
#include "chrome/ChromeTestSupport.h"
#include "chrome/QuitPath.h"
#include "chrome/UniversalAppTray.h"
#include "chrome/UpdateServerStub.h"
#include "chrome/winSplash.h"
#include "chrome/winUpdater.h"
#include "editor/assist/PrefixTrie.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Label.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/WindowShot.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Shell.h"
#include "testing/TestSupport.h"

using platform::DesktopTrayItem;
using platform::DesktopWindow;
using platform::FolderItem;
using platform::ScriptedAnswers;

namespace {

class Loading : public ::testing::Test {
protected:
  void SetUp() override {
    if (!studio.Open())
      GTEST_SKIP() << "needs a display";
    app = studio.app;
    app->QuitPath = [](int code) { QuitPath::Quit(code); };
    QuitPath::Reset();
    QuitPath::EndRun = [this](int code) { ends.push_back(code); };
    UniversalAppTray::InitAppTray(nullptr, "Zentavo Studio");

    auto &h = SplashLoader::Steps();
    h = {};
    auto note = [this](const char *what) {
      return [this, what] {
        calls.push_back(what);
        statuses.push_back(splash ? splash->lblStatus->Text() : "");
      };
    };
    h.MakeMainWindow = [this] {
      calls.push_back("MakeMainWindow");
      main = std::make_shared<DesktopWindow>();
      main->SetTitle("main");
      main->SetBounds(40, 40, 600, 400);
    };
    h.MainWindow = [this] { return main; };
    h.LoadFilters = note("LoadFilters");
    h.NewUserViews = note("NewUserViews");
    h.SetInteractiveShell = [this](std::shared_ptr<platform::Shell> s) {
      calls.push_back("SetInteractiveShell");
      shell = std::move(s);
    };
    h.StartVersions = note("StartVersions");
    h.SetUpEditors = note("SetUpEditors");
    h.BuiltInWords = [] {
      return std::string("getUTCDate(, getUTCDay( ,GETUTCDATE(,alert(,, getUTCDay(");
    };
    h.SetAutoComplete = [this](std::shared_ptr<PrefixTrie> t) {
      calls.push_back("SetAutoComplete");
      trie = std::move(t);
    };
    h.LoadCSSRules = note("LoadCSSRules");
    h.LoadControls = note("LoadControls");
    h.LoadUserControls = note("LoadUserControls");
    h.LoadLibraries = note("LoadLibraries");
    h.LoadUserColors = note("LoadUserColors");
    h.LoadViewTypes = note("LoadViewTypes");
    h.SetCanQuit = [this] { ++canQuit; };
    h.MainWindowOnScreen = [this] { calls.push_back("MainWindowOnScreen"); };
    h.ShowWelcome = [this](DesktopWindow &m) {
      calls.push_back("ShowWelcome");
      welcomeOver = &m;
    };
    SplashLoader::StepTimed = [this](int step, double ms) {
      steps.push_back(step);
      EXPECT_GE(ms, 0);
    };
  }
  void TearDown() override {
    SplashLoader::Steps() = {};
    SplashLoader::StepTimed = nullptr;
    winSplash::UpdateTimeoutSeconds = 10;
    QuitPath::Reset();
    UniversalAppTray::CloseAppTray();
    UniversalAppTray::Tray.reset();
    UniversalAppTray::ShowMainWindow = nullptr;
    UniversalAppTray::QuitApplication = nullptr;
    for (auto &w : DesktopWindow::Windows()) {
      w->Closing = nullptr;
      w->Close();
    }
    platform::testing::ProcessEvents();
    TakeBackQuit();
    QuitPath::EndRun = QuitPath::DefaultEndRun;
    if (shell)
      shell->Close();
  }
  // A closed splash asks for the end of a run that the test does not run: takes it back.
  static void TakeBackQuit() {
    if (platform::Runtime::QuitRequested())
      platform::Runtime::Run();
  }
  void SetUpdateServer(const std::string &url) {
    platform::WriteTextFile(app->FrameworkPath().Child("Studio.ini"),
                            "[Studio]\nUpdateServerURL=" + url + "\n");
  }
  bool LoadToTheEnd() {
    splash = winSplash();
    return testing::RunLoopUntil([this] { return splash->LoaderDone(); }, 30000);
  }
  void Tray(DesktopTrayItem::Causes cause) { UniversalAppTray::Tray->RaiseAction(cause); }

  testing::StudioApp studio;
  std::shared_ptr<class App> app;
  std::shared_ptr<class winSplash> splash;
  std::shared_ptr<DesktopWindow> main;
  std::shared_ptr<platform::Shell> shell;
  std::shared_ptr<PrefixTrie> trie;
  DesktopWindow *welcomeOver = nullptr;
  std::vector<std::string> calls, statuses;
  std::vector<int> steps, ends;
  int canQuit = 0;
};

TEST_F(Loading, TheStepsRunInOrderAndEndWithTheMainWindowOnScreen) {
  // Before loading ends a tray click makes no main window.
  Tray(DesktopTrayItem::Causes::LeftMouseButton);
  std::shared_ptr<platform::Picture> shot;
  SplashLoader::Steps().StartVersions = [&] {
    calls.push_back("StartVersions");
    testing::RunLoopFor(100); // the next step waits for this one: only drawing happens here
    shot = platform::testing::WindowShot(*splash);
  };
  ASSERT_TRUE(LoadToTheEnd());
  ASSERT_TRUE(shot); // the splash was on screen while loading
  if (const char *to = std::getenv("ZS_SHOTS"))
    shot->Save(FolderItem(to).Child("splash.png"));
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // The main window may already be on screen with the welcome window over it: looked at below.
  std::vector<std::string> onScreen;
  for (const char *late : {"ShowWelcome", "MainWindowOnScreen"})
    if (!calls.empty() && calls.back() == late) {
      onScreen.insert(onScreen.begin(), calls.back());
      calls.pop_back();
    }
  EXPECT_EQ(calls, (std::vector<std::string>{"MakeMainWindow", "LoadFilters", "NewUserViews",
                                             "SetInteractiveShell", "StartVersions", "SetUpEditors",
                                             "SetAutoComplete", "LoadCSSRules", "LoadControls",
                                             "LoadUserControls", "LoadLibraries", "LoadUserColors",
                                             "LoadViewTypes"}));
  // Each step is told on the splash while it runs.
  EXPECT_EQ(statuses[0], "Loading the filters...");
  EXPECT_EQ(statuses.back(), "Loading the resources...");
  EXPECT_EQ(splash->pbLoading->Value(), 10);
  EXPECT_FALSE(splash->Visible());
  EXPECT_FALSE(splash->IsClosed());
  ASSERT_TRUE(main);
  EXPECT_TRUE(main->Visible());
  EXPECT_EQ(QuitPath::MainWindow(), main);

  // The shell of the build page: interactive, not started.
  ASSERT_TRUE(shell);
  EXPECT_EQ(shell->Mode(), platform::ExecuteMode::Interactive);
  EXPECT_FALSE(shell->IsRunning());
  EXPECT_EQ(SplashLoader::InteractiveShellPath("/usr/bin:/bin"), "/usr/bin:/bin:/usr/local/bin");

  // The word list without its repeats (compared without regard to case).
  ASSERT_TRUE(trie);
  std::string common;
  EXPECT_EQ(trie->wordsForPrefix("getUTC", common),
            (std::vector<std::string>{"getUTCDate(", "getUTCDay("}));

  // The welcome window comes once the main window is on screen.
  EXPECT_TRUE(testing::RunLoopUntil([&] { return welcomeOver != nullptr; }));
  EXPECT_EQ(welcomeOver, main.get());
  // Work held back for the first frame is let go first, once.
  onScreen.insert(onScreen.end(), calls.begin() + 13, calls.end());
  EXPECT_EQ(onScreen, (std::vector<std::string>{"MainWindowOnScreen", "ShowWelcome"}));

  // From now on the tray brings the main window back, and "Exit" sets canQuit and quits.
  main->Hide();
  Tray(DesktopTrayItem::Causes::DoubleClick);
  EXPECT_TRUE(main->Visible());
  ScriptedAnswers::QueueMenuItem("Exit");
  Tray(DesktopTrayItem::Causes::RightMouseButton);
  EXPECT_EQ(canQuit, 1);
  EXPECT_TRUE(main->IsClosed());
  EXPECT_TRUE(splash->IsClosed()); // closed with the rest, and no quit of its own
  EXPECT_FALSE(platform::Runtime::QuitRequested());
}

TEST_F(Loading, AFailedMainWindowEndsTheRunLaterFailuresAreToldAndLoadingGoesOn) {
  std::vector<std::string> told;
  platform::Runtime::SetUnhandledExceptionHandler([&](std::exception_ptr e) {
    told.push_back(platform::ExceptionMessage(e));
    return true;
  });
  SplashLoader::Steps().LoadFilters = [] { throw platform::IOException("filters unreadable"); };
  ASSERT_TRUE(LoadToTheEnd());
  EXPECT_EQ(told, std::vector<std::string>{"filters unreadable"});
  EXPECT_TRUE(main->Visible());

  main->Closing = nullptr;
  main->Close();
  QuitPath::Reset();
  told.clear();
  steps.clear();
  main.reset();
  splash->Close();
  TakeBackQuit();
  SplashLoader::Steps().MakeMainWindow = [] { throw platform::IOException("no main window"); };
  splash = winSplash();
  EXPECT_TRUE(testing::RunLoopUntil([&] { return platform::Runtime::QuitRequested(); }));
  EXPECT_EQ(platform::Runtime::Run(), 1);
  EXPECT_EQ(told, std::vector<std::string>{"no main window"});
  EXPECT_EQ(steps, std::vector<int>{1});
  platform::Runtime::SetUnhandledExceptionHandler(nullptr);
}

TEST_F(Loading, AQuitDuringLoadingStopsItAndClosingTheSplashEndsTheRun) {
  SplashLoader::Steps().LoadFilters = [] { App().SetQuitApp(true); };
  ASSERT_TRUE(testing::RunLoopUntil([&] { return winSplash()->StepReached() == 3; }));
  splash = winSplash();
  testing::RunLoopFor(300);
  EXPECT_EQ(splash->StepReached(), 3);
  EXPECT_FALSE(splash->LoaderDone());
  EXPECT_FALSE(main->Visible());
  splash->Close();
  EXPECT_TRUE(platform::Runtime::QuitRequested());
  EXPECT_EQ(platform::Runtime::Run(), 0);
}

TEST_F(Loading, UpdateAnswersAreActedOnOnceTheMainWindowIsFilled) {
  {
    // A newer version: the offer, modal over the main window.
    testing::UpdateServerStub server(200, "version={1.4.4}");
    SetUpdateServer(server.URL());
    // The offer is modal: it is answered from inside its own loop.
    bool offered = false, mainShown = false, welcomeFirst = false;
    auto watch = platform::Runtime::TimeoutAdd(20, [&] {
      for (auto &w : DesktopWindow::Windows())
        if (auto u = std::dynamic_pointer_cast<class winUpdater>(w); u && u->IsModal()) {
          offered = true;
          mainShown = main && main->Visible();
          welcomeFirst = welcomeOver != nullptr; // the offer stands above the welcome window
          platform::testing::ClickButton(*u->cmdContinue);
          return false;
        }
      return true;
    });
    ASSERT_TRUE(LoadToTheEnd());
    EXPECT_TRUE(testing::RunLoopUntil([&] { return offered; }, 30000));
    platform::Runtime::RemoveSource(watch);
    EXPECT_TRUE(mainShown);
    EXPECT_TRUE(welcomeFirst);
    EXPECT_EQ(app->UpdateVersion(), "1.4.4");
    EXPECT_TRUE(app->UpdateAvailable());
    EXPECT_EQ(server.Requests(), 1);
  }
}

TEST_F(Loading, FailuresAreToldAfterTheWindowAndTheSameVersionSaysNothing) {
  struct Case {
    int status;
    const char *body;
    bool told;
  } cases[] = {{500, "version={9.9.9}", true},
               {200, "<html>proxy</html>", true},
               {200, "version={1.4.3}", false},
               {200, "version={1.3.9}", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.body);
    testing::UpdateServerStub server(c.status, c.body);
    SetUpdateServer(server.URL());
    if (c.told)
      ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
    ASSERT_TRUE(LoadToTheEnd());
    ASSERT_TRUE(testing::RunLoopUntil([&] { return splash->Update.IsDone(); }, 30000));
    testing::RunLoopUntil([&] { return welcomeOver != nullptr; });
    testing::RunLoopFor(100);
    EXPECT_EQ(ScriptedAnswers::PendingCount(), 0u);
    if (c.told) {
      ASSERT_EQ(ScriptedAnswers::Asked().size(), 1u);
      EXPECT_EQ(ScriptedAnswers::Asked()[0].Message,
                "Zentavo Studio could not reach its update server.");
    } else {
      EXPECT_TRUE(ScriptedAnswers::Asked().empty());
    }
    EXPECT_FALSE(app->UpdateAvailable());
    // The next round starts from a fresh splash and main window.
    ScriptedAnswers::Reset();
    ScriptedAnswers::SetStrict(true);
    QuitPath::Reset();
    main->Close();
    splash->Close();
    TakeBackQuit();
    welcomeOver = nullptr;
  }
  // A server that stays silent past the time-out counts as unreachable too.
  testing::UpdateServerStub silent(200, "", /*silent=*/true);
  SetUpdateServer(silent.URL());
  winSplash::UpdateTimeoutSeconds = 1;
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  ASSERT_TRUE(LoadToTheEnd());
  EXPECT_TRUE(main->Visible());
  ASSERT_TRUE(testing::RunLoopUntil([&] { return ScriptedAnswers::PendingCount() == 0; }, 30000));
}

TEST_F(Loading, WithoutAnAddressNoRequestIsMadeAndNothingIsSaid) {
  testing::UpdateServerStub server(200, "version={9.9.9}");
  ASSERT_TRUE(LoadToTheEnd()); // the data folder names no server
  testing::RunLoopUntil([&] { return welcomeOver != nullptr; });
  testing::RunLoopFor(200);
  EXPECT_EQ(server.Requests(), 0);
  EXPECT_EQ(splash->Update.Result(), SplashUpdateCheck::Outcome::NotAsked);
  EXPECT_TRUE(ScriptedAnswers::Asked().empty());
  auto shot = platform::testing::WindowShot(*main);
  EXPECT_TRUE(shot);
}

} // namespace
