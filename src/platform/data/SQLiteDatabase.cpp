/*
 * Runs SQL over one SQLite connection and turns the library's result codes into a stored error
 * state, which Fail also throws as a DatabaseException. Open makes the handle and checks it;
 * Prepare then hands out statements that refer back to the database object for its error state, so
 * that object must outlive them. SelectSQL and ExecuteSQL with values go through Prepare, BindAll
 * and Step in that order. depth_ counts the open transactions and decides between a real
 * transaction and a savepoint.
 */
#include "platform/data/SQLiteDatabase.h"

#include <cstdio>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"

namespace platform {

int RowSet::ColumnIndex(const std::string &name) const {
  for (size_t i = 0; i < Columns.size(); ++i)
    if (EqualsCI(Columns[i], name))
      return static_cast<int>(i);
  return -1;
}

std::string RowSet::Field(size_t row, const std::string &column) const {
  int c = ColumnIndex(column);
  if (c < 0 || row >= Rows.size() || !Rows[row][c])
    return {};
  return *Rows[row][c];
}

SQLitePreparedStatement::~SQLitePreparedStatement() {
  sqlite3_finalize(stmt_);
}

void SQLitePreparedStatement::Bind(int index, const SQLValue &value) {
  int rc = SQLITE_OK;
  switch (value.Kind) {
  case SQLValue::Kinds::Null:
    rc = sqlite3_bind_null(stmt_, index);
    break;
  case SQLValue::Kinds::Text:
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the value may be a temporary. The explicit
    // size keeps zero bytes, and an empty string is bound as empty text, not as NULL.
    rc = sqlite3_bind_text64(stmt_, index, value.Data.data(), value.Data.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8);
    break;
  case SQLValue::Kinds::Blob:
    rc = sqlite3_bind_blob64(stmt_, index, value.Data.data(), value.Data.size(), SQLITE_TRANSIENT);
    break;
  }
  if (rc != SQLITE_OK)
    db_.Fail(rc);
}

// Element 0 goes to parameter 1. With two placeholders, a third value makes SQLite answer
// SQLITE_RANGE, and Bind throws.
void SQLitePreparedStatement::BindAll(const std::vector<SQLValue> &values) {
  for (size_t i = 0; i < values.size(); ++i)
    Bind(static_cast<int>(i + 1), values[i]);
}

bool SQLitePreparedStatement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW)
    return true;
  if (rc == SQLITE_DONE) {
    db_.ClearError();
    return false;
  }
  // The reset ends the failed run before the exception leaves. It reports the same failure again,
  // so Fail can still read its message from the connection.
  sqlite3_reset(stmt_);
  db_.Fail(rc);
}

void SQLitePreparedStatement::Execute() {
  while (Step()) {
  }
  Reset();
}

void SQLitePreparedStatement::Reset() {
  sqlite3_reset(stmt_);
  // sqlite3_reset keeps the bindings; without this, a parameter not bound for the next row would
  // reuse the old value.
  sqlite3_clear_bindings(stmt_);
}

int SQLitePreparedStatement::ColumnCount() const {
  return sqlite3_column_count(stmt_);
}

std::string SQLitePreparedStatement::ColumnName(int column) const {
  const char *n = sqlite3_column_name(stmt_, column);
  return n ? n : "";
}

std::string SQLitePreparedStatement::ColumnText(int column) const {
  // The blob call comes first because it may convert the value, and the byte count then fits the
  // result. A null pointer stands for NULL as well as for an empty blob; ColumnIsNull tells them
  // apart.
  const void *p = sqlite3_column_blob(stmt_, column);
  int n = sqlite3_column_bytes(stmt_, column);
  return p ? std::string(static_cast<const char *>(p), n) : std::string();
}

bool SQLitePreparedStatement::ColumnIsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

SQLiteDatabase::~SQLiteDatabase() {
  Close();
}

