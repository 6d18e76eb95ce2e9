// The localiser window under Xvfb: a fixture language folder, the engine's real reader and
// writer, the loopback stand-in translation page and scripted answers for every question.
#include "localizer/winLocalizer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "localization/KQLocalization.h"
#include "localization/LocalizationFiles.h"
#include "localizer/LocalizerTestSupport.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/PushButton.h"
#include "platform/script/ScriptEngine.h"

using platform::FolderItem;
using platform::ScriptedAnswers;

namespace {

// Drives the real window through its handlers over a small language tree: a "loc" folder holding
// the source folder "en-us" and "languages.txt". A test writes source files, calls Open, loads a
// key, presses buttons by calling their handlers, and then reads list cells or the files written
// beside the source. Answers to questions are queued before the handler that asks them, since it
// takes them from the queue as it asks. The count of requests shows how many phrases really went
// to the page, which the cells alone cannot tell.
class Localizer : public localizer_testing::LocalizerFixture {
protected:
  void SetUp() override {
    LocalizerFixture::SetUp();
    // A skip raised in the base SetUp returns from that function only, so this one has to check
    // for itself before it builds anything.
    if (IsSkipped())
      return;
    loc = dir.Child("loc");
    source = loc.Child("en-us");
    source.CreateFolderRecursive();
    // Lists German as "de-de" but neither French nor Italian, so the tests reach both outcomes:
    // "de" is saved in "de-de", while "fr" and "it" keep the bare code as folder name.
    platform::WriteTextFile(loc.Child("languages.txt"), "English|en-us\nDeutsch|de-de\n");
    // The timeout is one static value shared by every window and test. One test lowers it to 300,
    // so TearDown puts this value back.
    savedTimeout = winLocalizer::AnswerTimeoutMilliseconds();
  }
  void TearDown() override {
    winLocalizer::AnswerTimeoutMilliseconds() = savedTimeout;
    win.reset();
    LocalizerFixture::TearDown();
  }
  void Open() {
    win = winLocalizer();
    win->Show();
    // Its own 1660 where the screen holds them, else the width of the screen's work area.
    const int width = std::min(1660, platform::DesktopWindow::MainScreenArea().Width);
    ASSERT_TRUE(platform::testing::WaitForLayout(*win, width, 600));
    // Hooked on again at each Open, because a closed window is replaced by a new one with its own
    // page pane.
    win->QRVAutoTranslate1->DocumentBegin = [this](const std::string &) { ++requests; };
  }
  void Write(const std::string &name, const std::string &text) {
    platform::WriteTextFile(source.Child(name), text);
  }
  // The folder goes into the queue first: the handler asks its question and uses the answer before
  // it returns.
  void Browse(const FolderItem &folder) {
    ScriptedAnswers::QueueFile(folder);
    win->btnBrowse_Pressed();
  }
  // Picks a row by its value and relies on the selection change to run the window's handler, as a
  // user's choice would. A missing value fails the test instead of leaving the old selection
  // unnoticed.
  void Choose(platform::PopupMenu &menu, const std::string &value) {
    for (int i = 0; i < menu.RowCount(); ++i)
      if (menu.RowValueAt(i) == value) {
        menu.SetSelectedRowIndex(i);
        return;
      }
    ADD_FAILURE() << "no row " << value;
  }
  // Browsing fills the key menu afresh, so choosing the key afterwards is a real change of
  // selection and reads the files again, even if the same key was loaded before.
  void LoadKey(const std::string &key) {
    Browse(source);
    Choose(*win->pmAvailLocFiles, key);
  }
  // Meant for runs of a single phrase, with the automatic box unticked. Waiting only tells that a
  // phrase is out, so tests of chained runs also wait for the cell that is filled last.
  bool WaitForRunEnd() {
    return testing::RunLoopUntil([&] { return !win->Waiting(); }, 60000);
  }
  std::vector<std::string> Column(platform::ListBox &list, int column) {
    std::vector<std::string> out;
    for (int r = 0; r < list.RowCount(); ++r)
      out.push_back(list.CellTextAt(r, column));
    return out;
  }
  // The tag carries what the columns do not show: the control, string or menu name the row is
  // saved under. The cast throws if a row has no string tag.
  static std::string TagOf(platform::ListBox &list, int row) {
    return std::any_cast<std::string>(list.RowTagAt(row));
  }
  std::string Read(const FolderItem &file) { return platform::ReadTextFile(file); }

