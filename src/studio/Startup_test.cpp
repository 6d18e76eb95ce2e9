// The whole start-up sequence, run in this test's own process against a private home, and the
// real executable started as a child and quit from outside.
#include "studio/Startup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/FileTypes.h"
#include "chrome/ChromeTestSupport.h"
#include "chrome/SplashLoader.h"
#include "chrome/UniversalAppTray.h"
#include "chrome/winDefaultLanguage.h"
#include "chrome/winSplash.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/CutTexts.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/io/SpecialFolder.h"
#include "platform/io/TextStream.h"
#include "platform/net/NetworkPresence.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Shell.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Timer.h"
#include "testing/StudioProcess.h"
#include "testing/TestSupport.h"

#include "wizards/winNewProject.h"

#include "mainwindow/shell/winMain.h"
// Last: it declares the accessor winMain(), which hides the class name from headers after it.
#include "mainwindow/shell/MainWindow.h"

extern char **environ;

using platform::FolderItem;
using platform::Runtime;

namespace {

bool Display() {
  testing::InitRuntimeOnce();
  return Runtime::HasDisplay();
}

// Each run of the sequence leaves what a run leaves (its windows, the registered application
// object, scripted answers); the next test starts without them.
class StartupSequence : public ::testing::Test {
protected:
  void TearDown() override {
    Startup::StepReached = nullptr;
    winSplash::Loader = nullptr;
    for (auto &w : platform::DesktopWindow::Windows())
      w->Close();
    // Closing the splash asks to quit; that request belongs to this run, not to the next.
    if (Runtime::QuitRequested())
      Runtime::Run();
    Runtime::SetExitCode(0);
    DesktopApplication::Register(nullptr);
    platform::ScriptedAnswers::Reset();
    platform::NetworkPresence::SetOverride(std::nullopt);
  }
};

TEST_F(StartupSequence, RunsItsStepsInOrderFromEntryToExitCode) {
  if (!Display())
    GTEST_SKIP() << "needs a display";
  testing::IsolatedHome home;
  testing::ScopedEnv bugs("ZENTAVO_BUGS_FOLDER", home.Path() + "/Bugs");
  platform::ScriptedAnswers::Reset();
  platform::ScriptedAnswers::SetStrict(true);

  std::vector<std::string> steps;
  std::vector<std::string> facts;
  // Counted from what the tests before this one in the process left in the registries.
  const size_t typesBefore = FileTypeRegistry::Entries().size();
  const size_t windowsBefore = platform::DesktopWindow::WindowCount();
  Startup::StepReached = [&](std::string_view step) {
    steps.emplace_back(step);
    if (step == "InitFileTypes")
      facts.push_back(DesktopApplication::Registered() ? "app before types" : "no app yet");
    if (step == "Opening")
      facts.push_back(std::to_string(FileTypeRegistry::Entries().size() - typesBefore) + " types");
    if (step == "LateStartup")
      facts.push_back(App().FrameworkPath().Child("htdocs").IsFolder() ? "folders set"
                                                                       : "folders unset");
    if (step == "MakeDefaultView")
      facts.push_back(std::to_string(platform::DesktopWindow::WindowCount() - windowsBefore) +
                      " windows");
    if (step == "EventLoop")
      // The user picks a language once the loop runs; the splash's loader ends the run.
      Runtime::Post([] {
        auto chooser = winDefaultLanguage();
        chooser->lstLanguages->SetSelectedRowIndex(2);
        chooser->ChooseSelected();
      });
  };
  winSplash::Loader = [](class winSplash &) { Runtime::Quit(0); };

  static char name[] = "/opt/zentavo/zentavo-studio";
  static char mode[] = "--mode=tuvel";
  char *argv[] = {name, mode, nullptr};
  int exitCode = Startup::ProcessEntry(2, argv);
  Startup::StepReached = nullptr;

  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(steps, (std::vector<std::string>{"EarlyStartup", "InitFileTypes", "NewAppInstance",
                                             "Opening", "LateStartup", "MakeDefaultView",
                                             "EventLoop", "Closing", "Finalisers"}));
  EXPECT_EQ(facts,
            (std::vector<std::string>{"no app yet", "18 types", "folders set", "0 windows"}));
  class App &app = App();
  EXPECT_EQ(app.Version(), "1.4.3");
  EXPECT_EQ(app.MajorVersion(), 1);
  EXPECT_EQ(app.MinorVersion(), 4);
  EXPECT_EQ(app.BugVersion(), 3);
  EXPECT_EQ(app.NonReleaseVersion(), 0);
  EXPECT_EQ(app.StageCode(), 3);
  EXPECT_EQ(app.PackageInfo(), "Zentavo Studio");
  EXPECT_EQ(app.CommandLine(), "/opt/zentavo/zentavo-studio --mode=tuvel");
  EXPECT_TRUE(app.DebugApplication());
  EXPECT_EQ(app.Language(), "fr-fr");
  FolderItem data = platform::SpecialFolder::Documents().Child("zentavo-framework");
  EXPECT_EQ(app.FrameworkPath(), data);
  EXPECT_EQ(platform::ReadTextFile(data.Child("localization").Child("default.txt")), "fr-fr");
  // The closing event took the tray icon away.
  EXPECT_TRUE(app.TrayItems().empty());
  ASSERT_TRUE(UniversalAppTray::Tray);
  EXPECT_EQ(UniversalAppTray::Tray->Tooltip(), "Zentavo Studio");

  // The five Edit items, found by name in the application's bar; nothing for a bar without them.
  ASSERT_TRUE(EditCut());
  EXPECT_EQ(EditCut()->Name(), "EditCut");
  EXPECT_EQ(EditCopy()->Name(), "EditCopy");
  EXPECT_EQ(EditPaste()->Name(), "EditPaste");
  EXPECT_EQ(EditClear()->Name(), "EditClear");
  EXPECT_EQ(EditSelectAll()->Text(), "Select &All");
  auto bar = app.MenuBar();
  app.SetMenuBar(std::make_shared<platform::DesktopMenuBar>());
  EXPECT_FALSE(EditCut());
  app.SetMenuBar(nullptr);
  EXPECT_FALSE(EditSelectAll());
  app.SetMenuBar(bar);
  platform::ScriptedAnswers::Reset();
}

// What a first start in one language showed: texts of the main and welcome windows, the captions
// they show cut, and the main window's texts once Help > Language > English was chosen.
struct FirstStartSeen {
  bool picked = false;
  int exitCode = -1;
  std::string editMenu, views, welcomeList, welcomeButton, editMenuAfter, viewsAfter;
  std::vector<std::string> cut;
};

// A first start with a fresh home: the user picks the language by its name in the chooser and
// the real loader brings up the main window and the welcome window.
FirstStartSeen FirstStartIn(const std::string &languageName) {
  FirstStartSeen seen;
  int polls = 0;
  platform::Timer poll;
  poll.SetRunMode(platform::Timer::RunModes::Off);
  poll.SetPeriod(100);
  poll.Action = [&] {
    // A minute without both windows ends the run; the caller's checks then fail.
    if (++polls > 600)
      Runtime::Quit(0);
    if (!seen.picked) {
      auto chooser = winDefaultLanguage();
      if (!chooser->Visible())
        return;
      for (int row = 0; row < chooser->lstLanguages->RowCount(); ++row)
        if (chooser->lstLanguages->CellTextAt(row, 0) == languageName)
          chooser->lstLanguages->SetSelectedRowIndex(row);
      seen.picked = true;
      platform::testing::ClickButton(*chooser->cmdOK);
      return;
    }
    std::shared_ptr<winNewProject> welcome;
    for (auto &w : platform::DesktopWindow::Windows())
      if (auto p = std::dynamic_pointer_cast<winNewProject>(w); p && p->Visible())
        welcome = p;
    if (!welcome || !winMainExists() || !winMain()->Visible())
      return;
    auto main = winMain();
    seen.editMenu = main->MenuBar()->Child("EditMenu")->Text();
    seen.views = main->lblViews->Text();
    seen.welcomeList = welcome->lstRecent->HeaderAt(0);
    seen.welcomeButton = welcome->pbOpenProject->Caption();
    for (platform::DesktopWindow *w : {static_cast<platform::DesktopWindow *>(main.get()),
                                       static_cast<platform::DesktopWindow *>(welcome.get())})
      for (const std::string &c : platform::testing::CutTexts(*w))
        seen.cut.push_back(w->Title() + ": " + c);
    // Help > Language > English, as the user picks it.
    auto languages = main->MenuBar()->FindItem("mnuLanguage");
    for (size_t i = 0; languages && i < languages->Count(); ++i)
      if (languages->ItemAt(i)->Text() == "English")
        languages->ItemAt(i)->Activate();
    seen.editMenuAfter = main->MenuBar()->Child("EditMenu")->Text();
    seen.viewsAfter = main->lblViews->Text();
    Runtime::Quit(0);
  };
  Startup::StepReached = [&](std::string_view step) {
    if (step == "EventLoop")
      poll.SetRunMode(platform::Timer::RunModes::Multiple);
  };
  static char name[] = "zentavo-studio";
  char *argv[] = {name, nullptr};
  seen.exitCode = Startup::ProcessEntry(1, argv);
  Startup::StepReached = nullptr;
  poll.SetRunMode(platform::Timer::RunModes::Off);
  return seen;
}

// The start asks about the missing build tools; every question is answered and kept.
void AnswerEverything() {
  platform::ScriptedAnswers::Reset();
  platform::ScriptedAnswers::SetResponder([](const platform::AskedQuestion &) {
    platform::ScriptedAnswers::Answer a;
    a.Kind = platform::ScriptedAnswers::Answer::Kinds::Cancel;
    return a;
  });
}

std::string ListedCuts(const std::vector<std::string> &cut) {
  std::string listed;
  for (const std::string &c : cut)
    listed += "\n  " + c;
  return listed;
}

// First start in German: German welcome and main windows, and Help > Language > English turns
// the main window back to English, for this run and the next start.
TEST_F(StartupSequence, AFirstStartInGermanShowsGermanWindowsAndTheLanguageMenuSwitches) {
  if (!Display())
    GTEST_SKIP() << "needs a display";
  testing::IsolatedHome home;
  testing::ScopedEnv bugs("ZENTAVO_BUGS_FOLDER", home.Path() + "/Bugs");
  platform::NetworkPresence::SetOverride(false);
  AnswerEverything();

  FirstStartSeen seen = FirstStartIn("Deutsch");

  EXPECT_EQ(seen.exitCode, 0);
  EXPECT_TRUE(seen.picked) << "the language chooser never showed";
  EXPECT_EQ(seen.editMenu, "&Bearbeiten");
  EXPECT_EQ(seen.views, "Ansichten");
  EXPECT_EQ(seen.welcomeList, "Zuletzt verwendete Projekte");
  EXPECT_EQ(seen.welcomeButton, "Projektdatei suchen...");
  EXPECT_TRUE(seen.cut.empty()) << ListedCuts(seen.cut);
  EXPECT_EQ(seen.editMenuAfter, "&Edit");
  EXPECT_EQ(seen.viewsAfter, "Views");
  EXPECT_EQ(App().Language(), "en-us");
  FolderItem data = platform::SpecialFolder::Documents().Child("zentavo-framework");
  EXPECT_EQ(platform::ReadTextFile(data.Child("localization").Child("default.txt")), "en-us");
  // What the start asked, it asked in German.
  for (const auto &asked : platform::ScriptedAnswers::Asked())
    EXPECT_EQ(asked.Message.find("not found"), std::string::npos) << asked.Message;
  platform::ScriptedAnswers::Reset();
}

// Every other translation through the same first start: the windows the real loader fills show
// the language's own texts (as its seed files have them) with no caption cut.
class FirstStartInEachLanguage : public StartupSequence,
                                 public ::testing::WithParamInterface<std::string> {};

std::vector<std::string> TranslatedLanguageLines() {
  FolderItem list = FolderItem(ZS_SOURCE_DIR).Child("resources/zentavo-framework/localization");
  std::vector<std::string> lines;
  std::istringstream text(platform::ReadTextFile(list.Child("languages.txt")));
  for (std::string line; std::getline(text, line);)
    if (line.find('|') != std::string::npos && line.substr(line.find('|') + 1) != "en-us")
      lines.push_back(line);
  return lines;
}

// The caption of a menu item or the text of a control as a language's seed file has it.
std::string SeedText(const std::string &code, const std::string &file, const std::string &head) {
  FolderItem f = FolderItem(ZS_SOURCE_DIR)
                     .Child("resources/zentavo-framework/localization")
                     .Child(code)
                     .Child(file);
  std::istringstream text(platform::ReadTextFile(f));
  for (std::string line; std::getline(text, line);)
    if (line.rfind(head, 0) == 0) {
      std::string rest = line.substr(head.size());
      return rest.ends_with("\")") ? rest.substr(0, rest.size() - 2) : rest;
    }
  return {};
}

TEST_P(FirstStartInEachLanguage, ShowsItsTextsWithNoCaptionCut) {
  if (!Display())
    GTEST_SKIP() << "needs a display";
  const std::string name = GetParam().substr(0, GetParam().find('|'));
  const std::string code = GetParam().substr(GetParam().find('|') + 1);
  testing::IsolatedHome home;
  testing::ScopedEnv bugs("ZENTAVO_BUGS_FOLDER", home.Path() + "/Bugs");
  platform::NetworkPresence::SetOverride(false);
  AnswerEverything();

  FirstStartSeen seen = FirstStartIn(name);

  EXPECT_TRUE(seen.picked);
  EXPECT_EQ(seen.editMenu, SeedText(code, "main.menu.loc", "EditMenu=>"));
  EXPECT_NE(seen.editMenu, "&Edit");
  EXPECT_EQ(seen.welcomeButton,
            SeedText(code, "newproject.controls.loc", "Localize(\"pbOpenProject\", \""));
  EXPECT_TRUE(seen.cut.empty()) << ListedCuts(seen.cut);
  EXPECT_EQ(seen.editMenuAfter, "&Edit");
  platform::ScriptedAnswers::Reset();
}

INSTANTIATE_TEST_SUITE_P(Seed, FirstStartInEachLanguage,
                         ::testing::ValuesIn(TranslatedLanguageLines()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                           std::string code = info.param.substr(info.param.find('|') + 1);
                           code.erase(std::remove(code.begin(), code.end(), '-'), code.end());
                           return code;
                         });

// The loader starts the build tools' version thread in its sixth step, but the thread's first
// step (which starts the probe's programs) waits until the main window is on screen.
TEST_F(StartupSequence, TheVersionThreadWaitsForTheMainWindowOnScreen) {
  testing::StudioApp studio;
  if (!studio.Open())
    GTEST_SKIP() << "needs a display";
  Startup::WireApplication(*studio.app);
  SplashLoader::Hooks &steps = SplashLoader::Steps();
  steps.MakeMainWindow();
  auto main = std::dynamic_pointer_cast<class winMain>(steps.MainWindow());
  ASSERT_TRUE(main && main->thVersions);
  platform::Thread &versions = *main->thVersions;
  steps.StartVersions();
  platform::testing::ProcessEvents();
  EXPECT_EQ(versions.State(), platform::Thread::ThreadStates::Suspended);
  EXPECT_EQ(versions.StepCount(), 0u);
  steps.MainWindowOnScreen();
  EXPECT_NE(versions.State(), platform::Thread::ThreadStates::Suspended);
  EXPECT_TRUE(testing::RunLoopUntil([&] { return versions.StepCount() > 0; }));
  Startup::ReleaseLoaderSteps();
}

// A studio whose data folder cannot be made: the user's situation, told once in one message that
// names the folder, and the run ends with 1 whatever the answer; no crash handling, no dump.
TEST_F(StartupSequence, ADataFolderThatCannotBeMadeIsOneMessageAndExitOne) {
  if (!Display())
    GTEST_SKIP() << "needs a display";
  for (auto answer : {platform::ScriptedAnswers::Answer::Kinds::Button,
                      platform::ScriptedAnswers::Answer::Kinds::Cancel}) {
    testing::IsolatedHome home;
    testing::ScopedEnv bugs("ZENTAVO_BUGS_FOLDER", home.Path() + "/Bugs");
    platform::NetworkPresence::SetOverride(false);
    // "Documents" is a plain file, so nothing can be made inside it.
    platform::WriteTextFile(home.Item().Child("Documents"), "in the way");
    platform::ScriptedAnswers::Reset();
    platform::ScriptedAnswers::SetResponder([answer](const platform::AskedQuestion &) {
      platform::ScriptedAnswers::Answer a;
      a.Kind = answer;
      a.Button = platform::ScriptedAnswers::Buttons::Action;
      return a;
    });
    std::vector<std::string> steps;
    Startup::StepReached = [&](std::string_view step) { steps.emplace_back(step); };
    static char name[] = "zentavo-studio";
    char *argv[] = {name, nullptr};
    int exitCode = Startup::ProcessEntry(1, argv);
    Startup::StepReached = nullptr;

    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(steps.back(), "Finalisers");
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "MakeDefaultView"), steps.end());
    EXPECT_EQ(platform::DesktopWindow::WindowCount(), 0u);
    EXPECT_EQ(platform::ReadTextFile(home.Item().Child("Documents")), "in the way");
    EXPECT_FALSE(home.Item().Child("Bugs").Exists()) << "not a crash";
    const auto &asked = platform::ScriptedAnswers::Asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Kind, platform::AskedQuestion::Kinds::MessageBox);
    EXPECT_NE(asked[0].Message.find(home.Path() + "/Documents"), std::string::npos)
        << asked[0].Message;
    EXPECT_NE(asked[0].Message.find("cannot write its data folder"), std::string::npos);
    EXPECT_NE(asked[0].Message.find("a file of that name is in the way"), std::string::npos);
    platform::ScriptedAnswers::Reset();
    platform::NetworkPresence::SetOverride(std::nullopt);
  }
}

