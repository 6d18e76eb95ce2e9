// The main window's application settings page, both halves of the native build page, the
// maintenance page and the editor page's left strip: every control they add against a table of
// where each must be and how it starts, the order in which they are made, how they follow the
// window's size, which of them each page puts on screen, and pictures of the pages.
#include <gtest/gtest.h>

#include "mainwindow/layout/LayoutTestSupport.h"

#include <algorithm>
#include <map>

#include "editor/control/CodeEditField.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Controls.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/WindowShot.h"
#include "platform/io/FolderItem.h"
#include "testing/TestSupport.h"

using namespace platform;
using platform::testing::IsOnScreen;
using platform::testing::ProcessEvents;

// Rectangles print as "left, top, width x height" (defined beside the frame's layout test, which
// shares this binary).
namespace platform {
// googletest finds PrintTo by argument-dependent lookup, so it has to be declared in the namespace
// of Rect. With it visible here, a failed rectangle comparison prints readable numbers instead of
// raw bytes.
void PrintTo(const Rect &r, std::ostream *os);
} // namespace platform

namespace {

// One row per control, read by nearly every test below. The start-state test compares all the
// fields, the order test uses the sequence of the rows, and the layout and page tests reuse the
// places, anchors, pages and visible flags. Inserting a row in the wrong position therefore breaks
// the order test even if its values are right.
struct Expected {
  // kind is compared with ClassName() and parent with the parent's Name(). A parent is either
  // another row of the table or TabPanel2, which has no row of its own.
  const char *name, *kind, *parent;
  // For a control inside ppPlatformBuilds this is the page of that inner panel, not of TabPanel2.
  // btnSignAPKAAB has 2 here although it lies on page 3 of the window, so page alone does not tell
  // which page of the window shows a control.
  int page; // 1-based page of the nearest enclosing page panel
  // Left and top count from the window's content, not from the parent. lstAvailablePlugins at 18,
  // 299 lies inside its group at 11, 278, so its inset is 7 and 21.
  int left, top, width, height;
  // The locked edges, as any of the letters L, T, R and B. "LT" keeps place and size, "LTB"
  // stretches in height, "TR" moves with the right edge, and "LTRB" stretches both ways.
  const char *anchors;
  // Not unique, even under one parent: within grpSettings1 both lblApplicationNameSetting and
  // ApplicationIdentifier have 3. It cannot serve as a key or stand in for the creation order.
  int tab;
  // The control's own flags, without regard to its parents. lblCordovaVersion is visible here
  // although its group grpAndroidDevelopment is not, so it still does not appear on screen.
  bool visible, enabled;
  const char *text; // caption, label or field text, a text area's text, a choice's selected row
  const char *tooltip;
};

// Written from the pages' layout description, in creation order.
const Expected kControls[] = {
    {"lblBuildAdvisoryNotice", "Label", "TabPanel2", 3, 20, 217, 528, 35, "LT", 27, true, true,
     "The above settings may be changed from the main application settings panel.", ""},
    {"lblPlatformNotAvailable", "Label", "TabPanel2", 3, 497, 710, 303, 19, "LT", 66, false, true,
     "Selected Platform Unavailable on this System", ""},
    {"grpAvailableCordovaPlugins", "GroupBox", "TabPanel2", 3, 11, 278, 350, 314, "LT", 30, true,
     true, "Available Cordova Plugins", ""},
    {"lstAvailablePlugins", "ListBox", "grpAvailableCordovaPlugins", 3, 18, 299, 335, 283, "LTRB",
     0, true, true, "", ""},
    {"cSidebarLeft", "Canvas", "TabPanel2", 1, 236, 91, 9, 799, "LTB", 3, true, true, "", ""},
    {"cAppSettings1", "Canvas", "TabPanel2", 2, 0, 106, 446, 784, "LTB", 12, true, true, "", ""},
    {"grpSettings1", "GroupBox", "cAppSettings1", 2, 14, 126, 414, 340, "LT", 11, true, true,
     "Application Details", ""},
    {"ApplicationDescription", "TextArea", "grpSettings1", 2, 28, 251, 201, 47, "LT", 5, true, true,
     "", ""},
    {"lblApplicationDescription", "Label", "grpSettings1", 2, 28, 226, 195, 20, "LT", 1, true, true,
     "Application Description \u2753",
     "Description of the application for PWA AppStores, PlayStore & Apple App Store (for native "
     "compilations)."},
    {"ApplicationName", "TextField", "grpSettings1", 2, 34, 172, 195, 25, "LT", 2, true, true, "",
     ""},
    {"lblApplicationNameSetting", "Label", "grpSettings1", 2, 34, 147, 195, 20, "LT", 3, true, true,
     "Application Name \u2753", "The name of the final installed application."},
    {"tBackgroundColor", "TextField", "grpSettings1", 2, 182, 328, 80, 22, "LT", 8, true, true,
     "#F7F8F9", "Application splashscreen background color."},
    {"lblDefaultBackgroundThemeColor", "Label", "grpSettings1", 2, 182, 303, 114, 20, "LT", 5, true,
     true, "Background Color \u2753", ""},
    {"ThemeColor", "TextField", "grpSettings1", 2, 26, 328, 80, 22, "LT", 7, true, true, "#4A90E2",
     "Application Statusbar/Theme color"},
    {"lblThemeStatusBarColor", "Label", "grpSettings1", 2, 26, 303, 152, 20, "LT", 7, true, true,
     "Theme / StatusBar Color \u2753", "Application Statusbar/Theme color"},
    {"lblDisplayOrientation", "Label", "grpSettings1", 2, 24, 356, 120, 20, "LT", 8, true, true,
     "Display Orientation", ""},
    {"Orientation", "PopupMenu", "grpSettings1", 2, 24, 381, 120, 22, "LT", 10, true, true,
     "portrait", "Application device orientation."},
    {"ApplicationIdentifier", "TextField", "grpSettings1", 2, 241, 172, 167, 25, "LT", 3, true,
     true, "", ""},
    {"lblApplicationIdentifierSetting", "Label", "grpSettings1", 2, 241, 147, 167, 20, "LT", 11,
     true, true, "Application Identifier \u2753",
     "Reverse domain application identifier (com.domain.appname)"},
    {"MicrosoftTileColor", "TextField", "grpSettings1", 2, 299, 328, 80, 22, "LT", 9, true, true,
     "#FFFFFF", "Microsoft Phone/Start tile color."},
    {"lblMicrosoftTileColor", "Label", "grpSettings1", 2, 299, 303, 122, 20, "LT", 13, true, true,
     "Microsoft Tile Color \u2753", ""},
    {"cBackgroundColor", "Canvas", "grpSettings1", 2, 266, 329, 22, 22, "LT", 14, true, true, "",
     ""},
    {"cMicrosoftTileColor", "Canvas", "grpSettings1", 2, 383, 328, 22, 22, "LT", 15, true, true, "",
     ""},
    {"cThemeColor", "Canvas", "grpSettings1", 2, 110, 328, 22, 22, "LT", 16, true, true, "", ""},
    {"lblDisplayType", "Label", "grpSettings1", 2, 163, 356, 117, 20, "LT", 17, true, true,
     "Display", ""},
    {"Display", "PopupMenu", "grpSettings1", 2, 160, 381, 120, 22, "LT", 11, true, true,
     "fullscreen", ""},
    {"lblLanguage", "Label", "grpSettings1", 2, 299, 356, 120, 20, "LT", 19, true, true, "Language",
     ""},
    {"Language", "PopupMenu", "grpSettings1", 2, 298, 381, 121, 22, "LT", 12, true, true, "", ""},
    {"lblApplicationTitle", "Label", "grpSettings1", 2, 28, 201, 116, 20, "LT", 21, true, true,
     "Application Title \u2753",
     "Title of the application as it would appear in system task manager(s) or as in an app "
     "titlebar."},
    {"ApplicationTitle", "TextField", "grpSettings1", 2, 144, 200, 264, 25, "LT", 4, true, true,
     "My Application", ""},
    {"pbBuildDirectory", "PushButton", "grpSettings1", 2, 336, 429, 85, 25, "LT", 13, true, true,
     "Browse", ""},
    {"lblApplicationBuildDirectory", "Label", "grpSettings1", 2, 26, 407, 392, 20, "LT", 24, true,
     true, "Native Application(s) Build Directory", ""},
    {"NativeBuildDirectory", "TextField", "grpSettings1", 2, 24, 429, 305, 25, "LT", 25, true, true,
     "", ""},
    {"txtAppVersion", "TextField", "grpSettings1", 2, 241, 258, 167, 25, "LT", 6, true, true,
     "1.0.0", ""},
    {"lblApplicationVersion", "Label", "grpSettings1", 2, 241, 233, 167, 20, "LT", 27, true, true,
     "Application Version \u2753", "Application Version"},
    {"chkMobileViewport", "CheckBox", "cAppSettings1", 2, 26, 493, 185, 20, "LT", 14, true, true,
     "Set Mobile Viewport \u2753",
     "Define the application as being mobile specific. This will prevent scroll-bars for "
     "\nextended content, unless the element uses scroll-bars natively."},
    {"lblAppIconAdvisoryNotice", "Label", "cAppSettings1", 2, 14, 563, 414, 50, "LT", 5, true, true,
     "App icons will automatically be generated. Drop a 512 x 512 px image onto the App Icon image "
     "holder below.",
     ""},
    {"lblAppIcon", "Label", "cAppSettings1", 2, 128, 618, 192, 20, "LT", 6, true, true, "App Icon",
     ""},
    {"iIcon", "Canvas", "cAppSettings1", 2, 128, 639, 192, 192, "LT", 7, true, true, "", ""},
    {"AppIconFullSize", "ImageViewer", "cAppSettings1", 2, 125, 618, 44, 40, "LT", 10, false, true,
     "", ""},
    {"pbBuildDirectory1", "PushButton", "cAppSettings1", 2, 125, 843, 196, 25, "LT", 16, true, true,
     "Browse", ""},
    {"lblMainApplicationSettings", "Label", "TabPanel2", 2, 15, 93, 414, 25, "LT", 17, true, true,
     "Main Application Settings", ""},
    {"txtBuildDirectory", "TextField", "TabPanel2", 3, 20, 142, 521, 25, "LT", 3, true, true, "",
     ""},
    {"lblNativeBuildDirectory", "Label", "TabPanel2", 3, 20, 119, 389, 20, "LT", 4, true, true,
     "Build Directory", ""},
    {"grpPlugins", "GroupBox", "TabPanel2", 3, 455, 250, 350, 345, "LT", 19, true, true,
     "Plugins Included In Project Build", ""},
    {"lstPluginsInUse", "ListBox", "grpPlugins", 3, 462, 275, 335, 310, "LTRB", 1, true, true, "",
     ""},
    {"InputField", "TextField", "TabPanel2", 3, 11, 866, 480, 22, "LB", 20, true, true, "", ""},
    {"pbAdmin_AddPlugins", "PushButton", "TabPanel2", 3, 373, 405, 70, 22, "LT", 22, false, true,
     "Add Plgs", ""},
    {"lblApplicationIdentifier", "Label", "TabPanel2", 3, 325, 168, 223, 20, "LT", 23, true, true,
     "Application Identifier \u2753", "Reverse domain application identifier (com.domain.appname)"},
    {"lblApplicationBuildName", "Label", "TabPanel2", 3, 20, 168, 247, 20, "LT", 24, true, true,
     "Application Name \u2753", "The name of the final installed application."},
    {"txtAppName", "TextField", "TabPanel2", 3, 20, 191, 230, 25, "LT", 25, true, true, "", ""},
    {"txtReverseDomain", "TextField", "TabPanel2", 3, 325, 191, 216, 25, "LT", 26, true, true, "",
     ""},
    {"PushButton1", "PushButton", "TabPanel2", 3, 497, 618, 303, 25, "LT", 28, true, true,
     "Generate Project Code", ""},
    {"pbPreCompileProject", "PushButton", "TabPanel2", 3, 497, 647, 303, 25, "LT", 29, true, true,
     "Pre-Compile Project", ""},
    {"pbAdd", "PushButton", "TabPanel2", 3, 373, 290, 70, 48, "LT", 31, true, false, "->", ""},
    {"pbRemove", "PushButton", "TabPanel2", 3, 373, 345, 70, 48, "LT", 32, true, false, "<-", ""},
    {"grpDevices", "GroupBox", "TabPanel2", 3, 552, 143, 250, 92, "LT", 12, true, true,
     "Target Devices / Platforms", ""},
    {"chkPlatforms0", "CheckBox", "grpDevices", 3, 565, 182, 84, 20, "LT", 0, true, true, "Android",
     ""},
    {"chkPlatforms1", "CheckBox", "grpDevices", 3, 657, 182, 55, 20, "LT", 1, true, true, "iOS",
     ""},
    {"chkPlatforms2", "CheckBox", "grpDevices", 3, 725, 182, 75, 20, "LT", 7, true, true,
     "Electron", ""},
    {"grpAndroidDevelopment", "GroupBox", "TabPanel2", 3, 11, 608, 480, 80, "LT", 33, false, true,
     "Android Development", ""},
    {"lblCordovaVersion", "Label", "grpAndroidDevelopment", 3, 31, 653, 288, 20, "LTR", 1, true,
     true, "JS Compiler Version: -", ""},
    {"lblAndroidSDKPath", "Label", "grpAndroidDevelopment", 3, 31, 633, 440, 20, "LTR", 2, true,
     true, "Android SDK Path: -", ""},
    {"OutputArea", "TextArea", "TabPanel2", 3, 11, 617, 480, 248, "LTB", 34, true, true,
     "Idle...\n", ""},
    {"codeConfigEditor", "CodeEditField", "TabPanel2", 3, 813, 126, 443, 755, "LTRB", 36, true,
     true, "", ""},
    {"segCodeEditor", "SegmentedButton", "TabPanel2", 3, 813, 97, 197, 24, "LTR", 37, false, true,
     "", ""},
    {"PushButton2", "PushButton", "TabPanel2", 3, 373, 451, 70, 22, "LT", 38, false, true,
     "Save PlgLst", ""},
    {"lblNativeApplicationBuilder", "Label", "TabPanel2", 3, 20, 96, 785, 25, "LT", 46, true, true,
     "Native Application Builder", ""},
    {"pbAddCustomPlugin", "PushButton", "TabPanel2", 3, 53, 249, 255, 22, "LT", 64, true, true,
     "Add Custom Plugin", ""},
    {"pbRunApp", "PushButton", "TabPanel2", 3, 497, 729, 100, 22, "LT", 68, true, false, "Run", ""},
    {"cmbPlatform", "ComboBox", "TabPanel2", 3, 503, 683, 150, 22, "LT", 69, true, true,
     "Select a Platform", ""},
    {"pmBuildRelease", "PopupMenu", "TabPanel2", 3, 668, 683, 125, 22, "LT", 71, true, true,
     "--debug", ""},
    {"pbBuildApp", "PushButton", "TabPanel2", 3, 703, 729, 100, 22, "LT", 73, true, false, "Build",
     ""},
    {"pbSimulator", "PushButton", "TabPanel2", 3, 600, 729, 100, 22, "LT", 74, true, false,
     "Simulator", ""},
    {"chkAppManifest", "CheckBox", "TabPanel2", 2, 235, 493, 185, 20, "LT", 15, true, true,
     "Include App Manifest \u2753",
     "This option will automatically create a progressive web application (PWA) "
     "manifest,\nallowing your application to be installed, with update capabilities, and the "
     "option to\nrun the application offline (if setup for offline). Device hardware access & "
     "storage capabilities are possible."},
    {"ppPlatformBuilds", "PagePanel", "TabPanel2", 3, 493, 753, 318, 124, "LT", 75, true, true, "",
     ""},
    {"btnSignAPKAAB", "PushButton", "ppPlatformBuilds", 2, 501, 765, 303, 25, "LT", 2, true, true,
     "APK / AAB KeyStore and App Signing", ""},
    {"lblPlatformNotAvailable1", "Label", "ppPlatformBuilds", 1, 510, 774, 282, 92, "LT", 0, true,
     true,
     "Select a Platform to begin signing debug and release versions of your application. \n\nApp "
     "Signing is required for PlayStore and AppStore mobile applications.",
     ""},
    {"pbBundleApp", "PushButton", "ppPlatformBuilds", 2, 501, 799, 303, 25, "LT", 0, false, false,
     "Bundle AAB", ""},
    {"btnLocalizer", "PushButton", "TabPanel2", 4, 20, 156, 104, 25, "LT", 0, true, true,
     "Localizer", ""},
    {"Listbox1", "ListBox", "TabPanel2", 4, 1210, 95, 50, 64, "LT", 1, false, true, "", ""},
    {"cReloadConfigXML", "Canvas", "TabPanel2", 3, 1236, 101, 16, 16, "TR", 76, true, true, "",
     "Reload Config.xml"},
    {"btnSaveConfig", "PushButton", "TabPanel2", 3, 1060, 96, 170, 25, "TR", 77, true, false,
     "Save Config.xml", ""},
    {"btnWinHelper", "PushButton", "TabPanel2", 4, 20, 199, 104, 25, "LT", 3, true, true,
     "WinHelper", ""},
    {"lAdmin", "Label", "TabPanel2", 4, 20, 103, 394, 33, "LT", 4, true, true,
     "Administrative Tools", ""},
    {"plaFrameworksRequired", "Rectangle", "TabPanel2", 3, 5, 604, 807, 285, "LTB", 72, true, true,
     "", ""},
    {"lblRequiredDependencies", "Label", "plaFrameworksRequired", 3, 14, 641, 788, 80, "LTR", 0,
     true, true,
     "Android SDK / XCode and Cordova must be installed to build native and hybrid applications "
     "for mobile platforms.\n\nOnce these items have been installed, restart the IDE.",
     ""},
    {"cmdInstallBaseNecessities", "PushButton", "plaFrameworksRequired", 3, 251, 781, 304, 25, "LT",
     1, true, true, "Install Base Necessities", ""},
};

using layout_testing::Has;

// Tries the kinds one after another and returns the text of the first cast that succeeds. Kinds
// that are not listed, such as Canvas, ListBox, CodeEditField and SegmentedButton, give an empty
// string, so their rows in the table have "" and their contents are checked in the tests of the
// single pages.
std::string TextOf(DesktopUIControl &c) {
  if (auto *l = dynamic_cast<Label *>(&c))
    return l->Text();
  if (auto *b = dynamic_cast<PushButton *>(&c))
    return b->Caption();
  if (auto *k = dynamic_cast<CheckBox *>(&c))
    return k->Caption();
  if (auto *g = dynamic_cast<GroupBox *>(&c))
    return g->Caption();
  if (auto *f = dynamic_cast<TextField *>(&c))
    return f->Text();
  if (auto *a = dynamic_cast<TextArea *>(&c))
    return a->Text();
  // A combo box is asked for the text in its field, a popup menu further down for its selected
  // row. Language has no rows and no selection at the start, which is why its row in the table
  // expects an empty string.
  if (auto *m = dynamic_cast<ComboBox *>(&c))
    return m->Text();
  if (auto *m = dynamic_cast<PopupMenu *>(&c))
    return m->SelectedRowValue();
  return "";
}

// The page of the nearest page panel above the control (0: none).
int EnclosingPage(const DesktopUIControl &c) {
  // child follows one step behind p. When p turns out to be a page panel, child is the control
  // placed directly on it, and that is the one whose PanelIndex names the page.
  const DesktopUIControl *child = &c;
  // The step has to move child before p. For chkPlatforms0 the first p is grpDevices, which is no
  // panel. Then child becomes grpDevices and p becomes TabPanel2, and the panel index 2 of the
  // group gives page 3.
  for (auto p = c.Parent(); p; child = p.get(), p = p->Parent())
    if (dynamic_cast<const PagePanel *>(p.get()))
      return child->PanelIndex() + 1;
  return 0;
}

// Gives each test a new window that is built but not opened. Tests of the start state read it like
// that, because opening changes some values, such as whether codeConfigEditor takes the focus.
// Tests of layout and visibility call ShowAt first and then SelectPage.
class WinMainPages : public ::testing::Test {
protected:
  // The order matters: the runtime and the toolkit are made ready before the window's constructor
  // creates its controls.
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    platform::testing::PrepareToolkitForTests();
    // Only built here. Showing it is left to ShowAt, so the tests that never call it see the
    // controls as the constructor left them.
    window = std::make_shared<winMain>();
  }
  // googletest runs this after a failed assertion too, so a test that stops halfway still leaves
  // no open window and no dark theme to the next one.
  void TearDown() override {
    // The pointer is still null if SetUp ended before the window was made, and a test that never
    // called ShowAt has nothing to close.
    if (window && window->IsOpen())
      window->Close();
    window.reset();
    // The theme preference outlives the window, and the screenshot test switches it to dark.
    // Without this line later tests in the same process would start dark.
    platform::testing::PreferDarkTheme(false);
    // Lets the events left over from closing and from the theme change run now rather than in the
    // middle of the next test.
    ProcessEvents();
  }
  // Opens the window at the given size, or resizes it if it is open already, and returns once the
  // layout has that size. A failed ASSERT leaves only this helper: the calling test is marked as
  // failed but goes on.
  void ShowAt(int w, int h) {
    // Set before Show, so that the first layout on screen already has the wanted size.
    window->SetBounds(20, 20, w, h);
    if (!window->IsOpen())
      window->Show();
    // Bounds read before the layout has settled could still be the old ones. The wait needs the
    // size the window really gets, so a size below its minimum cannot be asked for through this
    // helper.
    ASSERT_TRUE(platform::testing::WaitForLayout(*window, w, h)) << w << " x " << h;
  }
  // Takes the page number as the table counts it, from 1, while the panel counts from 0. The
  // events are run so that IsOnScreen sees the new page when the caller asks next.
  void SelectPage(int page) {
    window->TabPanel2->SetSelectedPanelIndex(page - 1);
    ProcessEvents();
  }
  // The start-state test asserts the result before using it. The other callers dereference it at
  // once, so they depend on every name in the table being present in the window.
  std::shared_ptr<DesktopUIControl> Find(const char *name) { return window->FindControl(name); }
  // Each control against its parent, which the frame's own test places: an anchored edge moves
  // with the same edge of the parent, an edge that is not anchored keeps its distance to the
  // other one; a size squeezed below nothing shows as nothing.
  void CompareWithParents(const std::map<std::string, Rect> &design) {
    // design must hold a rectangle for each parent named in the table, TabPanel2 included, since
    // at() throws for a missing key.
    for (const auto &e : kControls) {
      SCOPED_TRACE(e.name);
      // The expected place comes from the control's design place and from how its parent moved
      // between its design bounds and its bounds now. At the window's smallest width
      // segCodeEditor, locked left and right, would get 197 - 248 = -51 columns, which is the case
      // that shows as nothing.
      const Rect now = layout_testing::Anchored({e.left, e.top, e.width, e.height}, e.anchors,
                                                design.at(e.parent), Find(e.parent)->Bounds());
      EXPECT_EQ(Find(e.name)->Bounds(), now);
    }
  }
  ::testing::ScopedEnv resources{"ZENTAVO_RESOURCES", ZS_SOURCE_DIR "/resources"};
  // Declared after resources, so the environment variable is set before SetUp builds the window,
  // and members being destroyed in reverse order keeps it set until the window pointer is gone.
  std::shared_ptr<winMain> window;
};

