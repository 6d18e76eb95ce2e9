/*
 * Drives the five installer windows from button press to outcome, with a loopback HTTPS server as
 * the download source and recording stubs in place of the system's install commands. The fixture
 * prepares the served files once for the suite, then gives each test its own home, stubs, settings
 * and scripted dialog answers. A typical test edits the settings, hands them over with Apply,
 * ticks the box and presses the button through Install. It then turns the event loop until an
 * expected dialog text turns up. What ran is judged by the argument vectors the stubs recorded, so
 * a changed quoting, order or option shows as a mismatch.
 */
#include "dependencies/InstallerWindow.h"

#include <gtest/gtest.h>

#include <fstream>

#include "dependencies/DependencyTestSupport.h"
#include "dependencies/winAndroidStudio.h"
#include "dependencies/winCordova.h"
#include "dependencies/winJavaSDK.h"
#include "dependencies/winNodeJS.h"
#include "dependencies/winXCode.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextArea.h"
#include "platform/io/SHA256.h"
#include "platform/net/URLConnection.h"
#include "testing/LoopbackHTTPS.h"

namespace {

using platform::FolderItem;
using platform::ScriptedAnswers;
using Calls = std::vector<std::vector<std::string>>;

// The leading "/" lets the path stand as the path part of an address; where it names a file below
// the server's root folder, substr(1) takes the slash off first.
const std::string kStudioPath =
    "/dependencies/AS-2021.3.1.17/android-studio-2021.3.1.17-linux.tar.gz";
const std::string kJdkPath = "/dependencies/JDK-11.016.1/jdk-11.0.16.1_linux-x64_bin.deb";

// Creates missing parent folders first, since opening an ofstream does not make them. The stream
// is a temporary, so it is flushed and closed at the end of its statement and the content can be
// read or hashed right afterwards.
void WriteFile(const FolderItem &f, const std::string &content) {
  f.Parent().CreateFolderRecursive();
  std::ofstream(f.NativePath(), std::ios::binary) << content;
}

class InstallerTest : public ::testing::Test {
protected:
  // Runs once for the whole suite, because both servers and the packed archive are only read by
  // the tests. A test that changed a served file would change it for the tests after it.
  static void SetUpTestSuite() {
    ::testing::InitRuntimeOnce();
    server = new ::testing::LoopbackHTTPS();
    selfSigned = new ::testing::LoopbackHTTPS(true);
    // The second server offers the same file name with other content, so a download wrongly
    // accepted from it would also differ from the expected digest.
    WriteFile(selfSigned->Root().Child("node.deb"), "a package from elsewhere");
    const FolderItem root = server->Root().Item();
    WriteFile(root.Child("node.deb"), "a Debian package of Node.js");
    WriteFile(root.Child(kJdkPath.substr(1)), "a Debian package of the JDK");
    WriteFile(root.Child("$(id).tar.gz"), "not really an archive");
    // A studio archive whose launcher leaves a mark beside the unpacked folder.
    ::testing::TempFolder build;
    // The script derives its mark from its own path: started as
    // /h/setup/android-studio/bin/studio.sh, the %-expansion strips the known ending and leaves
    // /h/setup, so the mark is /h/setup/studio-started. This works only when the launcher is
    // started by a path with that ending.
    WriteFile(build.Child("android-studio/bin/studio.sh"),
              "#!/bin/sh\n: > \"${0%/android-studio/bin/studio.sh}/studio-started\"\n");
    ::chmod(build.Child("android-studio/bin/studio.sh").NativePath().c_str(), 0755);
    root.Child(kStudioPath.substr(1)).Parent().CreateFolderRecursive();
    platform::Shell tar;
    // With -C the members are stored as android-studio/..., free of the temporary folder's path,
    // so they unpack directly below the setup folder.
    tar.Execute({"tar", "-czf", root.Child(kStudioPath.substr(1)).NativePath(), "-C", build.Path(),
                 "android-studio"});
    ASSERT_EQ(tar.ExitCode(), 0) << tar.Result();
  }
  static void TearDownTestSuite() {
    delete server;
    delete selfSigned;
    server = selfSigned = nullptr;
  }
  // Hashes the served file at run time. A fixed digest would not do for the studio archive, which
  // is packed anew for each run and carries the file times of that run.
  static std::string Digest(const std::string &path) {
    return platform::SHA256::OfFile(server->Root().Child(path.substr(1)));
  }

