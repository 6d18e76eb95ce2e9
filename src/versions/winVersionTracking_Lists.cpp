// The versions list, the release date and the notes list with the note dialog.
#include "app/GlobalFunctions.h"
#include "platform/core/Date.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/TextField.h"
#include "versions/winNote.h"
#include "versions/winVersionTracking.h"

namespace {
// Keeps the versions list, the release field and the notes list in step with the JSON records of
// the document. A versions row carries its record as a tag, a shared pointer, so writing through a
// fetched record changes the row's own data. Selecting a version loads its notes into lstTracker;
// after a change to the notes, UpdateTracker builds "Changes" anew from the rows. The pointer
// position saved by lstTracker_MouseMove decides whether selecting a note opens the note dialog
// and whether a double press edits it in place.
VersionRecord RecordOfRow(const platform::ListBox &list, int row) {
  if (row < 0 || row >= list.RowCount())
    return nullptr;
  // The pointer form of any_cast gives null instead of throwing when the tag is empty or holds
  // another type, so such a row counts as having no record.
  const std::any &tag = list.RowTagAt(row);
  const VersionRecord *record = std::any_cast<VersionRecord>(&tag);
  return record ? *record : nullptr;
}
} // namespace

VersionRecord winVersionTracking::SelectedRecord() const {
  VersionRecord record = RecordOfRow(*lstVersions, lstVersions->SelectedRowIndex());
  // A row without a record shows as an unreleased version without notes.
  return record ? record : std::make_shared<VersionJson>(VersionJson::object());
}

// Versions ------------------------------------------------------------------------------------

void winVersionTracking::cmdAdd_Pressed() {
  PagePanel1->SetSelectedPanelIndex(0);
  int rows = lstVersions->RowCount();
  std::string text =
      VersionDocument::NextVersion(rows ? lstVersions->CellTextAt(rows - 1, 0) : "", rows > 0);
  lstVersions->AddRow(text);
  // The tag must be in place before the row is selected, since lstVersions_SelectionChanged
  // fetches the record from it.
  lstVersions->SetRowTagAt(lstVersions->LastRowIndex(), VersionDocument::NewRecord(text));
  lstTracker->RemoveAllRows();
  lstVersions->SetSelectedRowIndex(lstVersions->LastRowIndex());
  lstVersions->EditCellAt(lstVersions->LastRowIndex(), 0);
  SetDirty(true);
}

void winVersionTracking::cmdRemove_Pressed() {
  int row = lstVersions->SelectedRowIndex();
  if (row < 0)
    return;
  lstVersions->RemoveRowAt(row);
  SetDirty(true);
}

void winVersionTracking::lstVersions_DoublePressed() {
  // A double press on no row has nothing to edit.
  int row = lstVersions->SelectedRowIndex();
  if (row >= 0)
    lstVersions->EditCellAt(row, 0);
}

void winVersionTracking::lstVersions_CellAction(int, int) {
  // A version renamed in place is a change of the document.
  SetDirty(true);
}

void winVersionTracking::lstVersions_SelectionChanged() {
  int row = lstVersions->SelectedRowIndex();
  if (row < 0) {
    PagePanel1->SetSelectedPanelIndex(0);
    cmdRemove->SetEnabled(false);
    return;
  }
  PagePanel1->SetSelectedPanelIndex(1);
  cmdRemove->SetEnabled(true);
  if (Version.is_null())
    return;
  // Cleared ahead of the checks below, so a version without a usable notes list doesn't go on
  // showing the previous version's notes.
  lstTracker->RemoveAllRows();
  VersionRecord record = SelectedRecord();
  if (!record->is_object())
    *record = VersionJson::object();
  if (!record->contains("sReleaseDate"))
    (*record)["sReleaseDate"] = "Unreleased";
  tRelease->SetText(VersionDocument::TextOf((*record)["sReleaseDate"]));
  // A missing key gets an empty object, which fails the is_array test below, so the notes list
  // stays empty until UpdateTracker replaces it.
  if (!record->contains("Changes"))
    (*record)["Changes"] = VersionJson::object();
  const VersionJson &changes = (*record)["Changes"];
  if (!changes.is_array())
    return; // a hand-edited "Changes" that is no list shows no notes
  std::vector<std::vector<std::string>> rows;
  rows.reserve(changes.size());
  for (const VersionJson &change : changes)
    rows.push_back(
        {VersionDocument::TextAt(change, "sType"), VersionDocument::TextAt(change, "sNote")});
  lstTracker->AddRows(rows);
}

void winVersionTracking::btnRelease_Pressed() {
  tRelease->SetText(VersionDocument::ReleaseText(platform::Date::Now()));
  VersionRecord record = SelectedRecord();
  if (!record->is_object())
    *record = VersionJson::object();
  (*record)["sReleaseDate"] = tRelease->Text();
  SetDirty(true);
}

