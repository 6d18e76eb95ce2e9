// The versions list, the release date, the notes list and the note dialog, driven through the
// buttons, the lists' events and the dialog's buttons.
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/ScreenInput.h"
#include "platform/gui/TextArea.h"
#include "platform/sys/Runtime.h"
#include "versions/VersionsTestSupport.h"
#include "versions/winNote.h"

using platform::FolderItem;
using platform::ScriptedAnswers;
using namespace platform::testing;

namespace {

class VersionLists : public VersionsWindowTest {
protected:
  VersionJson RecordAt(class winVersionTracking &w, int row) {
    return *std::any_cast<VersionRecord>(w.lstVersions->RowTagAt(row));
  }
  std::shared_ptr<class winNote> OpenNote() {
    for (auto &win : platform::DesktopWindow::Windows())
      if (auto note = std::dynamic_pointer_cast<class winNote>(win))
        return note;
    return nullptr;
  }
  // Moves the pointer over a notes row, at x within the list.
  void PointAt(class winVersionTracking &w, int row, int x) {
    WaitForRows(*w.lstTracker);
    platform::Rect cell = w.lstTracker->CellBoundsAt(row, 1);
    ListMouseMove(*w.lstTracker, x, cell.Top + cell.Height / 2);
  }
  // A document of two versions, the first with three notes.
  std::shared_ptr<class winVersionTracking> WithNotes() {
    auto w = Window();
    FolderItem file = dir.Child("notes.vt");
    Write(file, R"({"Versions":[{"sVersion":"1.0.0","sReleaseDate":"May 2, 2023","Changes":[)"
                R"({"sType":"ToDo","sNote":"first"},{"sType":"Fixed","sNote":"second"},)"
                R"({"sType":"New","sNote":"third"}]},{"sVersion":"1.1.0"}]})");
    EXPECT_TRUE(OpenFile(*w, file));
    w->lstVersions->SetSelectedRowIndex(0);
    return w;
  }
};

TEST_F(VersionLists, AddNumbersFromTheLastRowWhateverIsSelected) {
  auto w = Window();
  struct Case {
    std::vector<std::string> rows;
    const char *next;
  } cases[] = {{{}, "1.0.0"},           {{""}, "1.0.0"},
               {{"1.0.0"}, "1.0.1"},    {{"7"}, "7.0.1"},
               {{"3.1"}, "3.1.1"},      {{"1.2.9"}, "1.2.10"},
               {{"1.2.3.4"}, "1.2.4"},  {{"2.0.0", "1.4.0"}, "1.4.1"},
               {{"1.2.beta"}, "1.2.1"}, {{"1.2.9223372036854775807"}, "1.2.9223372036854775807"}};
  for (const Case &c : cases) {
    w->SetDirty(false);
    ASSERT_TRUE(Menu(*w, "FileNew"));
    for (const std::string &text : c.rows) {
      w->cmdAdd->Press();
      w->lstVersions->CommitEdit(text);
    }
    w->lstVersions->SetSelectedRowIndex(w->lstVersions->RowCount() ? 0 : -1);
    w->cmdAdd->Press();
    int last = w->lstVersions->LastRowIndex();
    EXPECT_EQ(w->lstVersions->CellTextAt(last, 0), c.next) << testing::PrintToString(c.rows);
    EXPECT_EQ(RecordAt(*w, last)["sVersion"], c.next);
    EXPECT_EQ(w->lstVersions->SelectedRowIndex(), last);
    EXPECT_TRUE(w->lstVersions->IsEditing());
    EXPECT_EQ(w->PagePanel1->SelectedPanelIndex(), 1);
    EXPECT_EQ(w->tRelease->Text(), "Unreleased");
    EXPECT_EQ(w->lstTracker->RowCount(), 0);
    EXPECT_TRUE(w->Dirty());
    w->lstVersions->CommitEdit(c.next);
  }
}

TEST_F(VersionLists, RemoveSelectAndReleaseVersions) {
  auto w = Window();
  w->cmdAdd->Press();
  w->lstVersions->CommitEdit("1.0.0");
  w->cmdAdd->Press();
  w->lstVersions->CommitEdit("1.0.1");
  w->SetDirty(false);
  w->lstVersions->SetSelectedRowIndex(-1);
  EXPECT_EQ(w->PagePanel1->SelectedPanelIndex(), 0);
  EXPECT_FALSE(w->cmdRemove->Enabled());
  w->cmdRemove->Press();  // disabled: nothing
  w->cmdRemove_Pressed(); // and with nothing selected it does nothing either
  EXPECT_EQ(w->lstVersions->RowCount(), 2);
  EXPECT_FALSE(w->Dirty());

  ListClickCell(*w->lstVersions, 0, 0);
  EXPECT_EQ(w->lstVersions->SelectedRowIndex(), 0);
  EXPECT_TRUE(w->cmdRemove->Enabled());
  w->btnRelease->Press();
  EXPECT_EQ(w->tRelease->Text(), "January 1, 2024");
  EXPECT_EQ(RecordAt(*w, 0)["sReleaseDate"], "January 1, 2024");
  EXPECT_TRUE(w->Dirty());
  platform::SetWallClockForTesting(platform::Date(2023, 3, 5, 12).SecondsFrom1970());
  w->btnRelease->Press();
  EXPECT_EQ(RecordAt(*w, 0)["sReleaseDate"], "March 5, 2023");

  w->cmdRemove->Press();
  EXPECT_EQ(VersionTexts(*w), std::vector<std::string>{"1.0.1"});
  EXPECT_EQ(w->lstVersions->SelectedRowIndex(), -1);
  EXPECT_EQ(w->PagePanel1->SelectedPanelIndex(), 0);
  EXPECT_FALSE(w->cmdRemove->Enabled());
}

TEST_F(VersionLists, SelectingFillsInMissingKeysWithoutMarkingAChange) {
  auto w = WithNotes();
  EXPECT_EQ(w->tRelease->Text(), "May 2, 2023");
  EXPECT_EQ(NoteTexts(*w), (std::vector<std::string>{"ToDo:first", "Fixed:second", "New:third"}));
  ListClickCell(*w->lstVersions, 1, 0);
  EXPECT_EQ(w->tRelease->Text(), "Unreleased");
  EXPECT_TRUE(NoteTexts(*w).empty());
  EXPECT_EQ(RecordAt(*w, 1)["sReleaseDate"], "Unreleased");
  EXPECT_EQ(RecordAt(*w, 1)["Changes"].dump(), "{}");
  EXPECT_FALSE(w->Dirty());
  // The double press edits the selected version's text.
  w->lstVersions->DoublePressed(1, 0);
  EXPECT_TRUE(w->lstVersions->IsEditing());
  w->lstVersions->CommitEdit("4.0");
  w->cmdAdd->Press();
  EXPECT_EQ(w->lstVersions->CellTextAt(2, 0), "4.0.1");
}

TEST_F(VersionLists, NotesAreAddedTypedRemovedAndWrittenBack) {
  auto w = Window();
  w->cmdAdd->Press();
  w->lstVersions->CommitEdit("1.0.0");
  w->SetDirty(false);
  w->cmdAddLog->Press();
  EXPECT_EQ(RecordAt(*w, 0)["Changes"].dump(), R"([{"sType":"New","sNote":""}])");
  EXPECT_TRUE(w->Dirty());
  EXPECT_EQ(w->lstTracker->SelectedRowIndex(), -1);

  // A press in the Type column offers the types at the pointer; the pressed row takes the
  // choice and is selected.
  w->cmdAddLog->Press();
  ScriptedAnswers::QueueMenuItem("Fixed");
  ListClickCell(*w->lstTracker, 1, 0);
  auto menu = ScriptedAnswers::LastAsked();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->Kind, platform::AskedQuestion::Kinds::PopUpMenu);
  EXPECT_EQ(menu->Buttons, (std::vector<std::string>{"New", "Fixed", "Updated", "Changed",
                                                     "Removed", "Deprecated", "Note"}));
  EXPECT_EQ(RecordAt(*w, 0)["Changes"][1]["sType"], "Fixed");
  EXPECT_EQ(w->lstTracker->SelectedRowIndex(), 1);
  EXPECT_TRUE(w->cmdRemoveLog->Enabled());
  // A dismissed menu, and a press in the Note column, change nothing.
  ScriptedAnswers::QueueCancel();
  ListClickCell(*w->lstTracker, 0, 0);
  size_t asked = ScriptedAnswers::Asked().size();
  ListClickCell(*w->lstTracker, 0, 1);
  EXPECT_EQ(ScriptedAnswers::Asked().size(), asked);
  EXPECT_EQ(NoteTexts(*w), (std::vector<std::string>{"New:", "Fixed:"}));