  // Puts the default case in place: a user who answers Yes, is not root (id 1000) and downloads
  // from the loopback server. Tests change single fields from there. "tar" is not among the stubs,
  // so archives are really unpacked unless a test adds it.
  void SetUp() override {
    platform::testing::PrepareToolkitForTests();
    ScriptedAnswers::Reset();
    ScriptedAnswers::SetStrict(true);
    deptest::AnswerEverything("Yes");
    for (const char *tool : {"pkexec", "apt-get", "npm", "xdg-open"})
      stubs.Recording(tool);
    settings.CAFile = server->CAFile();
    settings.DownloadServer = server->URL();
    settings.EffectiveUserId = 1000;
    settings.ConnectTimeout = 10;
    settings.StallTimeout = 10;
    Apply();
  }
  // Closes the toolkit's listed windows first, then those in made that are still open; HasClosed
  // keeps a window from being closed twice. Shared settings and answers are reset only after that,
  // and the last turn of the event loop handles what closing left queued.
  void TearDown() override {
    for (auto &w : platform::DesktopWindow::Windows())
      w->Close();
    for (auto &w : made)
      if (!w->HasClosed())
        w->Close();
    made.clear();
    winAppDependencyInstallationTool::ResetForTesting();
    InstallerSettings::ResetForTesting();
    ScriptedAnswers::Reset();
    platform::testing::ProcessEvents();
  }
  // An edit to the settings field has to be followed by this call before the window acts on it.
  void Apply() { InstallerSettings::SetCurrent(settings); }
  // Keeps a reference so the window outlives the test's own variables and TearDown can close it;
  // the concrete type is passed through for access to its own controls.
  template <class W> std::shared_ptr<W> Made(std::shared_ptr<W> w) {
    made.push_back(w);
    return w;
  }
  // Ticks the box and presses the button.
  void Install(InstallerWindow &w) {
    w.ckTerms->SetValue(true);
    // A failed assertion here returns from this helper only; the calling test goes on to its next
    // line.
    ASSERT_TRUE(w.btnInstall->Enabled());
    w.btnInstall->Press();
  }
  // Turns the event loop until a dialog text with this beginning has been recorded, and gives
  // false when the limit runs out. A text recorded earlier also satisfies it, so tests that wait
  // for the same text again reset the answers in between.
  bool WaitAsked(const std::string &prefix) {
    return ::testing::RunLoopUntil([&] { return deptest::WasAskedStartingWith(prefix); }, 60000);
  }
  FolderItem Setup() const { return InstallerWindow::SetupFolder(); }

