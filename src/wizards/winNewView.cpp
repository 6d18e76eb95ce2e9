/*
 * Builds the window that adds views to the project, with two pages switched by a segmented button.
 * The first adds one view from a name and a type, or an index page with a single press, and then
 * closes. The second imports a template folder and stays open for more. There the data runs in a
 * chain: showing the page fills the categories, a category fills the template list, a template
 * sets fTemplate and the preview, and the import button reads fTemplate. Views go to the current
 * WizardHost, which must be registered before the window opens.
 */
#include "wizards/winNewView.h"

#include "app/App.h"
#include "app/GlobalFunctions.h"
#include "app/Pictures.h"
#include "localization/KQLocalization.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/ProgressWheel.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/Separator.h"
#include "platform/gui/TextField.h"
#include "preview/QRVAdvancedHTMLViewer.h"
#include "tools/ToolControls.h"
#include "wizards/QuickCreate.h"
#include "wizards/ViewTemplate.h"
#include "wizards/WizardHost.h"

using namespace platform;

// Makes the window on first use but does not show it, so a caller can prepare it before showing it
// modally.
std::shared_ptr<winNewView> winNewViewInstance() {
  return ImplicitInstance<winNewView>();
}

void ShowNewView(DesktopWindow &mainWindow) {
  winNewViewInstance()->ShowModal(mainWindow);
}

