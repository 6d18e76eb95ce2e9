#pragma once
// The studio's one document window. One class over several files by concern: the layout folder
// builds the frame and every control (Layout, CreateControls and one method per construction
// batch); the shell and the panes add the handlers as they come.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/shell/ShellTypes.h"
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

// The generated web app and the preview.
class AppSettingsPage;
class ConsolePane;
class EmulatorPane;
class PreviewViewers;
class ProjectModel;
class QRVAdvancedHTMLViewer;
class WebAppGenerator;
class WebAppPublisher;
struct WebAppSettings;
struct WebAppSources;

class winMain : public platform::DesktopWindow {
public:
  // Built hidden: the frame, then every control in its start state.
  winMain();
  ~winMain() override;

  // Parts built in libraries above the window's (the preview and settings page, the resources
  // pane, the native build page) wire themselves in as each window is made, once installed.
  using PartWiring = void (*)(winMain &);
  static void AddPartWiring(PartWiring wire);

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
      PushButton1, pbPreCompileProject, pbAdd, pbRemove, PushButton2, pbAddCustomPlugin, pbRunApp,
      pbBuildApp, pbSimulator, btnSignAPKAAB, pbBundleApp, btnSaveConfig, cmdInstallBaseNecessities,
      btnLocalizer, btnWinHelper;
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
  // The views list, the code-part tabs and the inspector (bound by ViewsPane::Attach).
  std::shared_ptr<class ViewsPane> ViewsPaneHandlers;
  // The window shell: its shared state, events, menus, update check, languages, side bar, file
  // and status utilities and idle detector (src/mainwindow/shell). Made through winMain().
  std::string OldControl, NewControl;
  // The part of the selected view the editor shows: "_Code", "_Scripts", "_CSS" ("": none).
  std::string CodeTypeFlag = "_Code";
  // What the Add Element dialog handed back last: the name ("": none) and the properties in the
  // dialog's row order (names unique without regard to case).
  std::string CreateControlName;
  std::vector<std::pair<std::string, std::string>> CreateControlProps;
  std::shared_ptr<PrefixTrie> MyAutoComplete;
  std::vector<std::string> defaultlibraries;
  bool captureJavaScriptErrors = true, PhoneEmulatorOpen = false, TabletEmulatorOpen = false;
  bool IsSecure = false;
  int64_t AlteredPropertyIDX = -1;
  bool Tabpressed = false;
  std::shared_ptr<platform::Shell> InteractiveShell;
  bool BuildCordova = false, debugShowing = false, IsSecureDebug = false;
  std::string buildProjectConfigXML, buildProjectAndroidXML, buildProjectInfoPlist;
  // What the tool-version probe found (empty until it reports).
  std::string AndroidPath, CordovaVersion;
  bool canQuit = false;
  std::vector<std::string> recentlistlanguage;
  std::shared_ptr<KQLocalization> KQLocalize;
  // Run after a language switch has written the controls' design captions again: each puts back
  // a live value (a count, a state) in the new language.
  std::vector<std::function<void()>> LanguageApplied;
  std::shared_ptr<platform::CIMap<std::string>> AssetHolderDictionary;
  std::string CodeKey;
  int64_t CodeSelectionStart = 0, CodeSelectionFinish = 0;
  std::string CodeSelectionData, AICodeLang = "HTML";
  int64_t AILoopCount = 1;
  // The open project (views, libraries, assets, settings), its recent list and its commands,
  // which keep the file, the unsaved-changes flag and the title.
  std::shared_ptr<ProjectModel> Project;
  std::shared_ptr<RecentProjects> Recent;
  std::shared_ptr<ProjectCommands> Commands;
  // Makes the open project and its commands (the window's opening does; so can a test).
  void WireProjectCommands();
  // The reset to an empty project beyond the model: the filter, the console, the other parts'
  // resets (ShellHooks::ClearWindow; reload also reloads the catalogues), the service-worker
  // template, the editor's Cordova and AI buttons.
  void ClearWindow(bool reload);
  // The reset's part for the preview and the settings page, once the binder has cleared its
  // controls (set by the preview's wiring): an empty console and preview page, the new
  // project's settings and icon.
  std::function<void()> ResetPreviewAndSettings;
  UserViewsDictionary &UserViews();
  bool IsDirty() const;
  void SetIsDirty(bool dirty);
  platform::FolderItem projectPath() const;
  bool LoadingApp() const;
  bool FirstOpen() const;
  // The non-visual members by name (ShellTimer, thVersions, MorrinIdler1, Timer1, ColorPicker1,
  // BuiltInServer and the three settings pickers), registered as the window opens; nullptr for
  // a name none has, or a member of another class.
  template <class T> std::shared_ptr<T> Member(const std::string &name) const {
    auto found = members_.find(name);
    return found == members_.end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
  }
  // The idle detector and the timer that would drive it (created off; nothing switches it on).
  std::shared_ptr<MorrinIdler> MorrinIdler1;
  std::shared_ptr<platform::Timer> Timer1;
  void MorrinIdler1_SystemIdle(MorrinIdler &sender, bool idle);
  void Timer1_Action();

