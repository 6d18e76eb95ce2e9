// Reading a ".app_project" file back into the open project.
#include <cmath>

#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/data/SQLiteDatabase.h"
#include "platform/gui/Picture.h"
#include "project/ProjectModel.h"

using namespace platform;

ProjectFileContents ProjectModel::ReadProjectFile(const FolderItem &file) {
  RemoveLeftoverSaves(file);
  if (file.IsEmpty() || !file.Exists() || file.IsFolder())
    throw DatabaseException("The project file does not exist.");
  SQLiteDatabase db(file);
  if (!db.Connect()) {
    // A save that was cut off leaves its journal; a read-only file cannot be rolled back.
    if (db.ErrorIsReadOnly() && FolderItem(file.NativePath() + "-journal").Exists())
      throw DatabaseException("The project file is read-only and holds an unfinished save: "
                              "make it writable so that the save can be rolled back, then open "
                              "it again.",
                              db.ErrorCode());
    throw DatabaseException("The file is not a project file (" + db.ErrorMessage() + ").",
                            db.ErrorCode());
  }
  // A save killed before its journal held anything leaves one that SQLite ignores and never
  // removes: it goes now, not at the next save.
  db.RemoveIdleJournal();
  ProjectFileContents out;
  RowSet forms;
  try {
    forms = db.SelectSQL("SELECT * FROM forms;");
  } catch (const DatabaseException &e) {
    throw DatabaseException("The file holds no views (" + e.Message() + ").", e.ErrorNumber());
  }
  if (forms.RowCount() == 0)
    throw DatabaseException("The file holds no views.");
  if (forms.ColumnIndex("name") < 0 || forms.ColumnIndex("content") < 0)
    throw DatabaseException("The file's views table has no name or content column.");
  for (size_t r = 0; r < forms.RowCount(); ++r)
    out.Forms.emplace_back(forms.Field(r, "name"), forms.Field(r, "content"));
  try {
    RowSet libs = db.SelectSQL("Select * FROM libraries;");
    if (libs.RowCount() > 0 && libs.ColumnIndex("name") < 0)
      throw DatabaseException("no name column");
    if (libs.RowCount() > 0)
      out.Libraries = libs.Field(0, "name");
  } catch (const DatabaseException &e) {
    throw DatabaseException("The file's libraries cannot be read (" + e.Message() + ").",
                            e.ErrorNumber());
  }
  // A project may have no assets table; one that is there is read whole, or the file is refused
  // (opening half of its assets would lose the rest at the next save).
  try {
    if (db.TableExists("Assets")) {
      RowSet assets = db.SelectSQL("Select * FROM Assets");
      if (assets.RowCount() > 0 &&
          (assets.ColumnIndex("name") < 0 || assets.ColumnIndex("data") < 0))
        throw DatabaseException("no name or data column");
      for (size_t r = 0; r < assets.RowCount(); ++r) {
        auto bytes = DecodeBase64(assets.Field(r, "data"));
        if (!bytes)
          throw DatabaseException("the data of " + assets.Field(r, "name") + " is damaged");
        out.Assets.emplace_back(assets.Field(r, "name"), std::move(*bytes));
      }
    }
  } catch (const DatabaseException &e) {
    throw DatabaseException("The file's assets cannot be read (" + e.Message() + ").",
                            e.ErrorNumber());
  }
  try {
    if (db.TableExists("plugins")) {
      RowSet plugins = db.SelectSQL("SELECT * FROM plugins ORDER BY rowid");
      if (plugins.RowCount() > 0 && plugins.ColumnIndex("name") < 0)
        throw DatabaseException("no name column");
      for (size_t r = 0; r < plugins.RowCount(); ++r)
        out.Plugins.push_back(plugins.Field(r, "name"));
    }
  } catch (const DatabaseException &e) {
    throw DatabaseException("The file's plug-ins cannot be read (" + e.Message() + ").",
                            e.ErrorNumber());
  }
  // A file without its settings (an older or hand-made one) still opens with its views: the
  // settings keep what they hold and the next save writes them. A settings table that is there
  // but cannot be read is refused: opening without it would lose it at the next save.
  try {
    if (db.TableExists("ProjectSettings"))
      out.Settings = db.SelectSQL("SELECT * FROM ProjectSettings;");
    out.SettingsMissing = out.Settings.RowCount() == 0;
  } catch (const DatabaseException &e) {
    throw DatabaseException("The file's settings cannot be read (" + e.Message() + ").",
                            e.ErrorNumber());
  }
  return out;
}

bool ProjectModel::ApplyProjectFile(const ProjectFileContents &contents, const FolderItem &file) {
  lastError_.clear();
  const std::string loading = Localized("Loading", "Loading ");
  // The views arrive in one go: what shows them follows once, when they are all in.
  ProjectViews::Batch batch(Views);
  const size_t n = contents.Forms.size();
  for (size_t k = 0; k < n; ++k) {
    const auto &[rowName, content] = contents.Forms[k];
    Status(loading + rowName, static_cast<int>(std::trunc((k + 1) * 100.0 / n)));
    size_t cut = rowName.rfind('_');
    std::string part = cut == std::string::npos ? std::string() : Trim(rowName.substr(cut + 1));
    std::string view = cut == std::string::npos ? rowName : rowName.substr(0, cut);
    if (EqualsCI(part, "Name")) {
      Views.AddNewView(view, "", content, "", "", false);
    } else if (EqualsCI(part, "Type")) {
      Views.UserViews[view + "_Type"] = content;
      // The type belongs to the view of that name (the writer puts it right after its name row).
      int row = Views.RowOf(view);
      if (row >= 0) {
        Views.SetSelectedIndex(static_cast<int>(Views.lstViews.size()) - 1);
        Views.ApplyViewType(row, content);
      }
    } else {
      Views.UserViews[rowName] = content;
    }
  }
  TickLibraries(contents.Libraries);

  if (!QRVSettingsDB->Initialize(SettingsContainers, file, "ProjectSettings", nullptr)) {
    lastError_ = "The project's settings cannot be read.";
    return false;
  }
  if (ShowPluginsInUse)
    ShowPluginsInUse(contents.Plugins);
  // The row read with the rest, whatever its key column holds.
  QRVSettingsDB->LoadValues(contents.Settings);

  // Names come back as they were shown, paths and all: the generator writes only plain file
  // names into the app's "assets" folder, so a name here never reaches the disk as a path.
  for (const auto &[name, bytes] : contents.Assets)
    tvAssets.push_back({name, bytes, bytes.empty() ? nullptr : Picture::FromData(bytes)});
  Status(file.Name() + " loaded successfully.", 0);
  return true;
}

bool ProjectModel::LoadProjectFile(const FolderItem &file) {
  lastError_.clear();
  Status(Localized("Loading", "Loading ") + file.Name(), 1);
  ProjectFileContents contents;
  try {
    contents = ReadProjectFile(file);
  } catch (const DatabaseException &e) {
    lastError_ = e.Message();
    return false;
  }
  return ApplyProjectFile(contents, file);
}