// Notes ---------------------------------------------------------------------------------------

void winVersionTracking::UpdateTracker() {
  // Call this after the rows have changed: it reads lstTracker as it stands and replaces "Changes"
  // whole, in row order.
  if (Version.is_null())
    return;
  std::vector<std::pair<std::string, std::string>> notes;
  notes.reserve(static_cast<size_t>(lstTracker->RowCount()));
  for (int i = 0; i < lstTracker->RowCount(); ++i)
    notes.push_back({lstTracker->CellTextAt(i, 0), lstTracker->CellTextAt(i, 1)});
  int row = lstVersions->SelectedRowIndex();
  VersionRecord record = RecordOfRow(*lstVersions, row);
  // A row whose record is missing or not an object gets a new one, attached to it below; with no
  // version selected, the result is dropped.
  if (!record || !record->is_object())
    record = std::make_shared<VersionJson>(VersionJson::object());
  (*record)["Changes"] = VersionDocument::ChangesOf(notes);
  if (row >= 0)
    lstVersions->SetRowTagAt(row, record);
}

void winVersionTracking::cmdAddLog_Pressed() {
  lstTracker->AddRow("New", "");
  UpdateTracker();
  SetDirty(true);
}

void winVersionTracking::cmdRemoveLog_Pressed() {
  int row = lstTracker->SelectedRowIndex();
  if (row < 0)
    return;
  lstTracker->RemoveRowAt(row);
  UpdateTracker();
  SetDirty(true);
}

bool winVersionTracking::lstTracker_CellPressed(int row, int column, int, int) {
  if (column != 0)
    return false;
  platform::DesktopMenuItem menu;
  for (const std::string &type : VersionDocument::ChangeTypes()) {
    if (type == "Note") {
      auto separator = std::make_shared<platform::DesktopMenuItem>("-");
      menu.AddMenu(separator);
    }
    auto item = std::make_shared<platform::DesktopMenuItem>(type);
    item->SetName(type);
    menu.AddMenu(item);
  }
  // Dismissing the menu leaves the row, the record and the dirty mark alone.
  if (auto chosen = menu.PopUp()) {
    lstTracker->SetCellTextAt(row, 0, chosen->Text());
    UpdateTracker();
    SetDirty(true);
  }
  return false;
}

bool winVersionTracking::OnEditStrip(int xWithinList) const {
  // In a list 872 wide the strip starts at x 834 with the scroll bar showing and at 852 without.
  // lstTracker_PaintCellText uses the same 38 and 20 for the button's hot state, so change them
  // together.
  int margin = ScrollBarVisible(*lstTracker) ? 38 : 20;
  return xWithinList >= lstTracker->Width() - margin;
}

void winVersionTracking::lstTracker_MouseMove(int x, int y) {
  // x is kept twice: as given in CurrX, and less the list's Left in editButton. SelectedRow is the
  // row under the pointer, not the list's selection, and the repaint moves the edit button to it.
  CurrX = x;
  SelectedRow = lstTracker->RowFromXY(x, y);
  editButton = x - lstTracker->Left();
  lstTracker->Invalidate();
}

void winVersionTracking::lstTracker_SelectionChanged() {
  int row = lstTracker->SelectedRowIndex();
  // Adding Left back restores the x of the last pointer move, so what counts is where the pointer
  // was last seen, not how the row came to be selected.
  if (OnEditStrip(editButton + lstTracker->Left()) && row >= 0)
    OpenNoteEditor(row);
  lstTracker->SetHeight(lstVersions->Height());
  cmdRemoveLog->SetEnabled(row >= 0);
}

void winVersionTracking::OpenNoteEditor(int row) {
  auto note = std::make_shared<class winNote>();
  // Showing it opens it (its texts in the interface language) on the main screen; then it
  // takes the row's texts and moves over this window.
  note->ShowModalWithoutWaiting(*this);
  note->SetNote(lstTracker->CellTextAt(row, 0), lstTracker->CellTextAt(row, 1), "");
  ShowCentered(*note, *this);
}

void winVersionTracking::lstTracker_DoublePressed() {
  int row = lstTracker->SelectedRowIndex();
  // The strip is left out because selecting a row there already opens the note dialog.
  if (!OnEditStrip(CurrX) && row >= 0)
    lstTracker->EditCellAt(row, 1);
}

void winVersionTracking::lstTracker_CellAction(int row, int) {
  // Puts the edit button on the edited row until the next pointer move.
  SelectedRow = row;
  UpdateTracker();
  lstTracker->SetHeight(lstVersions->Height());
  SetDirty(true);
}

void winVersionTracking::lstTracker_RowsReordered() {
  // A new order of the notes is written back at once, so choosing another version keeps it.
  UpdateTracker();
  SetDirty(true);
}