  // Window events.
  void Event_Opening();
  bool Event_CancelClosing(bool appQuitting);
  void Event_Closing();
  void Event_Resizing();
  void Event_Resized();
  // Whether the window handles the event of that name (letter case ignored): the five above.
  bool IsEventImplemented(const std::string &eventName) const;
  // The centring rules of the resize events, on the controls that exist.
  void ApplyResizeRules();

  // Menus: an item of the menu bar by name (nullptr: none), and the commands bound to them.
  std::shared_ptr<platform::DesktopMenuItem> MenuItem(const std::string &name) const;
  std::shared_ptr<platform::DesktopMenuItem> mnuLanguage() const;
  std::shared_ptr<platform::DesktopMenuItem> FileOpenRecent() const;
  void AddMenuHandlers();
  bool FileQuit_Action();
  bool AboutMenu_Action();
  bool EditClear_Action();
  bool EditCut_Action();
  bool EditPaste_Action();
  bool EditSelectAll_Action();
  bool EditUndo_Action();
  bool EditCopy_Action();
  bool EditFindReplace_Action();
  bool FileNewProject_Action();
  bool FileOpen_Action();
  bool FileSave_Action();
  bool FileSaveAs_Action();
  bool ToolsMinifier_Action();
  bool ToolsCSSMiniferJavaScriptObfuscator_Action();
  bool ToolsFontAwesomeCheatsheet_Action();
  bool FileOpenRecent_Action();
  bool HelpZentavoForums_Action();
  bool HelpAboutCheckforUpdates_Action();
  bool ToolsGenerateAndroidKeyStore_Action();
  bool ToolsLanguageLocalizer_Action();
  bool HelpAboutFileBugReportFeatureRequest_Action();
  bool mnuPlatformDependencies_Action();
  bool ToolsVersionTracking_Action();
  bool ToolsForum_Action();

  // The update check and the language menu.
  bool UpdateAvailable(const std::string &currentVersion, const std::string &offeredVersion);
  bool UpdateCheckRunning() const;
  void LoadLanguages();
  void LoadRecentList();

  // File and status utilities.
  // False when nothing was written (no file, or a failure the user has been told of).
  [[nodiscard]] bool WriteToFile(const platform::FolderItem &file, const std::string &text);
  void AppendToFile(const platform::FolderItem &file, const std::string &text);
  std::string FastLoadFile(const platform::FolderItem &file);
  bool AskToDeleteItem();
  static std::shared_ptr<platform::Picture>
  ThumbnailImage(const std::shared_ptr<platform::Picture> &source, int64_t size);
  std::string LocalizeString(const std::string &key, const std::string &defaultText);

  // The painted bars and the page switches.
  void SideSplitter_Paint(platform::Graphics &g);
  void cSidebarLeft_Paint(platform::Graphics &g);
  void ciHolder_Paint(platform::Graphics &g);
  void mnuBack_Paint(platform::Graphics &g);
  void mnuBar_Paint(platform::Graphics &g);
  void PaintToolStrip(platform::Graphics &g);
  void cmdApplicationView_Pressed();
  void cmdServiceworker_Pressed();
  bool cSaveAppAsSingleInterface1_MouseDown(int x, int y);
  bool cSaveAppAsSingleInterface2_MouseDown(int x, int y);
  bool cSaveAppAsSingleInterface3_MouseDown(int x, int y);
  // The project buttons run their commands (the press is not taken).
  bool cOpenProject_MouseDown(int x, int y);
  bool cSaveProject_MouseDown(int x, int y);
  bool cSaveProjectAs_MouseDown(int x, int y);
  bool cNewProject_MouseDown(int x, int y);
  // Binds the handlers above to the controls of those names that exist.
  void BindShellHandlers();
  // The wiring of the views pane, the wizards and the code dialogs (src/mainwindow/integration).
  std::shared_ptr<class MainWindowIntegration> Integration;

  // The code pane: the editor's handlers, its toolbar and the live preview (bound by
  // WireCodePane after the views pane, whose part loading it follows).
  std::shared_ptr<class CodePane> CodePaneHandlers;
  void WireCodePane(const struct CodePaneHost &host);

