/*
 * Runs the window that browses, edits and saves code clips kept as files. Opening it lists the
 * category folders; choosing one sets currDir and fills the list, and selecting a row sets
 * currFile and loads its text into the editor. Copy takes the editor's text and Remove acts on
 * currFile, while Save goes only by the names typed into the two boxes. The selection handler
 * keeps currFile and the buttons in step with the list, so the other methods change the list and
 * leave the rest to it.
 */
#include "dialogs/winAddCodeClip.h"

#include "app/App.h"
#include "app/GlobalFunctions.h"
#include "dialogs/DialogHost.h"
#include "dialogs/model/ClipNames.h"
#include "editor/control/CodeEditField.h"
#include "localization/KQLocalization.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"
#include "platform/sys/DesktopAppearance.h"
#include "tools/ToolControls.h"
#include "widgets/QRVGraphicsRoutines.h"
#include "widgets/ctlEditor.h"

using platform::FolderItem;

// The editor must be in place before the window is shown or used: ClipText and LoadSnippet use
// ctlEditor1 without testing it.
std::shared_ptr<winAddCodeClip> winAddCodeClipInstance() {
  bool made = false;
  auto window = ImplicitInstance<winAddCodeClip>(&made);
  if (made)
    window->CreateEditor();
  return window;
}

void ShowAddCodeClip() {
  ShowInstance(winAddCodeClipInstance());
}

winAddCodeClip::winAddCodeClip() {
  using namespace platform;
  SetTitle("Code Snippet Manager");
  SetType(Types::Document);
  SetWidth(1060);
  SetHeight(600);
  SetMinimumWidth(64);
  SetMinimumHeight(64);
  SetResizeable(true);
  SetHasCloseButton(true);
  SetHasMinimizeButton(true);
  SetHasMaximizeButton(true);

  Label1 = PlaceControl<Label>(*this, "Label1", 20, 10, 247, 20, true, true, false, false);
  Label1->SetText("Select or Enter a Clip Category");
  Label1->SetTextColor(Color(0, 0, 0));
  cbSnippet = PlaceControl<ComboBox>(*this, "cbSnippet", 20, 32, 247, 26, true, true, false, false);
  cbSnippet->SetAllowAutoComplete(false);
  cbSnippet->SetTabIndex(0);
  cbSnippet->Opening = [this] { cbSnippet->SetHeight(26); };
  cbSnippet->SelectionChanged = [this] { cbSnippet_SelectionChanged(); };
  Label2 = PlaceControl<Label>(*this, "Label2", 287, 10, 290, 20, true, true, false, false);
  Label2->SetText("Code Snippet Name/Title:");
  Label2->SetTextColor(Color(0, 0, 0));
  txtName = PlaceControl<TextField>(*this, "txtName", 287, 33, 290, 24, true, true, true, false);
  txtName->SetBackgroundColor(Color(255, 255, 255));
  txtName->SetTextColor(Color(0, 0, 0));
  txtName->SetTabIndex(1);

  // The four buttons share top, height and anchoring, so only the left edge and the width differ.
  auto button = [&](const char *name, const char *caption, int left, int width) {
    auto b = PlaceControl<PushButton>(*this, name, left, 32, width, 26, false, true, true, false);
    b->SetCaption(caption);
    return b;
  };
  pbCopy = button("pbCopy", "Copy Snippet", 590, 115);
  // Copy and Remove start disabled because no row is selected yet; lstSnippets_SelectionChanged
  // enables them.
  pbCopy->SetEnabled(false);
  pbCopy->Pressed = [this] { pbCopy_Pressed(); };
  cmdRemoveSnippet = button("cmdRemoveSnippet", "Remove Snippet", 712, 125);
  cmdRemoveSnippet->SetEnabled(false);
  cmdRemoveSnippet->Pressed = [this] { cmdRemoveSnippet_Pressed(); };
  cmdSaveSnippet = button("cmdSaveSnippet", "Save Snippet", 844, 110);
  cmdSaveSnippet->Pressed = [this] { cmdSaveSnippet_Pressed(); };
  cmdClose = button("cmdClose", "Close", 960, 80);
  // As the cancel button it also answers Escape, so that key closes the window through the same
  // handler.
  cmdClose->SetCancel(true);
  cmdClose->Pressed = [this] { cmdClose_Pressed(); };

  lstSnippets =
      PlaceControl<ListBox>(*this, "lstSnippets", 0, 68, 268, 532, true, true, false, true);
  lstSnippets->SetHasHeader(false);
  lstSnippets->SetDefaultRowHeight(24);
  lstSnippets->SetHasVerticalScrollbar(true);
  lstSnippets->SetAllowAutoHideScrollbars(true);
  lstSnippets->SetHasHorizontalScrollbar(false);
  lstSnippets->SelectionChanged = [this] { lstSnippets_SelectionChanged(); };
  lstSnippets->PaintCellBackground = [this](Graphics &g, int row, int column) {
    return lstSnippets_PaintCellBackground(g, row, column);
  };

  Opening = [this] { Event_Opening(); };
  Closing = [this] { return Event_Closing(); };
}

