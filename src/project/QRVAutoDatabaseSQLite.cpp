/*
 * Binds the controls of a window to the columns of one SQLite table. Initialize comes first: it
 * creates the alias maps, gathers the controls into recs_ and opens the database. SaveForm then
 * brings the table up to date, gathers the controls again and inserts or updates a row; LoadRecord
 * goes the other way, reading a row into Record and handing each column to the controls whose
 * field name matches. CurrRecordIDX ties the two directions together, because it decides which row
 * an update, a delete or a linked binder refers to. Statements bind their values as parameters,
 * and most database failures reach the owner through DBError.
 */
#include "project/QRVAutoDatabaseSQLite.h"

#include "platform/core/ScopeGuard.h"

#include <fstream>

#include "platform/core/Encoding.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/ImageViewer.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "platform/sys/Runtime.h"
#include "project/RTFText.h"

using namespace platform;

namespace {
const char *const kIdxColumn = "idx INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE";
// Table and column names cannot be bound as parameters, so they are quoted into the statement text
// here.
std::string Q(const std::string &name) {
  return SQLiteDatabase::QuoteIdentifier(name);
}
} // namespace

// Finds the direct children only: a control inside a nested container has that container as its
// parent and is skipped. No container or no window gives an empty list, not an exception.
std::vector<QRVAutoDatabaseSQLite::ControlPtr>
QRVAutoDatabaseSQLite::ChildrenOf(const ControlPtr &container) {
  std::vector<ControlPtr> out;
  if (!container)
    return out;
  auto window = container->Window();
  if (!window)
    return out;
  // Read the count on every pass: gathering may run handlers that add controls.
  for (size_t i = 0; i < window->ControlCount(); ++i) {
    const auto &c = window->Controls()[i];
    if (c && c->Parent() == container)
      out.push_back(c);
  }
  return out;
}

// The one place that maps a control to its column; saving and loading both go through it, so they
// agree on the name. A control without an alias uses its own name.
std::string QRVAutoDatabaseSQLite::FieldName(const DesktopUIControl &control) const {
  if (!FieldAlias)
    throw NilObjectException("The binder has no field aliases yet.");
  auto it = FieldAlias->find(control.Name());
  return it != FieldAlias->end() ? it->second : control.Name();
}

// Turns a control into a name and a text value and appends it to recs_. Kinds that are not listed,
// list boxes among them, add nothing and so get no column.
void QRVAutoDatabaseSQLite::GatherObject(const ControlPtr &control) {
  if (!control)
    throw NilObjectException("No control.");
  FormObject f;
  f.Name = FieldName(*control);
  if (auto tf = std::dynamic_pointer_cast<TextField>(control)) {
    if (StartsWithCI(f.Name, "QRVFile_")) {
      f.ObjectSuper = "FileField";
      // The field shows a path, but what is stored is the content of that file, as Base64 so that
      // any bytes fit a text column.
      f.Value = EncodeBase64(FastLoadFile(FolderItem(tf->Text())));
    } else {
      f.ObjectSuper = "TextField";
      f.Value = tf->Text();
    }
  } else if (auto iv = std::dynamic_pointer_cast<ImageViewer>(control)) {
    f.ObjectSuper = "ImageWell";
    f.Value = PictureToString(iv->Image());
  } else if (auto ta = std::dynamic_pointer_cast<TextArea>(control)) {
    if (StartsWithCI(f.Name, "QRVRTF_")) {
      f.ObjectSuper = "RTFTextArea";
      f.Value = PlainTextToRTF(ta->Text());
    } else {
      f.ObjectSuper = "TextArea";
      f.Value = ta->Text();
    }
  } else if (auto cb = std::dynamic_pointer_cast<ComboBox>(control)) {
    f.ObjectSuper = "ComboBox";
    f.Value = cb->Text();
  } else if (auto pm = std::dynamic_pointer_cast<PopupMenu>(control)) {
    f.ObjectSuper = "PopupMenu";
    f.Value = pm->SelectedRowValue();
  } else if (auto ck = std::dynamic_pointer_cast<CheckBox>(control)) {
    f.ObjectSuper = "CheckBox";
    f.Value = ck->Value() ? "True" : "False";
  } else {
    return;
  }
  recs_.push_back(std::move(f));
}