// A failure at one step of the start ends the sequence there: the later steps and the event loop
// do not run, and the run ends with the code the crash handler's answer gives.
struct BrokenStart {
  const char *failingStep;
  platform::ScriptedAnswers::Buttons decision;
  int exitCode;
  std::vector<std::string> steps;
  bool crashHandlerAsked; // false: no application object yet, the runtime's own handling
};

void PrintTo(const BrokenStart &c, std::ostream *out) {
  *out << c.failingStep
       << (c.decision == platform::ScriptedAnswers::Buttons::Cancel ? "/Cancel" : "/Quit");
}

class StartupFailure : public StartupSequence, public ::testing::WithParamInterface<BrokenStart> {};

TEST_P(StartupFailure, EndsTheSequenceAtTheFailedStep) {
  if (!Display())
    GTEST_SKIP() << "needs a display";
  const BrokenStart &c = GetParam();
  testing::IsolatedHome home;
  testing::ScopedEnv bugs("ZENTAVO_BUGS_FOLDER", home.Path() + "/Bugs");
  platform::NetworkPresence::SetOverride(false);
  platform::ScriptedAnswers::Reset();
  platform::ScriptedAnswers::SetResponder([&c](const platform::AskedQuestion &q) {
    platform::ScriptedAnswers::Answer a;
    a.Kind = platform::ScriptedAnswers::Answer::Kinds::Button;
    a.Button = q.Kind == platform::AskedQuestion::Kinds::MessageDialog
                   ? c.decision
                   : platform::ScriptedAnswers::Buttons::Action;
    return a;
  });
  std::vector<std::string> steps;
  Startup::StepReached = [&](std::string_view step) {
    steps.emplace_back(step);
    if (step == c.failingStep)
      throw platform::RuntimeException(std::string("broken at ") + c.failingStep);
  };
  // Should the loop run after all, it must not run for ever.
  Runtime::TimeoutAdd(20000, [] {
    Runtime::Quit(98);
    return false;
  });
  static char name[] = "zentavo-studio";
  char *argv[] = {name, nullptr};
  int exitCode = Startup::ProcessEntry(1, argv);
  Startup::StepReached = nullptr;

  EXPECT_EQ(exitCode, c.exitCode);
  EXPECT_EQ(steps, c.steps);
  EXPECT_EQ(platform::DesktopWindow::WindowCount(), 0u);
  EXPECT_EQ(home.Item().Child("Bugs").Exists(), c.crashHandlerAsked);
  EXPECT_EQ(!platform::ScriptedAnswers::Asked().empty(), c.crashHandlerAsked);
  platform::ScriptedAnswers::Reset();
  platform::NetworkPresence::SetOverride(std::nullopt);
}

