/*
 * Drives the signing window through its controls and checks the messages, files and tool calls
 * that result. The fixture opens a window for each test, feeds it build fields from a member and
 * records reveal commands instead of running them. Some tests use the real keytool, jar and
 * jarsigner with a shared key store; others replace the tools with small scripts that print fixed
 * output or record their arguments and environment. A press that starts a tool returns while the
 * tool still runs, so a test must wait for it to settle before it reads messages or files.
 */
#include "signing/winGenerateSigned.h"

#include <gtest/gtest.h>

#include "app/GlobalFunctions.h"
#include "localization/KQLocalization.h"
#include "platform/core/Text.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/Separator.h"
#include "platform/gui/TextField.h"
#include "signing/SigningTestSupport.h"
#include "signing/SigningTools.h"
#include "signing/winNewKeyStore.h"

namespace {

using platform::FolderItem;
using platform::ScriptedAnswers;
using signing_testing::ReadFile;
using signing_testing::WriteFile;

// Messages are compared as whole strings, so a changed default wording in the window needs the
// same change here.
const char *kInvalidPass = "Password Incorrect. Try again.";
const char *kAliasNotFound = "An Alias was not selected.";
const char *kBuildFirst = "Build a Production Release of the application before attempting to "
                          "sign the application bundle.";
const char *kNoBundle = "An unsigned App Bundle for this release was not found.";
const char *kSigned = "Bundle Signed Successfully";
const char *kStorePassword = "store-pass";

// A test may change build while the window is open, because the window asks for the fields at each
// press. The tool stubs, the recorded messages and the home folder are inherited.
class SignedWindow : public signing_testing::SigningFixture {
protected:
  // One real key store for every test of the process that needs one: keytool takes a while per
  // key.
  static void TearDownTestSuite() {
    delete stores;
    stores = nullptr;
  }
  // The store is made on first use, so a run of tests that do not ask for it does not pay for
  // keytool.
  static FolderItem Store() {
    if (!stores) {
      stores = new ::testing::TempFolder;
      MakeKeyStore(stores->Child("release.keystore"), kStorePassword, {"upload", "second key"});
    }
    return stores->Child("release.keystore");
  }

