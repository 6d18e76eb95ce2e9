// The native build page inside the real main window, with every part of the window installed as
// start-up installs them and stand-ins of the build tools first on the path: the pre-compile step
// generates the web app through the window's generator, a project save stamps the version into
// config.xml, a new project resets the page, the page speaks the window's language, and the
// page's outside addresses and tool windows open.
#include "mainwindow/integration/MainWindowIntegration.h"
#include "mainwindow/integration/NativeBuildWiring.h"
#include "mainwindow/native/NativeBuildPage.h"
#include "mainwindow/preview/PreviewWiring.h"

#include "editor/control/CodeEditField.h"
#include "generate/WebAppSettings.h"
#include "mainwindow/shell/ShellTestSupport.h"
#include "native/standins/StandIns.h"
#include "platform/core/Text.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BinaryStream.h"
#include "platform/sys/Timer.h"
#include "project/ProjectCommands.h"
#include "project/ProjectModel.h"
#include "wizards/WizardHost.h"

#include "mainwindow/shell/MainWindow.h"

namespace {

using platform::FolderItem;
using platform::ScriptedAnswers;

void Write(const FolderItem &f, const std::string &text) {
  f.Parent().CreateFolderRecursive();
  platform::WriteFileAtomically(f, text);
}

class NativeBuildWiring : public shell_testing::MainWindowFixture {
protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (IsSkipped())
      return;
    bin = WriteStandIns(tools.Item());
    path.emplace("PATH", bin + ":" + std::string(std::getenv("PATH")));
    // What start-up installs before the first window is made.
    InstallPreviewWiring();
    InstallNativeBuildPage();
    MainWindowIntegration::Install();
    // Messages are answered and kept; file choosers get what a test queued.
    ScriptedAnswers::SetStrict(false);
    ScriptedAnswers::SetResponder([this](const platform::AskedQuestion &q) {
      messages.push_back(q.Message);
      ScriptedAnswers::Answer ok;
      ok.Kind = ScriptedAnswers::Answer::Kinds::Button;
      return ok;
    });
    w = winMain();
    page = w->NativeBuild.get();
    build = dir.Item().Child("build dir");
    build.CreateFolderRecursive();
  }
  void TearDown() override {
    page = nullptr;
    w.reset();
    MainWindowFixture::TearDown();
  }
  FolderItem P() const { return build.Child("My App"); }
  // The window made again in German with these strings for its messages (a language is applied
  // only when all three of its files are there).
  void ReopenInGerman(const std::string &strings) {
    WriteLocalization("de-de", "main.controls.loc", "Localize(\"lblViews\", \"Ansichten\")");
    WriteLocalization("de-de", "main.menu.loc", "FileMenu=>&Datei");
    WriteLocalization("de-de", "main.strings.loc", strings);
    app->SetLanguage("de-de");
    ResetMainWindowForTesting();
    w = winMain();
    page = w->NativeBuild.get();
  }
  void MakeProject(const std::string &config) {
    w->txtAppName->SetText("My App");
    w->txtReverseDomain->SetText("com.example.app");
    w->txtBuildDirectory->SetText(build.NativePath());
    Write(P().Child("config.xml"), config);
    Write(P().Child("www").Child("old.txt"), "old");
    for (const char *platformName : {"android", "ios"}) // the ones ticked at start
      P().Child("platforms").Child(platformName).CreateFolderRecursive();
  }
  void WriteSettings(const std::string &text) {
    platform::WriteFileAtomically(app->FrameworkPath().Child("Studio.ini"), text);
  }
  // Runs action; counts the windows titled title that show meanwhile (each is closed at once).
  int ShownWhile(const std::string &title, const std::function<void()> &action) {
    int seen = 0;
    platform::Timer poll;
    poll.SetPeriod(30);
    poll.Action = [&] {
      for (const auto &window : platform::DesktopWindow::Windows())
        if (window->Visible() && window->Title() == title) {
          ++seen;
          window->Close();
        }
    };
    poll.SetRunMode(platform::Timer::RunModes::Multiple);
    action();
    ::testing::RunLoopUntil([&] { return seen > 0; }, 20000);
    ::testing::RunLoopFor(300); // a second one would show by now
    poll.SetRunMode(platform::Timer::RunModes::Off);
    return seen;
  }
  // Chooses "View Documentation" in list's contextual menu; the items the menu offered.
  std::vector<std::string> ViewDocumentation(platform::ListBox &list) {
    ScriptedAnswers::QueueMenuItem("View Documentation");
    list.ShowContextualMenu(5, 5);
    auto asked = ScriptedAnswers::LastAsked();
    return asked ? asked->Buttons : std::vector<std::string>();
  }

