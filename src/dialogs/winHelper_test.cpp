/*
 * Saves entries through the help window into a help file in the test's own folder, then reads that
 * file back. Open() points HelpFile at it after the window is shown, which is early enough because
 * the path is used only when Save is pressed. Save() fills the fields and clicks the button, and
 * host->writeErrors counts the failures reported.
 */
#include "dialogs/winHelper.h"

#include <sys/stat.h>
#include <unistd.h>

#include "dialogs/DialogsTestSupport.h"
#include "dialogs/KeywordHelp.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "platform/io/SpecialFolder.h"

namespace {

class HelpEditor : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    folder = dir.Child("zentavo-framework").Child("Help");
    folder.CreateFolderRecursive();
    help = folder.Child("Help.ini");
    WriteAll(help, "; shipped\n\n[ALERT]\ndescription=Shows a message box.\nusage=alert(text)\n");
  }
  std::shared_ptr<winHelper> Open() {
    ShowHelper();
    auto w = winHelperInstance();
    w->HelpFile = help;
    EXPECT_TRUE(platform::testing::WaitForLayout(*w, 292, 263));
    return w;
  }
  void Save(winHelper &w, const std::string &word, const std::string &usage,
            const std::string &description) {
    w.tWord->SetText(word);
    w.tUsage->SetText(usage);
    w.tDescription->SetText(description);
    // A fatal assertion needs a function returning void, and it ends only this helper, not the
    // test that called it.
    ASSERT_TRUE(w.pbSave->Enabled()) << word;
    platform::testing::ClickButton(*w.pbSave);
  }
  platform::FolderItem folder, help;
};

TEST_F(HelpEditor, SavesBothTextsUnderTheTrimmedWordOnceAndKeepsOtherWords) {
  auto w = Open();
  EXPECT_EQ(w->Title(), "Help Generator");
  EXPECT_FALSE(w->Resizeable());
  // The default path is checked by itself, since Open() has replaced it in the window.
  EXPECT_EQ(KeywordHelpFile().NativePath(), platform::SpecialFolder::ExecutableFolder()
                                                .Child("zentavo-framework")
                                                .Child("Help")
                                                .Child("Help.ini")
                                                .NativePath());
  Save(*w, " ons-page ", "<ons-page>", "A page of the app.");
  // The word is trimmed and put in capitals, so " ons-page " becomes [ONS-PAGE]. The file is
  // written anew from its entries: ALERT stays, the leading "; shipped" line does not.
  EXPECT_EQ(ReadAll(help), "\n[ALERT]\ndescription=Shows a message box.\nusage=alert(text)\n"
                           "\n[ONS-PAGE]\ndescription=A page of the app.\nusage=<ons-page>\n");
  EXPECT_EQ(w->tWord->Text(), " ons-page ") << "the fields keep their texts";
  SaveDialogShot(*w, "winHelper");

  // Again with other texts, and a description of two lines that reads back whole.
  Save(*w, "ONS-PAGE", "", "First line.\nSecond = line.");
  // The line break and the equals sign in the description must not be taken for file syntax. The
  // lookup ignores case and outer blanks as saving does.
  const KeywordHelpEntry entry = ReadKeywordHelp(help, "  Ons-Page ");
  EXPECT_EQ(entry.Usage, "");
  EXPECT_EQ(entry.Description, "First line.\nSecond = line.");
  EXPECT_EQ(ReadKeywordHelp(help, "alert").Usage, "alert(text)");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(HelpEditor, SaveIsOffWhileTheWordCannotNameAnEntry) {
  auto w = Open();
  EXPECT_FALSE(w->pbSave->Enabled());
  for (std::string bad : {"a/b", "   ", "/", ""}) {
    w->tWord->SetText(bad);
    EXPECT_FALSE(w->pbSave->Enabled()) << bad;
  }
  w->tWord->SetText("a");
  EXPECT_TRUE(w->pbSave->Enabled());
}

TEST_F(HelpEditor, AFailedWriteIsReportedAndTheFileStaysAsItWas) {
  const std::string before = ReadAll(help);
  auto w = Open();
  // Root may write despite the folder's mode, so this half would not fail for that user.
  if (::geteuid() != 0) {
    ::chmod(folder.NativePath().c_str(), 0555);
    // Only the folder is read-only, not Help.ini itself, so the expected failure shows that saving
    // needs to create a file beside it.
    Save(*w, "x", "x()", "y");
    ::chmod(folder.NativePath().c_str(), 0755);
    EXPECT_EQ(host->writeErrors, 1);
    EXPECT_EQ(ReadAll(help), before);
    host->writeErrors = 0;
  }
  // Without its folder the file cannot be made (the same failure for any user).
  w->HelpFile = dir.Child("missing").Child("Help.ini");
  Save(*w, "x", "x()", "y");
  EXPECT_EQ(host->writeErrors, 1);
  EXPECT_FALSE(dir.Child("missing").Exists());
  EXPECT_EQ(w->tUsage->Text(), "x()");
  EXPECT_EQ(ReadAll(help), before);
}

} // namespace
