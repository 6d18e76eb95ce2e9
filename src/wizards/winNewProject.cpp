/*
 * Builds a fixed-size window that leads either to an existing project or, through the new-view
 * window, to a new one. It keeps no project data itself: each change in the name and identifier
 * fields goes straight to the current WizardHost, which has to be registered by then. Opening sets
 * up the localiser and then fills the recent list, leaving each path in a row tag and the picture
 * for missing files in a cell tag. The painting and double-press handlers read those tags back.
 * The handlers that lead on finish with Close, and closing brings the main window to the front.
 */
#include "wizards/winNewProject.h"

#include <any>

#include "app/App.h"
#include "app/GlobalFunctions.h"
#include "app/Pictures.h"
#include "localization/KQLocalization.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Appearance.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"
#include "tools/ToolControls.h"
#include "widgets/QRVGraphicsRoutines.h"
#include "wizards/RecentProjectRows.h"
#include "wizards/WizardHost.h"
#include "wizards/winNewView.h"

using namespace platform;

// Showing happens only for the call that makes the window. Later calls return the existing one
// without showing it again.
std::shared_ptr<winNewProject> winNewProjectInstance() {
  bool made = false;
  auto window = ImplicitInstance<winNewProject>(&made);
  if (made)
    window->Show(); // visible from the moment it is made
  return window;
}

// The window may already be visible from being made, so centring comes second. Over a main window
// of 1000 x 760 at (100, 80), this one of 765 x 400 lands at (217, 260).
void ShowWelcome(DesktopWindow &mainWindow) {
  auto window = winNewProjectInstance();
  ShowCentered(*window, mainWindow);
}

// Made directly, not through ImplicitInstance, so the shared window and the text typed in it are
// left alone. The local pointer keeps the new window alive until the modal call returns.
void ShowNewProjectModal(DesktopWindow &mainWindow) {
  auto window = std::make_shared<winNewProject>();
  window->ShowModal(mainWindow);
}