  // Static, because the servers outlive the fixture object that is made for each test. The members
  // below are destroyed in reverse order, so windows go before the stubs and the home folder they
  // use.
  static ::testing::LoopbackHTTPS *server, *selfSigned;
  testing::IsolatedHome home;
  deptest::StubTools stubs;
  InstallerSettings settings;
  std::vector<std::shared_ptr<InstallerWindow>> made;
};
::testing::LoopbackHTTPS *InstallerTest::server = nullptr;
::testing::LoopbackHTTPS *InstallerTest::selfSigned = nullptr;

TEST_F(InstallerTest, WindowsOpenWithTheirLicenceAndTheBoxUnlocksTheButton) {
  struct Case {
    std::shared_ptr<InstallerWindow> w;
    const char *title, *caption;
    bool bar;
  };
  // Each accessor gives the class's shared window, and the table holds a reference to it, which
  // the checks after the loop rely on.
  const std::vector<Case> cases = {
      {Made(winNodeJS()), "NodeJS Installation", "Install && Setup NodeJS", true},
      {Made(winCordova()), "Apache Cordova Installation", "Install && Setup Apache Cordova", false},
      {Made(winJavaSDK()), "Java SDK Installation", "Install && Setup Java JDK 11+", true},
      {Made(winXCode()), "Xcode Installation", "Install && Setup Xcode", false},
      {Made(winAndroidStudio()), "Android Studio Installation", "Install && Setup Android Studio",
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.title);
    InstallerWindow &w = *c.w;
    EXPECT_EQ(w.Title(), c.title);
    EXPECT_EQ(w.Width(), 800);
    EXPECT_EQ(w.Height(), 580);
    EXPECT_FALSE(w.Resizeable());
    EXPECT_EQ(w.btnInstall->Caption(), c.caption);
    EXPECT_FALSE(w.btnInstall->Default());
    EXPECT_FALSE(w.btnInstall->Cancel());
    EXPECT_EQ(w.pb1 != nullptr, c.bar);
    EXPECT_TRUE(w.TextArea1->ReadOnly());
    EXPECT_GT(w.TextArea1->Text().size(), 100u);
    EXPECT_FALSE(w.ckTerms->Value());
    EXPECT_FALSE(w.btnInstall->Enabled());
    // Ticking and then unticking shows that the button follows the box both ways and does not stay
    // unlocked.
    w.ckTerms->SetValue(true);
    EXPECT_TRUE(w.btnInstall->Enabled());
    w.ckTerms->SetValue(false);
    EXPECT_FALSE(w.btnInstall->Enabled());
  }
  // Exactly 34 characters must come before the heading, so a licence text trimmed at its start
  // fails here.
  EXPECT_EQ(cases[1].w->TextArea1->Text().find("Apache License"), 34u);
  // The word "class" is needed because a function of the same name hides the type.
  auto java = std::dynamic_pointer_cast<class winJavaSDK>(cases[2].w);
  EXPECT_EQ(java->Label2->Text(),
            " Oracle Technology Network License Agreement for Oracle Java SE");
  EXPECT_TRUE(java->Label2->Underline());
  EXPECT_EQ(java->Label3->Text(), "**Java SDK 11+ Required for Android Builds");
  EXPECT_EQ(java->btnInstall->Left(), 571);
  EXPECT_EQ(java->pb1->Width(), 515);

  for (const Case &c : {cases[0], cases[2]}) {
    c.w->Show();
    ASSERT_TRUE(platform::testing::WaitForLayout(*c.w, 800, 580));
    deptest::SaveScreenshot(*c.w, c.w->Title());
    c.w->Close();
  }
  // The table still holds the closed window, so its address cannot be reused and unequal pointers
  // prove a new object.
  EXPECT_NE(winNodeJS(), cases[0].w) << "a closed installer is made anew";
  EXPECT_FALSE(Made(winNodeJS())->ckTerms->Value());
}

// Calls the handler directly, without a download. 100 of 400 gives 25, and 800 of 400 is held at
// 100. A total of 0 or -1 sets the maximum to 0, where the value is not compared. The rows run in
// order on one window, so the last one (200 of 400) checks that the maximum returns to 100 after
// an unknown total.
TEST_F(InstallerTest, ProgressIsAShareOfTheAnnouncedTotal) {
  auto w = Made(winNodeJS());
  struct Case {
    int64_t received, total;
    double value, maximum;
  };
  for (const Case &c : std::vector<Case>{{0, 400, 0, 100},
                                         {100, 400, 25, 100},
                                         {400, 400, 100, 100},
                                         {800, 400, 100, 100},
                                         {5, 0, 100, 0},
                                         {5, -1, 100, 0},
                                         {200, 400, 50, 100}}) {
    w->Downloader_ReceivingProgressed(c.received, c.total, "");
    EXPECT_EQ(w->pb1->MaximumValue(), c.maximum) << c.received << "/" << c.total;
    if (c.maximum > 0) {
      EXPECT_EQ(w->pb1->Value(), c.value) << c.received << "/" << c.total;
    }
  }
}

TEST_F(InstallerTest, FileNamesAndCommandTexts) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {"https://h/a/", ""},
      {"https://h/a.tar.gz?x=1", "a.tar.gz"},
      {"https://h/x.deb#part", "x.deb"},
      {"https://h/$(id).tar.gz", "$(id).tar.gz"},
      {"https://h/..", ""},
      {"https://h/.", ""},
      {"", ""},
  };
  for (const auto &[address, name] : names)
    EXPECT_EQ(InstallerWindow::FileNameOf(address), name) << address;
  // A single quote cannot stand inside single quotes in a shell, so the text closes the quote,
  // adds \' and opens it again: it's becomes 'it'\''s'. Words without special characters stay
  // bare.
  EXPECT_EQ(InstallerWindow::CommandText({"apt-get", "install", "/home/a b/it's.deb"}),
            "apt-get install '/home/a b/it'\\''s.deb'");
}