void SQLiteDatabase::Close() {
  if (db_) {
    // Unlike sqlite3_close, this accepts statements that are still alive: SQLite frees the
    // connection once the last one is finalized. The error state is left alone, which Open relies
    // on when it fails.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  depth_ = 0;
  readOnly_ = false;
}

void SQLiteDatabase::ClearError() {
  errorCode_ = 0;
  errorMessage_.clear();
}

void SQLiteDatabase::Fail(int code) {
  errorCode_ = code ? code : SQLITE_ERROR;
  errorMessage_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(errorCode_);
  throw DatabaseException(errorMessage_, errorCode_);
}

bool SQLiteDatabase::Open(int flags) {
  Close();
  ClearError();
  if (file_.IsEmpty())
    throw NilObjectException("The database has no file.");
  if (!key_.empty()) {
    errorCode_ = SQLITE_NOTADB;
    errorMessage_ = "encrypted databases are not supported";
    return false;
  }
  int rc = sqlite3_open_v2(file_.NativePath().c_str(), &db_, flags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, 2000);
    // Reading the schema proves the file is a database (opening alone reads nothing).
    rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    errorCode_ = rc;
    // SQLite can hand back a handle even when opening fails. The message belongs to that handle,
    // so it is copied before Close releases it.
    errorMessage_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    Close();
    return false;
  }
  readOnly_ = (flags & SQLITE_OPEN_READONLY) != 0;
  return true;
}

bool SQLiteDatabase::ErrorIsReadOnly() const {
  // The low byte is the primary code: SQLITE_READONLY_ROLLBACK, 776, is 3 * 256 + 8 and gives 8,
  // SQLITE_READONLY.
  return (errorCode_ & 0xFF) == SQLITE_READONLY;
}

bool SQLiteDatabase::CreateDatabase() {
  return Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
}