  FolderItem loc, source;
  // The keyword "class" is required here, because the function of the same name hides the class in
  // ordinary lookup. Before "::" only types and namespaces are looked up, so
  // winLocalizer::TargetLanguages() needs no keyword.
  std::shared_ptr<class winLocalizer> win;
  int requests = 0;
  int savedTimeout = 0;
};

// A key is the part of a name before its first dot, so the three "main" files give one entry. The
// dot file is left out, the subfolder counts, and a blank row comes first so that no key is chosen
// yet.
TEST_F(Localizer, BrowsingListsEachKeyOnceInFolderOrder) {
  Open();
  EXPECT_FALSE(win->pbTranslate->Enabled());
  EXPECT_FALSE(win->pbSaveLocFile->Enabled());
  Write("main.controls.loc", "");
  Write("main.strings.loc", "");
  Write("main.menu.loc", "");
  Write("fonts.controls.loc", "");
  Write(".hidden", "");
  source.Child("sub").CreateFolder();
  Browse(source);
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Kind, platform::AskedQuestion::Kinds::SelectFolder);
  std::vector<std::string> keys;
  for (int i = 0; i < win->pmAvailLocFiles->RowCount(); ++i)
    keys.push_back(win->pmAvailLocFiles->RowValueAt(i));
  EXPECT_EQ(keys, (std::vector<std::string>{"", "fonts", "main", "sub"}));
  EXPECT_EQ(win->mainPath(), source);
  EXPECT_FALSE(win->pbTranslate->Enabled()); // no key yet
  Choose(*win->pmAvailLocFiles, "main");
  EXPECT_TRUE(win->pbTranslate->Enabled());
  EXPECT_TRUE(win->pbSaveLocFile->Enabled());
  EXPECT_TRUE(win->PushButton5->Enabled());

  // Cancelled: the keys are gone, the folder stays.
  ScriptedAnswers::QueueCancel();
  win->btnBrowse_Pressed();
  EXPECT_EQ(win->pmAvailLocFiles->RowCount(), 0);
  EXPECT_EQ(win->mainPath(), source);
  EXPECT_FALSE(win->pbSaveLocFile->Enabled());

  // A folder with no parent has no place for the target language.
  ScriptedAnswers::QueueFile(FolderItem("/"));
  // Two questions follow each other here, the folder and then the refusal message, so two answers
  // are queued in that order.
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  win->btnBrowse_Pressed();
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Kind, platform::AskedQuestion::Kinds::MessageBox);
  EXPECT_EQ(win->mainPath(), source);
  EXPECT_EQ(win->pmAvailLocFiles->RowCount(), 0);
}