TEST_F(InstallerTest, VerifiedPackageGoesToAptThroughPkexecAfterYes) {
  settings.NodeJSPackageAddress = server->URL("/node.deb");
  settings.Digests["NodeJS"] = Digest("/node.deb");
  Apply();
  auto w = Made(winNodeJS());
  Install(*w);
  // Holds right after the press, before the event loop has turned, so a second press cannot start
  // another installation.
  EXPECT_FALSE(w->btnInstall->Enabled()) << "off while its installation runs";
  EXPECT_TRUE(Setup().IsFolder());
  ASSERT_TRUE(WaitAsked("Ready for next installation!"));
  EXPECT_TRUE(deptest::WasAsked("Install \"node.deb\" now?"));
  const std::string deb = Setup().Child("node.deb").NativePath();
  // The last word of a recorded call shows DEBIAN_FRONTEND as the stub itself saw it. It is empty
  // here because pkexec passes on only a minimal environment, so the setting travels as an
  // argument of env instead.
  EXPECT_EQ(stubs.Calls(), (Calls{{"pkexec", "env", "DEBIAN_FRONTEND=noninteractive", "apt-get",
                                   "install", "--yes", deb, "DEBIAN_FRONTEND="}}));
  EXPECT_EQ(winAppDependencyInstallationTool()->AppCurrentlyInstalling, "NodeJS");
  EXPECT_TRUE(w->btnInstall->Enabled());
  EXPECT_EQ(w->pb1->Value(), 100);
}

TEST_F(InstallerTest, AFailingInstallationSaysSoWithItsOutput) {
  // Makes the stubs end with status 1, which has to reach the dialog together with their output.
  testing::ScopedEnv exitCode("ZS_STUB_EXIT", "1");
  settings.EffectiveUserId = 0;
  Apply();
  auto w = Made(winJavaSDK());
  // Changed after the window was made: the address must be looked up at the press, not at
  // construction. With none set, the window falls back to the package default-jdk.
  settings.DownloadServer = "";
  Apply();
  Install(*w);
  ASSERT_TRUE(WaitAsked("The installation failed"));
  EXPECT_TRUE(deptest::WasAsked("The installation failed (exit status 1).\n\nstub output"));
  EXPECT_FALSE(deptest::WasAskedStartingWith("Ready"));
  EXPECT_EQ(stubs.Calls(), (Calls{{"apt-get", "install", "--yes", "default-jdk",
                                   "DEBIAN_FRONTEND=noninteractive"}}))
      << "as root: no pkexec";
}

