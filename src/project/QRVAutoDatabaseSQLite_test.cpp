/*
 * Binds the controls of a settings window to a database file, then checks stored rows with SQL run
 * apart from the binder and loaded values on the controls themselves. The usual path is Initialize
 * to open the file and gather controls, SaveForm to write a row, an SQL statement to reshape that
 * row, and LoadRecord to bring it back. Failures are watched through the DBError callback and the
 * message boxes. The last test converts between plain text and RTF and needs no window.
 */
#include "project/QRVAutoDatabaseSQLite.h"

#include <sys/stat.h>

#include <fstream>

#include "platform/core/Encoding.h"
#include "project/ProjectTestSupport.h"
#include "project/RTFText.h"

using namespace platform;
using namespace projecttest;

namespace {

// GoogleTest builds a new fixture for each test, so the binder and its loaded record do not carry
// over from one test to the next.
class Binder : public SettingsWindow {
protected:
  // Keeps the gathered order, so comparing the result checks the order of the columns as well as
  // their names.
  std::vector<std::string> Columns() {
    std::vector<std::string> out;
    for (const auto &f : binder.Recs())
      out.push_back(f.Name);
    return out;
  }
  // Initialize and the SQL helper are both given this path, so within a test they work on the same
  // database, and a second Initialize opens it again.
  FolderItem File() { return tmp.Child("settings.db"); }
  QRVAutoDatabaseSQLite binder;
  std::vector<std::string> errors;
};

TEST_F(Binder, GathersDirectChildrenInContainerOrderWithKindsAndValues) {
  // The controls are filled before Initialize because gathering reads their values at that moment;
  // this test looks at Recs() without any save.
  chkMobileViewport->SetValue(true);
  AppIconFullSize->SetImage(SmallPicture(Color::RGB(10, 200, 30)));
  ApplicationName->SetText("My App");
  // Row 2 is the one reading "portrait", and the record must hold that text rather than the row
  // number.
  Orientation->SetSelectedRowIndex(2);
  Language->SetText("fr");
  ASSERT_TRUE(binder.Initialize(model.SettingsContainers, File(), "ProjectSettings", nullptr));
  // The order is that of the containers first, then of the children within each. The plug-in list
  // lies in one of these containers too, but a list box is not gathered and has no entry here;
  // loading and clearing still reach it.
  EXPECT_EQ(Columns(),
            (std::vector<std::string>{"chkMobileViewport", "AppIconFullSize", "chkServiceWorker",
                                      "ServiceWorkerType", "ApplicationDescription",
                                      "ApplicationName", "Orientation", "Language",
                                      "Service_Worker", "chkPlatforms0", "chkPlatforms1"}));
  std::map<std::string, std::pair<std::string, std::string>> got;
  for (const auto &f : binder.Recs())
    got[f.Name] = {f.ObjectSuper, f.Value};
  EXPECT_EQ(got["chkMobileViewport"], std::make_pair(std::string("CheckBox"), std::string("True")));
  EXPECT_EQ(got["chkServiceWorker"].second, "False");
  EXPECT_EQ(got["ApplicationName"],
            std::make_pair(std::string("TextField"), std::string("My App")));
  EXPECT_EQ(got["Orientation"], std::make_pair(std::string("PopupMenu"), std::string("portrait")));
  EXPECT_EQ(got["Language"], std::make_pair(std::string("ComboBox"), std::string("fr")));
  EXPECT_EQ(got["AppIconFullSize"].first, "ImageWell");
  // A picture is kept as Base64 of a PNG. The PNG signature starts with byte 0x89 followed by the
  // letters PNG, hence the three characters from position 1.
  auto png = DecodeBase64(got["AppIconFullSize"].second);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->substr(1, 3), "PNG");
  // Base64 can be wrapped into lines; the stored text must be one unbroken run.
  EXPECT_EQ(got["AppIconFullSize"].second.find('\n'), std::string::npos);
  // A file that did not exist is created; the table waits for the first save.
  EXPECT_TRUE(File().Exists());
  EXPECT_EQ(Sqlite(File(), ".tables"), "");
}