  void SetUp() override {
    SigningFixture::SetUp();
    // The lambda reads build when it is called, not now, so later changes to the member reach the
    // open window.
    winGenerateSigned::SetNativeBuildSource([this] { return build; });
    SetRevealLauncher([this](const std::vector<std::string> &argv) { revealed.push_back(argv); });
    Open();
  }
  void TearDown() override {
    // The generator and the window are closed before the hooks are cleared, since the hooks
    // capture this fixture. Existing may give null, for tests that closed their windows
    // themselves.
    if (auto g = winNewKeyStore::Existing())
      g->Close();
    if (auto s = winGenerateSigned::Existing())
      s->Close();
    w.reset();
    winGenerateSigned::SetNativeBuildSource(nullptr);
    SetRevealLauncher(nullptr);
    platform::testing::PreferDarkTheme(false);
    SigningFixture::TearDown();
  }
  void Open() {
    w = winGenerateSigned::Instance();
    w->Show();
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // after the recorded failure.
    ASSERT_TRUE(platform::testing::WaitForLayout(*w, 402, 482));
  }
  // Waits until the tool the window started has reported.
  void Settle() {
    // The condition already holds when no tool was started, so Settle also suits presses that the
    // window refuses.
    ASSERT_TRUE(::testing::RunLoopUntil([&] { return !w->ToolRunning(); }, 60000));
  }
  void Unlock(const std::string &path, const std::string &password) {
    // The path must be set first: changing it clears the password field.
    w->txtKeystorePath()->SetText(path);
    w->txtKeyStorePassword()->SetText(password);
    w->btnUnlockKeyStore()->Press();
    Settle();
  }
  std::vector<std::string> Aliases() const {
    std::vector<std::string> rows;
    for (int i = 0; i < w->pmAlias()->RowCount(); ++i)
      rows.push_back(w->pmAlias()->RowValueAt(i));
    return rows;
  }
  // The native project with its release bundle (a small zip) in place.
  FolderItem Project() const { return FolderItem(build.BuildDirectory).Child(build.AppName); }
  FolderItem Outputs() const {
    return Project()
        .Child("platforms")
        .Child("android")
        .Child("app")
        .Child("build")
        .Child("outputs");
  }
  FolderItem Release() const { return Outputs().Child("bundle").Child("release"); }
  FolderItem Input() const { return Release().Child("app-release.aab"); }
  FolderItem SignedBundle() const { return Release().Child("app-release-signed.aab"); }
  void MakeBundle() {
    Release().CreateFolderRecursive();
    WriteFile(home.Item().Child("content").Child("a.txt"), "hello");
    platform::Shell jar;
    // M leaves out the manifest and -C enters the content folder, so the archive holds just a.txt.
    jar.Execute({RealTool("jar"), "cfM", Input().NativePath(), "-C",
                 home.Item().Child("content").NativePath(), "a.txt"});
    ASSERT_EQ(jar.ExitCode(), 0) << jar.Result();
  }
  std::string Verify(const FolderItem &file) {
    platform::Shell sh;
    // The fixed locale keeps jarsigner's wording in English, which the callers search for.
    sh.SetEnvironment("LC_ALL", "C.UTF-8");
    sh.Execute({RealTool("jarsigner"), "-verify", file.NativePath()});
    return sh.Result();
  }
  // Unlocks the real store and picks its first key.
  void ReadyToSign() {
    Unlock(Store().NativePath(), kStorePassword);
    // Row 1 is "second key", as keytool lists it before "upload". Messages are forgotten so that a
    // test can compare the full list of what signing shows.
    w->pmAlias()->SetSelectedRowIndex(1);
    ForgetMessages();
  }
  void Sign() {
    w->btnSignAAB()->Press();
    Settle();
  }
  static ::testing::TempFolder *stores;
  std::shared_ptr<winGenerateSigned> w;
  // home belongs to the base class and is constructed before this initializer uses it. The window
  // turns the platform into lower case, which gives script names such as sign-bundle-android.sh.
  winGenerateSigned::NativeBuildFields build{home.Item().Child("builds").NativePath(), "MyApp",
                                             "Android"};
  std::vector<std::vector<std::string>> revealed;
};
::testing::TempFolder *SignedWindow::stores = nullptr;

TEST_F(SignedWindow, FrameControlsAndInitialState) {
  EXPECT_EQ(w->Title(), "Generated Signed Bundle for PlayStore");
  EXPECT_EQ(w->Type(), platform::DesktopWindow::Types::Document);
  EXPECT_FALSE(w->Resizeable());
  EXPECT_TRUE(w->HasCloseButton());
  EXPECT_FALSE(w->HasMinimizeButton() || w->HasMaximizeButton() || w->FullScreen());
  EXPECT_FALSE(w->HasBackgroundColor());
  EXPECT_EQ(w->Placement(), platform::DesktopWindow::Placements::ParentWindow);
  EXPECT_EQ(w->DefaultButton(), nullptr) << "Return presses no button";
  EXPECT_EQ(w->CancelButton(), w->btnClose());

  // The rows follow the order in which the window hands out its controls, since they are compared
  // by index. A tab of 0 means that the tab index is not checked.
  struct Row {
    const char *name, *kind;
    int left, top, width, height;
    const char *text, *parent;
    int tab;
    bool enabled, visible;
  } rows[] = {
      {"Separator1", "Separator", 20, 351, 362, 20, "", "", 0, true, true},
      {"Rectangle1", "Rectangle", 6, 374, 390, 99, "", "", 0, true, true},
      {"Label1", "Label", 13, 401, 376, 73,
       "Important: From August 2021, new apps are required to publish with the Android App Bundle "
       "on Google Play. New apps larger than 150 MB are now supported by either Play Feature "
       "Delivery or Play Asset Delivery.",
       "Rectangle1", 0, true, true},
      {"Label2", "Label", 13, 378, 376, 20, "About Android App Bundles", "Rectangle1", 0, true,
       true},
      {"txtKeystorePath", "TextField", 132, 20, 240, 26, "", "", 1, true, true},
      {"Label3", "Label", 20, 20, 100, 20, "KeyStore Path:", "", 0, true, true},
      {"btnCreateNewKey", "PushButton", 64, 54, 130, 26, "Create New Key", "", 2, true, true},
      {"btnChooseExistingKey", "PushButton", 206, 54, 166, 26, "Choose Existing Key", "", 3, true,
       true},
      {"txtKeyStorePassword", "TextField", 132, 94, 240, 26, "", "", 5, true, true},
      {"Label4", "Label", 0, 94, 120, 20, "Password:", "", 0, true, true},
      {"Label5", "Label", 20, 200, 100, 20, "Key Alias:", "", 0, true, true},
      {"txtKeyPassword", "TextField", 132, 234, 240, 26, "", "", 11, false, true},
      {"Label6", "Label", 20, 234, 100, 20, "Key Password:", "", 0, true, true},
      {"chkRememberPasswords", "CheckBox", 20, 267, 352, 20, "Remember KeyStore and Passwords", "",
       12, true, false},
      {"btnSignAAB", "PushButton", 122, 295, 100, 26, "Sign AAB", "", 13, true, true},
      {"btnClose", "PushButton", 292, 327, 80, 26, "Close", "", 14, true, true},
      {"pmAlias", "PopupMenu", 132, 200, 240, 26, "", "", 9, false, true},
      {"btnUnlockKeyStore", "PushButton", 176, 129, 196, 26, "Unlock KeyStore", "", 6, true, true},
      {"Separator2", "Separator", 20, 165, 362, 20, "", "", 0, true, true},
      {"btnSignAPK", "PushButton", 20, 295, 100, 26, "Sign APK", "", 17, false, true},
      {"btnViewOutputs", "PushButton", 20, 327, 202, 26, "View Outputs", "", 18, true, true},
  };
  ASSERT_EQ(w->ControlCount(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row &r = rows[i];
    auto c = w->ControlAt(i);
    SCOPED_TRACE(r.name);
    signing_testing::ExpectPlaced(*c, r.name, r.kind, {r.left, r.top, r.width, r.height}, r.parent);
    EXPECT_EQ(c->Enabled(), r.enabled);
    EXPECT_EQ(c->Visible(), r.visible);
    if (r.tab) {
      EXPECT_EQ(c->TabIndex(), r.tab);
    }
    if (auto l = std::dynamic_pointer_cast<platform::Label>(c)) {
      EXPECT_EQ(l->Text(), r.text);
      if (!l->Parent()) {
        EXPECT_EQ(l->TextAlignment(), platform::TextAlignments::Right);
        EXPECT_EQ(l->TextColor(), platform::Color(0, 0, 0));
      }
    } else if (auto f = std::dynamic_pointer_cast<platform::TextField>(c)) {
      EXPECT_EQ(f->Text(), "");
      EXPECT_EQ(f->BackgroundColor(), platform::Color(255, 255, 255));
      EXPECT_EQ(f->TextColor(), platform::Color(0, 0, 0));
      // Making a std::string compares the characters; two const char pointers would be compared by
      // address. Every text field but the path hides its text.
      EXPECT_EQ(f->Password(), r.name != std::string("txtKeystorePath"));
    } else if (auto b = std::dynamic_pointer_cast<platform::PushButton>(c)) {
      EXPECT_EQ(b->Caption(), r.text);
    } else if (auto k = std::dynamic_pointer_cast<platform::CheckBox>(c)) {
      EXPECT_EQ(k->Caption(), r.text);
      EXPECT_FALSE(k->Value());
    }
  }
  EXPECT_EQ(w->Label1()->TextColor(), platform::Color(255, 0, 0));
  EXPECT_TRUE(w->Label1()->Multiline());
  EXPECT_EQ(w->Label1()->TextAlignment(), platform::TextAlignments::Center);
  EXPECT_EQ(w->Label2()->TextColor(), platform::Color(0, 0, 255));
  EXPECT_TRUE(w->Label2()->Underline());
  EXPECT_EQ(w->Label2()->TextAlignment(), platform::TextAlignments::Center);
  EXPECT_EQ(w->Label2()->MouseCursor(), platform::MouseCursors::FingerPointer);
  EXPECT_EQ(w->Rectangle1()->CornerSize(), 16);
  EXPECT_EQ(w->Rectangle1()->BorderThickness(), 1);
  EXPECT_EQ(w->Rectangle1()->BorderColor(), platform::Color(128, 128, 128));
  // A fresh menu has no rows at all. The prompt row comes with the first path change or listing.
  EXPECT_EQ(w->pmAlias()->RowCount(), 0);
  EXPECT_EQ(w->pmAlias()->Height(), 26);
  ASSERT_TRUE(w->KQLocalize);
  EXPECT_NE(ReadFile(w->KQLocalize->ControlsFile()).find("About Android App Bundles"),
            std::string::npos);
  EXPECT_EQ(w->KQLocalize->ControlsFile().Name(), "appsigning.controls.loc");
  signing_testing::Screenshot(*w, "winGenerateSigned");
}

TEST_F(SignedWindow, TheBoxTakesTheAppearanceOfEachOpening) {
  auto fill = [&](const platform::Color &c) {
    // The box is 390 by 99, or 38610 pixels, and a third of that, 12870, must be near the colour.
    // The rest leaves room for the text and the border.
    return platform::testing::WaitForPixels(*w->Rectangle1(), platform::testing::Near(c, 8),
                                            390 * 99 / 3);
  };
  EXPECT_EQ(w->Rectangle1()->FillColor(), platform::Color(255, 255, 255));
  EXPECT_TRUE(fill(platform::Color(255, 255, 255)));
  w->Close();
  platform::testing::PreferDarkTheme(true);
  Open();
  EXPECT_EQ(w->Rectangle1()->FillColor(), platform::Color(60, 60, 60));
  EXPECT_TRUE(fill(platform::Color(60, 60, 60)));
  auto pic = w->Rectangle1()->Render();
  EXPECT_GT(platform::testing::CountPixels(*pic, platform::testing::Near({255, 0, 0}, 80)), 50)
      << "the notice stays red";
  // Pure blue would melt into the dark box: the link is a lighter blue there.
  auto blue = [](const platform::Color &c) {
    // A shade such as (100, 160, 255) counts: 255 is over 200 and exceeds both others by more than
    // 60. Grey and white do not, as their channels are equal.
    return c.Blue > 200 && c.Blue > c.Red + 60 && c.Blue > c.Green + 60;
  };
  EXPECT_GT(platform::testing::CountPixels(*pic, blue), 20) << "the link stays blue";
  signing_testing::Screenshot(*w, "winGenerateSigned-dark");
  platform::testing::PreferDarkTheme(false); // while open: the box keeps its fill
  platform::testing::ProcessEvents();
  EXPECT_EQ(w->Rectangle1()->FillColor(), platform::Color(60, 60, 60));
}

TEST_F(SignedWindow, TheLinkOpensTheGuideAnywhereOnItsLabel) {
  std::vector<std::string> opened;
  SigningSettings::SetAddressLauncher([&](const std::string &a) { opened.push_back(a); });
  platform::testing::Click(*w->Label2(), 2, 10); // far left of the centred text
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://developer.android.com/guide/app-bundle?utm_source=android-studio");
  platform::testing::Click(*w->Label1(), 5, 60);
  platform::testing::Click(*w->Rectangle1(), 2, 2);
  EXPECT_EQ(opened.size(), 1u) << "the rest of the box opens nothing";
  SigningSettings::SetGuideAddress("http://127.0.0.1:1/guide");
  // Near the right end of the 376 wide label. The window was open before the address changed, so
  // the address is looked up at the click.
  platform::testing::Click(*w->Label2(), 370, 10);
  EXPECT_EQ(opened.back(), "http://127.0.0.1:1/guide");
}

TEST_F(SignedWindow, EscapeClosesReturnDoesNothingAndReopeningStartsAfresh) {
  Stub("keytool", "echo 'Alias name: upload'");
  // Unlocking first gives the window state to lose: enabled fields, alias rows and typed
  // passwords, none of which the second opening may show.
  Unlock("/any/store", "secret");
  w->txtKeyPassword()->SetText("typed");
  ASSERT_TRUE(w->pmAlias()->Enabled());
  w->txtKeystorePath()->SetFocus();
  // Focus sits in a text field, where Return would press a default button if there were one. The
  // wait gives a tool started that way time to report.
  platform::testing::PressKeyInWindow(*w, "Return");
  ::testing::RunLoopFor(400);
  EXPECT_TRUE(w->IsOpen());
  EXPECT_TRUE(Messages().empty()) << "no button was pressed";
  platform::testing::PressKeyInWindow(*w, "Escape");
  EXPECT_FALSE(w->IsOpen());
  EXPECT_FALSE(w->KQLocalize);

  Open();
  EXPECT_EQ(w->txtKeystorePath()->Text(), "");
  EXPECT_EQ(w->txtKeyStorePassword()->Text(), "");
  EXPECT_EQ(w->txtKeyPassword()->Text(), "");
  EXPECT_EQ(w->pmAlias()->RowCount(), 0);
  EXPECT_FALSE(w->pmAlias()->Enabled());
  EXPECT_FALSE(w->txtKeyPassword()->Enabled());
}

TEST_F(SignedWindow, TabPassesOverDisabledAndHiddenControls) {
  w->btnUnlockKeyStore()->SetFocus();
  std::vector<std::string> visited;
  for (int i = 0; i < 3; ++i) {
    platform::testing::PressKeyInWindow(*w, "Tab");
    platform::testing::ProcessEvents();
    visited.push_back(w->Focus() ? w->Focus()->Name() : "none");
  }
  // From tab index 6 the walk skips 9 and 11, which are disabled, and 12, which is hidden, to
  // reach 13 and 14. It then skips the disabled 17 and lands on 18.
  EXPECT_EQ(visited, (std::vector<std::string>{"btnSignAAB", "btnClose", "btnViewOutputs"}));
}

TEST_F(SignedWindow, NamingAStoreResetsItAndAPasswordChangeLocksIt) {
  Stub("keytool", "echo 'Alias name: upload'; echo 'Alias name: other'");
  Unlock("/any/store", "secret");
  // Row 2 is "other". A choice other than the first alias shows that the password edit below does
  // not reset it.
  w->pmAlias()->SetSelectedRowIndex(2);
  w->txtKeyPassword()->SetText("kept");
  w->txtKeyStorePassword()->SetText("secret2");
  EXPECT_FALSE(w->pmAlias()->Enabled());
  EXPECT_FALSE(w->txtKeyPassword()->Enabled());
  EXPECT_EQ(Aliases(), (std::vector<std::string>{"Choose an Alias", "upload", "other"}));
  EXPECT_EQ(w->pmAlias()->SelectedRowIndex(), 2) << "rows and choice stay";

  // Answers are queued before the press because the dialog takes them while the press is still
  // running. A cancelled dialog must leave the path, and with it the password, untouched.
  ScriptedAnswers::QueueCancel();
  w->btnChooseExistingKey()->Press();
  EXPECT_EQ(w->txtKeystorePath()->Text(), "/any/store");
  EXPECT_EQ(w->txtKeyStorePassword()->Text(), "secret2");

  ScriptedAnswers::QueueFile(Store());
  w->btnChooseExistingKey()->Press();
  ASSERT_TRUE(ScriptedAnswers::LastAsked());
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Kind, platform::AskedQuestion::Kinds::OpenFile);
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Filter, "Java KeyStore;KeyStore");
  EXPECT_EQ(w->txtKeystorePath()->Text(), Store().NativePath());
  EXPECT_EQ(w->txtKeyStorePassword()->Text(), "");
  EXPECT_EQ(Aliases(), std::vector<std::string>{"Choose an Alias"});
  EXPECT_EQ(w->pmAlias()->SelectedRowIndex(), 0);
  EXPECT_FALSE(w->pmAlias()->Enabled());
  EXPECT_EQ(w->txtKeyPassword()->Text(), "kept") << "the key password survives";
}

