#pragma once
// The project commands of the main window (new, open from a dialog, open by path, save, save as),
// the question that offers to save a changed project, the unsaved-changes flag with the title
// that shows it, and the reset to an empty project. The window owns one, binds the hooks below to
// its own controls and calls the commands from its menus and tool bar.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/FileType.h"
#include "platform/io/FolderItem.h"
#include "project/ProjectModel.h"
#include "project/RecentProjects.h"

class ProjectCommands {
public:
  ProjectCommands(ProjectModel &model, RecentProjects &recent);

  void mnuNewProject();
  void mnuOpenProject();
  void mnuOpenProjectByName(const std::string &path);
  void mnuSaveProject();
  void mnuSaveProjectAs();
  // "True" (saved, or not to be saved), "False" (the save failed) or "Cancel". Callers go on
  // only after "True": a failed save must not lose the changes.
  std::string SaveDirtyProject();
  void ClearIDE(bool reload);
  // Keeps what the settings controls show now (a fresh start) as what New Project puts back:
  // clearing them alone would leave empty fields where a fresh start has its defaults.
  void RememberNewProjectSettings();

  bool IsDirty() const { return mIsDirty; }
  void SetIsDirty(bool dirty);
  const std::string &Title() const { return title_; }
  // A command runs now (it lets events run while it works; others are refused meanwhile).
  bool Busy() const { return busy_; }

  platform::FolderItem projectPath;
  std::optional<std::vector<std::pair<std::string, std::string>>> newProjectSettings_;
  bool LoadingApp = false;
  bool FirstOpen = true;
  platform::FileType ProjectFileType = DefaultProjectFileType();
  static platform::FileType DefaultProjectFileType();

  // The window's parts of the work.
  std::function<void(const std::string &title)> SetTitle;
  std::function<void(const std::string &text, int percent)> SetStatus;
  std::function<std::string(const std::string &key, const std::string &fallback)> LocalizeString;
  // Resets what the window shows beyond the model (inspector, console, native texts, plug-in
  // lists, preview, icon, editor buttons); reload also reloads the catalogues.
  std::function<void(bool reload)> ClearWindow;
  // Once the settings binder has cleared its controls: the new project's icon and settings.
  std::function<void()> SettingsCleared;
  // Shows a fresh welcome window modally over the main window.
  std::function<void()> ShowNewProjectWindow;
  // After a successful open: select the markup tab, the first view, hide the plug-in header.
  std::function<void()> ProjectOpened;

private:
  std::string L(const std::string &key, const std::string &fallback) const;
  void Status(const std::string &text, int percent);
  void Message(const std::string &text);
  // "NAME failed to open." and, below it, why.
  void FailedToOpen(const platform::FolderItem &file, const std::string &reason);
  platform::FolderItem AskForSaveFile();
  void OpenFile(const platform::FolderItem &file);
  // The open commands' common course: the save question, the file, then the open.
  void RunOpen(const std::function<platform::FolderItem()> &chooseFile);
  void Save(const platform::FolderItem &target);
  void SetTitleText(const std::string &title);
  // Keeps the command for later (the last one asked for) while another runs.
  bool Waits(std::function<void()> command);

  ProjectModel &model_;
  RecentProjects &recent_;
  bool mIsDirty = false;
  bool busy_ = false;
  // The command asked for while another runs, carried out once that one has ended.
  std::function<void()> waiting_;
  std::string title_;
};
