#pragma once
// The studio's one document window. One class over several files by concern: the layout folder
// builds the frame and every control (Layout, CreateControls and one method per construction
// batch); the shell and the panes add the handlers as they come.
#include <memory>
#include <string>

#include "platform/gui/DesktopWindow.h"

namespace platform {
class BevelButton;
class Canvas;
class CheckBox;
class DesktopUIControl;
class Label;
class ListBox;
class PagePanel;
class PopupMenu;
class Separator;
class ScrollBar;
class SegmentedButton;
class TextArea;
class TextField;
} // namespace platform
class BlueButton;
class CodeEditField;
class QRVAdvancedCanvas;
class QRVAutoDatabaseSQLite;

// The kinds the settings, native build, maintenance and resources pages, the toolbox, the status
// bar, the top toolbar and the server add.
namespace platform {
class ComboBox;
class DesktopColorPicker;
class DisclosureTriangle;
class FolderItem;
class GroupBox;
class HTMLViewer;
class ImageViewer;
class ProgressBar;
class PushButton;
class Rectangle;
class SearchField;
class Thread;
class Timer;
} // namespace platform
class DevServerControls;
class HTTPServer;
class QRVLibraryListbox;
class SimColorSlider;
class ResourcesPane;

class winMain : public platform::DesktopWindow {
public:
  // Built hidden: the frame, then every control in its start state.
  winMain();
  ~winMain() override;

  // The frame step and the control step; the constructor runs them once, in this order.
  void Layout();
  void CreateControls();

  // The non-visual settings binder.
  std::shared_ptr<QRVAutoDatabaseSQLite> QRVSettingsDB;

  // The work area and the views side panel.
  std::shared_ptr<platform::Canvas> cMainContainer, cSidePanel, SimActBar5, SimActBar6,
      SideSplitter;
  std::shared_ptr<platform::Label> lblViews, lblViewName, lblViewType, lblElements;
  std::shared_ptr<platform::BevelButton> cmdApplicationView, cmdServiceworker, cmdAddNewView,
      cmdRemoveView, cmdRefreshPageControls, btpInfo0, btpInfo1, btpInfo2, btpInfo3;
  std::shared_ptr<platform::TextField> txtViewName;
  std::shared_ptr<platform::PopupMenu> pmViewType;
  std::shared_ptr<platform::PagePanel> tpInfo;
  std::shared_ptr<platform::ListBox> lbObjects, lstMethods, lstMethodsAll, lstProperties, lstViews;

  // The editor column and its toolbar.
  std::shared_ptr<platform::Canvas> cEditorParent, mnuBack, mnuBar, cReloadApplicationSource, bFire;
  std::shared_ptr<platform::Label> lblCastLocation;
  std::shared_ptr<platform::BevelButton> bLink, bImage, bHorizontalRule, bBulletList,
      bEnumeratedList, bBreak, bParagraph, bNBSP, bScriptInsert, bComments, bNBSP1, bCordova,
      bInsertCenter, bAICompletion, bFormatHTML;
  std::shared_ptr<platform::Separator> Separator6, Separator5;
  std::shared_ptr<platform::PopupMenu> pmFilters, pmCastLocation;

  // The main page panel and the code editor area of its first page.
  std::shared_ptr<platform::PagePanel> TabPanel2;
  std::shared_ptr<platform::Canvas> clogo, HTMLProjectViewer, cEditorHolder, cSidebarLeft, cCorner,
      cColorHoverCode;
  std::shared_ptr<platform::ScrollBar> sbVert, sbHoriz;
  std::shared_ptr<CodeEditField> txtCode;
  std::shared_ptr<QRVAdvancedCanvas> CodeView;

  // The console bar over the editor's lower part, the emulator pane and the side bar between.
  std::shared_ptr<platform::Canvas> consoledebugbar, cConsoleCloseButton, cConsoleClearLog,
      cCommander, cAppEmulator, cStatusBarEmulator, cSidebarRight;
  std::shared_ptr<platform::Label> lblJavaScriptConsole, lblAppTitle, lblHelper;
  std::shared_ptr<platform::CheckBox> chkCaptureJavaScriptErrorsWarnings, chkRefreshTabs;
  // The preview viewer's place: an empty control of the viewer's size until the viewer comes.
  std::shared_ptr<platform::Canvas> AppViewer;
  std::shared_ptr<BlueButton> bEmulate;

  // The service-worker half of the settings page.
  std::shared_ptr<platform::Canvas> cAppSettings2;
  std::shared_ptr<platform::PagePanel> tabServiceWorker;
  std::shared_ptr<platform::TextArea> Service_Worker, Service_Worker_External;
  std::shared_ptr<platform::CheckBox> chkServiceWorker;
  std::shared_ptr<platform::BevelButton> btnSW1;
  std::shared_ptr<platform::Label> lblServiceWorker;
  std::shared_ptr<platform::TextField> ServiceWorkerType;
  std::shared_ptr<platform::SegmentedButton> btabServiceWorker;
  // The scripts a new project starts with (placeholders "<!--AppVersion-->", "<!--AppName-->").
  static const char *const kServiceWorkerScript;
  static const char *const kServiceWorkerClientScript;

