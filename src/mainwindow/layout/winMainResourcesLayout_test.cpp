// The main window's resources pane, toolbox, debug console and CSS pad, status bar, top toolbar,
// reference links and server pop-over, against a table of where each control must be and how it
// starts, at the design size, at the minimum and at a larger size; and what these controls do by
// themselves: the status line, the resources switch, the reference library, the build-shell watch
// and starting and stopping the development server from its pop-over.
#include <gtest/gtest.h>

#include "mainwindow/layout/LayoutTestSupport.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/App.h"
#include "app/DesktopApplication.h"
#include "mainwindow/shell/winMain.h"
#include "platform/core/ScopeGuard.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/DesktopColorPicker.h"
#include "platform/gui/DisclosureTriangle.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/SearchField.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/Separator.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "platform/gui/WindowShot.h"
#include "platform/io/FolderItem.h"
#include "platform/io/TextStream.h"
#include "platform/net/RawTestClient.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Timer.h"
#include "platform/web/HTMLViewer.h"
#include "preview/DevServerControls.h"
#include "preview/HTTPServer.h"
#include "preview/PreviewLinks.h"
#include "testing/TestSupport.h"
#include "widgets/QRVLibraryListbox.h"
#include "widgets/SimColorSlider.h"

using namespace platform;

namespace {

// One row of the layout table. The same row serves the start-state test, which reads it as it
// stands, and ExpectedAt, which recomputes its place for other window sizes. The rows must keep
// the order of creation with a parent ahead of its children, because both uses walk the table once
// from top to bottom.
struct Expected {
  const char *name, *kind, *parent; // parent "": the window
  int page;                         // 1-based page of the parent page panel; 0: none
  // Places count from the window's corner, not from the parent's. SimActBar7 stands at top 91 and
  // its child lblToolbox at top 92, so the label is one row below its parent's edge. A negative
  // top, as in the server pop-over, lies above the window.
  int left, top, width, height;
  // Any of the letters L, T, R and B, one for each locked edge. An empty string, as for
  // SimActBar8, locks none.
  const char *anchors;
  // The control's own flags, not what can be seen: cStripeAPI is true here although its parent
  // Placard1 starts hidden. Tests that care about the visible result ask OnScreen instead.
  bool visible, enabled;
  // Stays empty for a control that TextOf has no branch for, since TextOf answers with an empty
  // string there.
  const char *text;    // label text or button caption
  const char *tooltip; // nullptr: not compared
};

// Written from the window's layout description, in creation order.
const Expected kControls[] = {
    // The toolbox bar.
    {"SimActBar7", "Canvas", "TabPanel2", 1, 0, 91, 236, 22, "LT", true, true, "", ""},
    {"lblToolbox", "Label", "SimActBar7", 0, 20, 92, 192, 20, "LRB", true, true, "Toolbox", ""},
    {"cmdControlToolbox_refresh", "BevelButton", "SimActBar7", 0, 216, 91, 20, 20, "TR", true, true,
     "", ""},
    {"lblToolboxCount", "Label", "SimActBar7", 0, 3, 92, 65, 16, "LT", true, true, "(0)", ""},
    // The resources page panel.
    {"tpanResources", "PagePanel", "TabPanel2", 1, 3, 513, 230, 377, "LB", true, true, "", ""},
    {"cmdLoadControls", "BevelButton", "tpanResources", 3, 207, 522, 20, 20, "TR", true, true, "",
     ""},
    {"cmdAddTool", "BevelButton", "tpanResources", 3, 7, 522, 22, 20, "LT", true, true, "",
     "Code Snippet Manager"},
    {"lstLibraries", "ListBox", "tpanResources", 4, 6, 542, 222, 341, "LTRB", true, true, "", ""},
    {"cmdRefreshLibraries", "BevelButton", "tpanResources", 4, 207, 521, 20, 20, "TR", true, true,
     "", ""},
    {"txtColor", "TextField", "tpanResources", 2, 101, 593, 75, 22, "LT", true, true, "#FFFFFF",
     ""},
    {"simBlue", "SimColorSlider", "tpanResources", 2, 14, 569, 155, 19, "LT", true, true, "", ""},
    {"simGreen", "SimColorSlider", "tpanResources", 2, 14, 546, 155, 19, "LT", true, true, "", ""},
    {"simRed", "SimColorSlider", "tpanResources", 2, 14, 523, 155, 19, "LT", true, true, "", ""},
    {"cPicker", "Canvas", "tpanResources", 2, 14, 593, 83, 50, "LT", true, true, "", ""},
    {"cmdAddColorToUserProfile", "BevelButton", "tpanResources", 2, 198, 619, 24, 24, "TR", true,
     true, "", "Save Current Color to Favorites"},
    {"lstUserColors", "ListBox", "tpanResources", 2, 14, 653, 208, 228, "LTRB", true, true, "", ""},
    {"cColorGrabber", "Canvas", "tpanResources", 2, 134, 619, 24, 24, "TR", true, true, "",
     "Screen Color Grabber"},
    {"QRVLibraryListbox1", "QRVLibraryListbox", "tpanResources", 3, 6, 545, 222, 341, "LTRB", true,
     true, "", ""},
    {"lblProjectAssets", "Label", "tpanResources", 1, 13, 517, 164, 20, "LT", true, true,
     "Project Assets", ""},
    {"lblAvailableLibraries", "Label", "tpanResources", 4, 13, 517, 188, 20, "LT", true, true,
     "Available Libraries", ""},
    {"cmdRemoveAsset", "BevelButton", "tpanResources", 1, 181, 521, 22, 20, "TR", true, true, "",
     "Remove Asset"},
    {"txtAssetName", "TextField", "tpanResources", 1, 6, 545, 222, 22, "LTR", true, false, "", ""},
    {"cmdBrowseforAsset", "BevelButton", "tpanResources", 1, 206, 521, 22, 20, "TR", true, true, "",
     "Browse for Asset"},
    {"hImageWell", "HTMLViewer", "tpanResources", 1, 6, 736, 222, 150, "LRB", false, true, "", ""},
    {"tvAssets", "ListBox", "tpanResources", 1, 6, 570, 222, 317, "LTRB", true, true, "", ""},
    {"cColorWheel1", "Canvas", "tpanResources", 2, 101, 619, 24, 24, "TR", true, true, "",
     "Color Picker"},
    {"txtG", "TextField", "tpanResources", 2, 175, 543, 47, 22, "LT", true, true, "", ""},
    {"txtB", "TextField", "tpanResources", 2, 175, 566, 47, 22, "LT", true, true, "", ""},
    {"txtR", "TextField", "tpanResources", 2, 175, 520, 47, 22, "LT", true, true, "", ""},
    {"cCopyColorCode", "Canvas", "tpanResources", 2, 200, 594, 20, 20, "TR", true, true, "",
     "Copy HEX Color Code"},
    {"cCopyColorCode1", "Canvas", "tpanResources", 2, 178, 594, 20, 20, "TR", true, true, "",
     "Copy RGB Color Code"},
    // The toolbox list, the resources switch, the debug console and the CSS pad.
    {"LbControls", "ListBox", "TabPanel2", 1, 0, 111, 237, 375, "LTB", true, false, "", ""},
    {"segToolsPanel", "SegmentedButton", "TabPanel2", 1, 2, 488, 233, 24, "LB", true, true, "", ""},
    {"txtDebug", "TextArea", "TabPanel2", 1, 245, 638, 669, 252, "LRB", false, true, "", ""},
    {"cssHelperPad", "Canvas", "TabPanel2", 1, 245, 613, 669, 277, "LRB", false, true, "", ""},
    {"lstCSSRules", "ListBox", "cssHelperPad", 0, 255, 618, 649, 266, "LTRB", true, true, "", ""},
    {"searchCSS", "SearchField", "cssHelperPad", 0, 255, 618, 461, 22, "LT", false, true, "", ""},
    // The status bar.
    {"SimActBar2", "Canvas", "", 0, 0, 890, 1518, 20, "LRB", true, true, "", ""},
    {"pProgress", "ProgressBar", "SimActBar2", 0, 1283, 893, 230, 14, "RB", false, true, "", ""},
    {"lStatus", "Label", "SimActBar2", 0, 6, 890, 622, 20, "LT", true, true, "...", ""},
    {"bDebug", "Canvas", "SimActBar2", 0, 751, 892, 16, 16, "RB", true, true, "",
     "JavaScript Console"},
    {"bDebug1", "Canvas", "SimActBar2", 0, 1265, 892, 16, 16, "RB", false, true, "",
     "IDE Code Help Tag Editor"},
    {"bAdminInterface", "Canvas", "SimActBar2", 0, 1500, 891, 16, 16, "RB", false, true, "",
     "Administrator Tools"},
    // The top toolbar.
    {"SimActBar3", "Canvas", "", 0, 0, 0, 1518, 60, "LTR", true, true, "", ""},
    {"cOpenProject", "Canvas", "SimActBar3", 0, 12, 6, 48, 48, "LT", true, true, "",
     "Open Project"},
    {"cSaveProjectAs", "Canvas", "SimActBar3", 0, 132, 6, 48, 48, "LT", true, true, "",
     "Save Project As..."},
    {"cNewProject", "Canvas", "SimActBar3", 0, 192, 6, 48, 48, "LT", true, true, "", "New Project"},
    {"Separator2", "Separator", "SimActBar3", 0, 252, 6, 6, 48, "LT", true, true, "", ""},
    {"cSaveProject", "Canvas", "SimActBar3", 0, 72, 6, 48, 48, "LT", true, true, "",
     "Save Project"},
    {"cServerState", "Canvas", "SimActBar3", 0, 1321, 6, 48, 48, "TR", true, true, "",
     "Development Server"},
    {"Separator4", "Separator", "SimActBar3", 0, 1379, 6, 6, 48, "TR", true, true, "", ""},
    {"DisclosureTriangle1", "DisclosureTriangle", "SimActBar3", 0, 270, 6, 18, 18, "LT", true, true,
     "", "Reference Library"},
    {"Separator7", "Separator", "SimActBar3", 0, 1303, 6, 6, 48, "TR", false, true, "", ""},
    {"cLoadFromLocalServerAndroid", "Canvas", "SimActBar3", 0, 1274, 33, 20, 20, "TR", false, true,
     "", "Run App in Default Web Browser under Android Platform"},
    {"cLoadFromLocalServerApple", "Canvas", "SimActBar3", 0, 1274, 6, 20, 20, "TR", false, true, "",
     "Run App in Default Web Browser under iOS Platform"},
    {"cLoadFromLocalServer", "Canvas", "SimActBar3", 0, 1212, 6, 48, 48, "TR", false, false, "",
     "Run App in Default Web Browser"},
    {"cSaveAppAsSingleInterface", "Canvas", "SimActBar3", 0, 1457, 6, 48, 48, "TR", true, true, "",
     "Build / Package PWA Application"},
    {"cPhoneViewer", "Canvas", "SimActBar3", 0, 1396, 6, 48, 48, "TR", true, true, "",
     "Run App in Device Viewer"},
    // The page switches.
    {"ciHolder", "Canvas", "", 0, 686, 0, 200, 60, "LT", true, true, "", ""},
    {"cSaveAppAsSingleInterface2", "Canvas", "ciHolder", 0, 829, 6, 48, 48, "LT", true, true, "",
     "Native Application Builder"},
    {"cSaveAppAsSingleInterface1", "Canvas", "ciHolder", 0, 756, 6, 64, 48, "LT", true, true, "",
     "Application and PWA Settings"},
    {"cSaveAppAsSingleInterface3", "Canvas", "ciHolder", 0, 696, 6, 48, 48, "LT", true, true, "",
     "Zentavo Application Designer"},
    // The reference-link placard: two rows of six links.
    {"Placard1", "Rectangle", "", 0, 264, 5, 198, 50, "LT", false, true, "", ""},
    {"cStripeAPI", "Canvas", "Placard1", 0, 271, 31, 20, 20, "LT", true, true, "", "Stripe API"},
    {"cStellarAPI", "Canvas", "Placard1", 0, 399, 31, 20, 20, "LT", true, true, "",
     "Stellar Blockchain Horizon API"},
    {"cWeb3JS", "Canvas", "Placard1", 0, 367, 31, 20, 20, "LT", true, true, "",
     "Web3.JS Ethereum API"},
    {"cMozillaAPI1", "Canvas", "Placard1", 0, 335, 31, 20, 20, "LT", true, true, "",
     "Service Worker Cookbook"},
    {"cChromeAPIs", "Canvas", "Placard1", 0, 303, 31, 20, 20, "LT", true, true, "", "Chrome APIs"},
    {"cFontAwesome", "Canvas", "Placard1", 0, 431, 31, 20, 20, "LT", true, true, "",
     "FontAwesome Icon Library"},
    {"cPayPalAPI", "Canvas", "Placard1", 0, 431, 9, 20, 20, "LT", true, true, "", "PayPal API"},
    {"cPiNetworkDevAppSandbox", "Canvas", "Placard1", 0, 399, 9, 20, 20, "LT", true, true, "",
     "Pi Network Developer Portal"},
    {"cCNDJSLibraries", "Canvas", "Placard1", 0, 367, 9, 20, 20, "LT", true, false, "",
     "CDNJS JavaScript Libraries"},
    {"cMozillaAPI", "Canvas", "Placard1", 0, 335, 9, 20, 20, "LT", true, true, "", "Mozilla APIs"},
    {"cRegEXr", "Canvas", "Placard1", 0, 303, 9, 20, 20, "LT", true, true, "", "Regex Tool"},
    {"cOnsenAPI", "Canvas", "Placard1", 0, 271, 9, 20, 20, "LT", true, true, "",
     "Onsen API Reference"},
    // The cover of the views side panel and the server pop-over above the window's top edge.
    {"Rectangle1", "Rectangle", "", 0, 1279, 60, 239, 830, "TRB", false, false, "", ""},
    {"ppServer", "Rectangle", "", 0, 1113, -244, 326, 109, "TR", false, true, "", ""},
    {"SimActBar8", "Canvas", "ppServer", 0, 1113, -244, 326, 55, "", true, true, "", ""},
    {"Canvas5", "Canvas", "SimActBar8", 0, 1125, -238, 48, 48, "LT", true, true, "",
     "Development Server Configuration"},
    {"cStartStop", "Canvas", "SimActBar8", 0, 1378, -238, 48, 48, "TR", true, true, "",
     "Start/Stop Local Development Server"},
    {"Separator3", "Separator", "SimActBar8", 0, 1363, -238, 6, 48, "TR", true, true, "", ""},
    {"lblStatus", "Label", "SimActBar8", 0, 1185, -224, 176, 20, "LT", true, true,
     "Server Stopped.", ""},
    {"ServerPanel", "PagePanel", "ppServer", 0, 1116, -188, 318, 44, "LTRB", true, true, "", ""},
    {"ServerURL", "Label", "ServerPanel", 1, 1137, -168, 286, 25, "LT", true, true,
     "http://localhost:8090/", ""},
    {"lblDevServerAccessibility", "Label", "ServerPanel", 1, 1116, -184, 318, 23, "LT", true, true,
     "The development server is accessible at:", ""},
};

// The creation order around the other panes: each name is made after the one before it.
const char *const kOrder[] = {
    "CodeView",
    "SimActBar7",
    "lblToolboxCount",
    "chkRefreshTabs",
    "tpanResources",
    "txtR",
    "cCopyColorCode",
    "cCopyColorCode1",
    "cSidebarRight",
    "bEmulate",
    "LbControls",
    "segToolsPanel",
    "txtDebug",
    "cssHelperPad",
    "lstCSSRules",
    "searchCSS",
    "SimActBar2",
    "cPhoneViewer",
    "ciHolder",
    "cStellarAPI",
    "cWeb3JS",
    "cOnsenAPI",
    "Rectangle1",
    "ppServer",
    "lblDevServerAccessibility",
};

// The design places of the parents that other panes make.
const std::map<std::string, Rect> kOuterParents = {{"TabPanel2", {0, 91, 1267, 799}}};

using layout_testing::Has;

// Gives one comparable string for controls of different kinds by trying each cast in turn. A
// control that is none of the three yields an empty string, so a table row with text for such a
// control would fail. A new kind with text needs its own branch here.
std::string TextOf(DesktopUIControl &c) {
  if (auto *l = dynamic_cast<Label *>(&c))
    return l->Text();
  if (auto *b = dynamic_cast<BevelButton *>(&c))
    return b->Caption();
  if (auto *f = dynamic_cast<TextField *>(&c))
    return f->Text();
  return "";
}

// Gives each test its own main window, made but not yet shown. Tests of start values use it as it
// is; tests of places, clicks and visibility call ShowAt first, because opening the window moves
// the pop-over and repaints some fills.
class WinMainResourcesLayout : public ::testing::Test {
protected:
  // The resources member has already set its environment variable by now, since members are
  // constructed before SetUp runs. The runtime and the toolkit are then prepared before the
  // window, whose constructor makes the controls.
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    // Has to come before the window is made, as the window's controls belong to this toolkit.
    platform::testing::PrepareToolkitForTests();
    ScriptedAnswers::Reset();
    window = std::make_shared<winMain>();
  }
  // Runs after the test body has returned, also when an ASSERT ended it early, so the clean-up
  // that tests must not skip belongs here rather than at their ends.
  void TearDown() override {
    // The opener goes first: the links test installs one that writes to a vector local to its
    // body, and that vector no longer exists at this point.
    SetDesktopOpener(nullptr);
    if (window) {
      // Done for all tests, whether or not the server was started, so that a failure halfway
      // through the pop-over test cannot leave a port listening for the next one.
      window->BuiltInServer->StopListening();
      // A window that was never shown, as in the start-value tests, is not closed but only
      // released.
      if (window->IsOpen())
        window->Close();
    }
    window.reset();
    // The appearance is shared by the whole test program. Without this line a test that asked for
    // the dark theme would change the fills seen by the next one.
    platform::testing::PreferDarkTheme(false);
    ScriptedAnswers::Reset();
    platform::testing::ProcessEvents();
  }
  // Brings the window to w x h and returns once the layout has followed. The first call also opens
  // the window; later calls only resize it. The size must not be below the window's minimum, or
  // the wait is for a size that is never reached.
  void ShowAt(int w, int h) {
    // The size is set before the first Show, so the window opens at the wanted size instead of
    // opening at another one and being resized.
    window->SetBounds(20, 20, w, h);
    if (!window->IsOpen())
      window->Show();
    // An ASSERT in a helper leaves only the helper. The test records the failure but carries on
    // with the window at whatever size it has.
    ASSERT_TRUE(platform::testing::WaitForLayout(*window, w, h)) << w << " x " << h;
  }
  // Where the table puts each control once the window is w x h: an anchored edge moves with the
  // same edge of the parent; an edge that is not anchored keeps its distance to the other one.
  std::map<std::string, Rect> ExpectedAt(int w, int h) {
    // The two maps grow side by side: "design" holds where a control was made and "at" where it
    // should be now. A child needs both rectangles of its parent, so the parent must already be
    // entered; the [] lookup of a missing one would quietly give an empty rectangle.
    std::map<std::string, Rect> at, design;
    // The empty name stands for the window itself, matching the empty parent in the table. 1518 x
    // 910 is the size at which the table's places hold.
    design[""] = {0, 0, 1518, 910};
    at[""] = {0, 0, w, h};
    for (const auto &[name, rect] : kOuterParents) {
      design[name] = rect;
      // Parents made by other panes are read from the live window, so this table checks its
      // controls relative to TabPanel2 and does not check where TabPanel2 itself stands.
      at[name] = window->FindControl(name)->Bounds();
    }
    // Once the window has opened, the pop-over and what it holds stand where its opening put
    // them: 5 columns left and 249 rows down of the places it was made at.
    std::set<std::string> popover{"ppServer"};
    for (const auto &e : kControls) {
      // Membership spreads downwards: ppServer brings in SimActBar8, and that in turn brings in
      // cStartStop. One pass is enough because parents come first in the table.
      if (popover.count(e.parent))
        popover.insert(e.name);
      Expected moved = e;
      // Before the first opening the table's places hold unchanged. Afterwards ppServer, made at
      // 1113, -244, is expected at 1108, 5.
      if (window->IsOpen() && popover.count(e.name))
        moved.left -= 5, moved.top += 249;
      // Example: txtDebug is locked left, right and bottom, at 245, 638 with size 669 x 252. In a
      // 1700 x 1000 window its parent is 182 wider and 90 taller, so it keeps left 245 and height
      // 252, widens to 851 and moves down to top 728.
      const Rect now = layout_testing::Anchored({moved.left, moved.top, e.width, e.height},
                                                e.anchors, design[e.parent], at[e.parent]);
      // The shifted place is stored, not the table's. The pop-over's children are shifted as well,
      // so parent and child stay in the same terms and the distance between them is unchanged.
      design[e.name] = {moved.left, moved.top, e.width, e.height};
      at[e.name] = now;
    }
    return at;
  }
  // Compares all controls of the table with their computed places at the current size. Call it
  // only after the layout has settled at w x h, as ShowAt does, since it reads the bounds at once
  // without waiting.
  void CompareAll(int w, int h) {
    auto at = ExpectedAt(w, h);
    for (const auto &e : kControls) {
      // Names the control and the size in any failure inside the loop, which would otherwise show
      // only two rectangles.
      SCOPED_TRACE(std::string(e.name) + " at " + std::to_string(w) + " x " + std::to_string(h));
      auto c = window->FindControl(e.name);
      ASSERT_TRUE(c);
      Rect want = at[e.name];
      // A control locked at both sides loses as much width as its parent and could come out
      // negative: 20 wide in a parent that shrinks by 30 gives -10. Such a control is expected at
      // 0.
      want.Width = std::max(0, want.Width);
      want.Height = std::max(0, want.Height);
      EXPECT_EQ(c->Bounds(), want);
    }
  }
  // The position in creation order, found by a walk over the window's controls. A name that is not
  // found marks the test as failed but returns 0, so the caller goes on and may report a wrong
  // order too.
  size_t IndexOf(const std::string &name) const {
    for (size_t i = 0; i < window->ControlCount(); ++i)
      if (window->ControlAt(i)->Name() == name)
        return i;
    ADD_FAILURE() << name << " is not in the window";
    return 0;
  }
  // Stricter than Visible(): a control whose own flag is true still counts as off screen inside a
  // hidden parent or on a page that is not selected.
  bool OnScreen(const std::shared_ptr<DesktopUIControl> &c) {
    return platform::testing::IsOnScreen(*c);
  }
  ::testing::ScopedEnv resources{"ZENTAVO_RESOURCES", ZS_SOURCE_DIR "/resources"};
  // Some tests replace this window with a second one. They close the first themselves, because
  // TearDown sees only the one held at the end.
  std::shared_ptr<winMain> window;
};

