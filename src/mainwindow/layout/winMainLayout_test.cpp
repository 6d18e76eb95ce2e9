// The main window as built: every control of the frame, the work area, the views side panel and
// the editor toolbar against a table of where each must be, at the design size, at the minimum
// size and at a larger one; and pictures of the window in the bright and the dark appearance.
#include <gtest/gtest.h>

#include "generate/AppTemplates.h"

#include "mainwindow/layout/LayoutTestSupport.h"

#include <algorithm>
#include <map>
#include <set>

#include "canvas/QRVAdvancedCanvas.h"
#include "chrome/MainMenuBar.h"
#include "editor/control/CodeEditField.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Controls.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/WindowShot.h"
#include "platform/io/FolderItem.h"
#include "project/QRVAutoDatabaseSQLite.h"
#include "testing/TestSupport.h"
#include "widgets/BlueButton.h"

using namespace platform;

namespace platform {
// Checks a newly built winMain against a table of places, anchors and start states. ExpectedAt
// works out the table's places for any window size by applying the anchors from parent to child;
// the fixture builds a window for each test, shows it, waits for the layout and compares. Further
// tests read values the table has no column for, follow what is on screen as pages and parents
// change, and save pictures. The table must stay in creation order, as both the search through the
// window's controls and the parent lookup depend on it. PrintTo lets GoogleTest print a Rect in a
// failed comparison and has to stay in Rect's namespace to be found.
void PrintTo(const Rect &r, std::ostream *os) {
  *os << r.Left << ", " << r.Top << ", " << r.Width << " x " << r.Height;
}
} // namespace platform