TEST_F(SignedWindow, CreateNewKeyShowsTheGeneratorOverTheWindowCentredOnTheScreen) {
  w->txtKeystorePath()->SetText("/kept/path");
  auto generator = winNewKeyStore::Instance();
  bool modal = false;
  platform::Rect where;
  // The press further down does not return until the generator closes, so the checks and the
  // closing press have to run from this callback.
  platform::testing::WhenShown(*generator, [&] {
    modal = generator->IsModal();
    ::testing::RunLoopUntil([&] { return generator->Left() != 0 || generator->Top() != 0; });
    where = {generator->Left(), generator->Top(), generator->Width(), generator->Height()};
    generator->cmdClose()->Press();
  });
  w->btnCreateNewKey()->Press();
  EXPECT_TRUE(modal);
  EXPECT_FALSE(generator->IsOpen());
  const platform::Rect screen = platform::DesktopWindow::MainScreenArea();
  // 486 by 508 is the size of the generator. On a screen 1920 wide that starts at 0, the left edge
  // is (1920 - 486) / 2 = 717.
  EXPECT_EQ(where.Left, screen.Left + (screen.Width - 486) / 2);
  EXPECT_EQ(where.Top, screen.Top + (screen.Height - 508) / 2);
  EXPECT_EQ(w->txtKeystorePath()->Text(), "/kept/path");
}

