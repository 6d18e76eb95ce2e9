// The main window's instance, state and window events.
#include <cmath>

#include "app/App.h"
#include "app/Pictures.h"
#include "chrome/MainMenuBar.h"
#include "chrome/UniversalAppTray.h"
#include "dependencies/winAppDependencyInstallationTool.h"
#include "editor/assist/PrefixTrie.h"
#include "editor/control/CodeEditField.h"
#include "localization/KQLocalization.h"
#include "mainwindow/shell/MainWindow.h"
#include "mainwindow/shell/MorrinIdler.h"
#include "mainwindow/shell/ShellSettings.h"
#include "mainwindow/shell/UpdateCheck.h"
#include "mainwindow/shell/WindowMember.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/TextArea.h"
#include "platform/sys/DesktopAppearance.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Shell.h"
#include "platform/sys/Timer.h"
#include "preview/modMimeTypes.h"
#include "project/ProjectCommands.h"
#include "project/ProjectModel.h"
#include "project/QRVAutoDatabaseSQLite.h"
#include "project/RecentProjects.h"

using platform::Color;

namespace {

std::shared_ptr<class winMain> &Instance() {
  static std::shared_ptr<class winMain> instance;
  return instance;
}

} // namespace

void QuitApplication() {
  if (ShellHooks::Current().Quit)
    ShellHooks::Current().Quit(0);
  else
    platform::Runtime::Quit(0);
}

std::shared_ptr<class winMain> winMain() {
  auto &instance = Instance();
  if (instance && !instance->IsClosed())
    return instance;
  instance.reset();
  auto w = std::make_shared<class winMain>();
  instance = w;
  std::weak_ptr<class winMain> weak = w;
  w->Closing = [weak] {
    auto self = weak.lock();
    return self && self->Event_CancelClosing(false);
  };
  w->Closed = [weak] {
    if (auto self = weak.lock())
      self->Event_Closing();
    // The studio is its main window: once it has closed, the run ends.
    QuitApplication();
  };
  w->Resizing = [weak] {
    if (auto self = weak.lock())
      self->Event_Resizing();
  };
  w->Resized = [weak] {
    if (auto self = weak.lock())
      self->Event_Resized();
  };
  w->AddMenuHandlers();
  w->Event_Opening();
  if (ShellHooks::Current().WireIntegration)
    ShellHooks::Current().WireIntegration(*w);
  return w;
}

bool winMainExists() {
  return Instance() && !Instance()->IsClosed();
}

void ReleaseMainWindow() {
  ResetMainWindowForTesting();
}

void ResetMainWindowForTesting() {
  auto &instance = Instance();
  if (instance) {
    instance->Closing = nullptr;
    instance->Closed = nullptr;
    if (!instance->IsClosed())
      instance->Close();
  }
  instance.reset();
}

// The open project ---------------------------------------------------------------------------

UserViewsDictionary &winMain::UserViews() {
  return Project->Views.UserViews;
}

bool winMain::IsDirty() const {
  return Commands && Commands->IsDirty();
}

void winMain::SetIsDirty(bool dirty) {
  // Before the window opens no project is open yet: nothing to mark.
  if (!Commands)
    return;
  Commands->SetIsDirty(dirty);
  // Marking the project as changed brings the status bar back to rest.
  if (dirty)
    SetStatus("", 0);
}

platform::FolderItem winMain::projectPath() const {
  return Commands ? Commands->projectPath : platform::FolderItem();
}

bool winMain::LoadingApp() const {
  return Commands && Commands->LoadingApp;
}

bool winMain::FirstOpen() const {
  return !Commands || Commands->FirstOpen;
}

