// The version-tracking window's file commands, titles and unsaved-changes questions, driven
// through its menu items, its lists and scripted dialog answers.
#include <unistd.h>

#include "versions/VersionsTestSupport.h"

using platform::FolderItem;
using platform::ScriptedAnswers;
using Kinds = platform::AskedQuestion::Kinds;

namespace {

// Dialogs are answered from a queue, so a test queues its answers before the command that asks, in
// the order the dialogs come up: the file first, then the button of the message that follows.
class VersionFiles : public VersionsWindowTest {
protected:
  // Adds a version and names it in place.
  void AddVersion(class winVersionTracking &w, const std::string &text) {
    // The press adds the row and opens its cell for editing, which gives CommitEdit something to
    // commit. A failed ASSERT here leaves this helper only, and the calling test goes on.
    w.cmdAdd->Press();
    ASSERT_TRUE(w.lstVersions->IsEditing());
    w.lstVersions->CommitEdit(text);
  }
  // Meant for a window without a current file: once there is one, FileSave shows no file dialog
  // and the queued file would be left over for a later one.
  void SaveAs(class winVersionTracking &w, const FolderItem &file) {
    ScriptedAnswers::QueueFile(file);
    ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action); // "Saved"
    EXPECT_TRUE(Menu(w, "FileSave"));
  }
};

TEST_F(VersionFiles, SavesAnEmptyListAndAVersionWithoutNotesAsOneCompactLine) {
  auto w = Window();
  FolderItem file = dir.Child("empty.version_tracking");
  SaveAs(*w, file);
  EXPECT_EQ(Read(file), R"({"FileVersion":1,"SortDirection":0,"Versions":{}})");
  auto asked = ScriptedAnswers::Asked();
  // Two questions make up a first save: the file dialog, then the message that it succeeded.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].Kind, Kinds::SaveFile);
  EXPECT_EQ(asked[0].SuggestedFileName, "untitled.version_tracking");
  EXPECT_EQ(asked[0].Filter, "VersionTracker");
  EXPECT_EQ(asked[1].Message, "Saved Successfully");

  // The cell editor stays open here, and the save below still writes the new row's default text
  // and release date.
  w->cmdAdd->Press();
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  EXPECT_TRUE(Menu(*w, "FileSave")); // no dialog: the current file
  // Versions turns from an object into an array once it has a row, while the version's own
  // Changes, still without notes, is written as an empty object.
  EXPECT_EQ(Read(file), R"({"FileVersion":1,"SortDirection":0,"Versions":[{"sReleaseDate":)"
                        R"("Unreleased","sVersion":"1.0.0","Changes":{}}]})");
}

TEST_F(VersionFiles, KeepsWhatAFileBringsAndWritesItBackOnOneLine) {
  auto w = Window();
  FolderItem file = dir.Child("old.vt");
  // The text differs from what the window writes in several ways: another FileVersion and
  // SortDirection, a number as sVersion, unknown keys at two levels, no sReleaseDate, and a line
  // feed at the end. The number 2 has to come back as the string "2".
  Write(file,
        "{\"FileVersion\":7,\"SortDirection\":1,\"Mine\":{\"x\":[1]},\"Versions\":[{\"sVersion\":"
        "2,\"Extra\":\"kept\",\"Changes\":[{\"sType\":\"Fixed\",\"sNote\":\"two\\nlines "
        "\xF0\x9F\x9A\x80\"}]}]}\n");
  EXPECT_TRUE(OpenFile(*w, file));
  EXPECT_EQ(VersionTexts(*w), std::vector<std::string>{"2"});
  EXPECT_EQ(w->Title(), "Version Tracking - [ old.vt ]");
  EXPECT_EQ(w->lstVersions->SelectedRowIndex(), -1);
  // Opening selects no row. Selecting one is what fills the notes list and gives the record its
  // missing release date, which the last check of this test relies on.
  w->lstVersions->SetSelectedRowIndex(0);
  EXPECT_EQ(NoteTexts(*w), std::vector<std::string>{"Fixed:two\nlines \xF0\x9F\x9A\x80"});
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  EXPECT_TRUE(Menu(*w, "FileSave"));
  std::string saved = Read(file);
  // This looks for a real line feed, the next check for the two characters backslash and n: the
  // break inside the note has to stay escaped for the document to fit on one line.
  EXPECT_EQ(saved.find('\n'), std::string::npos);
  EXPECT_NE(saved.find("two\\nlines \xF0\x9F\x9A\x80"), std::string::npos) << saved;
  VersionJson back = VersionJson::parse(saved);
  EXPECT_EQ(back["FileVersion"], 1);
  EXPECT_EQ(back["SortDirection"], 0);
  EXPECT_EQ(back["Mine"]["x"][0], 1);
  EXPECT_EQ(back["Versions"][0]["sVersion"], "2");
  EXPECT_EQ(back["Versions"][0]["Extra"], "kept");
  EXPECT_EQ(back["Versions"][0]["sReleaseDate"], "Unreleased"); // filled in when selected
}

