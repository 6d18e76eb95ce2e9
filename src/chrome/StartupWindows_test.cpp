// The first windows of a run: the language chooser and the splash window, against a data folder
// of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/App.h"
#include "app/Pictures.h"
#include "chrome/winDefaultLanguage.h"
#include "chrome/winSplash.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ImageViewer.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/io/TextStream.h"
#include "testing/TestSupport.h"

using platform::FolderItem;

namespace {

// Gives each test a newly made App whose documents lie in the test's own folder, and keeps the
// path of its localization folder, where the tests write or remove files before a chooser reads
// them.
class StartupWindows : public ::testing::Test {
protected:
  void SetUp() override {
    testing::InitRuntimeOnce();
    // GTEST_SKIP returns from SetUp, but gtest still runs TearDown, so TearDown has to work with
    // app null and Loader unset.
    if (!platform::Runtime::HasDisplay())
      GTEST_SKIP() << "needs a display";
    app = std::make_shared<class App>();
    app->SetVersion("1.4.3");
    DesktopApplication::Register(app);
    app->SetSeedFolder(FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework"));
    app->SetDocumentsFolder(dir.Child("Documents"));
    // Both folders are set before the opening event, and the framework path is asked for after it.
    // The tests then find a language list in place that they never wrote themselves.
    app->Event_Opening();
    localization = app->FrameworkPath().Child("localization");
    // Loader is static and the lambda holds this fixture's address, so TearDown must clear it
    // before the fixture is gone. It only counts, so no real loading takes place.
    winSplash::Loader = [this](class winSplash &) { ++loads; };
  }
  void TearDown() override {
    winSplash::Loader = nullptr;
    // Windows left open by a test are closed while the application is still registered, so that
    // the next test's window count starts without them.
    for (auto &w : platform::DesktopWindow::Windows())
      w->Close();
    DesktopApplication::Register(nullptr);
  }
  testing::IsolatedHome home;
  // Members are destroyed in reverse order: app is let go before this folder and the home above it
  // are.
  testing::TempFolder dir;
  std::shared_ptr<class App> app;
  FolderItem localization;
  int loads = 0;
};

TEST_F(StartupWindows, ChooserOffersTheTwelveLanguagesAndWritesTheChoice) {
  ASSERT_FALSE(localization.Child("default.txt").Exists());
  // The word class is needed because a function of the same name hides the type. Here the test
  // makes a chooser of its own; the plain call winDefaultLanguage() in later tests goes through
  // that function.
  auto chooser = std::make_shared<class winDefaultLanguage>();
  chooser->Show();
  platform::testing::ProcessEvents();
  EXPECT_TRUE(chooser->Visible());
  ASSERT_EQ(chooser->lstLanguages->RowCount(), 12);
  EXPECT_EQ(chooser->lstLanguages->CellTextAt(0, 0), "English");
  EXPECT_EQ(chooser->lstLanguages->SelectedRowIndex(), 0); // the current language
  EXPECT_EQ(chooser->lstLanguages->CellTextAt(1, 0), "Deutsch");

  // Row 1 is "Deutsch", so its code "de-de" must become both the application's language and the
  // whole text of default.txt.
  chooser->lstLanguages->SetSelectedRowIndex(1);
  platform::testing::ClickButton(*chooser->cmdOK);
  // The wait allows for a chooser that hides on a later turn of the loop rather than within the
  // click.
  EXPECT_TRUE(testing::RunLoopUntil([&] { return !chooser->Visible(); }));
  EXPECT_EQ(app->Language(), "de-de");
  EXPECT_EQ(platform::ReadTextFile(localization.Child("default.txt")), "de-de");
  auto splash = winSplash();
  EXPECT_TRUE(splash->Visible());
}

// The blanks and the line end around "fr-fr" must be dropped before the code is used.
TEST_F(StartupWindows, AStoredLanguageGoesStraightToTheSplash) {
  platform::WriteTextFile(localization.Child("default.txt"), "  fr-fr \n");
  auto chooser = winDefaultLanguage();
  // Checked before and after the events run, so that neither the call itself nor something posted
  // by it may show the chooser.
  EXPECT_FALSE(chooser->Visible());
  platform::testing::ProcessEvents();
  EXPECT_FALSE(chooser->Visible());
  EXPECT_EQ(app->Language(), "fr-fr");
  auto splash = winSplash();
  EXPECT_TRUE(splash->Visible());

  // The splash shows the product, its version and the logo, and loads once, a second later.
  EXPECT_EQ(splash->lblProduct->Text(), "Zentavo Studio");
  EXPECT_EQ(splash->lblVersion->Text(), "Version 1.4.3");
  EXPECT_EQ(splash->imgLogo->Image(), slogo128());
  EXPECT_TRUE(testing::RunLoopUntil([&] { return splash->LoaderRan(); }));
  // The loop runs on after the first load, so that a second one would still be counted in loads.
  testing::RunLoopFor(200);
  EXPECT_EQ(loads, 1);
}

// A file that exists but holds only blanks counts as no choice: the language stays "en-us" and the
// chooser is the one window until OK is clicked.
TEST_F(StartupWindows, ABlankStoredLanguageStillAsks) {
  platform::WriteTextFile(localization.Child("default.txt"), " \r\n");
  auto chooser = winDefaultLanguage();
  platform::testing::ProcessEvents();
  EXPECT_TRUE(chooser->Visible());
  EXPECT_FALSE(chooser->HasChosen());
  EXPECT_EQ(app->Language(), "en-us");
  EXPECT_EQ(platform::DesktopWindow::WindowCount(), 1u); // no splash yet

  chooser->lstLanguages->SetSelectedRowIndex(3);
  platform::testing::ClickButton(*chooser->cmdOK);
  EXPECT_TRUE(testing::RunLoopUntil([&] { return !chooser->Visible(); }));
  EXPECT_EQ(app->Language(), "es-es");
  EXPECT_EQ(platform::ReadTextFile(localization.Child("default.txt")), "es-es");
  EXPECT_TRUE(winSplash()->Visible());
}

TEST_F(StartupWindows, LanguageListReading) {
  // The text mixes the line ends CR LF, CR and LF. Of its five lines the empty one and "bad",
  // which has no bar, are dropped. "x|y|z" stays with the code "y", so what follows a second bar
  // is ignored, and three entries remain.
  auto parsed =
      winDefaultLanguage::ParseLanguages("English|en-us\r\n\r\nDeutsch|de-de\rbad\nx|y|z");
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_EQ(parsed[1].Name, "Deutsch");
  EXPECT_EQ(parsed[1].Code, "de-de");
  EXPECT_EQ(parsed[2].Code, "y");

  // Without a list the chooser still offers English.
  localization.Child("languages.txt").Remove();
  // Made after the list was removed; the rows are there without the window being shown.
  auto chooser = std::make_shared<class winDefaultLanguage>();
  ASSERT_EQ(chooser->lstLanguages->RowCount(), 1);
  EXPECT_EQ(chooser->lstLanguages->CellTextAt(0, 0), "English");
}

TEST_F(StartupWindows, OnlyALanguageFolderCountsAsAStoredChoice) {
  FolderItem stored = localization.Child("default.txt");
  struct Case {
    const char *what;
    // A std::string, since one case holds a zero byte at which a C string would end. That case
    // gives its length: 5 odd bytes and the 5 of "de-de" make 10. Its literal is split because
    // \x01 would otherwise take the hex digits "de" into the escape.
    std::string text;
    // The code StoredChoice must return; empty means that the text does not count as a choice.
    // "languages.txt" is such a case although it exists in the folder, because it is a file and
    // not a folder.
    const char *code;
  } cases[] = {{"a language", "de-de", "de-de"},
               {"with blanks and a line end", "  fr-fr \r\n", "fr-fr"},
               {"no such language folder", "xx-yy", ""},
               {"a path out of the folder", "../../etc", ""},
               {"the folder itself", ".", ""},
               {"its parent", "..", ""},
               {"a file of the folder", "languages.txt", ""},
               {"random bytes",
                std::string("\x9f\x00\xff/\x01"
                            "de-de",
                            10),
                ""},
               {"blank", " \n", ""}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    platform::WriteTextFile(stored, c.text);
    EXPECT_EQ(winDefaultLanguage::StoredChoice(localization), c.code);
  }
  // A file of 100 MB that begins with a language is read no further than a few bytes.
  platform::WriteTextFile(stored, "de-de\n");
  // truncate lengthens the 6 bytes to 100 << 20 = 104,857,600 by adding zero bytes. The result
  // must be empty even though the first line alone would be a valid choice.
  ASSERT_EQ(truncate(stored.NativePath().c_str(), 100 << 20), 0);
  EXPECT_EQ(winDefaultLanguage::StoredChoice(localization), "");
  stored.Remove();
  // A missing file gives the same empty answer as one that does not count.
  EXPECT_EQ(winDefaultLanguage::StoredChoice(localization), "");

  // The chooser asks again for a choice that does not count.
  platform::WriteTextFile(stored, "../../etc");
  auto chooser = winDefaultLanguage();
  platform::testing::ProcessEvents();
  EXPECT_TRUE(chooser->Visible());
  EXPECT_EQ(app->Language(), "en-us");
}

TEST_F(StartupWindows, AChoiceThatCannotBeSavedIsToldAndStillHolds) {
  // Something the file cannot replace stands where "default.txt" goes.
  localization.Child("default.txt").CreateFolder();
  platform::ScriptedAnswers::Reset();
  // The answer is queued before Choose runs, because the message about the failed save is asked
  // during that call.
  platform::ScriptedAnswers::QueueButton(platform::ScriptedAnswers::Buttons::Action);
  auto chooser = std::make_shared<class winDefaultLanguage>();
  chooser->Show();
  chooser->Choose("nl-nl");
  // The language changes although nothing was stored, so the choice holds for this run.
  EXPECT_EQ(app->Language(), "nl-nl");
  const auto &asked = platform::ScriptedAnswers::Asked();
  // An ASSERT, because the lines below read asked[0].
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].Message.find("could not be saved"), std::string::npos) << asked[0].Message;
  EXPECT_NE(asked[0].Message.find(localization.Child("default.txt").NativePath()),
            std::string::npos);
  platform::ScriptedAnswers::Reset();
}

} // namespace