void winMain::WireProjectCommands() {
  // One open project for every part of the window: the generator's, made with the window, when
  // there is one.
  Project = WebAppProject ? WebAppProject : std::make_shared<ProjectModel>();
  WebAppProject = Project;
  if (QRVSettingsDB)
    Project->QRVSettingsDB = QRVSettingsDB;
  for (const char *name : {"cAppSettings1", "cAppSettings2", "grpSettings1", "tabServiceWorker",
                           "grpDevices", "grpPlugins"})
    if (auto c = FindControl(name))
      Project->SettingsContainers.push_back(c);
  platform::FolderItem data;
  try {
    data = App().FrameworkPath();
  } catch (const platform::NilObjectException &) {
  }
  Recent = std::make_shared<RecentProjects>(data);
  Commands = std::make_shared<ProjectCommands>(*Project, *Recent);
  std::weak_ptr<class winMain> weak = std::static_pointer_cast<class winMain>(shared_from_this());
  Project->SetStatus = [weak](const std::string &text, int percent) {
    if (auto self = weak.lock())
      self->SetStatus(text, percent);
  };
  Project->LocalizeString = [weak](const std::string &key, const std::string &fallback) {
    auto self = weak.lock();
    return self ? self->LocalizeString(key, fallback) : fallback;
  };
  Commands->SetStatus = Project->SetStatus;
  Commands->LocalizeString = Project->LocalizeString;
  Commands->SetTitle = [weak](const std::string &title) {
    if (auto self = weak.lock())
      self->SetTitle(title);
  };
  Commands->ClearWindow = [weak](bool reload) {
    if (auto self = weak.lock())
      self->ClearWindow(reload);
  };
  Commands->SettingsCleared = [weak] {
    auto self = weak.lock();
    if (self && self->ResetPreviewAndSettings)
      self->ResetPreviewAndSettings();
  };
  Commands->ShowNewProjectWindow = [weak] {
    auto self = weak.lock();
    if (self && ShellHooks::Current().ShowNewProjectWindow)
      ShellHooks::Current().ShowNewProjectWindow(*self);
  };
  Commands->ProjectOpened = [weak] {
    auto self = weak.lock();
    if (self && ShellHooks::Current().ProjectOpened)
      ShellHooks::Current().ProjectOpened(*self);
  };
  Recent->OpenProjectByName = [weak](const std::string &path) {
    if (auto self = weak.lock())
      self->Commands->mnuOpenProjectByName(path);
  };
  Recent->ErrorWriting = [weak](const platform::FolderItem &) {
    if (auto self = weak.lock())
      platform::MessageBox(self->LocalizeString(
          "ErrorWriting",
          "There was an error writing to this path. Please save the file to a writable path."));
  };
  Recent->Load();
}

void winMain::ClearWindow(bool reload) {
  if (pmFilters && pmFilters->RowCount() > 0)
    pmFilters->SetSelectedRowIndex(0);
  if (txtDebug)
    txtDebug->SetText("");
  if (ShellHooks::Current().ClearWindow)
    ShellHooks::Current().ClearWindow(*this, reload);
  if (btnSW1)
    btnSW1->SetValue(true);
  platform::Runtime::DoEvents(0);
  // The editor's Cordova and AI buttons come back only with a project that uses them.
  for (const auto &button : {bCordova, bAICompletion})
    if (button)
      button->SetVisible(false);
}

void winMain::CreateShellMembers() {
  auto self = shared_from_this();
  auto idler = std::make_shared<WindowMember<MorrinIdler>>();
  idler->SetWindow(self);
  MorrinIdler1 = idler;
  // The stored values first, then the window's handler.
  MorrinIdler1->Duration = 120;
  MorrinIdler1->SetIdleEnabled(false);
  MorrinIdler1->Running = false;
  auto timer = std::make_shared<WindowMember<platform::Timer>>();
  timer->SetWindow(self);
  Timer1 = timer;
  Timer1->SetRunMode(platform::Timer::RunModes::Off);
  Timer1->SetPeriod(180000);
  std::weak_ptr<class winMain> weak = std::static_pointer_cast<class winMain>(shared_from_this());
  RegisterMember("MorrinIdler1", idler);
  RegisterMember("Timer1", timer);
  // Every member knows its window (the layout's were made before the window could be named).
  for (const auto &[name, member] : members_)
    member->SetWindow(self);
  MorrinIdler1->SystemIdle = [weak](MorrinIdler &sender, bool idle) {
    if (auto self = weak.lock())
      self->MorrinIdler1_SystemIdle(sender, idle);
  };
  Timer1->Action = [weak] {
    if (auto self = weak.lock())
      self->Timer1_Action();
  };
}

void winMain::MorrinIdler1_SystemIdle(MorrinIdler &, bool) {
  // The studio does nothing when the user is away.
}

void winMain::Timer1_Action() {
  if (MorrinIdler1->IdleEnabled())
    MorrinIdler1->Stop();
  else
    MorrinIdler1->Start();
}

std::string winMain::LocalizeString(const std::string &key, const std::string &defaultText) {
  if (!KQLocalize)
    throw platform::NilObjectException("The main window has no localisation object");
  return KQLocalize->LocalizeString(key, defaultText);
}

// Window events --------------------------------------------------------------------------------

