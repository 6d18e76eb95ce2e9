#pragma once
// The studio's one document window. One class over several files by concern: the layout folder
// builds the frame and every control (Layout, CreateControls and one method per construction
// batch); the shell and the panes add the handlers as they come.
#include <memory>
#include <string>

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

  // The window shell: its shared state, events, menus, update check, languages, side bar, file
  // and status utilities and idle detector (src/mainwindow/shell). Made through winMain().
  std::string OldControl, NewControl;
  // The part of the selected view the editor shows: "_Code", "_Scripts", "_CSS" ("": none).
  std::string CodeTypeFlag = "_Code";
  std::string CreateControlName;
  std::shared_ptr<platform::CIMap<std::string>> CreateControlProps;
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
  UserViewsDictionary &UserViews();
  bool IsDirty() const;
  void SetIsDirty(bool dirty);
  platform::FolderItem projectPath() const;
  bool LoadingApp() const;
  bool FirstOpen() const;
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
  void WriteToFile(const platform::FolderItem &file, const std::string &text);
  void AppendToFile(const platform::FolderItem &file, const std::string &text);
  std::string FastLoadFile(const platform::FolderItem &file);
  void SetStatus(const std::string &text, int64_t percent);
  bool AskToDeleteItem();
  static std::shared_ptr<platform::Picture>
  ThumbnailImage(const std::shared_ptr<platform::Picture> &source, int64_t size);
  std::string LocalizeString(const std::string &key, const std::string &defaultText);

  // The painted bars and the page switches.
  void SideSplitter_Paint(platform::Graphics &g);
  void cSidebarLeft_Paint(platform::Graphics &g);
  void ciHolder_Paint(platform::Graphics &g);
  bool cSaveAppAsSingleInterface1_MouseDown(int x, int y);
  bool cSaveAppAsSingleInterface2_MouseDown(int x, int y);
  bool cSaveAppAsSingleInterface3_MouseDown(int x, int y);
  // Binds the handlers above to the controls of those names that exist.
  void BindShellHandlers();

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
  void WireProjectCommands();
  void ShowUpdateAnswer(const std::string &offered);
  void ShowPageSwitch(int page, bool editorBar);
  // Which control an Edit command acts on: a focused code editor, another focused text
  // control, or (no text control focused) the code editor txtCode.
  std::shared_ptr<CodeEditField> EditTargetEditor() const;
  bool FocusOnOtherTextControl() const;
};