using B = platform::ScriptedAnswers::Buttons;
INSTANTIATE_TEST_SUITE_P(
    Steps, StartupFailure,
    ::testing::Values(
        BrokenStart{
            "InitFileTypes", B::Cancel, 1, {"EarlyStartup", "InitFileTypes", "Finalisers"}, false},
        BrokenStart{"MakeDefaultView",
                    B::Cancel,
                    1,
                    {"EarlyStartup", "InitFileTypes", "NewAppInstance", "Opening", "LateStartup",
                     "MakeDefaultView", "Finalisers"},
                    true},
        BrokenStart{"MakeDefaultView",
                    B::Action,
                    0,
                    {"EarlyStartup", "InitFileTypes", "NewAppInstance", "Opening", "LateStartup",
                     "MakeDefaultView", "Finalisers"},
                    true}),
    [](const ::testing::TestParamInfo<BrokenStart> &info) {
      return std::string(info.param.failingStep) +
             (info.param.decision == B::Cancel ? "ThenCancel" : "ThenQuit");
    });

// --- the real executable ---------------------------------------------------------------------

std::string Run(const std::vector<std::string> &argv) {
  platform::Shell shell;
  shell.SetTimeout(20000);
  shell.Execute(argv);
  return shell.Result();
}

// The ids of top-level windows with this title that belong to pid; a title "" stands for windows
// without a name (message boxes).
std::vector<std::string> WindowsOf(pid_t pid, const std::string &title) {
  std::vector<std::string> ids;
  std::istringstream tree(Run({"xwininfo", "-root", "-tree"}));
  std::string line;
  const std::string wanted = title.empty() ? "(has no name)" : "\"" + title + "\"";
  while (std::getline(tree, line)) {
    if (line.find(wanted) == std::string::npos)
      continue;
    std::istringstream words(line);
    std::string id;
    words >> id;
    if (id.rfind("0x", 0) != 0)
      continue;
    std::string prop = Run({"xprop", "-id", id, "_NET_WM_PID"});
    if (prop.find("= " + std::to_string(pid)) == std::string::npos)
      continue;
    if (Run({"xwininfo", "-id", id}).find("IsViewable") != std::string::npos)
      ids.push_back(id);
  }
  return ids;
}