// Each input list mixes good lines with odd ones, and the same rows must come out whichever line
// end is used. The columns of the controls list are the call's name, the phrase, the translation
// and the static mark.
TEST_F(Localizer, LoadingGivesTheSameRowsForEveryKindOfLineEnd) {
  const std::vector<std::string> controls = {
      "Localize(\"btnOK\", \"OK\")",    "Tooltip(\"btnOK\",\"Press \\n here\")",
      "Localize(\"lstX(2)\", \"Col\")", "Localize(\"broken\", \"only",
      "   (\"skipped\", \"x\")",        "Localize(\"quoted\", \"say \"hi\"\")"};
  const std::vector<std::string> strings = {"Saved=\"File saved\"", "Blank=\"  \"",
                                            "Q=\"say \"hi\"\""};
  const std::vector<std::string> menu = {"FileMenu=>&File", "", "noarrow", "EditMenu=>&Edit=>more"};
  Open();
  for (const char *end : {"\r\n", "\r", "\n"}) {
    SCOPED_TRACE(end[0] == '\r' ? (end[1] ? "CR LF" : "CR") : "LF");
    // The controls text has no line end after its last line, while the other two have one. Neither
    // form may lose the last row or add an empty one.
    Write("main.controls.loc", platform::Join(controls, end));
    Write("main.strings.loc", platform::Join(strings, end) + end);
    Write("main.menu.loc", platform::Join(menu, end) + end);
    // Unticked before each load, so that the check after it proves that loading ticks the box.
    win->chkAutoTranslate->SetValue(false);
    LoadKey("main");
    EXPECT_TRUE(win->chkAutoTranslate->Value());

    auto &c = *win->lstControls;
    // Six lines give five rows: the line starting with a parenthesis has no call name and is
    // dropped. The "broken" line lacks its closing quote but keeps its row, with an empty phrase.
    ASSERT_EQ(c.RowCount(), 5);
    EXPECT_EQ(Column(c, 0), (std::vector<std::string>{"Localize", "Tooltip", "Localize", "Localize",
                                                      "Localize"}));
    // The phrase ends at the last quote and not at the next one, so the quotes inside say "hi"
    // survive. The two characters \n stay as written and do not become a line break.
    EXPECT_EQ(Column(c, 1),
              (std::vector<std::string>{"OK", "Press \\n here", "Col", "", "say \"hi\""}));
    EXPECT_EQ(Column(c, 2), std::vector<std::string>(5, ""));
    EXPECT_EQ(Column(c, 3), std::vector<std::string>(5, ""));
    EXPECT_EQ(TagOf(c, 0), "btnOK");
    EXPECT_EQ(TagOf(c, 2), "lstX(2)");
    EXPECT_EQ(TagOf(c, 3), "broken");

    auto &s = *win->lstStrings;
    // The "Blank" string, made of two spaces, is dropped.
    ASSERT_EQ(s.RowCount(), 2);
    EXPECT_EQ(Column(s, 0), (std::vector<std::string>{"File saved", "say \"hi\""}));
    EXPECT_EQ(TagOf(s, 0), "Saved");
    EXPECT_EQ(TagOf(s, 1), "Q");

    auto &m = *win->lstMenu;
    // The empty line and the one without an arrow are dropped. A second arrow ends the caption, so
    // "&Edit=>more" loads as "&Edit".
    ASSERT_EQ(m.RowCount(), 2);
    EXPECT_EQ(Column(m, 0), (std::vector<std::string>{"&File", "&Edit"}));
    EXPECT_EQ(TagOf(m, 1), "EditMenu");
  }

  // A key with no files empties the lists.
  Write("other.txt", "");
  LoadKey("other");
  EXPECT_EQ(win->lstControls->RowCount(), 0);
  EXPECT_EQ(win->lstMenu->RowCount(), 0);
}

TEST_F(Localizer, StaticMarksTargetsAndEditingTranslationCells) {
  Write("main.controls.loc", "Localize(\"a\", \"One\")\nLocalize(\"b\", \"Two\")");
  Write("main.strings.loc", "k=\"Text\"");
  Write("main.menu.loc", "M=>Menu");
  Open();
  LoadKey("main");
  auto &c = *win->lstControls;

  // A double click on the phrase column marks the row static without opening an editor. The direct
  // call below takes the mark off again, and with no row selected the same call changes nothing.
  platform::testing::ClickCell(c, 1, 1, 2);
  EXPECT_EQ(c.SelectedRowIndex(), 1);
  EXPECT_EQ(win->CurrBox(), "Controls");
  EXPECT_EQ(c.CellTextAt(1, 3), "- Static -");
  win->lstControls_DoublePressed();
  EXPECT_EQ(c.CellTextAt(1, 3), "");
  c.SetSelectedRowIndex(-1);
  win->lstControls_DoublePressed();
  EXPECT_EQ(Column(c, 3), (std::vector<std::string>{"", ""}));

  // A press on the Translation cell opens it; typing stays in the cell.
  platform::testing::ClickCell(c, 0, 2);
  ASSERT_TRUE(platform::testing::WaitUntil([&] { return c.IsEditing(); }));
  EXPECT_EQ(c.SelectedRowIndex(), 0);
  c.CommitEdit("Eins");
  EXPECT_EQ(c.CellTextAt(0, 2), "Eins");
  platform::testing::ClickCell(c, 1, 1);
  platform::testing::ProcessEvents();
  EXPECT_FALSE(c.IsEditing());
  platform::testing::ClickCell(*win->lstMenu, 0, 1);
  ASSERT_TRUE(platform::testing::WaitUntil([&] { return win->lstMenu->IsEditing(); }));
  EXPECT_EQ(win->CurrBox(), "Menu");
  win->lstMenu->CommitEdit("Menü");
  EXPECT_EQ(win->lstMenu->CellTextAt(0, 1), "Menü");

  // A target clears two selections and ticks the box.
  EXPECT_EQ(win->QRVAutoTranslate1->TargetLanguage, "af");
  c.SetSelectedRowIndex(0);
  win->lstStrings->SetSelectedRowIndex(0);
  win->chkAutoTranslate->SetValue(false);
  Choose(*win->pmTranslationTarget, "de");
  EXPECT_EQ(win->QRVAutoTranslate1->TargetLanguage, "de");
  EXPECT_EQ(c.SelectedRowIndex(), -1);
  EXPECT_EQ(win->lstStrings->SelectedRowIndex(), -1);
  // Still selected from the click on its translation cell above: choosing a target clears the
  // controls and strings lists but leaves the menu list as it was.
  EXPECT_EQ(win->lstMenu->SelectedRowIndex(), 0);
  EXPECT_TRUE(win->chkAutoTranslate->Value());
  EXPECT_EQ(winLocalizer::TargetLanguages().size(), 108u);
}