// Reads the window before it is opened, so the places are the table's own, with the pop-over still
// above the top edge and no anchoring at work.
TEST_F(WinMainResourcesLayout, EveryControlHasItsKindParentPlaceAndStartState) {
  // The first row is also compared with this 0, so SimActBar7 must not be the window's first
  // control. Other panes make some before it, CodeView among them.
  size_t previous = 0;
  for (const Expected &e : kControls) {
    SCOPED_TRACE(e.name);
    auto c = window->FindControl(e.name);
    ASSERT_TRUE(c);
    // The table is in creation order.
    size_t index = IndexOf(e.name);
    // Only a rising index is asked for, not the next number, because controls of other panes lie
    // between some rows. A name used twice in the table would fail here as well.
    EXPECT_GT(index, previous);
    previous = index;
    EXPECT_EQ(c->ClassName(), e.kind);
    auto parent = c->Parent();
    // A control placed directly in the window has no parent control; it is turned into the empty
    // name that the table uses for the window.
    EXPECT_EQ(parent ? parent->Name() : std::string(), e.parent);
    // The table counts pages from 1 and the control from 0: lstLibraries on page 4 must report
    // index 3. Rows with 0 are skipped, as their parent is no page panel.
    if (e.page > 0) {
      EXPECT_EQ(c->PanelIndex(), e.page - 1);
    }
    EXPECT_EQ(c->Bounds(), (Rect{e.left, e.top, e.width, e.height}));
    // Each edge is compared by itself, so a letter too many in the table fails just as a missing
    // one does.
    EXPECT_EQ(c->LockLeft(), Has(e.anchors, 'L'));
    EXPECT_EQ(c->LockTop(), Has(e.anchors, 'T'));
    EXPECT_EQ(c->LockRight(), Has(e.anchors, 'R'));
    EXPECT_EQ(c->LockBottom(), Has(e.anchors, 'B'));
    EXPECT_EQ(c->Visible(), e.visible);
    EXPECT_EQ(c->Enabled(), e.enabled);
    EXPECT_EQ(TextOf(*c), e.text);
    if (e.tooltip) {
      EXPECT_EQ(c->Tooltip(), e.tooltip);
    }
  }
  // Among the other panes' controls: after the code tab strip, the emulator pane and the side
  // strip; the first of the status bar right after the CSS pad's field; the pop-over's last label
  // is the window's last control.
  for (size_t i = 1; i < std::size(kOrder); ++i)
    EXPECT_LT(IndexOf(kOrder[i - 1]), IndexOf(kOrder[i])) << kOrder[i - 1] << " / " << kOrder[i];
  // The status bar must follow searchCSS directly; no control of another pane may come between
  // them.
  EXPECT_EQ(IndexOf("SimActBar2"), IndexOf("searchCSS") + 1);
  EXPECT_EQ(window->ControlAt(window->ControlCount() - 1)->Name(), "lblDevServerAccessibility");
}

