// The window's frame and the order in which its controls are made.
#include "chrome/MainMenuBar.h"
#include "mainwindow/layout/LayoutSupport.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/Controls.h"
#include "platform/gui/PagePanel.h"
#include "project/QRVAutoDatabaseSQLite.h"

using mainwindow_layout::Hex;

// Builds the whole main window in three steps: the window's own properties, then its controls in
// nine batches, then an optional hook that receives the finished window. The batch order matters
// because a control is given its parent's member pointer at the moment it is made, and a parent
// that is still null would place the control directly in the window. For example, batch 3 makes
// grpPlugins and batch 4 puts lstPluginsInUse into it. The hook runs only if ResourcesPaneWiring
// has been set.
winMain::winMain() {
  Layout();
  CreateControls();
  if (ResourcesPaneWiring)
    ResourcesPaneWiring(*this);
}

winMain::~winMain() = default;

void winMain::Layout() {
  SetBackgroundColor(Hex(0xF5F5F5));
  // The application's one menu bar, shared with every other document window.
  SetMenuBar(::MainMenuBar());
  SetWidth(1518);
  SetHeight(910);
  // From the opening width of 1518 the window can lose 248 pixels, but the minimum height equals
  // the opening height of 910, so vertically it can only grow.
  SetMinimumWidth(1270);
  SetMinimumHeight(910);
  SetMaximumWidth(32000);
  SetMaximumHeight(32000);
  SetType(Types::Document);
  SetTitle("Zentavo Studio");
  SetHasCloseButton(true);
  SetHasMaximizeButton(true);
  SetHasMinimizeButton(true);
  SetHasFullScreenButton(false);
  SetResizeable(true);
  SetFullScreen(false);
  SetPlacement(Placements::Default);
  // The window stays hidden while the constructor adds its controls; showing it is a separate step
  // after construction.
  SetVisible(false);
  // The colour stays stored; opening the window draws it outside dark mode.
  SetHasBackgroundColor(false);
}

void winMain::CreateControls() {
  CreateControls0();
  CreateControls1();
  CreateControls2();
  CreateControls3();
  CreateControls4();
  CreateControls5();
  CreateControls6();
  CreateControls7();
  CreateControls8();
}

void winMain::CreateControls1() {
  CreateEditorToolbar();
  CreateMainPagePanel();
  CreateBuildPageNotices();
  CreateCodeEditorHolderFrame();
}

void winMain::CreateControls2() {
  CreateCodeEditor();
  CreateAvailablePluginsGroup();
  CreateToolboxBar();
  CreateSidebarLeft();
  CreateAppSettingsDetails();
}

void winMain::CreateControls3() {
  CreateAppSettingsChoicesAndIcon();
  CreateServiceWorkerPage();
  CreateAppSettingsTitle();
  CreateBuildPageFolderAndPluginsGroup();
}

void winMain::CreateControls4() {
  CreateBuildPageProjectAndShell();
  CreateConsoleBar();
  CreateEmulatorPane();
}

void winMain::CreateControls5() {
  CreateEmulatorPaneContents();
  CreateBuildPageHeading();
  CreateResourcesPanel();
}

void winMain::CreateControls6() {
  CreateColorCopyButtons();
  CreateRunControls();
  CreateSidebarRight();
  CreateBuildControls();
  CreateAppManifestOption();
  CreateSigningPanel();
  CreateMaintenanceTools();
  CreateToolboxList();
  CreateConfigFileButtons();
  CreateMaintenanceHelperAndTitle();
  CreateResourcesSwitch();
  CreateFrameworksPlacard();
  CreateDebugAndCSSPad();
}