  // The application settings page, the native build page and the maintenance page.
  std::shared_ptr<platform::Canvas> cAppSettings1, cBackgroundColor, cMicrosoftTileColor,
      cThemeColor, iIcon, cReloadConfigXML;
  std::shared_ptr<platform::GroupBox> grpSettings1, grpAvailableCordovaPlugins, grpPlugins,
      grpDevices, grpAndroidDevelopment;
  std::shared_ptr<platform::TextArea> ApplicationDescription, OutputArea;
  std::shared_ptr<platform::TextField> ApplicationName, tBackgroundColor, ThemeColor,
      ApplicationIdentifier, MicrosoftTileColor, ApplicationTitle, NativeBuildDirectory,
      txtAppVersion, txtBuildDirectory, InputField, txtAppName, txtReverseDomain;
  std::shared_ptr<platform::Label> lblApplicationDescription, lblApplicationNameSetting,
      lblDefaultBackgroundThemeColor, lblThemeStatusBarColor, lblDisplayOrientation,
      lblApplicationIdentifierSetting, lblMicrosoftTileColor, lblDisplayType, lblLanguage,
      lblApplicationTitle, lblApplicationBuildDirectory, lblApplicationVersion,
      lblAppIconAdvisoryNotice, lblAppIcon, lblMainApplicationSettings, lblBuildAdvisoryNotice,
      lblPlatformNotAvailable, lblNativeBuildDirectory, lblApplicationIdentifier,
      lblApplicationBuildName, lblCordovaVersion, lblAndroidSDKPath, lblNativeApplicationBuilder,
      lblPlatformNotAvailable1, lblRequiredDependencies, lAdmin;
  std::shared_ptr<platform::PopupMenu> Orientation, Display, Language, pmBuildRelease;
  std::shared_ptr<platform::PushButton> pbBuildDirectory, pbBuildDirectory1, pbAdmin_AddPlugins,
      PushButton1, pbPreCompileProject, pbAdd, pbRemove, PushButton2, pbAddCustomPlugin,
      pbRunApp, pbBuildApp, pbSimulator, btnSignAPKAAB, pbBundleApp, btnSaveConfig,
      cmdInstallBaseNecessities, btnLocalizer, btnWinHelper;
  std::shared_ptr<platform::CheckBox> chkMobileViewport, chkAppManifest, chkPlatforms0,
      chkPlatforms1, chkPlatforms2;
  std::shared_ptr<platform::ImageViewer> AppIconFullSize;
  std::shared_ptr<platform::ListBox> lstAvailablePlugins, lstPluginsInUse, Listbox1;
  std::shared_ptr<CodeEditField> codeConfigEditor;
  std::shared_ptr<platform::SegmentedButton> segCodeEditor;
  std::shared_ptr<platform::ComboBox> cmbPlatform;
  std::shared_ptr<platform::PagePanel> ppPlatformBuilds;
  std::shared_ptr<platform::Rectangle> plaFrameworksRequired;
  // The rows the language choice is filled with when the window opens ("English" at 39), and the
  // plug-ins offered for a native project at start; each row is one line.
  static const char *const kLanguageNames;
  static const char *const kAvailablePlugins;
  // The resources pane, the toolbox and CSS pad, the status bar, the top toolbar, the reference
  // links, the server pop-over and their members.
  std::shared_ptr<platform::PagePanel> tpanResources;
  std::shared_ptr<platform::SegmentedButton> segToolsPanel;
  std::shared_ptr<platform::BevelButton> cmdLoadControls, cmdAddTool, cmdRefreshLibraries,
      cmdAddColorToUserProfile, cmdRemoveAsset, cmdBrowseforAsset, cmdControlToolbox_refresh;
  std::shared_ptr<platform::ListBox> lstLibraries, lstUserColors, tvAssets, LbControls, lstCSSRules;
  std::shared_ptr<platform::TextField> txtColor, txtAssetName, txtG, txtB, txtR;
  std::shared_ptr<SimColorSlider> simBlue, simGreen, simRed;
  std::shared_ptr<platform::Canvas> cPicker, cColorGrabber, cColorWheel1, cCopyColorCode,
      cCopyColorCode1;
  std::shared_ptr<QRVLibraryListbox> QRVLibraryListbox1;
  std::shared_ptr<platform::Label> lblProjectAssets, lblAvailableLibraries, lblToolbox,
      lblToolboxCount;
  std::shared_ptr<platform::HTMLViewer> hImageWell;
  std::shared_ptr<platform::Canvas> SimActBar7, cssHelperPad;
  std::shared_ptr<platform::TextArea> txtDebug;
  std::shared_ptr<platform::SearchField> searchCSS;
  // The status bar.
  std::shared_ptr<platform::Canvas> SimActBar2, bDebug, bDebug1, bAdminInterface;
  std::shared_ptr<platform::ProgressBar> pProgress;
  std::shared_ptr<platform::Label> lStatus;
  // The top toolbar and the page switches.
  std::shared_ptr<platform::Canvas> SimActBar3, cOpenProject, cSaveProjectAs, cNewProject,
      cSaveProject, cServerState, cLoadFromLocalServerAndroid, cLoadFromLocalServerApple,
      cLoadFromLocalServer, cSaveAppAsSingleInterface, cPhoneViewer, ciHolder,
      cSaveAppAsSingleInterface2, cSaveAppAsSingleInterface1, cSaveAppAsSingleInterface3;
  std::shared_ptr<platform::Separator> Separator2, Separator4, Separator7;
  std::shared_ptr<platform::DisclosureTriangle> DisclosureTriangle1;
  // The reference-link placard and its twelve links.
  std::shared_ptr<platform::Rectangle> Placard1;
  std::shared_ptr<platform::Canvas> cStripeAPI, cStellarAPI, cWeb3JS, cMozillaAPI1, cChromeAPIs,
      cFontAwesome, cPayPalAPI, cPiNetworkDevAppSandbox, cCNDJSLibraries, cMozillaAPI, cRegEXr,
      cOnsenAPI;
  // The grey cover of the views side panel and the development server's pop-over.
  std::shared_ptr<platform::Rectangle> Rectangle1, ppServer;
  std::shared_ptr<platform::Canvas> SimActBar8, Canvas5, cStartStop;
  std::shared_ptr<platform::Separator> Separator3;
  std::shared_ptr<platform::Label> lblStatus, ServerURL, lblDevServerAccessibility;
  std::shared_ptr<platform::PagePanel> ServerPanel;
  // The non-visual members of the last two batches.
  std::shared_ptr<platform::Timer> ShellTimer;
  std::shared_ptr<platform::Thread> thVersions;
  std::shared_ptr<platform::DesktopColorPicker> ColorPicker1, ThemeSettingColorPicker,
      BackgroundSettingColorPicker, TitleSettingColorPicker;
  std::shared_ptr<HTTPServer> BuiltInServer;
  // What the server's controls do (start, stop, state, the browser buttons).
  std::shared_ptr<DevServerControls> ServerControls;
  // The status line and its progress bar: percent 0 hides the bar, any other value shows it.
  void SetStatus(const std::string &text, int percent);
  // The build shell's watch: ShellTimer calls it every 250 ms from construction on; the native
  // build sets it once it has a shell (unset, the tick does nothing).
  std::function<void()> ShellWatch;
  void ShellTimer_Action();
  // The address a reference-link canvas opens: the setting of that name in the section
  // "ReferenceLinks" of the studio's settings, or the address the studio ships with.
  static std::string ReferenceLinkAddress(const platform::FolderItem &dataFolder,
                                          const std::string &linkName);
  // Opens a link's address (as set in dataFolder) in the desktop browser; only http and https
  // addresses go out. A press on a link passes the running studio's data folder.
  void OpenReferenceLink(const std::string &linkName, const platform::FolderItem &dataFolder);
  // The resources pane (mainwindow_resources): its handlers and catalogues, and the colour tool
  // the colour grabber writes into. The constructor runs ResourcesPaneWiring when that library
  // has set it (InstallResourcesPane), so the layout links without the pane.
  std::shared_ptr<ResourcesPane> Resources;
  void WireResourcesPane();
  static void (*ResourcesPaneWiring)(winMain &);

private:
  void CreateControls0();
  void CreateControls1();
  void CreateControls2();
  void CreateControls3();
  void CreateControls4();
  void CreateControls5();
  void CreateControls6();
  // The pane builders the batches call, in creation order.
  void CreateEditorToolbar();
  void CreateMainPagePanel();
  void CreateCodeEditorHolderFrame();
  void CreateCodeEditor();
  void CreateConsoleBar();
  void CreateEmulatorPane();
  void CreateEmulatorPaneContents();
  void CreateSidebarRight();
  void CreateServiceWorkerPage();

