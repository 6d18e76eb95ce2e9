/*
 * Drives the dependency window from construction to close, with stub programs in place of the real
 * build tools and scripted answers in place of a person at the message boxes. The fixture prepares
 * the home folder, the stubs and the three home variables, then a test sets its stubs and opens
 * the window. Showing it runs the probes and fills the rows, so tests read the list, tiles, report
 * and missing count as soon as that call returns. Anything a test wants to influence must
 * therefore be in place before the window is shown.
 */
#include "dependencies/winAppDependencyInstallationTool.h"

#include <gtest/gtest.h>

#include "dependencies/DependencyTestSupport.h"
#include "dependencies/winAndroidStudio.h"
#include "dependencies/winCordova.h"
#include "dependencies/winJavaSDK.h"
#include "dependencies/winNodeJS.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/WindowShot.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/SystemInfo.h"

namespace {

using platform::Color;
using platform::ScriptedAnswers;
using Window = class winAppDependencyInstallationTool;

// Compared for equality with the question the window asks, so the spelling here has to stay the
// same as the window's own text, "upto" included.
const std::string kWaiting = "Please wait a moment while we search for pre-installed platform "
                             "dependencies. This process can take upto 1 minute.";
const std::string kAllFound = "All Cross-platform dependencies have been found on this system.";

// Finds the default locations, as no machine here does, and records what it sets.
class StudioAtDefaults : public ShellEnvironment {
public:
  bool DefaultAndroidPathExists() override { return true; }
  bool DefaultAndroidStudioPathExists() override { return true; }
  // Only records the request and leaves the real environment as it was. A call with name
  // ANDROID_SDK_ROOT and addToPath true is kept as "ANDROID_SDK_ROOT=<folder> +PATH", so one
  // string shows both the value and the path flag.
  std::string SetVariable(const std::string &name, const std::string &value,
                          bool addToPath) override {
    set.push_back(name + "=" + value + (addToPath ? " +PATH" : ""));
    return "";
  }
  std::vector<std::string> set;
};

class DependencyWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    platform::testing::PrepareToolkitForTests();
    ScriptedAnswers::Reset();
    // Strict mode turns a question with no answer into an exception;
    // AFailureWhileHiddenClosesTheWindow depends on that.
    ScriptedAnswers::SetStrict(true);
    InstallerSettings s;
    // Has to outlast the slowest stub that does answer, which sleeps 0.6 seconds, yet stay far
    // below the endless one's 1000 seconds, since a test with a silent tool waits this long.
    s.ProbeTimeout = 1500;
    InstallerSettings::SetCurrent(s);
    // Whoever asks is answered; each question is kept with whether the window was on screen.
    ScriptedAnswers::SetResponder([this](const platform::AskedQuestion &q) {
      // The null check covers tests that make the window without Open: current is then unset and
      // the question is recorded as asked with no window on screen.
      asked.emplace_back(q.Message, current && current->Visible());
      ScriptedAnswers::Answer a;
      a.Kind = ScriptedAnswers::Answer::Kinds::Button;
      return a;
    });
  }
  void TearDown() override {
    // Goes over every open window rather than just current, because a test may leave an installer
    // or a second dependency window behind. They close before the settings and scripted answers
    // they may use are reset.
    for (auto &w : platform::DesktopWindow::Windows())
      w->Close();
    current.reset();
    Window::ResetForTesting();
    InstallerSettings::ResetForTesting();
    ScriptedAnswers::Reset();
    platform::testing::PreferDarkTheme(false);
    platform::testing::ProcessEvents();
  }
  // Each stub prints in its tool's own style so that the version column has something to strip:
  // "v18.12.1" must become 18.12.1, "javac 17.0.8" must become 17.0.8, and the Gradle version has
  // to be picked out of a banner of several lines. Call it before Open, as the probes run during
  // Show.
  void AllTools() {
    stubs.Answering("node", "v18.12.1");
    stubs.Answering("npm", "9.2.0");
    stubs.Answering("javac", "javac 17.0.8");
    stubs.Answering("gradle", "\n-----\nGradle 7.4.2\n-----\n");
    stubs.Answering("emulator", "INFO | Android emulator version 31.3.14.0 (build_id 42)");
    stubs.Answering("sdkmanager", "7.0");
    stubs.Answering("cordova", "11.0.0");
  }
  // The order matters: current is set before Show so the responder can tell whether the window is
  // visible, and the environment is swapped before Show because the opening is what queries it.
  // After a close, the next call gets a fresh window.
  std::shared_ptr<Window> Open(std::shared_ptr<ShellEnvironment> env = nullptr) {
    current = winAppDependencyInstallationTool();
    if (env)
      current->ShellEnvironment1 = env;
    current->Show();
    return current;
  }
  std::vector<std::pair<std::string, std::string>> Rows(Window &w) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int r = 0; r < w.lstVersions->RowCount(); ++r)
      rows.emplace_back(w.lstVersions->CellTextAt(r, 0), w.lstVersions->CellTextAt(r, 1));
    return rows;
  }
  std::vector<std::string> AskedMessages() const {
    std::vector<std::string> m;
    for (const auto &a : asked)
      m.push_back(a.first);
    return m;
  }

  // Built before SetUp and destroyed after TearDown, in reverse order, so the folders, stubs and
  // variables hold for the whole test. A test that needs other values nests its own ScopedEnv,
  // where nullptr leaves the variable unset.
  testing::IsolatedHome home;
  deptest::StubTools stubs;
  testing::ScopedEnv androidHome{"ANDROID_HOME", "/opt/android"};
  testing::ScopedEnv sdkRoot{"ANDROID_SDK_ROOT", "/opt/android/sdk"};
  testing::ScopedEnv javaHome{"JAVA_HOME", "/opt/jdk"};
  std::shared_ptr<Window> current;
  std::vector<std::pair<std::string, bool>> asked;
};

