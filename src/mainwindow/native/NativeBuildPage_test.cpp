// The native build page of the main window driven through its controls' events, with stand-ins
// of the build tools first on the path and a private home: which commands ran where and with
// which words, what the page refuses, what it reads from and writes to the project, and what the
// output area and the plug-in lists show.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "editor/control/CodeEditField.h"
#include "mainwindow/native/NativeBuildPage.h"
#include "mainwindow/shell/winMain.h"
#include "native/BuildShell.h"
#include "native/standins/StandIns.h"
#include "platform/core/Text.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Controls.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/ScreenInput.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "platform/gui/WindowShot.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BinaryStream.h"
#include "platform/sys/SystemInfo.h"
#include "signing/winGenerateSigned.h"
#include "testing/TestSupport.h"

using platform::FolderItem;
using platform::ScriptedAnswers;
using platform::testing::ProcessEvents;

namespace {

const std::string kNotSet =
    "Set the app name and an existing build folder in the application settings first.";

void Write(const FolderItem &f, const std::string &text) {
  f.Parent().CreateFolderRecursive();
  platform::WriteFileAtomically(f, text);
}

class NativeBuildPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    platform::testing::PrepareToolkitForTests();
    ScriptedAnswers::Reset();
    ScriptedAnswers::SetResponder([this](const platform::AskedQuestion &q) {
      messages.push_back(q.Message);
      ScriptedAnswers::Answer ok;
      ok.Kind = ScriptedAnswers::Answer::Kinds::Button;
      return ok;
    });
    bin = WriteStandIns(tools.Item());
    path.emplace("PATH", bin + ":" + std::string(std::getenv("PATH")));
    InstallNativeBuildPage();
    window = std::make_shared<winMain>();
    page = window->NativeBuild.get();
    page->MarkDirty = [this] { dirty = true; };
    build = home.Item().Child("build dir");
    build.CreateFolder();
  }
  void TearDown() override {
    if (window && window->IsOpen())
      window->Close();
    window.reset();
    ScriptedAnswers::Reset();
    ProcessEvents();
  }
  void SetProject(const std::string &name, const std::string &folder) {
    window->txtAppName->SetText(name);
    window->txtReverseDomain->SetText("com.example.app");
    window->txtBuildDirectory->SetText(folder);
  }
  FolderItem P() const { return build.Child("My App"); }
  std::vector<StandInCall> Calls() const { return ReadStandInCalls(tools.Item()); }
  // Waits for the shell's stand-ins to have logged n calls and the timer to have shown them.
  bool WaitForCalls(size_t n) {
    return ::testing::RunLoopUntil([&] { return Calls().size() >= n; }, 20000);
  }
  std::string Output() const { return window->OutputArea->Text(); }
  bool WaitForOutput(const std::string &text) {
    return ::testing::RunLoopUntil([&] { return Output().find(text) != std::string::npos; }, 20000);
  }
  // A project as cordova would leave it.
  void MakeProject() {
    Write(P().Child("config.xml"),
          "<?xml version=\"1.0\"?>\n<widget id=\"com.example.app\" version=\"1.0.0\">\n"
          "    <name>My App</name>\n</widget>\n");
    P().Child("www").CreateFolder();
    for (const char *platformName : {"android", "ios"}) // the ones ticked at start
      P().Child("platforms").Child(platformName).CreateFolderRecursive();
  }
  // The build page on screen; without the placard, as once the probe found the tools.
  void ShowPage(bool placard) {
    window->SetBounds(20, 20, 1518, 910);
    window->Show();
    window->TabPanel2->SetSelectedPanelIndex(2);
    if (!placard)
      window->plaFrameworksRequired->SetVisible(false);
    ASSERT_TRUE(platform::testing::WaitForLayout(*window, 1518, 910));
  }
  // Until all output is in and the area shows its end, the line last in view.
  bool ShowsOutputEnd(const std::string &last) {
    auto &area = *window->OutputArea;
    return ::testing::RunLoopUntil(
        [&] {
          return page->OutputWaiting() == 0 && area.ScrolledToEnd() &&
                 area.VisibleText().find(last + "\n") != std::string::npos;
        },
        20000);
  }
  // Runs the tool probe with the placard up, until the version label shows what it found.
  void Probe() {
    page->ProbeTimeoutMs = 5000;
    window->plaFrameworksRequired->SetVisible(true);
    page->StartToolProbe();
    ASSERT_TRUE(::testing::RunLoopUntil(
        [&] { return window->lblCordovaVersion->Text() != "JS Compiler Version: -"; }, 20000));
  }
  void ChoosePlatform(const std::string &row) {
    for (int i = 0; i < window->cmbPlatform->RowCount(); ++i)
      if (window->cmbPlatform->RowValueAt(i) == row)
        window->cmbPlatform->SetSelectedRowIndex(i);
    window->cmbPlatform->SetText(row);
  }

  ::testing::IsolatedHome home;
  ::testing::TempFolder tools;
  std::string bin;
  std::optional<::testing::ScopedEnv> path;
  ::testing::ScopedEnv resources{"ZENTAVO_RESOURCES", ZS_SOURCE_DIR "/resources"};
  std::shared_ptr<winMain> window;
  NativeBuildPage *page = nullptr;
  FolderItem build;
  std::vector<std::string> messages;
  bool dirty = false;
};

} // namespace

// Each add runs on its own after the create, in the project; rows that are not a plug-in with
// its options are left out and named; the editor shows the new config.xml, not the last one.
TEST_F(NativeBuildPageTest, GenerateRunsCreateThenEachAddAndLeavesOutRowsThatAreNoPlugin) {
  SetProject("My App", build.NativePath());
  window->chkPlatforms1->SetValue(false);
  window->chkPlatforms2->SetValue(true);
  window->codeConfigEditor->SetText("<widget id=\"the.last.project\"/>");
  for (const char *row : {"cordova-plugin-device",
                          "cordova-plugin-facebook4 --variable APP_ID=\"123456789\" --variable "
                          "APP_NAME=\"myApplication\"",
                          "x;touch p", "$(id)", "-d"})
    window->lstPluginsInUse->AddRow(row);
  window->PushButton1->Pressed();
  window->PushButton1->Pressed(); // ignored while the first run goes on
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !page->Creating(); }, 30000)) << Output();
  const auto calls = Calls();
  const std::vector<std::vector<std::string>> expected = {
      {"create", "My App", "com.example.app", "My App"},
      {"platform", "add", "android"},
      {"platform", "add", "electron"},
      {"plugin", "add", "cordova-plugin-device"},
      {"plugin", "add", "cordova-plugin-facebook4", "--variable", "APP_ID=123456789", "--variable",
       "APP_NAME=myApplication"}};
  ASSERT_EQ(calls.size(), expected.size()) << Output();
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].Program, "cordova");
    EXPECT_EQ(calls[i].Args, expected[i]);
    EXPECT_EQ(calls[i].Folder, i == 0 ? build.NativePath() : P().NativePath());
  }
  for (const char *row : {"x;touch p", "$(id)", "-d"})
    EXPECT_NE(
        Output().find("Plug-in row left out (not a plug-in with its options): " + std::string(row)),
        std::string::npos)
        << row;
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ(window->txtAppVersion->Text(), "1.0.0");
  EXPECT_NE(window->codeConfigEditor->Text().find("id=\"com.example.app\""), std::string::npos)
      << window->codeConfigEditor->Text();
  // The end markers are read but never shown.
  EXPECT_EQ(Output().find('\x1e'), std::string::npos);
  EXPECT_EQ(Output().find("printf"), std::string::npos);
}

