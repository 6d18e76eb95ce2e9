// The main window's menu commands: File, Edit, Tools and Help.
#include "app/App.h"
#include "app/GlobalFunctions.h"
#include "app/crash/winDebug.h"
#include "chrome/MainMenuBar.h"
#include "chrome/winAbout.h"
#include "dependencies/winAppDependencyInstallationTool.h"
#include "editor/assist/FindWindow.h"
#include "editor/control/CodeEditField.h"
#include "localizer/winLocalizer.h"
#include "mainwindow/shell/MainWindow.h"
#include "mainwindow/shell/ShellSettings.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/SearchField.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "platform/sys/Runtime.h"
#include "project/ProjectCommands.h"
#include "signing/winNewKeyStore.h"
#include "tools/winMinObfus.h"
#include "tools/winMinifier.h"
#include "versions/winVersionTracking.h"

// Connects the menu items to the main window's methods and carries out their commands.
// AddMenuHandlers finds items by name through MenuItem, which throws without a menu bar, and gives
// each one found a closure that calls its method. The Edit commands pick their target when chosen:
// a focused editor, another focused text control, or else txtCode. Project commands are passed to
// Commands, while Tools and Help open windows or web pages. The menu bar must exist, and a
// shared_ptr must own the window, before AddMenuHandlers runs.
std::shared_ptr<platform::DesktopMenuItem> winMain::MenuItem(const std::string &name) const {
  auto bar = MenuBar();
  if (!bar)
    throw platform::NilObjectException("The main window has no menu bar");
  return bar->FindItem(name);
}

std::shared_ptr<platform::DesktopMenuItem> winMain::mnuLanguage() const {
  return MenuItem("mnuLanguage");
}

std::shared_ptr<platform::DesktopMenuItem> winMain::FileOpenRecent() const {
  return MenuItem("FileOpenRecent");
}

// A second call replaces the closures instead of adding to them, since each item holds a single
// handler.
void winMain::AddMenuHandlers() {
  struct Row {
    const char *name;
    // Handlers are stored as member pointers, so a new command needs this exact signature and one
    // row below. The boolean becomes the result of the item's activation.
    bool (winMain::*handler)();
  };
  static const Row kRows[] = {
      {"FileQuit", &winMain::FileQuit_Action},
      {"AboutMenu", &winMain::AboutMenu_Action},
      {"EditClear", &winMain::EditClear_Action},
      {"EditCut", &winMain::EditCut_Action},
      {"EditPaste", &winMain::EditPaste_Action},
      {"EditSelectAll", &winMain::EditSelectAll_Action},
      {"EditUndo", &winMain::EditUndo_Action},
      {"EditCopy", &winMain::EditCopy_Action},
      {"EditFindReplace", &winMain::EditFindReplace_Action},
      {"FileNewProject", &winMain::FileNewProject_Action},
      {"FileOpen", &winMain::FileOpen_Action},
      {"FileSave", &winMain::FileSave_Action},
      {"FileSaveAs", &winMain::FileSaveAs_Action},
      {"ToolsMinifier", &winMain::ToolsMinifier_Action},
      {"ToolsCSSMiniferJavaScriptObfuscator", &winMain::ToolsCSSMiniferJavaScriptObfuscator_Action},
      {"ToolsFontAwesomeCheatsheet", &winMain::ToolsFontAwesomeCheatsheet_Action},
      {"FileOpenRecent", &winMain::FileOpenRecent_Action},
      {"HelpZentavoForums", &winMain::HelpZentavoForums_Action},
      {"HelpAboutCheckforUpdates", &winMain::HelpAboutCheckforUpdates_Action},
      {"ToolsGenerateAndroidKeyStore", &winMain::ToolsGenerateAndroidKeyStore_Action},
      {"HelpAboutFileBugReportFeatureRequest",
       &winMain::HelpAboutFileBugReportFeatureRequest_Action},
      {"mnuPlatformDependencies", &winMain::mnuPlatformDependencies_Action},
      {"ToolsVersionTracking", &winMain::ToolsVersionTracking_Action},
  };
  // The closures live in the menu items, which may outlast the window. A weak pointer lets the
  // window be destroyed, and shared_from_this requires that a shared_ptr already owns it, so this
  // cannot run in the constructor.
  std::weak_ptr<class winMain> weak = std::static_pointer_cast<class winMain>(shared_from_this());
  for (const Row &row : kRows) {
    auto item = MenuItem(row.name);
    // A name the menu bar lacks is skipped silently, so a misspelt row shows up only as a menu
    // item that does nothing.
    if (!item)
      continue;
    auto handler = row.handler;
    item->MenuItemSelected = [weak, handler] {
      auto self = weak.lock();
      // Once the window is gone the handler returns false without calling anything. While it runs,
      // self keeps the window alive, even if the command closes it.
      return self && ((*self).*handler)();
    };
  }
  // The editor's contextual menu copies the Edit items' captions and shortcuts, and a focused
  // editor enables the items it can act on as the menu opens.
  CodeEditField::EditMenuItem = [](const std::string &name) {
    // This asks the application's main menu bar and captures no window, so the lookup does not
    // depend on this window's lifetime.
    return ::MainMenuBar()->FindItem(name);
  };
  if (auto edit = MenuItem("EditMenu")) {
    edit->MenuOpening = [weak] {
      auto self = weak.lock();
      if (!self)
        return;
      // The focus is read each time the menu opens. If it is not on an editor, nothing is enabled
      // here, although the Edit commands may still fall back to txtCode.
      if (auto editor = std::dynamic_pointer_cast<CodeEditField>(self->Focus()))
        editor->Event_MenuBarSelected();
    };
  }
}