  // A double press on the edit strip edits nothing; elsewhere it edits the Note cell.
  w->lstTracker->SetSelectedRowIndex(0);
  w->CurrX = w->lstTracker->Width() - 5;
  w->lstTracker->DoublePressed(0, 0);
  EXPECT_FALSE(w->lstTracker->IsEditing());
  w->CurrX = 10;
  w->lstTracker->DoublePressed(0, 0);
  ASSERT_TRUE(w->lstTracker->IsEditing());
  w->lstTracker->CommitEdit("typed");
  EXPECT_EQ(RecordAt(*w, 0)["Changes"][0]["sNote"], "typed");

  // Removing down to none leaves an empty object.
  w->lstTracker->SetSelectedRowIndex(0);
  w->cmdRemoveLog->Press();
  w->lstTracker->SetSelectedRowIndex(0);
  w->cmdRemoveLog->Press();
  EXPECT_EQ(RecordAt(*w, 0)["Changes"].dump(), "{}");
  EXPECT_FALSE(w->cmdRemoveLog->Enabled());
  FolderItem file = dir.Child("saved.vt");
  ScriptedAnswers::QueueFile(file);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  ASSERT_TRUE(Menu(*w, "FileSave"));
  EXPECT_NE(Read(file).find(R"("Changes":{})"), std::string::npos);
}

