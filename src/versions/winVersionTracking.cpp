/*
 * Runs the version-tracking window: a list of versions on the left, and on the right either a "No
 * Selection" page or the change notes of a version. The document lives in two places, the Version
 * object and the records tagged to the rows of lstVersions, and GatherToSave joins them for saving
 * and before an export. Menu items reach the file commands through handlers bound by name. The
 * dirty flag and the current file together make up the title, and the flag decides whether New,
 * Open and closing ask first.
 */
#include "versions/winVersionTracking.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/GlobalFunctions.h"
#include "localization/KQLocalization.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/BackgroundCanvas.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/TextStream.h"
#include "versions/MainMenuBar1.h"
#include "versions/MakeControl.h"
#include "versions/winExport.h"

using platform::Color;
using platform::FolderItem;

namespace {

// Null means that no window is open; the Closed handler sets it back to that.
std::shared_ptr<class winVersionTracking> &Instance() {
  static std::shared_ptr<class winVersionTracking> instance;
  return instance;
}

} // namespace

// Makes and shows the window if there is none. Code that only wants to know whether one is open
// has to ask VersionTrackingIsOpen() instead.
std::shared_ptr<class winVersionTracking> winVersionTracking() {
  auto &instance = Instance();
  if (!instance) {
    // Stored before Show, so that a call to winVersionTracking() made during the opening finds
    // this window and does not make a second one.
    instance = std::make_shared<class winVersionTracking>();
    // A reference of its own keeps the window alive through Show, even if the shared one is
    // dropped meanwhile.
    auto made = instance;
    made->Show();
  }
  return instance;
}

bool VersionTrackingIsOpen() {
  return Instance() != nullptr;
}

// A new window has already been shown by winVersionTracking(); the two calls here matter for one
// that was open before.
bool ShowVersionTracking() {
  auto window = winVersionTracking();
  window->Show();
  window->BringToFront();
  return true;
}

// Layout comes before AddMenuHandlers because it sets the menu bar in which the handlers look up
// their items.
winVersionTracking::winVersionTracking() {
  Layout();
  CreateControls();
  AddMenuHandlers();
  Opening = [this] { Event_Opening(); };
  // A true result refuses the closing.
  Closing = [this] { return Event_CancelClosing(); };
  // Closing ends the shared instance; the next request makes a fresh window.
  Closed = [this] {
    // Drops the shared pointer only if it still points to this window. This may be the last
    // reference, so no member is used afterwards.
    if (Instance().get() == this)
      Instance().reset();
  };
}

winVersionTracking::~winVersionTracking() = default;

// Frame and controls --------------------------------------------------------------------------

void winVersionTracking::Layout() {
  SetBackgroundColor(Color(0xFF, 0xFF, 0xFF));
  SetHasBackgroundColor(false);
  SetMenuBar(MainMenuBar1());
  SetType(Types::Document);
  SetTitle("Version Tracking");
  SetWidth(1024);
  SetHeight(550);
  SetMinimumWidth(750);
  SetMinimumHeight(400);
  SetMaximumWidth(32000);
  SetMaximumHeight(32000);
  SetHasCloseButton(true);
  SetHasMinimizeButton(true);
  SetHasMaximizeButton(true);
  SetHasFullScreenButton(false);
  SetResizeable(true);
  SetFullScreen(false);
  SetPlacement(Placements::MainScreen);
}

void winVersionTracking::CreateControls() {
  _CreateControls0();
}

namespace {

// The "+" and "-" buttons of the strips: a small bevel, a fixed-width face (the nearest one here
// to "Consolas"), black captions.
void BevelLook(platform::BevelButton &b, const char *caption, bool enabled) {
  b.SetCaption(caption);
  b.SetFontName("Monospace");
  b.SetCaptionAlignment(platform::BevelButton::Alignments::Center);
  b.SetButtonType(platform::BevelButton::ButtonTypes::Standard);
  b.SetTextColor(Color(0, 0, 0));
  b.SetBackgroundColor(Color(0, 0, 0));
  b.SetHasBackgroundColor(false);
  b.SetAllowFocus(true);
  b.SetTabStop(true);
  b.SetEnabled(enabled);
}

// What the two lists have in common. Vertical scrollbar, row selection and reordering differ and
// are set by the caller.
void ListLook(platform::ListBox &list) {
  list.SetHasHeader(true);
  list.SetDefaultRowHeight(26);
  list.SetFontName("System");
  list.SetFontSize(12);
  list.SetHasHorizontalScrollbar(false);
  list.SetAllowResizableColumns(false);
}

} // namespace