// Appends to recs_ without emptying it, so a caller that wants a fresh list clears it first.
void QRVAutoDatabaseSQLite::ListControls(const ControlPtr &container) {
  if (!container || !container->Window())
    throw NilObjectException("The container lies on no window.");
  for (const auto &c : ChildrenOf(container))
    GatherObject(c);
}

void QRVAutoDatabaseSQLite::ListControls(const std::vector<ControlPtr> &containers) {
  for (const auto &container : containers) {
    try {
      ListControls(container);
    } catch (const NilObjectException &) {
      // A missing container only ends its own scan.
    }
  }
}

void QRVAutoDatabaseSQLite::ClearObject(const ControlPtr &control) {
  if (auto tf = std::dynamic_pointer_cast<TextField>(control))
    tf->SetText("");
  else if (auto iv = std::dynamic_pointer_cast<ImageViewer>(control))
    iv->SetImage(nullptr);
  else if (auto lb = std::dynamic_pointer_cast<ListBox>(control))
    lb->RemoveAllRows();
  else if (auto ta = std::dynamic_pointer_cast<TextArea>(control))
    ta->SetText("");
  else if (auto pm = std::dynamic_pointer_cast<PopupMenu>(control)) { // combo boxes too
    // A popup menu goes back to its first row, which an empty menu does not have.
    if (pm->RowCount() > 0)
      pm->SetSelectedRowIndex(0);
  } else if (auto ck = std::dynamic_pointer_cast<CheckBox>(control))
    ck->SetValue(false);
}

// Resets the controls and nothing else. CurrRecordIDX and Record stay, so SaveForm(true)
// afterwards still writes to the same row; NewRecord is what ends that.
void QRVAutoDatabaseSQLite::ClearForm() {
  if (parent_)
    for (const auto &c : ChildrenOf(parent_))
      ClearObject(c);
  for (const auto &container : Parents) {
    try {
      for (const auto &c : ChildrenOf(container))
        ClearObject(c);
    } catch (const NilObjectException &) {
    }
  }
}

// Reads the controls without a database. It borrows recs_ for the scan, because GatherObject
// writes there, and puts the earlier content back on the way out.
std::vector<std::pair<std::string, std::string>>
QRVAutoDatabaseSQLite::FormValues(const std::vector<ControlPtr> &containers) {
  std::vector<FormObject> kept;
  kept.swap(recs_);
  // Before a file is bound the fields go by their controls' names.
  const bool noAliases = !FieldAlias;
  if (noAliases)
    FieldAlias.emplace();
  // The guard also covers an exception from the scan, for example a file field whose file cannot
  // be opened; recs_ and the alias map return to their former state either way.
  ScopeGuard restore([&] {
    recs_.swap(kept);
    if (noAliases)
      FieldAlias.reset();
  });
  ListControls(containers);
  std::vector<std::pair<std::string, std::string>> values;
  for (const auto &f : recs_)
    values.emplace_back(f.Name, f.Value);
  return values;
}

// The reverse of FormValues. Names are compared without regard to case, a value goes to every
// control of that name, and if a name comes twice the later value stays.
void QRVAutoDatabaseSQLite::ShowValues(
    const std::vector<ControlPtr> &containers,
    const std::vector<std::pair<std::string, std::string>> &values) {
  const bool noAliases = !FieldAlias;
  if (noAliases)
    FieldAlias.emplace();
  ScopeGuard restore([&] {
    if (noAliases)
      FieldAlias.reset();
  });
  for (const auto &container : containers) {
    if (!container)
      continue;
    for (const auto &c : ChildrenOf(container))
      for (const auto &[name, value] : values)
        if (EqualsCI(FieldName(*c), name))
          SetObject(c, value);
  }
}