TEST_F(SignedWindow, TheMenuAndBuildPageEntriesShowTheWindowsModally) {
  w->Close();
  bool signingModal = false, generatorModal = false;
  auto signing = winGenerateSigned::Instance();
  platform::testing::WhenShown(*signing, [&] {
    signingModal = signing->IsModal();
    signing->btnClose()->Press();
  });
  winGenerateSigned::ShowFromBuildPage();
  EXPECT_TRUE(signingModal);
  EXPECT_FALSE(signing->IsOpen());

  auto generator = winNewKeyStore::Instance();
  platform::testing::WhenShown(*generator, [&] {
    generatorModal = generator->IsModal();
    generator->Close();
  });
  EXPECT_TRUE(winNewKeyStore::ShowFromToolsMenu()) << "the menu action is handled";
  EXPECT_TRUE(generatorModal);
  EXPECT_EQ(winNewKeyStore::Existing(), nullptr);
  Open();
}

TEST_F(SignedWindow, UnlockingARealStore) {
  w->txtKeyPassword()->SetText("kept");
  w->txtKeystorePath()->SetText(Store().NativePath());
  w->txtKeyStorePassword()->SetText(kStorePassword);
  // Unlock is not used here because it waits for the tool, and the next lines look at the window
  // while keytool runs.
  w->btnUnlockKeyStore()->Press();
  ASSERT_TRUE(w->ToolRunning());
  EXPECT_FALSE(w->btnUnlockKeyStore()->Enabled());
  EXPECT_FALSE(w->btnSignAAB()->Enabled());
  // The tool has been started with the password, yet no command line may show it: it is passed in
  // the environment.
  EXPECT_TRUE(signing_testing::CommandLinesHolding(kStorePassword).empty());
  Settle();
  EXPECT_TRUE(w->btnUnlockKeyStore()->Enabled());
  EXPECT_FALSE(w->btnSignAPK()->Enabled()) << "given back as it was";
  EXPECT_TRUE(Messages().empty()) << LastMessage();
  // In the order of keytool's listing.
  EXPECT_EQ(Aliases(), (std::vector<std::string>{"Choose an Alias", "second key", "upload"}));
  EXPECT_EQ(w->pmAlias()->SelectedRowIndex(), 0);
  EXPECT_TRUE(w->pmAlias()->Enabled());
  EXPECT_TRUE(w->txtKeyPassword()->Enabled());
  EXPECT_EQ(w->txtKeyPassword()->Text(), "kept");

  // A wrong and an empty password must end alike, with the prompt as the sole row and the fields
  // disabled. The earlier successful listing makes sure that there were rows to remove.
  for (const char *password : {"wrong-pass", ""}) {
    ForgetMessages();
    Unlock(Store().NativePath(), password);
    EXPECT_EQ(Messages(), std::vector<std::string>{kInvalidPass}) << password;
    EXPECT_EQ(Aliases(), std::vector<std::string>{"Choose an Alias"});
    EXPECT_FALSE(w->pmAlias()->Enabled());
    EXPECT_FALSE(w->txtKeyPassword()->Enabled());
  }

  ForgetMessages();
  // A good listing comes first, so that the new path has aliases to clear. The error then returns
  // before the rows are rebuilt, and the prompt from the path change remains.
  Unlock(Store().NativePath(), kStorePassword);
  const FolderItem missing = home.Item().Child("no such.keystore");
  w->txtKeystorePath()->SetText(missing.NativePath());
  w->txtKeyStorePassword()->SetText(kStorePassword);
  w->btnUnlockKeyStore()->Press();
  Settle();
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Keystore file does not exist: " + missing.NativePath()})
      << "one line, without keytool's stack trace";
  EXPECT_EQ(Aliases(), std::vector<std::string>{"Choose an Alias"}) << "the list stays as it was";
}