void winMain::Event_Opening() {
  if (platform::IsDarkAppearance()) {
    SetHasBackgroundColor(false);
  } else {
    SetHasBackgroundColor(true);
    SetBackgroundColor(Color(245, 245, 245));
  }
  AssetHolderDictionary = std::make_shared<platform::CIMap<std::string>>();
  auto self = std::static_pointer_cast<class winMain>(shared_from_this());
  KQLocalize = std::make_shared<KQLocalization>(self, App().FrameworkPath().Child("localization"),
                                                "main", App().Language());
  if (txtCode)
    txtCode->SetBackColor(Color(249, 246, 245));
  CreateShellMembers();
  WireProjectCommands();
  LoadLanguages();
  LoadRecentList();
  BindShellHandlers();
  RegisterToolHooks();
  BindToolOpeners();
  winAppDependencyInstallationTool::SetMainWindow(self);
  // The development server's folder and the default icon belong to members and pages made
  // elsewhere; their parts hook in through Opened.
  modMimeTypes::LoadMimeTypes();
  WireTrayMenu();
  if (ShellHooks::Current().Opened)
    ShellHooks::Current().Opened(*this);
}

bool winMain::Event_CancelClosing(bool) {
  // Through the page switch, as its button does: a close that is cancelled from another page
  // leaves the designer page with its editor strip and without the cover of the other pages.
  ShowPageSwitch(0, true);
  // A project command that lets events run must end before the window may go.
  if (Commands && Commands->Busy())
    return true;
  canQuit = true;
  if (IsDirty()) {
    // Only a saved project, or one the user chose not to save, lets the window close: a save
    // that failed keeps the window and the changes.
    if (Commands->SaveDirtyProject() != "True")
      return true;
  }
  if (Commands)
    Commands->SetIsDirty(false);
  SetVisible(false);
  if (ShellHooks::Current().ShowClosingWindow)
    ShellHooks::Current().ShowClosingWindow();
  return false;
}

void winMain::Event_Closing() {}

void winMain::WireTrayMenu() {
  std::weak_ptr<class winMain> weak = std::static_pointer_cast<class winMain>(shared_from_this());
  UniversalAppTray::ShowMainWindow = [weak] {
    if (auto self = weak.lock(); self && !self->IsClosed()) {
      self->Show();
      self->BringToFront();
    }
  };
  UniversalAppTray::ShowAbout = [weak] {
    if (auto self = weak.lock())
      self->AboutMenu_Action();
  };
  UniversalAppTray::ShowWebsite = [] {
    ShellSettings::Current().ShowURL(ShellSettings::Current().WebsitePage());
  };
  // Exit quits as File > Quit does: through the main window's closing check, which may keep it.
  UniversalAppTray::QuitApplication = [weak] {
    auto self = weak.lock();
    if (self && !self->IsClosed())
      self->FileQuit_Action();
    else
      ::QuitApplication();
  };
}

namespace {
// Left = the truncation of a value computed in halves.
int Truncated(double value) {
  return static_cast<int>(std::trunc(value));
}
} // namespace

void winMain::ApplyResizeRules() {
  const double w = Width();
  if (auto c = FindControl("bDebug"))
    c->SetLeft(Truncated(w * 0.5 - c->Width() * 0.5));
  if (auto c = FindControl("ciHolder"))
    c->SetLeft(Truncated(w * 0.5 - c->Width() * 0.5));
  auto seg = FindControl("segCodeEditor");
  auto config = FindControl("codeConfigEditor");
  if (seg && config)
    seg->SetLeft(Truncated(config->Width() * 0.5 - seg->Width() * 0.5 + config->Left()));
  if (clogo && txtCode)
    clogo->SetLeft(Truncated((txtCode->Width() - txtCode->Left()) * 0.5 + clogo->Width() * 0.5));
}

bool winMain::IsEventImplemented(const std::string &eventName) const {
  for (const char *handled : {"Opening", "CancelClosing", "Closing", "Resizing", "Resized"})
    if (platform::EqualsCI(eventName, handled))
      return true;
  return false;
}

void winMain::Event_Resizing() {
  ApplyResizeRules();
}

void winMain::Event_Resized() {
  // The code-part tabs follow the new width once the size is settled.
  if (ShellHooks::Current().ResetCodeViewTabPanel)
    ShellHooks::Current().ResetCodeViewTabPanel(*this);
  ApplyResizeRules();
  for (const auto &c : Controls())
    c->Invalidate();
}