TEST_F(InstallerTest, StudioArchiveIsUnpackedAndItsLauncherStarted) {
  settings.Digests["AndroidStudio"] = Digest(kStudioPath);
  Apply();
  // Makes the setup folder exist beforehand, to check that an installation neither empties nor
  // replaces it.
  WriteFile(Setup().Child("keep.txt"), "mine");
  auto w = Made(winAndroidStudio());
  Install(*w);
  ASSERT_TRUE(WaitAsked("Ready for next installation!"));
  EXPECT_TRUE(Setup().Child("android-studio/bin/studio.sh").Exists());
  // The launcher runs as a process of its own, so its mark may appear later than the dialog and
  // needs a wait of its own.
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return Setup().Child("studio-started").Exists(); }));
  EXPECT_TRUE(Setup().Child("keep.txt").Exists()) << "the setup folder is reused as it is";
  EXPECT_TRUE(Setup().Child("android-studio-2021.3.1.17-linux.tar.gz").Exists());
  EXPECT_TRUE(stubs.Calls().empty());
}

// Each row breaks one condition. A failed transfer leaves no file; a wrong or absent digest, or
// the answer No, leaves the file under its final name but runs nothing. No row may leave a ".part"
// file or a locked button.
TEST_F(InstallerTest, NothingRunsUnlessTheDownloadIsWholeVerifiedAndConfirmed) {
  struct Case {
    const char *what;
    std::string address, digest, answer, message;
    bool fileKept;
  };
  const std::string good = Digest("/node.deb");
  const std::vector<Case> cases = {
      {"404", server->URL("/missing.deb"), good, "Yes", "The download failed: ", false},
      {"self-signed", selfSigned->URL("/node.deb"), good, "Yes", "The download failed: ", false},
      {"wrong digest", server->URL("/node.deb"), std::string(64, 'a'), "Yes",
       "The downloaded file \"node.deb\" failed verification", true},
      {"no digest", server->URL("/node.deb"), "", "Yes",
       "The downloaded file \"node.deb\" failed verification", true},
      {"No", server->URL("/node.deb"), good, "No", "Install \"node.deb\" now?", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Forgets the previous row's dialogs; the first two rows wait for the same message, and the
    // second would otherwise pass on the first one's text.
    ScriptedAnswers::Reset();
    ScriptedAnswers::SetStrict(true);
    deptest::AnswerEverything(c.answer);
    settings.NodeJSPackageAddress = c.address;
    settings.Digests["NodeJS"] = c.digest;
    Apply();
    // Made directly and not through the accessor, so each row has a window of its own outside the
    // shared slot.
    auto w = Made(std::make_shared<class winNodeJS>());
    Install(*w);
    ASSERT_TRUE(WaitAsked(c.message));
    ::testing::RunLoopFor(100);
    EXPECT_TRUE(stubs.Calls().empty());
    EXPECT_FALSE(deptest::WasAskedStartingWith("Ready"));
    EXPECT_EQ(Setup().Child("node.deb").Exists(), c.fileKept);
    EXPECT_FALSE(Setup().Child("node.deb.part").Exists());
    EXPECT_TRUE(w->btnInstall->Enabled()) << "the user may try again";
    if (c.answer == "Yes") {
      EXPECT_FALSE(deptest::WasAskedStartingWith("Install")) << "never asked for a bad file";
    }
    w->Close();
    // A file left by this row would satisfy the next row's check that its download was kept.
    if (Setup().Child("node.deb").Exists())
      Setup().Child("node.deb").Remove();
  }
}

// Three windows without a download address: NodeJS and Java fall back to distribution packages,
// while Android Studio has no such fallback and says so. The latter two dialogs are checked
// without waiting, so they must appear during the press itself.
TEST_F(InstallerTest, WithoutAnAddressTheDistributionsPackagesAreUsed) {
  settings.DownloadServer = "";
  settings.EffectiveUserId = 0;
  Apply();
  Install(*Made(winNodeJS()));
  ASSERT_TRUE(WaitAsked("Ready for next installation!"));
  EXPECT_EQ(stubs.Calls(), (Calls{{"apt-get", "install", "--yes", "nodejs", "npm",
                                   "DEBIAN_FRONTEND=noninteractive"}}));

  ScriptedAnswers::Reset();
  deptest::AnswerEverything();
  settings.EffectiveUserId = 1000;
  Apply();
  stubs.Remove("pkexec");
  Install(*Made(winJavaSDK()));
  const std::string shown =
      "pkexec was not found, so the studio cannot ask for the rights to install. Run this as "
      "root in a terminal:\n\nenv DEBIAN_FRONTEND=noninteractive apt-get install --yes "
      "default-jdk";
  EXPECT_TRUE(deptest::WasAsked(shown));
  // The stubs' record is not cleared between the steps, so the one call is still the NodeJS
  // installation above.
  EXPECT_EQ(stubs.Calls().size(), 1u) << "nothing more was run";

  Install(*Made(winAndroidStudio()));
  EXPECT_TRUE(
      deptest::WasAsked("Android Studio cannot be installed here: no download address is set."));
}

// The prefix lies in the user's own home, so npm needs no root rights and no pkexec. The window
// closes itself on success, which is what the loop waits for, and stays open when npm is not
// found.
TEST_F(InstallerTest, CordovaIsInstalledWithNpmForThisUser) {
  auto w = Made(winCordova());
  w->Show();
  Install(*w);
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return w->HasClosed(); }, 60000));
  EXPECT_EQ(stubs.Calls(), (Calls{{"npm", "install", "--global", "--prefix",
                                   home.Path() + "/.local", "cordova", "DEBIAN_FRONTEND="}}));
  EXPECT_FALSE(Setup().Child("cordova.bat").Exists());
  EXPECT_EQ(winAppDependencyInstallationTool()->AppCurrentlyInstalling, "Cordova");

  stubs.Remove("npm");
  auto again = Made(winCordova());
  Install(*again);
  EXPECT_TRUE(deptest::WasAsked("npm was not found: install NodeJS first."));
  EXPECT_FALSE(again->HasClosed());
  for (const auto &call : stubs.Calls())
    for (const auto &word : call)
      EXPECT_EQ(word.find("sudo"), std::string::npos);
}