namespace {

// One row of the table. Names are the keys that tie a row to its parent's row and to the control
// in the window, so they must be unique and spelled as in the layout code.
struct Expected {
  const char *name, *kind, *parent; // parent "": the window
  // Also set for the children of SimActBar6, which lie on a page through a canvas. The children of
  // cEditorHolder have 0 although their holder is on a page; for 0 the panel index is not checked.
  int page;                         // 1-based page of the parent page panel; 0: none
  // In window coordinates at the design size, not relative to the parent.
  int left, top, width, height;
  // Any of the letters L, T, R and B, one for each locked edge; a missing letter is checked as an
  // unlocked edge.
  const char *anchors;
  // The control's own flags, whatever its parents say: sbVert is listed as visible inside the
  // hidden cEditorHolder, and Service_Worker as enabled inside the disabled tabServiceWorker.
  bool visible, enabled;
  const char *text;    // label text or button caption
  const char *tooltip; // nullptr: not compared
};

// Written from the window's layout description, in creation order.
const Expected kControls[] = {
    {"cMainContainer", "Canvas", "", 0, 0, 61, 1518, 829, "LTRB", true, true, "", nullptr},
    {"cSidePanel", "Canvas", "cMainContainer", 0, 1279, 61, 239, 829, "TRB", true, true, "",
     nullptr},
    {"SimActBar5", "Canvas", "cSidePanel", 0, 1279, 60, 239, 22, "LTR", true, true, "", nullptr},
    {"lblViews", "Label", "SimActBar5", 0, 1284, 61, 227, 20, "LTRB", true, true, "Views", ""},
    {"cmdApplicationView", "BevelButton", "lblViews", 0, 1285, 61, 22, 20, "LT", false, true, "",
     "Application Designer & Editor"},
    {"cmdServiceworker", "BevelButton", "lblViews", 0, 1309, 61, 22, 20, "LT", false, true, "",
     "Application Settings & Service Worker"},
    {"cmdAddNewView", "BevelButton", "SimActBar5", 0, 1495, 61, 22, 20, "TR", true, true, "", ""},
    {"cmdRemoveView", "BevelButton", "SimActBar5", 0, 1471, 61, 22, 20, "TR", true, true, "",
     "Remove View"},
    {"lblViewName", "Label", "cSidePanel", 0, 1287, 299, 100, 20, "LT", true, true, "Name:", ""},
    {"txtViewName", "TextField", "cSidePanel", 0, 1287, 321, 108, 22, "LTR", true, false, "", ""},
    {"lblViewType", "Label", "cSidePanel", 0, 1399, 299, 100, 20, "LT", true, true,
     "View Type:", ""},
    {"pmViewType", "PopupMenu", "cSidePanel", 0, 1399, 321, 110, 22, "LTR", true, false, "", ""},
    {"tpInfo", "PagePanel", "cSidePanel", 0, 1280, 355, 238, 535, "LTRB", true, true, "", ""},
    {"lbObjects", "ListBox", "tpInfo", 1, 1283, 401, 230, 239, "LTRB", true, true, "", ""},
    {"SimActBar6", "Canvas", "tpInfo", 1, 1283, 379, 230, 22, "LTR", true, true, "", ""},
    {"lblElements", "Label", "SimActBar6", 1, 1318, 380, 161, 20, "LRB", true, true, "Elements",
     ""},
    {"cmdRefreshPageControls", "BevelButton", "SimActBar6", 1, 1491, 380, 20, 20, "TR", true, true,
     "", ""},
    {"lstMethods", "ListBox", "tpInfo", 2, 1283, 393, 230, 141, "LTR", false, true, "", ""},
    {"lstMethodsAll", "ListBox", "tpInfo", 2, 1283, 379, 230, 506, "LTRB", true, true, "", ""},
    {"lstProperties", "ListBox", "tpInfo", 1, 1283, 642, 230, 245, "LRB", true, true, "", ""},
    {"btpInfo0", "BevelButton", "tpInfo", 1, 1280, 355, 119, 22, "LT", true, true, "Elements", ""},
    {"btpInfo1", "BevelButton", "tpInfo", 1, 1399, 355, 119, 22, "LT", true, true, "Methods", ""},
    {"btpInfo2", "BevelButton", "tpInfo", 2, 1280, 355, 119, 22, "LT", true, true, "Elements", ""},
    {"btpInfo3", "BevelButton", "tpInfo", 2, 1399, 355, 119, 22, "LT", true, true, "Methods", ""},
    {"lstViews", "ListBox", "cSidePanel", 0, 1279, 81, 239, 212, "LTR", true, true, "", ""},
    {"SideSplitter", "Canvas", "cMainContainer", 0, 1267, 60, 12, 829, "TRB", true, true, "", ""},
    {"cEditorParent", "Canvas", "cMainContainer", 0, 0, 60, 1267, 829, "LTRB", true, true, "", ""},
    {"mnuBack", "Canvas", "cEditorParent", 0, 0, 60, 1267, 31, "LTR", true, false, "", ""},
    {"mnuBar", "Canvas", "cEditorParent", 0, 0, 60, 1267, 31, "LTR", true, true, "", ""},
    {"lblCastLocation", "Label", "mnuBar", 0, 913, 66, 119, 20, "TR", true, true,
     "Cast Location \u2753",
     "Edits & live-runs of the application will emulate to these locations.\n***IDE built-In "
     "emulator is always used, unless disabled."},
    {"bLink", "BevelButton", "mnuBar", 0, 324, 62, 26, 26, "LT", true, true, "", "Insert Link"},
    {"bImage", "BevelButton", "mnuBar", 0, 349, 62, 26, 26, "LT", true, true, "", "Insert Image"},
    {"bHorizontalRule", "BevelButton", "mnuBar", 0, 374, 62, 26, 26, "LT", true, true, "",
     "Insert Horizontal Rule"},
    {"bBulletList", "BevelButton", "mnuBar", 0, 399, 62, 26, 26, "LT", true, true, "",
     "Insert Bullet List"},
    {"bEnumeratedList", "BevelButton", "mnuBar", 0, 424, 62, 26, 26, "LT", true, true, "",
     "Insert Numbered List"},
    {"bBreak", "BevelButton", "mnuBar", 0, 449, 62, 26, 26, "LT", true, true, "", "Insert Break"},
    {"bParagraph", "BevelButton", "mnuBar", 0, 474, 62, 26, 26, "LT", true, true, "", "Paragraph"},
    {"bNBSP", "BevelButton", "mnuBar", 0, 499, 62, 26, 26, "LT", true, true, "", "Space"},
    {"bScriptInsert", "BevelButton", "mnuBar", 0, 274, 62, 26, 26, "LT", true, true, "",
     "Insert Script Tag"},
    {"bComments", "BevelButton", "mnuBar", 0, 249, 62, 26, 26, "LT", true, true, "",
     "Comment/Uncomment"},
    {"Separator6", "Separator", "mnuBar", 0, 237, 63, 6, 24, "LT", true, true, "", ""},
    {"pmFilters", "PopupMenu", "mnuBar", 0, 4, 65, 231, 22, "LT", true, true, "", ""},
    {"bNBSP1", "BevelButton", "mnuBar", 0, 524, 62, 26, 26, "LT", true, true, "", "Google Fonts"},
    {"bCordova", "BevelButton", "mnuBar", 0, 860, 62, 26, 26, "TR", false, true, "",
     "Insert Cordova Initialization Template"},
    {"bInsertCenter", "BevelButton", "mnuBar", 0, 299, 62, 26, 26, "LT", true, true, "",
     "Insert Center Tag"},
    {"cReloadApplicationSource", "Canvas", "mnuBar", 0, 1247, 67, 16, 16, "TR", true, true, "",
     "Regenerate Application Source"},
    {"bFire", "Canvas", "mnuBar", 0, 1226, 67, 16, 16, "TR", true, true, "",
     "Live Load Application"},
    {"pmCastLocation", "PopupMenu", "mnuBar", 0, 1033, 64, 185, 22, "TR", true, true, "", ""},
    {"Separator5", "Separator", "mnuBar", 0, 915, 63, 6, 24, "TR", true, true, "", ""},
    {"bAICompletion", "BevelButton", "mnuBar", 0, 889, 62, 26, 26, "TR", false, true, "",
     "Zentavo AI Code Completion"},
    {"bFormatHTML", "BevelButton", "mnuBar", 0, 559, 62, 26, 26, "LT", true, true, "",
     "Format HTML"},
    {"TabPanel2", "PagePanel", "cMainContainer", 0, 0, 91, 1267, 799, "LTRB", true, true, "", ""},
    {"clogo", "Canvas", "TabPanel2", 1, 380, 250, 374, 374, "LT", true, true, "", ""},
    {"HTMLProjectViewer", "Canvas", "TabPanel2", 1, 245, 91, 669, 799, "LTRB", false, true, "", ""},
    {"cEditorHolder", "Canvas", "TabPanel2", 1, 245, 91, 669, 799, "LTRB", false, true, "", ""},
    {"sbVert", "ScrollBar", "cEditorHolder", 0, 898, 116, 16, 758, "TRB", true, true, "", ""},
    {"cCorner", "Canvas", "cEditorHolder", 0, 898, 874, 16, 16, "RB", true, true, "", ""},
    {"cColorHoverCode", "Canvas", "cCorner", 0, 898, 874, 16, 16, "RB", true, true, "",
     "Hover over a Hex color in the code view to see it's color here."},
    {"sbHoriz", "ScrollBar", "cEditorHolder", 0, 245, 874, 653, 16, "LRB", true, true, "", ""},
    {"txtCode", "CodeEditField", "cEditorHolder", 0, 245, 116, 653, 758, "LTRB", true, true, "",
     ""},
    {"CodeView", "QRVAdvancedCanvas", "cEditorHolder", 0, 245, 92, 669, 24, "LTR", true, true, "",
     ""},
    {"cAppSettings2", "Canvas", "TabPanel2", 2, 441, 93, 826, 789, "LTRB", true, true, "", ""},
    {"tabServiceWorker", "PagePanel", "cAppSettings2", 0, 456, 164, 802, 718, "LTRB", true, false,
     "", ""},
    {"Service_Worker", "TextArea", "tabServiceWorker", 1, 476, 178, 762, 684, "LTRB", true, true,
     "", ""},
    {"Service_Worker_External", "TextArea", "tabServiceWorker", 2, 476, 178, 762, 684, "LTRB", true,
     true, "", ""},
    {"chkServiceWorker", "CheckBox", "cAppSettings2", 0, 477, 101, 275, 20, "LT", true, true,
     "Include Service Worker \u2753",
     "A service worker is a type of web worker. It's essentially a JavaScript file that runs \n"
     "separately from the main browser thread, intercepting network requests, caching \n"
     "or retrieving resources from the cache, and delivering push messages. Fetch and\n"
     "sync may be used to download/upload/sync data in the background. This is handy\n"
     "for online-offline applications that must operate online or offline, and maintain "
     "sync-able\npersistent data at all times."},
    {"btnSW1", "BevelButton", "cAppSettings2", 0, 1122, 98, 134, 25, "TR", true, false,
     "SW Template",
     "This will propagate the Server and Client side code with the standard base Service Worker "
     "Template"},
    {"lblServiceWorker", "Label", "cAppSettings2", 0, 820, 101, 100, 20, "LT", false, true,
     "Service Worker:", ""},
    {"ServiceWorkerType", "TextField", "cAppSettings2", 0, 922, 101, 176, 22, "LT", false, true,
     "Custom", ""},
    {"btabServiceWorker", "SegmentedButton", "cAppSettings2", 0, 476, 140, 196, 24, "LT", true,
     false, "", ""},
    {"consoledebugbar", "Canvas", "TabPanel2", 1, 245, 613, 669, 25, "LRB", false, true, "", ""},
    {"lblJavaScriptConsole", "Label", "consoledebugbar", 0, 496, 613, 166, 23, "LTR", true, true,
     "JavaScript Console", ""},
    {"cConsoleCloseButton", "Canvas", "consoledebugbar", 0, 886, 615, 20, 20, "TR", true, true, "",
     "Close JavaScript Console"},
    {"cConsoleClearLog", "Canvas", "consoledebugbar", 0, 858, 615, 20, 20, "TR", true, true, "",
     "Clear Console"},
    {"chkCaptureJavaScriptErrorsWarnings", "CheckBox", "consoledebugbar", 0, 254, 615, 224, 20,
     "LT", false, true, "Capture JavaScript Errors && Warnings", ""},
    {"cCommander", "Canvas", "consoledebugbar", 0, 830, 615, 20, 20, "TR", true, true, "",
     "Show JavaScript Commander"},
    {"cAppEmulator", "Canvas", "TabPanel2", 1, 922, 91, 345, 799, "TRB", true, true, "", ""},
    // The viewer's place is held by a plain control of its size for now.
    {"AppViewer", "Canvas", "cAppEmulator", 0, 933, 148, 324, 600, "LT", true, true, "", ""},
    {"cStatusBarEmulator", "Canvas", "cAppEmulator", 0, 933, 126, 324, 22, "LT", true, true, "",
     ""},
    {"lblAppTitle", "Label", "cStatusBarEmulator", 0, 1006, 126, 174, 20, "LTR", true, true, "",
     ""},
    {"lblHelper", "Label", "cAppEmulator", 0, 934, 785, 321, 76, "LTRB", true, true, "", ""},
    {"chkRefreshTabs", "CheckBox", "cAppEmulator", 0, 933, 864, 327, 20, "LB", true, true,
     "Refresh view when code tab changes.", ""},
    {"cSidebarRight", "Canvas", "TabPanel2", 1, 914, 91, 9, 799, "TRB", true, true, "", ""},
    {"bEmulate", "BlueButton", "cSidebarRight", 0, 916, 91, 6, 26, "LT", true, true, "", ""},
};

using layout_testing::Has;

// Where the table puts a control once the window is w x h: each anchored edge moves with the
// same edge of the parent; an edge that is not anchored keeps its distance to the other one.
std::map<std::string, Rect> ExpectedAt(int w, int h) {
  // Both maps are keyed by control name, with the window itself under the empty name that
  // top-level rows give as parent. One holds the places at the requested size, the other those at
  // the design size.
  std::map<std::string, Rect> at;
  std::map<std::string, Rect> design;
  design[""] = {0, 0, 1518, 910};
  at[""] = {0, 0, w, h};
  for (const auto &e : kControls) {
    // For cSidePanel at a width of 1270, cMainContainer has already shrunk from 1518 to 1270, so
    // the right-anchored panel moves from 1279 to 1031. The parent's row must come first: looking
    // up a name not yet stored would quietly add an empty rectangle and place the child against
    // that.
    const Rect now = layout_testing::Anchored({e.left, e.top, e.width, e.height}, e.anchors,
                                              design[e.parent], at[e.parent]);
    design[e.name] = {e.left, e.top, e.width, e.height};
    at[e.name] = now;
  }
  return at;
}

// Reads the text through the class that holds it. Kinds not tried here give an empty string, so
// their rows have an empty text even where the control has content, as the Service_Worker text
// area does.
std::string TextOf(DesktopUIControl &c) {
  if (auto *l = dynamic_cast<Label *>(&c))
    return l->Text();
  if (auto *b = dynamic_cast<BevelButton *>(&c))
    return b->Caption();
  if (auto *f = dynamic_cast<TextField *>(&c))
    return f->Text();
  if (auto *k = dynamic_cast<CheckBox *>(&c))
    return k->Caption();
  return "";
}

// Gives each test its own window, built but not shown. Tests that ask what is on screen call
// ShowAt first; those that read start values do not need to.
class WinMainLayout : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    // Has to come before the window is made, because the constructor already creates the controls.
    platform::testing::PrepareToolkitForTests();
    window = std::make_shared<winMain>();
  }
  void TearDown() override {
    // The check on window covers a SetUp that stopped before making it; a window that was never
    // shown is only released.
    if (window && window->IsOpen())
      window->Close();
    window.reset();
    // Puts the bright appearance back even when the screenshot test stops halfway through its dark
    // round, so that the next test does not inherit it.
    platform::testing::PreferDarkTheme(false);
    // Lets the events left by closing the window run out before the next test builds its own.
    platform::testing::ProcessEvents();
  }
  // Shows the window at the given size or, if it is already open, only resizes it. The bounds are
  // set first so that a new window comes up at the right size.
  void ShowAt(int w, int h) {
    window->SetBounds(20, 20, w, h);
    if (!window->IsOpen())
      window->Show();
    // Places read before the layout has settled could still be those of the former size. A failed
    // wait ends this helper and marks the test as failed, but the test body goes on.
    ASSERT_TRUE(platform::testing::WaitForLayout(*window, w, h)) << w << " x " << h;
  }
  // Compares each row with the control of that name at the size the window has now. The caller
  // must have brought the window to w x h and waited for it, as nothing is resized here.
  void CompareAll(int w, int h) {
    auto at = ExpectedAt(w, h);
    for (const auto &e : kControls) {
      SCOPED_TRACE(std::string(e.name) + " at " + std::to_string(w) + " x " + std::to_string(h));
      auto c = window->FindControl(e.name);
      ASSERT_TRUE(c);
      // A control squeezed below nothing shows as empty (its design place is kept).
      Rect want = at[e.name];
      // A title that keeps its text whole is wider than its locks make it where they squeeze it
      // (checked on its own at the minimum).
      if (auto l = std::dynamic_pointer_cast<platform::Label>(c);
          l && l->KeepsTextWhole() && want.Width < c->Width())
        continue;
      // Reached by the controls not skipped above. The skip drops the whole comparison, so a title
      // that outgrew its place has its position unchecked here as well.
      want.Width = std::max(0, want.Width);
      want.Height = std::max(0, want.Height);
      EXPECT_EQ(c->Bounds(), want);
    }
  }
  // The pictures of the source tree, so that the icons show in the screenshots.
  ::testing::ScopedEnv resources{"ZENTAVO_RESOURCES", ZS_SOURCE_DIR "/resources"};
  // Made in SetUp, by which time the member above has set the environment variable, as members are
  // built together with the fixture object.
  std::shared_ptr<winMain> window;
};

