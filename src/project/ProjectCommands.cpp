#include "project/ProjectCommands.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/TextField.h"
#include "platform/sys/Runtime.h"

using namespace platform;

namespace {
const char *const kStudio = "Zentavo Studio";

// Raised for the length of a command, so that a command started from the events that a long
// one lets run does not run inside the first: it waits for the first to end (a user who saves
// right after closing the new project's windows would else lose the command without a word).
struct BusyGuard {
  bool &flag;
  std::function<void()> &waiting;
  bool entered;
  BusyGuard(bool &f, std::function<void()> &w) : flag(f), waiting(w), entered(!f) { flag = true; }
  ~BusyGuard() {
    if (!entered)
      return;
    flag = false;
    if (waiting)
      platform::Runtime::Post(std::exchange(waiting, nullptr));
  }
};
struct FalseOnExit {
  bool &flag;
  ~FalseOnExit() { flag = false; }
};
} // namespace

ProjectCommands::ProjectCommands(ProjectModel &model, RecentProjects &recent)
    : model_(model), recent_(recent) {
  // Adding a view marks the project as changed.
  model_.Views.Changed = [this] { SetIsDirty(true); };
  if (!model_.ShowMessage)
    model_.ShowMessage = [](const std::string &text) { MessageBox(text); };
}

FileType ProjectCommands::DefaultProjectFileType() {
  FileType t;
  t.Name = "AppProject";
  t.Extensions = ".app_project";
  t.MimeType = "project/app_project";
  return t;
}

std::string ProjectCommands::L(const std::string &key, const std::string &fallback) const {
  return LocalizeString ? LocalizeString(key, fallback) : fallback;
}

void ProjectCommands::Status(const std::string &text, int percent) {
  if (SetStatus)
    SetStatus(text, percent);
}

void ProjectCommands::Message(const std::string &text) {
  MessageBox(text);
}

void ProjectCommands::SetTitleText(const std::string &title) {
  title_ = title;
  if (SetTitle)
    SetTitle(title);
}

void ProjectCommands::SetIsDirty(bool dirty) {
  mIsDirty = dirty;
  std::string name = projectPath.IsEmpty() ? "Untitled.app_project" : projectPath.Name();
  if (dirty) {
    Status("", 0);
    if (projectPath.IsEmpty())
      SetTitleText(std::string(kStudio) + " - [Untitled.app_project *]");
    else if (title_.find('*') == std::string::npos)
      SetTitleText(std::string(kStudio) + " - [" + name + " *]");
  } else {
    SetTitleText(std::string(kStudio) + " - [" + name + "]");
  }
}

FolderItem ProjectCommands::AskForSaveFile() {
  SaveFileDialog dialog;
  dialog.SetFilter(std::vector<FileType>{ProjectFileType});
  dialog.SetSuggestedFileName("untitled.app_project");
  return dialog.ShowModal();
}

std::string ProjectCommands::SaveDirtyProject() {
  MessageDialog d;
  d.SetIconType(MessageDialog::IconTypes::Caution);
  d.ActionButton->SetCaption(L("SaveMessage", "Save"));
  d.CancelButton->SetVisible(true);
  d.AlternateActionButton->SetVisible(true);
  d.AlternateActionButton->SetCaption(L("DontSave", "Don't Save"));
  d.SetMessage(
      L("SaveProjectBeforeClosing", "Do you want to save changes to this project before closing?"));
  d.SetExplanation(
      L("SaveProjectBeforeClosingExplanation", "If you don't save, your changes will be lost."));
  auto pressed = d.ShowModal();
  if (pressed == d.CancelButton)
    return "Cancel";
  if (pressed == d.AlternateActionButton)
    return "True";
  FolderItem target = projectPath;
  if (target.IsEmpty()) {
    target = AskForSaveFile();
    if (target.IsEmpty())
      return "Cancel";
  }
  bool untitled = projectPath.IsEmpty();
  if (model_.SaveProject(target)) {
    projectPath = target;
    SetIsDirty(false);
    Message(target.Name() + L("FileWasSavedSuccessfully", " was saved successfully."));
    if (untitled)
      Status("...", 0);
    return "True";
  }
  Message(target.Name() + L("FileFailedToSave", " failed to save."));
  if (untitled)
    Status("...", 0);
  return "False";
}

void ProjectCommands::RememberNewProjectSettings() {
  newProjectSettings_ = model_.QRVSettingsDB->FormValues(model_.SettingsContainers);
}

void ProjectCommands::ClearIDE(bool reload) {
  model_.Views.Clear();
  model_.tvAssets.clear();
  projectPath = FolderItem();
  SetTitleText(kStudio);
  if (ClearWindow)
    ClearWindow(reload);
  model_.QRVSettingsDB->ClearForm();
  if (newProjectSettings_)
    model_.QRVSettingsDB->ShowValues(model_.SettingsContainers, *newProjectSettings_);
  if (SettingsCleared)
    SettingsCleared();
  // The settings that a new project starts with.
  std::shared_ptr<DesktopWindow> window;
  for (const auto &c : model_.SettingsContainers)
    if (c && (window = c->Window()))
      break;
  if (window) {
    for (const auto &[name, text] : std::initializer_list<std::pair<const char *, const char *>>{
             {"ThemeColor", "#155993"},
             {"tBackgroundColor", "#93B5CB"},
             {"MicrosoftTileColor", "#8822CC"},
             {"txtAppVersion", "1.0.0"},
             {"ApplicationTitle", "My Application"},
             {"ApplicationName", "My Application"}})
      if (auto field = window->Find<TextField>(name))
        field->SetText(text);
  }
  FirstOpen = true;
  Status("...", 0);
  SetIsDirty(false);
}