// cordova takes no "--" before its values: a name or identifier that it would read as an option
// is refused before anything runs. npm takes one, and gets it before a package name.
TEST_F(NativeBuildPageTest, ValuesThatCordovaOrNpmWouldTakeAsOptionsNeverBecomeOptions) {
  const std::pair<const char *, const char *> cases[] = {{"-d", "com.example.app"},
                                                         {"My App", "--link-to=/etc"}};
  for (const auto &[name, id] : cases) {
    SCOPED_TRACE(std::string(name) + " " + id);
    SetProject(name, build.NativePath());
    window->txtReverseDomain->SetText(id);
    messages.clear();
    window->PushButton1->Pressed();
    window->pbPreCompileProject->Pressed();
    EXPECT_EQ(messages, std::vector<std::string>(2, "The app name and the app identifier must not "
                                                    "start with \"-\": Cordova would read them "
                                                    "as its options."));
  }
  ::testing::RunLoopFor(300);
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(page->Shell());
}

TEST_F(NativeBuildPageTest, VersionOfTwoOrFourPartsIsRefusedBeforeAnythingRuns) {
  SetProject("My App", build.NativePath());
  for (const char *version : {"1.2", "1.2.3.4"}) {
    messages.clear();
    window->txtAppVersion->SetText(version);
    window->PushButton1->Pressed();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("MajorVersion (.) MinorVersion"), std::string::npos);
  }
  ::testing::RunLoopFor(300);
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(page->Shell());
}

TEST_F(NativeBuildPageTest, EveryCommandAndWriteRefusesWithoutAUsableProjectFolder) {
  Write(build.Child("..").Child("www").Child("sentinel"), "s");
  Write(build.Child("www").Child("sentinel"), "s");
  const std::pair<std::string, std::string> cases[] = {
      {"", build.NativePath()},    {"..", build.NativePath()},
      {"a/b", build.NativePath()}, {"My App", ""},
      {"My App", "build dir"},     {"My App", build.NativePath() + "/none"}};
  for (const auto &[name, folder] : cases) {
    SCOPED_TRACE(name + " in " + folder);
    SetProject(name, folder);
    ChoosePlatform("Android");
    messages.clear();
    window->PushButton1->Pressed();
    window->pbPreCompileProject->Pressed();
    window->pbRunApp->Pressed();
    window->pbBuildApp->Pressed();
    window->pbBundleApp->Pressed();
    window->btnSaveConfig->Pressed();
    EXPECT_EQ(messages, std::vector<std::string>(6, kNotSet));
  }
  ::testing::RunLoopFor(300);
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(page->Shell());
  EXPECT_TRUE(build.Child("www").Child("sentinel").Exists());
  EXPECT_TRUE(build.Parent().Child("www").Child("sentinel").Exists());
}

TEST_F(NativeBuildPageTest, PreCompileWaitsForTheCreationThenFillsWwwWithCordovaFlagOnlyAround) {
  ::testing::ScopedEnv slow{"STANDIN_SLEEP", std::string("1")};
  SetProject("My App", build.NativePath());
  window->chkPlatforms1->SetValue(false);
  window->ApplicationName->SetText("My App");
  window->ApplicationDescription->SetText("Desc & more");
  int generated = 0;
  bool flagDuring = false;
  page->GenerateWebApp = [&](const FolderItem &www) {
    ++generated;
    flagDuring = page->BuildCordova;
    Write(www.Child("index.html"), "<script src=\"cordova.js\"></script>");
    return true;
  };
  window->pbPreCompileProject->Pressed();
  EXPECT_TRUE(page->PreCompileWaiting());
  window->pbPreCompileProject->Pressed(); // ignored while the project is being made
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return generated > 0; }, 30000)) << Output();
  ::testing::RunLoopFor(300);
  EXPECT_EQ(generated, 1);
  EXPECT_TRUE(flagDuring);
  EXPECT_FALSE(page->BuildCordova);
  const std::string index = platform::ReadFileBytes(P().Child("www").Child("index.html"));
  EXPECT_NE(index.find("cordova.js"), std::string::npos);
  const std::string config = platform::ReadFileBytes(P().Child("config.xml"));
  EXPECT_NE(config.find("<description>Desc &amp; more</description>"), std::string::npos);
  EXPECT_NE(config.find("version=\"1.0.0\""), std::string::npos);
  size_t creates = 0;
  for (const auto &c : Calls())
    creates += !c.Args.empty() && c.Args[0] == "create";
  EXPECT_EQ(creates, 1u);
}

TEST_F(NativeBuildPageTest, AFailedCreateFromGenerateIsReported) {
  ::testing::ScopedEnv fail{"STANDIN_EXIT", std::string("1")};
  SetProject("My App", build.NativePath());
  window->PushButton1->Pressed();
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !messages.empty(); }, 20000));
  ::testing::RunLoopFor(300);
  EXPECT_EQ(messages, std::vector<std::string>{
                          "The native project could not be created; see the build output."});
  EXPECT_FALSE(page->Creating());
  EXPECT_EQ(Calls().size(), 1u); // nothing was added to a project that is not there
}

TEST_F(NativeBuildPageTest, PreCompileAfterAFailedCreationRefusesAndEmptiesNothing) {
  ::testing::ScopedEnv fail{"STANDIN_EXIT", std::string("1")};
  SetProject("My App", build.NativePath());
  Write(build.Child("www").Child("sentinel"), "s");
  bool generated = false;
  page->GenerateWebApp = [&](const FolderItem &) { return generated = true; };
  window->pbPreCompileProject->Pressed();
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !page->PreCompileWaiting(); }, 20000));
  EXPECT_FALSE(generated);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "The native project could not be created; see the build output.");
  EXPECT_TRUE(build.Child("www").Child("sentinel").Exists());
}