// Choosing the target ticks the automatic box, so one press works through the controls and goes on
// into the strings. The test page answers with the target code, a colon and the phrase.
TEST_F(Localizer, ARunTranslatesControlsThenStringsAndThenTheMenuOnItsOwn) {
  Write("main.controls.loc", "Localize(\"a\", \"Open\")\nLocalize(\"b\", \"Keep\")\n"
                             "Localize(\"c\", \"  \")\nLocalize(\"d\", \"Close\")\n"
                             "Tooltip(\"e\", \"Exit\")");
  Write("main.strings.loc", "s1=\" x\"\ns2=\"x \"");
  Write("main.menu.loc", "m1=> x\nm2=>x \nm3=> ");
  Open();
  LoadKey("main");
  Choose(*win->pmTranslationTarget, "de");
  win->lstControls->SetCellTextAt(1, 3, "- Static -");

  win->pbTranslate_Pressed();
  EXPECT_TRUE(win->Waiting());
  EXPECT_TRUE(win->pbTranslating->Visible());
  // The last string is the end of the chain. Waiting alone could be seen as false between two
  // phrases, so its cell must be filled as well.
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return !win->Waiting() && !win->lstStrings->CellTextAt(1, 1).empty(); }, 60000));
  // Row 1 is static and gets its own phrase without a request. Row 2 holds only spaces, is passed
  // over and stays empty. The other three rows are sent.
  EXPECT_EQ(Column(*win->lstControls, 2),
            (std::vector<std::string>{"de:Open", "Keep", "", "de:Close", "de:Exit"}));
  // Outer spaces of the phrase are put back around the answer: " x" becomes " de:x" and "x "
  // becomes "de:x ".
  EXPECT_EQ(Column(*win->lstStrings, 1), (std::vector<std::string>{" de:x", "de:x "}));
  EXPECT_EQ(requests, 5); // three controls, two strings
  EXPECT_FALSE(win->chkAutoTranslate->Value());
  EXPECT_FALSE(win->pbTranslating->Visible());
  EXPECT_EQ(Column(*win->lstMenu, 1), std::vector<std::string>(3, ""));

  // The menu takes a run of its own, started from its first row.
  win->lstMenu->SetSelectedRowIndex(0);
  win->chkAutoTranslate->SetValue(true);
  win->pbTranslate_Pressed();
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return !win->Waiting() && !win->lstMenu->CellTextAt(2, 1).empty(); }, 60000));
  // Unlike a blank control phrase, the blank caption in the last row is sent. Its one space counts
  // as both leading and trailing, so the answer "de:" becomes " de: ".
  EXPECT_EQ(Column(*win->lstMenu, 1), (std::vector<std::string>{" de:x", "de:x ", " de: "}));
  EXPECT_FALSE(win->chkAutoTranslate->Value());
  EXPECT_FALSE(win->pbTranslating->Visible());
}