bool ProjectCommands::Waits(std::function<void()> command) {
  if (!busy_)
    return false;
  waiting_ = std::move(command);
  return true;
}

void ProjectCommands::mnuNewProject() {
  if (Waits([this] { mnuNewProject(); }))
    return;
  BusyGuard busy(busy_, waiting_);
  if (mIsDirty && SaveDirtyProject() != "True")
    return;
  ClearIDE(true);
  if (ShowNewProjectWindow)
    ShowNewProjectWindow();
}

void ProjectCommands::FailedToOpen(const FolderItem &file, const std::string &reason) {
  std::string text = file.Name() + L("FileFailedToOpen", " failed to open.");
  if (!reason.empty())
    text += "\n\n" + reason;
  Message(text);
}

void ProjectCommands::OpenFile(const FolderItem &file) {
  recent_.Update(file.NativePath());
  // Read the whole file first: a file that is no project leaves the open project as it was.
  ProjectFileContents contents;
  try {
    contents = ProjectModel::ReadProjectFile(file);
  } catch (const std::exception &e) {
    // Whatever the file holds, a failure to read it is reported, never the end of the studio;
    // the reader's reason tells the user what to do about it (make the file writable, ...).
    FailedToOpen(file, e.what());
    return;
  }
  ClearIDE(false);
  Runtime::DoEvents(25);
  {
    // The window shows the opened project once, on its first view: showing each view as it is
    // read (and each again in turn afterwards) repainted the editor and lists a thousand times
    // for a project of a thousand views.
    ProjectViews::Batch batch(model_.Views);
    bool applied = false;
    std::string reason;
    try {
      applied = model_.ApplyProjectFile(contents, file);
      reason = model_.LastError();
    } catch (const std::exception &e) {
      reason = e.what();
    }
    if (!applied) {
      // Everything was read and checked above; should putting it in place still fail, what
      // remains is a new project, never half of this one.
      ClearIDE(true);
      FailedToOpen(file, reason);
      SetIsDirty(false);
      return;
    }
    projectPath = file;
    SetIsDirty(false);
    Runtime::DoEvents(25);
    LoadingApp = false;
    model_.Views.SetSelectedIndex(model_.Views.lstViews.empty() ? -1 : 0);
  }
  FirstOpen = false;
  if (ProjectOpened)
    ProjectOpened();
  // Loading raises the views' change events; the project as opened is unchanged.
  SetIsDirty(false);
  if (contents.SettingsMissing)
    Message(file.Name() + L("FileHeldNoSettings",
                            " held no settings: it opened with those of a new project, and the "
                            "next save writes them into the file."));
}

void ProjectCommands::RunOpen(const std::function<FolderItem()> &chooseFile) {
  BusyGuard busy(busy_, waiting_);
  if (!busy.entered)
    return;
  LoadingApp = true;
  FalseOnExit loading{LoadingApp};
  if (mIsDirty && SaveDirtyProject() != "True")
    return;
  Runtime::DoEvents();
  FolderItem file = chooseFile();
  if (!file.IsEmpty())
    OpenFile(file);
}

void ProjectCommands::mnuOpenProject() {
  if (Waits([this] { mnuOpenProject(); }))
    return;
  RunOpen([this] {
    OpenFileDialog dialog;
    dialog.SetFilter(std::vector<FileType>{ProjectFileType});
    return dialog.ShowModal();
  });
}

void ProjectCommands::mnuOpenProjectByName(const std::string &path) {
  if (Waits([this, path] { mnuOpenProjectByName(path); }))
    return;
  RunOpen([&] {
    FolderItem file(path);
    if (path.empty() || !file.Exists()) {
      LoadingApp = false;
      Message(L("ProjectNotFoundInLocation", "The selected project was not found at the last "
                                             "known location and could not be opened."));
      return FolderItem();
    }
    return file;
  });
}

void ProjectCommands::Save(const FolderItem &target) {
  if (model_.SaveProject(target)) {
    recent_.Update(target.NativePath());
    projectPath = target;
    SetIsDirty(false);
    Message(target.Name() + L("FileWasSavedSuccessfully", " was saved successfully."));
    Status("...", 0);
  } else {
    Message(target.Name() + L("ProjectFailedToSave", " failed to save. Please try again, or "
                                                     "choose another save location."));
  }
}

void ProjectCommands::mnuSaveProject() {
  if (Waits([this] { mnuSaveProject(); }))
    return;
  BusyGuard busy(busy_, waiting_);
  if (model_.Views.lstViews.empty())
    return;
  FolderItem target = projectPath.IsEmpty() ? AskForSaveFile() : projectPath;
  if (!target.IsEmpty())
    Save(target);
}

void ProjectCommands::mnuSaveProjectAs() {
  if (Waits([this] { mnuSaveProjectAs(); }))
    return;
  BusyGuard busy(busy_, waiting_);
  if (model_.Views.lstViews.empty())
    return;
  FolderItem target = AskForSaveFile();
  if (!target.IsEmpty())
    Save(target);
}