TEST_F(Binder, NestedGroupIsGatheredOnlyWhenListedAndMissingContainersAreSkipped) {
  ASSERT_TRUE(binder.Initialize(cAppSettings1, File(), "T", nullptr));
  EXPECT_EQ(Columns(), (std::vector<std::string>{"chkMobileViewport", "AppIconFullSize"}));
  // This call starts the gathered list afresh instead of adding to the two names above. The null
  // entry is passed over, while the repeated group is gathered again: its two controls give four
  // entries, with duplicates kept.
  ASSERT_TRUE(binder.Initialize(
      std::vector<QRVAutoDatabaseSQLite::ControlPtr>{nullptr, grpDevices, grpDevices}, File(), "T",
      nullptr));
  EXPECT_EQ(Columns(), (std::vector<std::string>{"chkPlatforms0", "chkPlatforms1", "chkPlatforms0",
                                                 "chkPlatforms1"}));
}

TEST_F(Binder, FirstSaveCreatesTheTableThenEachSaveInsertsAndMissingColumnsAreAdded) {
  // The space and the double quotes in the table name make a statement fail unless it quotes the
  // name as an identifier and doubles the inner quotes.
  ASSERT_TRUE(binder.Initialize(grpDevices, File(), "Settings \"x\"", nullptr));
  // Set after Initialize, yet the rows below hold True: a save reads the controls again instead of
  // relying on the values gathered at binding.
  chkPlatforms1->SetValue(true);
  ASSERT_TRUE(binder.SaveForm(false));
  ASSERT_TRUE(binder.SaveForm(true)); // nothing loaded: inserts again
  // SQLite accepts a single-quoted name where a table is expected, which spares doubling the inner
  // quotes here.
  EXPECT_EQ(Sqlite(File(), "SELECT idx, chkPlatforms0, chkPlatforms1 FROM 'Settings \"x\"';"),
            "1|False|True\n2|False|True\n");
  // AUTOINCREMENT keeps SQLite from giving the idx of a deleted row to a new one, so an idx kept
  // elsewhere does not come to mean another record.
  EXPECT_NE(
      Sqlite(File(), ".schema")
          .find("idx INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE, \"chkPlatforms0\" TEXT"),
      std::string::npos);
  // A newly bound control gets its column at the next save, not when the file is opened;
  // earlier rows hold NULL there.
  auto extra = Put<TextField>("txtNew", grpDevices, 500);
  extra->SetText("n");
  ASSERT_TRUE(binder.Initialize(grpDevices, File(), "Settings \"x\"", nullptr));
  const std::string columnQuery =
      "SELECT name, type FROM pragma_table_info('Settings \"x\"') WHERE name='txtNew';";
  EXPECT_EQ(Sqlite(File(), columnQuery), "");
  ASSERT_TRUE(binder.SaveForm(false));
  EXPECT_EQ(Sqlite(File(), columnQuery), "txtNew|TEXT\n");
  // quote() prints NULL as a word and text in quotes; without it a NULL and an empty string would
  // look the same.
  EXPECT_EQ(Sqlite(File(), "SELECT quote(txtNew) FROM 'Settings \"x\"';"), "NULL\nNULL\n'n'\n");
}