// A private home's environment for a child studio, with the display when there is one.
std::vector<std::string> ChildEnvironment(const std::string &home, bool withDisplay = true) {
  std::vector<std::string> env = {"HOME=" + home,
                                  "XDG_CONFIG_HOME=" + home + "/.config",
                                  "XDG_DATA_HOME=" + home + "/.local/share",
                                  "XDG_STATE_HOME=" + home + "/.local/state",
                                  "XDG_CACHE_HOME=" + home + "/.cache",
                                  "XDG_RUNTIME_DIR=" + home + "/run",
                                  "TMPDIR=" + home,
                                  "ZENTAVO_BUGS_FOLDER=" + home + "/Bugs",
                                  "NO_AT_BRIDGE=1"};
  for (const char *keep : {"DISPLAY", "XAUTHORITY", "PATH", "LANG", "ZENTAVO_RESOURCES"})
    if (const char *v = std::getenv(keep))
      if (withDisplay || std::string(keep).find("DISPLAY") == std::string::npos)
        env.push_back(std::string(keep) + "=" + v);
  return env;
}

// A child process whose stdout and stderr go to one file; killed if the test leaves it running.
struct Child {
  pid_t pid = 0;
  std::string output;
  bool reaped = false;
  int status = 0;
  Child(const std::string &exe, std::vector<std::string> args, std::vector<std::string> env,
        const std::string &outputFile)
      : output(outputFile) {
    pid = testing::SpawnWithOutputTo(exe, std::move(args), std::move(env), output);
  }
  ~Child() {
    if (pid && !reaped) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // Waits for the end (the loop runs meanwhile); false when it did not come in a minute.
  bool Wait() {
    reaped = reaped ||
             testing::RunLoopUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 60000);
    return reaped;
  }
  bool Exited(int code) const { return reaped && WIFEXITED(status) && WEXITSTATUS(status) == code; }
  std::string Output() const { return platform::ReadTextFile(FolderItem(output)); }
};