// Settings beyond place and text that the layout gives its controls, read from the window as made
// and before anything is opened or pressed.
TEST_F(WinMainResourcesLayout, ListsFieldsSlidersAndSegmentsStartAsMade) {
  auto &w = *window;
  EXPECT_EQ(w.tpanResources->PanelCount(), 4);
  EXPECT_EQ(w.tpanResources->SelectedPanelIndex(), 0);
  // An ASSERT, because the loop below reads segments 0 to 3 and must not run past the end of a
  // shorter row.
  ASSERT_EQ(w.segToolsPanel->SegmentCount(), 4);
  EXPECT_EQ(w.segToolsPanel->SelectedSegmentIndex(), 0);
  for (int i = 0; i < 4; ++i) {
    // The segments carry icons only, so the page behind each one can be told only by its position.
    EXPECT_TRUE(w.segToolsPanel->SegmentAt(i)->Caption().empty());
    EXPECT_TRUE(w.segToolsPanel->SegmentAt(i)->Icon()) << i;
  }
  // Two columns with a blank first heading over the check boxes.
  EXPECT_EQ(w.lstLibraries->ColumnCount(), 2);
  EXPECT_EQ(w.lstLibraries->ColumnWidths(), "30");
  EXPECT_TRUE(w.lstLibraries->HasHeader());
  EXPECT_EQ(w.lstLibraries->HeaderAt(0), " ");
  EXPECT_EQ(w.lstLibraries->HeaderAt(1), "Library");
  EXPECT_EQ(w.lstLibraries->RowCount(), 0);
  EXPECT_EQ(w.lstCSSRules->ColumnCount(), 2);
  EXPECT_EQ(w.lstCSSRules->ColumnWidths(), "175");
  EXPECT_TRUE(w.lstCSSRules->HasHeader());
  EXPECT_EQ(w.lstCSSRules->HeaderAt(0), "CSS Property");
  EXPECT_EQ(w.lstCSSRules->HeaderAt(1), "Property Explanation");
  EXPECT_EQ(w.lstCSSRules->RowCount(), 0) << "headings are not a row of data";
  EXPECT_EQ(w.LbControls->RowCount(), 0);
  // Rows of 24 in the toolbox list and of 20 in the CSS rules.
  EXPECT_EQ(w.LbControls->DefaultRowHeight() - w.lstCSSRules->DefaultRowHeight(), 4);
  EXPECT_TRUE(w.tvAssets->AllowRowReordering());
  EXPECT_EQ(w.QRVLibraryListbox1->SelectedIndex, -1);
  EXPECT_TRUE(w.txtDebug->ReadOnly());
  EXPECT_EQ(w.txtDebug->Text(), "");
  EXPECT_EQ(w.txtDebug->FontName(), "Consolas");
  EXPECT_EQ(w.txtDebug->TextColor(), Color(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(w.txtDebug->BackgroundColor(), Color(0, 0, 0));

  // The channel fields take three digits; the colour field a "#" and up to eight places, and keeps
  // the six-digit texts the colour handlers write.
  for (auto *f : {w.txtR.get(), w.txtG.get(), w.txtB.get()}) {
    EXPECT_EQ(f->Hint(), "255");
    EXPECT_EQ(f->MaximumCharactersAllowed(), 3);
    EXPECT_EQ(f->TextAlignment(), TextAlignments::Center);
    // The mask is tried on whole texts: three digits fit, a letter in the last place does not. It
    // judges the characters, not the range of the number.
    EXPECT_TRUE(TextField::FitsMask(f->Mask(), "255"));
    EXPECT_FALSE(TextField::FitsMask(f->Mask(), "25a"));
  }
  EXPECT_TRUE(TextField::FitsMask(w.txtColor->Mask(), "#0000FF"));
  EXPECT_FALSE(TextField::FitsMask(w.txtColor->Mask(), "0000FF"));
  // The field has to accept what the mask allows. A mask that wanted all eight places would pass
  // an eight-digit colour but drop this six-digit one.
  w.txtColor->SetText("#0000FF");
  EXPECT_EQ(w.txtColor->Text(), "#0000FF");
  EXPECT_EQ(w.txtAssetName->Hint(), "Asset_Name.ext");

  // The sliders differ only in their right colour.
  struct SliderCase {
    SimColorSlider *slider;
    Color right;
  } sliders[] = {{w.simRed.get(), Color(0xFF, 0, 0)},
                 {w.simGreen.get(), Color(0, 0xFF, 0)},
                 {w.simBlue.get(), Color(0, 0, 0xFF)}};
  for (const auto &s : sliders) {
    SCOPED_TRACE(s.slider->Name());
    EXPECT_EQ(s.slider->ColorRight(), s.right);
    EXPECT_EQ(s.slider->ColorLeft(), Color(0, 0, 0));
    EXPECT_EQ(s.slider->Value(), 0);
    EXPECT_TRUE(s.slider->UseDefaultCursors);
    EXPECT_FALSE(s.slider->HandlesInvisible());
  }
  EXPECT_EQ(w.lblToolboxCount->FontSize(), 11);
  EXPECT_TRUE(w.lblProjectAssets->Bold());
  EXPECT_EQ(w.lblAvailableLibraries->FontSize(), 14);
}

// The window's helpers that are not controls, together with the pictures and fills, as they stand
// before opening. The server exists with its settings but waits for the pop-over's switch.
TEST_F(WinMainResourcesLayout, MembersAreMadeWithTheirSettingsAndTheServerIsNotListening) {
  auto &w = *window;
  // Checked together and first, since the lines below go through these pointers and a null one
  // would crash the test program instead of failing a test.
  ASSERT_TRUE(w.ShellTimer && w.thVersions && w.BuiltInServer);
  EXPECT_EQ(w.ShellTimer->Period(), 250);
  // The timer has to repeat. One that fired a single time would leave the shell timer test below
  // waiting for its second tick.
  EXPECT_EQ(w.ShellTimer->RunMode(), Timer::RunModes::Multiple);
  EXPECT_EQ(w.thVersions->Priority(), 5);
  EXPECT_EQ(w.thVersions->StackSize(), 0);
  // The thread is made with the window but not started by it.
  EXPECT_EQ(w.thVersions->ThreadState(), Thread::ThreadStates::NotRunning);
  EXPECT_EQ(w.BuiltInServer->Port(), 8090);
  EXPECT_EQ(w.BuiltInServer->MaximumSocketsConnected(), 30);
  EXPECT_EQ(w.BuiltInServer->MinimumSocketsAvailable(), 2);
  EXPECT_FALSE(w.BuiltInServer->IsListening());
  for (auto *p : {w.ColorPicker1.get(), w.ThemeSettingColorPicker.get(),
                  w.BackgroundSettingColorPicker.get(), w.TitleSettingColorPicker.get()}) {
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->HasAlpha());
    EXPECT_FALSE(p->IsChooserOpen());
    // The window was still being built when the picker was made; it is the chooser's owner.
    EXPECT_EQ(p->ParentWindow(), std::static_pointer_cast<DesktopWindow>(window));
  }
  // Compares the objects, not their settings: the two pickers must be separate ones.
  EXPECT_NE(w.ThemeSettingColorPicker, w.BackgroundSettingColorPicker);
  // Every picture button shows its picture.
  for (const auto &c : {w.bDebug,
                        w.bDebug1,
                        w.bAdminInterface,
                        w.cOpenProject,
                        w.cSaveProjectAs,
                        w.cNewProject,
                        w.cSaveProject,
                        w.cServerState,
                        w.cLoadFromLocalServerAndroid,
                        w.cLoadFromLocalServerApple,
                        w.cLoadFromLocalServer,
                        w.cSaveAppAsSingleInterface,
                        w.cPhoneViewer,
                        w.cSaveAppAsSingleInterface1,
                        w.cSaveAppAsSingleInterface2,
                        w.cSaveAppAsSingleInterface3,
                        w.cStripeAPI,
                        w.cStellarAPI,
                        w.cWeb3JS,
                        w.cMozillaAPI1,
                        w.cChromeAPIs,
                        w.cFontAwesome,
                        w.cPayPalAPI,
                        w.cPiNetworkDevAppSandbox,
                        w.cCNDJSLibraries,
                        w.cMozillaAPI,
                        w.cRegEXr,
                        w.cOnsenAPI,
                        w.Canvas5,
                        w.cStartStop,
                        w.cColorGrabber,
                        w.cColorWheel1,
                        w.cCopyColorCode,
                        w.cCopyColorCode1})
    EXPECT_TRUE(c->Backdrop()) << c->Name();
  for (const auto &b :
       {w.cmdLoadControls, w.cmdAddTool, w.cmdRefreshLibraries, w.cmdAddColorToUserProfile,
        w.cmdRemoveAsset, w.cmdBrowseforAsset, w.cmdControlToolbox_refresh})
    EXPECT_TRUE(b->Icon()) << b->Name();
  EXPECT_EQ(w.pProgress->MaximumValue(), 100);
  EXPECT_EQ(w.pProgress->Value(), 0);
  EXPECT_FALSE(w.DisclosureTriangle1->Value());
  EXPECT_EQ(w.DisclosureTriangle1->Facing(), DisclosureTriangle::Facings::Right);
  EXPECT_EQ(w.Placard1->FillColor(), Color(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(w.Rectangle1->FillColor(), Color(100, 100, 100));
  // The fill as made. Opening the window repaints the pop-over, dark grey or white by the
  // appearance, so this black is seen only before ShowAt.
  EXPECT_EQ(w.ppServer->FillColor(), Color(0, 0, 0));
  // There are two pages, and both labels of the table sit on the first, which is the one selected
  // at the start.
  EXPECT_EQ(w.ServerPanel->PanelCount(), 2);
  EXPECT_EQ(w.ServerPanel->SelectedPanelIndex(), 0);
  EXPECT_TRUE(w.ServerURL->Bold() && w.ServerURL->Underline());
  EXPECT_EQ(w.ServerURL->FontSize(), 14);
  EXPECT_EQ(w.ServerURL->TextAlignment(), TextAlignments::Center);
  EXPECT_TRUE(w.lblDevServerAccessibility->Multiline());
}

// Walks through design size, minimum, a larger size and back. The controls stay the same
// throughout, so an error that adds up with each resize would show in the last comparison.
TEST_F(WinMainResourcesLayout, PlacesFollowTheAnchorsAtDesignMinimumAndLargerSizes) {
  ShowAt(1518, 910);
  CompareAll(1518, 910);
  // The window never gets narrower than its minimum.
  window->SetBounds(20, 20, 900, 600);
  // Waits for 1270 x 910 although 900 x 600 was asked for: both sides are held at the minimum.
  // ShowAt cannot be used for this step, as it would wait for the size it was given.
  ASSERT_TRUE(platform::testing::WaitForLayout(*window, 1270, 910));
  CompareAll(1270, 910);
  // The right-locked toolbar buttons stand 248 columns left of their design places.
  EXPECT_EQ(window->cLoadFromLocalServer->Left(), 964);
  EXPECT_EQ(window->cSaveAppAsSingleInterface->Left(), 1209);
  ShowAt(1700, 1000);
  CompareAll(1700, 1000);
  // The status bar takes the window's last 20 rows; the resources pane follows the bottom edge
  // at its size; the debug console and the CSS pad widen and keep their heights.
  EXPECT_EQ(window->SimActBar2->Bounds(), (Rect{0, 980, 1700, 20}));
  // The window is 90 rows taller than the design. The pane is locked to the bottom but not to the
  // top, so it moves from 513 to 603 and keeps its height of 377.
  EXPECT_EQ(window->tpanResources->Bounds(), (Rect{3, 603, 230, 377}));
  EXPECT_EQ(window->segToolsPanel->Top(), 578);
  EXPECT_EQ(window->txtDebug->Bounds(), (Rect{245, 728, 851, 252}));
  // The field moves with its parent pad, from 618 to 708, but is not locked to the right: the pad
  // widens by 182 while the field stays 461 wide.
  EXPECT_EQ(window->searchCSS->Bounds(), (Rect{255, 708, 461, 22}));
  // Locked at top and bottom, the list takes up the 90 rows itself: 375 + 90 = 465.
  EXPECT_EQ(window->LbControls->Height(), 465);
  // Going back to the design size must bring back the design places exactly.
  ShowAt(1518, 910);
  CompareAll(1518, 910);
}

TEST_F(WinMainResourcesLayout, TheResourcesSwitchShowsThePageOfItsSegment) {
  ShowAt(1518, 910);
  // The first page is selected from the start, without any segment having been pressed.
  EXPECT_TRUE(OnScreen(window->tvAssets));
  EXPECT_FALSE(OnScreen(window->hImageWell)) << "hidden until an asset is previewed";
  EXPECT_FALSE(OnScreen(window->txtDebug));
  EXPECT_FALSE(OnScreen(window->lstCSSRules));
  // Each case names one control that must appear and one that must not, on the page whose 0-based
  // index equals the segment. Segment 2 shows QRVLibraryListbox1, which the table lists on page 3,
  // and hides tvAssets of page 1.
  struct Case {
    int segment;
    std::shared_ptr<DesktopUIControl> shown, hidden;
  } cases[] = {
      {2, window->QRVLibraryListbox1, window->tvAssets},
      {0, window->lblProjectAssets, window->QRVLibraryListbox1},
      {0, window->tvAssets, window->lstUserColors}, // the shown page stays shown
      {1, window->simRed, window->txtAssetName},
      {3, window->lblAvailableLibraries, window->lblProjectAssets},
  };
  // The cases build on each other: each press starts from the page the previous one left, so the
  // order 2, 0, 0, 1, 3 covers going back and pressing the same segment twice.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.segment);
    // The segment is pressed instead of the page being set, so it is the link between the switch
    // and the panel that is tested.
    window->segToolsPanel->PressSegment(c.segment);
    platform::testing::ProcessEvents();
    EXPECT_EQ(window->tpanResources->SelectedPanelIndex(), c.segment);
    EXPECT_TRUE(OnScreen(c.shown)) << c.shown->Name();
    EXPECT_FALSE(OnScreen(c.hidden)) << c.hidden->Name();
  }
  // The CSS pad shows its list but never its search field.
  window->cssHelperPad->SetVisible(true);
  platform::testing::ProcessEvents();
  EXPECT_TRUE(OnScreen(window->lstCSSRules));
  // Showing the pad does not show the field, because the field's own visible flag is false.
  EXPECT_FALSE(OnScreen(window->searchCSS));
}

// The cases run in one window one after another, so the bar has to disappear again after it was
// shown and not merely start hidden.
TEST_F(WinMainResourcesLayout, StatusReportsTextAndPercent) {
  ShowAt(1518, 910);
  struct Case {
    const char *text;
    int percent;
    // The bar depends on the percent alone and is hidden only at 0. It stays up at 100, so a
    // caller that has finished must report 0 to take it away.
    bool barShown;
    // The filled share of the bar: 40 of 100 gives 0.4. A negative percent still shows the bar,
    // but with nothing filled.
    double fraction;
  } cases[] = {
      {"Saving project...", 40, true, 0.4},
      {"Done", 100, true, 1.0},
      {"...", 0, false, 0.0},
      {"Odd", -5, true, 0.0},
      {"", 0, false, 0.0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.percent));
    window->SetStatus(c.text, c.percent);
    EXPECT_EQ(window->lStatus->Text(), c.text);
    // Both the flag and the visible result are checked; the flag alone would also be true if the
    // status bar around it were hidden.
    EXPECT_EQ(window->pProgress->Visible(), c.barShown);
    EXPECT_EQ(OnScreen(window->pProgress), c.barShown);
    EXPECT_DOUBLE_EQ(window->pProgress->Fraction(), c.fraction);
  }
}

TEST_F(WinMainResourcesLayout, TheConsoleSwitchShowsTheConsoleAboveTheEditorsEnd) {
  ShowAt(1518, 910);
  // Reads the editor's place anew at each call, so the same expression can be used before and
  // after each click.
  auto editorBottom = [&] {
    return window->cEditorHolder->Top() + window->cEditorHolder->Height();
  };
  // 890 is the foot of TabPanel2, 91 + 799, where the status bar begins. The later numbers mean
  // something only if the editor starts from there.
  ASSERT_EQ(editorBottom(), 890);
  platform::testing::Click(*window->bDebug, 5, 5);
  platform::testing::ProcessEvents();
  // One click brings up the console, its bar and the check box together. The list is typed by the
  // common base because the three pointers have different types.
  for (const std::shared_ptr<DesktopUIControl> &c :
       std::initializer_list<std::shared_ptr<DesktopUIControl>>{
           window->txtDebug, window->consoledebugbar, window->chkCaptureJavaScriptErrorsWarnings})
    EXPECT_TRUE(c->Visible()) << c->Name();
  // The console's top is 638; the editor ends 25 rows higher and leaves that strip for the
  // console's bar.
  EXPECT_EQ(editorBottom(), 613);
  platform::testing::Click(*window->bDebug, 5, 5);
  EXPECT_FALSE(window->txtDebug->Visible() || window->consoledebugbar->Visible());
  EXPECT_EQ(editorBottom(), 890);
  // With the CSS pad up, the editor gives the pad its place again.
  window->cssHelperPad->SetVisible(true);
  // The first click shows the console over the pad and the second hides it, so the editor's end is
  // worked out again while the pad is up.
  platform::testing::Click(*window->bDebug, 5, 5);
  platform::testing::Click(*window->bDebug, 5, 5);
  // With the pad visible the editor must stop at the pad's top, 613. Returning to 890 here would
  // put the editor over the pad.
  EXPECT_EQ(editorBottom(), 613);
  // Taller, the console keeps its height at the foot and the editor ends above its bar.
  window->cssHelperPad->SetVisible(false);
  platform::testing::Click(*window->bDebug, 5, 5);
  ShowAt(1518, 1000);
  // The console is open during the resize and moves down by the 90 added rows, 638 + 90 = 728.
  EXPECT_EQ(window->txtDebug->Top(), 728);
  // Compared with the bar itself, as the point is that the two meet without a gap or an overlap
  // after the resize.
  EXPECT_EQ(editorBottom(), window->consoledebugbar->Top());
}

// Needs two windows: the fixture's, made while no application is registered, and a second one made
// after an application in debug mode is in place.
TEST_F(WinMainResourcesLayout, TheMaintenanceSwitchShowsOnlyInMaintenanceMode) {
  ShowAt(1518, 910);
  EXPECT_FALSE(window->bAdminInterface->Visible()) << "no application object: no maintenance";
  // Closed here because the fixture's pointer is about to be given to another window, and TearDown
  // would then no longer reach this one.
  window->Close();
  auto app = std::make_shared<class App>();
  // Set before the application is registered and before the second window exists, so the window
  // meets the finished state both when it is made and when it opens.
  app->SetDebugApplication(true);
  DesktopApplication::Register(app);
  // Takes the application away at the end of the body, also when an ASSERT leaves early. It runs
  // before TearDown, so the window is closed with no application registered.
  platform::ScopeGuard unregister([] { DesktopApplication::Register(nullptr); });
  window = std::make_shared<winMain>();
  ShowAt(1518, 910);
  ASSERT_TRUE(OnScreen(window->bAdminInterface));
  platform::testing::Click(*window->bAdminInterface, 5, 5);
  // Index 3 is the fourth page of the main tabs, as the index counts from 0.
  EXPECT_EQ(window->TabPanel2->SelectedPanelIndex(), 3);
}

TEST_F(WinMainResourcesLayout, ShellTimerTicksWhileHiddenAndWithoutAShell) {
  ASSERT_FALSE(window->IsOpen());
  // No shell yet: the ticks pass without anything to watch.
  ::testing::RunLoopFor(300);
  int ticks = 0;
  // Set only after the loop has run for 300, longer than the timer's period of 250, so at least
  // one tick has already met an unset watch.
  window->ShellWatch = [&] { ++ticks; };
  // Two ticks prove that the timer repeats. The 20000 is only a limit for a slow machine; the wait
  // ends as soon as the count is reached.
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return ticks >= 2; }, 20000));
  // The ticks must not have opened the window.
  EXPECT_FALSE(window->IsOpen());
}