// Only builds controls and connects handlers. Whatever depends on the host, the language or the
// data folders waits for Event_Opening or for a switch of page.
winNewView::winNewView() {
  SetTitle("New View");
  SetType(Types::Sheet);
  SetWidth(548);
  SetHeight(245);
  SetResizeable(false);
  SetHasCloseButton(true);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);
  SetHasBackgroundColor(false);
  // Placed by the opening step, over the main window whoever shows it.
  SetPlacement(Placements::Default);

  sView = PlaceControl<SegmentedButton>(*this, "sView", 174, 10, 200, 25, true, true, false, false);
  // The order of the segments has to match the order of the panels, since sView_Pressed uses the
  // segment index directly as the panel index.
  for (const char *caption : {"Basic", "Templates"}) {
    auto segment = std::make_shared<Segment>(caption);
    segment->SetWidth(96);
    sView->AddSegment(segment);
  }
  sView->SetSelectionStyle(SegmentedButton::SelectionStyles::SelectOne);
  sView->SetSelectedSegmentIndex(0);
  sView->ResizeSegmentsToFit();
  sView->SetTabIndex(8);
  sView->Pressed = [this](int index) { sView_Pressed(index); };

  pView = PlaceControl<PagePanel>(*this, "pView", 0, 44, 548, 201, true, true, true, true);
  pView->SetPanelCount(2);
  pView->SetSelectedPanelIndex(0);

  // Places a label on the first page. Locking to the bottom drops the lock to the top, so such a
  // label moves with the lower edge and is not stretched.
  auto label = [this](const char *name, int l, int t, int w, int h, bool lockRight, bool lockBottom,
                      const std::string &text) {
    auto c = PlaceControl<Label>(*this, name, l, t, w, h, true, !lockBottom, lockRight, lockBottom,
                                 pView, 0);
    c->SetText(text);
    c->SetTextColor(Color(0, 0, 0));
    return c;
  };
  Label4 = label("Label4", 193, 62, 338, 55, true, false,
                 "Enter a name for the new view below and select a view type. Include any "
                 "appropriate file extensions in the view name. View type and name may be changed "
                 "after creation.");
  Label4->SetMultiline(true);
  // A point here is larger than the one the layout was drawn for: 9 keeps the text in its box.
  Label4->SetFontSize(9);
  Label3 = label("Label3", 2, 58, 175, 20, false, true, "Quick Create");
  Label3->SetBold(true);
  Label3->SetFontSize(14);
  Label3->SetTextAlignment(TextAlignments::Center);
  Separator1 = PlaceControl<Separator>(*this, "Separator1", 174, 55, 7, 180, true, false, false,
                                       true, pView, 0);
  Label2 = label("Label2", 2, 155, 175, 20, false, true, "Create MainPage (index.html)");
  Label2->SetFontSize(10);
  Label2->SetTextAlignment(TextAlignments::Center);
  cCreateIndexPage = PlaceControl<Canvas>(*this, "cCreateIndexPage", 58, 88, 64, 64, true, false,
                                          false, true, pView, 0);
  cCreateIndexPage->SetTooltip("Create an Index / Home Page");
  cCreateIndexPage->SetBackdrop(blankpage());
  cCreateIndexPage->Opening = [this] {
    cCreateIndexPage->SetMouseCursor(MouseCursors::FingerPointer);
  };
  cCreateIndexPage->MouseDown = [this](int x, int y) { return cCreateIndexPage_MouseDown(x, y); };
  cmdAdd = PlaceControl<PushButton>(*this, "cmdAdd", 299, 208, 231, 25, false, false, true, true,
                                    pView, 0);
  cmdAdd->SetCaption("Add View");
  // Return presses this button only while the first page shows; sView_Pressed switches that off
  // and on.
  cmdAdd->SetDefault(true);
  cmdAdd->SetTabIndex(0);
  cmdAdd->Pressed = [this] { cmdAdd_Pressed(); };
  pmViewType = PlaceControl<PopupMenu>(*this, "pmViewType", 299, 164, 187, 25, true, true, false,
                                       false, pView, 0);
  // Row 0 is a caption and not a type. The types are added after it when the window opens.
  pmViewType->AddRow("View Type");
  pmViewType->SetSelectedRowIndex(0);
  pmViewType->SetTabIndex(1);
  pmViewType->Opening = [this] { pmViewType->SetHeight(26); };
  txtViewName = PlaceControl<TextField>(*this, "txtViewName", 299, 123, 215, 25, true, true, false,
                                        false, pView, 0);
  txtViewName->SetHasBorder(true);
  txtViewName->SetBackgroundColor(Color(255, 255, 255));
  txtViewName->SetTextColor(Color(0, 0, 0));
  txtViewName->SetTabIndex(2);
  Label1 = label("Label1", 189, 124, 104, 20, false, false, "View Name:");
  Label1->SetFontSize(12);
  Label1->SetTextAlignment(TextAlignments::Right);

  // Laid out for a height of 245, though its page is shown at 650. Locked at top and bottom, the
  // list grows by those 405 pixels from 98 to 503, while the import button, locked only at the
  // bottom, moves from 200 to 605.
  lstTemplates = PlaceControl<ListBox>(*this, "lstTemplates", 20, 90, 275, 98, true, true, false,
                                       true, pView, 1);
  lstTemplates->SetColumnCount(1);
  lstTemplates->SetHasHeader(true);
  lstTemplates->SetHeaderAt(0, "Templates");
  lstTemplates->SetDefaultRowHeight(22);
  lstTemplates->SetFontSize(12);
  lstTemplates->SetHasVerticalScrollbar(true);
  lstTemplates->SetAllowAutoHideScrollbars(true);
  lstTemplates->SetTabIndex(1);
  lstTemplates->SelectionChanged = [this] { lstTemplates_SelectionChanged(); };
  pmCategory = PlaceControl<PopupMenu>(*this, "pmCategory", 20, 63, 275, 25, true, true, false,
                                       false, pView, 1);
  pmCategory->SetTabIndex(0);
  pmCategory->Opening = [this] { pmCategory->SetHeight(26); };
  pmCategory->SelectionChanged = [this] { pmCategory_SelectionChanged(); };
  Label5 =
      PlaceControl<Label>(*this, "Label5", 20, 43, 204, 20, true, true, false, false, pView, 1);
  Label5->SetText("Template Category:");
  Label5->SetTextColor(Color(0, 0, 0));
  pbLoadTemplate = PlaceControl<PushButton>(*this, "pbLoadTemplate", 154, 200, 141, 25, true, false,
                                            false, true, pView, 1);
  pbLoadTemplate->SetCaption("Import Template");
  // Stays disabled until lstTemplates_SelectionChanged has a usable template.
  pbLoadTemplate->SetEnabled(false);
  pbLoadTemplate->SetTabIndex(2);
  pbLoadTemplate->Pressed = [this] { pbLoadTemplate_Pressed(); };

  cAppEmulator = std::make_shared<Canvas>(true);
  cAppEmulator->SetName("cAppEmulator");
  // Nested controls are placed in window coordinates, not relative to their parent: the viewer at
  // 317 lies 10 pixels inside this canvas, which starts at 307. The right edge, 307 + 345 = 652,
  // fits the width of 653 used for this page.
  cAppEmulator->SetBounds(307, 44, 345, 200);
  cAppEmulator->SetLockBottom(true);
  AddControl(cAppEmulator, pView, 1);
  cAppEmulator->Paint = [this](Graphics &g, const std::vector<Rect> &) { cAppEmulator_Paint(g); };
  AppViewer = PlaceControl<QRVAdvancedHTMLViewer>(*this, "AppViewer", 317, 84, 324, 130, true, true,
                                                  false, true, cAppEmulator);
  // pWheel is created further down. The handler reads the member only when a page loads, which is
  // after the constructor has finished.
  AppViewer->DocumentBegin = [this](const std::string &) { pWheel->SetVisible(true); };
  AppViewer->DocumentComplete = [this](const std::string &) { pWheel->SetVisible(false); };
  cStatusBarEmulator = std::make_shared<Canvas>(true);
  cStatusBarEmulator->SetName("cStatusBarEmulator");
  cStatusBarEmulator->SetBounds(317, 66, 324, 22);
  AddControl(cStatusBarEmulator, cAppEmulator);
  lblAppTitle = PlaceControl<Label>(*this, "lblAppTitle", 358, 66, 248, 20, true, true, true, false,
                                    cStatusBarEmulator);
  lblAppTitle->SetText("Application");
  lblAppTitle->SetTextAlignment(TextAlignments::Center);
  lblAppTitle->SetTextColor(Color(0, 0, 0));
  pWheel = PlaceControl<ProgressWheel>(*this, "pWheel", 471, 56, 16, 16, true, true, false, false,
                                       cAppEmulator);
  pWheel->SetVisible(false);

  // Belongs to the window and not to a page, so it can be reached from both.
  cmdCancel =
      PlaceControl<PushButton>(*this, "cmdCancel", 403, 10, 132, 25, false, true, true, false);
  cmdCancel->SetCaption("Close");
  cmdCancel->SetCancel(true);
  cmdCancel->SetTabIndex(9);
  cmdCancel->Pressed = [this] { cmdCancel_Pressed(); };

  Opening = [this] { Event_Opening(); };
  Resized = [this] { CentreSwitch(); };
}