// A real press on a note's Type cell and a real choice in the menu that shows, by a click and by
// the keys: the chosen type reaches the cell, the document and the title's unsaved mark. The
// menu is built where it is shown, held by no one else.
TEST_F(VersionLists, TheTypeMenuSetsTheTypeChosenByAClickOrByTheKeys) {
  if (!ScreenInputAvailable())
    GTEST_SKIP() << "needs the X server's test extension";
  ScriptedAnswers::SetStrict(false); // the menu is shown, not answered by a script
  auto w = WithNotes();
  ASSERT_FALSE(w->Dirty());
  struct Case {
    const char *how;
    int row;
    std::string type;
    std::function<void(int x, int y)> choose;
  };
  const Case cases[] = {
      {"a click", 1, "Removed",
       [](int x, int y) {
         ScreenButton(x, y, true);
         ScreenButton(x, y, false);
       }},
      {"the keys", 2, "Fixed",
       [](int, int) {
         for (const char *key : {"Home", "Down", "Return"})
           ScreenKey(key);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.how);
    w->SetDirty(false); // as saved
    ASSERT_TRUE(WaitForRows(*w->lstTracker));
    // The press runs the menu until it closes: the choice is made from within, once it shows.
    bool shown = false;
    auto chooser = platform::Runtime::TimeoutAdd(30, [&] {
      int x = 0, y = 0;
      if (!ShownMenuItemPoint(c.type, x, y))
        return true;
      shown = true;
      c.choose(x, y);
      return false;
    });
    const platform::Rect cell = w->lstTracker->CellBoundsAt(c.row, 0);
    ScreenClick(*w->lstTracker, cell.Left + cell.Width / 2, cell.Top + cell.Height / 2);
    EXPECT_TRUE(WaitUntil([&] { return w->lstTracker->CellTextAt(c.row, 0) == c.type; }))
        << w->lstTracker->CellTextAt(c.row, 0);
    platform::Runtime::RemoveSource(chooser);
    EXPECT_TRUE(shown);
    EXPECT_EQ(RecordAt(*w, 0)["Changes"][c.row]["sType"], c.type);
    EXPECT_TRUE(w->Dirty());
    EXPECT_EQ(w->Title(), "Version Tracking - [ notes.vt *]");
  }
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action); // "Saved Successfully"
  ASSERT_TRUE(Menu(*w, "FileSave"));
  EXPECT_FALSE(w->Dirty());
  EXPECT_NE(Read(dir.Child("notes.vt"))
                .find(R"({"sType":"Removed","sNote":"second"},{"sType":"Fixed","sNote":"third"})"),
            std::string::npos)
      << Read(dir.Child("notes.vt"));
}

