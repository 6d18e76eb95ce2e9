/*
 * Runs SQLiteDatabase against real files in a temporary folder. The tests cover values and names
 * full of SQL punctuation, nested transactions with a failure inside, and the ways Connect can
 * refuse a file or fall back to reading only. Both the exceptions and the error state left behind
 * are checked.
 */
#include "platform/data/SQLiteDatabase.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/core/Exceptions.h"
#include "platform/sys/TestSupport.h"

using namespace platform;

namespace {

TEST(SQLiteDatabase, ValuesTravelAsBoundParametersAndNamesAsQuotedIdentifiers) {
  ::testing::TempFolder tmp;
  SQLiteDatabase db(tmp.Child("t.db"));
  ASSERT_TRUE(db.CreateDatabase());
  const std::string table = "odd \"name\"; DROP";
  db.ExecuteSQL("CREATE TABLE " + SQLiteDatabase::QuoteIdentifier(table) + " (a TEXT, b BLOB);");
  const std::string text = "it's '); DROP TABLE x; -- \"ü\"";
  // The length is given because the literal begins with a zero byte, where a plain C string would
  // end.
  const std::string bytes("\0\1\xff", 3);
  db.ExecuteSQL("INSERT INTO " + SQLiteDatabase::QuoteIdentifier(table) + " VALUES (?, ?);",
                {text, SQLValue::Blob(bytes)});
  db.ExecuteSQL("INSERT INTO " + SQLiteDatabase::QuoteIdentifier(table) + " VALUES (?, ?);",
                {SQLValue(), SQLValue()});
  RowSet rs = db.SelectSQL("SELECT * FROM " + SQLiteDatabase::QuoteIdentifier(table) + ";");
  ASSERT_EQ(rs.RowCount(), 2u);
  EXPECT_EQ(rs.Field(0, "A"), text);
  EXPECT_EQ(*rs.Rows[0][1], bytes);
  EXPECT_FALSE(rs.Rows[1][0]);
  EXPECT_EQ(rs.Field(1, "a"), "");
  EXPECT_EQ(db.TableColumns(table), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(db.TableColumns("missing"));
}

TEST(SQLiteDatabase, InnerTransactionsRollBackAloneAndErrorsStayReadable) {
  ::testing::TempFolder tmp;
  SQLiteDatabase db(tmp.Child("t.db"));
  ASSERT_TRUE(db.CreateDatabase());
  db.ExecuteSQL("CREATE TABLE t (v TEXT NOT NULL);");
  db.BeginTransaction();
  db.ExecuteSQL("INSERT INTO t VALUES ('outer');");
  db.BeginTransaction();
  db.ExecuteSQL("INSERT INTO t VALUES ('inner');");
  // NULL breaks the NOT NULL rule inside the inner transaction. The rollback undoes only its
  // savepoint, so 'outer' survives, and the commit that follows is the first success to clear the
  // error.
  EXPECT_THROW(db.ExecuteSQL("INSERT INTO t VALUES (?);", {SQLValue()}), DatabaseException);
  EXPECT_TRUE(db.Error());
  EXPECT_NE(db.ErrorMessage().find("NOT NULL"), std::string::npos);
  db.RollbackTransaction();
  EXPECT_TRUE(db.Error()); // the failure that made us roll back is kept
  db.CommitTransaction();
  EXPECT_FALSE(db.Error());
  EXPECT_EQ(db.SelectSQL("SELECT v FROM t;").Field(0, "v"), "outer");
  EXPECT_EQ(db.SelectSQL("SELECT v FROM t;").RowCount(), 1u);
  EXPECT_EQ(db.TransactionDepth(), 0);
}

TEST(SQLiteDatabase, ConnectRefusesWhatIsNoDatabaseAndOpensReadOnlyFilesForReading) {
  ::testing::TempFolder tmp;
  // SQLite opens such a file without complaint; reading the schema is what makes Connect fail.
  std::ofstream(tmp.Child("junk").NativePath()) << std::string(5000, 'j');
  SQLiteDatabase junk(tmp.Child("junk"));
  EXPECT_FALSE(junk.Connect());
  EXPECT_TRUE(junk.Error());
  EXPECT_FALSE(junk.ErrorMessage().empty());
  EXPECT_FALSE(junk.IsConnected());
  SQLiteDatabase missing(tmp.Child("missing"));
  EXPECT_FALSE(missing.Connect());
  EXPECT_FALSE(tmp.Child("missing").Exists());
  EXPECT_THROW(SQLiteDatabase().Connect(), NilObjectException);
  SQLiteDatabase keyed(tmp.Child("k.db"));
  keyed.SetEncryptionKey("secret");
  EXPECT_FALSE(keyed.CreateDatabase());

  {
    // The block closes the connection before the file's mode changes.
    SQLiteDatabase db(tmp.Child("ro.db"));
    ASSERT_TRUE(db.CreateDatabase());
    db.ExecuteSQL("CREATE TABLE t (v); INSERT INTO t VALUES (1);");
  }
  // Mode 0444 has no write bit at all, so Connect chooses read-only even when the tests run as
  // root, for whom access() would allow writing.
  chmod(tmp.Child("ro.db").NativePath().c_str(), 0444);
  SQLiteDatabase ro(tmp.Child("ro.db"));
  ASSERT_TRUE(ro.Connect());
  EXPECT_TRUE(ro.IsReadOnly());
  EXPECT_EQ(ro.SelectSQL("SELECT v FROM t;").Field(0, "v"), "1");
  EXPECT_THROW(ro.ExecuteSQL("INSERT INTO t VALUES (2);"), DatabaseException);
  chmod(tmp.Child("ro.db").NativePath().c_str(), 0644);
}

} // namespace