TEST_F(SignedWindow, ListingsAreReadLineByLineAndTheToolGetsThePathWhole) {
  // The output mixes lines that count with lines that do not. The label must begin its line, apart
  // from blanks, so the Owner line gives no alias. The blanks and the carriage return around
  // "indented" are dropped. The error line carries no text of its own and so raises no message.
  Recording("keytool", "printf 'Keystore type: PKCS12\\n\\nAlias name: my:al\\n"
                       "   Alias name :  indented  \\r\\nOwner: CN=Alias name: x\\n"
                       "keytool error: java.lang.Exception:   \\n'");
  // Quotes, a command substitution and a variable would change on the way if a shell expanded the
  // password.
  const std::string password = "p'w \"$(touch x)\"; $HOME";
  Unlock("relative dir/it's.keystore", password);
  EXPECT_TRUE(Messages().empty()) << LastMessage();
  EXPECT_EQ(Aliases(), (std::vector<std::string>{"Choose an Alias", "my", "indented"}));
  auto args = RecordedArgs("keytool");
  ASSERT_EQ(args.size(), 6u);
  EXPECT_EQ(args[5], SigningTools::AbsolutePath("relative dir/it's.keystore"));
  EXPECT_EQ(args[5].front(), '/');
  // A position of 0 from rfind with start 0 means that the text begins with this prefix. The
  // second part is the key password variable, which a listing does not set.
  EXPECT_EQ(RecordedEnvironment("keytool").rfind(password + "|unset|", 0), 0u);

  // In another language the prompt after an unlocking is the translated one, after a change of
  // the path the fixed English one.
  w->Close();
  WriteFile(data.Child("localization").Child("fr").Child("appsigning.strings.loc"),
            "ChooseAlias=\"Choisir\"\n");
  WriteFile(data.Child("localization").Child("fr").Child("appsigning.controls.loc"), "\n");
  SigningSettings::SetLanguage("fr");
  Open();
  Unlock("/s", "pw");
  EXPECT_EQ(Aliases().front(), "Choisir");
  w->txtKeystorePath()->SetText("/t");
  EXPECT_EQ(Aliases().front(), "Choose an Alias");
}