// Nothing is shown in this test, so the values are the ones the constructor leaves.
TEST_F(WinMainLayout, FrameIsBuiltHiddenWithItsLimitsAndTheSharedMenuBar) {
  EXPECT_FALSE(window->Visible());
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(window->Title(), "Zentavo Studio");
  EXPECT_EQ(window->Width(), 1518);
  EXPECT_EQ(window->Height(), 910);
  // The window can get 1518 - 1270 = 248 columns narrower than its design but no lower, since the
  // minimum height is the design height.
  EXPECT_EQ(window->MinimumWidth(), 1270);
  EXPECT_EQ(window->MinimumHeight(), 910);
  EXPECT_EQ(window->MaximumWidth(), 32000);
  EXPECT_EQ(window->MaximumHeight(), 32000);
  EXPECT_EQ(window->Type(), DesktopWindow::Types::Document);
  EXPECT_TRUE(window->HasCloseButton() && window->HasMaximizeButton() &&
              window->HasMinimizeButton());
  EXPECT_FALSE(window->HasFullScreenButton());
  EXPECT_TRUE(window->Resizeable());
  EXPECT_FALSE(window->FullScreen());
  EXPECT_EQ(window->Placement(), DesktopWindow::Placements::Default);
  // The colour is kept although it is not drawn.
  EXPECT_FALSE(window->HasBackgroundColor());
  EXPECT_EQ(window->BackgroundColor(), Color(0xF5, 0xF5, 0xF5));
  // A second window takes the same bar; no second bar is made.
  auto second = std::make_shared<winMain>();
  // Comparing shared pointers compares addresses, so these two lines prove that it is one and the
  // same bar, not two alike.
  EXPECT_EQ(window->MenuBar(), std::static_pointer_cast<DesktopMenuBar>(::MainMenuBar()));
  EXPECT_EQ(second->MenuBar(), window->MenuBar());
  // Stops the test here if there is no binder, as the lines below go through the pointer.
  ASSERT_TRUE(window->QRVSettingsDB);
  EXPECT_EQ(window->QRVSettingsDB->TableName, "");
  EXPECT_EQ(window->QRVSettingsDB->CurrRecordIDX, "");
  EXPECT_EQ(window->QRVSettingsDB->DatabaseSQLiteEncryptionKey, "");
}

