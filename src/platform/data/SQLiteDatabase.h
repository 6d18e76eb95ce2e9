#pragma once
// One connection to an SQLite database file. Values only ever reach a statement as bound
// parameters; table and column names go in through QuoteIdentifier. Every step leaves its error
// state (Error, ErrorCode, ErrorMessage) readable afterwards, and the throwing forms raise
// DatabaseException with the same code and message.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/FolderItem.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A value bound to a parameter: text, bytes or NULL.
struct SQLValue {
  enum class Kinds { Null, Text, Blob };
  Kinds Kind = Kinds::Null;
  std::string Data;
  SQLValue() = default;
  SQLValue(std::string text) : Kind(Kinds::Text), Data(std::move(text)) {}
  SQLValue(const char *text) : Kind(Kinds::Text), Data(text) {}
  static SQLValue Blob(std::string bytes) {
    SQLValue v;
    v.Kind = Kinds::Blob;
    v.Data = std::move(bytes);
    return v;
  }
};

// The rows of a select, every column read as text (NULL reads as empty text).
class RowSet {
public:
  std::vector<std::string> Columns;
  std::vector<std::vector<std::optional<std::string>>> Rows;
  size_t RowCount() const { return Rows.size(); }
  int ColumnIndex(const std::string &name) const;                 // case ignored; -1 when missing
  std::string Field(size_t row, const std::string &column) const; // empty when missing or NULL
};

class SQLiteDatabase;

// A compiled statement, reused for many rows: Bind, Step (or Execute), Reset.
class SQLitePreparedStatement {
public:
  ~SQLitePreparedStatement();
  SQLitePreparedStatement(const SQLitePreparedStatement &) = delete;
  SQLitePreparedStatement &operator=(const SQLitePreparedStatement &) = delete;

  void Bind(int index, const SQLValue &value); // index from 1
  void BindAll(const std::vector<SQLValue> &values);
  bool Step();    // true while a row is ready; throws DatabaseException on an error
  void Execute(); // steps to the end and resets
  void Reset();
  int ColumnCount() const;
  std::string ColumnName(int column) const;
  std::string ColumnText(int column) const;
  bool ColumnIsNull(int column) const;

private:
  friend class SQLiteDatabase;
  SQLitePreparedStatement(SQLiteDatabase &db, sqlite3_stmt *stmt) : db_(db), stmt_(stmt) {}
  SQLiteDatabase &db_;
  sqlite3_stmt *stmt_;
};

class SQLiteDatabase {
public:
  SQLiteDatabase() = default;
  explicit SQLiteDatabase(FolderItem file) : file_(std::move(file)) {}
  ~SQLiteDatabase();
  SQLiteDatabase(const SQLiteDatabase &) = delete;
  SQLiteDatabase &operator=(const SQLiteDatabase &) = delete;

  const FolderItem &DatabaseFile() const { return file_; }
  void SetDatabaseFile(FolderItem file) { file_ = std::move(file); }
  // Encrypted files are not supported: a non-empty key makes Connect fail.
  const std::string &EncryptionKey() const { return key_; }
  void SetEncryptionKey(std::string key) { key_ = std::move(key); }

  // Creates the file as an empty database and connects; false (with the error state) on failure.
  bool CreateDatabase();
  // Opens an existing file for reading and writing, or only for reading when it is read-only,
  // and checks that it is a database. False with the error state on failure.
  bool Connect();
  bool IsConnected() const { return db_ != nullptr; }
  bool IsReadOnly() const { return readOnly_; }
  void Close();

  // The error state of the last step.
  bool Error() const { return errorCode_ != 0; }
  int ErrorCode() const { return errorCode_; }
  const std::string &ErrorMessage() const { return errorMessage_; }
  // The last step needed to write a file that may only be read (a journal to roll back, say).
  bool ErrorIsReadOnly() const;

  // One or more statements without parameters (schema changes, transactions).
  void ExecuteSQL(const std::string &sql);
  // One statement with bound values.
  void ExecuteSQL(const std::string &sql, const std::vector<SQLValue> &values);
  RowSet SelectSQL(const std::string &sql, const std::vector<SQLValue> &values = {});
  std::unique_ptr<SQLitePreparedStatement> Prepare(const std::string &sql);

  // Removes the file's rollback journal when it holds nothing to roll back: it is empty, or its
  // header was never written (a zero first byte: the test SQLite itself makes before it rolls a
  // journal back), as a save killed before its journal was complete leaves it. Only while this
  // connection holds the write lock, so that no other connection is writing that journal now; a
  // journal with a header is never touched (SQLite rolled it back when this connection read the
  // file). True when one was removed.
  bool RemoveIdleJournal();

  // Transactions nest: the outermost is BEGIN IMMEDIATE ... COMMIT, inner ones are savepoints.
  void BeginTransaction();
  void CommitTransaction();
  void RollbackTransaction(); // never throws; the error state tells
  int TransactionDepth() const { return depth_; }

  bool TableExists(const std::string &table);
  // The table's column names in order; nullopt when the table does not exist.
  std::optional<std::vector<std::string>> TableColumns(const std::string &table);
  int64_t LastRowID() const;

  static std::string QuoteIdentifier(const std::string &name);

  // Internal: records the connection's error state and throws it.
  [[noreturn]] void Fail(int code);
  void ClearError();

private:
  bool Open(int flags);
  sqlite3 *db_ = nullptr;
  FolderItem file_;
  std::string key_;
  int errorCode_ = 0;
  std::string errorMessage_;
  int depth_ = 0;
  bool readOnly_ = false;
};

} // namespace platform