  ::testing::TempFolder tools;
  std::string bin;
  std::optional<::testing::ScopedEnv> path;
  std::shared_ptr<class winMain> w;
  NativeBuildPage *page = nullptr;
  FolderItem build;
  std::vector<std::string> messages;
};

const char *const kConfig = "<?xml version=\"1.0\"?>\n"
                            "<widget id=\"com.example.app\" version=\"1.0.0\">\n"
                            "    <name>My App</name>\n</widget>\n";

} // namespace

TEST_F(NativeBuildWiring, PreCompileFillsWwwFromTheWindowsGeneratorWithTheCordovaFooterOnlyThere) {
  ASSERT_NE(page, nullptr);
  WizardHost::Current()->AddNewView("home", "Page", "<p id=\"hello\">Hello native</p>", "", "",
                                    false);
  MakeProject(kConfig);
  w->pbPreCompileProject->Pressed();
  const FolderItem index = P().Child("www").Child("index.html");
  ASSERT_TRUE(index.Exists()) << (messages.empty() ? "" : messages.back());
  const std::string page1 = platform::ReadFileBytes(index);
  EXPECT_NE(page1.find("cordova.js"), std::string::npos);
  EXPECT_NE(page1.find("Hello native"), std::string::npos);
  EXPECT_FALSE(P().Child("www").Child("old.txt").Exists());
  EXPECT_TRUE(messages.empty()) << messages[0];
  // The flag was the generation's alone: the served app made next has the browser's footer.
  EXPECT_FALSE(page->BuildCordova);
  EXPECT_FALSE(w->AppSettings->BuildCordova);
  EXPECT_FALSE(w->BuildCordova);
  ASSERT_TRUE(w->LoadfromServer(false, {}, false, ""));
  const std::string served = platform::ReadFileBytes(app->HTDocs().Child("index.html"));
  EXPECT_NE(served.find("Hello native"), std::string::npos);
  EXPECT_EQ(served.find("cordova.js"), std::string::npos);
}

// A window without its served folder cannot make the app: the pre-compile says so in the window's
// language and stops there, leaving "www" and config.xml as they were.
TEST_F(NativeBuildWiring, PreCompileWithoutAServedFolderTellsAndTouchesNothing) {
  ReopenInGerman("WebAppNotGenerated=\"Kein Ordner zum Bauen.\"");
  ASSERT_NE(page, nullptr);
  WizardHost::Current()->AddNewView("home", "Page", "<p>Hello</p>", "", "", false);
  MakeProject(kConfig);
  w->ApplicationDescription->SetText("changed");
  w->UseServedFolder(FolderItem());
  w->pbPreCompileProject->Pressed();
  EXPECT_EQ(messages, std::vector<std::string>{"Kein Ordner zum Bauen."});
  EXPECT_TRUE(P().Child("www").Child("old.txt").Exists());
  EXPECT_FALSE(P().Child("www").Child("index.html").Exists());
  EXPECT_EQ(platform::ReadFileBytes(P().Child("config.xml")), kConfig);
  EXPECT_FALSE(page->BuildCordova);
  EXPECT_FALSE(w->AppSettings->BuildCordova);
}

