#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "platform/core/Encoding.h"
#include "platform/io/BinaryStream.h"
#include "project/ProjectTestSupport.h"

using namespace platform;
using namespace projecttest;

namespace {

std::string ReadBytes(const FolderItem &f) {
  std::ifstream in(f.NativePath(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteBytes(const FolderItem &f, const std::string &bytes) {
  std::ofstream(f.NativePath(), std::ios::binary) << bytes;
}

// Every row of the project's tables as the sqlite3 tool prints them, keys left out.
std::string Rows(const FolderItem &f) {
  return Sqlite(f, ".mode quote\n"
                   "SELECT name, path, content FROM forms ORDER BY idx;\n"
                   "SELECT name FROM libraries ORDER BY idx;\n"
                   "SELECT chkMobileViewport, AppIconFullSize, chkServiceWorker, "
                   "ServiceWorkerType, ApplicationDescription, ApplicationName, Orientation, "
                   "Language, Service_Worker, chkPlatforms0, chkPlatforms1 FROM ProjectSettings;\n"
                   "SELECT name, data FROM Assets ORDER BY idx;\n");
}

class ProjectFile : public SettingsWindow {
protected:
  void SetUp() override {
    SettingsWindow::SetUp();
    FolderItem types = tmp.Child("viewtypes");
    types.CreateFolder();
    types.Child("Page").CreateFolder();
    SmallPicture(Color::RGB(200, 0, 0))->Save(types.Child("Page").Child("icon.png"));
    WriteBytes(types.Child("Page").Child("view.template"), "<div id=\"$name\">{{content}}</div>");
    tmp.Child("secret").CreateFolder();
    WriteBytes(tmp.Child("secret").Child("view.template"), "outside");
    model.Views.ViewTypes = types;
    model.lstLibraries = {{false, "jquery"}, {false, "bootstrap \u2753"}, {false, "vue"}};
  }

  // A project with awkward names, every setting and binary assets.
  void FillProject() {
    struct V {
      const char *name, *type, *code;
    } views[] = {{"index", "Page", "<h1>Hi</h1>"},
                 {"Main View_2", "None", "<p>line\r\nbreak</p>"},
                 {"it's \"quoted\"", "Page", "'; DROP TABLE forms; --"},
                 {"Grüße 日本_Name", "Page", "ü"}};
    for (const auto &v : views)
      model.Views.AddNewView(v.name, v.type, v.code, std::string("var x = '") + v.name + "';",
                             "body{}", false);
    model.lstLibraries[0].Ticked = true;
    model.lstLibraries[1].Ticked = true;
    std::string allBytes;
    for (int i = 0; i < 256; ++i)
      allBytes += static_cast<char>(i);
    model.tvAssets.push_back({"bytes.bin", allBytes, nullptr});
    model.tvAssets.push_back(
        {"logo.png", SmallPicture(Color::RGB(0, 0, 255))->ToData(Picture::Formats::PNG), nullptr});
    chkMobileViewport->SetValue(true);
    AppIconFullSize->SetImage(SmallPicture(Color::RGB(9, 99, 199)));
    ServiceWorkerType->SetText("Custom");
    ApplicationDescription->SetText("Zwei\nZeilen 'und' \"so\"");
    ApplicationName->SetText("My App");
    Orientation->SetSelectedRowIndex(2);
    Language->SetText("de");
    Service_Worker->SetText("self.addEventListener('fetch', e => {});");
    chkPlatforms1->SetValue(true);
  }
  FolderItem File(const char *name = "p.app_project") { return tmp.Child(name); }
};

TEST_F(ProjectFile, SavesReopensAndSavesAgainWithIdenticalRows) {
  FillProject();
  ASSERT_TRUE(model.SaveProject(File())) << model.LastError();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Sqlite(File(), "SELECT count(*) FROM forms; SELECT count(DISTINCT name), count(*), "
                           "min(name) FROM libraries; SELECT count(*) FROM ProjectSettings;"),
            "20\n1|4|jquery|bootstrap\n1\n");
  EXPECT_EQ(Sqlite(File(), "SELECT name FROM forms ORDER BY idx LIMIT 5 OFFSET 5;"),
            "Main View_2_Name\nMain View_2_Type\nMain View_2_Code\nMain View_2_Scripts\n"
            "Main View_2_CSS\n");
  EXPECT_EQ(Sqlite(File(), "SELECT chkMobileViewport, chkPlatforms0, Orientation FROM "
                           "ProjectSettings;"),
            "True|False|portrait\n");
  EXPECT_NE(
      Sqlite(File(), ".schema forms").find("idx INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT UNIQUE"),
      std::string::npos);
  EXPECT_EQ(Sqlite(File(), "PRAGMA integrity_check;"), "ok\n");
  const std::string first = Rows(File());

  // Reopen into a reset project and save the result elsewhere.
  model.ClearProject();
  ASSERT_TRUE(model.LoadProjectFile(File())) << model.LastError();
  ASSERT_EQ(model.Views.lstViews.size(), 4u);
  EXPECT_EQ(model.Views.lstViews[1].Name, "Main View_2");
  EXPECT_EQ(model.Views.lstViews[3].Name, "Grüße 日本_Name");
  EXPECT_EQ(model.Views.UserViews["it's \"quoted\"_Code"], "'; DROP TABLE forms; --");
  EXPECT_EQ(model.Views.UserViews["Main View_2_Code"], "<p>line\r\nbreak</p>");
  EXPECT_TRUE(model.Views.lstViews[0].Picture);
  EXPECT_EQ(model.Views.lstViews[0].Tag, "<div id=\"$name\">{{content}}</div>");
  EXPECT_FALSE(model.Views.lstViews[1].Picture);
  EXPECT_TRUE(model.lstLibraries[0].Ticked && model.lstLibraries[1].Ticked);
  EXPECT_FALSE(model.lstLibraries[2].Ticked);
  ASSERT_EQ(model.tvAssets.size(), 2u);
  EXPECT_EQ(model.tvAssets[0].Bytes.size(), 256u);
  EXPECT_FALSE(model.tvAssets[0].Picture);
  ASSERT_TRUE(model.tvAssets[1].Picture);
  EXPECT_TRUE(chkMobileViewport->Value());
  EXPECT_EQ(ApplicationName->Text(), "My App");
  EXPECT_EQ(Orientation->SelectedRowIndex(), 2);
  ASSERT_TRUE(AppIconFullSize->Image());
  EXPECT_EQ(AppIconFullSize->Image()->PixelAt(0, 0), Color::RGB(9, 99, 199));
  ASSERT_TRUE(model.SaveProject(File("again.app_project")));
  EXPECT_EQ(Rows(File("again.app_project")), first);
  // Saving over the same file again keeps one settings row and the same rows.
  ASSERT_TRUE(model.SaveProject(File()));
  EXPECT_EQ(Rows(File()), first);
  // The asset bytes come back through base64 byte for byte.
  EXPECT_EQ(*DecodeBase64(Trim(Sqlite(File(), "SELECT data FROM Assets WHERE name='bytes.bin';"))),
            model.tvAssets[0].Bytes);
}

// Names that a view can no longer be given (the app's navigator would read them as lists or
// expressions) still come back from a project that holds them.
TEST_F(ProjectFile, ViewNamesRefusedForNewViewsStillOpen) {
  const std::vector<std::string> names = {"a,b", "x}", "${x}", "a\xE2\x80\xA8" "b", " lead"};
  for (const std::string &name : names)
    model.Views.AddNewView(name, "Page", "<p>" + name + "</p>", "", "", false);
  ASSERT_TRUE(model.SaveProject(File())) << model.LastError();
  model.ClearProject();
  ASSERT_TRUE(model.LoadProjectFile(File())) << model.LastError();
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(model.Views.lstViews.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(model.Views.lstViews[i].Name, names[i]);
    EXPECT_EQ(model.Views.UserViews[names[i] + "_Code"], "<p>" + names[i] + "</p>");
  }
}

TEST_F(ProjectFile, BadFilesAreRefusedWithAMessageAndChangeNothing) {
  FillProject();
  ASSERT_TRUE(model.SaveProject(File()));
  const std::string good = ReadBytes(File());
  WriteBytes(File("corrupt.app_project"), std::string(good.size(), 'x'));
  std::string damaged = good;
  for (size_t i = 100; i < damaged.size(); i += 7)
    damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
  WriteBytes(File("scrambled.app_project"), damaged);
  WriteBytes(File("truncated.app_project"), good.substr(0, 3000));
  WriteBytes(File("empty.app_project"), "");
  Sqlite(File("schema.app_project"), "CREATE TABLE other (a TEXT); INSERT INTO other VALUES (1);");
  Sqlite(File("noviews.app_project"), "CREATE TABLE forms (idx INTEGER PRIMARY KEY, name TEXT, "
                                      "path TEXT, content TEXT); CREATE TABLE libraries (name);");
  Sqlite(File("columns.app_project"), "CREATE TABLE forms (x TEXT); INSERT INTO forms VALUES (1);");
  Sqlite(File("nolibs.app_project"), "CREATE TABLE forms (name TEXT, path TEXT, content TEXT); "
                                     "INSERT INTO forms VALUES ('a_Name', '/', 'a');");
  tmp.Child("folder.app_project").CreateFolder();

  const auto viewsBefore = model.Views.lstViews.size();
  const auto dictBefore = model.Views.UserViews;
  for (const char *name :
       {"corrupt.app_project", "scrambled.app_project", "truncated.app_project",
        "empty.app_project", "schema.app_project", "noviews.app_project", "columns.app_project",
        "nolibs.app_project", "folder.app_project", "missing.app_project"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(model.LoadProjectFile(File(name)));
    EXPECT_FALSE(model.LastError().empty());
    EXPECT_EQ(model.Views.lstViews.size(), viewsBefore);
    EXPECT_EQ(model.Views.UserViews, dictBefore);
    EXPECT_EQ(model.tvAssets.size(), 2u);
    EXPECT_EQ(ApplicationName->Text(), "My App");
  }
}

TEST_F(ProjectFile, AReadOnlyFileOpensButRefusesTheSaveAndStaysAsItWas) {
  FillProject();
  ASSERT_TRUE(model.SaveProject(File()));
  chmod(File().NativePath().c_str(), 0444);
  const std::string before = ReadBytes(File());
  model.ClearProject();
  ASSERT_TRUE(model.LoadProjectFile(File())) << model.LastError();
  EXPECT_EQ(model.Views.lstViews.size(), 4u);
  model.Views.AddNewView("extra", "Page", "", "", "", false);
  EXPECT_FALSE(model.SaveProject(File()));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Project Failed to Save - Error: #the project file is read-only");
  EXPECT_EQ(ReadBytes(File()), before);
  chmod(File().NativePath().c_str(), 0644);
}

TEST_F(ProjectFile, AFailedSaveKeepsTheLastGoodProject) {
  FillProject();
  ASSERT_TRUE(model.SaveProject(File()));
  const std::string good = Rows(File());
  model.Views.AddNewView("later", "Page", "new", "", "", false);
  ApplicationName->SetText("Changed");

  for (const char *table : {"forms", "ProjectSettings", "Assets"}) {
    SCOPED_TRACE(table);
    Sqlite(File(), std::string("CREATE TRIGGER stop BEFORE INSERT ON ") + table +
                       " BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    messages.clear();
    if (std::string(table) == "Assets") {
      // The writer re-creates Assets, so refuse it where it is created instead.
      Sqlite(File(), "DROP TRIGGER stop; CREATE TABLE Assets_guard(x); CREATE TRIGGER stop "
                     "BEFORE INSERT ON ProjectSettings WHEN (SELECT count(*) FROM Assets_guard) "
                     "= 0 BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    }
    EXPECT_FALSE(model.SaveProject(File()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Project Failed to Save - Error: #disk says no");
    Sqlite(File(), "DROP TRIGGER stop; DROP TABLE IF EXISTS Assets_guard;");
    EXPECT_EQ(Rows(File()), good);
  }
}

TEST_F(ProjectFile, ASaveStartedFromTheEventsOfASaveWaitsItsTurn) {
  FillProject();
  int inner = 0;
  model.SetStatus = [&](const std::string &, int) {
    if (inner++ == 3) {
      EXPECT_FALSE(model.SaveProject(File()));
    }
  };
  ASSERT_TRUE(model.SaveProject(File()));
  EXPECT_FALSE(model.Saving());
  EXPECT_EQ(Sqlite(File(), "SELECT count(*) FROM forms;"), "20\n");
}

TEST_F(ProjectFile, StatusReportsCountTheViewsAndTheRows) {
  for (const char *v : {"a", "b", "c", "d"})
    model.Views.AddNewView(v, "None", "", "", "", false);
  std::vector<std::pair<std::string, int>> reports;
  model.SetStatus = [&](const std::string &t, int p) { reports.emplace_back(t, p); };
  ASSERT_TRUE(model.SaveProject(File()));
  ASSERT_EQ(reports.size(), 24u);
  EXPECT_EQ(reports[6], std::make_pair(std::string("Saving b to project..."), 50));
  EXPECT_EQ(reports[9], std::make_pair(std::string("Saving b scripts to project..."), 50));
  EXPECT_EQ(reports[23], std::make_pair(std::string("p.app_project saved."), 100));
  reports.clear();
  model.ClearProject();
  model.LocalizeString = [](const std::string &, const std::string &) { return "Lade "; };
  ASSERT_TRUE(model.LoadProjectFile(File()));
  ASSERT_EQ(reports.size(), 22u);
  EXPECT_EQ(reports[0], std::make_pair(std::string("Lade p.app_project"), 1));
  EXPECT_EQ(reports[1], std::make_pair(std::string("Lade a_Name"), 5));
  EXPECT_EQ(reports[20], std::make_pair(std::string("Lade d_CSS"), 100));
  EXPECT_EQ(reports[21], std::make_pair(std::string("p.app_project loaded successfully."), 0));
}

TEST_F(ProjectFile, KillingTheSaveAtAnyPointLeavesTheLastGoodProject) {
  const std::string probe = PROJECT_SAVE_PROBE;
  auto run = [&](const std::string &args) {
    int status = std::system((probe + " '" + File().NativePath() + "' " + args).c_str());
    return status;
  };
  ASSERT_EQ(run("40 1"), 0);
  ProjectModel check;
  auto generationOf = [&]() -> std::string {
    ProjectModel m;
    if (!m.LoadProjectFile(File()))
      return "unreadable: " + m.LastError();
    std::string g = m.Views.UserViews["view_39_Scripts"];
    if (m.Views.lstViews.size() != 40 || m.tvAssets.size() != 1 ||
        m.tvAssets[0].Bytes != std::string(20000, g.back()))
      return "mixed";
    return g;
  };
  ASSERT_EQ(generationOf(), "// 1");
  // Each view makes six status reports; kill at the first, in the middle and at the last.
  for (int killAt : {1, 2, 7, 61, 119, 200, 239, 240}) {
    SCOPED_TRACE(killAt);
    int status = run("40 2 " + std::to_string(killAt));
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
    EXPECT_EQ(generationOf(), "// 1");
  }
  int status = run("40 2 settings");
  EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
  EXPECT_EQ(generationOf(), "// 1");
  ASSERT_EQ(run("40 3"), 0);
  EXPECT_EQ(generationOf(), "// 3");

  // Cut off once the file itself is being written (a save too large for the cache), a save
  // leaves a journal to roll back. Read-only, the file cannot be: it is a project with an
  // unfinished save, not a file of another kind.
  const FolderItem hot = File("hot.app_project");
  ASSERT_EQ(std::system((probe + " '" + hot.NativePath() + "' 2000 1").c_str()), 0);
  std::system((probe + " '" + hot.NativePath() + "' 2000 2 settings").c_str());
  ASSERT_TRUE(FolderItem(hot.NativePath() + "-journal").Exists());
  chmod(hot.NativePath().c_str(), 0444);
  {
    ProjectModel m;
    EXPECT_FALSE(m.LoadProjectFile(hot));
    EXPECT_EQ(m.LastError(), "The project file is read-only and holds an unfinished save: make "
                             "it writable so that the save can be rolled back, then open it "
                             "again.");
  }
  EXPECT_TRUE(FolderItem(hot.NativePath() + "-journal").Exists()) << "SQLite's to roll back";
  chmod(hot.NativePath().c_str(), 0644);
  {
    ProjectModel m;
    ASSERT_TRUE(m.LoadProjectFile(hot)) << m.LastError();
    EXPECT_EQ(m.Views.UserViews["view_1999_Scripts"], "// 1");
  }

  // A first save cut off anywhere leaves no file, and no save that follows is hindered by it.
  for (const std::string killAt : {"1", "7", "239", "240", "settings"}) {
    SCOPED_TRACE(killAt);
    File().Remove();
    int status = run("40 4 " + killAt);
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
    EXPECT_FALSE(File().Exists());
    ASSERT_EQ(run("40 5"), 0);
    EXPECT_EQ(generationOf(), "// 5");
    EXPECT_EQ(Sqlite(File(), "PRAGMA integrity_check;"), "ok\n");
  }
}

TEST_F(ProjectFile, TheNextSaveOrOpenRemovesWhatKilledFirstSavesLeftBehind) {
  const std::string probe = PROJECT_SAVE_PROBE;
  auto killedFirstSave = [&](const std::string &killAt) {
    ASSERT_FALSE(File().Exists());
    int status = std::system((probe + " '" + File().NativePath() + "' 40 4 " + killAt).c_str());
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
  };
  auto leftovers = [&] {
    std::vector<std::string> names;
    for (const FolderItem &f : tmp.Item().Children())
      if (f.Name().rfind(".p.app_project.saving-", 0) == 0)
        names.push_back(f.Name());
    std::sort(names.begin(), names.end());
    return names;
  };
  // Another studio in the middle of a first save of the same project: a process that runs.
  int hold[2];
  ASSERT_EQ(pipe(hold), 0);
  const pid_t saver = fork();
  ASSERT_GE(saver, 0);
  if (saver == 0) {
    close(hold[1]);
    char c;
    (void)!read(hold[0], &c, 1);
    _exit(0);
  }
  close(hold[0]);
  const std::string live = ".p.app_project.saving-" + std::to_string(saver);
  WriteBytes(tmp.Child(live), "being written");
  WriteBytes(tmp.Child(live + "-journal"), "its journal");
  // Not this project's, nor a name a save gives.
  WriteBytes(File(".q.app_project.saving-999999999"), "q");
  WriteBytes(File(".p.app_project.saving-12x"), "x");

  killedFirstSave("239");
  killedFirstSave("settings");
  std::vector<std::string> dead = leftovers();
  // Each killed save leaves its file (and may leave its journal).
  ASSERT_GE(dead.size(), 5u);
  FillProject();
  ASSERT_TRUE(model.SaveProject(File()));
  std::vector<std::string> kept = {live, live + "-journal", ".p.app_project.saving-12x"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(leftovers(), kept);
  EXPECT_TRUE(File(".q.app_project.saving-999999999").Exists());

  // Opening the project removes them as well.
  File().MoveTo(File("aside.app_project"));
  killedFirstSave("7");
  killedFirstSave("240");
  ASSERT_GE(leftovers().size(), kept.size() + 2);
  File("aside.app_project").MoveTo(File());
  {
    ProjectModel m;
    ASSERT_TRUE(m.LoadProjectFile(File())) << m.LastError();
  }
  EXPECT_EQ(leftovers(), kept);

  // Once the other studio is gone, so are its files.
  close(hold[1]);
  ASSERT_EQ(waitpid(saver, nullptr, 0), saver);
  {
    ProjectModel m;
    ASSERT_TRUE(m.LoadProjectFile(File())) << m.LastError();
  }
  EXPECT_EQ(leftovers(), std::vector<std::string>{".p.app_project.saving-12x"});
}

// A save killed while it wrote the file in place, before its journal held anything (its header
// still zero), leaves a journal that SQLite neither rolls back nor removes: the next open removes
// it. A journal that a save of another connection is writing right now stays.
TEST_F(ProjectFile, TheNextOpenRemovesAJournalThatHoldsNothingToRollBack) {
  const std::string probe = PROJECT_SAVE_PROBE;
  auto run = [&](const std::string &args) {
    return std::system((probe + " '" + File().NativePath() + "' " + args).c_str());
  };
  const FolderItem journal(File().NativePath() + "-journal");
  auto firstByte = [&] {
    const std::string bytes = platform::ReadFileBytes(journal);
    return bytes.empty() ? -1 : static_cast<unsigned char>(bytes[0]);
  };
  ASSERT_EQ(run("40 1"), 0);
  int left = 0;
  for (int killAt : {2, 7, 61, 119, 200, 239, 240}) {
    SCOPED_TRACE(killAt);
    const int status = run("40 2 " + std::to_string(killAt));
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
    if (!journal.Exists())
      continue;
    ++left;
    EXPECT_LE(firstByte(), 0) << "a journal SQLite would roll back";
    ProjectModel m;
    ASSERT_TRUE(m.LoadProjectFile(File())) << m.LastError();
    EXPECT_EQ(m.Views.UserViews["view_39_Scripts"], "// 1");
    EXPECT_FALSE(journal.Exists());
  }
  EXPECT_GT(left, 0) << "no killed save left a journal";

  // Another connection in the middle of its write: its journal is not yet written either.
  platform::SQLiteDatabase writer(File());
  ASSERT_TRUE(writer.Connect());
  writer.BeginTransaction();
  writer.ExecuteSQL("UPDATE forms SET content = 'new' WHERE name = 'view_0_Scripts';");
  ASSERT_TRUE(journal.Exists());
  {
    ProjectModel m;
    ASSERT_TRUE(m.LoadProjectFile(File())) << m.LastError();
    EXPECT_EQ(m.Views.UserViews["view_0_Scripts"], "// 1");
  }
  EXPECT_TRUE(journal.Exists());
  writer.CommitTransaction();
  ProjectModel m;
  ASSERT_TRUE(m.LoadProjectFile(File())) << m.LastError();
  EXPECT_EQ(m.Views.UserViews["view_0_Scripts"], "new");
  EXPECT_EQ(Sqlite(File(), "PRAGMA integrity_check;"), "ok\n");
}

TEST_F(ProjectFile, ReadingFilesOfOtherMakersAndHandEditedRows) {
  // As an older studio wrote it: a type row before a name, a type that points outside its
  // folder, an unknown suffix, no Assets, and settings lacking a column.
  Sqlite(File(), "CREATE TABLE forms (idx INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, path "
                 "TEXT, content TEXT); CREATE TABLE libraries (idx INTEGER PRIMARY KEY, name "
                 "TEXT); INSERT INTO forms (name, path, content) VALUES "
                 "('about_us_Name', '/', 'about_us'), ('about_us_Type', '/', '../secret'), "
                 "('about_us_Code', '/', '<p/>'), ('about_us_Extra', '/', 'x'), "
                 "('home_Name', '/', 'home'), ('home_Type ', '/', 'Page');"
                 "INSERT INTO libraries (name) VALUES (' vue|JQUERY '), ('bootstrap');"
                 "CREATE TABLE ProjectSettings (idx INTEGER PRIMARY KEY, ApplicationName TEXT);"
                 "INSERT INTO ProjectSettings (ApplicationName) VALUES ('Old');");
  ASSERT_TRUE(model.LoadProjectFile(File())) << model.LastError();
  ASSERT_EQ(model.Views.lstViews.size(), 2u);
  EXPECT_EQ(model.Views.lstViews[0].Name, "about_us");
  EXPECT_EQ(model.Views.lstViews[0].Tag, ""); // "../secret" is not a view type
  EXPECT_FALSE(model.Views.lstViews[0].Picture);
  EXPECT_EQ(model.Views.UserViews["about_us_Extra"], "x");
  EXPECT_EQ(model.Views.UserViews["about_us_Code"], "<p/>");
  EXPECT_TRUE(model.Views.lstViews[1].Picture);
  EXPECT_TRUE(model.lstLibraries[0].Ticked);
  EXPECT_FALSE(model.lstLibraries[1].Ticked);
  EXPECT_TRUE(model.lstLibraries[2].Ticked);
  EXPECT_EQ(ApplicationName->Text(), "Old");
  EXPECT_TRUE(model.tvAssets.empty());
  // Asset names come back as they were shown, paths and dots included (only the generator keeps
  // what it writes inside the app's "assets" folder).
  Sqlite(File(), "CREATE TABLE Assets (name TEXT, data TEXT); INSERT INTO Assets VALUES "
                 "('../../evil.js', 'YQ=='), ('..', 'YQ=='), ('img/ok.css', 'Yg==');");
  model.ClearProject();
  ASSERT_TRUE(model.LoadProjectFile(File()));
  ASSERT_EQ(model.tvAssets.size(), 3u);
  EXPECT_EQ(model.tvAssets[0].Name, "../../evil.js");
  EXPECT_EQ(model.tvAssets[1].Name, "..");
  EXPECT_EQ(model.tvAssets[2].Name, "img/ok.css");
  EXPECT_EQ(model.tvAssets[2].Bytes, "b");
  // Opening wrote nothing: the columns the old table lacks come with the next save.
  const std::string before = ReadBytes(File());
  model.ClearProject();
  ASSERT_TRUE(model.LoadProjectFile(File()));
  EXPECT_EQ(ReadBytes(File()), before);
  EXPECT_EQ(Sqlite(File(), "PRAGMA table_info(ProjectSettings);").find("chkPlatforms1"),
            std::string::npos);
}

// A file whose assets or settings cannot be read whole is refused: opening it as half a project
// (no assets, the default settings) would lose the rest at the next save.
TEST_F(ProjectFile, DamagedAssetsOrSettingsRefuseTheWholeFile) {
  FillProject();
  ASSERT_TRUE(model.SaveProject(File()));
  const std::string good = ReadBytes(File());
  const int pageSize = std::stoi(Sqlite(File(), "PRAGMA page_size;"));
  auto damagePage = [&](const char *name, const char *table) {
    const int root = std::stoi(Sqlite(
        File(), std::string("SELECT rootpage FROM sqlite_master WHERE name='") + table + "';"));
    std::string bytes = good;
    for (int i = 0; i < pageSize; ++i)
      bytes[size_t(root - 1) * pageSize + i] = static_cast<char>(0xA5 ^ i);
    WriteBytes(File(name), bytes);
  };
  damagePage("assets.app_project", "Assets");
  damagePage("settings.app_project", "ProjectSettings");
  WriteBytes(File("nosettings.app_project"), good);
  Sqlite(File("nosettings.app_project"), "DROP TABLE ProjectSettings;");
  WriteBytes(File("emptysettings.app_project"), good);
  Sqlite(File("emptysettings.app_project"), "DELETE FROM ProjectSettings;");
  WriteBytes(File("notbase64.app_project"), good);
  Sqlite(File("notbase64.app_project"), "INSERT INTO Assets (name, data) VALUES ('b', '***');");
  WriteBytes(File("nodata.app_project"), good);
  Sqlite(File("nodata.app_project"), "ALTER TABLE Assets DROP COLUMN data;");
  WriteBytes(File("plugins.app_project"), good);
  Sqlite(File("plugins.app_project"),
         "CREATE TABLE plugins (idx INTEGER PRIMARY KEY, id TEXT); INSERT INTO plugins (id) "
         "VALUES ('cordova-plugin-camera');");

  model.ClearProject();
  model.Views.AddNewView("open", "Page", "<p/>", "", "", false);
  ApplicationName->SetText("Open App");
  const struct {
    const char *file, *says;
  } cases[] = {{"assets.app_project", "The file's assets cannot be read"},
               {"notbase64.app_project", "The file's assets cannot be read"},
               {"nodata.app_project", "The file's assets cannot be read"},
               {"settings.app_project", "The file's settings cannot be read"},
               {"plugins.app_project", "The file's plug-ins cannot be read"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = ReadBytes(File(c.file));
    EXPECT_FALSE(model.LoadProjectFile(File(c.file)));
    EXPECT_EQ(model.LastError().rfind(c.says, 0), 0u) << model.LastError();
    ASSERT_EQ(model.Views.lstViews.size(), 1u);
    EXPECT_TRUE(model.tvAssets.empty());
    EXPECT_EQ(ApplicationName->Text(), "Open App");
    EXPECT_EQ(ReadBytes(File(c.file)), bytes);
  }

  // Settings that are not there at all (no table, or no row in it) damage nothing: the views and
  // assets open, and the settings keep what they hold.
  for (const char *bare : {"nosettings.app_project", "emptysettings.app_project"}) {
    SCOPED_TRACE(bare);
    const std::string bytes = ReadBytes(File(bare));
    EXPECT_TRUE(ProjectModel::ReadProjectFile(File(bare)).SettingsMissing);
    model.ClearProject();
    ApplicationName->SetText("Open App");
    ASSERT_TRUE(model.LoadProjectFile(File(bare))) << model.LastError();
    EXPECT_FALSE(model.Views.lstViews.empty());
    EXPECT_FALSE(model.tvAssets.empty());
    EXPECT_EQ(ApplicationName->Text(), "Open App");
    EXPECT_EQ(ReadBytes(File(bare)), bytes);
  }
  EXPECT_FALSE(ProjectModel::ReadProjectFile(File()).SettingsMissing);
}

// The plug-ins in use come back as they were listed, options and all, and are handed back before
// the settings show (whose build folder may add the native project's own); a file from before
// they were kept has none, and a model that does not know them leaves the file's rows alone.
TEST_F(ProjectFile, PluginRowsComeBackInTheirOrderBeforeTheSettings) {
  FillProject();
  std::vector<std::string> rows = {"cordova-plugin-camera",
                                   "phonegap-plugin-push --variable SENDER_ID=\"12 34\"",
                                   "@scope/plugin-ü@1.2.0", "aaa-last"};
  std::vector<std::string> shown;
  std::string nameWhenShown;
  model.PluginsInUse = [&] { return rows; };
  model.ShowPluginsInUse = [&](const std::vector<std::string> &r) {
    shown = r;
    nameWhenShown = ApplicationName->Text();
  };
  ASSERT_TRUE(model.SaveProject(File())) << model.LastError();
  model.ClearProject();
  ASSERT_TRUE(model.LoadProjectFile(File())) << model.LastError();
  EXPECT_EQ(shown, rows);
  EXPECT_EQ(nameWhenShown, "");
  EXPECT_EQ(ApplicationName->Text(), "My App");

  // A later save replaces them; one that does not know them keeps them.
  rows = {"cordova-plugin-file"};
  ASSERT_TRUE(model.SaveProject(File()));
  model.PluginsInUse = nullptr;
  ASSERT_TRUE(model.SaveProject(File()));
  ASSERT_TRUE(model.LoadProjectFile(File()));
  EXPECT_EQ(shown, rows);

  Sqlite(File(), "DROP TABLE plugins;");
  shown = {"stale"};
  model.ClearProject();
  ASSERT_TRUE(model.LoadProjectFile(File())) << model.LastError();
  EXPECT_TRUE(shown.empty());
}

// A settings table keyed otherwise (no idx column) still gives its settings, and the file is
// left as it was.
TEST_F(ProjectFile, SettingsWithoutAKeyColumnLoadAndTheFileStaysUnchanged) {
  Sqlite(File(), "CREATE TABLE forms (name TEXT, path TEXT, content TEXT); INSERT INTO forms "
                 "VALUES ('a_Name', '/', 'a'); CREATE TABLE libraries (name TEXT); "
                 "CREATE TABLE ProjectSettings (ApplicationName TEXT, chkPlatforms1 TEXT); "
                 "INSERT INTO ProjectSettings VALUES ('Keyless', 'True');");
  const std::string before = ReadBytes(File());
  ASSERT_TRUE(model.LoadProjectFile(File())) << model.LastError();
  EXPECT_EQ(ApplicationName->Text(), "Keyless");
  EXPECT_TRUE(chkPlatforms1->Value());
  EXPECT_EQ(ReadBytes(File()), before);
  // The next save writes the whole settings row.
  ApplicationName->SetText("Saved");
  ASSERT_TRUE(model.SaveProject(File())) << model.LastError();
  EXPECT_EQ(Sqlite(File(), "SELECT ApplicationName, ServiceWorkerType IS NOT NULL FROM "
                           "ProjectSettings;"),
            "Saved|1\n");
}

} // namespace

// Assets come back as they were listed: empty and repeated names, any bytes, in order.
TEST_F(ProjectFile, AssetsWithEmptyAndRepeatedNamesComeBackInOrder) {
  const std::string binary("\0\xFF\r\n\x80", 5);
  model.Views.AddNewView("index", "Page", "<p/>", "", "", false);
  model.tvAssets = {{"same.txt", "one", nullptr}, {"", binary, nullptr}, {"same.txt", "", nullptr}};
  ASSERT_TRUE(model.SaveProject(File())) << model.LastError();
  model.ClearProject();
  ASSERT_TRUE(model.LoadProjectFile(File())) << model.LastError();
  ASSERT_EQ(model.tvAssets.size(), 3u);
  EXPECT_EQ(model.tvAssets[0].Name, "same.txt");
  EXPECT_EQ(model.tvAssets[0].Bytes, "one");
  EXPECT_EQ(model.tvAssets[1].Name, "");
  EXPECT_EQ(model.tvAssets[1].Bytes, binary);
  EXPECT_EQ(model.tvAssets[2].Name, "same.txt");
  EXPECT_EQ(model.tvAssets[2].Bytes, "");
}

// Inside a batch (a project being read) names are found through an index: it answers as the
// plain scan does, case and all, and follows a list emptied meanwhile.
TEST(ProjectViewsBatch, NamesAreFoundAsOutsideABatch) {
  ProjectViews views;
  std::vector<std::string> messages;
  views.ShowLocalizedMessage = [&](const std::string &key, const std::string &) {
    messages.push_back(key);
  };
  {
    ProjectViews::Batch batch(views);
    for (const char *name : {"Home", "about", "HOME", "Grüße", "about"})
      views.AddNewView(name, "None", "", "", "", false);
    EXPECT_EQ(views.lstViews.size(), 3u);
    EXPECT_EQ(messages, (std::vector<std::string>{"ViewNameExists", "ViewNameExists"}));
    EXPECT_EQ(views.RowOf("home"), 0);
    EXPECT_EQ(views.RowOf("ABOUT"), 1);
    EXPECT_EQ(views.RowOf("Grüße"), 2);
    EXPECT_EQ(views.RowOf("missing"), -1);
    views.lstViews.push_back({"pushed", nullptr, ""}); // rows added past the index
    EXPECT_EQ(views.RowOf("Pushed"), 3);
    views.Clear();
    EXPECT_EQ(views.RowOf("home"), -1);
    views.AddNewView("second", "None", "", "", "", false);
    EXPECT_EQ(views.RowOf("second"), 0);
  }
  EXPECT_EQ(views.RowOf("SECOND"), 0);
  EXPECT_EQ(views.RowOf("home"), -1);
}
