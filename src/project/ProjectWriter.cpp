// Saving the open project into its ".app_project" file.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/data/SQLiteDatabase.h"
#include "project/ProjectModel.h"

using namespace platform;

namespace {
const char *const kCreateTables =
    "CREATE TABLE IF NOT EXISTS forms ( idx INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE, "
    "name TEXT, path TEXT, content TEXT);"
    "CREATE TABLE IF NOT EXISTS libraries ( idx INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT "
    "UNIQUE, name TEXT);"
    "DELETE FROM forms; DELETE FROM libraries;";
const char *const kRecreateAssets =
    "DROP TABLE IF EXISTS Assets; CREATE TABLE Assets (idx INTEGER NOT NULL PRIMARY KEY "
    "AUTOINCREMENT UNIQUE, name TEXT, data TEXT)";
const char *const kRecreatePlugins =
    "DROP TABLE IF EXISTS plugins; CREATE TABLE plugins (idx INTEGER NOT NULL PRIMARY KEY "
    "AUTOINCREMENT UNIQUE, name TEXT)";

// First saves build the file under this hidden name followed by the saving process's id.
std::string SavingPrefix(const FolderItem &file) {
  return "." + file.Name() + ".saving-";
}

bool ProcessRuns(pid_t pid) {
  // EPERM: it runs, under another user.
  return kill(pid, 0) == 0 || errno == EPERM;
}

struct FlagGuard {
  bool &flag;
  explicit FlagGuard(bool &f) : flag(f) { flag = true; }
  ~FlagGuard() { flag = false; }
};
} // namespace

void ProjectModel::RemoveLeftoverSaves(const FolderItem &file) {
  if (file.IsEmpty())
    return;
  const std::string prefix = SavingPrefix(file);
  std::vector<FolderItem> entries;
  try {
    entries = file.Parent().Children();
  } catch (const RuntimeException &) {
    return; // a folder that cannot be listed holds nothing we could remove either
  }
  for (const FolderItem &entry : entries) {
    const std::string name = entry.Name();
    if (name.compare(0, prefix.size(), prefix) != 0)
      continue;
    std::string_view rest = std::string_view(name).substr(prefix.size());
    if (rest.size() > 8 && rest.substr(rest.size() - 8) == "-journal")
      rest.remove_suffix(8);
    if (rest.empty() || rest.size() > 9 || rest.find_first_not_of("0123456789") != rest.npos)
      continue; // not a name a save gives
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(rest)));
    // Another studio saving this project right now keeps its file, and so does this process:
    // its own save removes its own leftovers.
    if (pid <= 0 || pid == getpid() || ProcessRuns(pid))
      continue;
    std::remove(entry.NativePath().c_str());
  }
}