// Runs on the window before it is opened, so the bounds are those given at creation, untouched by
// any resizing.
TEST_F(WinMainPages, EveryControlHasItsKindParentPagePlaceAndStartState) {
  for (const auto &e : kControls) {
    SCOPED_TRACE(e.name);
    auto c = Find(e.name);
    // A missing control ends the test here, since everything below would dereference it. The
    // comparisons that follow are EXPECTs, so one run lists all the wrong properties of all the
    // rows, with the trace giving the control's name.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ClassName(), e.kind);
    auto parent = c->Parent();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->Name(), e.parent);
    // Checked apart from the parent's name, because a control can have the right parent and still
    // lie on the wrong page of it.
    EXPECT_EQ(EnclosingPage(*c), e.page);
    EXPECT_EQ(c->Bounds(), (Rect{e.left, e.top, e.width, e.height}));
    // All four edges are compared, so a lock too many fails just like a missing one: for "LTB" the
    // right edge has to be unlocked.
    EXPECT_EQ(c->LockLeft(), Has(e.anchors, 'L'));
    EXPECT_EQ(c->LockTop(), Has(e.anchors, 'T'));
    EXPECT_EQ(c->LockRight(), Has(e.anchors, 'R'));
    EXPECT_EQ(c->LockBottom(), Has(e.anchors, 'B'));
    EXPECT_EQ(c->TabIndex(), e.tab);
    // Visible() is the control's own flag. Whether it can be seen, with its page and its parents
    // counted in, is the matter of EachPageShowsItsOwnControlsOnlyWhileSelected.
    EXPECT_EQ(c->Visible(), e.visible);
    EXPECT_EQ(c->Enabled(), e.enabled);
    EXPECT_EQ(TextOf(*c), e.text);
    EXPECT_EQ(c->Tooltip(), e.tooltip);
  }
}

