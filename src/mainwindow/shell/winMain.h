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

  // The views list, the code-part tabs and the inspector (bound by ViewsPane::Attach).
  std::shared_ptr<class ViewsPane> ViewsPaneHandlers;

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
};