// Looks at the window without showing it, so no probe has run and the list is still empty.
TEST_F(DependencyWindowTest, MadeWithItsInitialState) {
  auto w = winAppDependencyInstallationTool();
  EXPECT_EQ(w, winAppDependencyInstallationTool()) << "one shared instance";
  EXPECT_EQ(w->Title(), "Platforms Dependency Installation Tool");
  EXPECT_EQ(w->Width(), 532);
  EXPECT_EQ(w->Height(), 607);
  EXPECT_FALSE(w->Resizeable());
  EXPECT_EQ(w->Status, "Idle...");
  EXPECT_EQ(w->AppCurrentlyInstalling, "");
  EXPECT_EQ(w->lblStatus->Text(), "Idle...");
  EXPECT_FALSE(w->lblStatus->Visible());
  EXPECT_EQ(w->lblSystemStatus->Text(), "Idle..");
  EXPECT_EQ(w->lstVersions->RowCount(), 0);
  EXPECT_EQ(w->lstVersions->HeaderAt(0), "Software Package");
  EXPECT_EQ(w->lstVersions->HeaderAt(1), "Version");
  EXPECT_FALSE(w->rectXcode->Enabled());
  EXPECT_FALSE(w->btnXcode->EnabledInWindow());
  EXPECT_TRUE(w->btnNodeJS->EnabledInWindow());
  EXPECT_EQ(w->btnNodeJS->Caption(), "Install && Setup NodeJS");
  EXPECT_FALSE(w->btnRefresh->Default());
  EXPECT_FALSE(w->btnRefresh->Cancel());
  EXPECT_EQ(w->btnNodeJS->Parent(), w->rectNode);
  EXPECT_EQ(w->Label3->Parent(), w->rectJava);
  EXPECT_TRUE(w->ShellEnvironment1->VariableExists("JAVA_HOME"));
  // The timer mirrors Status into the hidden status label.
  w->Status = "Downloading...";
  // The timer can fire only while the event loop runs, so the test spins the loop until the text
  // arrives instead of reading it at once.
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return w->lblStatus->Text() == "Downloading..."; }));
  EXPECT_FALSE(w->lblStatus->Visible());
  w->Close();
  auto again = winAppDependencyInstallationTool();
  EXPECT_NE(again, w) << "a closed window is not reached again";
  EXPECT_EQ(again->Status, "Idle...");
}