// The window's list keeps the creation order, which is also the stacking order.
TEST_F(WinMainPages, ControlsAreMadeInTheirBatchesBetweenTheirNeighbours) {
  // Maps each name to its position in the window's list. A name used twice would keep only its
  // last position. A name that is not there makes at() throw below, which googletest reports as a
  // failure of this test.
  std::map<std::string, size_t> at;
  for (size_t i = 0; i < window->ControlCount(); ++i)
    at[window->ControlAt(i)->Name()] = i;
  // Compares neighbouring rows only, which is enough to fix the order of the whole table. Controls
  // of other panes may lie between two rows, so the positions need not follow on one another.
  for (size_t i = 1; i < std::size(kControls); ++i)
    EXPECT_LT(at.at(kControls[i - 1].name), at.at(kControls[i].name)) << kControls[i].name;
  // Neighbours from the other panes that pin each group into its batch and place.
  const std::pair<const char *, const char *> kBefore[] = {
      {"TabPanel2", "lblBuildAdvisoryNotice"},
      {"lblPlatformNotAvailable", "clogo"},
      {"CodeView", "grpAvailableCordovaPlugins"},
      {"pbBuildDirectory1", "cAppSettings2"},
      {"btabServiceWorker", "lblMainApplicationSettings"},
      {"PushButton2", "consoledebugbar"},
      {"chkRefreshTabs", "lblNativeApplicationBuilder"},
      {"cmbPlatform", "cSidebarRight"},
      {"bEmulate", "pmBuildRelease"},
      // Drawn over what it covers, under its own notice and button.
      {"OutputArea", "plaFrameworksRequired"},
      {"InputField", "plaFrameworksRequired"},
      {"ppPlatformBuilds", "plaFrameworksRequired"},
      {"lblBuildAdvisoryNotice", "pbAddCustomPlugin"},
      {"cAppSettings1", "chkAppManifest"},
      {"grpAndroidDevelopment", "OutputArea"},
  };
  // These pairs only ask for earlier and later, with any number of controls in between.
  for (const auto &[earlier, later] : kBefore)
    EXPECT_LT(at.at(earlier), at.at(later)) << earlier << " before " << later;
  // Here the distance is exact: the second control has to come directly after the first, so a
  // control created between them fails the test even though the order still holds.
  EXPECT_EQ(at.at("lblBuildAdvisoryNotice"), at.at("TabPanel2") + 1);
  EXPECT_EQ(at.at("lblMainApplicationSettings"), at.at("btabServiceWorker") + 1);
  EXPECT_EQ(at.at("lblNativeApplicationBuilder"), at.at("chkRefreshTabs") + 1);
}