TEST_F(NativeBuildWiring, SavingTheProjectStampsOnlyTheVersionOfConfigXml) {
  MakeProject(kConfig);
  WizardHost::Current()->AddNewView("home", "Page", "<p>x</p>", "", "", false);
  w->txtAppVersion->SetText("2.0.1");
  const FolderItem file = dir.Item().Child("native.zsp");
  ScriptedAnswers::QueueFile(file);
  w->Commands->mnuSaveProjectAs();
  ASSERT_TRUE(file.Exists());
  std::string expected = kConfig;
  expected.replace(expected.find("1.0.0"), 5, "2.0.1");
  EXPECT_EQ(platform::ReadFileBytes(P().Child("config.xml")), expected);
  // A malformed file stays as it is; the save itself still succeeds.
  Write(P().Child("config.xml"), "<widget version=\"1\"><name>");
  messages.clear();
  w->txtAppVersion->SetText("2.0.2");
  w->Commands->mnuSaveProject();
  EXPECT_EQ(platform::ReadFileBytes(P().Child("config.xml")), "<widget version=\"1\"><name>");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "config.xml could not be read; its version was not changed.");
  EXPECT_EQ(messages[1], "native.zsp was saved successfully.");
  EXPECT_FALSE(w->IsDirty());
}

TEST_F(NativeBuildWiring, ANewProjectPutsThePluginsBackAndEmptiesTheConfigEditor) {
  auto &available = *w->lstAvailablePlugins;
  auto &inUse = *w->lstPluginsInUse;
  const int before = available.RowCount();
  ASSERT_GT(before, 2);
  available.SetSelectedRowIndex(1);
  w->pbAdd->Pressed();
  inUse.AddRow("zz-own-plugin");
  w->codeConfigEditor->SetText("<widget/>");
  ASSERT_TRUE(w->btnSaveConfig->Enabled());
  w->Commands->ClearIDE(true); // what File > New Project does before the welcome window
  EXPECT_EQ(inUse.RowCount(), 0);
  EXPECT_EQ(available.RowCount(), before + 1);
  EXPECT_EQ(w->codeConfigEditor->Text(), "");
  EXPECT_EQ(page->buildProjectConfigXML, "");
  EXPECT_FALSE(w->btnSaveConfig->Enabled());
  EXPECT_FALSE(w->IsDirty());
  // The views pane's own reset still ran.
  EXPECT_GT(w->pmViewType->RowCount(), 0);
}

TEST_F(NativeBuildWiring, ThePageSpeaksTheWindowsLanguage) {
  platform::WriteTextFile(Localization().Child("languages.txt"),
                          "English|en-us\r\nDeutsch|de-de\r\n");
  ReopenInGerman("NativeProjectNotSet=\"Erst App-Namen und Build-Ordner setzen.\"");
  w->txtAppName->SetText("");
  w->PushButton1->Pressed();
  EXPECT_EQ(messages, std::vector<std::string>{"Erst App-Namen und Build-Ordner setzen."});
}

// The publisher's messages come in the window's language too: packaging an app with no name.
TEST_F(NativeBuildWiring, PackagingWithoutANameSaysSoInTheWindowsLanguage) {
  ReopenInGerman("NameBeforeBuild=\"Erst einen App-Namen.\"");
  const FolderItem served = dir.Item().Child("served");
  served.CreateFolderRecursive();
  w->UseServedFolder(served);
  w->ApplicationName->SetText("");
  ASSERT_TRUE(w->cSaveAppAsSingleInterface->MouseDown);
  w->cSaveAppAsSingleInterface->MouseDown(5, 5);
  EXPECT_EQ(messages, std::vector<std::string>{"Erst einen App-Namen."});
}