// Creates the controls and connects their events. Positions are window coordinates, also for
// controls on a page of PagePanel1: the tracker list starts at 152, the panel's own left edge. The
// strips along the top are 45 high, and both lists begin right below them.
void winVersionTracking::_CreateControls0() {
  using namespace platform;
  Canvas1 = MakeControl<BackgroundCanvas>("Canvas1", 0, 0, 426, 45, true, true, true, false);
  Canvas1->SetAllowFocus(false);
  Canvas1->Paint = [this](Graphics &g, const std::vector<Rect> &) { Canvas1_Paint(g); };
  AddControl(Canvas1);

  cmdAdd = MakeControl<BevelButton>("cmdAdd", 8, 9, 26, 26, true, true, false, false);
  BevelLook(*cmdAdd, "+", true);
  cmdAdd->Pressed = [this] { cmdAdd_Pressed(); };
  AddControl(cmdAdd);

  cmdRemove = MakeControl<BevelButton>("cmdRemove", 36, 9, 26, 26, true, true, false, false);
  // Starts disabled, as no version is selected yet.
  BevelLook(*cmdRemove, "-", false);
  cmdRemove->Pressed = [this] { cmdRemove_Pressed(); };
  AddControl(cmdRemove);

  // One row per version. The text is in the single column and the version's record is in the row
  // tag, where VersionRows looks for it.
  lstVersions = MakeControl<ListBox>("lstVersions", 0, 45, 152, 504, true, true, false, true);
  lstVersions->SetColumnCount(1);
  lstVersions->SetHeaderAt(0, "Versions");
  ListLook(*lstVersions);
  lstVersions->SetHasVerticalScrollbar(true);
  lstVersions->SetAllowAutoHideScrollbars(true);
  lstVersions->SetRowSelectionType(ListBox::RowSelectionTypes::Single);
  lstVersions->SetAllowRowReordering(false);
  lstVersions->DoublePressed = [this](int, int) { lstVersions_DoublePressed(); };
  lstVersions->SelectionChanged = [this] { lstVersions_SelectionChanged(); };
  lstVersions->PaintCellBackground = [this](Graphics &g, int row, int column) {
    return lstVersions_PaintCellBackground(g, row, column);
  };
  lstVersions->CellAction = [this](int row, int column) { lstVersions_CellAction(row, column); };
  AddControl(lstVersions);

  PagePanel1 = MakeControl<PagePanel>("PagePanel1", 152, 0, 872, 550, true, true, true, true);
  // Page 0 is the "No Selection" text, page 1 the tracker with its strip. The last argument of
  // AddControl puts a control on its page.
  PagePanel1->SetPanelCount(2);
  PagePanel1->SetSelectedPanelIndex(0);
  AddControl(PagePanel1);

  Canvas2 = MakeControl<BackgroundCanvas>("Canvas2", 152, 0, 872, 45, true, true, true, false);
  Canvas2->SetAllowFocus(false);
  Canvas2->Paint = [this](Graphics &g, const std::vector<Rect> &) { Canvas2_Paint(g); };
  AddControl(Canvas2, PagePanel1, 1);

  cmdAddLog = MakeControl<BevelButton>("cmdAddLog", 159, 9, 26, 26, true, true, false, false);
  BevelLook(*cmdAddLog, "+", true);
  cmdAddLog->Pressed = [this] { cmdAddLog_Pressed(); };
  AddControl(cmdAddLog, PagePanel1, 1);

  cmdRemoveLog = MakeControl<BevelButton>("cmdRemoveLog", 187, 9, 26, 26, true, true, false, false);
  BevelLook(*cmdRemoveLog, "-", false);
  cmdRemoveLog->Pressed = [this] { cmdRemoveLog_Pressed(); };
  AddControl(cmdRemoveLog, PagePanel1, 1);

  // The label, field and button for the release are locked right but not left, so they keep their
  // width and follow the right edge: in a window 1124 wide instead of 1024, the button moves from
  // 937 to 1037.
  Label2 = MakeControl<Label>("Label2", 441, 12, 85, 20, false, true, true, false);
  Label2->SetText("Release Date:");
  Label2->SetTextAlignment(TextAlignments::Right);
  Label2->SetFontName("System");
  Label2->SetTextColor(Color(0, 0, 0));
  Label2->SetMultiline(false);
  AddControl(Label2, PagePanel1, 1);

  tRelease = MakeControl<TextField>("tRelease", 538, 10, 392, 25, false, true, true, false);
  tRelease->SetText("Unreleased");
  tRelease->SetReadOnly(true);
  tRelease->SetTextAlignment(TextAlignments::Center);
  tRelease->SetMaximumCharactersAllowed(0);
  tRelease->SetBackgroundColor(Color(0xFF, 0xFF, 0xFF));
  tRelease->SetTextColor(Color(0, 0, 0));
  AddControl(tRelease, PagePanel1, 1);

  btnRelease = MakeControl<PushButton>("btnRelease", 937, 10, 80, 25, false, true, true, false);
  btnRelease->SetCaption("Release");
  btnRelease->Pressed = [this] { btnRelease_Pressed(); };
  AddControl(btnRelease, PagePanel1, 1);

  Label1 = MakeControl<Label>("Label1", 256, 118, 664, 20, true, true, true, false);
  Label1->SetText("No Selection");
  Label1->SetTextAlignment(TextAlignments::Center);
  Label1->SetFontName("System");
  Label1->SetTextColor(Color(0, 0, 0));
  Label1->SetMultiline(false);
  AddControl(Label1, PagePanel1, 0);

  lstTracker = MakeControl<ListBox>("lstTracker", 152, 45, 872, 504, true, true, true, true);
  lstTracker->SetColumnCount(2);
  lstTracker->SetHeaderAt(0, "Type");
  lstTracker->SetHeaderAt(1, "Note");
  // The type column is 150 wide and the note column takes the rest. The edit dialog writes to
  // these columns by number, 0 and 1, so their order has to stay.
  lstTracker->SetColumnWidths("150,*");
  ListLook(*lstTracker);
  lstTracker->SetHasVerticalScrollbar(true);
  lstTracker->SetAllowAutoHideScrollbars(false);
  lstTracker->SetRowSelectionType(ListBox::RowSelectionTypes::Multiple);
  lstTracker->SetAllowRowReordering(true);
  lstTracker->PaintCellBackground = [this](Graphics &g, int row, int column) {
    return lstTracker_PaintCellBackground(g, row, column);
  };
  lstTracker->PaintCellText = [this](Graphics &g, int row, int column, int x, int y) {
    return lstTracker_PaintCellText(g, row, column, x, y);
  };
  lstTracker->CellPressed = [this](int row, int column, int x, int y) {
    return lstTracker_CellPressed(row, column, x, y);
  };
  lstTracker->SelectionChanged = [this] { lstTracker_SelectionChanged(); };
  lstTracker->CellAction = [this](int row, int column) { lstTracker_CellAction(row, column); };
  lstTracker->MouseMove = [this](int x, int y) { lstTracker_MouseMove(x, y); };
  lstTracker->DoublePressed = [this](int, int) { lstTracker_DoublePressed(); };
  lstTracker->RowsReordered = [this](int, int) { lstTracker_RowsReordered(); };
  AddControl(lstTracker, PagePanel1, 1);

  Canvas3 = MakeControl<BackgroundCanvas>("Canvas3", 152, 0, 872, 45, true, true, true, false);
  Canvas3->SetAllowFocus(false);
  Canvas3->Paint = [this](Graphics &g, const std::vector<Rect> &) { Canvas3_Paint(g); };
  AddControl(Canvas3, PagePanel1, 0);

  // The numbers restart at 0 for each group, such as the buttons of one strip or the controls of
  // one page. They are not a single order across the window.
  lstVersions->SetTabIndex(0);
  PagePanel1->SetTabIndex(1);
  Canvas1->SetTabIndex(2);
  cmdAdd->SetTabIndex(0);
  cmdRemove->SetTabIndex(1);
  Label1->SetTabIndex(0);
  Canvas3->SetTabIndex(1);
  lstTracker->SetTabIndex(0);
  Canvas2->SetTabIndex(1);
  cmdAddLog->SetTabIndex(0);
  cmdRemoveLog->SetTabIndex(1);
  Label2->SetTabIndex(2);
  tRelease->SetTabIndex(3);
  btnRelease->SetTabIndex(4);
}