// Covers the whole path of a link: the triangle shows the placard, a click finds the address for
// the control's name, and the address goes to the desktop opener only if it is a web address.
TEST_F(WinMainResourcesLayout, TheTriangleOpensTheLinksAndOnlyWebAddressesLeave) {
  std::vector<std::string> opened;
  // Takes the place of the real opener, so no browser starts and the addresses can be compared.
  // TearDown removes it again.
  SetDesktopOpener([&](const std::string &url) { opened.push_back(url); });
  ShowAt(1518, 910);
  EXPECT_FALSE(OnScreen(window->cStripeAPI)) << "inside the hidden placard";
  window->DisclosureTriangle1->Press();
  platform::testing::ProcessEvents();
  ASSERT_TRUE(OnScreen(window->Placard1));
  platform::testing::Click(*window->cOnsenAPI, 5, 5);
  platform::testing::Click(*window->cStripeAPI, 5, 5);
  platform::testing::Click(*window->cCNDJSLibraries, 5, 5); // disabled: opens nothing
  platform::testing::Click(*window->cFontAwesome, 5, 5);
  // The whole list is compared, in the order of the clicks. A click on the disabled
  // cCNDJSLibraries would show up as a fourth entry.
  EXPECT_EQ(opened,
            (std::vector<std::string>{"https://onsen.io/v2/api/js/", "https://stripe.com/docs/js",
                                      "https://fontawesome.com/icons"}));
  EXPECT_TRUE(window->Placard1->Visible()) << "a link leaves the placard open";
  // Leaving the placard closes it and the triangle.
  platform::testing::MouseCrossing(*window->Placard1, false);
  platform::testing::ProcessEvents();
  EXPECT_FALSE(window->Placard1->Visible());
  // The triangle has to turn back with the placard; if it stayed open, the next press would close
  // it and show nothing.
  EXPECT_FALSE(window->DisclosureTriangle1->Value());

  // Every link ships with a web address; the studio's settings may name another one.
  ::testing::TempFolder data;
  for (const auto &link :
       {window->cOnsenAPI, window->cRegEXr, window->cMozillaAPI, window->cCNDJSLibraries,
        window->cPiNetworkDevAppSandbox, window->cPayPalAPI, window->cStripeAPI,
        window->cChromeAPIs, window->cMozillaAPI1, window->cWeb3JS, window->cStellarAPI,
        window->cFontAwesome})
    EXPECT_EQ(winMain::ReferenceLinkAddress(data.Item(), link->Name()).rfind("https://", 0), 0u)
        << link->Name();
  // One entry for each outcome: a plain http address replaces the built-in one, the file and
  // javascript addresses open nothing, and a value of blanks counts as not set.
  WriteTextFile(data.Child("Studio.ini"), "[ReferenceLinks]\n"
                                          "cRegEXr=http://intranet.example/regex\n"
                                          "cMozillaAPI=file:///etc/passwd\n"
                                          "cWeb3JS=javascript:alert(1)\n"
                                          "cStripeAPI=  \n");
  // Drops the three addresses of the clicks, so the next comparison sees only what the settings
  // lead to.
  opened.clear();
  for (const char *name : {"cRegEXr", "cMozillaAPI", "cWeb3JS", "cStripeAPI"})
    window->OpenReferenceLink(name, data.Item());
  // Four calls, two addresses. A refused address is not replaced by the built-in one, whereas the
  // blank cStripeAPI falls back to it.
  EXPECT_EQ(opened, (std::vector<std::string>{"http://intranet.example/regex",
                                              "https://stripe.com/docs/js"}));
}