TEST_F(VersionFiles, AFileThatIsNoDocumentChangesNothing) {
  auto w = Window();
  FolderItem good = dir.Child("good.vt");
  Write(good, R"({"Versions":[{"sVersion":"1.0.0"},{"sVersion":"1.1.0"}]})");
  ASSERT_TRUE(OpenFile(*w, good));
  dir.Child("a folder.vt").CreateFolder();
  // The brackets balance and Versions is a valid empty array, so the nesting, 60000 levels deep,
  // is the only ground for refusal. The string is a named local because the table below keeps a
  // pointer into it.
  const std::string deep =
      R"({"Versions":[],"x":)" + std::string(60000, '[') + std::string(60000, ']') + "}";
  // A null text means that nothing is written: one such name is the folder created above, the
  // other does not exist. In three.vt and nosversion.vt a good record comes before the bad one, so
  // a reader that added rows as it went would show "9" in the list. 1e400 is beyond the range of a
  // double.
  struct Case {
    const char *name, *text;
  } cases[] = {{"notjson.vt", "not json"},
               {"empty.vt", ""},
               {"a folder.vt", nullptr},
               {"noversions.vt", R"({"FileVersion":1})"},
               {"string.vt", R"({"Versions":"x"})"},
               {"three.vt", R"({"Versions":[{"sVersion":"9"},3]})"},
               {"nosversion.vt", R"({"Versions":[{"sVersion":"9"},{"sNote":"x"}]})"},
               {"missing.vt", nullptr},
               {"overflow.vt", R"({"SortDirection":1e400,"Versions":[]})"},
               {"deep.vt", deep.c_str()}};
  for (const Case &c : cases) {
    FolderItem file = dir.Child(c.name);
    if (c.text)
      Write(file, c.text);
    ScriptedAnswers::QueueFile(file);
    ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
    // The command reports true even though the file is refused; false is kept for a cancelled file
    // dialog.
    EXPECT_TRUE(Menu(*w, "FileOpen")) << c.name;
    auto last = ScriptedAnswers::LastAsked();
    ASSERT_TRUE(last) << c.name;
    EXPECT_EQ(last->Message, "This file could not be read as a version-tracking document:")
        << c.name;
    EXPECT_FALSE(last->Explanation.empty()) << c.name;
    EXPECT_EQ(VersionTexts(*w), (std::vector<std::string>{"1.0.0", "1.1.0"})) << c.name;
    EXPECT_EQ(w->CurrFile(), good) << c.name;
    EXPECT_EQ(w->Title(), "Version Tracking - [ good.vt ]") << c.name;
    EXPECT_FALSE(w->Dirty()) << c.name;
  }
}