TEST_F(InstallerTest, XcodeButtonOpensTheStorePageAndTheJdkLinkItsLicence) {
  settings.StoreSite = "https://store.test";
  settings.LicenceSite = "https://licence.test";
  Apply();
  auto x = Made(winXCode());
  Install(*x);
  EXPECT_EQ(winAppDependencyInstallationTool()->AppCurrentlyInstalling, "XCode");
  auto java = Made(winJavaSDK());
  EXPECT_FALSE(java->Label2_MouseDown(3, 3));
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return stubs.Calls().size() == 2; }));
  Calls calls = stubs.Calls();
  // The two xdg-open processes are started without waiting for each other, so their records can
  // come in either order. Sorting puts the licence address first, "l" before "s".
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls,
            (Calls{{"xdg-open",
                    "https://licence.test/downloads/licenses/javase-license1.html#licenseContent",
                    "DEBIAN_FRONTEND="},
                   {"xdg-open", "https://store.test/us/app/xcode/id497799835?mt=12",
                    "DEBIAN_FRONTEND="}}));
  EXPECT_FALSE(Setup().Exists()) << "the Xcode window makes no folder";
  EXPECT_FALSE(java->ckTerms->Value());
}

// The handler goes by the tool name recorded in the dependency window and not by the class of the
// window that received the file. Both spellings of Xcode and of Cordova are passed over silently.
// An empty or unknown name gets the closing message alone; "JavaJDK" counts as unknown because the
// recorded name is "JavaSDK". In no case is the file installed.
TEST_F(InstallerTest, ReceivedFileIsHandledByTheRecordedTool) {
  auto w = Made(winNodeJS());
  WriteFile(Setup().Child("x.deb"), "x");
  for (const char *tool : {"Xcode", "XCode", "Cordova", "cordova"}) {
    winAppDependencyInstallationTool()->AppCurrentlyInstalling = tool;
    w->Downloader_FileReceived("u", 200, Setup().Child("x.deb"));
    EXPECT_TRUE(deptest::AskedTexts().empty()) << tool;
  }
  for (const char *tool : {"", "Other", "JavaJDK"}) {
    ScriptedAnswers::Reset();
    deptest::AnswerEverything();
    winAppDependencyInstallationTool()->AppCurrentlyInstalling = tool;
    w->Downloader_FileReceived("u", 200, Setup().Child("x.deb"));
    EXPECT_EQ(deptest::AskedTexts(), std::vector<std::string>{"Done with setup! Enjoy :-)"})
        << tool;
  }
  EXPECT_TRUE(stubs.Calls().empty());
}