// Help > Language after the probe: the labels name the tools it found in the new words, not the
// placeholder of the language's files.
TEST_F(NativeBuildWiring, ALanguageChosenLaterKeepsTheToolsTheProbeFound) {
  platform::WriteTextFile(Localization().Child("languages.txt"), "English|en-us\nDeutsch|de-de\n");
  WriteLocalization("de-de", "main.controls.loc",
                    "Localize(\"lblCordovaVersion\", \"JS-Compiler: -\")\n"
                    "Localize(\"lblAndroidSDKPath\", \"Android-SDK: -\")");
  WriteLocalization("de-de", "main.menu.loc", "FileMenu=>&Datei");
  WriteLocalization("de-de", "main.strings.loc",
                    "CordovaVersion=\"JS-Compiler: \"\nAndroidSDKPath=\"Android-SDK: \"");
  const FolderItem sdk = tools.Item().Child("sdk");
  sdk.Child("cmdline-tools").CreateFolderRecursive();
  ::testing::ScopedEnv root{"ANDROID_SDK_ROOT", sdk.NativePath()};
  w->LoadLanguages();
  w->CordovaVersion.clear();
  page->StartToolProbe();
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !w->CordovaVersion.empty(); }, 20000));
  ASSERT_FALSE(w->AndroidPath.empty());
  auto languages = w->mnuLanguage();
  ASSERT_EQ(languages->Count(), 2u);
  languages->ItemAt(1)->Activate();
  EXPECT_EQ(w->lblCordovaVersion->Text(), "JS-Compiler: " + w->CordovaVersion);
  EXPECT_EQ(w->lblAndroidSDKPath->Text(), "Android-SDK: " + w->AndroidPath);
  EXPECT_FALSE(w->plaFrameworksRequired->Visible());
  // The menu bar is the run's one bar: back to English for the tests that follow.
  languages->ItemAt(0)->Activate();
  EXPECT_EQ(w->lblCordovaVersion->Text(), "JS Compiler Version: " + w->CordovaVersion);
}

TEST_F(NativeBuildWiring, ViewDocumentationOpensTheRegistryPageOfTheSelectedPackageOnly) {
  auto &inUse = *w->lstPluginsInUse;
  auto &available = *w->lstAvailablePlugins;
  inUse.AddRow("cordova-plugin-facebook4 --variable APP_ID=\"1\"");
  inUse.AddRow(" @scope/pkg x");
  // Nothing selected: the menu is offered, nothing opens.
  EXPECT_EQ(ViewDocumentation(inUse), std::vector<std::string>{"View Documentation"});
  EXPECT_TRUE(opened.empty());
  inUse.SetSelectedRowIndex(0);
  ViewDocumentation(inUse);
  inUse.SetSelectedRowIndex(1);
  ViewDocumentation(inUse);
  available.SetSelectedRowIndex(0);
  const std::string first = available.CellTextAt(0, 0);
  ViewDocumentation(available);
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "https://www.npmjs.com/package/cordova-plugin-facebook4",
                        "https://www.npmjs.com/package/%40scope%2Fpkg",
                        "https://www.npmjs.com/package/" + first.substr(0, first.find(' '))}));
  // The registry is a setting; only a web address opens.
  const struct {
    const char *registry, *expected;
  } cases[] = {
      {"http://127.0.0.1:1/reg/", "http://127.0.0.1:1/reg/package/cordova-plugin-facebook4"},
      {"file:///etc", nullptr},
      {"javascript:alert(1)//", nullptr}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.registry);
    WriteSettings(std::string("[Addresses]\nPackageRegistry=") + c.registry + "\n");
    opened.clear();
    inUse.SetSelectedRowIndex(0);
    ViewDocumentation(inUse);
    EXPECT_EQ(opened,
              c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{});
  }
}

TEST_F(NativeBuildWiring, InstallBaseNecessitiesOpensTheSetupPageThenTheDependencyTool) {
  std::vector<std::string> openedWhenShown;
  auto press = [&] {
    opened.clear();
    return ShownWhile("Platforms Dependency Installation Tool",
                      [&] { w->cmdInstallBaseNecessities->Pressed(); });
  };
  EXPECT_EQ(press(), 1);
  EXPECT_EQ(opened, std::vector<std::string>{"https://www.zentavo.com/setup/"});
  WriteSettings("[Addresses]\nSetupPage=http://127.0.0.1:1/setup\n");
  EXPECT_EQ(press(), 1);
  EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:1/setup"});
  WriteSettings("[Addresses]\nSetupPage=file:///etc/passwd\n");
  EXPECT_EQ(press(), 1); // the tool still opens
  EXPECT_TRUE(opened.empty());
}