// Checks what the table has no column for: the rows of the choices, hints, limits, fonts and
// pictures. The window stays closed, so the language choice is still empty.
TEST_F(WinMainPages, SettingsPageChoicesFieldsAndIconStartAsDescribed) {
  auto &w = *window;
  EXPECT_EQ(w.Orientation->InitialValue(), "any\nlandscape\nlandscape-primary\n"
                                           "landscape-secondary\nnatural\nportrait\n"
                                           "portrait-primary\nportrait-secondary");
  // Rows count from 0 in the list above: any 0, landscape 1, landscape-primary 2,
  // landscape-secondary 3, natural 4, portrait 5.
  EXPECT_EQ(w.Orientation->SelectedRowIndex(), 5);
  EXPECT_EQ(w.Display->InitialValue(), "fullscreen\nstandalone\nminimal-ui\nbrowser");
  EXPECT_EQ(w.Display->SelectedRowIndex(), 0);
  // No rows and no selection, which goes with -1. The names come in when the window opens, so they
  // are checked below in the constant itself.
  EXPECT_EQ(w.Language->RowCount(), 0);
  EXPECT_EQ(w.Language->SelectedRowIndex(), -1);
  // The names the language choice gets when the window opens.
  std::string names = winMain::kLanguageNames;
  // 181 line breaks separate 182 names. Together with the check of row 181 this also shows that
  // the text has no line break at its end, because that row would then be empty.
  EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), 181);
  // Steps over i line breaks and returns the text up to the next one. For the last row find gives
  // npos, and substr cuts the oversized length at the end of the string. i has to stay within 0 to
  // 181: one more step would turn npos + 1 into 0 and give the first name again.
  auto row = [&](int i) {
    size_t from = 0;
    for (int k = 0; k < i; ++k)
      from = names.find('\n', from) + 1;
    return names.substr(from, names.find('\n', from) - from);
  };
  EXPECT_EQ(row(0), "Abkhaz");
  EXPECT_EQ(row(39), "English");
  // A name with an accented letter, so a wrong encoding of the constant shows up here.
  EXPECT_EQ(row(52), "Guaran\u00ed");
  EXPECT_EQ(row(181), "Zhuang, Chuang");
  EXPECT_EQ(w.ApplicationName->Hint(), "My App");
  EXPECT_EQ(w.ApplicationIdentifier->Hint(), "com.domain.appname");
  EXPECT_EQ(w.txtAppVersion->Hint(), "1.0.0");
  EXPECT_EQ(w.txtAppVersion->MaximumCharactersAllowed(), 16);
  // 0 stands for no limit, as TypingReachesOnlyTheEditableFields shows by typing a long text into
  // this field.
  EXPECT_EQ(w.ThemeColor->MaximumCharactersAllowed(), 0);
  EXPECT_TRUE(w.ApplicationDescription->AllowSpellChecking());
  EXPECT_FALSE(w.ApplicationDescription->AllowTabs());
  EXPECT_TRUE(w.chkMobileViewport->Value());
  EXPECT_TRUE(w.chkAppManifest->Value());
  // The icon area starts with a picture, while the full-size viewer and the three colour swatches
  // below start with none.
  ASSERT_TRUE(w.iIcon->Backdrop());
  EXPECT_FALSE(w.AppIconFullSize->Image());
  for (auto &swatch : {w.cThemeColor, w.cBackgroundColor, w.cMicrosoftTileColor})
    EXPECT_FALSE(swatch->Backdrop()) << swatch->Name();
  EXPECT_TRUE(w.grpSettings1->Bold());
  EXPECT_EQ(w.grpSettings1->FontSize(), 14);
  EXPECT_EQ(w.lblMainApplicationSettings->FontSize(), 18);
  EXPECT_TRUE(w.lblMainApplicationSettings->Bold());
  EXPECT_EQ(w.lblMainApplicationSettings->TextColor(), Color(0x80, 0x80, 0x80));
  EXPECT_EQ(w.lblMainApplicationSettings->TextAlignment(), TextAlignments::Center);
  EXPECT_TRUE(w.lblAppIconAdvisoryNotice->Multiline());
  EXPECT_EQ(w.lblAppIconAdvisoryNotice->FontSize(), 11);
  EXPECT_EQ(w.lblAppIcon->FontSize(), 14);
  EXPECT_EQ(w.lblLanguage->TextAlignment(), TextAlignments::Center);
  EXPECT_EQ(w.lblApplicationTitle->TextAlignment(), TextAlignments::Default);
  // The two check boxes of the editor page take the smaller size.
  EXPECT_EQ(w.chkRefreshTabs->FontSize(), 11);
  // 8.25 has an exact binary value, so comparing with EXPECT_EQ needs no tolerance.
  EXPECT_EQ(w.chkCaptureJavaScriptErrorsWarnings->FontSize(), 8.25);
  EXPECT_EQ(w.chkAppManifest->FontSize(), 0);
}