void winVersionTracking::AddMenuHandlers() {
  auto bar = MenuBar();
  // Looks an item up by name and sets its handler. A name that the menu bar does not have is
  // passed over silently, so a renamed item simply loses its command.
  auto bind = [&](const char *name, std::function<bool()> handler) {
    if (auto item = bar->FindItem(name))
      item->MenuItemSelected = std::move(handler);
  };
  bind("FileOpen", [this] { return _FileOpen_Action(); });
  bind("FileNew", [this] { return _FileNew_Action(); });
  bind("FileSave", [this] { return _FileSave_Action(); });
  bind("FileExportChangelog", [this] { return _FileExportChangelog_Action(); });
  bind("FileExit", [this] { return _FileExit_Action(); });
  // The Edit items are the standard commands of the focused text control.
  for (auto [name, command] : {std::pair{"EditUndo", "undo"},
                               {"EditCut", "cut"},
                               {"EditCopy", "copy"},
                               {"EditPaste", "paste"},
                               {"EditClear", "clear"},
                               {"EditSelectAll", "selectall"}}) {
    // Each handler gets its own string, as it runs long after the loop has ended.
    std::string c = command;
    bind(name, [this, c] { return platform::PerformEditCommand(*this, c); });
  }
}

// Opening, closing, title ---------------------------------------------------------------------