bool QRVAutoDatabaseSQLite::OpenDatabase(const FolderItem &file, const std::string &tableName,
                                         std::shared_ptr<QRVAutoDatabaseSQLite> related) {
  if (file.IsEmpty())
    throw NilObjectException("The binder was given no database file.");
  // A new connection object is made on every call. Key and file are set before it is opened, since
  // Connect and CreateDatabase take no arguments and work from what the object holds.
  DB = std::make_shared<SQLiteDatabase>();
  DB->SetEncryptionKey(DatabaseSQLiteEncryptionKey);
  DB->SetDatabaseFile(file);
  TableName = tableName;
  // With a related binder, inserts also store that binder's table and current index, and reads are
  // limited to rows carrying them.
  relatedTo_ = std::move(related);
  bool opened = file.Exists() ? DB->Connect() : DB->CreateDatabase();
  if (opened)
    return true; // opening never writes: missing columns are added by the next save
  if (DB->Error())
    RaiseDBError();
  return false;
}

// The alias maps are replaced by empty ones, so aliases have to be set again after each call. A
// container that is missing or lies on no window does not stop the database from being opened;
// parent_ changes only after a scan that succeeded.
bool QRVAutoDatabaseSQLite::Initialize(const ControlPtr &container, const FolderItem &file,
                                       const std::string &tableName,
                                       std::shared_ptr<QRVAutoDatabaseSQLite> related) {
  recs_.clear();
  HeaderAlias.emplace();
  FieldAlias.emplace();
  try {
    ListControls(container);
    parent_ = container;
  } catch (const NilObjectException &) {
  }
  return OpenDatabase(file, tableName, std::move(related));
}

bool QRVAutoDatabaseSQLite::Initialize(const std::vector<ControlPtr> &containers,
                                       const FolderItem &file, const std::string &tableName,
                                       std::shared_ptr<QRVAutoDatabaseSQLite> related) {
  recs_.clear();
  HeaderAlias.emplace();
  FieldAlias.emplace();
  ListControls(containers);
  Parents = containers;
  return OpenDatabase(file, tableName, std::move(related));
}

void QRVAutoDatabaseSQLite::RaiseDBError() {
  if (DBError && DB)
    DBError(DB->ErrorCode(), DB->ErrorMessage());
}

// Rows already in the table get NULL in the new column, which ShowRecord later shows as empty
// text.
bool QRVAutoDatabaseSQLite::AddColumn(const std::string &name) {
  try {
    DB->ExecuteSQL("ALTER TABLE " + Q(TableName) + " ADD COLUMN " + Q(name) + " text NULL;");
    return true;
  } catch (const DatabaseException &) {
    RaiseDBError();
    return false;
  }
}

// Adds a column for each gathered field the table lacks and removes none. With columns idx and
// Title and the fields title and Author, only Author is added.
void QRVAutoDatabaseSQLite::UpdateMissingColumns() {
  std::optional<std::vector<std::string>> columns;
  try {
    columns = DB->TableColumns(TableName);
  } catch (const DatabaseException &) {
    return;
  }
  if (!columns)
    return;
  std::vector<std::string> kept;
  for (const auto &c : *columns)
    if (!EqualsCI(c, "idx"))
      kept.push_back(c);
  for (const auto &f : recs_) {
    bool found = false;
    // SQLite treats column names that differ only in case as the same, so an exact comparison
    // would try to add a duplicate and fail.
    for (const auto &k : kept)
      found = found || EqualsCI(k, f.Name);
    if (!found)
      AddColumn(f.Name);
  }
}

bool QRVAutoDatabaseSQLite::DoesTableExist(SQLiteDatabase &db, const std::string &table) {
  return db.TableExists(table);
}