// A generation that fails has told the user itself (the window's generator does); the page adds
// nothing and leaves config.xml unstamped. With no generator at all the page tells, and "www"
// keeps what it held.
TEST_F(NativeBuildPageTest, PreCompileStopsAfterAFailedOrImpossibleGeneration) {
  SetProject("My App", build.NativePath());
  MakeProject();
  Write(P().Child("www").Child("old.txt"), "old");
  const std::string config = platform::ReadFileBytes(P().Child("config.xml"));
  window->ApplicationDescription->SetText("changed");
  int generated = 0;
  page->GenerateWebApp = [&](const FolderItem &) {
    ++generated;
    return false;
  };
  window->pbPreCompileProject->Pressed();
  EXPECT_EQ(generated, 1);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ(platform::ReadFileBytes(P().Child("config.xml")), config);

  Write(P().Child("www").Child("old.txt"), "old");
  page->GenerateWebApp = nullptr;
  window->pbPreCompileProject->Pressed();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("could not be generated"), std::string::npos) << messages[0];
  EXPECT_TRUE(P().Child("www").Child("old.txt").Exists());
  EXPECT_EQ(platform::ReadFileBytes(P().Child("config.xml")), config);
  EXPECT_FALSE(page->BuildCordova);
}

TEST_F(NativeBuildPageTest, RunAndBuildLinesPerPlatformAndReleaseRowInTheProject) {
  SetProject("My App", build.NativePath());
  MakeProject();
  const FolderItem android = P().Child("platforms").Child("android");
  Write(android.Child("build.gradle"),
        "a\ndefaultTargetSdkVersion=29\ndefaultCompileSdkVersion=29\nb=29\n");
  page->thVersions_UserInterfaceUpdate(" /opt/sdk ", "12.0.0");
  ChoosePlatform("Android");
  window->pbRunApp->Pressed();
  window->pmBuildRelease->SetSelectedRowIndex(1); // "--prod --release"
  window->pbBuildApp->Pressed();
  ChoosePlatform("Electron");
  window->pmBuildRelease->SetSelectedRowIndex(0);
  window->pbBuildApp->Pressed();
  window->pbRunApp->Pressed();
  ASSERT_TRUE(WaitForCalls(4)) << Output();
  const auto calls = Calls();
  const std::vector<std::vector<std::string>> expected = {
      {"run", "android"},
      {"build", "--prod", "--release", "android"},
      {"build", "--debug", "electron"},
      {"run", "electron"}};
  ASSERT_EQ(calls.size(), expected.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].Args, expected[i]);
    EXPECT_EQ(calls[i].Folder, P().NativePath());
  }
  EXPECT_EQ(platform::ReadFileBytes(android.Child("build.gradle")),
            "a\ndefaultTargetSdkVersion=30\ndefaultCompileSdkVersion=30\nb=29\n");
  EXPECT_EQ(platform::ReadFileBytes(android.Child("local.properties")), "sdk.dir=/opt/sdk\n");
  ASSERT_TRUE(::testing::RunLoopUntil(
      [&] { return window->lStatus->Text() == "Electron build finished"; }, 20000));
}

// Each platform's build ends with its own marker: a failed Electron build after a good Android
// one says so in the status line instead of keeping Android's text.
TEST_F(NativeBuildPageTest, EveryBuildEndsWithItsOwnPlatformsStatus) {
  SetProject("My App", build.NativePath());
  MakeProject();
  page->thVersions_UserInterfaceUpdate("/opt/sdk", "12.0.0");
  ::testing::ScopedEnv fail{"STANDIN_BUILD_FAIL", std::string("electron")};
  const std::pair<const char *, const char *> builds[] = {
      {"Android", "Android build finished"},
      {"Electron", "Electron build failed (exit status 1)"},
      {"Android", "Android build finished"}};
  for (const auto &[platformRow, status] : builds) {
    SCOPED_TRACE(platformRow);
    ChoosePlatform(platformRow);
    window->pbBuildApp->Pressed();
    ASSERT_TRUE(::testing::RunLoopUntil(
        [&, status = status] { return window->lStatus->Text() == status; }, 20000))
        << window->lStatus->Text();
  }
}