TEST_F(InstallerTest, JdkDownloadWritesTheStatusLineAndArrivesUnderItsName) {
  settings.Digests["JavaSDK"] = Digest(kJdkPath);
  Apply();
  auto w = Made(winJavaSDK());
  Install(*w);
  // Checked before the event loop turns and again after the installation: the line is written at
  // the press and is not replaced on completion.
  EXPECT_EQ(winAppDependencyInstallationTool()->Status,
            "Downloading JAVA JDK for Linux 64-bit system...");
  ASSERT_TRUE(WaitAsked("Ready for next installation!"));
  const std::string deb = Setup().Child("jdk-11.0.16.1_linux-x64_bin.deb").NativePath();
  EXPECT_EQ(stubs.Calls(), (Calls{{"pkexec", "env", "DEBIAN_FRONTEND=noninteractive", "apt-get",
                                   "install", "--yes", deb, "DEBIAN_FRONTEND="}}));
  EXPECT_EQ(winAppDependencyInstallationTool()->Status,
            "Downloading JAVA JDK for Linux 64-bit system...");
}

TEST_F(InstallerTest, AnAddressWithShellCharactersStaysOneArgument) {
  // Recorded here instead of run, because the served file is no real archive; only its digest has
  // to match.
  stubs.Recording("tar");
  settings.NodeJSPackageAddress = server->URL("/$(id).tar.gz");
  settings.Digests["NodeJS"] = Digest("/$(id).tar.gz");
  Apply();
  Install(*Made(winNodeJS()));
  ASSERT_TRUE(WaitAsked("Ready for next installation!"));
  // A shell would replace $(id) with the output of a command. Finding it unchanged inside one word
  // shows that the name went through as a plain argument.
  EXPECT_EQ(stubs.Calls(), (Calls{{"tar", "-xf", Setup().Child("$(id).tar.gz").NativePath(), "-C",
                                   Setup().NativePath(), "--no-same-owner", "DEBIAN_FRONTEND="}}));

  ScriptedAnswers::Reset();
  deptest::AnswerEverything();
  // The last field after "/" is empty, so FileNameOf gives "" and the download is refused before
  // any request; hence no wait before the check.
  settings.NodeJSPackageAddress = server->URL("/dir/");
  Apply();
  Install(*Made(winNodeJS()));
  EXPECT_TRUE(
      deptest::WasAsked("The download address names no file: \"" + server->URL("/dir/") + "\"."));
}

TEST_F(InstallerTest, ClosingTheWindowStopsItsDownload) {
  settings.NodeJSPackageAddress = server->URL("/stall/slow.deb");
  Apply();
  auto w = Made(winNodeJS());
  w->Show();
  Install(*w);
  // The partial file proves that the transfer is under way; closing earlier would not test an
  // interruption.
  ASSERT_TRUE(
      ::testing::RunLoopUntil([&] { return Setup().Child("slow.deb.part").Exists(); }, 60000));
  w->Close();
  // The connection must be idle as soon as Close returns, while the partial file may vanish a
  // little later, so only that check waits. No dialog may appear: a download stopped by closing is
  // not reported as a failure.
  EXPECT_FALSE(w->Downloader->IsBusy());
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return !Setup().Child("slow.deb.part").Exists(); }));
  EXPECT_TRUE(deptest::AskedTexts().empty());
}

} // namespace