bool SQLiteDatabase::Connect() {
  if (file_.IsEmpty())
    throw NilObjectException("The database has no file.");
  if (!file_.Exists() || file_.IsFolder()) {
    Close();
    errorCode_ = SQLITE_CANTOPEN;
    errorMessage_ = "unable to open database file";
    return false;
  }
  // A file marked read-only is opened read-only even for a user who could write it anyway.
  struct stat st {};
  bool marked = stat(file_.NativePath().c_str(), &st) == 0 &&
                (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  // The folder must be writable too, because SQLite creates the rollback journal beside the file.
  bool writable = !marked && access(file_.NativePath().c_str(), W_OK) == 0 &&
                  access(file_.Parent().NativePath().c_str(), W_OK) == 0;
  return Open((writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX);
}

void SQLiteDatabase::ExecuteSQL(const std::string &sql) {
  if (!db_)
    throw NilObjectException("The database is not connected.");
  char *err = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
  sqlite3_free(err);
  if (rc != SQLITE_OK)
    Fail(rc);
  ClearError();
}

void SQLiteDatabase::ExecuteSQL(const std::string &sql, const std::vector<SQLValue> &values) {
  auto st = Prepare(sql);
  st->BindAll(values);
  st->Execute();
}

RowSet SQLiteDatabase::SelectSQL(const std::string &sql, const std::vector<SQLValue> &values) {
  auto st = Prepare(sql);
  st->BindAll(values);
  RowSet rs;
  // Names are read after stepping: a schema changed by another connection re-prepares the
  // statement at its first step, and its columns with it.
  auto names = [&] {
    rs.Columns.clear();
    for (int c = 0; c < st->ColumnCount(); ++c)
      rs.Columns.push_back(st->ColumnName(c));
  };
  bool first = true;
  while (st->Step()) {
    if (first)
      names();
    first = false;
    std::vector<std::optional<std::string>> row;
    for (int c = 0; c < st->ColumnCount(); ++c)
      row.push_back(st->ColumnIsNull(c) ? std::nullopt
                                        : std::optional<std::string>(st->ColumnText(c)));
    rs.Rows.push_back(std::move(row));
  }
  // Without a row the loop never read the names, so an empty result gets its columns here.
  if (first)
    names();
  return rs;
}

std::unique_ptr<SQLitePreparedStatement> SQLiteDatabase::Prepare(const std::string &sql) {
  if (!db_)
    throw NilObjectException("The database is not connected.");
  sqlite3_stmt *stmt = nullptr;
  // No tail pointer is passed: text after the first statement is neither compiled nor run.
  int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    Fail(rc);
  }
  ClearError();
  return std::unique_ptr<SQLitePreparedStatement>(new SQLitePreparedStatement(*this, stmt));
}

bool SQLiteDatabase::RemoveIdleJournal() {
  if (!db_ || readOnly_ || depth_ > 0)
    return false;
  // A writer of another connection holds its lock only while it writes: no waiting for it.
  sqlite3_busy_timeout(db_, 0);
  // Taking the write lock proves that no other connection is writing the journal. With the timeout
  // at 0 a busy file fails at once; the usual wait is restored on either outcome. These direct
  // calls leave the stored error state as it was.
  const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(db_, 2000);
  if (rc != SQLITE_OK)
    return false;
  bool removed = false;
  const std::string journal = file_.NativePath() + "-journal";
  if (FILE *f = std::fopen(journal.c_str(), "rb")) {
    const int first = std::fgetc(f);
    std::fclose(f);
    if (first == EOF || first == 0)
      removed = std::remove(journal.c_str()) == 0;
  }
  sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
  return removed;
}

void SQLiteDatabase::BeginTransaction() {
  // Depth 0 issues BEGIN, depth 1 opens savepoint zs1, depth 2 zs2. The count rises only after
  // success, since ExecuteSQL throws.
  ExecuteSQL(depth_ == 0 ? "BEGIN IMMEDIATE;" : "SAVEPOINT zs" + std::to_string(depth_) + ";");
  ++depth_;
}

void SQLiteDatabase::CommitTransaction() {
  if (depth_ == 0)
    return;
  ExecuteSQL(depth_ == 1 ? "COMMIT;" : "RELEASE zs" + std::to_string(depth_ - 1) + ";");
  // Reached only when the statement succeeded: after a failed COMMIT the depth still stands, so
  // the caller can roll back.
  --depth_;
}

void SQLiteDatabase::RollbackTransaction() {
  if (depth_ == 0 || !db_)
    return;
  // Lowered first, the depth names the savepoint: from 2 it becomes 1, for zs1. ROLLBACK TO undoes
  // the changes but keeps the savepoint, so RELEASE has to remove it.
  --depth_;
  std::string sql = depth_ == 0 ? "ROLLBACK;"
                                : "ROLLBACK TO zs" + std::to_string(depth_) + "; RELEASE zs" +
                                      std::to_string(depth_) + ";";
  int keepCode = errorCode_;
  std::string keepMessage = errorMessage_;
  sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  // The failure that made us roll back is the one worth reporting.
  errorCode_ = keepCode;
  errorMessage_ = keepMessage;
}

bool SQLiteDatabase::TableExists(const std::string &table) {
  return SelectSQL("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE;",
                   {table})
             .RowCount() > 0;
}

std::optional<std::vector<std::string>> SQLiteDatabase::TableColumns(const std::string &table) {
  if (!TableExists(table))
    return std::nullopt;
  RowSet rs = SelectSQL("PRAGMA table_info(" + QuoteIdentifier(table) + ");");
  std::vector<std::string> names;
  for (size_t r = 0; r < rs.RowCount(); ++r)
    names.push_back(rs.Field(r, "name"));
  return names;
}

int64_t SQLiteDatabase::LastRowID() const {
  return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

std::string SQLiteDatabase::QuoteIdentifier(const std::string &name) {
  return "\"" + ReplaceAll(name, "\"", "\"\"") + "\"";
}

} // namespace platform