// Tests run as root, so no file is read-only to them: an entry of the wrong kind in a file's
// place, or a missing folder, makes the reads and writes fail instead.
TEST_F(NativeBuildPageTest, GradleFilesThatCannotBeReadOrReplacedStopTheBuildWithAMessage) {
  SetProject("My App", build.NativePath());
  MakeProject();
  const FolderItem android = P().Child("platforms").Child("android");
  page->thVersions_UserInterfaceUpdate("/opt/sdk", "12.0.0");
  ChoosePlatform("Android");
  const struct {
    const char *name;
    std::function<void()> make;
    std::function<void()> press;
  } cases[] = {
      {"build.gradle is a folder", [&] { android.Child("build.gradle").CreateFolderRecursive(); },
       [&] { window->pbBuildApp->Pressed(); }},
      {"local.properties is a folder",
       [&] {
         Write(android.Child("build.gradle"), "defaultTargetSdkVersion=29\n");
         android.Child("local.properties").CreateFolderRecursive();
       },
       [&] { window->pbBuildApp->Pressed(); }},
      {"bundle, local.properties is a folder",
       [&] { android.Child("local.properties").CreateFolderRecursive(); },
       [&] { window->pbBundleApp->Pressed(); }},
      {"no android folder to write local.properties into", [] {},
       [&] { window->pbBuildApp->Pressed(); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    if (android.Exists())
      android.RemoveRecursive();
    c.make();
    messages.clear();
    c.press();
    EXPECT_EQ(messages, std::vector<std::string>{"The file could not be written."});
  }
  // A run afterwards is the first line the shell ever got: none of the above wrote one.
  window->pbRunApp->Pressed();
  ASSERT_TRUE(WaitForCalls(1)) << Output();
  ::testing::RunLoopFor(300);
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Args, (std::vector<std::string>{"run", "android"}));
  EXPECT_NE(window->lStatus->Text(), "Android build finished");
}

TEST_F(NativeBuildPageTest, BundleRunsGradlewInTheAndroidFolderAndReportsItsStatus) {
  SetProject("My App", build.NativePath());
  MakeProject();
  const FolderItem android = P().Child("platforms").Child("android");
  android.CreateFolderRecursive();
  FolderItem(bin).Child("gradlew").CopyTo(android.Child("gradlew"));
  ChoosePlatform("Android");
  ::testing::ScopedEnv fail{"STANDIN_EXIT", std::string("3")};
  window->pbBundleApp->Pressed();
  ASSERT_TRUE(WaitForCalls(1));
  EXPECT_EQ(Calls()[0].Program, "gradlew");
  EXPECT_EQ(Calls()[0].Args, std::vector<std::string>{"bundle"});
  EXPECT_EQ(Calls()[0].Folder, android.NativePath());
  EXPECT_FALSE(android.Child("build.gradle").Exists());
  ASSERT_TRUE(::testing::RunLoopUntil(
      [&] { return window->lStatus->Text() == "Android build failed (exit status 3)"; }, 20000));
}

TEST_F(NativeBuildPageTest, MissingCordovaWritesNothingAndMissingAndroidToolsAreNamed) {
  SetProject("My App", build.NativePath());
  MakeProject();
  FolderItem(bin).Child("cordova").Remove();
  ChoosePlatform("Android");
  window->pbRunApp->Pressed();
  EXPECT_NE(Output().find("Not found: Cordova"), std::string::npos);
  EXPECT_FALSE(page->Shell());
  // With cordova back, a probe that found no Java, Gradle or SDK names them and runs anyway.
  WriteStandIns(tools.Item());
  page->JavaVersion = page->GradleVersion = "";
  page->thVersions_UserInterfaceUpdate("", "12.0.0");
  window->pbRunApp->Pressed();
  for (const char *tool : {"Not found: Java", "Not found: Gradle", "Not found: Android SDK"})
    EXPECT_NE(Output().find(tool), std::string::npos) << tool;
  ASSERT_TRUE(WaitForCalls(1));
}

// The probe's values are the window's own (the top bar's builder switch reads them).
TEST_F(NativeBuildPageTest, ProbeShowsVersionsAndTheWindowReadsTheSameValues) {
  const FolderItem sdkFolder = tools.Item().Child("sdk");
  sdkFolder.Child("platform-tools").CreateFolderRecursive();
  ::testing::ScopedEnv sdk{"ANDROID_SDK_ROOT", sdkFolder.NativePath()};
  ::testing::ScopedEnv home2{"ANDROID_HOME", std::nullopt};
  ASSERT_NO_FATAL_FAILURE(Probe());
  EXPECT_EQ(window->lblCordovaVersion->Text(), "JS Compiler Version: 12.0.0\n");
  EXPECT_EQ(window->lblAndroidSDKPath->Text(), "Android SDK Path: " + sdkFolder.NativePath());
  EXPECT_FALSE(window->plaFrameworksRequired->Visible());
  EXPECT_EQ(window->AndroidPath, sdkFolder.NativePath());
  EXPECT_EQ(window->CordovaVersion, "12.0.0\n");
  // No cordova, an SDK folder without its tools and a hanging gradle: the labels still come,
  // the placard shows.
  FolderItem(bin).Child("cordova").Remove();
  sdkFolder.Child("platform-tools").RemoveRecursive();
  ::testing::ScopedEnv hang{"STANDIN_GRADLE_HANG", std::string("1")};
  page->ProbeTimeoutMs = 300;
  page->StartToolProbe();
  ASSERT_TRUE(::testing::RunLoopUntil(
      [&] { return window->lblCordovaVersion->Text() == "JS Compiler Version: "; }, 20000));
  EXPECT_TRUE(window->plaFrameworksRequired->Visible());
  EXPECT_EQ(page->GradleVersion, "");
  EXPECT_EQ(window->lblAndroidSDKPath->Text(), "Android SDK Path: ");
  EXPECT_EQ(window->AndroidPath, "");
  EXPECT_EQ(window->CordovaVersion, "");
}

// Cordova where the dependency window installs it, for this user under ~/.local, on a desktop
// whose PATH lacks ~/.local/bin: the probe shows it, no placard asks for it, and the project is
// created with it.
TEST_F(NativeBuildPageTest, CordovaInstalledForTheUserIsFoundWithoutItsFolderOnThePath) {
  const FolderItem userBin = home.Item().Child(".local").Child("bin");
  userBin.CreateFolderRecursive();
  const FolderItem cordova = userBin.Child("cordova");
  platform::WriteFileAtomically(cordova, platform::ReadFileBytes(FolderItem(bin).Child("cordova")));
  ::chmod(cordova.NativePath().c_str(), 0755);
  ::testing::ScopedEnv desktopPath{"PATH", std::string("/usr/bin:/bin")};
  ASSERT_EQ(platform::FindProgram("cordova"), "");

  ASSERT_NO_FATAL_FAILURE(Probe());
  EXPECT_EQ(window->lblCordovaVersion->Text(), "JS Compiler Version: 12.0.0\n");
  EXPECT_EQ(window->CordovaVersion, "12.0.0\n");
  EXPECT_EQ(window->lblRequiredDependencies->Text().find("Cordova"), std::string::npos)
      << window->lblRequiredDependencies->Text();

  SetProject("My App", build.NativePath());
  window->chkPlatforms1->SetValue(false);
  window->PushButton1->Pressed();
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !page->Creating(); }, 30000)) << Output();
  EXPECT_EQ(Output().find("Not found: Cordova"), std::string::npos) << Output();
  const auto calls = Calls();
  ASSERT_GE(calls.size(), 2u) << Output();
  EXPECT_EQ(calls[0].Args, (std::vector<std::string>{"-v"}));
  EXPECT_EQ(calls[1].Args,
            (std::vector<std::string>{"create", "My App", "com.example.app", "My App"}));
  EXPECT_TRUE(P().Child("config.xml").Exists()) << Output();
  EXPECT_TRUE(messages.empty()) << messages[0];
}