// Runs on the window as built, without showing it, so the bounds are compared before any resizing
// has happened.
TEST_F(WinMainLayout, EveryControlHasItsKindParentPlaceAndStartState) {
  // Creation order is the table's order; the other panes' tables hold the controls between.
  size_t at = 0;
  for (size_t i = 0; i < std::size(kControls); ++i) {
    const Expected &e = kControls[i];
    SCOPED_TRACE(e.name);
    // The search goes on from the last match and never back, which is what checks the order.
    // Controls that are not in this table are stepped over; a row whose control is missing or was
    // made too early sends the search to the end and stops the test.
    while (at < window->ControlCount() && window->ControlAt(at)->Name() != e.name)
      ++at;
    ASSERT_LT(at, window->ControlCount()) << "missing or out of order";
    auto c = window->ControlAt(at);
    EXPECT_EQ(c->ClassName(), e.kind);
    auto parent = c->Parent();
    // A control lying straight in the window has no parent, which is turned into the empty name
    // used by the table.
    EXPECT_EQ(parent ? parent->Name() : std::string(), e.parent);
    if (e.page > 0) {
      // The table counts pages from 1 and the control from 0, so a row with page 2 expects 1.
      EXPECT_EQ(c->PanelIndex(), e.page - 1);
    }
    EXPECT_EQ(c->Bounds(), (Rect{e.left, e.top, e.width, e.height}));
    EXPECT_EQ(c->LockLeft(), Has(e.anchors, 'L'));
    EXPECT_EQ(c->LockTop(), Has(e.anchors, 'T'));
    EXPECT_EQ(c->LockRight(), Has(e.anchors, 'R'));
    EXPECT_EQ(c->LockBottom(), Has(e.anchors, 'B'));
    EXPECT_EQ(c->Visible(), e.visible);
    EXPECT_EQ(c->Enabled(), e.enabled);
    EXPECT_EQ(TextOf(*c), e.text);
    // An empty string in the table demands that there is no tooltip; a null pointer leaves the
    // tooltip out of the check.
    if (e.tooltip) {
      EXPECT_EQ(c->Tooltip(), e.tooltip);
    }
  }
  // From here on come the start values that have no column in the table. Of the four page
  // switches, btpInfo3 alone is down.
  EXPECT_TRUE(window->btpInfo3->Value());
  EXPECT_FALSE(window->btpInfo0->Value() || window->btpInfo1->Value() || window->btpInfo2->Value());
  EXPECT_EQ(window->btpInfo0->ButtonType(), BevelButton::ButtonTypes::Toggle);
  EXPECT_EQ(window->tpInfo->PanelCount(), 2);
  EXPECT_EQ(window->tpInfo->SelectedPanelIndex(), 0);
  EXPECT_EQ(window->lstProperties->ColumnCount(), 2);
  // Rows of 25 in the attribute grid and the attached methods, 24 in the other lists (the toolkit
  // reports the cell without its separator line).
  EXPECT_EQ(window->lstProperties->DefaultRowHeight(), window->lstMethods->DefaultRowHeight());
  EXPECT_EQ(window->lstProperties->DefaultRowHeight(), window->lstViews->DefaultRowHeight() + 1);
  EXPECT_EQ(window->lstViews->DefaultRowHeight(), window->lbObjects->DefaultRowHeight());
  EXPECT_EQ(window->pmFilters->RowCount(), 0);
  // The rows must be there before the selection and the texts are worth checking.
  ASSERT_EQ(window->pmCastLocation->RowCount(), 2);
  EXPECT_EQ(window->pmCastLocation->SelectedRowIndex(), 0);
  // The start value is a single string with one row to a line, so one line break makes the two
  // rows counted above.
  EXPECT_EQ(window->pmCastLocation->InitialValue(), "IDE Emulator\nMulti-Device Emulator");
  EXPECT_EQ(window->pmViewType->RowCount(), 0);
  // This table has rows for the first two pages only; the panel index checked next counts from 0.
  EXPECT_EQ(window->TabPanel2->PanelCount(), 4);
  EXPECT_EQ(window->TabPanel2->SelectedPanelIndex(), 0);
  EXPECT_EQ(window->sbVert->Maximum(), 100);
  EXPECT_EQ(window->sbHoriz->PageStep(), 20);
  EXPECT_EQ(window->txtCode->TextFont(), "Fira Code");
  EXPECT_EQ(window->txtCode->TabWidth(), 5);
  EXPECT_TRUE(window->txtCode->EnableAutocomplete);
  EXPECT_FALSE(window->txtCode->AutocompleteAppliesStandardCase);
  EXPECT_EQ(window->CodeView->BackgroundFillColor(), Color(0x41, 0x62, 0x8D));
  EXPECT_TRUE(window->CodeView->HandlesInvisible());
  EXPECT_FALSE(window->CodeView->UseDefaultCursors);
  EXPECT_EQ(window->CodeView->ObjectCount(), 0);
  EXPECT_TRUE(window->chkCaptureJavaScriptErrorsWarnings->Value());
  EXPECT_TRUE(window->chkRefreshTabs->Value());
  EXPECT_TRUE(window->lblHelper->Multiline());
  EXPECT_TRUE(window->lblJavaScriptConsole->Bold());
}