void winAddCodeClip::CreateEditor() {
  if (ctlEditor1)
    return;
  // The list and the editor fill the window below the top controls: 268 + 792 = 1060 across and 68
  // + 532 = 600 down. Changing one size means changing the others.
  ctlEditor1 =
      PlaceControl<ctlEditor>(*this, "ctlEditor1", 268, 68, 792, 532, true, true, true, true);
  ctlEditor1->MyautoCompleteWords = "";
  // A new editor holds its drawing until its owner has set it up.
  ctlEditor1->txtCode()->SetIgnoreRepaint(false);
}

// Gives the English text until Event_Opening has made KQLocalize.
std::string winAddCodeClip::Localized(const char *key, const char *english) {
  return KQLocalize ? KQLocalize->LocalizeString(key, english) : english;
}

std::string winAddCodeClip::ClipText() const {
  return ctlEditor1->txtCode()->Text();
}

// The localization is made here and not in the constructor, because shared_from_this needs a
// shared pointer that already owns the window.
void winAddCodeClip::Event_Opening() {
  KQLocalize = std::make_shared<KQLocalization>(
      shared_from_this(), App().FrameworkPath().Child("localization"), "clips", App().Language());
  LoadSnippets();
}

// Closing by button, key or close box comes through here. The host may be gone by then, and false
// lets the close go ahead.
bool winAddCodeClip::Event_Closing() {
  if (auto host = DialogHost::Current().lock())
    host->LoadControls();
  return false;
}

void winAddCodeClip::LoadSnippets() {
  cbSnippet->RemoveAllRows();
  const FolderItem &clips = App().ClipsPath();
  if (!clips.IsFolder())
    return;
  for (const FolderItem &entry : clips.Children())
    if (entry.IsFolder())
      cbSnippet->AddRow(entry.Name());
}

// Refills the list from the chosen folder. Typing a new category leaves both the list and currDir
// at the last chosen one.
void winAddCodeClip::cbSnippet_SelectionChanged() {
  const int row = cbSnippet->SelectedRowIndex();
  if (row < 0)
    return; // typing into the box chooses nothing
  // Emptying the list drops its selection, and the selection handler then clears currFile and
  // disables Copy and Remove. The editor and the name box keep their content.
  lstSnippets->RemoveAllRows();
  lstSnippets->SetHasVerticalScrollbar(false);
  currDir = App().ClipsPath().Child(cbSnippet->RowValueAt(row));
  std::vector<std::string> names;
  if (currDir.IsFolder())
    for (const FolderItem &entry : currDir.Children())
      if (!entry.IsFolder())
        names.push_back(entry.Name());
  // Case is ignored, so "a.txt" comes before "B.txt"; plain byte order would put the capital
  // first.
  std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
    return platform::CompareCI(a, b) < 0;
  });
  for (const std::string &name : names)
    lstSnippets->AddRow(name);
  lstSnippets->SetHasVerticalScrollbar(true);
}

void winAddCodeClip::lstSnippets_SelectionChanged() {
  const bool selected = lstSnippets->SelectedRowIndex() >= 0;
  cmdRemoveSnippet->SetEnabled(selected);
  pbCopy->SetEnabled(selected);
  if (!selected) {
    currFile = FolderItem();
    return;
  }
  // Must come after the buttons are enabled, since LoadSnippet disables Copy again when the file
  // cannot be read.
  LoadSnippet();
}