  // The generated web app: the settings page's handlers, publishing, the live preview, the
  // emulator and console panes and the server controls' publishing (src/mainwindow/preview).
  void WirePreviewAndSettings();
  std::shared_ptr<WebAppSettings> AppSettings;
  std::shared_ptr<AppSettingsPage> SettingsPage;
  std::shared_ptr<WebAppGenerator> Generator;
  std::shared_ptr<WebAppPublisher> Publisher;
  // The open project whose views and assets are generated; the views pane may share its own.
  std::shared_ptr<ProjectModel> WebAppProject;
  // The preview's viewer, in the AppViewer place, and the panes around it.
  std::shared_ptr<QRVAdvancedHTMLViewer> PreviewViewer;
  std::shared_ptr<EmulatorPane> Emulator;
  std::shared_ptr<ConsolePane> Console;
  // What the tool windows reach of the two viewers (registered in ToolHooks).
  std::shared_ptr<PreviewViewers> PreviewViewerAccess;
  // The folder the app is generated into and served from (App.HTDocs once the studio runs).
  void UseServedFolder(const platform::FolderItem &htdocs);
  // The project reset's part for the settings: the new project's defaults and icon.
  void ResetWebAppSettings();
  // A new page of the generated app: the ticked libraries' texts and the assets.
  WebAppSources CurrentWebAppSources() const;
  // The fire button: generate, write the preview page and load it by the cast location.
  void LiveLoad();
  // Publishing into the served folder (the reload button, the server's browser buttons).
  bool LoadfromServer(bool openBrowser, const platform::FolderItem &exportFolder, bool revealFolder,
                      const std::string &platform);
  // A library tick and a code tab switch (with its refresh ticked): the one-page document of the
  // selected view (BuildAppPage) into the emulator by the cast location; nothing is written.
  void RebuildPreviewPage();
  // Dialogs, replaceable in tests: a folder choice and an icon file choice (empty: cancelled),
  // and a message box.
  std::function<platform::FolderItem()> ChooseFolderForSettings;
  std::function<platform::FolderItem()> ChooseIconFileForSettings;
  std::function<void(const std::string &text)> ShowPreviewMessage;
  // The window's localised text for a key, or the default (the shell's localisation sets it).
  std::function<std::string(const std::string &key, const std::string &defaultText)>
      LocalizePreview;
  // Through LocalizePreview; the default when there is none.
  std::string PreviewText(const std::string &key, const std::string &defaultText);
  // The native build page: its handlers and state, bound to its controls at construction.
  std::shared_ptr<class NativeBuildPage> NativeBuild;
  void WireNativeBuildPage();
  // The resources pane (mainwindow_resources): its handlers and catalogues, and the colour tool
  // the colour grabber writes into; wired into each window once installed (InstallResourcesPane).
  std::shared_ptr<ResourcesPane> Resources;
  void WireResourcesPane();

private:
  std::map<std::string, std::shared_ptr<class WindowMemberBase>> members_;
  void RegisterMember(const std::string &name, std::shared_ptr<class WindowMemberBase> member);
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
  // The window shell.
  bool isLoadingCode = false;
  std::string previousControl, PageCode;
  bool lstViewItemsDropped = false, EmulatorCollapsed = false;
  std::string CurrentStyle, CurrentElement;
  int64_t CurrentCursorPosition = 0;
  std::vector<std::string> defaultlibraries_Internal;
  std::shared_ptr<UpdateCheck> updateCheck_;
  // What the tool windows reach of this window (registered in ToolHooks while it is open).
  std::shared_ptr<MainViewParts> viewParts_;
  void RegisterToolHooks();
  // The buttons of the panes that open tool windows, on the controls of those names that exist.
  void BindToolOpeners();
  // The tray menu's entries reach this window.
  void WireTrayMenu();
  void CreateShellMembers();
  void ShowUpdateAnswer(const std::string &offered);
  void ShowPageSwitch(int page, bool editorBar);
  // Which control an Edit command acts on: a focused code editor, another focused text
  // control, or (no text control focused) the code editor txtCode.
  std::shared_ptr<CodeEditField> EditTargetEditor() const;
  bool FocusOnOtherTextControl() const;

  // The generated web app and the preview.
  void WireSettingsFields();
  void WireServiceWorkerAndColours();
  void WireAppIcon();
  void WirePreviewPanes();
  void MakePreviewViewer();
  void PaintColourSetting(int which);

  // The Help > Language entries reach this window.
  void WireLanguageEntries();
};