TEST_F(SignedWindow, SigningChecksTheAliasThenTheBuild) {
  Sign();
  EXPECT_EQ(LastMessage(), kAliasNotFound) << "a fresh window has no alias";
  Stub("keytool", "echo 'Alias name: upload'");
  Unlock("/s", "pw");
  Sign();
  EXPECT_EQ(LastMessage(), kAliasNotFound) << "the prompt is no alias";
  w->pmAlias()->SetSelectedRowIndex(1);

  // The cases build on each other: a prepare step adds one more folder, and the folders stay for
  // the cases after it. The last three use app names that are not one plain folder name.
  struct Case {
    std::string buildDir, app, message;
    std::function<void()> prepare;
  } cases[] = {
      {"", "MyApp", kBuildFirst, nullptr},
      {build.BuildDirectory, "MyApp", kBuildFirst, nullptr},
      {build.BuildDirectory, "MyApp", kBuildFirst,
       [&] { Outputs().CreateFolderRecursive(); }}, // no "bundle"
      {build.BuildDirectory, "MyApp", kNoBundle,
       [&] { Outputs().Child("bundle").CreateFolderRecursive(); }}, // no "release"
      {build.BuildDirectory, "MyApp", kNoBundle, [&] { Release().CreateFolderRecursive(); }},
      {build.BuildDirectory, "../x", kBuildFirst, nullptr},
      {build.BuildDirectory, "..", kBuildFirst, nullptr},
      {build.BuildDirectory, "a/b", kBuildFirst, nullptr},
  };
  FolderItem(build.BuildDirectory).CreateFolderRecursive();
  for (auto &c : cases) {
    ForgetMessages();
    // prepare must run while build still has its usual values, because Outputs and Release derive
    // their paths from it. For the same reason the directory is put back after each case.
    if (c.prepare)
      c.prepare();
    build.BuildDirectory = c.buildDir;
    build.AppName = c.app;
    Sign();
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.buildDir << " " << c.app;
    build.BuildDirectory = home.Item().Child("builds").NativePath();
  }
  EXPECT_TRUE(signing_testing::FilesHolding(home.Item(), "jarsigner").empty())
      << "no script was written";
  // The name ../x would have led from the build directory to this folder.
  EXPECT_FALSE(home.Item().Child("x").Exists());
}

TEST_F(SignedWindow, ARealSigningLeavesTheSignedBundleBesideTheBuild) {
  MakeBundle();
  // An older signed file is in the way on purpose: the rename has to replace it.
  WriteFile(SignedBundle(), "an older signing");
  ReadyToSign();
  w->btnSignAAB()->Press();
  ASSERT_TRUE(w->ToolRunning());
  EXPECT_FALSE(w->btnSignAAB()->Enabled());
  EXPECT_TRUE(signing_testing::CommandLinesHolding(kStorePassword).empty());
  Settle();
  EXPECT_EQ(Messages(), std::vector<std::string>{kSigned});
  EXPECT_FALSE(Input().Exists()) << "the input took the signed name";
  ASSERT_TRUE(SignedBundle().Exists());
  EXPECT_NE(Verify(SignedBundle()).find("jar verified."), std::string::npos);
  EXPECT_TRUE(w->btnSignAAB()->Enabled());

  const FolderItem script = Project().Child("sign-bundle-android.sh");
  // The script repeats the direct command. "second key" is row 1, and false stands for the empty
  // key password, which leaves out the -keypass option.
  const std::string line = ReadFile(script);
  EXPECT_EQ(line, SigningTools::CommandLine(SigningTools::SignArguments(
                      Store().NativePath(), Input().NativePath(), "second key", false)));
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_TRUE(signing_testing::FilesHolding(home.Item(), kStorePassword).empty());
  platform::Shell syntax;
  // bash -n parses the script without running it.
  syntax.Execute({"bash", "-n", script.NativePath()});
  EXPECT_EQ(syntax.ExitCode(), 0) << syntax.Result();

  ForgetMessages();
  Sign();
  EXPECT_EQ(Messages(), std::vector<std::string>{kNoBundle}) << "a second press finds no input";
}