  // The application settings page, the native build page, the maintenance page and the editor
  // page's left strip, in creation order.
  void CreateBuildPageNotices();
  void CreateAvailablePluginsGroup();
  void CreateSidebarLeft();
  void CreateAppSettingsDetails();
  void CreateAppSettingsChoicesAndIcon();
  void CreateAppSettingsTitle();
  void CreateBuildPageFolderAndPluginsGroup();
  void CreateBuildPageProjectAndShell();
  void CreateBuildPageHeading();
  void CreateRunControls();
  void CreateBuildControls();
  void CreateAppManifestOption();
  void CreateSigningPanel();
  void CreateMaintenanceTools();
  void CreateConfigFileButtons();
  void CreateMaintenanceHelperAndTitle();
  void CreateFrameworksPlacard();
  // The resources pane, the toolbox and CSS pad, the status bar, the toolbar, links and server.
  void CreateControls7();
  void CreateControls8();
  void CreateToolboxBar();
  void CreateResourcesPanel();
  void CreateColorCopyButtons();
  void CreateToolboxList();
  void CreateResourcesSwitch();
  void CreateDebugAndCSSPad();
  void CreateStatusBar();
  void CreateTopToolbar();
  void CreatePageSwitches();
  void CreateLinkPlacard();
  void CreateLinks();
  void CreateServerPopover();
  void CreateServerAndPickers();
  void WireToolbarAndServer();
};