// The placard names what is missing. Without Cordova it covers the build controls; with Cordova
// and no SDK it leaves every control that Electron's build needs (and the output) uncovered.
TEST_F(NativeBuildPageTest, PlacardNamesWhatIsMissingAndCoversOnlyWhatCannotWork) {
  window->SetBounds(20, 20, 1518, 910);
  window->Show();
  window->TabPanel2->SetSelectedPanelIndex(2);
  ASSERT_TRUE(platform::testing::WaitForLayout(*window, 1518, 910));
  auto overlaps = [](const platform::DesktopUIControl &a, const platform::DesktopUIControl &b) {
    return a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width() &&
           a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
  };
  const std::vector<platform::DesktopUIControl *> electronControls = {
      window->OutputArea.get(),  window->InputField.get(),
      window->PushButton1.get(), window->pbPreCompileProject.get(),
      window->cmbPlatform.get(), window->pmBuildRelease.get(),
      window->pbRunApp.get(),    window->pbBuildApp.get()};
  const struct {
    const char *sdk, *cordova;
    bool shown, coversElectron;
    const char *names;
  } cases[] = {
      {"", "", true, true, "Cordova and the Android SDK were not found."},
      {"/opt/sdk", "", true, true, "Cordova was not found."},
      {"/opt/sdk", "bash: cordova: command not found", true, true, "Cordova was not found."},
      {"", "12.0.0", true, false, "The Android SDK was not found."},
      {"/opt/sdk", "12.0.0", false, false, ""}};
  auto &placard = *window->plaFrameworksRequired;
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.sdk) + " / " + c.cordova);
    page->thVersions_UserInterfaceUpdate(c.sdk, c.cordova);
    ::testing::RunLoopFor(100);
    ASSERT_EQ(placard.Visible(), c.shown);
    if (!c.shown)
      continue;
    const std::string text = window->lblRequiredDependencies->Text();
    EXPECT_EQ(text.find(c.names), 0u) << text;
    EXPECT_NE(text.find("restart the IDE."), std::string::npos);
    for (auto *control : electronControls)
      EXPECT_EQ(overlaps(placard, *control), c.coversElectron) << control->Name();
    // Its notice and button stay inside it, on screen, and never reach the config editor.
    for (platform::DesktopUIControl *child :
         {static_cast<platform::DesktopUIControl *>(window->lblRequiredDependencies.get()),
          static_cast<platform::DesktopUIControl *>(window->cmdInstallBaseNecessities.get())}) {
      EXPECT_GE(child->Left(), placard.Left()) << child->Name();
      EXPECT_LE(child->Left() + child->Width(), placard.Left() + placard.Width()) << child->Name();
      EXPECT_GE(child->Top(), placard.Top()) << child->Name();
      EXPECT_LE(child->Top() + child->Height(), placard.Top() + placard.Height()) << child->Name();
      EXPECT_TRUE(platform::testing::IsOnScreen(*child))
          << child->Name() << " " << child->Left() << "," << child->Top() << " " << child->Width()
          << "x" << child->Height() << " in " << placard.Left() << "," << placard.Top() << " "
          << placard.Width() << "x" << placard.Height();
    }
    EXPECT_LE(placard.Left() + placard.Width(), window->codeConfigEditor->Left());
    if (const char *dir = std::getenv("ZS_TEST_SHOTS")) {
      ChoosePlatform("Electron");
      ::testing::RunLoopFor(300);
      platform::testing::WindowShot(*window)->Save(FolderItem(dir).Child(
          std::string("native-placard-") + (c.coversElectron ? "cordova" : "sdk") + ".png"));
    }
  }
}

TEST_F(NativeBuildPageTest, ReaderFillsThePageOnceAndLeavesTheProjectClean) {
  MakeProject();
  for (const char *p : {"a", "b"})
    P().Child("plugins").Child(p).CreateFolderRecursive();
  Write(P().Child("plugins").Child("fetch.json"), "{}");
  for (const char *p : {"android", "ios", "electron"})
    P().Child("platforms").Child(p).CreateFolderRecursive();
  window->lstAvailablePlugins->AddRow("a");
  window->chkPlatforms0->SetValue(false);
  window->chkPlatforms1->SetValue(false);
  dirty = false;
  SetProject("My App", build.NativePath());
  window->txtBuildDirectory->SetText("");
  window->txtBuildDirectory->SetText(build.NativePath());
  std::vector<std::string> inUse;
  for (int i = 0; i < window->lstPluginsInUse->RowCount(); ++i)
    inUse.push_back(window->lstPluginsInUse->CellTextAt(i, 0));
  EXPECT_EQ(inUse, (std::vector<std::string>{"a", "b"}));
  for (int i = 0; i < window->lstAvailablePlugins->RowCount(); ++i)
    EXPECT_NE(window->lstAvailablePlugins->CellTextAt(i, 0), "a");
  EXPECT_TRUE(window->chkPlatforms0->Value() && window->chkPlatforms1->Value() &&
              window->chkPlatforms2->Value());
  EXPECT_NE(window->codeConfigEditor->Text().find("<name>My App</name>"), std::string::npos);
  window->segCodeEditor->Pressed(0);
  window->cReloadConfigXML->MouseDown(1, 1);
  EXPECT_FALSE(dirty);
  window->codeConfigEditor->SetText("<widget/>"); // the user's edit is a change
  EXPECT_TRUE(dirty);
}

TEST_F(NativeBuildPageTest, SaveConfigReplacesOnlyAnExistingFileAndSaveVersionOnlyTheAttribute) {
  SetProject("My App", build.NativePath());
  window->codeConfigEditor->SetText("<widget/>");
  window->btnSaveConfig->Pressed(); // no project yet
  EXPECT_EQ(messages.back(), "The file could not be written.");
  EXPECT_EQ(window->codeConfigEditor->Text(), "<widget/>");
  MakeProject();
  window->codeConfigEditor->SetText("<widget version=\"1.0.0\"><name>X</name></widget>\n");
  window->btnSaveConfig->Pressed();
  EXPECT_EQ(messages.back(), "Config.xml Saved Successfully");
  const FolderItem config = P().Child("config.xml");
  EXPECT_EQ(platform::ReadFileBytes(config), "<widget version=\"1.0.0\"><name>X</name></widget>\n");
  window->txtAppVersion->SetText("2.0.1");
  page->SaveVersion();
  EXPECT_EQ(platform::ReadFileBytes(config), "<widget version=\"2.0.1\"><name>X</name></widget>\n");
  Write(config, "<widget version=\"1\"><name>");
  messages.clear();
  page->SaveVersion();
  EXPECT_EQ(messages,
            std::vector<std::string>{"config.xml could not be read; its version was not changed."});
  EXPECT_EQ(platform::ReadFileBytes(config), "<widget version=\"1\"><name>");
}

TEST_F(NativeBuildPageTest, CommandFieldTalksToOneBashThatRestartsAfterExit) {
  window->Show();
  ProcessEvents();
  auto type = [&](const std::string &line) {
    window->InputField->SetText(line);
    EXPECT_TRUE(window->InputField->KeyDown("Return"));
    EXPECT_EQ(window->InputField->Text(), "");
  };
  EXPECT_FALSE(window->InputField->KeyDown("a"));
  type("cd " + build.ShellPath());
  type("pwd");
  ASSERT_TRUE(WaitForOutput(build.NativePath() + "\n")) << Output();
  EXPECT_EQ(Output().find("cd "), std::string::npos); // no echo
  type("exit");
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !page->Shell()->IsRunning(); }));
  type("printf 'x\\342\\202'; sleep 0.6; printf '\\254y\\n'");
  ASSERT_TRUE(WaitForOutput("x\xE2\x82\xACy\n")) << Output();
  if (const char *dir = std::getenv("ZS_TEST_SHOTS")) {
    window->TabPanel2->SetSelectedPanelIndex(2);
    window->plaFrameworksRequired->SetVisible(false); // as once the probe found the tools
    ProcessEvents();
    platform::testing::WindowShot(*window)->Save(FolderItem(dir).Child("native-shell.png"));
  }
  EXPECT_EQ(page->Shell()->Starts(), 2);
}