TEST_F(NativeBuildWiring, EachOpenerOfThePageShowsItsWindowOnce) {
  const std::pair<const char *, platform::PushButton *> openers[] = {
      {"Add Custom Cordova Plugin", w->pbAddCustomPlugin.get()},
      {"Help Generator", w->btnWinHelper.get()},
      {"Zentavo Application Localization Tool", w->btnLocalizer.get()}};
  for (const auto &[title, button] : openers) {
    SCOPED_TRACE(title);
    EXPECT_EQ(ShownWhile(title, [button = button] { button->Pressed(); }), 1);
  }
}

// What the probe found is what the whole window knows: the builder switch of the top bar warns
// only about what is missing, and the placard names it too.
TEST_F(NativeBuildWiring, TheBuilderSwitchAndThePlacardReadWhatTheProbeFound) {
  const FolderItem sdk = tools.Item().Child("sdk");
  sdk.Child("cmdline-tools").CreateFolderRecursive();
  auto builderSwitch = w->FindControl("cSaveAppAsSingleInterface2");
  ASSERT_TRUE(builderSwitch && builderSwitch->MouseDown);
  const struct {
    std::optional<std::string> sdkRoot;
    std::vector<std::string> warning;
    bool placard;
  } cases[] = {
      {sdk.NativePath(), {}, false},
      {dir.Item().NativePath(), // a folder, but no SDK in it
       {"Android SDK was not found. Check your installation and environment paths. You will not "
        "be able to compile native applications without this dependency."},
       true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.sdkRoot.value_or("-"));
    ::testing::ScopedEnv root{"ANDROID_SDK_ROOT", c.sdkRoot};
    ::testing::ScopedEnv home{"ANDROID_HOME", std::nullopt};
    w->CordovaVersion.clear();
    page->StartToolProbe();
    ASSERT_TRUE(::testing::RunLoopUntil([&] { return !w->CordovaVersion.empty(); }, 20000));
    messages.clear();
    builderSwitch->MouseDown(1, 1);
    EXPECT_EQ(messages, c.warning);
    EXPECT_EQ(w->plaFrameworksRequired->Visible(), c.placard);
    if (c.placard) {
      EXPECT_EQ(w->lblRequiredDependencies->Text().find("The Android SDK was not found."), 0u)
          << w->lblRequiredDependencies->Text();
      // An Android build says so in the output, as it does for the other tools.
      MakeProject(kConfig);
      w->cmbPlatform->SetSelectedRowIndex(1);
      ASSERT_EQ(w->cmbPlatform->SelectedRowValue(), "Android");
      w->pbBuildApp->Pressed();
      EXPECT_NE(w->OutputArea->Text().find("Not found: Android SDK"), std::string::npos)
          << w->OutputArea->Text();
    }
  }
}