// Returns the line with the given number, counted from 0, without its line break. For "a\nb" and
// 1, the search moves to position 2 and the rest, "b", comes back, because a missing final break
// makes the length run to the end of the text. The line must exist: past the last one the failed
// search plus 1 wraps to 0, and the first line would come back instead.
std::string Line(const std::string &text, int index) {
  size_t at = 0;
  for (int i = 0; i < index; ++i)
    at = text.find('\n', at) + 1;
  return text.substr(at, text.find('\n', at) - at);
}

// Checks the texts first, on the window as built, and then what shows of them on the settings page
// once the window is open.
TEST_F(WinMainLayout, ServiceWorkerScriptsStartWithTheirPlaceholdersAndPages) {
  std::string worker = window->Service_Worker->Text();
  std::string client = window->Service_Worker_External->Text();
  // The "SW Template" worker in the page's line ends: both fail alike when a CDN is unreachable.
  EXPECT_EQ(worker, AppTemplates::ServiceWorkerAtCreation());
  EXPECT_EQ(worker.back(), '\n');
  // The version placeholder must still be in the text, as the script is stored here before any
  // value is put in.
  EXPECT_EQ(Line(worker, 1), "var cacheName = '<!--AppVersion-->';");
  // Counts line breaks, so adding or removing a line of the client script means changing this
  // number.
  EXPECT_EQ(std::count(client.begin(), client.end(), '\n'), 75);
  // The last six characters: the closing brace and five line breaks, which the count above
  // includes.
  EXPECT_EQ(client.substr(client.size() - 6), "}\n\n\n\n\n");
  EXPECT_EQ(Line(client, 0), "let deferredPrompt = null;");
  EXPECT_NE(client.find("\"<!--AppName-->\""), std::string::npos);
  // The outside files, each cached on its own: the UI kit's two style sheets and script, then
  // jQuery.
  EXPECT_NE(worker.find("extraFiles.map(url => cache.add(url)"), std::string::npos);
  // Walks the four paths and demands that each stands further on than the one before, beginning at
  // the list's declaration. The search takes the first occurrence in the whole script, so a path
  // also named above the list would fail here.
  size_t at = worker.find("var extraFiles");
  for (const char *path :
       {"/onsenui/css/onsenui.min.css", "/onsenui/css/onsen-css-components.min.css",
        "/onsenui/js/onsenui.min.js", "/jquery/dist/jquery.min.js"}) {
    size_t next = worker.find(path);
    ASSERT_NE(next, std::string::npos) << path;
    EXPECT_GT(next, at) << path;
    at = next;
  }
  EXPECT_NE(client.find("'./service-worker.js'"), std::string::npos);
  // Both segments must exist before they are fetched by index below.
  ASSERT_EQ(window->btabServiceWorker->SegmentCount(), 2);
  EXPECT_EQ(window->btabServiceWorker->SegmentAt(0)->Caption(), "Server-side");
  EXPECT_EQ(window->btabServiceWorker->SegmentAt(1)->Caption(), "Client-side");
  EXPECT_EQ(window->btabServiceWorker->SelectedSegmentIndex(), 0);
  EXPECT_TRUE(window->btnSW1->Value());
  EXPECT_FALSE(window->chkServiceWorker->Value());
  EXPECT_TRUE(window->Service_Worker->AllowTabs());
  // On page 2 of the main panel, the worker script's page on screen, the client's not; the
  // disabled page panel keeps both scripts from being edited.
  ShowAt(1518, 910);
  // Index 1 is page 2, the settings page. The events are run before asking, so that the switch has
  // taken effect.
  window->TabPanel2->SetSelectedPanelIndex(1);
  platform::testing::ProcessEvents();
  using platform::testing::IsOnScreen;
  EXPECT_TRUE(IsOnScreen(*window->Service_Worker));
  EXPECT_FALSE(IsOnScreen(*window->Service_Worker_External));
  // Hidden by its own flag, so it stays away although its page is now showing.
  EXPECT_FALSE(IsOnScreen(*window->ServiceWorkerType));
  // Takes the parents into account, unlike Enabled: the table has this text area enabled on its
  // own, but tabServiceWorker around it is not.
  EXPECT_FALSE(window->Service_Worker->EnabledInWindow());
  EXPECT_FALSE(IsOnScreen(*window->clogo));
}

