// Help > Language entries against a data folder of the test's own and a small window that stands
// in for the main window's texts, with German texts of its own.
#include "chrome/LanguageMenuItem.h"

#include <gtest/gtest.h>

#include "app/App.h"
#include "chrome/ChromeTestSupport.h"
#include "localization/KQLocalization.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/io/TextStream.h"
#include "testing/TestSupport.h"

using platform::FolderItem;
using platform::ScriptedAnswers;

namespace {

class LanguageEntries : public ::testing::Test {
protected:
  void SetUp() override {
    if (!studio.Open())
      GTEST_SKIP() << "needs a display";
    app = studio.app;
    localization = studio.Localization();
    platform::WriteTextFile(localization.Child("de-de").Child("fixture.controls.loc"),
                            "Localize(\"lblTitle\", \"Willkommen\")");
    platform::WriteTextFile(localization.Child("de-de").Child("fixture.strings.loc"), "");

    window = std::make_shared<platform::DesktopWindow>();
    title = std::make_shared<platform::Label>();
    title->SetName("lblTitle");
    title->SetText("Welcome");
    window->AddControl(title);
    views = std::make_shared<platform::ListBox>();
    views->SetName("lstViews");
    window->AddControl(views);
    views->SelectionChanged = [this] { ++selections; };
    loc = std::make_shared<KQLocalization>(window, localization, "fixture", "en-us");

    LanguageMenuItem::Main.UpdateLocalization = [this](const std::string &c) {
      loc->UpdateLocalization(c);
    };
    LanguageMenuItem::Main.ReDrawCodeView = [this] { ++redraws; };
    LanguageMenuItem::Main.ViewCount = [this] { return views->RowCount(); };
    LanguageMenuItem::Main.SelectFirstView = [this] {
      // As the main window does it: row 0, and its handling even when row 0 was selected.
      views->SetSelectedRowIndex(-1);
      views->SetSelectedRowIndex(0);
    };
  }
  void TearDown() override {
    LanguageMenuItem::Main = {};
    loc.reset();
    if (window)
      window->Close();
  }
  std::string Stored() { return platform::ReadTextFile(localization.Child("default.txt")); }

  testing::StudioApp studio;
  std::shared_ptr<class App> app;
  FolderItem localization;
  std::shared_ptr<platform::DesktopWindow> window;
  std::shared_ptr<platform::Label> title;
  std::shared_ptr<platform::ListBox> views;
  std::shared_ptr<KQLocalization> loc;
  int selections = 0, redraws = 0;
};

TEST_F(LanguageEntries, ChoosingSwitchesKeepsTheChoiceAndShowsTheFirstViewAgain) {
  views->AddRow("index");
  views->AddRow("about");
  views->SetSelectedRowIndex(0);
  selections = 0;
  LanguageMenuItem german("Deutsch", "de-de");
  EXPECT_TRUE(german.Enabled());
  EXPECT_FALSE(german.MenuItemSelected());
  EXPECT_EQ(app->Language(), "de-de");
  EXPECT_EQ(Stored(), "de-de"); // exactly the code, no line end
  EXPECT_EQ(title->Text(), "Willkommen");
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(views->SelectedRowIndex(), 0);
  EXPECT_GE(selections, 1); // row 0 was selected before: its handling still ran

  // The same language again runs every step again.
  platform::WriteTextFile(localization.Child("default.txt"), "xx");
  title->SetText("changed");
  views->SetSelectedRowIndex(1);
  selections = 0;
  german.MenuItemSelected();
  EXPECT_EQ(Stored(), "de-de");
  EXPECT_EQ(title->Text(), "Willkommen");
  EXPECT_EQ(views->SelectedRowIndex(), 0);
  EXPECT_GE(selections, 1);
  EXPECT_EQ(redraws, 2);
}

TEST_F(LanguageEntries, WithoutViewsNothingIsSelected) {
  LanguageMenuItem("Deutsch", "de-de").Choose();
  EXPECT_EQ(app->Language(), "de-de");
  EXPECT_EQ(views->SelectedRowIndex(), -1);
  EXPECT_EQ(selections, 0);
}

TEST_F(LanguageEntries, ATagThatIsNoLanguageFolderDoesNothing) {
  LanguageMenuItem untagged;
  untagged.SetText("x");
  EXPECT_FALSE(untagged.Choose());
  for (const char *code : {"", "..", ".", "/", "../x", "de-de/../..", "a\\b"}) {
    LanguageMenuItem("bad", code).Choose();
    EXPECT_EQ(app->Language(), "en-us") << code;
  }
  EXPECT_FALSE(localization.Child("default.txt").Exists());
  EXPECT_EQ(redraws, 0);
}

// The choice is not kept for the next start, but it still holds for this run.
TEST_F(LanguageEntries, AFileThatCannotBeWrittenIsToldAndTheLanguageSwitchesForThisRun) {
  LanguageMenuItem::Main.WriteToFile = nullptr; // the entry's own writing and message
  localization.Child("default.txt").CreateFolder();
  views->AddRow("index");
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  LanguageMenuItem("Deutsch", "de-de").Choose();
  ASSERT_EQ(ScriptedAnswers::Asked().size(), 1u);
  EXPECT_NE(ScriptedAnswers::Asked()[0].Message.find("There was an error writing to this path"),
            std::string::npos);
  EXPECT_TRUE(localization.Child("default.txt").IsFolder());
  EXPECT_EQ(app->Language(), "de-de");
  EXPECT_EQ(title->Text(), "Willkommen");
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(views->SelectedRowIndex(), 0);
}

} // namespace