bool ProjectModel::SaveProject(const FolderItem &file) {
  // Status reports let events run; a second save started from one of them must wait its turn.
  if (saving_)
    return false;
  FlagGuard busy(saving_);
  lastError_.clear();

  auto &views = Views.lstViews;
  auto &dict = Views.UserViews;
  for (const auto &row : views) {
    const std::string &v = row.Name;
    dict.try_emplace(v + "_Name", v);
    dict.try_emplace(v + "_Type", "None");
    dict.try_emplace(v + "_Code", "");
    dict.try_emplace(v + "_Scripts", "");
    dict.try_emplace(v + "_CSS", "");
  }
  const std::string libraries = LibrariesText();

  auto fail = [&](const std::string &message) {
    lastError_ = message;
    if (ShowMessage)
      ShowMessage("Project Failed to Save - Error: #" + message);
    return false;
  };

  // A first save builds the file beside its place and renames it there once it is complete:
  // cut off midway, it leaves no file rather than an empty database.
  const bool fresh = !file.Exists();
  const FolderItem target =
      fresh ? file.Parent().Child(SavingPrefix(file) + std::to_string(getpid())) : file;
  struct DropUnfinished {
    const FolderItem &item;
    bool keep = false;
    ~DropUnfinished() {
      if (!keep)
        std::remove(item.NativePath().c_str());
    }
  } unfinished{target, !fresh};
  RemoveLeftoverSaves(file);
  if (fresh) {
    // A save cut off in a process whose id was the one we have now: its journal would otherwise
    // be rolled back into the new file.
    std::remove(target.NativePath().c_str());
    std::remove((target.NativePath() + "-journal").c_str());
  }
  try {
    if (!QRVSettingsDB->Initialize(SettingsContainers, target, "ProjectSettings", nullptr))
      return fail(QRVSettingsDB->DB ? QRVSettingsDB->DB->ErrorMessage() : "no database");
  } catch (const RuntimeException &e) {
    return fail(e.Message()); // a settings file field that cannot be read, for one
  }
  SQLiteDatabase &db = *QRVSettingsDB->DB;
  if (db.IsReadOnly())
    return fail("the project file is read-only");

  try {
    db.BeginTransaction();
    db.ExecuteSQL(kCreateTables);
    auto insertForm = db.Prepare("INSERT INTO forms (name, path, content) VALUES (?, '/', ?);");
    auto insertLibrary = db.Prepare("INSERT INTO libraries (name) VALUES (?);");
    const size_t n = views.size();
    static const std::pair<const char *, const char *> kParts[] = {
        {"_Type", " types to project..."},
        {"_Code", " code to project..."},
        {"_Scripts", " scripts to project..."},
        {"_CSS", " CSS to project..."}};
    for (size_t i = 0; i < n; ++i) {
      const std::string &v = views[i].Name;
      int p = static_cast<int>(std::trunc((i + 1) * 100.0 / n));
      Status("Saving " + v + " to project...", p);
      insertForm->BindAll({v + "_Name", dict[v + "_Name"]});
      insertForm->Execute();
      insertLibrary->BindAll({libraries});
      insertLibrary->Execute();
      for (const auto &[suffix, text] : kParts) {
        Status("Saving " + v + text, p);
        insertForm->BindAll({v + suffix, dict[v + suffix]});
        insertForm->Execute();
      }
      Status(file.Name() + " saved.", p);
    }

    // The settings row is replaced inside the same transaction, so a failed insert keeps the
    // old one.
    if (db.TableExists("ProjectSettings"))
      db.ExecuteSQL("DELETE FROM ProjectSettings;");
    std::string settingsError;
    struct RestoreHandler {
      std::function<void(int, const std::string &)> &slot, kept;
      ~RestoreHandler() { slot = kept; }
    } restore{QRVSettingsDB->DBError, QRVSettingsDB->DBError};
    QRVSettingsDB->DBError = [&](int code, const std::string &message) {
      settingsError = message;
      if (restore.kept)
        restore.kept(code, message);
    };
    bool settingsSaved = QRVSettingsDB->SaveForm(false);
    if (!settingsSaved)
      throw DatabaseException(settingsError.empty() ? "the settings were not saved"
                                                    : settingsError);

    db.ExecuteSQL(kRecreateAssets);
    auto insertAsset = db.Prepare("INSERT INTO Assets (name, data) VALUES (?, ?);");
    for (const auto &asset : tvAssets) {
      insertAsset->BindAll({asset.Name, EncodeBase64(asset.Bytes)});
      insertAsset->Execute();
    }
    // Kept in the file: the native project, where they would otherwise be read back from, is
    // made only later (and may never be).
    if (PluginsInUse) {
      db.ExecuteSQL(kRecreatePlugins);
      auto insertPlugin = db.Prepare("INSERT INTO plugins (name) VALUES (?);");
      for (const auto &row : PluginsInUse()) {
        insertPlugin->BindAll({row});
        insertPlugin->Execute();
      }
    }
    db.CommitTransaction();
  } catch (const RuntimeException &e) {
    db.RollbackTransaction();
    return fail(e.Message());
  }
  if (fresh) {
    try {
      QRVSettingsDB->DB.reset();
      target.MoveTo(file);
      unfinished.keep = true;
      // The binder works on the file in its place from now on.
      QRVSettingsDB->Initialize(SettingsContainers, file, "ProjectSettings", nullptr);
    } catch (const RuntimeException &e) {
      return fail(e.Message());
    }
  }
  if (SaveVersion)
    SaveVersion();
  return true;
}