// For the fields A and B the table gets idx, A and B, followed by the two link columns if there is
// a related binder. Without fields it has idx alone, a case InsertRecord provides for.
bool QRVAutoDatabaseSQLite::CreateDatabaseTable(const std::string &table) {
  std::string sql = "CREATE TABLE IF NOT EXISTS " + Q(table) + " (" + kIdxColumn;
  for (const auto &f : recs_)
    sql += ", " + Q(f.Name) + " TEXT";
  if (relatedTo_)
    sql += ", \"cRelatedTable\" TEXT, \"cRelatedIDX\" TEXT";
  sql += ");";
  try {
    DB->ExecuteSQL(sql);
    return true;
  } catch (const DatabaseException &) {
    MessageBox(DB->ErrorMessage());
    return false;
  }
}

// Clearing comes first because ListControls appends; otherwise each save would repeat the fields
// of the one before.
void QRVAutoDatabaseSQLite::GatherAgain() {
  recs_.clear();
  if (parent_)
    ListControls(parent_);
  if (!Parents.empty())
    ListControls(Parents);
}

std::vector<std::pair<std::string, std::string>> QRVAutoDatabaseSQLite::SaveObjects() {
  GatherAgain();
  std::vector<std::pair<std::string, std::string>> record;
  for (const auto &f : recs_)
    record.emplace_back(f.Name, f.Value);
  // The link is read at the moment of saving, so the related binder must have its own record
  // current by then.
  if (relatedTo_) {
    record.emplace_back("cRelatedTable", relatedTo_->TableName);
    record.emplace_back("cRelatedIDX", relatedTo_->CurrRecordIDX);
  }
  return record;
}

// Names and placeholders grow in step, so the n-th value belongs to the n-th column: fields A and
// B give two names, two question marks and two values. Bound values need no escaping.
bool QRVAutoDatabaseSQLite::InsertRecord() {
  auto record = SaveObjects();
  std::string cols, marks;
  std::vector<SQLValue> values;
  for (const auto &[name, value] : record) {
    cols += (cols.empty() ? "" : ", ") + Q(name);
    marks += marks.empty() ? "?" : ", ?";
    values.emplace_back(value);
  }
  // SQLite accepts no empty column list, hence the separate form for a record without fields.
  std::string sql = cols.empty()
                        ? "INSERT INTO " + Q(TableName) + " DEFAULT VALUES;"
                        : "INSERT INTO " + Q(TableName) + " (" + cols + ") VALUES (" + marks + ");";
  try {
    DB->BeginTransaction();
    DB->ExecuteSQL(sql, values);
    DB->CommitTransaction();
  } catch (const DatabaseException &) {
    DB->RollbackTransaction();
    RaiseDBError();
    return false;
  }
  // The new row does not become the current one. Until an index is set again, for example by
  // LoadRecord, another SaveForm inserts a further row.
  CurrRecordIDX.clear();
  if (Saved)
    Saved();
  return true;
}

// Updates only if a record is current and the caller asks for it. With CurrRecordIDX at 7,
// SaveForm(true) rewrites row 7 and SaveForm(false) adds a new row. If the table had to be created
// there is nothing to update, so the flag plays no part.
bool QRVAutoDatabaseSQLite::SaveForm(bool update) {
  if (!DB)
    throw NilObjectException("The binder has no database; call Initialize first.");
  if (DoesTableExist(*DB, TableName)) {
    UpdateMissingColumns();
    if (!CurrRecordIDX.empty() && update)
      return UpdateForm();
    return InsertRecord();
  }
  if (!CreateDatabaseTable(TableName)) {
    RaiseDBError();
    MessageBox("Couldn't create table");
    return false;
  }
  return InsertRecord();
}

// Writes the gathered fields to the current row. The link columns are not among them and keep what
// the insert stored.
bool QRVAutoDatabaseSQLite::UpdateForm() {
  GatherAgain();
  if (!Record)
    throw NilObjectException("No record is loaded.");
  std::string sets;
  std::vector<SQLValue> values;
  for (const auto &f : recs_) {
    sets += (sets.empty() ? "" : ", ") + Q(f.Name) + " = ?";
    values.emplace_back(f.Value);
  }
  if (sets.empty())
    return true;
  // The index goes in last because its placeholder follows all those of the SET list.
  values.emplace_back(CurrRecordIDX);
  try {
    DB->BeginTransaction();
    DB->ExecuteSQL("UPDATE " + Q(TableName) + " SET " + sets + " WHERE idx = ?;", values);
    DB->CommitTransaction();
  } catch (const DatabaseException &) {
    DB->RollbackTransaction();
    RaiseDBError();
    return false;
  }
  // Only a committed change counts as saved.
  if (Saved)
    Saved();
  return true;
}