void winVersionTracking::Event_Opening() {
  KQLocalize = std::make_shared<KQLocalization>(shared_from_this(),
                                                App().FrameworkPath().Child("localization"),
                                                "vertiontracking", App().Language());
  // A new window starts on an empty document, the same state that File New restores. A document
  // must therefore be loaded after the opening, not before.
  Version = VersionJson::object();
}

// Returns true to keep the window open. Without changes it closes unasked; with changes it closes
// only if the user chose to leave without saving.
bool winVersionTracking::Event_CancelClosing() {
  if (!Dirty())
    return false;
  return !AskExitWithoutSaving();
}

// True only if the user pressed the button that gives up the changes; any other outcome counts as
// staying. The dialog has no save choice, so the user has to cancel and save first. New, Open and
// closing all use this question.
bool winVersionTracking::AskExitWithoutSaving() {
  platform::MessageDialog d;
  d.SetIconType(platform::MessageDialog::IconTypes::Caution);
  d.SetMessage("Unsaved Changes");
  d.SetExplanation("There are unsaved version tracking changes. What would you like to do?");
  d.ActionButton->SetCaption("Exit - Do NOT Save");
  d.ActionButton->SetDefault(true);
  d.CancelButton->SetCaption("Cancel");
  d.CancelButton->SetVisible(true);
  auto pressed = d.ShowModal();
  return pressed == d.ActionButton;
}

// Records the file and renews the title; it neither reads nor writes. An empty item stands for an
// untitled document.
void winVersionTracking::SetCurrFile(const FolderItem &file) {
  mCurrFile = file;
  ShowTitle();
}

// Code that sets mDirty directly has to renew the title itself. The file commands do so by calling
// SetCurrFile right after, which shows both changes at once.
void winVersionTracking::SetDirty(bool dirty) {
  mDirty = dirty;
  ShowTitle();
}

// For a file named a.vt the title is "Version Tracking - [ a.vt ]", and with unsaved changes
// "Version Tracking - [ a.vt *]". An untitled document shows a file name only once it has changes.
void winVersionTracking::ShowTitle() {
  if (mCurrFile.IsEmpty())
    SetTitle(mDirty ? "Version Tracking [Untitled.version_tracking *]" : "Version Tracking");
  else
    SetTitle("Version Tracking - [ " + mCurrFile.Name() + (mDirty ? " *]" : " ]"));
}

// KQLocalize exists only from the opening on; before that the default text is returned as it is.
std::string winVersionTracking::Localized(const std::string &key, const std::string &defaultText) {
  return KQLocalize ? KQLocalize->LocalizeString(key, defaultText) : defaultText;
}

void winVersionTracking::ShowFailure(const std::string &message, const std::string &reason) {
  platform::MessageDialog d;
  d.SetIconType(platform::MessageDialog::IconTypes::Caution);
  d.SetMessage(message);
  d.SetExplanation(reason);
  d.ShowModal(*this);
}

// File commands -------------------------------------------------------------------------------

namespace {
// A missing file type gives an empty filter instead of a null access.
std::string FilterOf(const std::shared_ptr<FileType> &type) {
  return type ? type->ToText() : std::string();
}
} // namespace

bool winVersionTracking::_FileNew_Action() {
  // Unsaved changes are not dropped unasked.
  if (Dirty() && !AskExitWithoutSaving())
    return true;
  // The Version object, both lists, the flag and the file are reset together; a leftover from the
  // old document would otherwise end up in the next save.
  Version = VersionJson::object();
  lstTracker->RemoveAllRows();
  lstVersions->RemoveAllRows();
  mDirty = false;
  SetCurrFile(FolderItem());
  return true;
}