TEST_F(VersionFiles, TitlesFollowTheFileAndTheUnsavedChanges) {
  auto w = Window();
  EXPECT_EQ(w->Title(), "Version Tracking");
  EXPECT_EQ(w->Width(), 1024);
  EXPECT_EQ(w->PagePanel1->SelectedPanelIndex(), 0);
  EXPECT_FALSE(w->cmdRemove->Enabled());
  w->cmdAdd->Press();
  w->lstVersions->CommitEdit("1.0.0");
  // The title has four forms: bare with no file and no changes, "Untitled" with the star for
  // changes without a file, and the file's name with or without the star.
  EXPECT_EQ(w->Title(), "Version Tracking [Untitled.version_tracking *]");
  FolderItem notes = dir.Child("notes.vt");
  SaveAs(*w, notes);
  EXPECT_EQ(w->Title(), "Version Tracking - [ notes.vt ]");
  EXPECT_FALSE(w->Dirty());
  // Renaming a version in place is a change.
  w->lstVersions->EditCellAt(0, 0);
  w->lstVersions->CommitEdit("2.0.0");
  EXPECT_EQ(w->Title(), "Version Tracking - [ notes.vt *]");
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  EXPECT_TRUE(Menu(*w, "FileSave"));
  EXPECT_EQ(w->Title(), "Version Tracking - [ notes.vt ]");
  EXPECT_NE(Read(notes).find("\"2.0.0\""), std::string::npos);
  // Without a file, a cancelled save dialog writes nothing and shows nothing.
  EXPECT_TRUE(Menu(*w, "FileNew")); // saved: no question
  // FileNew has dropped the current file, so the next save has to ask for one again.
  w->cmdAdd->Press();
  size_t asked = ScriptedAnswers::Asked().size();
  ScriptedAnswers::QueueCancel();
  EXPECT_FALSE(Menu(*w, "FileSave"));
  // One more question is the file dialog itself; a success or failure message would make it two.
  EXPECT_EQ(ScriptedAnswers::Asked().size(), asked + 1);
  EXPECT_EQ(w->Title(), "Version Tracking [Untitled.version_tracking *]");
  EXPECT_EQ(dir.Item().Children().size(), 2u); // Documents and notes.vt
}

TEST_F(VersionFiles, NewAndOpenAskBeforeTheyDropChanges) {
  auto w = Window();
  FolderItem other = dir.Child("other.vt");
  Write(other, R"({"Versions":[{"sVersion":"9.9.9"}]})");
  AddVersion(*w, "1.0.0");
  ScriptedAnswers::QueueButton("Cancel");
  // Cancelling the question leaves the document alone but still counts as handled, hence true.
  EXPECT_TRUE(Menu(*w, "FileNew"));
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Message, "Unsaved Changes");
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Buttons,
            (std::vector<std::string>{"Exit - Do NOT Save", "Cancel"}));
  EXPECT_EQ(VersionTexts(*w), std::vector<std::string>{"1.0.0"});
  EXPECT_TRUE(w->Dirty());
  ScriptedAnswers::QueueButton("Cancel");
  EXPECT_TRUE(Menu(*w, "FileOpen"));
  EXPECT_EQ(VersionTexts(*w), std::vector<std::string>{"1.0.0"});
  // Cancel was taken by the unsaved-changes question, before any file dialog, so no answer is
  // left.
  EXPECT_EQ(ScriptedAnswers::PendingCount(), 0u);

  // The question comes before the file dialog, and the answers are queued in that order.
  ScriptedAnswers::QueueButton("Exit - Do NOT Save");
  ScriptedAnswers::QueueFile(other);
  EXPECT_TRUE(Menu(*w, "FileOpen"));
  EXPECT_EQ(VersionTexts(*w), std::vector<std::string>{"9.9.9"});
  EXPECT_FALSE(w->Dirty());
  w->cmdAdd->Press();
  ScriptedAnswers::QueueButton("Exit - Do NOT Save");
  EXPECT_TRUE(Menu(*w, "FileNew"));
  EXPECT_TRUE(VersionTexts(*w).empty());
  EXPECT_EQ(w->Title(), "Version Tracking");
  EXPECT_FALSE(w->Dirty());
  EXPECT_TRUE(w->CurrFile().IsEmpty());
}

TEST_F(VersionFiles, ExitAsksAfterAChangeAndTheNextWindowIsFresh) {
  auto w = Window();
  EXPECT_TRUE(Menu(*w, "FileExit")); // unchanged: no question
  EXPECT_FALSE(VersionTrackingIsOpen());
  EXPECT_TRUE(ScriptedAnswers::Asked().empty());
  w = Window();
  w->cmdAdd->Press();
  ScriptedAnswers::QueueButton("Cancel");
  EXPECT_TRUE(Menu(*w, "FileExit"));
  EXPECT_TRUE(VersionTrackingIsOpen());
  EXPECT_TRUE(w->IsOpen());
  // Close asks the same question as the menu's exit command, so it needs an answer too.
  ScriptedAnswers::QueueButton("Exit - Do NOT Save");
  EXPECT_TRUE(w->Close());
  EXPECT_FALSE(VersionTrackingIsOpen());
  auto fresh = Window();
  // w still holds the closed window, so the new one cannot have been given the same address and
  // the comparison means something.
  EXPECT_NE(fresh, w);
  EXPECT_EQ(fresh->Title(), "Version Tracking");
  EXPECT_EQ(fresh->lstVersions->RowCount(), 0);
  EXPECT_FALSE(fresh->Dirty());
  EXPECT_TRUE(ShowVersionTracking());
  EXPECT_EQ(winVersionTracking(), fresh);
}