TEST_F(Binder, LoadRecordPutsEveryKindBack) {
  // Only a styled area reads RTF; a plain one gets its text back as it was, whatever it begins
  // with.
  auto styled = Put<TextArea>("QRVRTF_Notes", grpSettings1, 240);
  ASSERT_TRUE(binder.Initialize(model.SettingsContainers, File(), "ProjectSettings", nullptr));
  // Creates the table with a column for each gathered control, and one row for the UPDATE below to
  // change.
  ASSERT_TRUE(binder.SaveForm(false));
  auto icon = SmallPicture(Color::RGB(1, 2, 250));
  // The values differ from what a save writes: TRUE and LANDSCAPE in letter case, and "1" as a
  // check box value. The doubled single quotes are SQL's way to write one quote inside a text.
  Sqlite(File(), "UPDATE ProjectSettings SET chkMobileViewport='TRUE', chkPlatforms0='1', "
                 "applicationname='Über ''App''', Orientation='LANDSCAPE', Language='xx', "
                 "AppIconFullSize='" +
                     QRVAutoDatabaseSQLite::PictureToString(icon) +
                     "', QRVRTF_Notes='{\\rtf1\\ansi Hello\\par W\\u246?rld}', "
                     "ApplicationDescription='{\\rtf1\\ansi Grüße}' || char(10) || 'second line', "
                     "Service_Worker='self.x = 1; {\\rtf1\\ansi later}';");
  bool loaded = false;
  binder.RecordLoaded = [&] { loaded = true; };
  modQRVAutoDB::LoadFirstRecord(binder, "ProjectSettings");
  EXPECT_TRUE(loaded);
  // The first row is selected without naming an idx, so the binder has to take it from the row.
  EXPECT_EQ(binder.CurrRecordIDX, "1");
  EXPECT_TRUE(chkMobileViewport->Value());
  EXPECT_FALSE(chkPlatforms0->Value()); // "1" is not true
  EXPECT_EQ(ApplicationName->Text(), "Über 'App'");
  // LANDSCAPE finds the menu row although the letter case differs.
  EXPECT_EQ(Orientation->SelectedRowIndex(), 1);
  EXPECT_EQ(Language->Text(), "xx");
  ASSERT_TRUE(AppIconFullSize->Image());
  // PNG loses nothing, so a pixel must come back with exactly its color.
  EXPECT_EQ(AppIconFullSize->Image()->PixelAt(2, 1), Color::RGB(1, 2, 250));
  EXPECT_EQ(styled->Text(), "Hello\nWörld");
  EXPECT_EQ(ApplicationDescription->Text(), "{\\rtf1\\ansi Grüße}\nsecond line");
  EXPECT_EQ(Service_Worker->Text(), "self.x = 1; {\\rtf1\\ansi later}");
  // No row of that text: the first row; an empty picture text: no picture.
  Sqlite(File(), "UPDATE ProjectSettings SET Orientation='sideways', AppIconFullSize='';");
  binder.LoadRecord("1");
  // The first load left the menu at row 1 and a picture in the well, so both checks see a real
  // change and not a starting state.
  EXPECT_EQ(Orientation->SelectedRowIndex(), 0);
  EXPECT_FALSE(AppIconFullSize->Image());
}

TEST_F(Binder, IdxIsBoundAndAFailedSelectChangesNothing) {
  ASSERT_TRUE(binder.Initialize(grpSettings1, File(), "T", nullptr));
  ApplicationName->SetText("kept");
  ASSERT_TRUE(binder.SaveForm(false));
  // Now differs from the stored "kept", so a row loaded by mistake would show.
  ApplicationName->SetText("now");
  // Pasted into the SQL text, this would match every row. Bound as one value it equals no idx, so
  // no row is found and the controls stay as they are, though CurrRecordIDX takes the value asked
  // for.
  binder.LoadRecord("1' OR '1'='1");
  EXPECT_EQ(ApplicationName->Text(), "now");
  EXPECT_EQ(binder.CurrRecordIDX, "1' OR '1'='1");
  std::vector<int> codes;
  binder.DBError = [&](int code, const std::string &) { codes.push_back(code); };
  int loads = 0;
  binder.RecordLoaded = [&] { ++loads; };
  // Pointing the binder at a table that does not exist makes the select itself fail, unlike the
  // idx above, which merely found nothing.
  binder.TableName = "Missing";
  binder.LoadRecord("1");
  EXPECT_EQ(codes.size(), 1u);
  // RecordLoaded is raised even after the failed select, so a handler cannot take it as proof that
  // a row arrived; the empty Record tells the difference.
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(binder.Record);
  EXPECT_EQ(ApplicationName->Text(), "now");
}

TEST_F(Binder, UpdateAfterLoadRewritesThatRowAndAFailedInsertIsReported) {
  ASSERT_TRUE(binder.Initialize(grpSettings1, File(), "T", nullptr));
  ASSERT_TRUE(binder.SaveForm(false));
  // Loading is what ties the binder to row 1. A save alone does not: without this call
  // SaveForm(true) would insert a second row.
  binder.LoadRecord("1");
  ApplicationName->SetText("changed");
  int saved = 0;
  binder.Saved = [&] { ++saved; };
  ASSERT_TRUE(binder.SaveForm(true));
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(Sqlite(File(), "SELECT idx, ApplicationName FROM T;"), "1|changed\n");
  // The trigger refuses inserts with a message of its own while the table stays readable, so
  // DBError can be checked for passing on SQLite's text.
  Sqlite(File(), "CREATE TRIGGER no BEFORE INSERT ON T BEGIN SELECT RAISE(ABORT,'refused'); END;");
  std::string error;
  binder.DBError = [&](int, const std::string &m) { error = m; };
  // With update false an insert is tried even though a record is loaded; once refused, it must not
  // raise Saved.
  EXPECT_FALSE(binder.SaveForm(false));
  EXPECT_EQ(error, "refused");
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(Sqlite(File(), "SELECT count(*) FROM T;"), "1\n");
  // The refused insert left record 1 as the loaded one, so this deletes that row.
  binder.DeleteRecord();
  EXPECT_EQ(Sqlite(File(), "SELECT count(*) FROM T;"), "0\n");
}