// Only the controls and their handlers are set up here. Localising waits for Opening because it
// calls shared_from_this, which throws while no shared_ptr owns the window yet.
winNewProject::winNewProject() {
  SetTitle("Welcome to Zentavo Studio");
  SetType(Types::Floating);
  SetWidth(765);
  SetHeight(400);
  SetMinimumWidth(765);
  SetMinimumHeight(400);
  SetResizeable(false);
  SetHasCloseButton(true);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);
  SetPlacement(Placements::ParentWindow);

  pbOpenProject =
      PlaceControl<PushButton>(*this, "pbOpenProject", 20, 20, 300, 25, true, true, false, false);
  pbOpenProject->SetCaption("Browse for Project File...");
  pbOpenProject->Pressed = [this] { pbOpenProject_Pressed(); };
  lbl = PlaceControl<Label>(*this, "lbl", 20, 52, 300, 20, true, true, false, false);
  lbl->SetText("Double-click a project to open...");
  lbl->SetItalic(true);
  lbl->SetTextColor(Color(0, 0, 0));
  // Top 76 plus height 324 reaches the window's full height of 400.
  lstRecent = PlaceControl<ListBox>(*this, "lstRecent", 20, 76, 300, 324, true, true, false, true);
  lstRecent->SetColumnCount(1);
  lstRecent->SetHasHeader(true);
  lstRecent->SetHeaderAt(0, "Recent Projects");
  lstRecent->SetDefaultRowHeight(30);
  lstRecent->SetHasVerticalScrollbar(true);
  lstRecent->SetAllowAutoHideScrollbars(true);
  lstRecent->PaintCellBackground = [this](Graphics &g, int row, int column) {
    return lstRecent_PaintCellBackground(g, row, column);
  };
  lstRecent->PaintCellText = [this](Graphics &g, int row, int column, int x, int y) {
    return PaintCellText(g, row, column, x, y);
  };
  lstRecent->DoublePressed = [this](int, int) { lstRecent_DoublePressed(); };

  Canvas1 = PlaceControl<Canvas>(*this, "Canvas1", 340, 24, 128, 128, true, true, false, false);
  Canvas1->SetBackdrop(slogo128());
  Label1 = PlaceControl<Label>(*this, "Label1", 474, 66, 281, 44, true, true, false, false);
  Label1->SetText("Zentavo Studio");
  Label1->SetFontSize(30);
  Label1->SetTextAlignment(TextAlignments::Center);
  Label1->SetTextColor(Color(0, 0, 0));

  Label4 = PlaceControl<Label>(*this, "Label4", 340, 212, 160, 22, true, true, false, false);
  Label4->SetText("Application Name:");
  Label4->SetTextAlignment(TextAlignments::Right);
  Label4->SetTextColor(Color(0, 0, 0));
  tAppName =
      PlaceControl<TextField>(*this, "tAppName", 510, 210, 235, 25, true, true, false, false);
  tAppName->SetHasBorder(true);
  tAppName->SetBackgroundColor(Color(255, 255, 255));
  tAppName->SetTextColor(Color(0, 0, 0));
  // There is no step that collects the fields on OK, so text already typed stays with the host
  // whichever button ends the window.
  tAppName->TextChanged = [this] { Host().SetApplicationName(tAppName->Text()); };
  Label5 = PlaceControl<Label>(*this, "Label5", 340, 252, 160, 22, true, true, false, false);
  Label5->SetText("Application Identifier:");
  Label5->SetTextAlignment(TextAlignments::Right);
  Label5->SetTextColor(Color(0, 0, 0));
  tAppIdentifier =
      PlaceControl<TextField>(*this, "tAppIdentifier", 510, 250, 235, 25, true, true, false, false);
  tAppIdentifier->SetHasBorder(true);
  tAppIdentifier->SetHint("com.domain.appname");
  tAppIdentifier->SetBackgroundColor(Color(255, 255, 255));
  tAppIdentifier->SetTextColor(Color(0, 0, 0));
  tAppIdentifier->TextChanged = [this] { Host().SetApplicationIdentifier(tAppIdentifier->Text()); };

  cmdClose1 =
      PlaceControl<PushButton>(*this, "cmdClose1", 525, 355, 100, 25, false, false, true, true);
  cmdClose1->SetCaption("Cancel");
  cmdClose1->SetCancel(true);
  cmdClose1->Pressed = [this] { cmdClose_Pressed(); };
  cmdClose =
      PlaceControl<PushButton>(*this, "cmdClose", 645, 355, 100, 25, false, false, true, true);
  cmdClose->SetCaption("OK");
  cmdClose->SetDefault(true);
  cmdClose->Pressed = [this] { cmdClose_Pressed(); };

  // Never shown; kept for its localised text.
  Label2 = PlaceControl<Label>(*this, "Label2", 340, -40, 405, 22, true, true, false, false);
  Label2->SetText("Create New Blank Project (or Use Custom Views/Templates)");
  Label2->SetFontSize(14);
  Label2->SetUnderline(true);
  Label2->SetTextAlignment(TextAlignments::Center);
  Label2->SetVisible(false);

  Opening = [this] { Event_Opening(); };
  // The host is tested here instead of fetched with Host(), which throws, so the window can still
  // close once no host is registered. Returning false lets the close go ahead.
  Closing = [this] {
    if (auto host = WizardHost::Current())
      host->MainWindow().BringToFront();
    return false;
  };
}

// Looks the host up afresh on each call, so a handler works with the one registered at that
// moment. With none registered it throws, so callers need no null test.
WizardHost &winNewProject::Host() {
  auto host = WizardHost::Current();
  if (!host)
    throw NilObjectException("The welcome window needs the main window");
  return *host;
}

// Gives the fallback text until Event_Opening has made the localiser.
std::string winNewProject::L(const std::string &key, const std::string &fallback) {
  return KQLocalize ? KQLocalize->LocalizeString(key, fallback) : fallback;
}

void winNewProject::Event_Opening() {
  KQLocalize = std::make_shared<KQLocalization>(shared_from_this(),
                                                App().FrameworkPath().Child("localization"),
                                                "newproject", App().Language());
  LoadRecentList();
  // Typing a name and pressing Return is the common way on; a focused list or button would take
  // the Return key for itself.
  tAppName->SetFocus();
}

// Appends to the rows already present and clears nothing, so a second call would list the projects
// again. Rows count on from the old total: with 4 rows present, the first new one is row 4.
void winNewProject::LoadRecentList() {
  std::vector<std::vector<std::string>> texts;
  auto rows = ReadRecentProjectRows(App().FrameworkPath());
  for (const RecentProjectRow &row : rows)
    texts.push_back({row.Text});
  int first = lstRecent->RowCount();
  lstRecent->AddRows(texts);
  for (size_t i = 0; i < rows.size(); ++i) {
    int r = first + static_cast<int>(i);
    // The double press needs the full path, which the visible text may have lost:
    // "C:\p\a.app_project" shows as "a.app_project".
    lstRecent->SetRowTagAt(r, rows[i].Path);
    if (rows[i].Missing)
      lstRecent->SetCellTagAt(r, 0, unavailable());
  }
}