// Follows one full round: open the pop-over, start, fetch a page, open it again and stop. The
// later steps depend on the earlier ones, so the checks that carry the test forward are ASSERTs.
TEST_F(WinMainResourcesLayout, ThePopoverStartsAndStopsTheServerAndShowsItsState) {
  ::testing::TempFolder site;
  // Written before the server starts, so that the page is there when the client asks for it.
  WriteTextFile(site.Child("index.html"), "<p>served</p>");
  // With port 0 the system picks a free port at the start, so the client further down has to ask
  // BoundPort for the real number.
  window->BuiltInServer->SetPort(0); // the design port may be taken on the test machine
  window->BuiltInServer->SetrootDir(site.Item());
  window->ServerControls->SettleMilliseconds = 20;
  ShowAt(1518, 910);
  // Opening brought the pop-over from above the window's top edge into the toolbar's right end.
  EXPECT_EQ(window->ppServer->Left(), 1108);
  EXPECT_EQ(window->ppServer->Top(), 5);
  EXPECT_EQ(window->ServerURL->Top(), -168 + 249);
  // Moving into the window does not show the pop-over; that is left to the click on cServerState.
  EXPECT_FALSE(window->ppServer->Visible());

  platform::testing::Click(*window->cServerState, 10, 10);
  platform::testing::ProcessEvents();
  ASSERT_TRUE(OnScreen(window->ppServer));
  EXPECT_TRUE(OnScreen(window->ServerURL));
  ::testing::RunLoopFor(200);
  // The picture is an extra for the eye. Where none can be taken, the test goes on without it.
  if (auto shot = platform::testing::WindowShot(*window))
    shot->Save(::testing::InBuildFolder("winMain-server-popover.png"));

  platform::testing::Click(*window->cStartStop, 10, 10);
  // Asked straight after the click with no events handled in between, so the server has to be
  // listening by the time the click returns.
  ASSERT_TRUE(window->BuiltInServer->IsListening());
  EXPECT_TRUE(window->ServerControls->ServerIsRunning());
  EXPECT_EQ(window->lblStatus->Text(), "Server Running.");
  // The run button starts hidden and disabled in the table; a start must change both flags, or the
  // button would be seen but not work.
  EXPECT_TRUE(window->cLoadFromLocalServer->Visible() && window->cLoadFromLocalServer->Enabled());
  EXPECT_TRUE(window->Separator7->Visible());
  EXPECT_FALSE(window->ppServer->Visible()) << "a start closes the pop-over";

  // A client on the loopback gets the served page.
  ::testing::RawTestClient client(window->BuiltInServer->BoundPort());
  ASSERT_TRUE(client.Connected());
  client.Send("GET /index.html HTTP/1.1\r\nHost: localhost\r\n\r\n");
  // The request does not ask for the connection to be closed, yet the server has to close it after
  // the answer. Only then is the received text complete for the checks below.
  ASSERT_TRUE(client.WaitClosed());
  // The position must be 0: the status line has to be the very first thing received.
  EXPECT_EQ(client.Received().rfind("HTTP/1.1 200", 0), 0u) << client.Received();
  EXPECT_NE(client.Received().find("<p>served</p>"), std::string::npos);

  // Kept while the server runs, so that the last check can try the very port that was in use.
  const int port = window->BuiltInServer->BoundPort();
  // The start closed the pop-over, so it must be opened again before its switch can be clicked.
  platform::testing::Click(*window->cServerState, 10, 10);
  platform::testing::ProcessEvents();
  platform::testing::Click(*window->cStartStop, 10, 10);
  EXPECT_FALSE(window->BuiltInServer->IsListening());
  EXPECT_FALSE(window->ServerControls->ServerIsRunning());
  EXPECT_EQ(window->lblStatus->Text(), "Server Stopped.");
  // A stop puts the run button back into both of its start states, hidden and disabled.
  EXPECT_FALSE(window->cLoadFromLocalServer->Visible());
  EXPECT_FALSE(window->cLoadFromLocalServer->Enabled());
  // A new connection is tried from outside, which also fails the test if the server only reports
  // that it has stopped while its port is still open.
  EXPECT_FALSE(::testing::RawTestClient(port).Connected()) << "nothing listens any more";
}