TEST_F(Binder, AliasesAndClearing) {
  ASSERT_TRUE(binder.Initialize(grpSettings1, File(), "T", nullptr));
  binder.SetFieldAlias(ApplicationName, "AppTitle");
  ApplicationName->SetText("aliased");
  // Both columns exist, so a load that ignored the alias would show "from name" instead of
  // failing.
  Sqlite(File(), "CREATE TABLE T (idx INTEGER PRIMARY KEY, AppTitle TEXT, ApplicationName TEXT);"
                 "INSERT INTO T VALUES (7, 'from alias', 'from name');");
  binder.LoadRecord("7");
  EXPECT_EQ(ApplicationName->Text(), "from alias");

  // Without Initialize there are no containers, so clearing must leave the window untouched.
  QRVAutoDatabaseSQLite never;
  ApplicationName->SetText("stays");
  never.ClearForm();
  EXPECT_EQ(ApplicationName->Text(), "stays");
  lstPluginsInUse->AddRow("cordova-plugin-x");
  Orientation->SetSelectedRowIndex(2);
  chkPlatforms0->SetValue(true);
  // Binding all containers brings in the plug-in list and the device boxes, which grpSettings1
  // alone would not reach.
  binder.Initialize(model.SettingsContainers, File(), "T", nullptr);
  binder.ClearForm();
  EXPECT_EQ(ApplicationName->Text(), "");
  // A cleared menu goes back to its first row, not to having no selection.
  EXPECT_EQ(Orientation->SelectedRowIndex(), 0);
  EXPECT_FALSE(chkPlatforms0->Value());
  EXPECT_EQ(lstPluginsInUse->RowCount(), 0);
}

TEST_F(Binder, ListboxRecordsPlacesHeadersAndCells) {
  ASSERT_TRUE(binder.Initialize(grpSettings1, File(), "T", nullptr));
  Sqlite(File(), "CREATE TABLE T (idx INTEGER PRIMARY KEY, a TEXT, b TEXT);"
                 "INSERT INTO T VALUES (3, 'a3', 'b3'); INSERT INTO T VALUES (5, 'a5', 'b5');");
  // HeaderAlias is an optional that holds no map until Initialize has run, so it must not be
  // dereferenced earlier. Key "A" serves column "a": the lookup ignores case.
  binder.HeaderAlias->emplace("A", "Alpha");
  auto list = Put<ListBox>("list", nullptr, 600);
  // A count of 0 sizes the list by the select, while 3 fixes its width. The first column is
  // counted from 1, and -1 means the leftmost: with count 3 and first 2, column 0 stays blank and
  // a and b land in columns 1 and 2.
  struct Case {
    bool showIndex;
    int count, first;
    std::vector<std::string> headers, row0;
  } cases[] = {
      {false, 0, -1, {"Alpha", "b"}, {"a3", "b3"}},
      {true, 0, -1, {"idx", "Alpha", "b"}, {"3", "a3", "b3"}},
      {false, 3, 2, {"", "Alpha", "b"}, {"", "a3", "b3"}},
      {false, 3, -1, {"Alpha", "b", ""}, {"a3", "b3", ""}},
  };
  for (const auto &c : cases) {
    // Back to one column without a heading, so no case sees what the one before it left.
    list->SetColumnCount(1);
    list->SetHeaderAt(0, "");
    int loaded = 0;
    binder.ListLoaded = [&] { ++loaded; };
    // The condition is a whole clause, here an ORDER BY, not just a test for a WHERE.
    binder.ListboxRecords(*list, "a, b", c.showIndex, "ORDER BY idx", c.count, c.first);
    SCOPED_TRACE(::testing::Message() << c.showIndex << " " << c.count << " " << c.first);
    EXPECT_EQ(loaded, 1);
    // This has to stop the test on a mismatch, because the loop below indexes the expected vectors
    // by the list's own column count.
    ASSERT_EQ(list->ColumnCount(), static_cast<int>(c.headers.size()));
    ASSERT_EQ(list->RowCount(), 2);
    for (int i = 0; i < list->ColumnCount(); ++i) {
      EXPECT_EQ(list->HeaderAt(i), c.headers[i]);
      EXPECT_EQ(list->CellTextAt(0, i), c.row0[i]);
    }
    // showIndex decides only whether idx gets a column; the row tag carries it either way. It is
    // stored as a std::string, and any_cast to another type would throw.
    EXPECT_EQ(std::any_cast<std::string>(list->RowTagAt(1)), "5");
  }
  // A failing query leaves the list as it was.
  binder.ListboxRecords(*list, "nosuchcolumn", false, "", 0, -1);
  EXPECT_EQ(list->RowCount(), 2);
}