// cordova-electron's install fails where it cannot download its binary: the page runs every add
// anyway, tells the user, and never takes the half-made folder as finished; once the failing add
// goes through, Pre-Compile adds only what was missing and fills the project.
TEST_F(NativeBuildWiring, ASecondPlatformThatFailsIsToldAndTheHalfMadeProjectIsNeverFilled) {
  WizardHost::Current()->AddNewView("home", "Page", "<p>Hello native</p>", "", "", false);
  w->txtAppName->SetText("My App");
  w->txtReverseDomain->SetText("com.example.app");
  w->txtBuildDirectory->SetText(build.NativePath());
  w->chkPlatforms0->SetValue(true);
  w->chkPlatforms1->SetValue(false);
  w->chkPlatforms2->SetValue(true);
  w->lstPluginsInUse->AddRow("cordova-plugin-device");
  w->lstPluginsInUse->AddRow("cordova-plugin-camera");
  auto adds = [&] {
    std::vector<std::vector<std::string>> out;
    for (const auto &c : ReadStandInCalls(tools.Item()))
      if (!c.Args.empty() && c.Args[0] != "-v")
        out.push_back(c.Args);
    return out;
  };
  const FolderItem index = P().Child("www").Child("index.html");
  const std::string incomplete =
      "The native project is not complete; missing: electron. See the build output.";
  {
    ::testing::ScopedEnv fail{"STANDIN_PLATFORM_FAIL", std::string("electron")};
    w->PushButton1->Pressed();
    ASSERT_TRUE(::testing::RunLoopUntil([&] { return !messages.empty(); }, 30000));
    EXPECT_EQ(messages, std::vector<std::string>{incomplete});
    EXPECT_EQ(adds(), (std::vector<std::vector<std::string>>{
                          {"create", "My App", "com.example.app", "My App"},
                          {"platform", "add", "android"},
                          {"platform", "add", "electron"},
                          {"plugin", "add", "cordova-plugin-device"},
                          {"plugin", "add", "cordova-plugin-camera"}}));
    const std::string output = w->OutputArea->Text();
    EXPECT_NE(output.find("Failed to fetch platform cordova-electron"), std::string::npos);
    EXPECT_NE(output.find("Failed (exit status 1): cordova platform add 'electron'"),
              std::string::npos)
        << output;
    for (const char *plugin : {"cordova-plugin-device", "cordova-plugin-camera"})
      EXPECT_TRUE(P().Child("plugins").Child(plugin).IsFolder()) << plugin;
    // Pre-Compile on the half-made folder tries the missing add again, alone, and fills nothing.
    messages.clear();
    w->pbPreCompileProject->Pressed();
    ASSERT_TRUE(::testing::RunLoopUntil([&] { return !messages.empty(); }, 30000));
    EXPECT_EQ(messages, std::vector<std::string>{incomplete});
    EXPECT_EQ(adds().size(), 6u);
    EXPECT_EQ(adds().back(), (std::vector<std::string>{"platform", "add", "electron"}));
    EXPECT_FALSE(index.Exists());
  }
  // The tool works again (the shell keeps the environment it started with).
  w->InputField->SetText("unset STANDIN_PLATFORM_FAIL");
  ASSERT_TRUE(w->InputField->KeyDown("Return"));
  messages.clear();
  w->pbPreCompileProject->Pressed();
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return index.Exists(); }, 30000))
      << (messages.empty() ? "" : messages[0]);
  EXPECT_EQ(adds().size(), 7u);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_NE(platform::ReadFileBytes(index).find("Hello native"), std::string::npos);
  // The editor shows the file as it is now, stamped with the app's details.
  EXPECT_EQ(w->codeConfigEditor->Text(), platform::ReadFileBytes(P().Child("config.xml")));
}