TEST_F(WinMainLayout, ConsoleBarStartsOffScreenAndFollowsTheBottomEdge) {
  ShowAt(1518, 910);
  using platform::testing::IsOnScreen;
  // The bar is hidden itself; cCommander is visible by its own flag and off the screen only
  // because of the bar.
  EXPECT_FALSE(IsOnScreen(*window->consoledebugbar));
  EXPECT_FALSE(IsOnScreen(*window->cCommander));
  EXPECT_TRUE(IsOnScreen(*window->cAppEmulator));
  EXPECT_TRUE(IsOnScreen(*window->AppViewer));
  EXPECT_TRUE(IsOnScreen(*window->bEmulate));
  // Shown, the bar brings its title and icons but not the capture option, hidden on its own.
  window->consoledebugbar->SetVisible(true);
  platform::testing::ProcessEvents();
  EXPECT_TRUE(IsOnScreen(*window->cConsoleCloseButton));
  EXPECT_FALSE(IsOnScreen(*window->chkCaptureJavaScriptErrorsWarnings));
  ShowAt(1700, 1000);
  // The window has grown by 182 columns and 90 rows. The bar, locked left, right and bottom,
  // becomes 669 + 182 = 851 wide and moves down to 613 + 90 = 703 at the same height.
  EXPECT_EQ(window->consoledebugbar->Bounds(), (Rect{245, 703, 851, 25}));
  // Locked left and top inside a panel that moves with the right edge, the viewer goes along by
  // 182 and keeps its size.
  EXPECT_EQ(window->AppViewer->Bounds(), (Rect{1115, 148, 324, 600}));
  // Locked at the top, right and bottom: it moves to 914 + 182 = 1096 and grows to 799 + 90 = 889
  // without getting wider.
  EXPECT_EQ(window->cSidebarRight->Bounds(), (Rect{1096, 91, 9, 889}));
}