TEST_F(SignedWindow, ASignedInputThatCannotBeRenamedIsKeptAndTheFailureShown) {
  MakeBundle();
  // A folder holding a file takes the signed name, so the move cannot happen. jarsigner has
  // already signed the input by then, which is why the input must survive and verify.
  SignedBundle().CreateFolder();
  WriteFile(SignedBundle().Child("in the way"), "x");
  ReadyToSign();
  Sign();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].rfind("The file was signed, but it could not be renamed", 0), 0u)
      << Messages()[0];
  EXPECT_NE(Messages()[0].find(SignedBundle().NativePath()), std::string::npos);
  ASSERT_TRUE(Input().Exists());
  EXPECT_NE(Verify(Input()).find("jar verified."), std::string::npos) << "signed in place";
}

// jarsigner has no end of options and takes the alias last: one that begins with "-" would be an
// option (swallowing the password variable's name, or asking for an alias), so it is refused.
TEST_F(SignedWindow, AnAliasThatLooksLikeAnOptionNeverReachesJarsigner) {
  // The listing gives four rows: the prompt, two aliases that begin with a dash and a good one.
  // Such aliases are listed but refused when signing starts.
  Stub("keytool", "printf 'Alias name: -sigfile\\nAlias name: -verbose\\nAlias name: ok\\n'");
  Recording("jarsigner", "echo 'jar signed.'");
  MakeBundle();
  Unlock("/s", "pw");
  ASSERT_EQ(w->pmAlias()->RowCount(), 4);
  for (int row : {1, 2}) {
    ForgetMessages();
    w->pmAlias()->SetSelectedRowIndex(row);
    Sign();
    EXPECT_EQ(Messages(), std::vector<std::string>{SigningTools::kAliasIsOptionText}) << row;
  }
  EXPECT_FALSE(home.Item().Child("jarsigner.argv").Exists()) << "jarsigner never ran";
  ForgetMessages();
  // The good alias proves that the stub and the bundle work, so the refusals above were due to the
  // names.
  w->pmAlias()->SetSelectedRowIndex(3);
  Sign();
  EXPECT_EQ(Messages(), std::vector<std::string>{kSigned});
}

TEST_F(SignedWindow, HostileValuesReachJarsignerWholeDirectlyAndThroughTheScript) {
  // The stub prints the alias al'i"as $(touch x) ;b with blanks around it; the backslashes keep
  // the stub's own shell from expanding it.
  Recording("keytool", "echo \"Alias name:  al'i\\\"as \\$(touch x) ;b \"");
  Recording("jarsigner", "echo 'jar signed.'");
  build.BuildDirectory = home.Item().Child("my builds; $(touch x)").NativePath();
  build.AppName = "it's \"app\"";
  build.Platform = "Select a Platform";
  // MakeBundle takes its paths from build, so it has to come after the new values.
  MakeBundle();
  const std::string storePath = home.Item().Child("st'ore $(touch x).ks").NativePath();
  const std::string storePassword = "pw'\"$(touch x); `id`";
  const std::string keyPassword = " key pw ";
  Unlock(storePath, storePassword);
  w->pmAlias()->SetSelectedRowIndex(1);
  w->txtKeyPassword()->SetText(keyPassword);
  ForgetMessages();
  Sign();
  EXPECT_EQ(Messages(), std::vector<std::string>{kSigned});
  // One list serves both runs below, the window's direct call and the script. The passwords appear
  // as names of variables, and the path and alias are single words in spite of blanks and quotes.
  const std::vector<std::string> expected{"-sigalg",
                                          "SHA256withRSA",
                                          "-digestalg",
                                          "SHA-256",
                                          "-keystore",
                                          storePath,
                                          Input().NativePath(),
                                          "al'i\"as $(touch x) ;b",
                                          "-storepass:env",
                                          SigningTools::kStorePasswordVariable,
                                          "-keypass:env",
                                          SigningTools::kKeyPasswordVariable};
  EXPECT_EQ(RecordedArgs("jarsigner"), expected) << "the alias loses only its outer blanks";
  EXPECT_EQ(RecordedEnvironment("jarsigner").rfind(storePassword + "|" + keyPassword, 0), 0u);

  // The script holds the same command; run by bash with the variables it names, it gives
  // jarsigner the same words.
  const FolderItem script = Project().Child("sign-bundle-select a platform.sh");
  ASSERT_TRUE(script.Exists());
  EXPECT_EQ(ReadFile(script).find(storePassword), std::string::npos);
  EXPECT_EQ(ReadFile(script).find(keyPassword), std::string::npos);
  // Without this, the recording of the first run could pass for that of the script.
  platform::FolderItem(home.Item().Child("jarsigner.argv")).Remove();
  platform::Shell bash;
  // The script holds names but no values, so whoever runs it must supply both variables.
  bash.SetEnvironment(SigningTools::kStorePasswordVariable, storePassword);
  bash.SetEnvironment(SigningTools::kKeyPasswordVariable, keyPassword);
  bash.Execute({"bash", script.NativePath()});
  EXPECT_EQ(bash.ExitCode(), 0) << bash.Result();
  EXPECT_EQ(RecordedArgs("jarsigner"), expected);
  EXPECT_FALSE(home.Item().Child("x").Exists()) << "nothing anywhere ran a word";
}

