/*
 * Drives the real window through its controls and reads the result from the message boxes, the
 * fields and the files left behind. Most tests that reach keytool replace it with a shell stub,
 * which records its arguments and environment or plays a certain ending; the last test runs the
 * real program. The fixture opens a fresh window for each test and closes whichever instance is
 * open at the end. Since keytool runs in the background, a test has to let the event loop turn
 * until the window no longer reports a run before it looks at the outcome.
 */
#include "signing/winNewKeyStore.h"

#include <gtest/gtest.h>

#include "localization/KQLocalization.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"
#include "platform/gui/UpDownArrows.h"
#include "signing/SigningTestSupport.h"
#include "signing/SigningTools.h"

namespace {

using platform::ScriptedAnswers;
using signing_testing::ReadFile;

// Written out again here, so a changed wording in the window makes the tests fail.
const char *kCreated = "KeyStore file generated successfully";
const char *kLocationMissing = "Choose an existing folder and a file name for the KeyStore.";

// Holds the window under test in w. A test that closes the window and needs another must store the
// new one there, because the helpers work on w.
class KeyStoreWindow : public signing_testing::SigningFixture {
protected:
  void SetUp() override {
    SigningFixture::SetUp();
    Open();
  }
  void TearDown() override {
    // Asks for the open instance instead of using w, since a test may have closed that window
    // already.
    if (auto w = winNewKeyStore::Existing())
      w->Close();
    // The last reference goes before the base fixture takes down its surroundings, so the window
    // is not destroyed after them.
    w.reset();
    SigningFixture::TearDown();
  }
  void Open() {
    w = winNewKeyStore::Instance();
    w->Show();
    // A failed ASSERT leaves only this helper; the calling test goes on, with the failure
    // recorded.
    ASSERT_TRUE(platform::testing::WaitForLayout(*w, 486, 508));
  }
  void FillPasswords(const std::string &store, const std::string &key) {
    w->txtKeyStorePassword()->SetText(store);
    w->txtKeyStoreConfirm()->SetText(store);
    w->txtKeyPassword()->SetText(key);
    w->txtKeyConfirm()->SetText(key);
  }
  // Presses "Generate KeyStore" and waits until keytool (if it ran) has reported.
  void Generate() {
    w->cmdGenerateKeyStore()->Press();
    // When a check refuses the form no run starts, so the condition holds at once and the wait
    // costs nothing.
    ASSERT_TRUE(::testing::RunLoopUntil([&] { return !w->Generating(); }, 60000));
  }
  // A stub keytool that records what it gets, runs extra and makes the file named after
  // "-keystore".
  void RecordingKeytool(const std::string &extra = {}) {
    // The loop walks through the arguments with shift, and where the first is -keystore it creates
    // an empty file named by the second. Without that file the window would not report success.
    // The extra commands come first and can delay or end the stub before the file is made.
    Recording("keytool", extra + "\nwhile [ $# -gt 0 ]; do [ \"$1\" = -keystore ] && : > \"$2\"; "
                                 "shift; done");
  }
  // The stub writes this file, so its absence shows that keytool was not started.
  platform::FolderItem Recorded() const { return home.Item().Child("keytool.argv"); }
  // Written as i + 1 < size because size - 1 would wrap round to a huge number for an empty list.
  // An option in last place has no value and also gives "(missing)".
  std::string ArgAfter(const std::string &option) const {
    auto args = RecordedArgs("keytool");
    for (size_t i = 0; i + 1 < args.size(); ++i)
      if (args[i] == option)
        return args[i + 1];
    return "(missing)";
  }
  std::shared_ptr<winNewKeyStore> w;
  // Only the path: a test that needs the folder to exist creates it, and one case depends on a
  // folder that does not.
  platform::FolderItem folder = home.Item().Child("stores");
};

// Compares the controls with a table in creation order, then the properties that only a few of
// them have.
TEST_F(KeyStoreWindow, FrameControlsAndLocalisation) {
  EXPECT_EQ(w->Title(), "New KeyStore");
  EXPECT_EQ(w->Type(), platform::DesktopWindow::Types::MovableModal);
  EXPECT_FALSE(w->Resizeable());
  EXPECT_TRUE(w->HasCloseButton());
  EXPECT_FALSE(w->HasMinimizeButton());
  EXPECT_FALSE(w->HasMaximizeButton());
  EXPECT_FALSE(w->HasBackgroundColor());
  EXPECT_EQ(w->Placement(), platform::DesktopWindow::Placements::MainScreen);
  EXPECT_EQ(w->MinimumWidth(), 64);
  EXPECT_EQ(w->MaximumHeight(), 32000);

  // The text column holds a label's or field's text, or the caption of a button or group. An empty
  // parent means the window itself. The 0 in the tab column of the labels is a filler and is not
  // compared.
  struct Row {
    const char *name, *kind;
    int left, top, width, height;
    const char *text, *parent;
    int tab;
  } rows[] = {
      {"txtKeyStorePath", "TextField", 126, 20, 309, 25, "", "", 1},
      {"Label3", "Label", 14, 20, 100, 20, "KeyStore Path:", "", 0},
      {"txtKeyStorePassword", "TextField", 126, 82, 123, 25, "", "", 6},
      {"Label4", "Label", 27, 82, 87, 20, "Password:", "", 0},
      {"txtKeyStoreConfirm", "TextField", 342, 82, 123, 25, "", "", 8},
      {"Label5", "Label", 254, 82, 76, 20, "Confirm:", "", 0},
      {"GroupBox1", "GroupBox", 13, 116, 461, 131, "Key", "", 9},
      {"Label8", "Label", 240, 176, 76, 20, "Confirm:", "GroupBox1", 0},
      {"txtKeyConfirm", "TextField", 328, 176, 123, 25, "", "GroupBox1", 5},
      {"Label7", "Label", 21, 176, 79, 20, "Password:", "GroupBox1", 0},
      {"txtKeyPassword", "TextField", 112, 176, 123, 25, "", "GroupBox1", 3},
      {"Label6", "Label", 21, 142, 79, 20, "Alias:", "GroupBox1", 0},
      {"txtAlias", "TextField", 112, 142, 339, 25, "", "GroupBox1", 1},
      {"Label1", "Label", 33, 210, 100, 20, "Valid for (years):", "GroupBox1", 0},
      {"txtValidity", "TextField", 143, 210, 80, 25, "25", "GroupBox1", 7},
      {"UDValidity", "UpDownArrows", 222, 210, 13, 23, "", "GroupBox1", 8},
      {"GroupBox2", "GroupBox", 13, 259, 461, 191, "Certificate Details", "", 10},
      {"Label9", "Label", 25, 285, 87, 20, "Full Name:", "GroupBox2", 0},
      {"txtFullName", "TextField", 124, 285, 339, 25, "", "GroupBox2", 1},
      {"Label10", "Label", 25, 317, 87, 20, "Org Dept:", "GroupBox2", 0},
      {"txtDepartment", "TextField", 124, 317, 339, 25, "", "GroupBox2", 3},
      {"Label11", "Label", 25, 349, 87, 20, "Organization:", "GroupBox2", 0},
      {"txtOrganization", "TextField", 124, 349, 339, 25, "", "GroupBox2", 5},
      {"Label12", "Label", 25, 381, 87, 20, "Locality/City:", "GroupBox2", 0},
      {"txtLocality", "TextField", 124, 381, 339, 25, "", "GroupBox2", 7},
      {"Label13", "Label", 20, 413, 95, 20, "Province/State:", "GroupBox2", 0},
      {"txtState", "TextField", 124, 413, 155, 25, "", "GroupBox2", 9},
      {"Label14", "Label", 315, 413, 87, 20, "Country (XX):", "GroupBox2", 0},
      {"txtCountry", "TextField", 414, 413, 49, 25, "", "GroupBox2", 11},
      {"cmdClose", "PushButton", 394, 462, 80, 25, "Close", "", 12},
      {"cmdGenerateKeyStore", "PushButton", 218, 462, 165, 25, "Generate KeyStore", "", 11},
      {"btnBrowse", "PushButton", 440, 19, 35, 25, "...", "", 2},
      {"txtKeyStoreFile", "TextField", 126, 54, 123, 25, "app.keystore", "", 4},
      {"Label15", "Label", 14, 54, 100, 20, "KeyStore Name:", "", 0},
  };
  // An ASSERT, because the loop takes a control for each row by its index and must not run on with
  // a different count.
  ASSERT_EQ(w->ControlCount(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row &r = rows[i];
    auto c = w->ControlAt(i);
    // Adds the control's name to each failure inside the loop, which otherwise would show only a
    // line and two values.
    SCOPED_TRACE(r.name);
    signing_testing::ExpectPlaced(*c, r.name, r.kind, {r.left, r.top, r.width, r.height}, r.parent);
    EXPECT_TRUE(c->Enabled() && c->Visible());
    if (auto l = std::dynamic_pointer_cast<platform::Label>(c)) {
      EXPECT_EQ(l->Text(), r.text);
      EXPECT_EQ(l->TextAlignment(), platform::TextAlignments::Right);
      EXPECT_EQ(l->TextColor(), platform::Color(0, 0, 0));
    } else {
      EXPECT_EQ(c->TabIndex(), r.tab);
    }
    if (auto f = std::dynamic_pointer_cast<platform::TextField>(c)) {
      EXPECT_EQ(f->Text(), r.text);
      EXPECT_EQ(f->BackgroundColor(), platform::Color(255, 255, 255));
      EXPECT_EQ(f->TextColor(), platform::Color(0, 0, 0));
      // The expectation comes from the name: four fields contain "Password" or "Confirm", and
      // those must hide their text while the others show it.
      EXPECT_EQ(f->Password(), std::string(r.name).find("Password") != std::string::npos ||
                                   std::string(r.name).find("Confirm") != std::string::npos);
    }
    if (auto b = std::dynamic_pointer_cast<platform::PushButton>(c)) {
      EXPECT_EQ(b->Caption(), r.text);
    }
    if (auto g = std::dynamic_pointer_cast<platform::GroupBox>(c)) {
      EXPECT_EQ(g->Caption(), r.text);
    }
  }
  EXPECT_EQ(w->txtValidity()->Mask(), "###");
  EXPECT_EQ(w->txtValidity()->MaximumCharactersAllowed(), 3);
  EXPECT_EQ(w->txtCountry()->MaximumCharactersAllowed(), 2);
  // The alias has no limit set, in contrast to the validity and the country.
  EXPECT_EQ(w->txtAlias()->MaximumCharactersAllowed(), 0);
  EXPECT_TRUE(w->cmdGenerateKeyStore()->Default());
  EXPECT_TRUE(w->cmdClose()->Cancel());
  EXPECT_TRUE(w->UDValidity()->TabStop());
  EXPECT_FALSE(w->UDValidity()->AllowFocus());
  EXPECT_TRUE(w->txtKeyStorePath()->LockRight());
  EXPECT_TRUE(w->btnBrowse()->LockRight() && !w->btnBrowse()->LockLeft());
  EXPECT_TRUE(w->txtAlias()->LockBottom() && !w->txtAlias()->LockTop());

  // The opening made the localisation object and wrote the English texts once.
  ASSERT_TRUE(w->KQLocalize);
  const std::string controls = ReadFile(w->KQLocalize->ControlsFile());
  EXPECT_NE(controls.find("Certificate Details"), std::string::npos);
  EXPECT_EQ(controls.find("app.keystore"), std::string::npos) << "a field's text is never carried";
  signing_testing::Screenshot(*w, "winNewKeyStore");
}

TEST_F(KeyStoreWindow, TranslatedTextsLeaveTheFieldTextsAlone) {
  // The window from SetUp took its texts when it opened. The files and the language therefore have
  // to be in place before a new one is opened.
  w->Close();
  auto de = data.Child("localization").Child("de");
  // The entry for txtKeyStoreFile is there to be ignored: a translation must not replace what a
  // field holds.
  signing_testing::WriteFile(de.Child("keystore.controls.loc"),
                             "Localize(\"GroupBox1\", \"Schlüssel\")\n"
                             "Localize(\"cmdClose\", \"Schließen\")\n"
                             "Localize(\"txtKeyStoreFile\", \"nein\")\n");
  signing_testing::WriteFile(de.Child("keystore.strings.loc"),
                             "PassSixChars=\"Mindestens sechs Zeichen.\"\n");
  SigningSettings::SetLanguage("de");
  Open();
  EXPECT_EQ(w->GroupBox1()->Caption(), "Schlüssel");
  EXPECT_EQ(w->cmdClose()->Caption(), "Schließen");
  EXPECT_EQ(w->txtKeyStoreFile()->Text(), "app.keystore");
  EXPECT_EQ(w->txtValidity()->Text(), "25");
  // The empty passwords match their empty confirmations, so the length check answers, and its
  // message shows that the strings file is used as well.
  Generate();
  EXPECT_EQ(LastMessage(), "Mindestens sechs Zeichen.");
}

TEST_F(KeyStoreWindow, ReturnGeneratesEscapeClosesAndReopeningStartsAfresh) {
  // Three fields get values other than their initial ones, so a reused window would be noticed
  // below.
  w->txtAlias()->SetText("upload");
  w->txtValidity()->SetText("3");
  w->txtKeyStoreFile()->SetText("other");
  w->txtAlias()->SetFocus();
  platform::testing::PressKeyInWindow(*w, "Return");
  // The toolkit presses the default button a moment later, as a click would look.
  EXPECT_TRUE(::testing::RunLoopUntil([] { return !Messages().empty(); }));
  EXPECT_EQ(LastMessage(), "Passwords must be at least 6 characters in length.");
  platform::testing::PressKeyInWindow(*w, "Escape");
  EXPECT_FALSE(w->IsOpen());
  // The object still lives, because w holds it. Existing gives nullptr since the window is closed,
  // not since it was destroyed.
  EXPECT_EQ(winNewKeyStore::Existing(), nullptr);
  EXPECT_FALSE(w->KQLocalize) << "released when the window closes";

  auto again = winNewKeyStore::Instance();
  // The comparison means something only while w keeps the old window alive; a freed one could
  // leave its address to the new one.
  EXPECT_NE(again, w);
  EXPECT_EQ(again->txtAlias()->Text(), "");
  EXPECT_EQ(again->txtValidity()->Text(), "25");
  EXPECT_EQ(again->txtKeyStoreFile()->Text(), "app.keystore");
  w = again;
}

TEST_F(KeyStoreWindow, TabFollowsTheFormIntoBothGroups) {
  w->txtKeyStorePath()->SetFocus();
  std::vector<std::string> visited{w->Focus()->Name()};
  // Sixteen steps give seventeen names with the starting field, which is the full round from the
  // path to Close.
  for (int i = 0; i < 16; ++i) {
    platform::testing::PressKeyInWindow(*w, "Tab");
    platform::testing::ProcessEvents();
    visited.push_back(w->Focus() ? w->Focus()->Name() : "none");
  }
  // The arrows UDValidity are absent, because they take no focus. The groups have indexes 9 and 10
  // on the window, so their fields come after the store's confirmation (8) and before the generate
  // button (11).
  EXPECT_EQ(visited, (std::vector<std::string>{"txtKeyStorePath", "btnBrowse", "txtKeyStoreFile",
                                               "txtKeyStorePassword", "txtKeyStoreConfirm",
                                               "txtAlias", "txtKeyPassword", "txtKeyConfirm",
                                               "txtValidity", "txtFullName", "txtDepartment",
                                               "txtOrganization", "txtLocality", "txtState",
                                               "txtCountry", "cmdGenerateKeyStore", "cmdClose"}));
}

TEST_F(KeyStoreWindow, PasswordChecksComeInOrderAndCountCharacters) {
  RecordingKeytool();
  // Several rows break more than one rule, to pin down which one is reported. In the first row the
  // key passwords differ too, yet the store's message comes. In the second the store password is
  // also too short, yet the key's mismatch comes first.
  struct Case {
    const char *store, *storeConfirm, *key, *keyConfirm, *message;
  } cases[] = {
      {"abcdef", "abcdeX", "k", "kX", "The KeyStore Password and Confirmation do not match."},
      {"abcde", "abcde", "keykey", "keykeX", "The Key Password and Confirmation do not match."},
      {"abcde", "abcde", "keykey", "keykey", "Passwords must be at least 6 characters in length."},
      {"abcdef", "abcdef", "keyke", "keyke", "Passwords must be at least 6 characters in length."},
      {"ééééé", "ééééé", "abcdef", "abcdef", "Passwords must be at least 6 characters in length."},
      {"", "", "", "", "Passwords must be at least 6 characters in length."},
      // Six characters pass; the empty folder field then stops the run.
      {"éééééé", "éééééé", "abcdef", "abcdef", kLocationMissing},
  };
  for (const auto &c : cases) {
    // Emptying the list lets the comparison with a single message prove that each press shows
    // exactly one.
    ForgetMessages();
    w->txtKeyStorePassword()->SetText(c.store);
    w->txtKeyStoreConfirm()->SetText(c.storeConfirm);
    w->txtKeyPassword()->SetText(c.key);
    w->txtKeyConfirm()->SetText(c.keyConfirm);
    Generate();
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.store << " / " << c.key;
    EXPECT_EQ(w->txtKeyStorePassword()->Text(), c.store) << "no field is changed";
  }
  EXPECT_FALSE(Recorded().Exists()) << "keytool never ran";
}

// The passwords are valid and the alias is empty, so the form gets as far as the location check.
TEST_F(KeyStoreWindow, AnUnusableLocationIsRefusedBeforeKeytool) {
  RecordingKeytool();
  FillPasswords("secret", "secret");
  folder.CreateFolderRecursive();
  // In turn: no folder given, a folder that does not exist, and a real folder without a file name.
  struct Case {
    std::string folder, file;
  } cases[] = {{"", "app.keystore"},
               {folder.Child("missing").NativePath(), "app.keystore"},
               {folder.NativePath(), ""}};
  for (const auto &c : cases) {
    ForgetMessages();
    w->txtKeyStorePath()->SetText(c.folder);
    w->txtKeyStoreFile()->SetText(c.file);
    Generate();
    EXPECT_EQ(LastMessage(), kLocationMissing) << c.folder << " / " << c.file;
  }
  EXPECT_FALSE(Recorded().Exists());
}

// An alias that begins with "-" would be an option of jarsigner when the key signs: refused
// before keytool makes a key that could never be used.
TEST_F(KeyStoreWindow, AnAliasThatLooksLikeAnOptionIsRefusedBeforeKeytool) {
  RecordingKeytool();
  FillPasswords("secret", "secret");
  folder.CreateFolderRecursive();
  w->txtKeyStorePath()->SetText(folder.NativePath());
  w->txtKeyStoreFile()->SetText("app.keystore");
  // The second alias loses its blank as soon as it is set, so the check sees "-verbose".
  for (const char *alias : {"-sigfile", " -verbose", "--"}) {
    ForgetMessages();
    w->txtAlias()->SetText(alias);
    Generate();
    EXPECT_EQ(LastMessage(), SigningTools::kAliasIsOptionText) << alias;
  }
  EXPECT_FALSE(Recorded().Exists());
  // The counterpart: the same form with a harmless alias does reach keytool, so the refusals above
  // came from the alias alone.
  w->txtAlias()->SetText("up-load");
  Generate();
  EXPECT_TRUE(Recorded().Exists()) << "a dash inside an alias is fine";
}

TEST_F(KeyStoreWindow, BlanksLeaveAliasAndFileNameAtOnce) {
  w->txtAlias()->SetFocus();
  // Typed key by key, because the toolkit's own insertion of the blank is what makes the caret
  // hard to place.
  platform::testing::TypeText(*w->txtAlias(), "my key");
  EXPECT_EQ(w->txtAlias()->Text(), "mykey");
  w->txtAlias()->SetSelStart(1);
  platform::testing::TypeText(*w->txtAlias(), " ");
  EXPECT_EQ(w->txtAlias()->Text(), "mykey");
  // The final caret position is set by a posted task, which needs a turn of the event loop. The 5
  // expected next is the length of "mykey".
  platform::testing::ProcessEvents();
  EXPECT_EQ(w->txtAlias()->SelStart(), 5) << "the caret goes to the end";
  w->txtAlias()->SetText("m a\tb ykey");
  EXPECT_EQ(w->txtAlias()->Text(), "ma\tbykey") << "tabs stay";
  w->txtKeyStoreFile()->SetText(" release store.ks ");
  EXPECT_EQ(w->txtKeyStoreFile()->Text(), "releasestore.ks");
}

// Covers the arrows, which may leave the range that can be typed, and then the limits on typing
// itself.
TEST_F(KeyStoreWindow, ValidityArrowsCountPastTheTypingLimit) {
  struct Case {
    const char *start;
    bool up;
    const char *result;
  } cases[] = {{"25", true, "26"}, {"999", true, "1000"}, {"0", false, "-1"},
               {"1", false, "0"},  {"", true, "1"},       {"-1", false, "-2"}};
  for (const auto &c : cases) {
    w->txtValidity()->SetText(c.start);
    // The arrows are 13 wide and 23 high, so a click at height 3 hits the upper one and at height
    // 20 the lower one.
    platform::testing::Click(*w->UDValidity(), 6, c.up ? 3 : 20);
    EXPECT_EQ(w->txtValidity()->Text(), c.result) << c.start << (c.up ? " up" : " down");
  }
  w->txtValidity()->SetText("25");
  w->txtValidity()->SetFocus();
  w->txtValidity()->SetSelStart(2);
  // From "25" the mask refuses "a" and "-", the 1 makes "251", and the 9 would be a fourth
  // character.
  platform::testing::TypeText(*w->txtValidity(), "a1-9");
  EXPECT_EQ(w->txtValidity()->Text(), "251") << "digits only, three at most";
}

TEST_F(KeyStoreWindow, BrowseTakesTheChosenFolderOrNothing) {
  folder.CreateFolderRecursive();
  w->txtKeyStorePath()->SetText("/before");
  // The answer is queued before the press, because the press returns only after the dialog has
  // been answered.
  ScriptedAnswers::QueueCancel();
  w->btnBrowse()->Press();
  EXPECT_EQ(w->txtKeyStorePath()->Text(), "/before");
  ScriptedAnswers::QueueFile(folder);
  w->btnBrowse()->Press();
  EXPECT_EQ(w->txtKeyStorePath()->Text(), folder.NativePath());
  // An ASSERT, since the next line dereferences the result.
  ASSERT_TRUE(ScriptedAnswers::LastAsked());
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Kind, platform::AskedQuestion::Kinds::SelectFolder);
}

TEST_F(KeyStoreWindow, KeytoolGetsTheFormAsArgumentsAndThePasswordsOnlyInItsEnvironment) {
  // The stub waits for a go-ahead, so the window can be looked at while keytool runs.
  const platform::FolderItem go = home.Item().Child("go");
  // The stub records its arguments before it starts to wait, so the record can be read while the
  // run is still going.
  RecordingKeytool("while [ ! -e \"" + go.NativePath() + "\" ]; do sleep 0.02; done");
  folder.CreateFolderRecursive();
  // Quotes, a command substitution, a semicolon and a variable: any shell on the way would change
  // these passwords or create the file z.
  const std::string storePassword = "st'ore \"$(touch z)\" ;pw";
  const std::string keyPassword = "key pass $HOME";
  FillPasswords(storePassword, keyPassword);
  w->txtKeyStorePath()->SetText(folder.NativePath());
  w->txtKeyStoreFile()->SetText("release");
  w->txtAlias()->SetText("upload");
  // The leading blank, the comma and the plus sign have a meaning of their own in a distinguished
  // name and must arrive escaped, as the expected arguments show.
  w->txtFullName()->SetText(" Jo");
  w->txtOrganization()->SetText("Jo, Ltd");
  w->txtState()->SetText("+x");
  w->txtCountry()->SetText("CH");

  // Pressed directly: the Generate helper would wait for the end of a run that cannot end before
  // the go file exists.
  w->cmdGenerateKeyStore()->Press();
  ASSERT_TRUE(w->Generating());
  // The stub has to be running before the command lines are searched, or finding no password there
  // would prove nothing.
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return Recorded().Exists(); }, 20000));
  EXPECT_FALSE(w->cmdGenerateKeyStore()->Enabled());
  EXPECT_FALSE(w->btnBrowse()->Enabled());
  EXPECT_TRUE(w->cmdClose()->Enabled()) << "closing stays possible: it ends keytool";
  w->cmdGenerateKeyStore()->Press(); // a second press while it runs starts nothing
  EXPECT_TRUE(signing_testing::CommandLinesHolding(storePassword).empty());
  EXPECT_TRUE(signing_testing::CommandLinesHolding(keyPassword).empty());
  // The window still paints while keytool runs.
  w->txtAlias()->SetText("upload2");
  EXPECT_TRUE(platform::testing::WaitForPixels(*w->txtAlias(), platform::testing::IsDark, 10));
  // Creates the go file, which lets the stub leave its loop and finish.
  signing_testing::WriteFile(go, "");
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !w->Generating(); }, 20000));

  EXPECT_TRUE(w->cmdGenerateKeyStore()->Enabled());
  EXPECT_TRUE(w->btnBrowse()->Enabled());
  // A single message also shows that the second press did not start another run.
  EXPECT_EQ(Messages(), std::vector<std::string>{kCreated});
  // The alias is "upload", although the field says "upload2" by now, because the arguments were
  // built at the press. The validity is 25 * 365 = 9125 days.
  auto expected =
      SigningTools::GenerateArguments("upload", "CN=\\ Jo, OU=, O=Jo\\, Ltd, L=, S=\\+x, C=CH",
                                      folder.Child("release").NativePath(), "9125");
  expected.erase(expected.begin()); // the program's own name
  EXPECT_EQ(RecordedArgs("keytool"), expected) << "the form as it was at the press";
  // rfind with position 0 tests for a beginning: the record must start with the store password and
  // then the key password.
  EXPECT_EQ(RecordedEnvironment("keytool").rfind(storePassword + "|" + keyPassword + "|", 0), 0u);
  // The file would exist if a shell had carried out the substitution inside the store password.
  EXPECT_FALSE(home.Item().Child("z").Exists());
  EXPECT_TRUE(signing_testing::FilesHolding(data, storePassword).empty());
  EXPECT_TRUE(signing_testing::FilesHolding(data, keyPassword).empty());

  // Validity 0 goes to keytool as it is.
  w->txtValidity()->SetText("0");
  // The go file is still there, so this run of the same stub does not wait.
  Generate();
  EXPECT_EQ(ArgAfter("-validity"), "0");
}