// Like the test before it, this reads the window before it is opened. Shown first, the
// configuration editor would already take the focus and the check of AllowFocus further down would
// fail.
TEST_F(WinMainPages, BuildPageListsEditorAndShellStartAsDescribed) {
  auto &w = *window;
  auto &available = *w.lstAvailablePlugins;
  // An ASSERT, because the rows up to index 292 are read by number below. The first and last names
  // then show that the list has not been shifted.
  ASSERT_EQ(available.RowCount(), 293);
  EXPECT_EQ(available.CellTextAt(0, 0), "aerogear-cordova-crypto");
  EXPECT_EQ(available.CellTextAt(292, 0), "urbanairship-gimbal-bridge-cordova");
  // Rows with options keep their blanks and quotes; the rows between are plain names.
  EXPECT_EQ(available.CellTextAt(37, 0),
            "cordova-plugin-admobpro --save --variable PLAY_SERVICES_VERSION=16.0.0 --variable "
            "ADMOB_APP_ID=\"__your_admob_app_id___\"");
  EXPECT_EQ(available.CellTextAt(98, 0),
            "cordova-plugin-customurlscheme --variable URL_SCHEME=mycoolapp");
  EXPECT_EQ(available.CellTextAt(116, 0),
            "cordova-plugin-facebook4 --variable APP_ID=\"123456789\" "
            "--variable APP_NAME=\"myApplication\"");
  EXPECT_EQ(available.CellTextAt(174, 0),
            "cordova-plugin-mapbox --variable ACCESS_TOKEN=your.access.token");
  // Counts the rows that contain a blank. The result has to be 4, exactly the rows 37, 98, 116 and
  // 174 checked above, so a stray blank in a plain name or options on another row would be
  // noticed.
  int withBlanks = 0;
  for (int i = 0; i < available.RowCount(); ++i) {
    std::string r = available.CellTextAt(i, 0);
    EXPECT_FALSE(r.empty()) << i;
    // The comparison gives a bool, which adds 1 for a row with a blank and 0 otherwise.
    withBlanks += r.find(' ') != std::string::npos;
  }
  EXPECT_EQ(withBlanks, 4);
  EXPECT_EQ(available.ColumnCount(), 1);
  EXPECT_FALSE(available.HasHeader());
  EXPECT_EQ(available.FontSize(), 11);
  EXPECT_EQ(w.lstPluginsInUse->RowCount(), 0);
  EXPECT_EQ(w.lstPluginsInUse->FontSize(), 0);
  // The two lists have different font sizes, 11 and 0, but their rows have to be equally high.
  EXPECT_EQ(w.lstPluginsInUse->DefaultRowHeight(), available.DefaultRowHeight());
  EXPECT_TRUE(w.chkPlatforms0->Value());
  EXPECT_TRUE(w.chkPlatforms1->Value());
  EXPECT_FALSE(w.chkPlatforms2->Value());
  // These fields are read-only, while InputField on the same page can be edited. The typing test
  // checks the same difference with real key input.
  for (auto &mirror : {w.txtBuildDirectory, w.txtAppName, w.txtReverseDomain})
    EXPECT_TRUE(mirror->ReadOnly()) << mirror->Name();
  EXPECT_FALSE(w.InputField->ReadOnly());
  EXPECT_EQ(w.txtReverseDomain->Hint(), "com.domain.appname");
  EXPECT_EQ(w.txtAppName->Hint(), "");
  EXPECT_EQ(w.InputField->FontSize(), 12);
  EXPECT_EQ(w.pbAdd->FontSize(), 24);
  EXPECT_EQ(w.pbAddCustomPlugin->FontSize(), 10);
  EXPECT_TRUE(w.lblBuildAdvisoryNotice->Italic());

  auto &out = *w.OutputArea;
  // "Idle..." has seven characters and the line break is one more, so a line break stored as two
  // characters would give 9.
  EXPECT_EQ(out.Text().size(), 8u);
  EXPECT_TRUE(out.ReadOnly());
  EXPECT_FALSE(out.HasBorder());
  EXPECT_FALSE(out.AllowStyledText());
  EXPECT_TRUE(out.AllowSpellChecking());
  EXPECT_FALSE(out.AllowTabs());
  EXPECT_EQ(out.FontName(), "Consolas");
  EXPECT_EQ(out.FontSize(), 12);
  EXPECT_EQ(out.BackgroundColor(), Color(0, 0, 0));
  EXPECT_EQ(out.TextColor(), Color(0xF5, 0xF5, 0xF5));

  // A plain white editor: grey line numbers in the system font, no autocomplete, no folding.
  auto &e = *w.codeConfigEditor;
  EXPECT_EQ(e.TabWidth(), 4);
  EXPECT_EQ(e.TextFont(), "");
  EXPECT_EQ(e.TextSize(), 0);
  EXPECT_EQ(e.LineNumbersTextFont(), "System");
  EXPECT_EQ(e.LineNumbersTextSize(), 9);
  EXPECT_FALSE(e.EnableAutocomplete);
  EXPECT_TRUE(e.AutocompleteAppliesStandardCase);
  EXPECT_FALSE(e.EnableLineFoldings());
  EXPECT_FALSE(e.DisplayDirtyLines());
  EXPECT_FALSE(e.IndentVisually());
  EXPECT_TRUE(e.ThickInsertionPoint());
  EXPECT_EQ(e.BackColor(), Color(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(e.GutterBackgroundColor(), Color(0xEE, 0xEE, 0xEE));
  EXPECT_EQ(e.LineNumbersColor(), Color(0x88, 0x88, 0x88));
  EXPECT_EQ(e.BracketHighlightColor(), Color(0xFF, 0xFF, 0x00));
  EXPECT_EQ(e.Text(), "");
  // This holds only until the window opens. The page test expects the opposite after ShowAt.
  EXPECT_FALSE(e.AllowFocus());

  auto &seg = *w.segCodeEditor;
  // Stops the test if the number differs, since both segments are read by index below. TextOf
  // gives nothing for this kind, so the captions are checked only here.
  ASSERT_EQ(seg.SegmentCount(), 2);
  EXPECT_EQ(seg.SegmentAt(0)->Caption(), "config.xml");
  EXPECT_EQ(seg.SegmentAt(1)->Caption(), "Label 1");
  EXPECT_EQ(seg.SelectedSegmentIndex(), 0);

  EXPECT_EQ(w.cmbPlatform->InitialValue(), "Select a Platform\nAndroid\niOS\nElectron");
  // The first row is the prompt rather than a platform, so nothing is chosen at the start.
  EXPECT_EQ(w.cmbPlatform->SelectedRowIndex(), 0);
  EXPECT_FALSE(w.cmbPlatform->AllowAutoComplete());
  EXPECT_EQ(w.pmBuildRelease->InitialValue(), "--debug\n--prod --release\n--nobuild");
  // Of the eight panels only the first two hold controls from the table: the signing hint on index
  // 0, the signing and bundle buttons on index 1.
  EXPECT_EQ(w.ppPlatformBuilds->PanelCount(), 8);
  EXPECT_EQ(w.ppPlatformBuilds->SelectedPanelIndex(), 0);
  EXPECT_EQ(w.plaFrameworksRequired->FillColor(), Color(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(w.plaFrameworksRequired->BorderColor(), Color(0, 0, 0));
  EXPECT_EQ(w.plaFrameworksRequired->BorderThickness(), 1);
  EXPECT_EQ(w.plaFrameworksRequired->CornerSize(), 0);
  ASSERT_TRUE(w.cReloadConfigXML->Backdrop());
  EXPECT_TRUE(w.cReloadConfigXML->AllowFocus());
  EXPECT_EQ(w.Listbox1->RowCount(), 0);
  EXPECT_EQ(w.lAdmin->TextColor(), Color(0, 0, 0));
  EXPECT_EQ(w.lAdmin->TextAlignment(), TextAlignments::Default);
}

// Takes one window through the design size, its smallest size, a larger one and back. At each stop
// every control is compared with what its anchors and its parent's bounds call for, and a few
// places are also written out in numbers to check that calculation itself.
TEST_F(WinMainPages, PlacesFollowTheParentsAtDesignMinimumAndLargerSizes) {
  // The table's places hold for this size, so the window has to have it before the parents' bounds
  // are recorded as their design.
  ShowAt(1518, 910);
  std::map<std::string, Rect> design;
  for (const auto &e : kControls) {
    design[e.name] = {e.left, e.top, e.width, e.height};
    // Needed for TabPanel2, which is a parent but has no row, so its design place can only be read
    // from the window.
    design[e.parent] = Find(e.parent)->Bounds();
  }
  // The loop above may have replaced a row's place with the bounds read from the window, for a
  // control that is itself a parent, such as grpSettings1. This second pass puts the table's
  // values back, and only TabPanel2 keeps what was read.
  for (const auto &e : kControls)
    design[e.name] = {e.left, e.top, e.width, e.height};
  CompareWithParents(design);
  // Smaller than the window allows: it stops at 1270 x 910. The width falls by 1518 - 1270 = 248
  // and the height stays, so only controls that depend on the right edge change.
  window->SetBounds(20, 20, 900, 600);
  // Waits for the size the window ends up with. ShowAt would wait for the 900 x 600 that was asked
  // for.
  ASSERT_TRUE(platform::testing::WaitForLayout(*window, 1270, 910));
  CompareWithParents(design);
  // The editor keeps its left edge and gives up the 248 columns; labels in the fixed group keep
  // their widths although both their sides are anchored.
  EXPECT_EQ(window->codeConfigEditor->Bounds(), (Rect{813, 126, 195, 755}));
  EXPECT_EQ(window->lblCordovaVersion->Width(), 288);
  EXPECT_EQ(window->lblAndroidSDKPath->Width(), 440);
  // Locked to the right edge and not to the left, the button keeps its width and moves: 1060 - 248
  // = 812.
  EXPECT_EQ(window->btnSaveConfig->Left(), 1060 - 248);
  EXPECT_EQ(window->cReloadConfigXML->Left(), 1236 - 248);
  // Not locked on the right, so the placard keeps its width at the smallest size.
  EXPECT_EQ(window->plaFrameworksRequired->Width(), 807);
  // 182 columns and 90 rows more than the design. Heights locked at top and bottom grow by 90, as
  // in 248 + 90 = 338 for the output area.
  ShowAt(1700, 1000);
  CompareWithParents(design);
  EXPECT_EQ(window->OutputArea->Bounds(), (Rect{11, 617, 480, 338}));
  // Locked at the bottom only, the field keeps its height and moves down: 866 + 90 = 956.
  EXPECT_EQ(window->InputField->Top(), 956);
  EXPECT_EQ(window->plaFrameworksRequired->Bounds(), (Rect{5, 604, 807, 375}));
  EXPECT_EQ(window->cAppSettings1->Height(), 874);
  EXPECT_EQ(window->grpSettings1->Bounds(), (Rect{14, 126, 414, 340}));
  EXPECT_EQ(window->cSidebarLeft->Bounds(), (Rect{236, 91, 9, 889}));
  // Locked on all four sides, yet unchanged, because its group is locked only left and top and
  // does not grow.
  EXPECT_EQ(window->lstAvailablePlugins->Bounds(), (Rect{18, 299, 335, 283}));
  // Back to the design size, where every place has to be the original one again. This would fail
  // if resizing left small shifts behind or if a control squeezed to nothing did not regain its
  // size.
  ShowAt(1518, 910);
  CompareWithParents(design);
}

// Looks a control up by name, for the loops over the table and over lists of names. The name has
// to exist, since the result is dereferenced directly.
bool OnScreen(winMain &w, const char *name) {
  return IsOnScreen(*w.FindControl(name));
}

// Goes through the four pages in turn on one open window. The steps build on each other: the inner
// panel's page and the hidden placard stay as earlier steps left them.
TEST_F(WinMainPages, EachPageShowsItsOwnControlsOnlyWhileSelected) {
  // No page is selected here, so this also checks that the window opens on page 1.
  ShowAt(1518, 910);
  auto &w = *window;
  // Page 1: none of these, only the left strip.
  EXPECT_TRUE(IsOnScreen(*w.cSidebarLeft));
  for (const auto &e : kControls) {
    // Made into a std::string so that the characters are compared and not the addresses of two
    // literals.
    if (std::string(e.name) != "cSidebarLeft") {
      EXPECT_FALSE(OnScreen(w, e.name)) << e.name;
    }
  }

  SelectPage(2);
  for (const auto &e : kControls) {
    // Two buttons inside ppPlatformBuilds also have page 2, but that is the inner panel's page,
    // and they lie on page 3 of the window. The parent's name keeps them out.
    bool onPage2 = e.page == 2 && std::string(e.parent) != "ppPlatformBuilds";
    // The control's own flag is enough on this page because none of its groups or canvases is
    // hidden. Page 3 has a hidden group, so the same formula would be wrong there.
    EXPECT_EQ(OnScreen(w, e.name), onPage2 && e.visible) << e.name;
  }
  EXPECT_FALSE(IsOnScreen(*w.AppIconFullSize));

  SelectPage(3);
  // Counts the controls on screen among thirty names, a bool adding 1 for each.
  int shown = 0;
  for (const char *name : {"lblBuildAdvisoryNotice",
                           "lblPlatformNotAvailable",
                           "grpAvailableCordovaPlugins",
                           "lstAvailablePlugins",
                           "txtBuildDirectory",
                           "lblNativeBuildDirectory",
                           "grpPlugins",
                           "lstPluginsInUse",
                           "InputField",
                           "pbAdmin_AddPlugins",
                           "lblApplicationIdentifier",
                           "lblApplicationBuildName",
                           "txtAppName",
                           "txtReverseDomain",
                           "PushButton1",
                           "pbPreCompileProject",
                           "pbAdd",
                           "pbRemove",
                           "grpDevices",
                           "chkPlatforms0",
                           "chkPlatforms1",
                           "chkPlatforms2",
                           "grpAndroidDevelopment",
                           "lblCordovaVersion",
                           "lblAndroidSDKPath",
                           "OutputArea",
                           "codeConfigEditor",
                           "segCodeEditor",
                           "PushButton2",
                           "lblNativeApplicationBuilder"})
    shown += OnScreen(w, name);
  // Seven of the thirty are missing: five hidden themselves, one of them grpAndroidDevelopment,
  // and the two labels inside that group. Controls that the placard covers, such as PushButton1
  // and OutputArea, count as on screen, because being covered is not the same as being hidden.
  EXPECT_EQ(shown, 23);
  EXPECT_FALSE(IsOnScreen(*w.lblCordovaVersion)); // shown itself, in a hidden group
  EXPECT_TRUE(IsOnScreen(*w.plaFrameworksRequired));
  EXPECT_TRUE(IsOnScreen(*w.cmdInstallBaseNecessities));
  // The add button is on screen but starts disabled, while the button for custom plugins can be
  // used at once.
  EXPECT_FALSE(w.pbAdd->EnabledInWindow());
  EXPECT_TRUE(w.pbAddCustomPlugin->EnabledInWindow());
  // The signing hint and the Android page's buttons take turns in the same place; the bundle
  // button stays hidden on its page.
  EXPECT_TRUE(IsOnScreen(*w.lblPlatformNotAvailable1));
  EXPECT_FALSE(IsOnScreen(*w.btnSignAPKAAB));
  // Index 1 is the page that the table calls 2.
  w.ppPlatformBuilds->SetSelectedPanelIndex(1);
  ProcessEvents();
  EXPECT_FALSE(IsOnScreen(*w.lblPlatformNotAvailable1));
  EXPECT_TRUE(IsOnScreen(*w.btnSignAPKAAB));
  EXPECT_FALSE(IsOnScreen(*w.pbBundleApp));
  // A page with none of the table's controls, so both the hint and the signing button have to be
  // gone.
  w.ppPlatformBuilds->SetSelectedPanelIndex(2);
  ProcessEvents();
  EXPECT_FALSE(IsOnScreen(*w.lblPlatformNotAvailable1) || IsOnScreen(*w.btnSignAPKAAB));
  // Hiding the placard leaves what lies under it; its notice and button go with it.
  w.plaFrameworksRequired->SetVisible(false);
  ProcessEvents();
  EXPECT_FALSE(IsOnScreen(*w.cmdInstallBaseNecessities));
  EXPECT_TRUE(IsOnScreen(*w.OutputArea));

  // Made not to take the focus, the configuration editor takes it once the window has opened.
  EXPECT_TRUE(w.codeConfigEditor->AllowFocus());

  // The placard is still hidden from the step above, which does not matter here since it belongs
  // to page 3.
  SelectPage(4);
  EXPECT_TRUE(IsOnScreen(*w.btnLocalizer));
  EXPECT_TRUE(IsOnScreen(*w.btnWinHelper));
  EXPECT_TRUE(IsOnScreen(*w.lAdmin));
  EXPECT_FALSE(IsOnScreen(*w.Listbox1));
  EXPECT_FALSE(IsOnScreen(*w.OutputArea));
  EXPECT_FALSE(IsOnScreen(*w.cSidebarLeft));
}

// Sends key input to fields on two pages and compares the texts, so the read-only flags and the
// length limit are checked by what they do and not only by their values.
TEST_F(WinMainPages, TypingReachesOnlyTheEditableFields) {
  ShowAt(1518, 910);
  auto &w = *window;
  SelectPage(3);
  // The placard reaches from 604 down to 889 and so covers InputField at 866 and the output area.
  // It is hidden before anything is typed into them.
  w.plaFrameworksRequired->SetVisible(false);
  ProcessEvents();
  platform::testing::TypeText(*w.InputField, "ls");
  EXPECT_EQ(w.InputField->Text(), "ls");
  // Both fields start empty, so an empty text afterwards shows that the key was refused.
  for (auto &mirror : {w.txtAppName, w.txtBuildDirectory}) {
    platform::testing::TypeText(*mirror, "x");
    EXPECT_EQ(mirror->Text(), "") << mirror->Name();
  }
  platform::testing::TypeText(*w.OutputArea, "x");
  EXPECT_EQ(w.OutputArea->Text(), "Idle...\n");
  SelectPage(2);
  // Emptied first, because the "1.0.0" it starts with would take up five of the sixteen
  // characters.
  w.txtAppVersion->SetText("");
  // Nineteen characters are typed and sixteen are kept: "1.2.3-beta." makes eleven, then five of
  // the eight digits fit and "901" is dropped.
  platform::testing::TypeText(*w.txtAppVersion, "1.2.3-beta.45678901");
  EXPECT_EQ(w.txtAppVersion->Text(), "1.2.3-beta.45678");
  // A colour field takes any text; only the version has a limit.
  w.ThemeColor->SetText("");
  // Also nineteen characters, more than the version field would take, and not a colour, so neither
  // a limit nor a check of the content gets in the way.
  platform::testing::TypeText(*w.ThemeColor, "not a colour at all");
  EXPECT_EQ(w.ThemeColor->Text(), "not a colour at all");
}

// Checks the labels of page 2 at the design size with the fonts really in use. A longer caption or
// a larger font that no longer fits its box fails here.
TEST_F(WinMainPages, TheSettingsPageLabelsShowTheirWholeTextsInTheirBoxes) {
  ShowAt(1518, 910);
  SelectPage(2);
  ::testing::RunLoopFor(100);
  int labels = 0;
  for (const auto &e : kControls) {
    // Leaves out hidden labels and other kinds. The inner panel's page 2 holds only buttons, so
    // the page number needs no check of the parent here.
    if (e.page != 2 || std::string(e.kind) != "Label" || !e.visible)
      continue;
    auto label = std::dynamic_pointer_cast<Label>(Find(e.name));
    ASSERT_TRUE(label) << e.name;
    // Read together with the next check: a label that widened itself to fit its text would pass
    // that one but run into its neighbours.
    EXPECT_EQ(label->Width(), e.width) << e.name << ": the box stays as designed";
    EXPECT_FALSE(label->TextIsCut()) << e.name << " \"" << label->Text() << "\"";
    ++labels;
  }
  // Keeps the test from passing without having looked at anything, should the filter above ever
  // match no row. At present fifteen labels get through it.
  EXPECT_GE(labels, 3);
}

// Writes pictures for a person to look at. Nothing is compared with a stored picture: the test
// fails only if a picture cannot be taken or if one of the four page pictures has the wrong width.
TEST_F(WinMainPages, ScreenshotsOfThePages) {
  ShowAt(1518, 910);
  ::testing::RunLoopFor(300);
  for (int page : {1, 2, 3, 4}) {
    SelectPage(page);
    ::testing::RunLoopFor(300);
    auto shot = platform::testing::WindowShot(*window);
    ASSERT_TRUE(shot);
    // The picture has to be as wide as the window, one pixel per unit, with no scaling and no
    // extra border.
    EXPECT_EQ(shot->Width(), 1518);
    shot->Save(::testing::InBuildFolder("winMain-pages-" + std::to_string(page) + ".png"));
  }
  // The build page without the placard, as once the build tools are found.
  SelectPage(3);
  // Stays hidden for the rest of the test, which does not affect the last picture, taken of page
  // 2.
  window->plaFrameworksRequired->SetVisible(false);
  ::testing::RunLoopFor(300);
  auto shot = platform::testing::WindowShot(*window);
  ASSERT_TRUE(shot);
  shot->Save(::testing::InBuildFolder("winMain-pages-3-tools-found.png"));
  // The settings page in the dark appearance: the colours set in code stay as they are.
  platform::testing::PreferDarkTheme(true);
  // Selected after the switch to dark, and the loop runs on before the picture is taken, so the
  // page has time to be drawn in the new theme. TearDown switches the theme back.
  SelectPage(2);
  ::testing::RunLoopFor(300);
  auto dark = platform::testing::WindowShot(*window);
  ASSERT_TRUE(dark);
  dark->Save(::testing::InBuildFolder("winMain-pages-2-dark.png"));
}

} // namespace
