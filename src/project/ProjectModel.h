#pragma once
// The one open project as the main window holds it: its views, the available libraries with
// their ticks, its assets, and the settings binder with the six settings containers. The window
// owns one and shows it; saving and loading the ".app_project" file run on it without a window.
// The file: tables forms (five rows per view), libraries (the ticked names joined by "|", one
// row per view), ProjectSettings (one row, written by the binder), Assets (name, Base64 data)
// and plugins (the rows of the Cordova plug-ins in use, in list order).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/FolderItem.h"
#include "project/ProjectViews.h"
#include "project/QRVAutoDatabaseSQLite.h"

// A row of the available-libraries list: the check box (column 0) and the name (column 1), which
// may carry the help marker " ❓".
struct LibraryRow {
  bool Ticked = false;
  std::string Name;
};

// A row of the assets list: its name, its bytes (the row's tag) and the picture they hold
// (nullptr when the bytes are not a picture: the window shows the generic file icon).
struct AssetRow {
  std::string Name;
  std::string Bytes;
  std::shared_ptr<platform::Picture> Picture;
};

// What a project file holds, read whole before anything of the open project changes.
struct ProjectFileContents {
  std::vector<std::pair<std::string, std::string>> Forms; // row name, content, in file order
  std::string Libraries;
  std::vector<std::pair<std::string, std::string>> Assets; // name, bytes
  platform::RowSet Settings;                               // the settings row, one row
  bool SettingsMissing = false; // no settings table, or no row in it: the settings stay as they are
  std::vector<std::string> Plugins; // none in a file saved before the table was kept
};

class ProjectModel {
public:
  ProjectModel();

  ProjectViews Views;
  std::vector<LibraryRow> lstLibraries;
  std::vector<AssetRow> tvAssets;
  std::shared_ptr<QRVAutoDatabaseSQLite> QRVSettingsDB;
  // cAppSettings1, cAppSettings2, grpSettings1, tabServiceWorker, grpDevices, grpPlugins.
  std::vector<QRVAutoDatabaseSQLite::ControlPtr> SettingsContainers;

  // Writes the whole project into file in one transaction: either all of it is written or the
  // file keeps its last good state. False on any failure, which has been shown (ShowMessage).
  bool SaveProject(const platform::FolderItem &file);
  // Reads the file and adds its views, library ticks, settings and assets. False when it is no
  // readable project; then LastError says why and nothing of the open project has changed.
  bool LoadProjectFile(const platform::FolderItem &file);
  // Reads a project file without touching the open project; throws DatabaseException with a
  // message for the user when it is no readable project. Removes what killed saves left beside
  // it first (RemoveLeftoverSaves), and a journal that holds nothing to roll back.
  static ProjectFileContents ReadProjectFile(const platform::FolderItem &file);
  // Removes what first saves of file by processes that no longer run left beside it (a save
  // killed midway): the save's file under its hidden name and its journal.
  static void RemoveLeftoverSaves(const platform::FolderItem &file);
  // Adds what was read to the project (the caller has reset it first).
  bool ApplyProjectFile(const ProjectFileContents &contents, const platform::FolderItem &file);
  // Empties views, assets and library ticks, and clears the bound settings controls.
  void ClearProject();

  // The libraries text: the ticked names without the help marker, trimmed, joined by "|".
  std::string LibrariesText() const;
  void TickLibraries(const std::string &text);

  const std::string &LastError() const { return lastError_; }
  bool Saving() const { return saving_; }

  // Status reports (text, percent; 0 hides the progress bar). The window's SetStatus.
  std::function<void(const std::string &text, int percent)> SetStatus;
  // A message box with this text.
  std::function<void(const std::string &text)> ShowMessage;
  // Stamps the application version into the native project (run after a successful save).
  std::function<void()> SaveVersion;
  // The rows of the plug-ins in use, read for a save (unset: the file's rows stay as they are),
  // and the rows a file holds, handed back before its settings are shown: the native project
  // that the settings name may add its own.
  std::function<std::vector<std::string>()> PluginsInUse;
  std::function<void(const std::vector<std::string> &rows)> ShowPluginsInUse;
  // The window's localised text for a key ("Loading").
  std::function<std::string(const std::string &key, const std::string &fallback)> LocalizeString;

private:
  void Status(const std::string &text, int percent);
  std::string Localized(const std::string &key, const std::string &fallback) const;
  bool saving_ = false;
  std::string lastError_;
};