// Edit ---------------------------------------------------------------------------------------

bool winMain::FocusOnOtherTextControl() const {
  // Tells EditTargetEditor whether the focused control should receive the command itself. A list
  // counts only while a cell is being edited; a merely selected list does not.
  auto focus = Focus();
  // A list cell being edited is typed into like a field.
  if (auto list = std::dynamic_pointer_cast<platform::ListBox>(focus); list && list->IsEditing())
    return true;
  // No focus at all gives false, which lets the command fall back to txtCode.
  return focus && (std::dynamic_pointer_cast<platform::TextField>(focus) ||
                   std::dynamic_pointer_cast<platform::TextArea>(focus) ||
                   std::dynamic_pointer_cast<platform::ComboBox>(focus) ||
                   std::dynamic_pointer_cast<platform::SearchField>(focus));
}

// A null result means that another text control has the focus and the command belongs there. With
// the focus on a button, a plain list or nothing, the command goes to txtCode.
std::shared_ptr<CodeEditField> winMain::EditTargetEditor() const {
  // The editor test comes first so that any focused editor wins, including one other than txtCode.
  if (auto editor = std::dynamic_pointer_cast<CodeEditField>(Focus()))
    return editor;
  if (FocusOnOtherTextControl())
    return nullptr;
  return txtCode;
}

namespace {
// The command on the editor, or (no editor: another text control has the focus) in that control.
template <class Action>
bool Route(platform::DesktopWindow &window, const std::shared_ptr<CodeEditField> &editor,
           const char *fieldCommand, Action inEditor) {
  if (editor)
    inEditor(*editor);
  else
    platform::PerformEditCommand(window, fieldCommand);
  // The command counts as handled even when it changed nothing, for example a copy without a
  // selection.
  return true;
}
} // namespace

bool winMain::EditClear_Action() {
  // The selection goes, as Delete does everywhere; the rest of the user's code stays.
  return Route(*this, EditTargetEditor(), "clear", [](CodeEditField &e) { e.EditClear_Action(); });
}

bool winMain::EditCut_Action() {
  // With the focus in a settings field the editor is null, so "cut" is sent to the window's
  // focused control and the code stays untouched.
  return Route(*this, EditTargetEditor(), "cut", [](CodeEditField &e) { e.EditCut_Action(); });
}