std::string StudioExe() {
  return FolderItem(ZS_BINARY_DIR).Child("bin").Child("zentavo-studio").NativePath();
}

// Starts the real studio with home as its HOME and XDG folders, waits for its window of this
// title, asks it to end with SIGTERM and checks that it ended cleanly, with the signal's code.
void RunStudioUntilWindow(const testing::TempFolder &home, const std::string &title) {
  ASSERT_TRUE(FolderItem(StudioExe()).Exists()) << StudioExe();
  FolderItem(home.Path() + "/run").CreateFolder();
  Child studio(StudioExe(), {}, ChildEnvironment(home.Path()), home.Path() + "/out.txt");
  ASSERT_NE(studio.pid, 0);
  bool exitedEarly = false;
  bool found = testing::RunLoopUntil(
      [&] {
        if (waitpid(studio.pid, &studio.status, WNOHANG) == studio.pid) {
          exitedEarly = studio.reaped = true;
          return true;
        }
        return !WindowsOf(studio.pid, title).empty();
      },
      60000);
  ASSERT_FALSE(exitedEarly) << "the studio ended early, status " << studio.status;
  ASSERT_TRUE(found) << "no window \"" << title << "\" of the studio appeared";

  ASSERT_EQ(kill(studio.pid, SIGTERM), 0);
  ASSERT_TRUE(studio.Wait()) << "the studio did not end after SIGTERM";
  EXPECT_TRUE(studio.Exited(128 + SIGTERM)) << "status " << studio.status;
}