// Throws when no host is registered, so the callers use the result without a test.
WizardHost &winNewView::Host() {
  auto host = WizardHost::Current();
  if (!host)
    throw NilObjectException("The new-view window needs the main window");
  return *host;
}

// Before opening there is no localiser, and the fallback text is returned unchanged.
std::string winNewView::L(const std::string &key, const std::string &fallback) {
  return KQLocalize ? KQLocalize->LocalizeString(key, fallback) : fallback;
}

void winNewView::Message(const std::string &text) {
  MessageBox(text);
}

// Runs each time the window opens and throws without a host.
void winNewView::Event_Opening() {
  KQLocalize = std::make_shared<KQLocalization>(
      shared_from_this(), App().FrameworkPath().Child("localization"), "views", App().Language());
  // The data folder's types follow the localised caption: the language's rows replace the
  // menu's, so loaded before they would be lost (and gathered into the language files).
  Host().LoadViewTypes(*pmViewType);
  ShowCentered(*this, Host().MainWindow());
  // Lets the user type a name at once, with Return then pressing the default button.
  txtViewName->SetFocus();
}

// Half the window's width less half the switch's. A switch 200 wide goes to 174 in a window of
// 548, and to 226 in one of 653, where 226.5 is cut to a whole number.
void winNewView::CentreSwitch() {
  sView->SetLeft(static_cast<int>(Width() * 0.5 - sView->Width() * 0.5));
}

void winNewView::cmdCancel_Pressed() {
  Close();
}

// The light fill comes first so that it remains visible in the corners outside the black rounded
// shape.
void winNewView::cAppEmulator_Paint(Graphics &g) {
  g.SetDrawingColor(Color(245, 245, 245));
  g.FillRectangle(0, 0, g.Width(), g.Height());
  g.SetDrawingColor(Color(0, 0, 0));
  g.SetPenSize(1);
  g.FillRoundRectangle(0, 0, g.Width(), g.Height(), 75, 75);
}

// An empty result from CreateViewFromType means the view was added, and the window closes.
// Otherwise the problem is shown, with its detail on a line of its own if there is one, and the
// window stays open with the entries intact.
void winNewView::cmdAdd_Pressed() {
  auto problem = CreateViewFromType(Host(), App().ViewTypes(), pmViewType->SelectedRowIndex(),
                                    pmViewType->SelectedRowValue(), txtViewName->Text());
  if (!problem) {
    Close();
    return;
  }
  Message(L(problem->Key, problem->Text) + (problem->Detail.empty() ? "" : "\n" + problem->Detail));
  // Only a name already in use is cured by typing another, so the whole name is selected for the
  // next key to replace.
  if (problem->Key == "ViewNameExists") {
    txtViewName->SetFocus();
    txtViewName->SetSelStart(0);
    // The length is counted in code points, not bytes: an "é" stored as two bytes of UTF-8 counts
    // as one.
    txtViewName->SetSelLength(static_cast<int>(CodePointCount(txtViewName->Text())));
  }
}