// Removes the row but leaves the controls, Record and CurrRecordIDX alone; a caller that goes on
// with a blank form still has to call NewRecord and ClearForm. RecordDeleted follows a statement
// that ran without error, whether or not a row matched.
void QRVAutoDatabaseSQLite::DeleteRecord() {
  try {
    DB->ExecuteSQL("DELETE FROM " + Q(TableName) + " WHERE idx = ?;", {CurrRecordIDX});
  } catch (const DatabaseException &) {
    RaiseDBError();
    return;
  }
  if (RecordDeleted)
    RecordDeleted();
}

// The controls keep their contents, so a following SaveForm stores them as a new row.
void QRVAutoDatabaseSQLite::NewRecord() {
  CurrRecordIDX.clear();
  Record.reset();
}

// Writes one column directly, past the controls. Record keeps the value it was loaded with, and a
// database failure is reported only through DBError.
void QRVAutoDatabaseSQLite::UpdateField(const std::string &column, const std::string &value) {
  if (!Record)
    throw NilObjectException("No record is loaded.");
  if (Record->ColumnIndex(column) < 0)
    throw NilObjectException("The record has no field " + column + ".");
  try {
    DB->ExecuteSQL("UPDATE " + Q(TableName) + " SET " + Q(column) + " = ? WHERE idx = ?;",
                   {value, CurrRecordIDX});
  } catch (const DatabaseException &) {
    if (DBError)
      DBError(0, DB->ErrorMessage());
  }
}

// Reads back what GatherObject writes for a check box. Anything but the word true, such as 1 or
// empty text, counts as false.
bool QRVAutoDatabaseSQLite::BoolVal(const std::string &text) {
  return EqualsCI(text, "true");
}

// Text that matches no row gives 0, the first row, so the caller has to make sure the menu has
// rows.
int QRVAutoDatabaseSQLite::PopupMenuIndexByContent(const PopupMenu &menu, const std::string &text) {
  for (int i = 0; i < menu.RowCount(); ++i)
    if (EqualsCI(menu.RowValueAt(i), text))
      return i;
  return 0;
}

std::string QRVAutoDatabaseSQLite::PictureToString(const std::shared_ptr<Picture> &pic) {
  return pic ? EncodeBase64(pic->ToData(Picture::Formats::PNG)) : std::string();
}

// Undoes PictureToString, where no picture is stored as empty text. Damaged text ends as no
// picture instead of an exception, so one bad column does not stop a record from loading.
std::shared_ptr<Picture> QRVAutoDatabaseSQLite::StringToPicture(const std::string &text) {
  if (text.empty())
    return nullptr;
  auto bytes = DecodeBase64(text);
  if (!bytes)
    return nullptr;
  try {
    return Picture::FromData(*bytes);
  } catch (const RuntimeException &) {
    return nullptr; // not picture data: no picture
  }
}