// The last control is static, so the run has to finish on a row that waits for no answer, with no
// strings list to move on to.
TEST_F(Localizer, WithoutStringsTheRunEndsAfterTheLastControl) {
  Write("main.controls.loc", "Localize(\"a\", \"One\")\nLocalize(\"b\", \"Two\")\n"
                             "Localize(\"c\", \"Three\")");
  Open();
  LoadKey("main");
  Choose(*win->pmTranslationTarget, "fr");
  win->lstControls->SetCellTextAt(2, 3, "- Static -");
  win->pbTranslate_Pressed();
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return !win->Waiting() && !win->lstControls->CellTextAt(1, 2).empty(); }, 60000));
  // Keeps the loop running a little longer, so that a surplus request would have time to show up
  // in the count.
  testing::RunLoopFor(300);
  EXPECT_EQ(Column(*win->lstControls, 2), (std::vector<std::string>{"fr:One", "fr:Two", "Three"}));
  EXPECT_EQ(requests, 2);
  EXPECT_FALSE(win->chkAutoTranslate->Value());
  EXPECT_FALSE(win->pbTranslating->Visible());
  EXPECT_EQ(win->lstControls->SelectedRowIndex(), -1);
}

TEST_F(Localizer, AnAnswerGoesToTheRowItWasAskedForAndOneRequestIsOutAtATime) {
  Write("main.controls.loc", "Localize(\"a\", \"One\")\nLocalize(\"b\", \"Two\")\n"
                             "Localize(\"c\", \"Three\")\nLocalize(\"d\", \"Four\")");
  Open();
  LoadKey("main");
  Choose(*win->pmTranslationTarget, "de");
  // Choosing the target ticked the box. Unticked, a press sends the one selected row and stops.
  win->chkAutoTranslate->SetValue(false);
  win->lstControls->SetSelectedRowIndex(1);
  win->pbTranslate_Pressed();
  ASSERT_TRUE(win->Waiting());
  // The user picks another row and presses again while the page works.
  platform::testing::ClickCell(*win->lstControls, 3, 1);
  EXPECT_EQ(win->lstControls->SelectedRowIndex(), 3);
  win->pbTranslate_Pressed();
  ASSERT_TRUE(WaitForRunEnd());
  testing::RunLoopFor(300);
  // The answer lands in row 1, which was asked for, and not in row 3, selected meanwhile. The
  // second press sent nothing, hence one request.
  EXPECT_EQ(Column(*win->lstControls, 2), (std::vector<std::string>{"", "de:Two", "", ""}));
  EXPECT_EQ(requests, 1);

  // Loading a key while waiting ends the run: the late answer is dropped.
  win->lstControls->SetSelectedRowIndex(0);
  win->pbTranslate_Pressed();
  ASSERT_TRUE(win->Waiting());
  Choose(*win->pmAvailLocFiles, "main");
  // "main" is already the selected key, so the handler is called directly and the test does not
  // depend on whether choosing the same row again counts as a change.
  win->pmAvailLocFiles_SelectionChanged();
  EXPECT_FALSE(win->Waiting());
  EXPECT_FALSE(win->pbTranslating->Visible());
  testing::RunLoopFor(600);
  EXPECT_EQ(Column(*win->lstControls, 2), std::vector<std::string>(4, ""));

  // Nothing selected in the list in use: nothing is sent, the indicator goes again.
  win->lstMenu->SetSelectedRowIndex(-1);
  win->lstControls->SetSelectedRowIndex(-1);
  Choose(*win->pmTranslationTarget, "fr");
  win->lstStrings->SetSelectedRowIndex(-1);
  win->chkAutoTranslate->SetValue(false);
  // A baseline is taken because the abandoned request above may or may not have been counted.
  int before = requests;
  // No list has a selected row: row 0 of the controls is sent.
  win->pbTranslate_Pressed();
  EXPECT_TRUE(win->Waiting());
  ASSERT_TRUE(WaitForRunEnd());
  EXPECT_EQ(requests, before + 1);
  EXPECT_EQ(win->lstControls->CellTextAt(0, 2), "fr:One");

  // The current list has no selected row while another one has: nothing is sent.
  win->lstStrings->AddRow({"Extra", ""});
  // The order matters: the strings row stays selected, while selecting and deselecting a control
  // makes the controls the current list. As some list has a selected row, the start at control row
  // 0 does not apply.
  win->lstStrings->SetSelectedRowIndex(0);
  win->lstControls->SetSelectedRowIndex(1);
  win->lstControls->SetSelectedRowIndex(-1); // the controls are the current list, unselected
  EXPECT_EQ(win->CurrBox(), "Controls");
  win->pbTranslate_Pressed();
  EXPECT_FALSE(win->Waiting());
  EXPECT_FALSE(win->pbTranslating->Visible());
}