TEST_F(SignedWindow, FailedAndSlowSigningsSayWhy) {
  MakeBundle();
  Stub("keytool", "echo 'Alias name: upload'");
  Unlock("/s", "pw");
  w->pmAlias()->SetSelectedRowIndex(1);
  ForgetMessages();
  // The stub fails with an error line and exit code 1. The window appends that line to its general
  // text.
  Recording("jarsigner", "echo 'jarsigner error: java.lang.RuntimeException: keystore load: "
                         "keystore password was incorrect'\nexit 1");
  Sign();
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "Bundle Failed to Sign\n\njarsigner error: java.lang.RuntimeException: "
                            "keystore load: keystore password was incorrect"});
  EXPECT_TRUE(Input().Exists());
  EXPECT_FALSE(SignedBundle().Exists());
  EXPECT_EQ(RecordedArgs("jarsigner").back(), SigningTools::kStorePasswordVariable)
      << "no key password option for an empty key password";

  // "jar signed." with a failing exit, or success without it, is no signing either.
  ForgetMessages();
  // The output has the success text but no error line, so the message is only the general text.
  Stub("jarsigner", "echo 'jar signed.'; exit 2");
  Sign();
  EXPECT_EQ(LastMessage(), "Bundle Failed to Sign");

  ForgetMessages();
  Stub("jarsigner", "read -r x; sleep 30");
  // The stub would sleep for 30 seconds, far past the limit of 300 milliseconds, so the run ends
  // by the timeout. The limit is set before the press because Sign reads it when it starts the
  // tool.
  SigningSettings::SetJarsignerTimeoutMs(300);
  Sign();
  EXPECT_EQ(LastMessage(), "jarsigner did not finish in time and was stopped.");
  EXPECT_TRUE(Input().Exists());
}

TEST_F(SignedWindow, ViewOutputsRevealsTheBundleFolderOnceItExists) {
  w->btnViewOutputs()->Press();
  EXPECT_TRUE(revealed.empty()) << "nothing before a build";
  Outputs().Child("bundle").CreateFolderRecursive();
  w->btnViewOutputs()->Press();
  ASSERT_EQ(revealed.size(), 1u);
  // The file manager opens on the folder, or the desktop's opener on the folder holding it.
  const std::string joined = platform::Join(revealed[0], " ");
  EXPECT_NE(joined.find(Outputs().NativePath()), std::string::npos) << joined;
  // ".." leaves Outputs empty, so the press returns before it looks for a folder.
  build.AppName = "..";
  w->btnViewOutputs()->Press();
  EXPECT_EQ(revealed.size(), 1u);
}

TEST_F(SignedWindow, TheApkRunsItsScriptWithThePasswordsInTheEnvironment) {
  Stub("keytool", "echo 'Alias name: upload'");
  Recording("jarsigner", "echo 'jar signed.'");
  Unlock("/s", "store pw");
  w->pmAlias()->SetSelectedRowIndex(1);
  w->btnSignAPK()->SetEnabled(true); // nothing in the studio enables it
  ForgetMessages();
  // No project exists yet, so the APK run gives its own not found message where the bundle would
  // ask for a build first.
  w->btnSignAPK()->Press();
  Settle();
  EXPECT_EQ(LastMessage(), "An unsigned APK for this release was not found.");

  const FolderItem apk = Outputs().Child("apk").Child("release");
  apk.CreateFolderRecursive();
  // The content does not matter, since the stub only records its call and prints the success text.
  WriteFile(apk.Child("app-release-unsigned.apk"), "zip");
  ForgetMessages();
  w->btnSignAPK()->Press();
  Settle();
  EXPECT_EQ(Messages(), std::vector<std::string>{kSigned});
  EXPECT_TRUE(apk.Child("app-release-signed.apk").Exists());
  EXPECT_FALSE(apk.Child("app-release-unsigned.apk").Exists());
  EXPECT_TRUE(Project().Child("sign-apk-android.sh").Exists());
  // No key password was typed, so its variable stays unset. jarsigner is started by bash here and
  // still gets the store password from the environment.
  EXPECT_EQ(RecordedEnvironment("jarsigner").rfind("store pw|unset|", 0), 0u);
  // Three option pairs fill places 0 to 5, so the file to sign is at 6. The script's quoting has
  // kept the path whole.
  EXPECT_EQ(RecordedArgs("jarsigner")[6], apk.Child("app-release-unsigned.apk").NativePath());
}

} // namespace