// Rows the page reads from a project (here the plug-in folders of an existing native project)
// get the check that typed rows get: those that are not a plug-in with its options never reach
// cordova, whatever list they came from.
TEST_F(NativeBuildWiring, PluginRowsReadFromAProjectAreCheckedBeforeTheyReachCordova) {
  const std::vector<std::string> hostile = {"--searchpath", "-d", "cordova-plugin-x;touch pwned"};
  const FolderItem old = build.Child("Old App");
  Write(old.Child("config.xml"), kConfig);
  for (const auto &name : hostile)
    old.Child("plugins").Child(name).CreateFolderRecursive();
  old.Child("plugins").Child("cordova-plugin-device").CreateFolderRecursive();
  w->txtAppName->SetText("Old App");
  w->txtReverseDomain->SetText("com.example.app");
  w->txtBuildDirectory->SetText(build.NativePath());
  std::vector<std::string> loaded;
  for (int i = 0; i < w->lstPluginsInUse->RowCount(); ++i)
    loaded.push_back(w->lstPluginsInUse->CellTextAt(i, 0));
  ASSERT_EQ(loaded.size(), 4u) << platform::Join(loaded, "|");
  // A new project made with the rows the page read.
  w->txtAppName->SetText("My App");
  w->chkPlatforms0->SetValue(false);
  w->chkPlatforms1->SetValue(false);
  w->PushButton1->Pressed();
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !page->Creating(); }, 30000));
  std::vector<std::vector<std::string>> pluginAdds;
  for (const auto &c : ReadStandInCalls(tools.Item()))
    if (c.Args.size() > 1 && c.Args[0] == "plugin")
      pluginAdds.push_back(c.Args);
  EXPECT_EQ(pluginAdds,
            (std::vector<std::vector<std::string>>{{"plugin", "add", "cordova-plugin-device"}}));
  for (const auto &row : hostile)
    EXPECT_NE(w->OutputArea->Text().find("left out (not a plug-in with its options): " + row),
              std::string::npos)
        << row;
  EXPECT_FALSE(P().Child("pwned").Exists());
  EXPECT_TRUE(messages.empty()) << messages[0];
}

// The plug-ins in use are in the saved project and come back when it is opened again, each
// taken out of the available list; the native project the settings name adds only the plug-ins
// that are not listed yet, so none shows twice and a row keeps its options.
TEST_F(NativeBuildWiring, PluginsInUseSurviveSaveAndOpenAlongsideTheNativeProjectsOwn) {
  auto &available = *w->lstAvailablePlugins;
  auto &inUse = *w->lstPluginsInUse;
  auto availableRow = [&](const std::string &name) {
    for (int i = 0; i < available.RowCount(); ++i)
      if (available.CellTextAt(i, 0) == name)
        return i;
    return -1;
  };
  auto rows = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < inUse.RowCount(); ++i)
      out.push_back(inUse.CellTextAt(i, 0));
    return out;
  };
  const int before = available.RowCount();
  w->ApplicationName->SetText("My App");
  w->NativeBuildDirectory->SetText(build.NativePath());
  ASSERT_EQ(w->txtBuildDirectory->Text(), build.NativePath());
  for (const char *name : {"cordova-plugin-file", "cordova-plugin-camera"}) {
    available.SetSelectedRowIndex(availableRow(name));
    ASSERT_GE(available.SelectedRowIndex(), 0) << name;
    w->pbAdd->Pressed();
  }
  inUse.AddRow("zz-own-plugin --variable KEY=\"a b\""); // as the custom plug-in dialog adds it
  const std::vector<std::string> saved = rows();
  ASSERT_EQ(saved.size(), 3u);
  WizardHost::Current()->AddNewView("home", "Page", "<p>x</p>", "", "", false);
  const FolderItem file = dir.Item().Child("plugins.app_project");
  ScriptedAnswers::QueueFile(file);
  w->Commands->mnuSaveProjectAs();
  ASSERT_FALSE(w->IsDirty());
  messages.clear();

  // Created since: the native project holds one of them and one of its own.
  Write(P().Child("config.xml"), kConfig);
  for (const char *name : {"cordova-plugin-camera", "cordova-plugin-device"})
    P().Child("plugins").Child(name).CreateFolderRecursive();
  w->Commands->ClearIDE(true);
  ASSERT_TRUE(rows().empty());
  ASSERT_EQ(available.RowCount(), before + 1); // the own row is offered from now on

  w->Commands->mnuOpenProjectByName(file.NativePath());
  std::vector<std::string> expected = saved;
  expected.push_back("cordova-plugin-device");
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(available.RowCount(), before - 3);
  for (const char *name : {"cordova-plugin-file", "cordova-plugin-camera", "cordova-plugin-device"})
    EXPECT_LT(availableRow(name), 0) << name;
  EXPECT_FALSE(w->IsDirty());
  EXPECT_TRUE(messages.empty()) << messages[0];
}