TEST(Executable, AKnownLanguageShowsTheSplashAndSIGTERMQuitsCleanly) {
  if (!Display())
    GTEST_SKIP() << "needs a display";
  testing::TempFolder home;
  // A data folder whose language is already chosen, so the studio goes on to its splash.
  FolderItem documents = home.Child("Documents");
  documents.CreateFolder();
  FolderItem seed = FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework");
  seed.CopyTo(documents.Child("zentavo-framework"));
  FolderItem data = documents.Child("zentavo-framework");
  platform::WriteTextFile(data.Child("localization").Child("default.txt"), "en-us");
  RunStudioUntilWindow(home, "Zentavo Studio");
  EXPECT_TRUE(data.Child("htdocs").IsFolder());
}

TEST(Executable, AFirstRunLaysOutTheDataFolderAndAsksForTheLanguage) {
  if (!Display())
    GTEST_SKIP() << "needs a display";
  testing::TempFolder home;
  RunStudioUntilWindow(home, "Choose a Language");
  FolderItem data = home.Child("Documents").Child("zentavo-framework");
  EXPECT_TRUE(data.Child("htdocs").IsFolder());
  EXPECT_TRUE(data.Child("localization").Child("languages.txt").Exists());
  EXPECT_EQ(App::VersionStamp(data),
            App::VersionStamp(FolderItem(ZS_SOURCE_DIR).Child("resources/zentavo-framework")));
  EXPECT_FALSE(data.Child("localization").Child("default.txt").Exists());
}