// Apart from HTMLProjectViewer, which is hidden itself, the controls listed here are visible by
// their own flags and off the screen because cEditorHolder is hidden.
TEST_F(WinMainLayout, OnlyTheLogoShowsInTheEditorAreaUntilAViewIsSelected) {
  ShowAt(1518, 910);
  using platform::testing::IsOnScreen;
  EXPECT_TRUE(IsOnScreen(*window->clogo));
  // The members are pointers to different classes, so the list names the common base to hold them
  // together.
  for (const std::shared_ptr<DesktopUIControl> &c :
       std::initializer_list<std::shared_ptr<DesktopUIControl>>{
           window->txtCode, window->CodeView, window->sbVert, window->sbHoriz, window->cCorner,
           window->HTMLProjectViewer})
    EXPECT_FALSE(IsOnScreen(*c)) << c->Name();
  // Another page of the main panel takes the whole editor page off the screen.
  window->TabPanel2->SetSelectedPanelIndex(1);
  platform::testing::ProcessEvents();
  EXPECT_FALSE(IsOnScreen(*window->clogo));
  // The views list lies in cSidePanel, outside the main page panel, and so is untouched by its
  // pages.
  EXPECT_TRUE(IsOnScreen(*window->lstViews));
}

TEST_F(WinMainLayout, PlacesFollowTheAnchorsAtDesignMinimumAndLargerSizes) {
  ShowAt(1518, 910);
  CompareAll(1518, 910);
  // The window never gets smaller than its minimum.
  window->SetBounds(20, 20, 900, 600);
  // Waits for the minimum, not for the 900 x 600 asked for, which the window never reaches.
  ASSERT_TRUE(platform::testing::WaitForLayout(*window, 1270, 910));
  CompareAll(1270, 910);
  // At the minimum the side panel and the splitter moved 248 columns left with the right edge.
  EXPECT_EQ(window->cSidePanel->Left(), 1031);
  // Splitter and editor column still meet: the column has shrunk to 1267 - 248 = 1019, which is
  // where the splitter now starts.
  EXPECT_EQ(window->SideSplitter->Left(), 1019);
  EXPECT_EQ(window->cEditorParent->Width(), 1019);
  // 27 free columns between the left group's end and the hidden right group's start.
  EXPECT_EQ(window->bCordova->Left() - (window->bFormatHTML->Left() + 26), 27);
  EXPECT_EQ(window->TabPanel2->Width(), 1019);
  // The code area bears the whole loss, 669 - 248 = 421, since the emulator and the narrow bar
  // beside it keep their widths. The text field inside goes from 653 to 405 and the scroll bar
  // keeps its 16.
  EXPECT_EQ(window->cEditorHolder->Width(), 421);
  EXPECT_EQ(window->txtCode->Width(), 405);
  // The console's title, stretched with the bar, would be narrower than nothing: it keeps its
  // text's width about the bar's middle, inside the shrunken bar.
  const auto &title = *window->lblJavaScriptConsole;
  const auto &bar = *window->consoledebugbar;
  EXPECT_GT(title.Width(), 0);
  // Narrower than its design width of 166, so the title has really been sized anew from its text.
  EXPECT_LT(title.Width(), 166);
  // Halves are taken as fractions, and a difference of one column is allowed because places are
  // whole numbers.
  EXPECT_NEAR(title.Left() + title.Width() / 2.0, bar.Left() + bar.Width() / 2.0, 1.0);
  EXPECT_GE(title.Left(), bar.Left());
  EXPECT_LE(title.Left() + title.Width(), bar.Left() + bar.Width());
  ShowAt(1700, 1000);
  CompareAll(1700, 1000);
  // Locked to the bottom but not the top, the grid keeps its height and moves down by the 90 rows
  // gained.
  EXPECT_EQ(window->lstProperties->Height(), 245);
  EXPECT_EQ(window->lstProperties->Top(), 642 + 90);
  // Back to the design size without drift.
  ShowAt(1518, 910);
  // Each resize must work from the design places; errors carried over from the shrinking and
  // growing above would show here.
  CompareAll(1518, 910);
}