// Takes nothing from the name field or the type menu: the name and type are fixed, and the window
// closes straight away.
bool winNewView::cCreateIndexPage_MouseDown(int, int) {
  Host().AddNewView("index.html", "Page", "", "", "", false);
  Close();
  return false;
}

// Switches the page and gives the window the size that page needs. An index outside the two pages
// is ignored before it can reach the panel.
void winNewView::sView_Pressed(int segmentIndex) {
  if (segmentIndex < 0 || segmentIndex > 1)
    return;
  pView->SetSelectedPanelIndex(segmentIndex);
  // Return adds a view only while the page with the name field shows.
  cmdAdd->SetDefault(segmentIndex == 0);
  if (segmentIndex == 0) {
    SetWidth(548);
    SetHeight(245);
  } else {
    SetWidth(653);
    SetHeight(650);
    // Both lists are emptied and the folders read again on each visit, so categories are not
    // doubled and folders added meanwhile appear.
    pmCategory->RemoveAllRows();
    lstTemplates->RemoveAllRows();
    for (const std::string &category : SubFolderNames(App().TemplatePath())) {
      pmCategory->AddRow(category);
      // Selecting inside the loop means that nothing is selected when there are no category
      // folders.
      pmCategory->SetSelectedRowIndex(0);
    }
  }
  CentreSwitch();
  // The new size has moved the window's middle, so it is centred over the main window again.
  ShowCentered(*this, Host().MainWindow());
}

// The old template rows belong to the previous category, so they go and the import button is
// disabled before the new category is examined. An empty menu or a name that is not valid leaves
// the list empty.
void winNewView::pmCategory_SelectionChanged() {
  lstTemplates->RemoveAllRows();
  pbLoadTemplate->SetEnabled(false);
  std::string category = pmCategory->SelectedRowValue();
  if (category.empty() || !IsValidViewName(category))
    return;
  // The category is joined to a path only after passing the check above.
  for (const std::string &name : SubFolderNames(App().TemplatePath().Child(category)))
    lstTemplates->AddRow(name);
}

// Turns the selected row into fTemplate, the folder that the import button will use. Both names
// must be valid before they are made into a path.
void winNewView::lstTemplates_SelectionChanged() {
  int row = lstTemplates->SelectedRowIndex();
  std::string category = pmCategory->SelectedRowValue();
  std::string name = row < 0 ? std::string() : lstTemplates->CellTextAt(row, 0);
  if (row < 0 || !IsValidViewName(category) || !IsValidViewName(name)) {
    // An empty folder item marks that there is no template, and pbLoadTemplate_Pressed returns on
    // it.
    fTemplate = FolderItem();
    pbLoadTemplate->SetEnabled(false);
    return;
  }
  pbLoadTemplate->SetEnabled(true);
  fTemplate = App().TemplatePath().Child(category).Child(name);
  FolderItem preview = fTemplate.Child("index.html");
  // A folder of that name does not count as a preview. Without an index file the viewer is not
  // told to load anything.
  if (preview.Exists() && !preview.IsFolder())
    AppViewer->LoadPage(preview);
}

// Imports the chosen template and reports the outcome. Either failure shows its message and
// returns, so the success message, the library notice and the selection below follow only a
// completed import.
void winNewView::pbLoadTemplate_Pressed() {
  if (fTemplate.IsEmpty())
    return;
  WizardHost &host = Host();
  TemplateImportResult result = ImportViewTemplate(fTemplate, host);
  switch (result.Outcome) {
  case TemplateImportResult::Outcomes::ReadFailed:
    Message(L("TemplateReadFailed", "The template could not be read:") + "\n" +
            result.ReadFailedName);
    return;
  case TemplateImportResult::Outcomes::ViewsExist:
    Message(L("TemplateViewsExist", "The project already has views of these names:") + "\n" +
            Join(result.ExistingViews, "\n"));
    return;
  case TemplateImportResult::Outcomes::Imported:
    break;
  }
  // Cleared after the first import, so someone importing several templates in a row is told of
  // success only once.
  if (showImportMessage)
    Message(L("TemplateImportedSuccessfully", "Template imported successfully. You may close this "
                                              "window, or continue importing templates."));
  showImportMessage = false;
  // Not tied to that flag: each import that lacks libraries lists them, one to a line.
  if (!result.MissingLibraries.empty())
    Message(host.LocalizeMain("RequiredLibrariesMissing",
                              "Install the following libraries; They could not be found, and are "
                              "required:") +
            "\n" + Join(result.MissingLibraries, "\n"));
  // Index 0 exists only when the project has a view, hence the count is checked first.
  if (host.ViewCount() > 0)
    host.SelectView(0);
}