TEST(Executable, WithoutADisplayItSaysSoAndEndsWithOne) {
  testing::InitRuntimeOnce();
  testing::TempFolder home;
  Child studio(StudioExe(), {}, ChildEnvironment(home.Path(), false), home.Path() + "/out.txt");
  ASSERT_NE(studio.pid, 0);
  ASSERT_TRUE(studio.Wait());
  EXPECT_TRUE(studio.Exited(1)) << "status " << studio.status;
  EXPECT_EQ(studio.Output(),
            "Zentavo Studio needs a graphical desktop: no display could be opened.\n");
}

TEST(Executable, SIGTERMOrSIGINTWhileAMessageBoxIsOpenEndsTheStudio) {
  if (!Display())
    GTEST_SKIP() << "needs a display";
  for (int signo : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signo);
    testing::TempFolder home;
    FolderItem(home.Path() + "/run").CreateFolder();
    // A file where the documents folder should be: the studio says so in a message box.
    platform::WriteTextFile(home.Child("Documents"), "in the way");
    Child studio(StudioExe(), {}, ChildEnvironment(home.Path()), home.Path() + "/out.txt");
    ASSERT_NE(studio.pid, 0);
    bool shown = testing::RunLoopUntil(
        [&] {
          studio.reaped = waitpid(studio.pid, &studio.status, WNOHANG) == studio.pid;
          return studio.reaped || !WindowsOf(studio.pid, "").empty();
        },
        60000);
    ASSERT_TRUE(shown);
    ASSERT_FALSE(studio.reaped) << "ended before its message was shown: " << studio.Output();
    ASSERT_EQ(kill(studio.pid, signo), 0);
    // Before, the dialog's own loop kept the process alive for minutes.
    ASSERT_TRUE(studio.Wait()) << "the studio did not end after the signal";
    EXPECT_TRUE(studio.Exited(128 + signo)) << "status " << studio.status;
    EXPECT_FALSE(home.Child("Bugs").Exists());
  }
}