TEST_F(NativeBuildPageTest, OutputKeepsItsEndWithinTheLimit) {
  page->OutputLimit = 1000;
  page->IssueCommand("for i in $(seq 1 500); do echo line$i; done", "");
  ASSERT_TRUE(WaitForOutput("line500\n"));
  EXPECT_LE(window->OutputArea->CharacterCount(), 1000);
  EXPECT_EQ(Output().find("line1\n"), std::string::npos);
}

// On screen, long output keeps its last line in view as lines come; the wheel and the keys
// scroll it, and once the user scrolled away to read, new lines leave the view where it is until
// it is brought back to the end.
TEST_F(NativeBuildPageTest, OutputFollowsItsEndUntilScrolledAwayAndScrollsByWheelAndKeys) {
  ASSERT_NO_FATAL_FAILURE(ShowPage(false));
  auto &area = *window->OutputArea;
  page->IssueCommand("for i in $(seq 1 3000); do echo line$i; done", "");
  ASSERT_TRUE(ShowsOutputEnd("line3000")) << area.VisibleText();
  // A wheel turn the toolkit takes while it still lays the flood out can be lost (as under a
  // real pointer); the user turns again.
  bool away = false;
  for (int turn = 0; turn < 40 && !away; ++turn) {
    platform::testing::MouseWheel(area, 100, 100, 0, -1);
    away = ::testing::RunLoopUntil([&] { return !area.ScrolledToEnd(); }, 100);
  }
  ASSERT_TRUE(away);
  ::testing::RunLoopFor(200);
  const std::string read = area.VisibleText();
  page->IssueCommand("echo more-output", "");
  ASSERT_TRUE(WaitForOutput("more-output\n"));
  ::testing::RunLoopFor(300);
  EXPECT_EQ(area.VisibleText(), read);
  EXPECT_FALSE(area.ScrolledToEnd());
  // Back to the end by the keys, and it follows again.
  area.SetFocus();
  platform::testing::PressKey(area, "End", "ctrl");
  ASSERT_TRUE(ShowsOutputEnd("more-output"));
  page->IssueCommand("for i in $(seq 1 300); do echo again$i; done", "");
  ASSERT_TRUE(ShowsOutputEnd("again300")) << area.VisibleText();
  platform::testing::PressKey(area, "Page_Up");
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return !area.ScrolledToEnd(); }, 5000));
  if (const char *dir = std::getenv("ZS_TEST_SHOTS"))
    platform::testing::WindowShot(*window)->Save(FolderItem(dir).Child("native-output.png"));
}

namespace {
// The line numbers of the lines "lineN" in text.
std::vector<int> LineNumbers(const std::string &text) {
  std::vector<int> out;
  for (const auto &line : platform::Split(text, "\n"))
    if (line.rfind("line", 0) == 0 && line.size() > 4)
      out.push_back(std::atoi(line.c_str() + 4));
  return out;
}
} // namespace

// The bar's slider, taken by the server's pointer as a user takes it, moves the view into the
// long output and away from its end; dragged to the bottom, the view shows the end and follows
// it again.
TEST_F(NativeBuildPageTest, OutputScrollsWhenItsScrollBarsSliderIsDragged) {
  ASSERT_TRUE(platform::testing::ScreenInputAvailable());
  ASSERT_NO_FATAL_FAILURE(ShowPage(false));
  auto &area = *window->OutputArea;
  page->IssueCommand("for i in $(seq 1 3000); do echo line$i; done", "");
  ASSERT_TRUE(ShowsOutputEnd("line3000")) << area.VisibleText();
  // The toolkit lays a flood out in the background: the bar's slider comes to rest small and
  // low, as for a view at the end of 3000 lines, once it has.
  platform::Rect slider, seen{-1, -1, -1, -1};
  const bool settled = ::testing::RunLoopUntil(
      [&] {
        ::testing::RunLoopFor(100);
        const bool same = platform::testing::VerticalScrollSlider(area, slider) &&
                          slider.Top == seen.Top && slider.Height == seen.Height;
        seen = slider;
        return same && slider.Top > area.Height() / 2 && slider.Height < area.Height() / 4;
      },
      20000);
  ASSERT_TRUE(settled) << slider.Top << "+" << slider.Height << " of " << area.Height();
  const int x = slider.Left + slider.Width / 2;
  ASSERT_TRUE(platform::testing::ServerPointerDrag(area, x, slider.Top + slider.Height / 2, area, x,
                                                   area.Height() / 2));
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !area.ScrolledToEnd(); }, 5000));
  // Half way down the bar shows lines from the middle of the output.
  const auto middle = LineNumbers(area.VisibleText());
  ASSERT_FALSE(middle.empty()) << area.VisibleText();
  EXPECT_GT(middle.front(), 500);
  EXPECT_LT(middle.back(), 2500);
  page->IssueCommand("echo more-output", "");
  ASSERT_TRUE(WaitForOutput("more-output\n"));
  ::testing::RunLoopFor(300);
  EXPECT_EQ(LineNumbers(area.VisibleText()), middle);

  ASSERT_TRUE(platform::testing::VerticalScrollSlider(area, slider));
  ASSERT_TRUE(platform::testing::ServerPointerDrag(area, x, slider.Top + slider.Height / 2, area, x,
                                                   area.Height() + 40));
  ASSERT_TRUE(ShowsOutputEnd("more-output")) << area.VisibleText();
  page->IssueCommand("for i in $(seq 1 300); do echo again$i; done", "");
  EXPECT_TRUE(ShowsOutputEnd("again300")) << area.VisibleText();
}