TEST_F(Binder, RelatedRecordsBelongToTheirOwnersRecord) {
  auto owner = std::make_shared<QRVAutoDatabaseSQLite>();
  ASSERT_TRUE(owner->Initialize(grpDevices, File(), "Apps", nullptr));
  ASSERT_TRUE(binder.Initialize(grpSettings1, File(), "Details", owner));
  // No Apps row is needed: the owner's record is known by table name and CurrRecordIDX alone. The
  // idx is read at each save and load, so changing it after binding takes effect.
  owner->CurrRecordIDX = "4";
  ApplicationName->SetText("of four");
  ASSERT_TRUE(binder.SaveForm(false));
  owner->CurrRecordIDX = "5";
  ApplicationName->SetText("of five");
  ASSERT_TRUE(binder.SaveForm(false));
  EXPECT_EQ(Sqlite(File(), "SELECT idx, ApplicationName, cRelatedTable, cRelatedIDX FROM Details;"),
            "1|of four|Apps|4\n2|of five|Apps|5\n");
  ApplicationName->SetText("");
  binder.LoadRecord("1"); // belongs to record 4, not to the current 5
  EXPECT_EQ(ApplicationName->Text(), "");
  binder.LoadRecord("2");
  EXPECT_EQ(ApplicationName->Text(), "of five");
  auto list = Put<ListBox>("list", nullptr, 600);
  binder.ListboxRecords(*list, "ApplicationName", false, "", 0, -1);
  // The relation narrows the list as well: no condition was passed, yet only the row of record 5
  // comes back out of two.
  ASSERT_EQ(list->RowCount(), 1);
  EXPECT_EQ(list->CellTextAt(0, 0), "of five");
  // A field changed on its own keeps the record's other fields.
  binder.UpdateField("ApplicationName", "renamed");
  EXPECT_EQ(Sqlite(File(), "SELECT ApplicationName, cRelatedIDX FROM Details WHERE idx=2;"),
            "renamed|5\n");
}

