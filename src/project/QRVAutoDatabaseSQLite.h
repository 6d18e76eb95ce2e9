#pragma once
// The settings binder: keeps the value-holding controls that lie directly inside one or more
// containers as one row of an SQLite table, one TEXT column per control, and puts the row back
// into the controls. Values always travel as bound parameters; table and column names as quoted
// identifiers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Text.h"
#include "platform/data/SQLiteDatabase.h"
#include "platform/io/FolderItem.h"

namespace platform {
class DesktopUIControl;
class ListBox;
class Picture;
class PopupMenu;
} // namespace platform

// One gathered control: its column, its value as text and its kind.
struct FormObject {
  std::string Name;
  std::string Value;
  std::string ObjectSuper;
};

class QRVAutoDatabaseSQLite {
public:
  using ControlPtr = std::shared_ptr<platform::DesktopUIControl>;
  virtual ~QRVAutoDatabaseSQLite() = default;

  virtual bool Initialize(const ControlPtr &container, const platform::FolderItem &file,
                          const std::string &tableName,
                          std::shared_ptr<QRVAutoDatabaseSQLite> related);
  // True when the record was written; a failure has been raised through DBError.
  virtual bool SaveForm(bool update);
  virtual void ClearForm();
  // The values of the controls in the containers as a save would store them, by field name, and
  // putting such values back: what a new project starts with is kept this way.
  std::vector<std::pair<std::string, std::string>>
  FormValues(const std::vector<ControlPtr> &containers);
  void ShowValues(const std::vector<ControlPtr> &containers,
                  const std::vector<std::pair<std::string, std::string>> &values);
  virtual void LoadRecord(const std::string &idx);
  // Puts the first row of a select into the bound controls and keeps it as the loaded record.
  void LoadValues(const platform::RowSet &record);
  virtual void DeleteRecord();
  virtual void NewRecord();
  // columns and condition are SQL text written by the calling code, never user input.
  virtual void ListboxRecords(platform::ListBox &list, const std::string &columns, bool showIndex,
                              const std::string &condition, int columnCount, int firstColumn);
  virtual bool Initialize(const std::vector<ControlPtr> &containers,
                          const platform::FolderItem &file, const std::string &tableName,
                          std::shared_ptr<QRVAutoDatabaseSQLite> related);
  virtual std::string FastLoadFile(const platform::FolderItem &file);
  virtual void UpdateField(const std::string &column, const std::string &value);

  void PopulateListBox(platform::ListBox &list, const platform::RowSet *records, bool showIndex,
                       int columnCount, int firstColumn);
  void SetFieldAlias(const ControlPtr &control, const std::string &column);
  std::string FastLoadFile2(const platform::FolderItem &file);
  static std::string EscapeSQLData(const std::string &text);
  static std::string PictureToString(const std::shared_ptr<platform::Picture> &pic);
  static std::shared_ptr<platform::Picture> StringToPicture(const std::string &text);
  static bool BoolVal(const std::string &text);
  static int PopupMenuIndexByContent(const platform::PopupMenu &menu, const std::string &text);

  const std::vector<FormObject> &Recs() const { return recs_; }
  const ControlPtr &Parent() const { return parent_; }
  const std::shared_ptr<QRVAutoDatabaseSQLite> &RelatedTo() const { return relatedTo_; }

  std::shared_ptr<platform::SQLiteDatabase> DB;
  std::string TableName;
  std::string CurrRecordIDX;
  std::optional<platform::CIMap<std::string>> HeaderAlias;
  std::optional<platform::CIMap<std::string>> FieldAlias;
  std::optional<platform::RowSet> Record;
  std::string DatabaseSQLiteEncryptionKey;
  std::vector<ControlPtr> Parents;

  std::function<void()> Saved;
  std::function<void(int code, const std::string &message)> DBError;
  std::function<void()> RecordDeleted;
  std::function<void()> RecordLoaded;
  std::function<void(int code, const std::string &message)> FileError;
  std::function<void()> ListLoaded;

private:
  void ListControls(const ControlPtr &container);
  void ListControls(const std::vector<ControlPtr> &containers);
  void GatherObject(const ControlPtr &control);
  void ClearObject(const ControlPtr &control);
  void SetObject(const ControlPtr &control, const std::string &value);
  void GatherAgain();
  std::vector<std::pair<std::string, std::string>> SaveObjects();
  bool UpdateForm();
  void UpdateMissingColumns();
  bool AddColumn(const std::string &name);
  bool DoesTableExist(platform::SQLiteDatabase &db, const std::string &table);
  bool CreateDatabaseTable(const std::string &table);
  bool InsertRecord();
  bool OpenDatabase(const platform::FolderItem &file, const std::string &tableName,
                    std::shared_ptr<QRVAutoDatabaseSQLite> related);
  std::string FieldName(const platform::DesktopUIControl &control) const;
  // The direct children of a container, in the window's order (empty when it lies on no window).
  static std::vector<ControlPtr> ChildrenOf(const ControlPtr &container);
  void RaiseDBError();
  void ShowRecord();

  std::vector<FormObject> recs_;
  ControlPtr parent_;
  std::shared_ptr<QRVAutoDatabaseSQLite> relatedTo_;
};

namespace modQRVAutoDB {
// Loads the first row of the table into the binder's controls; a failed select ends it quietly.
void LoadFirstRecord(QRVAutoDatabaseSQLite &binder, const std::string &table);
} // namespace modQRVAutoDB