TEST_F(VersionLists, SeveralSelectedNotesActOnTheLowestRow) {
  auto w = WithNotes();
  ListClickCell(*w->lstTracker, 2, 1);
  for (int r : {1, 0})
    w->lstTracker->SetRowSelectedAt(r, true);
  EXPECT_EQ(w->lstTracker->SelectedRowCount(), 3);
  w->cmdRemoveLog->Press();
  EXPECT_EQ(NoteTexts(*w), (std::vector<std::string>{"Fixed:second", "New:third"}));
  EXPECT_EQ(RecordAt(*w, 0)["Changes"].size(), 2u);
}

TEST_F(VersionLists, TheEditStripOpensTheNoteDialogForThePressedRow) {
  auto w = WithNotes();
  // Away from the middle of the screen, where the dialog would be anyway.
  w->SetLeft(10);
  w->SetTop(20);
  ASSERT_TRUE(WaitUntil([&] { return w->Left() == 10 && w->Top() == 20; }));
  int width = w->lstTracker->Width();
  // Off the strip a press only selects.
  PointAt(*w, 1, width - 39);
  ListClickCell(*w->lstTracker, 1, 1);
  EXPECT_FALSE(OpenNote());
  // On it (the rightmost 38 pixels, the scroll bar showing) a press on another row opens it.
  PointAt(*w, 0, width - 38);
  EXPECT_EQ(w->SelectedRow, 0);
  EXPECT_EQ(w->CurrX, width - 38);
  EXPECT_EQ(w->editButton, width - 38 - w->lstTracker->Left());
  ListClickCell(*w->lstTracker, 0, 1);
  auto note = OpenNote();
  ASSERT_TRUE(note);
  EXPECT_EQ(note->Title(), "Edit Note");
  ASSERT_TRUE(WaitForLayout(*note, 600, 292));
  Shot(*note, "edit-note");
  EXPECT_EQ(note->pType->SelectedRowValue(), "New"); // "ToDo" is no type on offer
  EXPECT_EQ(note->pNote->Text(), "first");
  EXPECT_EQ(NoteTexts(*w)[0], "ToDo:first"); // kept until a type is chosen
  // Centred over the version-tracking window.
  EXPECT_EQ(note->Left(), 10 + (w->Width() - note->Width()) / 2);
  EXPECT_EQ(note->Top(), 20 + (w->Height() - note->Height()) / 2);

  note->btnCancel->Press();
  EXPECT_FALSE(note->IsOpen());
  EXPECT_EQ(NoteTexts(*w)[0], "ToDo:first");
  EXPECT_FALSE(w->Dirty());

  // Update writes the dialog's type and text, "fixed" taken as "Fixed".
  note = std::make_shared<class winNote>();
  note->Show();
  note->SetNote("fixed", "mended", "");
  EXPECT_EQ(note->pType->SelectedRowValue(), "Fixed");
  note->pNote->SetText("mended twice");
  note->btnUpdate->Press();
  EXPECT_EQ(NoteTexts(*w)[0], "Fixed:mended twice");
  EXPECT_EQ(RecordAt(*w, 0)["Changes"][0]["sType"], "Fixed");
  EXPECT_EQ(RecordAt(*w, 0)["Changes"][0]["sNote"], "mended twice");
  EXPECT_TRUE(w->Dirty());
}

TEST_F(VersionLists, ADraggedOrderIsKeptAfterChoosingAnotherVersion) {
  auto w = WithNotes();
  ListDragRow(*w->lstTracker, 0, 2);
  EXPECT_EQ(NoteTexts(*w), (std::vector<std::string>{"Fixed:second", "New:third", "ToDo:first"}));
  EXPECT_TRUE(w->Dirty());
  ListClickCell(*w->lstVersions, 1, 0);
  ListClickCell(*w->lstVersions, 0, 0);
  EXPECT_EQ(NoteTexts(*w), (std::vector<std::string>{"Fixed:second", "New:third", "ToDo:first"}));
}

} // namespace