TEST_F(DependencyWindowTest, AllToolsFoundShowRowsTilesAndReportAfterTheWaitingMessage) {
  AllTools();
  auto w = Open();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, kWaiting);
  EXPECT_FALSE(asked[0].second) << "the window is hidden while the message shows";
  EXPECT_TRUE(w->Visible());
  const std::vector<std::pair<std::string, std::string>> rows = {{"NodeJS", "18.12.1"},
                                                                 {"NPM", "9.2.0"},
                                                                 {"Java SDK", "17.0.8"},
                                                                 {"Gradle", "7.4.2"},
                                                                 {"Android Emulator", "31.3.14.0"},
                                                                 {"Android SDK Manager", "7.0"},
                                                                 {"Apache Cordova", "11.0.0"}};
  EXPECT_EQ(Rows(*w), rows);
  EXPECT_FALSE(w->rectNode->Enabled());
  EXPECT_FALSE(w->btnNodeJS->EnabledInWindow());
  EXPECT_FALSE(w->rectJava->Enabled());
  EXPECT_FALSE(w->rectCordova->Enabled());
  EXPECT_TRUE(w->rectAndroid->Enabled()) << "Android Studio is never at a default place here";
  EXPECT_FALSE(w->rectXcode->Enabled());
  EXPECT_EQ(w->lblSystemStatus->Text(),
            "\u2705 Android Home directory exists.\n"
            "\u2705 Android SDK directory exists.\n"
            "\u2705 Java SDK Home directory exists.\n"
            "\u274C Android Studio could not be found at the default path.");
  // Android Studio alone is counted here; the Xcode tile is disabled too but adds nothing.
  EXPECT_EQ(w->MissingCount(), 1);
  EXPECT_EQ(w->Label1->Text(), "System: " + platform::OSVersionText());
  deptest::SaveScreenshot(*w, "dependency-window");
}

TEST_F(DependencyWindowTest, NoToolsAndNoVariables) {
  testing::ScopedEnv a("ANDROID_HOME", nullptr), b("ANDROID_SDK_ROOT", nullptr),
      c("JAVA_HOME", nullptr);
  auto w = Open();
  for (const auto &[name, version] : Rows(*w))
    EXPECT_EQ(version, "not found") << name;
  // The loop above would pass on an empty list, so this count is what proves that seven rows were
  // really checked.
  EXPECT_EQ(w->lstVersions->RowCount(), 7);
  for (auto *tile : {&w->rectNode, &w->rectJava, &w->rectAndroid, &w->rectCordova})
    EXPECT_TRUE((*tile)->Enabled());
  EXPECT_EQ(w->ReportLines(),
            (std::vector<std::string>{"\u274C Android Home directory could not be found.",
                                      "\u274C Android SDK directory could not be found.",
                                      "\u274C Java SDK Home directory could not be found.",
                                      "\u274C Android Studio could not be found at the default "
                                      "path."}));
  // Not a plain sum: seven rows read "not found" and four report lines fail, yet the count is
  // five, one more than in the next test, where Gradle answers.
  EXPECT_EQ(w->MissingCount(), 5);
  EXPECT_EQ(AskedMessages(), std::vector<std::string>{kWaiting});
}

// Gradle's answer alone is enough to disable the Java tile, while the failed javac still counts as
// missing. Its error text appears in the version column all the same, and "Welcome to Gradle 8.0!"
// yields "8.0!", since what follows the word Gradle is kept with its punctuation.
TEST_F(DependencyWindowTest, JavaMissingWithGradleFoundStillSettlesTheJavaTile) {
  stubs.Answering("gradle", "Welcome to Gradle 8.0!");
  stubs.Answering("javac", "error: no compiler", 2);
  auto w = Open();
  EXPECT_EQ(Rows(*w)[2],
            std::make_pair(std::string("Java SDK"), std::string("error: no compiler")));
  EXPECT_EQ(Rows(*w)[3], std::make_pair(std::string("Gradle"), std::string("8.0!")));
  EXPECT_FALSE(w->rectJava->Enabled());
  EXPECT_TRUE(w->rectNode->Enabled());
  EXPECT_EQ(w->MissingCount(), 4); // NodeJS, the Java SDK, Cordova, Android Studio
}

TEST_F(DependencyWindowTest, AnswersInAnyOrderAndOneThatNeverComesKeepTheTableOrder) {
  // The first rows answer last; one tool never answers and is stopped at its time-out.
  stubs.Answering("node", "v20.0.0", 0, "sleep 0.6\n");
  stubs.Answering("npm", "10.0.0", 0, "sleep 0.4\n");
  stubs.Answering("javac", "javac 21", 0, "sleep 0.2\n");
  // With exec the sleep replaces the script's shell, so stopping the probed process stops the
  // sleep itself and leaves no child running.
  stubs.Write("sdkmanager", "exec sleep 1000\n");
  stubs.Answering("cordova", "12.0.0");
  auto w = Open();
  auto rows = Rows(*w);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0], std::make_pair(std::string("NodeJS"), std::string("20.0.0")));
  EXPECT_EQ(rows[1], std::make_pair(std::string("NPM"), std::string("10.0.0")));
  EXPECT_EQ(rows[2], std::make_pair(std::string("Java SDK"), std::string("21")));
  // A tool that starts but is stopped at the time-out reads "no answer", distinct from the "not
  // found" of a tool that is absent.
  EXPECT_EQ(rows[5], std::make_pair(std::string("Android SDK Manager"), std::string("no answer")));
  EXPECT_EQ(rows[6], std::make_pair(std::string("Apache Cordova"), std::string("12.0.0")));
}