// The counterpart of GatherObject: takes the stored text of a column and shows it in the way the
// kind of control needs.
void QRVAutoDatabaseSQLite::SetObject(const ControlPtr &control, const std::string &value) {
  if (auto tf = std::dynamic_pointer_cast<TextField>(control)) {
    // The stored value of a file field is file content, not a path, so it must not be put into the
    // text field.
    if (FindCI(control->Name(), "QRVFile_") == std::string::npos)
      tf->SetText(value);
  } else if (auto iv = std::dynamic_pointer_cast<ImageViewer>(control)) {
    iv->SetImage(StringToPicture(value));
  } else if (auto lb = std::dynamic_pointer_cast<ListBox>(control)) {
    // The first line holds the headings and each further line a row, with tabs between the cells.
    // Name and Size, then disk and 30 on the next line, give two columns and one row. Text without
    // a second line changes the headings and leaves the rows in place.
    std::string text = ReplaceLineEndings(value, "\n");
    size_t eol = text.find('\n');
    std::string header = text.substr(0, eol);
    auto heads = Split(header, "\t");
    lb->SetHasHeader(true);
    lb->SetColumnCount(std::max<int>(1, static_cast<int>(heads.size())));
    // A list holds at most so many columns: headers past them (a damaged file) are dropped.
    for (size_t i = 0; i < heads.size() && static_cast<int>(i) < lb->ColumnCount(); ++i)
      lb->SetHeaderAt(static_cast<int>(i), heads[i]);
    std::string rest = eol == std::string::npos ? std::string() : text.substr(eol + 1);
    if (!rest.empty()) {
      lb->RemoveAllRows();
      for (const auto &line : Split(rest, "\n"))
        lb->AddRow(Split(line, "\t"));
    }
  } else if (auto ta = std::dynamic_pointer_cast<TextArea>(control)) {
    // Only a styled area is saved as RTF; a plain one gets its text back as it was.
    if (StartsWithCI(FieldName(*control), "QRVRTF_") && StartsWithCI(value, "{\\rtf1\\ansi"))
      ta->SetText(RTFToPlainText(value));
    else
      ta->SetText(value);
  } else if (auto cb = std::dynamic_pointer_cast<ComboBox>(control)) {
    cb->SetText(value);
  } else if (auto pm = std::dynamic_pointer_cast<PopupMenu>(control)) {
    if (pm->RowCount() > 0)
      pm->SetSelectedRowIndex(PopupMenuIndexByContent(*pm, value));
  } else if (auto ck = std::dynamic_pointer_cast<CheckBox>(control)) {
    ck->SetValue(BoolVal(value));
  }
}

// The index is bound as text; idx is an INTEGER column, so SQLite converts "7" to 7 before
// comparing. With a related binder the row must also carry that binder's table and index, so a row
// linked elsewhere is not found.
void QRVAutoDatabaseSQLite::LoadRecord(const std::string &idx) {
  CurrRecordIDX = idx;
  std::string sql = "SELECT * FROM " + Q(TableName) + " WHERE idx = ?";
  std::vector<SQLValue> values{idx};
  if (relatedTo_) {
    sql += " AND \"cRelatedTable\" = ? AND \"cRelatedIDX\" = ?";
    values.emplace_back(relatedTo_->TableName);
    values.emplace_back(relatedTo_->CurrRecordIDX);
  }
  // Dropped before the query, so that a failed one leaves no record and UpdateForm refuses to run
  // instead of writing on the strength of the previous record.
  Record.reset();
  try {
    if (!DB)
      throw NilObjectException("The binder has no database; call Initialize first.");
    Record = DB->SelectSQL(sql + ";", values);
  } catch (const DatabaseException &) {
    RaiseDBError();
    // Raised after a failed query too, so a handler cannot count on Record being set.
    if (RecordLoaded)
      RecordLoaded();
    return;
  }
  ShowRecord();
}

// Shows a row set that was read elsewhere, using its first row. Its idx becomes the current index,
// so the next update goes to that row; an empty set leaves no record current.
void QRVAutoDatabaseSQLite::LoadValues(const RowSet &record) {
  Record = record;
  CurrRecordIDX = record.RowCount() > 0 ? record.Field(0, "idx") : std::string();
  ShowRecord();
}