// The test page gives an empty answer for the "EMPTY" phrase and none at all for "NEVER". The
// first must leave the typed text alone and let the run go on to the next row.
TEST_F(Localizer, AnEmptyAnswerKeepsTheCellAndASilentPageEndsTheRunWithAMessage) {
  Write("main.controls.loc", "Localize(\"a\", \"EMPTY word\")\nLocalize(\"b\", \"Next\")");
  Write("main.menu.loc", "m=>NEVER");
  Open();
  LoadKey("main");
  Choose(*win->pmTranslationTarget, "de");
  win->lstControls->SetCellTextAt(0, 2, "typed");
  win->pbTranslate_Pressed();
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return !win->Waiting() && !win->lstControls->CellTextAt(1, 2).empty(); }, 60000));
  EXPECT_EQ(Column(*win->lstControls, 2), (std::vector<std::string>{"typed", "de:Next"}));
  EXPECT_EQ(requests, 2);

  // This page never shows an answer, however long it is given.
  winLocalizer::AnswerTimeoutMilliseconds() = 300;
  // The timeout is lowered only now, so that the run above had the normal time for its answers.
  win->lstMenu->SetSelectedRowIndex(0);
  win->chkAutoTranslate->SetValue(true);
  // The message appears later, from within the event loop, so its answer is queued before the
  // press. An empty queue then tells that the message has been shown.
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  win->pbTranslate_Pressed();
  EXPECT_TRUE(win->pbTranslating->Visible());
  ASSERT_TRUE(testing::RunLoopUntil([&] { return ScriptedAnswers::PendingCount() == 0; }, 60000));
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Message, "The translation page did not answer.");
  EXPECT_EQ(win->lstMenu->CellTextAt(0, 1), "");
  EXPECT_FALSE(win->Waiting());
  EXPECT_FALSE(win->pbTranslating->Visible());
  EXPECT_FALSE(win->chkAutoTranslate->Value());
}

TEST_F(Localizer, SavedFilesGoToTheTargetFolderAndTheEngineReadsEveryTextBack) {
  Write("main.controls.loc", "Localize(\"btnOK\", \"OK\")\nTooltip(\"btnOK\", \"Tip\")\n"
                             "Localize(\"lblInfo\", \"Info\")\nLocalize(\"btnOther\", \"Other\")");
  Write("main.strings.loc", "Q=\"Question\"\nSaved=\"File saved\"\nBack=\"Slash\"");
  Write("main.menu.loc", "FileMenu=>&File\nEditMenu=>&Edit");
  Open();
  LoadKey("main");
  Choose(*win->pmTranslationTarget, "de");
  auto &c = *win->lstControls;
  // These texts contain what could end or split a written call or line: quotes, a closing
  // parenthesis, the word Localize, tabs, line breaks and a backslash.
  c.SetCellTextAt(0, 2, "Say \"hi\")");
  c.SetCellTextAt(1, 2, "x)Localize y\tz");
  c.SetCellTextAt(2, 2, "line one\nline two");
  win->lstStrings->SetCellTextAt(0, 1, "Frage \"q\")\nzwei");
  win->lstStrings->SetCellTextAt(2, 1, "back\\slash");
  win->lstMenu->SetCellTextAt(0, 1, "&Datei\nneu");

  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  win->pbSaveLocFile_Pressed();
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Message, "Translations written successfully.");
  FolderItem target = loc.Child("de-de");
  ASSERT_TRUE(target.Child("main.controls.loc").Exists());
  EXPECT_FALSE(loc.Child("de").Exists());

  // Exactly one call per row, nothing more.
  platform::ScriptEngine engine;
  // Compiling the saved file as a script and counting its calls shows that no text broke out of
  // its quotes: four rows, four calls.
  engine.SetSource(Read(target.Child("main.controls.loc")));
  ASSERT_TRUE(engine.Compile());
  EXPECT_EQ(engine.Calls().size(), 4u);

  // The engine applies them to a window of those controls.
  auto window = std::make_shared<platform::DesktopWindow>();
  auto ok = std::make_shared<platform::PushButton>();
  ok->SetName("btnOK");
  window->AddControl(ok);
  auto info = std::make_shared<platform::Label>();
  info->SetName("lblInfo");
  window->AddControl(info);
  auto other = std::make_shared<platform::PushButton>();
  other->SetName("btnOther");
  window->AddControl(other);
  // The constructor applies the "main" files of "de-de" to the window's controls by name, so the
  // checks that follow see what a running program would show.
  KQLocalization engineFor(window, loc, "main", "de-de");
  EXPECT_EQ(ok->Caption(), "Say \"hi\")");
  EXPECT_EQ(ok->Tooltip(), "x)Localize y\tz");
  EXPECT_EQ(info->Text(), "line one\nline two");
  EXPECT_EQ(other->Caption(), "Other"); // no translation: the phrase
  // The fallback "?" occurs in none of the files, so a lost key could not pass for a translated
  // one.
  EXPECT_EQ(engineFor.LocalizeString("Q", "?"), "Frage \"q\")\nzwei");
  EXPECT_EQ(engineFor.LocalizeString("Saved", "?"), "File saved");
  EXPECT_EQ(engineFor.LocalizeString("Back", "?"), "back\\slash");
  std::vector<std::string> names, captions;
  for (const std::string &line :
       LocalizationFiles::SplitLines(Read(target.Child("main.menu.loc")))) {
    std::string name, caption;
    ASSERT_TRUE(LocalizationFiles::ParseMenuLine(line, name, caption)) << line;
    names.push_back(name);
    captions.push_back(caption);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"FileMenu", "EditMenu"}));
  // A caption has to fit on one line of the file, so its line break is saved as a space. The
  // untranslated entry keeps its phrase.
  EXPECT_EQ(captions, (std::vector<std::string>{"&Datei neu", "&Edit"}));
}