TEST_F(DependencyWindowTest, EverythingAtItsDefaultPlaceGivesTheClosingMessageAfterShowing) {
  testing::ScopedEnv a("ANDROID_HOME", nullptr), b("ANDROID_SDK_ROOT", nullptr);
  AllTools();
  auto env = std::make_shared<StudioAtDefaults>();
  auto w = Open(env);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].first, kAllFound);
  EXPECT_TRUE(asked[1].second) << "the closing message comes after the window shows";
  const std::string sdk = ShellEnvironment::DefaultAndroidSDKFolder().NativePath();
  EXPECT_EQ(env->set, (std::vector<std::string>{"ANDROID_SDK_ROOT=" + sdk + " +PATH",
                                                "ANDROID_SDK_ROOT=" + sdk + " +PATH"}));
  EXPECT_EQ(w->ReportLines()[0],
            "\u2705 Android Home directory was found. System Path has been set");
  EXPECT_EQ(w->ReportLines()[1],
            "\u2705 Android SDK directory was found. System Path has been set");
  EXPECT_EQ(w->ReportLines()[3], "\u2705 Android Studio found at default location.");
  EXPECT_FALSE(w->rectAndroid->Enabled());
  EXPECT_EQ(w->MissingCount(), 0);
}

TEST_F(DependencyWindowTest, TilesTakeTheAppearanceOfTheirOpening) {
  for (bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    // Set before Open because the tiles pick their colour when they open; closing the window at
    // the end of each pass makes the next pass build a new one.
    platform::testing::PreferDarkTheme(dark);
    auto w = Open();
    ASSERT_TRUE(platform::testing::WaitForLayout(*w, 532, 607));
    const Color fill = dark ? Color(60, 60, 60) : Color(255, 255, 255);
    for (auto *tile :
         {&w->rectNode, &w->rectJava, &w->rectAndroid, &w->rectXcode, &w->rectCordova}) {
      EXPECT_EQ((*tile)->FillColor(), fill);
      // Samples the painted result as well, since the property could be right while the drawing is
      // not.
      EXPECT_EQ((*tile)->Render()->PixelAt(120, 8), fill);
    }
    if (dark)
      deptest::SaveScreenshot(*w, "dependency-window-dark");
    w->Close();
    asked.clear();
  }
}

TEST_F(DependencyWindowTest, RefreshShowsANewWindowWithItsOwnRowsThenClosesBoth) {
  AllTools();
  auto first = Open();
  std::shared_ptr<Window> second;
  int secondRows = -1;
  // Installed before the press because Press does not return until the second window closes. The
  // callback returns true to be called again and false once it has closed that window; it waits
  // for rows so that it never closes a window still being filled.
  platform::Runtime::TimeoutAdd(20, [&] {
    for (auto &w : platform::DesktopWindow::Windows()) {
      auto d = std::dynamic_pointer_cast<Window>(w);
      if (d && d != first && d->Visible() && d->lstVersions->RowCount() > 0) {
        second = d;
        secondRows = d->lstVersions->RowCount();
        d->Close();
        return false;
      }
    }
    return true;
  });
  first->btnRefresh->Press();
  ASSERT_TRUE(second);
  EXPECT_EQ(secondRows, 7);
  EXPECT_EQ(second->ReportLines().size(), 4u);
  EXPECT_TRUE(first->HasClosed());
  EXPECT_NE(winAppDependencyInstallationTool(), first);
  EXPECT_EQ(AskedMessages(), (std::vector<std::string>{kWaiting, kWaiting}));
}

TEST_F(DependencyWindowTest, TileButtonsRecordTheirToolAndShowTheInstaller) {
  auto w = Open();
  struct Case {
    std::shared_ptr<platform::PushButton> button;
    std::shared_ptr<platform::DesktopWindow> installer;
    const char *recorded;
  };
  // The installer functions hand out shared windows, so the instances fetched here are the ones
  // the buttons will show.
  const std::vector<Case> cases = {
      {w->btnNodeJS, winNodeJS(), "NodeJS"},
      {w->btnJavaSDK, winJavaSDK(), "JavaJDK"},
      {w->btnAndroidStudio, winAndroidStudio(), "AndroidStudio"},
      {w->btnCordova, winCordova(), "Cordova"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.recorded);
    std::string seen;
    bool modal = false;
    // Registered ahead of Press, which blocks while the installer is modal. The recorded tool is
    // read at that moment, proving it was set before the installer appeared, and the close lets
    // Press return.
    platform::testing::WhenShown(*c.installer, [&] {
      seen = w->AppCurrentlyInstalling;
      modal = c.installer->IsModal();
      c.installer->Close();
    });
    c.button->Press();
    EXPECT_EQ(seen, c.recorded);
    EXPECT_TRUE(modal);
  }
}