TEST_F(Binder, FileFieldsStoreTheFileAndListBoxesTakeListText) {
  // The length is given because the content starts with a zero byte, which would otherwise end the
  // text at once and leave the file empty.
  std::ofstream(tmp.Child("logo.bin").NativePath(), std::ios::binary)
      << std::string("\0\x89PNG", 5);
  // Gathering must manage with read access alone.
  chmod(tmp.Child("logo.bin").NativePath().c_str(), 0444);
  auto fileField = Put<TextField>("qrvfile_Logo", grpPlugins, 470);
  // The marker counts only at the start of a name: qrvfile_Logo is gathered as the content of the
  // file it points to, this field as its plain text.
  auto plain = Put<TextField>("LogoQRVFile_", grpPlugins, 500);
  fileField->SetText(tmp.Child("logo.bin").NativePath());
  plain->SetText("just text");
  ASSERT_TRUE(binder.Initialize(grpPlugins, File(), "T", nullptr));
  ASSERT_EQ(binder.Recs().size(), 2u);
  EXPECT_EQ(binder.Recs()[0].ObjectSuper, "FileField");
  EXPECT_EQ(binder.Recs()[0].Value, EncodeBase64(std::string("\0\x89PNG", 5)));
  EXPECT_EQ(binder.Recs()[1].ObjectSuper, "TextField");
  ASSERT_TRUE(binder.SaveForm(false));
  // A save makes no column for a list box, so it is added by hand. The text has a heading line and
  // two rows, with tabs between cells; one line ends in CR LF and the next in a lone CR, and both
  // must split.
  EXPECT_EQ(Sqlite(File(),
                   "ALTER TABLE T ADD COLUMN lstPluginsInUse TEXT; UPDATE T SET "
                   "lstPluginsInUse = 'Name' || char(9) || 'Version' || char(13,10) || 'a' || "
                   "char(9) || '1' || char(13) || 'b' || char(9) || '2', qrvfile_Logo = 'x';"),
            "");
  binder.LoadRecord("1");
  // The column holds the file's content and not its path, so the stored "x" must not replace the
  // path in the field.
  EXPECT_EQ(fileField->Text(), tmp.Child("logo.bin").NativePath()); // keeps its text
  ASSERT_EQ(lstPluginsInUse->ColumnCount(), 2);
  EXPECT_EQ(lstPluginsInUse->HeaderAt(1), "Version");
  ASSERT_EQ(lstPluginsInUse->RowCount(), 2);
  EXPECT_EQ(lstPluginsInUse->CellTextAt(1, 0), "b");
  EXPECT_EQ(lstPluginsInUse->CellTextAt(1, 1), "2");
  // Only a header line: the headings change, the rows stay.
  Sqlite(File(), "UPDATE T SET lstPluginsInUse = 'Plug-in' || char(9) || 'V';");
  binder.LoadRecord("1");
  EXPECT_EQ(lstPluginsInUse->HeaderAt(0), "Plug-in");
  EXPECT_EQ(lstPluginsInUse->RowCount(), 2);
  // More headings than a list has columns: the list takes the ones it can hold.
  Sqlite(File(),
         "UPDATE T SET lstPluginsInUse = (WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL "
         "SELECT i + 1 FROM n WHERE i < 64) SELECT group_concat('h' || i, char(9)) FROM n);");
  binder.LoadRecord("1");
  // The query counts from 0 to 64 and so yields 65 headings; the list holds 64, which makes h63
  // the last one kept.
  ASSERT_EQ(lstPluginsInUse->ColumnCount(), 64);
  EXPECT_EQ(lstPluginsInUse->HeaderAt(63), "h63");
}

TEST_F(Binder, ATableThatCannotBeCreatedIsReportedTwice) {
  Sqlite(File(), "CREATE TABLE other (x);");
  chmod(File().NativePath().c_str(), 0444);
  // Opening the read-only file succeeds, since writing starts only with the save, whose CREATE
  // TABLE then fails.
  ASSERT_TRUE(binder.Initialize(grpDevices, File(), "T", nullptr));
  std::vector<std::string> errors;
  binder.DBError = [&](int, const std::string &m) { errors.push_back(m); };
  // Each message box gets a default answer, so the test does not wait for a user.
  ScriptedAnswers::SetResponder([](const AskedQuestion &) { return ScriptedAnswers::Answer{}; });
  EXPECT_FALSE(binder.SaveForm(false));
  std::vector<std::string> boxes;
  for (const auto &q : ScriptedAnswers::Asked())
    boxes.push_back(q.Message);
  // SQLite's own reason comes first and the binder's general message second, while DBError is
  // raised just once for the two.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("readonly"), std::string::npos);
  EXPECT_EQ(boxes[1], "Couldn't create table");
  EXPECT_EQ(errors.size(), 1u);
  chmod(File().NativePath().c_str(), 0644);
}

TEST(RTFText, PlainTextSurvivesTheRoundTrip) {
  for (std::string s : {"", "a\\b{c}", "two\nlines", "Grüße 😀", "{\\rtf1\\ansi not rtf}"})
    EXPECT_EQ(RTFToPlainText(PlainTextToRTF(s)), s);
  // The font table yields no text, the spaces after \b and \b0 belong to those words, and \'e9 is
  // the byte 0xE9, é.
  EXPECT_EQ(RTFToPlainText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Bold\\b0 \\'e9t\\'e9}"),
            "Boldété");
}

} // namespace