// Record must be set before this is called. If it has no rows the controls keep their values, yet
// RecordLoaded is still raised. Columns without a matching control are passed over.
void QRVAutoDatabaseSQLite::ShowRecord() {
  if (Record->RowCount() > 0) {
    // The bound controls, walked once; each column goes to every control that matches it.
    std::vector<ControlPtr> bound;
    if (parent_)
      for (const auto &c : ChildrenOf(parent_))
        bound.push_back(c);
    for (const auto &container : Parents)
      for (const auto &c : ChildrenOf(container))
        bound.push_back(c);
    for (size_t col = 0; col < Record->Columns.size(); ++col) {
      const std::string &column = Record->Columns[col];
      std::string value = Record->Rows[0][col].value_or("");
      for (const auto &c : bound)
        if (EqualsCI(FieldName(*c), column))
          SetObject(c, value);
    }
  }
  if (RecordLoaded)
    RecordLoaded();
}

std::string QRVAutoDatabaseSQLite::FastLoadFile(const FolderItem &file) {
  if (file.IsEmpty() || !file.Exists() || file.IsFolder())
    return {};
  if (!file.IsReadable() && !file.IsWriteable())
    return {};
  // Opened for reading only: a read-only file is read, not refused.
  std::ifstream in(file.NativePath(), std::ios::binary);
  if (!in)
    throw IOException("Could not open " + file.NativePath());
  std::string out;
  // The file is read in pieces of this many bytes: 250,000,000 bytes arrive as two full pieces and
  // one of 50,000,000.
  constexpr size_t kPiece = 100000000;
  std::string piece;
  while (in) {
    piece.resize(kPiece);
    in.read(piece.data(), kPiece);
    // The last read comes up short and ends the loop, so the piece is cut to what arrived before
    // it is appended. If the size is an exact multiple, the final read brings 0 bytes and adds
    // nothing.
    piece.resize(static_cast<size_t>(in.gcount()));
    out += piece;
  }
  // Waiting events run here. GatherObject calls this method for file fields, so other handlers can
  // run in the middle of a gathering.
  Runtime::DoEvents();
  return out;
}