// The inspector starts on its first page, so the first half checks that page and the second half
// the other one after a switch.
TEST_F(WinMainLayout, OnlyTheSelectedInspectorPageIsOnScreen) {
  ShowAt(1518, 910);
  using platform::testing::IsOnScreen;
  for (auto &c : {window->btpInfo0, window->btpInfo1, window->cmdRefreshPageControls})
    EXPECT_TRUE(IsOnScreen(*c)) << c->Name();
  EXPECT_TRUE(IsOnScreen(*window->lbObjects));
  EXPECT_TRUE(IsOnScreen(*window->lstProperties));
  EXPECT_FALSE(IsOnScreen(*window->lstMethodsAll));
  EXPECT_FALSE(IsOnScreen(*window->btpInfo3));
  // Index 1 is the methods page, whose controls have page 2 in the table.
  window->tpInfo->SetSelectedPanelIndex(1);
  platform::testing::ProcessEvents();
  EXPECT_TRUE(IsOnScreen(*window->lstMethodsAll));
  EXPECT_TRUE(IsOnScreen(*window->btpInfo2));
  EXPECT_FALSE(IsOnScreen(*window->lbObjects));
  EXPECT_FALSE(IsOnScreen(*window->lstMethods)); // hidden on its own page as well
  // Hidden parents hide what lies in them.
  EXPECT_FALSE(IsOnScreen(*window->cmdApplicationView));
  window->mnuBar->SetVisible(false);
  platform::testing::ProcessEvents();
  // bLink's own flag has not been touched; it goes off the screen with its parent and comes back
  // with it below.
  EXPECT_FALSE(IsOnScreen(*window->bLink));
  // mnuBack has the same place as the hidden bar but lies beside it in cEditorParent, so it stays.
  EXPECT_TRUE(IsOnScreen(*window->mnuBack));
  window->mnuBar->SetVisible(true);
  platform::testing::ProcessEvents();
  EXPECT_TRUE(IsOnScreen(*window->bLink));
  EXPECT_FALSE(IsOnScreen(*window->bCordova)); // still hidden after coming back
}

TEST_F(WinMainLayout, CanvasesTakeTabsShowFocusRingsAndFollowTheWindowAsTheirRowsSay) {
  // Every other canvas of the window keeps the kind's defaults: Tab moves the focus on, a focus
  // ring is allowed, it goes inactive with the window.
  const std::set<std::string> noRing = {"mnuBack",
                                        "cReloadApplicationSource",
                                        "bFire",
                                        "clogo",
                                        "cCorner",
                                        "txtCode",
                                        "CodeView",
                                        "consoledebugbar",
                                        "codeConfigEditor",
                                        "cReloadConfigXML",
                                        "bAdminInterface",
                                        "ciHolder"};
  // A canvas may stand in more than one set: bFire is expected to take tabs and to show no focus
  // ring, while cSidebarRight takes tabs and keeps its ring.
  const std::set<std::string> takesTab = {
      "cReloadApplicationSource", "bFire",         "txtCode",
      "codeConfigEditor",         "cSidebarRight", "cReloadConfigXML"};
  const std::set<std::string> staysActive = {"CodeView"};
  int canvases = 0;
  // Collects the names met, so that the sets can be checked against the window at the end.
  std::set<std::string> seen;
  for (const auto &c : window->Controls()) {
    // Derived kinds pass the cast too, which is how the code field txtCode and the CodeView canvas
    // come under this check. Other controls are skipped.
    auto canvas = std::dynamic_pointer_cast<Canvas>(c);
    if (!canvas)
      continue;
    ++canvases;
    const std::string &name = canvas->Name();
    seen.insert(name);
    // A name missing from a set stands for the kind's default, so a new canvas that departs from
    // it has to be added to the matching set above.
    EXPECT_EQ(canvas->AllowFocusRing(), !noRing.count(name)) << name;
    EXPECT_EQ(canvas->AllowTabs(), bool(takesTab.count(name))) << name;
    EXPECT_EQ(canvas->AllowAutoDeactivate(), !staysActive.count(name)) << name;
  }
  // Guards against a loop that met few or no canvases and so proved nothing.
  EXPECT_GT(canvases, 40);
  // The loop above starts from the controls, so a misspelt or outdated name in a set would go
  // unnoticed there; this looks from the other side.
  for (const auto *names : {&noRing, &takesTab, &staysActive})
    for (const auto &name : *names)
      EXPECT_TRUE(seen.count(name)) << name << " is a canvas of the window";
}

// The pictures are saved for a person to look at and are not compared with anything. The test
// fails if the layout does not settle, no picture can be taken, or the first two have the wrong
// width.
TEST_F(WinMainLayout, ScreenshotsInBrightAndDark) {
  for (bool dark : {false, true}) {
    // Set before the window is shown in the bright round; in the dark round the window is already
    // open and has to change its appearance in place.
    platform::testing::PreferDarkTheme(dark);
    ShowAt(1518, 910);
    ::testing::RunLoopFor(300);
    // Taken after the event loop has run on for a while, which gives the window time to draw
    // itself in the chosen appearance.
    auto shot = platform::testing::WindowShot(*window);
    ASSERT_TRUE(shot);
    // One picture column to one window column: a picture taken at another scale would fail here.
    EXPECT_EQ(shot->Width(), 1518);
    shot->Save(FolderItem(dark ? "winMain-dark.png" : "winMain-bright.png"));
  }
  // The settings page, bright.
  platform::testing::PreferDarkTheme(false);
  // The window is still open at the design size from the loop, so switching the page is enough;
  // index 1 is page 2.
  window->TabPanel2->SetSelectedPanelIndex(1);
  ::testing::RunLoopFor(300);
  auto page2 = platform::testing::WindowShot(*window);
  ASSERT_TRUE(page2);
  page2->Save(::testing::InBuildFolder("winMain-page2.png"));
}

} // namespace