TEST_F(KeyStoreWindow, APromptEndsAtOnceAndASlowKeytoolTimesOut) {
  folder.CreateFolderRecursive();
  FillPasswords("secret", "secret");
  w->txtKeyStorePath()->SetText(folder.NativePath());
  // The stub asks for input the way a prompting keytool would. The read must end at once with
  // nothing, and then the message after the exception's name is what the user sees.
  Stub("keytool", "read -r x\necho 'keytool error: java.lang.Exception: no answer read'\nexit 1");
  Generate();
  EXPECT_EQ(LastMessage(), "no answer read");

  Stub("keytool", "sleep 30");
  // A limit of 300 ms against a sleep of 30 seconds makes the timeout certain.
  SigningSettings::SetKeytoolTimeoutMs(300);
  Generate();
  EXPECT_EQ(LastMessage(), "keytool did not finish in time and was stopped.");
  EXPECT_TRUE(w->cmdGenerateKeyStore()->Enabled());

  // Closing the window ends a keytool still running, and nothing is reported.
  Stub("keytool", "sleep 30");
  ForgetMessages();
  // Pressed directly, because the run has to be still going when the window is closed.
  w->cmdGenerateKeyStore()->Press();
  ASSERT_TRUE(w->Generating());
  const int pid = w->ToolPID();
  ASSERT_GT(pid, 0);
  w->Close();
  // The closed window can still be asked, since w holds it.
  EXPECT_FALSE(w->Generating());
  // The process counts as ended when its stat file in /proc is gone or reads as empty, or when the
  // state after the name in brackets is Z, a process that has ended but has not been collected by
  // its parent.
  EXPECT_TRUE(::testing::RunLoopUntil([&] {
    const std::string stat =
        ReadFile(platform::FolderItem("/proc/" + std::to_string(pid)).Child("stat"));
    return stat.empty() || stat.find(") Z") != std::string::npos;
  }));
  EXPECT_TRUE(Messages().empty());
  // The closed window cannot be used again, and the new one starts with empty fields, so the form
  // is filled in once more.
  Open();
  folder.CreateFolderRecursive();
  FillPasswords("secret", "secret");
  w->txtKeyStorePath()->SetText(folder.NativePath());

  // keytool exits 0 but leaves no file: not a success.
  Stub("keytool", "echo done; exit 0");
  // Back to a long limit: 300 ms might run out before the stub has even started, and the timeout
  // message would hide the one expected here.
  SigningSettings::SetKeytoolTimeoutMs(60000);
  Generate();
  EXPECT_EQ(LastMessage(), "done");
}