bool winVersionTracking::_FileOpen_Action() {
  if (Dirty() && !AskExitWithoutSaving())
    return true;
  platform::OpenFileDialog dialog;
  dialog.SetFilter(FilterOf(FileTypeGroup1::VersionTracker()));
  FolderItem file = dialog.ShowModal(*this);
  if (file.IsEmpty()) {
    SetCurrFile(FolderItem());
    return false;
  }
  // The whole file is read first: a file that is no document changes nothing.
  VersionDocument::Parsed parsed;
  // A text that is no document and a file that cannot be read end the same way: a message with the
  // reason, and a return before the open document is touched.
  try {
    parsed = VersionDocument::Read(LoadFile(file));
  } catch (const VersionDocumentError &e) {
    ShowFailure("This file could not be read as a version-tracking document:", e.what());
    return true;
  } catch (const platform::IOException &e) {
    ShowFailure("This file could not be read as a version-tracking document:", e.what());
    return true;
  }
  lstVersions->RemoveAllRows();
  lstTracker->RemoveAllRows();
  Version = std::move(parsed.Version);
  // AddRows takes a list of rows, each a list of cells. With one column, versions "1.0" and "1.1"
  // become {{"1.0"}, {"1.1"}}.
  std::vector<std::vector<std::string>> texts;
  texts.reserve(parsed.Rows.size());
  for (const auto &row : parsed.Rows)
    texts.push_back({row.Text});
  lstVersions->AddRows(texts);
  // The list was emptied above, so row i is the parsed row i. The tag has to hold exactly a
  // VersionRecord, or VersionRows will not find it.
  for (size_t i = 0; i < parsed.Rows.size(); ++i)
    lstVersions->SetRowTagAt(static_cast<int>(i), parsed.Rows[i].Record);
  mDirty = false;
  SetCurrFile(file);
  return true;
}

bool winVersionTracking::_FileSave_Action() {
  // A document that already has a file is saved there without a question; only an untitled one
  // asks for a name.
  FolderItem file = CurrFile();
  if (file.IsEmpty()) {
    platform::SaveFileDialog dialog;
    dialog.SetFilter(FilterOf(FileTypeGroup1::VersionTracker()));
    dialog.SetSuggestedFileName("untitled.version_tracking");
    file = dialog.ShowModal(*this);
    if (file.IsEmpty()) {
      SetCurrFile(FolderItem());
      return false;
    }
  }
  try {
    // The text is gathered in full before the file is touched.
    WriteFile(file, GatherToSave(), true);
  } catch (const platform::IOException &e) {
    // The old file stays as it was and the changes stay marked.
    ShowFailure("The file could not be saved:", e.what());
    return true;
  }
  // Reached only after a successful write. The file is remembered next, so the following save does
  // not ask for a name again.
  mDirty = false;
  SetCurrFile(file);
  platform::MessageBox(Localized("Saved", "Saved Successfully"));
  return true;
}

// Closing goes through Event_CancelClosing, so the window may stay open; the command returns true
// either way.
bool winVersionTracking::_FileExit_Action() {
  Close();
  return true;
}

bool winVersionTracking::_FileExportChangelog_Action() {
  // The returned text is not needed here. Gathering comes before the dialog shows, and so before
  // its Export button can ask for a log.
  GatherToSave();
  // The temporary pointer lasts until ShowModal returns, which keeps the dialog alive after its
  // Closed handler has dropped the shared instance.
  winExport()->ShowModal(*this);
  return true;
}

// With create the whole file is replaced in one step, so a failed write leaves the old content;
// without it the text is added at the end.
void winVersionTracking::WriteFile(const FolderItem &file, const std::string &text, bool create) {
  if (create) {
    platform::WriteFileAtomically(file, text);
    return;
  }
  auto stream = platform::TextOutputStream::Append(file);
  stream->Write(text);
  stream->Close();
}

std::string winVersionTracking::LoadFile(const FolderItem &file) {
  // The leading :: picks the global function; without it the method would call itself without end.
  return ::LoadFile(file);
}

// Lists the versions in the order shown, each with its text and record.
std::vector<VersionDocument::Row> winVersionTracking::VersionRows() const {
  std::vector<VersionDocument::Row> rows;
  rows.reserve(static_cast<size_t>(lstVersions->RowCount()));
  for (int i = 0; i < lstVersions->RowCount(); ++i) {
    const std::any &tag = lstVersions->RowTagAt(i);
    // The pointer form of any_cast gives null for an empty tag or one of another type, where the
    // other form would throw. Such a row is kept, with a null record.
    const VersionRecord *record = std::any_cast<VersionRecord>(&tag);
    rows.push_back({lstVersions->CellTextAt(i, 0), record ? *record : nullptr});
  }
  return rows;
}

// Joins the Version object with the rows as they are now. It reads the records from the row tags,
// so a change that has not reached them is missing from the text.
std::string winVersionTracking::GatherToSave() {
  return VersionDocument::Gather(Version, VersionRows());
}