// Returning true means the cell is painted here; false leaves it to the list.
bool winNewProject::lstRecent_PaintCellBackground(Graphics &g, int row, int) {
  // In the dark appearance the list's own background stays, and with it the selection.
  if (IsDarkAppearance())
    return false;
  if (row >= 0 && row == lstRecent->SelectedRowIndex()) {
    int w = g.Width(), h = g.Height();
    // A cell without area is reported as painted before a picture of zero size could be requested.
    if (w < 1 || h < 1)
      return true;
    // The gradient is redrawn only when the cell size differs from the kept picture, so repainting
    // the selection normally reuses it.
    if (!selectedBackground_ || selectedBackground_->Width() != w ||
        selectedBackground_->Height() != h)
      selectedBackground_ =
          QRVGraphicsRoutines::DrawVerticalGradient(Color(87, 143, 211), Color(39, 90, 175), w, h);
    g.DrawPicture(*selectedBackground_, 0, 0);
    return true;
  }
  g.SetDrawingColor(Color(209, 215, 223));
  // Starting at -1 with one extra pixel puts the far edge exactly on the cell's: for a width of
  // 300, -1 + 301 = 300.
  g.FillRectangle(-1, -1, g.Width() + 1, g.Height() + 1);
  return true;
}

// Paints only cells tagged with a picture, the missing projects. For the others it returns false
// and the list draws their text.
bool winNewProject::PaintCellText(Graphics &g, int row, int column, int x, int y) {
  if (row < 0 || row >= lstRecent->RowCount())
    return false;
  const std::any &tag = lstRecent->CellTagAt(row, column);
  // The pointer form of any_cast gives null for an empty tag or one of another type, where the
  // reference form would throw.
  auto *picture = std::any_cast<std::shared_ptr<Picture>>(&tag);
  if (!picture || !*picture)
    return false;
  // The row's picture at the left, its text after it.
  const Picture &pic = **picture;
  // Dividing by 2.0 keeps half pixels: a picture 17 high in a cell 30 high starts at 6.5.
  g.DrawPicture(pic, x, (g.Height() - pic.Height()) / 2.0);
  bool selected = row == lstRecent->SelectedRowIndex();
  // The colour has to suit what lstRecent_PaintCellBackground left behind: the list's own
  // background when dark, otherwise the gradient for the selected row and light grey for the rest.
  g.SetDrawingColor(IsDarkAppearance() ? SystemTextColor()
                    : selected         ? Color(255, 255, 255)
                                       : Color(0, 0, 0));
  g.DrawText(lstRecent->CellTextAt(row, column), x + pic.Width() + 4, y);
  return true;
}

// Two checks come before the host is asked, each with its own message. A relative line such as
// "rel/x" fails the first; a well-formed path to an absent file fails the second. Both leave the
// window open and the row in the list.
void winNewProject::lstRecent_DoublePressed() {
  int row = lstRecent->SelectedRowIndex();
  if (row < 0)
    return;
  const std::string *path = std::any_cast<std::string>(&lstRecent->RowTagAt(row));
  std::string line = path ? *path : std::string();
  if (!IsValidProjectPath(line)) {
    MessageBox(L("ProjectMovedRenamedDeleted",
                 "This project could not be found. It has been moved, renamed, or deleted."));
    return;
  }
  if (!ProjectFileExists(line)) {
    MessageBox(L("ProjectIOError", "This project has been moved or no longer exists."));
    return;
  }
  Host().mnuOpenProjectByName(line);
  // Closes whatever came of the opening; the result is not looked at here.
  Close();
}

void winNewProject::cmdClose_Pressed() {
  // Holds a reference of its own, since the modal call below runs for as long as the user takes
  // and others may let go of the window meanwhile.
  auto keep = shared_from_this();
  Hide();
  // Returns only when the new-view window is done, so this window stays hidden, not closed, until
  // then.
  winNewViewInstance()->ShowModal();
  Close();
}

void winNewProject::pbOpenProject_Pressed() {
  auto keep = shared_from_this();
  Host().mnuOpenProject();
  // Reached after a cancelled file dialog too.
  Close();
}