bool winMain::EditPaste_Action() {
  return Route(*this, EditTargetEditor(), "paste", [](CodeEditField &e) { e.Paste(); });
}

bool winMain::EditSelectAll_Action() {
  // The editor's own command: the selection is shown as well as made.
  return Route(*this, EditTargetEditor(), "selectall",
               [](CodeEditField &e) { e.EditSelectAll_Action(); });
}

bool winMain::EditUndo_Action() {
  // Undo follows the focus as well: it takes back the last edit of the control being used, not the
  // latest edit in the window.
  return Route(*this, EditTargetEditor(), "undo", [](CodeEditField &e) { e.Undo(); });
}

bool winMain::EditCopy_Action() {
  return Route(*this, EditTargetEditor(), "copy", [](CodeEditField &e) { e.Copy(); });
}

bool winMain::EditFindReplace_Action() {
  // The same find window is reused, and choosing the item again brings it back to the centre over
  // the main window.
  auto find = FindWindow::Instance();
  ShowCentered(*find, *this);
  return true;
}

// File ---------------------------------------------------------------------------------------

bool winMain::FileQuit_Action() {
  // While a project command is running, quitting is ignored: the item counts as handled and
  // canQuit keeps its value.
  if (Commands && Commands->Busy())
    return true;
  // Set before Close, so that the closing check already sees it.
  canQuit = true;
  // Quitting closes the windows, the main window first: its closing check may keep it open,
  // and then the studio goes on; once it has closed, the run ends.
  if (IsClosed())
    QuitApplication();
  else
    Close();
  return true;
}

bool winMain::FileNewProject_Action() {
  // Commands must be set before a project item is chosen; only FileQuit_Action accepts its
  // absence.
  Commands->mnuNewProject();
  return true;
}

bool winMain::FileOpen_Action() {
  Commands->mnuOpenProject();
  return true;
}

bool winMain::FileSave_Action() {
  Commands->mnuSaveProject();
  return true;
}

bool winMain::FileSaveAs_Action() {
  Commands->mnuSaveProjectAs();
  return true;
}

bool winMain::FileOpenRecent_Action() {
  // The item only holds the submenu of recent projects.
  return true;
}

// Tools --------------------------------------------------------------------------------------

bool winMain::ToolsMinifier_Action() {
  ShowMinifier(*this);
  return true;
}

bool winMain::ToolsCSSMiniferJavaScriptObfuscator_Action() {
  // This window is not modal, so the call returns while it is open and the main window stays
  // usable, unlike the minifier above.
  ShowMinObfus();
  return true;
}

bool winMain::ToolsFontAwesomeCheatsheet_Action() {
  // The address is looked up on every use, so an edited settings file takes effect without a
  // restart.
  ShellSettings::Current().ShowURL(ShellSettings::Current().FontAwesomePage());
  return true;
}

bool winMain::ToolsGenerateAndroidKeyStore_Action() {
  winNewKeyStore::ShowFromToolsMenu();
  return true;
}

bool winMain::ToolsLanguageLocalizer_Action() {
  ShowLocalizer();
  return true;
}

bool winMain::mnuPlatformDependencies_Action() {
  ShowPlatformDependencyTool();
  return true;
}

bool winMain::ToolsVersionTracking_Action() {
  ShowVersionTracking();
  return true;
}

// Help ---------------------------------------------------------------------------------------

bool winMain::HelpZentavoForums_Action() {
  ShellSettings::Current().ShowURL(ShellSettings::Current().ForumPage());
  return true;
}

bool winMain::ToolsForum_Action() {
  // Shares the menu item's method, so both ways to the forum open the same page.
  return HelpZentavoForums_Action();
}

bool winMain::HelpAboutFileBugReportFeatureRequest_Action() {
  // Modal: the handler returns only after the report window has closed.
  winDebug::Instance()->ShowModal();
  return true;
}

bool winMain::AboutMenu_Action() {
  winAbout()->ShowModal();
  return true;
}