// Checks against the installed keytool what the stubs can only assume: the escaping of the name,
// the wording of its errors and its warning about the key password.
TEST_F(KeyStoreWindow, RealKeytoolCreatesTheStoreAndSaysWhatItDidWithTheKeyPassword) {
  folder.CreateFolderRecursive();
  w->txtKeyStorePath()->SetText(folder.NativePath());
  w->txtAlias()->SetText("upload");
  w->txtFullName()->SetText(" Jo");
  w->txtOrganization()->SetText("Jo, Ltd");
  w->txtState()->SetText("+x");
  FillPasswords("store-secret", "store-secret");
  // Pressed directly, so the command lines can be searched while the real keytool is at work.
  w->cmdGenerateKeyStore()->Press();
  ASSERT_TRUE(w->Generating());
  EXPECT_TRUE(signing_testing::CommandLinesHolding("store-secret").empty());
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !w->Generating(); }, 60000));
  // With equal passwords there is no warning to pass on, so the message is the bare success text.
  EXPECT_EQ(Messages(), std::vector<std::string>{kCreated});
  const platform::FolderItem store = folder.Child("app.keystore");
  const std::string listing = Listing(store, "store-secret");
  EXPECT_NE(listing.find("Alias name: upload"), std::string::npos) << listing;
  // keytool lists the attributes with its own quoting, and the S of the request appears as ST. The
  // comma in "Jo, Ltd" has not split the organization in two.
  EXPECT_NE(listing.find("Owner: CN=\" Jo\", OU=, O=\"Jo, Ltd\", L=, ST=\"+x\", C="),
            std::string::npos)
      << "one attribute each\n"
      << listing;
  EXPECT_TRUE(signing_testing::FilesHolding(home.Item(), "store-secret").empty());

  // Generating again into that store with another password is keytool's refusal.
  ForgetMessages();
  // Folder and file name stay as they were, so this run meets the store made above.
  FillPasswords("other-secret", "other-secret");
  w->txtAlias()->SetText("second");
  Generate();
  // Unlike a plain java.lang.Exception, this exception keeps its class name in the message.
  EXPECT_EQ(LastMessage(), "java.io.IOException: keystore password was incorrect");

  // Differing passwords: keytool keeps the store password for the key and the message says so.
  ForgetMessages();
  // A new file name avoids the existing store and its password. The alias is still "second" from
  // the step before, which is why the listing below is searched for it.
  w->txtKeyStoreFile()->SetText("two.keystore");
  FillPasswords("store-secret", "key-secret");
  Generate();
  ASSERT_EQ(Messages().size(), 1u);
  // The warning follows the success text after an empty line, and the test looks only at how it
  // begins, because the rest is keytool's own wording.
  EXPECT_EQ(Messages()[0].rfind(std::string(kCreated) + "\n\nWarning:", 0), 0u) << Messages()[0];
  EXPECT_NE(Messages()[0].find("-keypass"), std::string::npos);
  // The store opens with the store password, although a different key password was entered.
  EXPECT_NE(Listing(folder.Child("two.keystore"), "store-secret").find("Alias name: second"),
            std::string::npos);
}

} // namespace