void winAddCodeClip::LoadSnippet() {
  const int row = lstSnippets->SelectedRowIndex();
  if (row < 0) {
    currFile = FolderItem();
    return;
  }
  const std::string name = lstSnippets->CellTextAt(row, 0);
  currFile = currDir.Child(name);
  // A clip that cannot be read shows as empty under its own name, and Copy has nothing to copy:
  // the editor never keeps another clip's text while Copy and Remove act on this one.
  std::string text;
  // Tells an empty file, which was read and may be copied, from one that failed. A link that leads
  // nowhere fails the Exists test without an exception and also leaves this false.
  bool read = false;
  try {
    if (currFile.Exists() && !currFile.IsFolder()) {
      text = LoadFile(currFile);
      read = true;
    }
  } catch (const platform::IOException &) {
  }
  ctlEditor1->txtCode()->SetText(text);
  txtName->SetText(name);
  pbCopy->SetEnabled(read);
  if (!read)
    platform::MessageBox(Localized("ClipReadFailed", "This clip could not be read."));
}

// Writes the editor's text under the typed category and name, whichever clip was loaded.
// ClipFileName settles the ending: "x" is saved as "x.txt", "first.TXT" stays as it is, and "b.md"
// becomes "b.md.txt".
void winAddCodeClip::cmdSaveSnippet_Pressed() {
  const std::string category = platform::Trim(cbSnippet->Text());
  const std::string name = platform::Trim(txtName->Text());
  // Checked before any path is built, so a part such as ".." or "a/b" never reaches Child or
  // creates a folder.
  if (!IsValidClipPart(category) || !IsValidClipPart(name)) {
    platform::MessageBox(
        Localized("ClipNameInvalid", "Please enter a category and a clip name without \"/\"."));
    return;
  }
  auto host = DialogHost::Current().lock();
  const FolderItem folder = App().ClipsPath().Child(category);
  if (!folder.IsFolder()) {
    try {
      folder.CreateFolderRecursive();
    } catch (const platform::IOException &) {
    }
    // The folder is tested again instead of relying on the exception, so every way of failing ends
    // in the same report. A plain file with the category's name is one such case.
    if (!folder.IsFolder()) {
      if (host)
        host->ShowErrorWriting();
      return;
    }
    // Reached only for a folder that was just made, so an existing category gets no second row.
    cbSnippet->AddRow(category);
  }
  // A failed write ends here, before the success message.
  if (!host || !host->WriteToFile(folder.Child(ClipFileName(name)), ClipText()))
    return;
  platform::MessageBox("\"" + name + "\"" +
                       Localized("FileWasSavedSuccessfully", " has been saved successfully."));
}

void winAddCodeClip::cmdClose_Pressed() {
  Close();
}

bool winAddCodeClip::lstSnippets_PaintCellBackground(platform::Graphics &g, int row, int) {
  if (platform::IsDarkAppearance())
    return true;
  // The range test keeps a row of -1 from matching the -1 that stands for no selection.
  if (row >= 0 && row < lstSnippets->RowCount() && row == lstSnippets->SelectedRowIndex()) {
    // A cell without area gets no gradient, as there is no picture of that size to make.
    if (g.Width() > 0 && g.Height() > 0)
      g.DrawPicture(*QRVGraphicsRoutines::DrawVerticalGradient(platform::Color(87, 143, 211),
                                                               platform::Color(39, 90, 175),
                                                               g.Width(), g.Height()),
                    0, 0);
    return true;
  }
  g.SetDrawingColor(platform::Color(209, 215, 223));
  // The fill starts one pixel outside the cell and is one pixel larger, so it still reaches the
  // right and bottom edges.
  g.FillRectangle(-1, -1, g.Width() + 1, g.Height() + 1);
  return true;
}

// Deletes the file first and the row last: if the deletion fails, the row and currFile stay and
// the user can try again. A file that is already gone only loses its row.
void winAddCodeClip::cmdRemoveSnippet_Pressed() {
  if (currFile.IsEmpty())
    return;
  // A link that leads nowhere is still the clip's entry: it goes with the row.
  if (currFile.Exists() || currFile.IsAlias()) {
    try {
      currFile.Remove();
    } catch (const platform::IOException &) {
      if (auto host = DialogHost::Current().lock())
        host->ShowErrorWriting();
      return;
    }
  } else {
    cmdRemoveSnippet->SetEnabled(false);
  }
  // The selected row is the one currFile was loaded from. Removing it ends the selection, but the
  // editor keeps the text, which can still be saved again.
  lstSnippets->RemoveRowAt(lstSnippets->SelectedRowIndex());
}

// Copies what the editor holds now, including changes that were not saved.
void winAddCodeClip::pbCopy_Pressed() {
  platform::Clipboard::SetText(ClipText());
  platform::MessageBox(
      Localized("CodeCopiedToClipboard", "Code has been copied to the Clipboard."));
}