TEST_F(Localizer, SavingTwiceEmptyListsAndAFailedWrite) {
  Write("main.controls.loc", "Localize(\"a\", \"One\")");
  Open();
  LoadKey("main");
  Choose(*win->pmTranslationTarget, "fr"); // not listed: the code itself
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  win->pbSaveLocFile_Pressed();
  FolderItem fr = loc.Child("fr");
  std::string first = Read(fr.Child("main.controls.loc"));
  // An untranslated row is saved with its original phrase, and the last row has no line end after
  // it.
  EXPECT_EQ(first, "Localize(\"a\", \"One\")");
  EXPECT_EQ(fr.Child("main.strings.loc").Length(), 0);
  EXPECT_EQ(fr.Child("main.menu.loc").Length(), 0);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  win->pbSaveLocFile_Pressed();
  // Saving replaces the file, so a second save gives the same text and not a doubled one. The
  // count of three shows that the empty lists have files too and that nothing else is left in the
  // folder.
  EXPECT_EQ(Read(fr.Child("main.controls.loc")), first);
  EXPECT_EQ(fr.Children().size(), 3u);

  // The target's place is taken by a file: the reason is shown, no success.
  platform::WriteTextFile(loc.Child("it"), "in the way");
  Choose(*win->pmTranslationTarget, "it");
  // Remembered so that exactly one more question can be required: the failure message, with no
  // success message after it.
  size_t asked = ScriptedAnswers::Asked().size();
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  win->pbSaveLocFile_Pressed();
  ASSERT_EQ(ScriptedAnswers::Asked().size(), asked + 1);
  // rfind with position 0 tests for a beginning. The reason that follows is not compared, but is
  // printed if the check fails.
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Message.rfind("The files could not be written: ", 0), 0u)
      << ScriptedAnswers::LastAsked()->Message;
  EXPECT_EQ(Read(loc.Child("it")), "in the way");
}