TEST(Executable, AReadOnlyHomeIsOneMessageThatNamesTheFolderAndExitOne) {
  if (!Display())
    GTEST_SKIP() << "needs a display";
  testing::TempFolder dir;
  // The probe runs as an unprivileged user when the tests run as root; it must reach its home.
  chmod(dir.Path().c_str(), 0755);
  FolderItem home = dir.Child("home");
  home.CreateFolder();
  FolderItem(home.NativePath() + "/run").CreateFolder();
  chmod((home.NativePath() + "/run").c_str(), 0777);
  chmod(home.NativePath().c_str(), 0555);
  struct Restore {
    std::string path;
    ~Restore() { chmod(path.c_str(), 0755); }
  } restore{home.NativePath()};
  Child studio(APP_PROBE, {"start"}, ChildEnvironment(home.NativePath()), dir.Path() + "/out.txt");
  ASSERT_NE(studio.pid, 0);
  ASSERT_TRUE(studio.Wait());
  std::string output = studio.Output();
  EXPECT_TRUE(studio.Exited(1)) << "status " << studio.status << "\n" << output;
  size_t asked = 0;
  for (size_t at = output.find("ASKED: "); at != std::string::npos;
       at = output.find("ASKED: ", at + 1))
    ++asked;
  EXPECT_EQ(asked, 1u) << output;
  EXPECT_NE(output.find("\"" + home.NativePath() + "/Documents\""), std::string::npos) << output;
  EXPECT_EQ(output.find("An Error occured"), std::string::npos) << output;
  EXPECT_FALSE(home.Child("Documents").Exists());
}

} // namespace

namespace {

// Whether a process is gone (or only a zombie nobody reaps here).
bool ProcessGone(int pid) {
  std::string stat;
  try {
    stat = platform::ReadTextFile(FolderItem("/proc/" + std::to_string(pid) + "/stat"));
  } catch (const platform::IOException &) {
    return true;
  }
  size_t close = stat.rfind(')');
  return close == std::string::npos || stat.compare(close + 1, 3, " Z ") == 0;
}

TEST(Executable, EveryQuitEndsThroughTheExitWindowAndEndsTheBuildShell) {
  if (!Display())
    GTEST_SKIP() << "needs a display";
  for (const char *way : {"menu", "closebox", "blocked"}) {
    SCOPED_TRACE(way);
    testing::TempFolder home;
    FolderItem(home.Path() + "/run").CreateFolder();
    FolderItem documents = home.Child("Documents");
    documents.CreateFolder();
    FolderItem data = documents.Child("zentavo-framework");
    FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework").CopyTo(data);
    platform::WriteTextFile(data.Child("localization").Child("default.txt"), "en-us");
    const double started = platform::Runtime::MonotonicMs();
    Child studio(APP_PROBE, {"quit", way}, ChildEnvironment(home.Path()), home.Path() + "/out.txt");
    ASSERT_NE(studio.pid, 0);
    ASSERT_TRUE(studio.Wait()) << "the studio did not end";
    const std::string output = studio.Output();
    // The exit window stands for its four seconds before the run ends, with 0.
    EXPECT_GE(platform::Runtime::MonotonicMs() - started, 4000);
    EXPECT_TRUE(studio.Exited(0)) << "status " << studio.status << "\n" << output;
    if (std::string(way) == "blocked") {
      EXPECT_NE(output.find("ENDRUN"), std::string::npos) << output;
    }
    const size_t at = output.find("SLEEP ");
    ASSERT_NE(at, std::string::npos) << output;
    const int sleeper = std::stoi(output.substr(at + 6));
    EXPECT_TRUE(testing::RunLoopUntil([&] { return ProcessGone(sleeper); }, 10000));
  }
}

} // namespace