TEST_F(DependencyWindowTest, AFailureWhileHiddenClosesTheWindow) {
  ScriptedAnswers::SetResponder(nullptr); // strict: the waiting message finds no answer
  auto w = winAppDependencyInstallationTool();
  EXPECT_THROW(w->Show(), platform::UnsupportedOperationException);
  EXPECT_TRUE(w->HasClosed());
  EXPECT_FALSE(w->Visible());
  // The exception leaves Show while probes may still be under way, so closing has to end them too.
  EXPECT_FALSE(w->ShellEnvironment1->ProbesRunning());
}

// The longest report there is: both Android folders at their default place (each line says so
// at length), no Java home and no Android Studio.
class SdkOnlyAtDefaults : public StudioAtDefaults {
public:
  bool DefaultAndroidStudioPathExists() override { return false; }
};

// The comparisons are strict, so controls that merely touch do not overlap: with a from 0 to 10
// and b starting at 10, the test 10 < 10 fails.
bool Overlap(const platform::DesktopUIControl &a, const platform::DesktopUIControl &b) {
  return a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width() &&
         a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
}

// At the interface font the studio installs, each caption shows whole in its control, measured
// by the control's own laid-out text, and no control lies over another.
TEST_F(DependencyWindowTest, EveryCaptionShowsWholeAndNoControlCoversAnother) {
  testing::ScopedEnv a("ANDROID_HOME", nullptr), b("ANDROID_SDK_ROOT", nullptr),
      c("JAVA_HOME", nullptr);
  auto w = Open(std::make_shared<SdkOnlyAtDefaults>());
  ASSERT_TRUE(platform::testing::WaitForLayout(*w, 532, 607));
  ASSERT_EQ(w->ReportLines().size(), 4u);
  EXPECT_EQ(w->ReportLines()[0],
            "\u2705 Android Home directory was found. System Path has been set");
  EXPECT_EQ(w->ReportLines()[3], "\u274C Android Studio could not be found at the default path.");
  platform::testing::ProcessEvents();

  std::vector<std::shared_ptr<platform::DesktopUIControl>> shown;
  for (const auto &control : w->Controls())
    if (control->Visible())
      shown.push_back(control);
  int labels = 0, buttons = 0;
  for (const auto &control : shown) {
    if (auto label = std::dynamic_pointer_cast<platform::Label>(control)) {
      EXPECT_FALSE(label->TextIsCut()) << label->Name() << " \"" << label->Text() << "\"";
      ++labels;
    }
    if (auto button = std::dynamic_pointer_cast<platform::PushButton>(control)) {
      EXPECT_FALSE(button->CaptionIsCut()) << button->Name() << " \"" << button->Caption() << "\"";
      ++buttons;
    }
    // A tile's title and button lie inside it.
    if (auto parent = control->Parent()) {
      EXPECT_GE(control->Left(), parent->Left()) << control->Name();
      EXPECT_GE(control->Top(), parent->Top()) << control->Name();
      EXPECT_LE(control->Left() + control->Width(), parent->Left() + parent->Width())
          << control->Name();
      EXPECT_LE(control->Top() + control->Height(), parent->Top() + parent->Height())
          << control->Name();
    }
  }
  // Fixed counts keep the checks above from passing on nothing: five tile titles, the report and
  // the system line make seven labels, with lblStatus hidden, and five tile buttons plus Refresh
  // make six.
  EXPECT_EQ(labels, 7);
  EXPECT_EQ(buttons, 6);
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = i + 1; j < shown.size(); ++j) {
      // Only siblings are compared, as a tile necessarily covers the area of its own title and
      // button. Those were shown above to lie inside their tile, so tiles that stay apart keep
      // their contents apart.
      if (shown[i]->Parent() != shown[j]->Parent())
        continue;
      EXPECT_FALSE(Overlap(*shown[i], *shown[j]))
          << shown[i]->Name() << " and " << shown[j]->Name();
    }
  }
  // The picture is written only when this variable names a folder; the assertions do not depend on
  // it.
  if (const char *dir = std::getenv("ZS_SCREENSHOT_DIR"))
    if (auto shot = platform::testing::WindowShot(*w))
      shot->Save(platform::FolderItem(std::string(dir) + "/dependency-window-longest-report.png"));
}

} // namespace