TEST_F(VersionFiles, AFailedSaveKeepsTheOldFileAndTheMark) {
  auto w = Window();
  FolderItem blocker = dir.Child("plain-file");
  Write(blocker, "x");
  AddVersion(*w, "1.0.0");
  // A folder that takes no new file: a read-only one, or (for a user whom permissions do not
  // stop) a "folder" that is a plain file.
  FolderItem target = blocker.Child("notes.vt");
  // Mode 0555 takes away the right to create entries in the folder, which stops the temporary file
  // that a save writes beside its target. Root passes such checks, so there the target stays a
  // child of a plain file.
  FolderItem guarded = dir.Child("guarded");
  if (::geteuid() != 0) {
    guarded.CreateFolder();
    Write(guarded.Child("notes.vt"), "old");
    ::chmod(guarded.NativePath().c_str(), 0555);
    target = guarded.Child("notes.vt");
  }
  ScriptedAnswers::QueueFile(target);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  EXPECT_TRUE(Menu(*w, "FileSave"));
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Message, "The file could not be saved:");
  EXPECT_TRUE(w->Dirty());
  // The file that could not be written does not become the current one, so the title still says
  // "Untitled" and the SaveAs below gets its file dialog.
  EXPECT_EQ(w->Title(), "Version Tracking [Untitled.version_tracking *]");
  // Write permission is given back because entries of the folder cannot be deleted without it.
  if (::geteuid() != 0) {
    EXPECT_EQ(Read(target), "old");
    ::chmod(guarded.NativePath().c_str(), 0755);
  }
  // Over an existing, longer file: replaced whole.
  FolderItem existing = dir.Child("existing.vt");
  // The old content is far longer than the document, so any of it left behind the closing brace
  // would make the parse below fail.
  Write(existing, std::string(4096, 'z'));
  SaveAs(*w, existing);
  EXPECT_EQ(VersionJson::parse(Read(existing))["Versions"][0]["sVersion"], "1.0.0");
  EXPECT_FALSE(w->Dirty());
}

} // namespace

namespace {

// The Edit items are the standard commands of the focused text control (here the editor of a
// version's cell), and the messages come from the window's own strings file.
TEST_F(VersionFiles, EditItemsActOnTheFocusedFieldAndMessagesAreLocalised) {
  auto w = Window();
  w->cmdAdd->Press();
  w->lstVersions->CommitEdit("1.0.0");
  w->tRelease->SetFocus();
  // Starting with nothing selected shows that the 10 characters were selected by the command.
  w->tRelease->SetSelLength(0);
  EXPECT_TRUE(Menu(*w, "EditSelectAll"));
  EXPECT_EQ(w->tRelease->SelLength(), 10); // "Unreleased"
  w->lstVersions->SetFocus();              // no text control
  EXPECT_FALSE(Menu(*w, "EditCopy"));

  // The first opening wrote the window's files; the next one reads them.
  FolderItem strings = app->FrameworkPath()
                           .Child("localization")
                           .Child("en-us")
                           .Child("vertiontracking.strings.loc");
  ASSERT_TRUE(strings.Exists());
  // The file now holds a single key. The open window is closed and another opened, since the
  // strings are read at opening.
  Write(strings, "Saved=\"Gespeichert\"\n");
  // With the mark cleared, Close asks nothing and needs no queued answer.
  w->SetDirty(false);
  ASSERT_TRUE(w->Close());
  auto fresh = Window();
  ScriptedAnswers::QueueFile(dir.Child("x.vt"));
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  EXPECT_TRUE(Menu(*fresh, "FileSave"));
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Message, "Gespeichert");
}

} // namespace