// Unlike FastLoadFile it reports an inaccessible file through FileError, reads in one go and lets
// no events run.
std::string QRVAutoDatabaseSQLite::FastLoadFile2(const FolderItem &file) {
  if (file.IsEmpty() || !file.Exists() || file.IsFolder())
    return {};
  if (!file.IsReadable() && !file.IsWriteable()) {
    if (FileError)
      FileError(-1, "File is inaccessible");
    return {};
  }
  std::ifstream in(file.NativePath(), std::ios::binary);
  if (!in)
    throw IOException("Could not open " + file.NativePath());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Turns it's R&D into it''s R&&D. Values bound to a placeholder must not pass through here, or the
// doubled characters would be stored as they are.
std::string QRVAutoDatabaseSQLite::EscapeSQLData(const std::string &text) {
  return ReplaceAll(ReplaceAll(text, "'", "''"), "&", "&&");
}

void QRVAutoDatabaseSQLite::SetFieldAlias(const ControlPtr &control, const std::string &column) {
  if (!FieldAlias || !control)
    throw NilObjectException("Set field aliases after Initialize, on a control.");
  (*FieldAlias)[control->Name()] = column;
}

// Columns and condition enter the statement as written, so quoting them is up to the caller. With
// a related binder the condition follows AND and must be a bare expression, in parentheses if it
// contains OR; without one it follows the table name and must bring its own keyword, as in WHERE
// Size > 3. A failed query leaves the list as it was.
void QRVAutoDatabaseSQLite::ListboxRecords(ListBox &list, const std::string &columns,
                                           bool showIndex, const std::string &condition,
                                           int columnCount, int firstColumn) {
  std::string sql =
      "SELECT idx" + (columns.empty() ? std::string() : ", " + columns) + " FROM " + Q(TableName);
  std::vector<SQLValue> values;
  if (relatedTo_) {
    sql += " WHERE \"cRelatedTable\" = ? AND \"cRelatedIDX\" = ?";
    values = {relatedTo_->TableName, relatedTo_->CurrRecordIDX};
    if (!condition.empty())
      sql += " AND " + condition;
  } else if (!condition.empty()) {
    sql += " " + condition;
  }
  RowSet rs;
  try {
    if (!DB)
      return;
    rs = DB->SelectSQL(sql, values);
  } catch (const DatabaseException &) {
    return;
  }
  PopulateListBox(list, &rs, showIndex, columnCount, firstColumn);
}

// Expects idx as the first field, the order ListboxRecords selects in. Fields are counted from 1
// and list columns from 0, which explains the offsets below.
void QRVAutoDatabaseSQLite::PopulateListBox(ListBox &list, const RowSet *records, bool showIndex,
                                            int columnCount, int firstColumn) {
  if (!records)
    return;
  list.RemoveAllRows();
  const int F = static_cast<int>(records->Columns.size());
  const int C = columnCount, N = firstColumn;
  // With a columnCount of 0 the fields decide: four fields give 4 columns with the index shown and
  // 3 without. Otherwise the count given is used, plus one for a shown index, and the result is
  // held between 1 and 64.
  int columns = C == 0 ? (showIndex ? F : F - 1) : (showIndex ? C + 1 : C);
  list.SetColumnCount(std::clamp(columns, 1, 64));
  auto header = [&](int k) -> std::string { // field k, counted from 1
    const std::string &name = records->Columns[k - 1];
    if (!HeaderAlias)
      throw NilObjectException("The binder has no header aliases yet.");
    auto it = HeaderAlias->find(name);
    return it != HeaderAlias->end() ? it->second : name;
  };
  auto setHeader = [&](int column, const std::string &text) {
    if (column >= 0 && column < list.ColumnCount())
      list.SetHeaderAt(column, text);
  };
  if (showIndex) {
    for (int k = 1; k <= F; ++k)
      setHeader(k - 1, header(k));
  } else if (C == 0 || N == -1) {
    for (int k = 2; k <= F; ++k)
      setHeader(k - 2, header(k));
  } else if (N >= 1) {
    // The data starts at column firstColumn, counted from 1. With three fields, columnCount 5 and
    // firstColumn 2, fields 2 and 3 head the second and third columns, and the remaining two get
    // blank headings.
    for (int j = N; j <= C; ++j) {
      int k = j - N + 2;
      std::string text;
      if (k <= F) {
        try {
          text = header(k);
        } catch (const NilObjectException &) {
        }
      }
      setHeader(j - 1, text);
    }
  }
  for (size_t r = 0; r < records->RowCount(); ++r) {
    list.AddRow(std::string());
    int row = list.LastRowIndex();
    // The tag carries the index even when no column shows it, so a chosen row can be passed on to
    // LoadRecord.
    list.SetRowTagAt(row, records->Field(r, "idx"));
    auto cell = [&](int column, int k) {
      // An offset can push a field past the last column; such a cell is skipped. NULL appears as
      // empty text.
      if (column >= 0 && column < list.ColumnCount())
        list.SetCellTextAt(row, column, records->Rows[r][k - 1].value_or(""));
    };
    for (int k = 1; k <= F; ++k) {
      if (showIndex && C == 0)
        cell(k - 1, k);
      else if (showIndex)
        cell(k + N - 1, k);
      else if (k >= 2 && (C == 0 || N == -1))
        cell(k - 2, k);
      else if (k >= 2 && N >= 1)
        cell(k + N - 3, k);
    }
  }
  if (ListLoaded)
    ListLoaded();
}

namespace modQRVAutoDB {
// Takes the index from the first row of the given table, but LoadRecord reads from the binder's
// own TableName, so both must name the same table. No database or a failed query ends quietly with
// the controls unchanged.
void LoadFirstRecord(QRVAutoDatabaseSQLite &binder, const std::string &table) {
  RowSet rs;
  try {
    if (!binder.DB)
      return;
    rs = binder.DB->SelectSQL("SELECT * FROM " + SQLiteDatabase::QuoteIdentifier(table) + ";");
  } catch (const DatabaseException &) {
    return;
  } catch (const NilObjectException &) {
    return;
  }
  if (rs.RowCount() == 0)
    return; // an empty table: the controls keep their values
  binder.LoadRecord(rs.Field(0, "idx"));
}
} // namespace modQRVAutoDB