// The appearance is chosen before the window opens, because the fills are picked during opening.
// That is why the bright half needs a new window.
TEST_F(WinMainResourcesLayout, OpeningFillsThePopoverAndThePlacardForTheAppearance) {
  platform::testing::PreferDarkTheme(true);
  ShowAt(1518, 910);
  EXPECT_EQ(window->Placard1->FillColor(), Color(80, 80, 80));
  EXPECT_EQ(window->ppServer->FillColor(), Color(50, 50, 50));
  // A bright desktop keeps the layout's white placard.
  window->Close();
  platform::testing::PreferDarkTheme(false);
  window = std::make_shared<winMain>();
  ShowAt(1518, 910);
  EXPECT_EQ(window->Placard1->FillColor(), Color(0xFF, 0xFF, 0xFF));
  // The pop-over was made black, so this white shows that opening painted it in the bright case
  // too, while the placard's white is already that of the layout.
  EXPECT_EQ(window->ppServer->FillColor(), Color(0xFF, 0xFF, 0xFF));
}

// Takes one picture for each appearance with the placard open and the status bar filled to 60.
// Only the width is checked; the rest is for looking at.
TEST_F(WinMainResourcesLayout, ScreenshotsOfTheEditorPageAndTheColourTool) {
  for (bool dark : {false, true}) {
    platform::testing::PreferDarkTheme(dark);
    // The second pass finds the window still open and does not show it again, so the appearance
    // changes under a window that was opened bright.
    ShowAt(1518, 910);
    // The bright picture shows the assets page and the dark one the colour page, so two pictures
    // cover two pages.
    window->segToolsPanel->PressSegment(dark ? 1 : 0);
    window->SetStatus("Loading project...", 60);
    window->DisclosureTriangle1->Press();
    ::testing::RunLoopFor(300);
    auto shot = platform::testing::WindowShot(*window);
    // Unlike in the pop-over test the picture is the purpose here, so a missing one fails the
    // test.
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 1518);
    shot->Save(FolderItem(dark ? "winMain-resources-dark.png" : "winMain-resources-bright.png"));
    // Closes the placard again. Without it the press in the second pass would hide the placard
    // instead of opening it.
    window->DisclosureTriangle1->Press();
  }
}

} // namespace