// While the placard says what is missing, a click on the output area where the placard leaves
// it free reaches the area as a user's click does (the focus and the caret where it was
// clicked); where the placard covers it (no Cordova: nothing of the page can run), the click
// lands on the placard and the area stays as it was.
TEST_F(NativeBuildPageTest, AClickOnTheOutputReachesItUnlessThePlacardCoversIt) {
  ASSERT_TRUE(platform::testing::ScreenInputAvailable());
  ASSERT_NO_FATAL_FAILURE(ShowPage(true));
  auto &area = *window->OutputArea;
  auto &placard = *window->plaFrameworksRequired;
  std::string text;
  for (int i = 0; i < 200; ++i)
    text += "abc\n";
  area.SetText(text);
  const struct {
    const char *sdk, *cordova;
    bool reaches;
  } cases[] = {{"", "12.0.0", true}, {"/opt/sdk", "", false}, {"", "", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.sdk) + " / " + c.cordova);
    page->thVersions_UserInterfaceUpdate(c.sdk, c.cordova);
    ::testing::RunLoopFor(200);
    ASSERT_TRUE(placard.Visible());
    window->InputField->SetFocus();
    area.SetSelStart(0);
    platform::testing::ProcessEvents();
    ASSERT_FALSE(area.HasFocus());
    // The middle of the area, or of the part of it that the placard covers.
    const int left = std::max(area.Left(), placard.Left()),
              right = std::min(area.Left() + area.Width(), placard.Left() + placard.Width()),
              top = std::max(area.Top(), placard.Top()),
              bottom = std::min(area.Top() + area.Height(), placard.Top() + placard.Height());
    const bool covered = left < right && top < bottom;
    ASSERT_EQ(covered, !c.reaches);
    const int x = covered ? (left + right) / 2 - area.Left() : area.Width() / 2;
    const int y = covered ? (top + bottom) / 2 - area.Top() : area.Height() / 2;
    platform::testing::ScreenClick(area, x, y);
    EXPECT_EQ(area.HasFocus(), c.reaches);
    if (c.reaches) {
      // Right of a line's text: the caret goes to that line's end.
      EXPECT_GT(area.SelStart(), 0);
      EXPECT_EQ(area.SelStart() % 4, 3) << area.SelStart();
    } else {
      EXPECT_EQ(area.SelStart(), 0);
    }
    if (const char *dir = std::getenv("ZS_TEST_SHOTS"))
      platform::testing::WindowShot(*window)->Save(FolderItem(dir).Child(
          std::string("native-placard-click-") + (c.reaches ? "free" : "covered") + ".png"));
  }
}

// The output is the tools' words, which no dictionary knows: the read-only area is not spell
// checked, so no red underline is drawn under them.
TEST_F(NativeBuildPageTest, TheOutputIsNotSpellChecked) {
  ASSERT_TRUE(platform::testing::ScreenInputAvailable());
  ASSERT_NO_FATAL_FAILURE(ShowPage(false));
  auto &area = *window->OutputArea;
  platform::testing::ScreenClick(*window->InputField, 20, 10);
  platform::testing::ScreenType("echo cordova-fetch NativeApp Thiss sentensse is mispeled");
  platform::testing::ScreenKey("Return");
  ASSERT_TRUE(WaitForOutput("cordova-fetch NativeApp Thiss sentensse is mispeled\n")) << Output();
  EXPECT_FALSE(area.ChecksSpellingNow());
  ::testing::RunLoopFor(300); // time for a checker to underline, if one were on
  auto shown = platform::testing::ControlOnScreen(area);
  ASSERT_TRUE(shown);
  int red = 0;
  for (int x = 0; x < shown->Width(); ++x)
    for (int y = 0; y < shown->Height(); ++y) {
      const platform::Color c = shown->PixelAt(x, y);
      red += c.Red > c.Green + 60 && c.Red > c.Blue + 60;
    }
  EXPECT_EQ(red, 0);
}