TEST_F(Localizer, TemplatesCollectTheListsOnEveryPress) {
  Write("main.controls.loc", "Localize(\"a\", \"One\")\nTooltip(\"b\", \"Two\")");
  Write("main.strings.loc", "k=\"Text\"");
  Open();
  LoadKey("main");
  Choose(*win->pmTranslationTarget, "de");
  win->lstControls->SetCellTextAt(0, 2, "Eins");
  for (int i = 0; i < 2; ++i) {
    ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
    win->PushButton5_Pressed();
    EXPECT_EQ(ScriptedAnswers::LastAsked()->Message, "Template files written successfully.");
  }
  // Rows carry all their cells, empty ones included: four cells give three tabs, so the row
  // without a translation ends in two tabs after its phrase. Templates are appended to, unlike
  // saved files, so two presses give the block twice.
  const std::string controls = "Localize\tOne\tEins\t\nTooltip\tTwo\t\t\n";
  EXPECT_EQ(Read(loc.Child("de-de").Child("main.controls.tmp")), controls + controls);
  EXPECT_EQ(Read(loc.Child("de-de").Child("main.strings.tmp")), "Text\t\nText\t\n");
}

// "de" matches the part of "de-de" before the hyphen, and "zh-CN" matches "zh-cn" ignoring case
// and takes the list's spelling. "zh-TW" equals neither "zh-cn" nor its part "zh", so it stays as
// it is, as does a code with no entry.
TEST_F(Localizer, TargetFoldersFollowTheLanguagesList) {
  const std::string list = "English|en-us\nDeutsch|de-de\n中文|zh-cn\nPortuguês|pt-br\n";
  EXPECT_EQ(winLocalizer::TargetFolderName("de", list), "de-de");
  EXPECT_EQ(winLocalizer::TargetFolderName("zh-CN", list), "zh-cn");
  EXPECT_EQ(winLocalizer::TargetFolderName("zh-TW", list), "zh-TW");
  EXPECT_EQ(winLocalizer::TargetFolderName("pt", list), "pt-br");
  EXPECT_EQ(winLocalizer::TargetFolderName("haw", list), "haw");
  EXPECT_EQ(winLocalizer::TargetFolderName("de", ""), "de");
}

TEST_F(Localizer, LightAndDarkAppearanceAndTheWindowsOwnTexts) {
  Open();
  EXPECT_EQ(win->Title(), "Zentavo Application Localization Tool");
  EXPECT_TRUE(win->HasBackgroundColor());
  EXPECT_EQ(win->BackgroundColor(), platform::Color(245, 245, 245));
  EXPECT_FALSE(win->pbTranslating->Visible());
  EXPECT_FALSE(win->PushButton5->Visible());
  EXPECT_TRUE(app->FrameworkPath()
                  .Child("localization")
                  .Child("en-us")
                  .Child("localizer.controls.loc")
                  .Exists());
  EXPECT_NE(win->KQLocalize(), nullptr);
  EXPECT_TRUE(win->mainPath().IsEmpty());
  // Gives this window a source folder, so that the empty path after reopening proves that a new
  // window was made.
  ScriptedAnswers::QueueFile(source);
  win->btnBrowse_Pressed();
  // Resizing keeps the pane and the save button at their edges.
  win->SetWidth(1760);
  win->SetHeight(700);
  ASSERT_TRUE(platform::testing::WaitForLayout(*win, 1760, 700));
  // The button keeps 190 from the right edge and 34 from the bottom, and the pane's height is the
  // window's less 107. The menu list does not move with the width.
  EXPECT_EQ(win->pbSaveLocFile->Left(), 1570);
  EXPECT_EQ(win->pbSaveLocFile->Top(), 666);
  EXPECT_EQ(win->QRVAutoTranslate1->Height(), 593);
  EXPECT_EQ(win->lstMenu->Left(), 892);
  win->Close();
  // Lets the closing finish before the next Open asks for the instance again.
  platform::testing::ProcessEvents();

  platform::testing::PreferDarkTheme(true);
  Open();
  EXPECT_FALSE(win->HasBackgroundColor());
  // A fresh window, its texts now applied from the files the first opening wrote.
  EXPECT_TRUE(win->mainPath().IsEmpty());
  EXPECT_EQ(win->lblViews->Text(), "Available Views:");
  EXPECT_EQ(win->pmTranslationTarget->RowCount(), 108);
  EXPECT_EQ(win->pmTranslationTarget->SelectedRowValue(), "af");
  EXPECT_EQ(win->QRVAutoTranslate1->TargetLanguage, "af");
  // The first target is already selected on opening, yet the box is unticked: only a later choice
  // of target or key ticks it.
  EXPECT_FALSE(win->chkAutoTranslate->Value());
  platform::testing::PreferDarkTheme(false);
}

} // namespace