TEST_F(NativeBuildPageTest, AFloodIsShownInPiecesAndEndsWithTheLastOfIt) {
  page->OutputLimit = 3000;
  page->OutputChunk = 500;
  const struct {
    const char *name, *line; // printf format of line i
    bool ascii;
  } cases[] = {{"ascii", "line%d\\n", true},
               {"three-byte characters", "\\342\\202\\254%d\\n", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    window->OutputArea->SetText("older text\n");
    std::string full;
    for (int i = 1; i <= 2000; ++i) {
      char line[32];
      std::snprintf(line, sizeof line, c.ascii ? "line%d\n" : "\xE2\x82\xAC%d\n", i);
      full += line;
    }
    page->IssueCommand(std::string("for i in $(seq 1 2000); do printf '") + c.line + "' $i; done",
                       "");
    int most = 0;
    const bool ended = ::testing::RunLoopUntil(
        [&] {
          most = std::max(most, window->OutputArea->CharacterCount());
          const std::string shown = Output();
          return page->OutputWaiting() == 0 && shown.size() >= 2990 &&
                 full.compare(full.size() - shown.size(), shown.size(), shown) == 0;
        },
        20000);
    ASSERT_TRUE(ended) << Output().substr(0, 80);
    // Shown exactly as its end, the older text gone; never more than the limit meanwhile.
    if (c.ascii) {
      EXPECT_EQ(Output(), full.substr(full.size() - 3000));
    }
    EXPECT_LE(most, 3000);
    EXPECT_EQ(Output().find("older"), std::string::npos);
  }
}

TEST_F(NativeBuildPageTest, PluginsMoveSortedAndOnlyButtonsMarkTheProjectChanged) {
  auto &available = *window->lstAvailablePlugins;
  auto &inUse = *window->lstPluginsInUse;
  EXPECT_FALSE(window->pbAdd->Enabled());
  const int row = 110; // somewhere in the middle
  const std::string moved = available.CellTextAt(row, 0);
  const int before = available.RowCount();
  available.SetSelectedRowIndex(row);
  EXPECT_TRUE(window->pbAdd->Enabled());
  available.DoublePressed(row, 0);
  EXPECT_FALSE(dirty);
  ASSERT_EQ(inUse.RowCount(), 1);
  EXPECT_EQ(inUse.CellTextAt(0, 0), moved);
  EXPECT_EQ(available.RowCount(), before - 1);
  available.SetSelectedRowIndex(0);
  const std::string first = available.CellTextAt(0, 0);
  window->pbAdd->Pressed();
  EXPECT_TRUE(dirty);
  EXPECT_EQ(inUse.CellTextAt(0, 0), first); // sorted: "aerogear..." before "cordova..."
  window->pbAdd->Pressed();                 // nothing selected now: nothing happens
  EXPECT_EQ(inUse.RowCount(), 2);
  dirty = false;
  inUse.SetSelectedRowIndex(1);
  EXPECT_TRUE(window->pbRemove->Enabled());
  window->pbRemove->Pressed();
  EXPECT_TRUE(dirty);
  EXPECT_EQ(available.RowCount(), before - 1);
  for (int i = 1; i < available.RowCount(); ++i)
    ASSERT_LE(platform::CompareCI(available.CellTextAt(i - 1, 0), available.CellTextAt(i, 0)), 0);
  // The reset for another project puts the one left back, sorted, and marks nothing.
  dirty = false;
  window->codeConfigEditor->SetText("<widget/>");
  dirty = false;
  page->ResetForNewProject();
  EXPECT_EQ(inUse.RowCount(), 0);
  EXPECT_EQ(available.RowCount(), before);
  EXPECT_EQ(available.CellTextAt(0, 0), first);
  EXPECT_EQ(window->codeConfigEditor->Text(), "");
  EXPECT_EQ(page->buildProjectConfigXML, "");
  EXPECT_FALSE(window->btnSaveConfig->Enabled());
  EXPECT_FALSE(dirty);
}

TEST_F(NativeBuildPageTest, PlatformChoiceSetsButtonsNoticeAndPage) {
  struct Case {
    const char *text;
    bool run, build, bundle, simVisible, notice;
    int pageIndex;
  } cases[] = {{"Android", true, true, true, true, false, 1},
               {"iOS", false, false, false, true, true, 2},
               {"Electron", true, true, false, false, false, 3},
               {"Select a Platform", false, false, false, false, false, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    ChoosePlatform(c.text);
    EXPECT_EQ(window->pbRunApp->Enabled(), c.run);
    EXPECT_EQ(window->pbBuildApp->Enabled(), c.build);
    if (std::string(c.text) != "Electron") { // Electron leaves the bundle button as it was
      EXPECT_EQ(window->pbBundleApp->Enabled(), c.bundle);
    }
    EXPECT_EQ(window->pbSimulator->Visible(), c.simVisible);
    EXPECT_EQ(window->lblPlatformNotAvailable->Visible(), c.notice);
    EXPECT_EQ(window->ppPlatformBuilds->SelectedPanelIndex(), c.pageIndex);
  }
  // Typed text that is no row disables running and keeps the page.
  window->cmbPlatform->SetText("Windows");
  EXPECT_FALSE(window->pbRunApp->Enabled());
}

// The platform and release choosers are built 22 high and open 26 high on the toolkit's screen
// too, in their laid-out place; a later layout of the page keeps them so.
TEST_F(NativeBuildPageTest, TheTwoChoosersOpen26High) {
  const std::vector<platform::DesktopUIControl *> choosers = {window->cmbPlatform.get(),
                                                              window->pmBuildRelease.get()};
  for (auto *c : choosers)
    EXPECT_EQ(c->Height(), 22) << c->Name() << " before opening";
  window->SetBounds(20, 20, 1518, 910);
  window->Show();
  window->TabPanel2->SetSelectedPanelIndex(2);
  ASSERT_TRUE(platform::testing::WaitForLayout(*window, 1518, 910));
  for (const auto &[w, h] : {std::pair{1518, 910}, std::pair{1650, 980}}) {
    window->SetBounds(20, 20, w, h);
    ASSERT_TRUE(platform::testing::WaitForLayout(*window, w, h));
    for (auto *c : choosers) {
      SCOPED_TRACE(c->Name() + " at " + std::to_string(w));
      ASSERT_TRUE(platform::testing::IsOnScreen(*c));
      EXPECT_EQ(c->Height(), 26);
      EXPECT_EQ(c->Top(), 683);
      EXPECT_EQ(platform::testing::RenderControl(*c)->Height(), 26);
    }
  }
  if (const char *dir = std::getenv("ZS_TEST_SHOTS")) { // to look at the row by eye
    window->plaFrameworksRequired->SetVisible(false);
    ::testing::RunLoopFor(300);
    platform::testing::WindowShot(*window)->Save(FolderItem(dir).Child("native-choosers.png"));
  }
}

TEST_F(NativeBuildPageTest, PluginListsPaintGreyRowsAndABlueSelectedRow) {
  window->SetBounds(20, 20, 1518, 910);
  window->Show();
  window->TabPanel2->SetSelectedPanelIndex(2);
  window->lstAvailablePlugins->SetSelectedRowIndex(1);
  ProcessEvents();
  auto &list = *window->lstAvailablePlugins;
  const auto grey = platform::testing::Near(platform::Color::RGB(0xD1, 0xD7, 0xDF), 6);
  ASSERT_TRUE(platform::testing::WaitForPixels(list, grey, 2000));
  auto pic = platform::testing::RenderControl(list);
  const auto cell = list.CellBoundsAt(1, 0);
  // The selected row's gradient: 275AAF at its top, lighter down to 578FD3.
  const auto top = pic->PixelAt(cell.Left + cell.Width / 2, cell.Top + 1);
  const auto bottom = pic->PixelAt(cell.Left + cell.Width / 2, cell.Top + cell.Height - 2);
  EXPECT_TRUE(platform::testing::Near(platform::Color::RGB(0x27, 0x5A, 0xAF), 12)(top));
  EXPECT_TRUE(platform::testing::Near(platform::Color::RGB(0x57, 0x8F, 0xD3), 12)(bottom));
  if (const char *dir = std::getenv("ZS_TEST_SHOTS")) // to look at the page by eye
    platform::testing::WindowShot(*window)->Save(FolderItem(dir).Child("native-page.png"));
}

TEST_F(NativeBuildPageTest, AddPlgsWritesOneFilePerSucceedingPackageAndSkipsPaths) {
  ::testing::ScopedEnv fail{"STANDIN_NPM_FAIL", std::string("b")};
  for (const char *row : {"a* --variable X=1", "../x", "b", "-d"})
    window->lstPluginsInUse->AddRow(row);
  const FolderItem framework = home.Item().Child("framework");
  page->pbAdmin_AddPlugins_Pressed(framework);
  ASSERT_TRUE(::testing::RunLoopUntil(
      [&] { return !messages.empty() && messages.back() == "Done writing plugin list"; }, 20000));
  const FolderItem plugins = framework.Child("platforms").Child("cordova").Child("plugins");
  EXPECT_EQ(platform::ReadFileBytes(plugins.Child("a.json")), "{\"name\": \"a\"}\n");
  EXPECT_FALSE(plugins.Child("b.json").Exists());
  EXPECT_FALSE(framework.Child("platforms").Child("cordova").Child("x.json").Exists());
  EXPECT_NE(Output().find("Skipped (not a package name): ../x"), std::string::npos);
  EXPECT_NE(Output().find("Skipped (not a package name): -d"), std::string::npos);
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 2u);
  for (const auto &call : calls) // the name after "--": never one of npm's options
    EXPECT_EQ(std::vector<std::string>(call.Args.begin(), call.Args.end() - 1),
              (std::vector<std::string>{"view", "--json", "--"}));
  EXPECT_NE(Output().find("a 0\n"), std::string::npos);
}

TEST_F(NativeBuildPageTest, SigningReadsThePageWhileItLives) {
  SetProject("My App", build.NativePath());
  ChoosePlatform("Android");
  const auto fields = winGenerateSigned::CurrentNativeBuild();
  EXPECT_EQ(fields.BuildDirectory, build.NativePath());
  EXPECT_EQ(fields.AppName, "My App");
  EXPECT_EQ(fields.Platform, "Android");
  window.reset();
  EXPECT_EQ(winGenerateSigned::CurrentNativeBuild().AppName, "");
}
