#include "mainwindow/integration/MainWindowIntegration.h"

#include <sys/stat.h>

#include <fstream>
#include <set>
#include <utility>

// Before the shell's header, which hides the class name winMain behind its accessor.
#include "mainwindow/views/ViewsPane.h"

#include "canvas/QRVAdvancedCanvas.h"
#include "dialogs/DialogHost.h"
#include "dialogs/winAddCodeClip.h"
#include "dialogs/winEventHandlers.h"
#include "editor/control/CodeEditField.h"
#include "mainwindow/preview/PreviewWiring.h"
#include "mainwindow/shell/ShellTestSupport.h"
#include "platform/data/SQLiteDatabase.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/ScreenInput.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "platform/gui/WindowShot.h"
#include "platform/gui/XTestInput.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Timer.h"
#include "preview/EmulatorPane.h"
#include "project/ProjectCommands.h"
#include "project/ProjectModel.h"
#include "project/RecentProjects.h"
#include "tools/MainWindowHooks.h"
#include "widgets/BlueButton.h"
#include "widgets/ctlEditor.h"
#include "wizards/WizardHost.h"
#include "wizards/winNewProject.h"
#include "wizards/winNewView.h"

namespace {

namespace pt = platform::testing;
using platform::ScriptedAnswers;

void SaveShot(platform::DesktopWindow &window, const std::string &name) {
  ::testing::RunLoopFor(300);
  if (auto shot = pt::WindowShot(window))
    shot->Save(::testing::InBuildFolder(name + ".png"));
}

class Integration : public shell_testing::MainWindowFixture {
protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (IsSkipped())
      return;
    MainWindowIntegration::Install();
    w = ShownWindow();
    integration = MainWindowIntegration::Of(*w);
  }
  void TearDown() override {
    integration = nullptr;
    w.reset();
    MainWindowFixture::TearDown();
    ToolHooks::Current() = ToolHooks();
  }
  std::vector<std::string> ListedViews() const {
    std::vector<std::string> rows;
    for (int row = 0; row < w->lstViews->RowCount(); ++row)
      rows.push_back(w->lstViews->CellTextAt(row, 0));
    return rows;
  }
  // A view of type Page with the given markup and script, selected.
  void AddView(const std::string &name, const std::string &markup, const std::string &script) {
    WizardHost::Current()->AddNewView(name, "Page", markup, script, "", false);
    integration->Pane()->SelectView(static_cast<int>(w->Project->Views.lstViews.size()) - 1);
  }

  // Runs action; the first window titled title that shows meanwhile is seen (checked by check,
  // which may be empty) and closed. Whether one showed, and whether it was modal.
  std::pair<bool, bool>
  ClosedWhenShown(const std::string &title, const std::function<void()> &action,
                  const std::function<void(platform::DesktopWindow &)> &check = {}) {
    bool seen = false, modal = false;
    platform::Timer poll;
    poll.SetPeriod(50);
    poll.Action = [&] {
      for (const auto &window : platform::DesktopWindow::Windows())
        if (!seen && window->Visible() && window->Title() == title) {
          seen = true;
          modal = window->IsModal();
          if (check)
            check(*window);
          window->Close();
        }
    };
    poll.SetRunMode(platform::Timer::RunModes::Multiple);
    action();
    // A window that is not modal shows after the action has returned.
    ::testing::RunLoopUntil([&] { return seen; }, 20000);
    poll.SetRunMode(platform::Timer::RunModes::Off);
    return {seen, modal};
  }

  std::shared_ptr<class winMain> w;
  MainWindowIntegration *integration = nullptr;
};

TEST_F(Integration, WiresOnceAndRegistersTheWindowAsEveryHost) {
  ASSERT_NE(integration, nullptr);
  EXPECT_EQ(w->ViewsPaneHandlers, integration->Pane());
  EXPECT_EQ(&WizardHost::Current()->MainWindow(), w.get());
  auto dialogs = DialogHost::Current().lock();
  ASSERT_NE(dialogs, nullptr);
  EXPECT_EQ(dialogs->Window(), w.get());
  // The tools see the pane's selected view.
  AddView("home", "<p id=\"a\"></p>", "");
  auto parts = ToolHooks::Current().Views.lock();
  ASSERT_NE(parts, nullptr);
  EXPECT_EQ(parts->SelectedViewName(), "home");
  EXPECT_EQ(parts->CodeTypeFlag(), "_Code");
  // Add Element's results reach the window's two members, in the dialog's order.
  dialogs->SetCreateControlName("Button");
  dialogs->SetCreateControlProps({{"zeta", "1"}, {"Alpha", "2"}});
  EXPECT_EQ(w->CreateControlName, "Button");
  EXPECT_EQ(w->CreateControlProps,
            (std::vector<std::pair<std::string, std::string>>{{"zeta", "1"}, {"Alpha", "2"}}));
  // The code pane works on the pane's selected view: a snippet lands in its markup, changed.
  ASSERT_NE(w->CodePaneHandlers, nullptr);
  w->SetIsDirty(false);
  w->txtCode->SetSelStart(w->txtCode->TextLength());
  ASSERT_TRUE(w->bBreak->Pressed);
  w->bBreak->Pressed();
  EXPECT_NE(w->txtCode->Text().find("<br"), std::string::npos) << w->txtCode->Text();
  EXPECT_TRUE(w->IsDirty());
  // A second install keeps one set of hooks: a second opening wires the same single time.
  MainWindowIntegration::Install();
  ShellHooks::Current().WireIntegration(*w);
  EXPECT_EQ(MainWindowIntegration::Of(*w), integration);
}

TEST_F(Integration, NewViewWindowAddsAViewThatTheViewsListShows) {
  auto newView = winNewViewInstance();
  bool modal = false;
  pt::WhenShown(*newView, [&] {
    modal = newView->IsModal();
    for (int i = 0; i < newView->pmViewType->RowCount(); ++i)
      if (newView->pmViewType->RowValueAt(i) == "Page")
        newView->pmViewType->SetSelectedRowIndex(i);
    // Without the seed's types the choice stays on its caption and the window refuses.
    EXPECT_GE(newView->pmViewType->SelectedRowIndex(), 2);
    pt::TypeText(*newView->txtViewName, "about");
    pt::PressKeyInWindow(*newView, "Return");
    if (!::testing::RunLoopUntil([&] { return newView->IsClosed(); }))
      newView->Close();
  });
  pt::Click(*w->cmdAddNewView);
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return newView->IsClosed(); }));
  EXPECT_TRUE(modal);
  EXPECT_EQ(ListedViews(), std::vector<std::string>{"about"});
  EXPECT_EQ(w->Project->Views.SelectedIndex(), 0);
  EXPECT_EQ(w->lstViews->SelectedRowIndex(), 0);
  EXPECT_EQ(w->txtViewName->Text(), "about");
  EXPECT_TRUE(w->IsDirty());

  // The list's own "Add View" (offered with no row selected) reaches the same window.
  w->lstViews->SetSelectedRowIndex(-1);
  auto again = winNewViewInstance();
  bool shownAgain = false;
  pt::WhenShown(*again, [&] {
    shownAgain = true;
    pt::PressKeyInWindow(*again, "Escape");
  });
  auto menu = std::make_shared<platform::DesktopMenuItem>("");
  w->lstViews->ConstructContextualMenu(menu, 0, 0);
  std::shared_ptr<platform::DesktopMenuItem> add;
  for (size_t i = 0; i < menu->Count(); ++i)
    if (menu->ItemAt(i)->Text() == "Add View")
      add = menu->ItemAt(i);
  ASSERT_NE(add, nullptr);
  w->lstViews->ContextualMenuItemSelected(add);
  EXPECT_TRUE(shownAgain);
  EXPECT_TRUE(again->IsClosed());
  EXPECT_EQ(ListedViews(), std::vector<std::string>{"about"});
  SaveShot(*w, "winMain-integrated-view");
}

TEST_F(Integration, FileNewProjectClearsTheViewsAndShowsTheWelcomeWindowModally) {
  AddView("home", "<p></p>", "");
  w->SetIsDirty(false);
  auto [seen, modal] = ClosedWhenShown(
      "Welcome to Zentavo Studio", [&] { w->FileNewProject_Action(); },
      [&](platform::DesktopWindow &welcome) {
        EXPECT_NE(dynamic_cast<winNewProject *>(&welcome), nullptr);
        // The list of views is already empty behind it.
        EXPECT_TRUE(ListedViews().empty());
        SaveShot(welcome, "winMain-new-project-welcome");
      });
  EXPECT_TRUE(seen);
  EXPECT_TRUE(modal);
  EXPECT_TRUE(w->Project->Views.lstViews.empty());
  EXPECT_FALSE(w->cmdRemoveView->Enabled());
  EXPECT_EQ(w->CodeTypeFlag, "") << "no view, no part";
}

TEST_F(Integration, ClipManagerSaveRebuildsTheMainClipListThroughTheHost) {
  int rebuilds = 0;
  integration->LoadControls = [&] { ++rebuilds; };
  auto clips = winAddCodeClipInstance();
  platform::FolderItem saved;
  pt::WhenShown(*clips, [&] {
    clips->cbSnippet->SetText("Mine");
    clips->txtName->SetText("hello");
    clips->ctlEditor1->txtCode()->SetText("alert('hi');");
    ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
    pt::ClickButton(*clips->cmdSaveSnippet);
    saved = app->ClipsPath().Child("Mine").Child("hello.txt");
    pt::ClickButton(*clips->cmdClose);
  });
  // The toolbox bar is on a page not shown at start: its press, as the button raises it.
  w->cmdAddTool->Pressed();
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return clips->IsClosed(); }));
  EXPECT_EQ(platform::ReadTextFile(saved), "alert('hi');");
  EXPECT_GE(rebuilds, 1);
}

// The dialogs write through the window's WriteToFile and learn whether it wrote: a failure shows
// the one "ErrorWriting" message and no success after it.
TEST_F(Integration, TheDialogHostWritesThroughTheWindowAndHearsOfAFailure) {
  const std::string kErrorWriting =
      "There was an error writing to this path. Please save the file to a writable path.";
  auto host = DialogHost::Current().lock();
  ASSERT_NE(host, nullptr);
  platform::FolderItem file = dir.Item().Child("help.txt");
  EXPECT_TRUE(host->WriteToFile(file, "one"));
  EXPECT_EQ(platform::ReadTextFile(file), "one");
  platform::FolderItem inTheWay = dir.Item().Child("in-the-way");
  inTheWay.CreateFolder();
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  EXPECT_FALSE(host->WriteToFile(inTheWay, "two"));
  EXPECT_EQ(LastMessage(), kErrorWriting);

  // The clip manager's Save over a clip whose file is a folder: the error, then nothing.
  auto clips = winAddCodeClipInstance();
  std::vector<std::string> shown;
  pt::WhenShown(*clips, [&] {
    app->ClipsPath().Child("Mine").Child("hello.txt").CreateFolderRecursive();
    clips->cbSnippet->SetText("Mine");
    clips->txtName->SetText("hello");
    clips->ctlEditor1->txtCode()->SetText("alert('hi');");
    ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
    pt::ClickButton(*clips->cmdSaveSnippet);
    for (const auto &asked : ScriptedAnswers::Asked())
      shown.push_back(asked.Message);
    pt::ClickButton(*clips->cmdClose);
  });
  w->cmdAddTool->Pressed();
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return clips->IsClosed(); }));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), kErrorWriting);
  for (const std::string &message : shown)
    EXPECT_EQ(message.find("saved successfully"), std::string::npos) << message;
}

TEST_F(Integration, AddEventHandlersPutsTheStubIntoTheViewsScript) {
  platform::WriteTextFile(app->FrameworkPath().Child("event_handlers.txt"),
                          "onclick|The element is clicked|Mouse\n");
  AddView("home", "<button id=\"go\">Go</button>", "var a = 1;");
  // The script tab, then the element.
  w->CodeView->SelectObject(1);
  ASSERT_EQ(integration->Pane()->CodeTypeFlag, "_Scripts");
  EXPECT_EQ(w->CodeTypeFlag, "_Scripts");
  ASSERT_TRUE(pt::WaitForRows(*w->lbObjects));
  int row = -1;
  for (int i = 0; i < w->lbObjects->RowCount(); ++i)
    if (w->lbObjects->CellTextAt(i, 0) == "go")
      row = i;
  ASSERT_GE(row, 0);
  w->lbObjects->SetSelectedRowIndex(row);

  auto menu = std::make_shared<platform::DesktopMenuItem>("");
  w->lbObjects->ConstructContextualMenu(menu, 0, 0);
  ASSERT_EQ(menu->Count(), 1u);
  ASSERT_EQ(menu->ItemAt(0)->Text(), "Add Event Handlers");
  w->lbObjects->ContextualMenuItemSelected(menu->ItemAt(0));
  auto handlers = winEventHandlersInstance();
  ASSERT_TRUE(pt::WaitForRows(*handlers->lstEventHandlers));
  handlers->lstEventHandlers->SetRowSelectedAt(0, true);
  pt::ClickButton(*handlers->cmdAddEvents);
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return !handlers->IsOpen(); }));

  const std::string expected = "var a = 1;\n"
                               "go.onclick = function() { go_onclick(); } \n\n"
                               "function go_onclick() {\n\t\n}\n";
  EXPECT_EQ(w->txtCode->Text(), expected);
  EXPECT_EQ(w->UserViews()["home_Scripts"], expected);
  EXPECT_EQ(w->UserViews()["home_Code"], "<button id=\"go\">Go</button>");
  // One undo step takes the whole insertion back.
  w->txtCode->Undo();
  EXPECT_EQ(w->txtCode->Text(), "var a = 1;");
}

TEST_F(Integration, ViewsPaneFollowsAProjectOpenedFromAFile) {
  // The fixture: a project of two views saved by the headless model.
  platform::FolderItem file = dir.Item().Child("two-views.zsproj");
  {
    ProjectModel model;
    model.Views.AddNewView("start", "Page", "<p id=\"s\"></p>", "", "", false);
    model.Views.AddNewView("more", "Dialog", "<p id=\"m\"></p>", "", "", false);
    ASSERT_TRUE(model.SaveProject(file));
  }
  AddView("old", "<p></p>", "");
  w->SetIsDirty(false);
  w->Commands->mnuOpenProjectByName(file.NativePath());
  EXPECT_EQ(ListedViews(), (std::vector<std::string>{"start", "more"}));
  EXPECT_EQ(w->lstViews->SelectedRowIndex(), 0);
  EXPECT_EQ(w->txtViewName->Text(), "start");
  EXPECT_EQ(integration->Pane()->CodeTypeFlag, "_Code");
  EXPECT_EQ(w->txtCode->Text(), "<p id=\"s\"></p>");
  EXPECT_FALSE(w->IsDirty());

  // File > New Project empties the list again (the welcome window closed as it comes).
  EXPECT_TRUE(
      ClosedWhenShown("Welcome to Zentavo Studio", [&] { w->FileNewProject_Action(); }).first);
  EXPECT_TRUE(ListedViews().empty());
  EXPECT_EQ(w->txtViewName->Text(), "");
}

// Opening a file goes through the studio's own open path: a file that cannot be read whole is
// refused with a message and the open project stays as it was; settings that only look odd (more
// plug-in columns than a list holds, a plain text that starts like RTF) open as they are, and a
// file without settings opens with its views, says so, and gets them at the next save.
TEST_F(Integration, OpeningRefusesDamagedFilesAndKeepsOddSettingsAsTheyAre) {
  platform::FolderItem good = dir.Item().Child("good.zsproj");
  AddView("start", "<p id=\"s\"></p>", "");
  w->Project->tvAssets.push_back({"a.bin", std::string(3000, 'a'), nullptr});
  ASSERT_TRUE(w->Project->SaveProject(good)) << w->Project->LastError();
  AddView("old", "<p id=\"o\"></p>", "");
  w->SetIsDirty(false);
  auto bytesOf = [](const platform::FolderItem &f) {
    std::ifstream in(f.NativePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto variant = [&](const char *name, const std::string &sql) {
    platform::FolderItem f = dir.Item().Child(name);
    std::ofstream(f.NativePath(), std::ios::binary) << bytesOf(good);
    platform::SQLiteDatabase db(f);
    EXPECT_TRUE(db.Connect());
    db.ExecuteSQL(sql);
    return f;
  };
  // A table's first page overwritten: the assets' data, the settings' row.
  auto overwritten = [&](const char *name, const char *table) {
    platform::FolderItem f = dir.Item().Child(name);
    platform::SQLiteDatabase db(good);
    EXPECT_TRUE(db.Connect());
    const int pageSize = std::stoi(db.SelectSQL("PRAGMA page_size;").Rows[0][0].value_or("0"));
    const int root = std::stoi(
        db.SelectSQL("SELECT rootpage FROM sqlite_master WHERE name = ?;", {std::string(table)})
            .Rows[0][0]
            .value_or("0"));
    std::string bytes = bytesOf(good);
    for (int i = 0; i < pageSize; ++i)
      bytes[size_t(root - 1) * pageSize + i] = static_cast<char>(0x5A ^ i);
    std::ofstream(f.NativePath(), std::ios::binary) << bytes;
    return f;
  };
  platform::FolderItem damaged = overwritten("damaged.zsproj", "Assets");
  platform::FolderItem damagedSettings = overwritten("damagedsettings.zsproj", "ProjectSettings");
  // As a power cut in the middle of a save leaves it: pages of the save already in the file,
  // the old ones in its journal. Marked read-only, the journal cannot be rolled back.
  platform::FolderItem cutOff = dir.Item().Child("cutoff.zsproj");
  {
    platform::FolderItem copy = dir.Item().Child("saving.zsproj");
    std::ofstream(copy.NativePath(), std::ios::binary) << bytesOf(good);
    platform::SQLiteDatabase db(copy);
    ASSERT_TRUE(db.Connect());
    db.ExecuteSQL("PRAGMA cache_size = 1;");
    db.BeginTransaction();
    db.ExecuteSQL("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                  "INSERT INTO forms (name, path, content) SELECT 'v' || i || '_Code', '/', "
                  "hex(randomblob(1000)) FROM n;");
    const platform::FolderItem journal(copy.NativePath() + "-journal");
    ASSERT_GT(journal.Length(), 0);
    std::ofstream(cutOff.NativePath(), std::ios::binary) << bytesOf(copy);
    std::ofstream(cutOff.NativePath() + "-journal", std::ios::binary) << bytesOf(journal);
    db.RollbackTransaction();
    chmod(cutOff.NativePath().c_str(), 0444);
  }

  struct Refused {
    platform::FolderItem file;
    std::string reason;
  } refusals[] = {
      {damaged, "The file's assets cannot be read ("},
      {damagedSettings, "The file's settings cannot be read ("},
      {cutOff, "The project file is read-only and holds an unfinished save: make it writable so "
               "that the save can be rolled back, then open it again."},
  };
  for (const auto &[refused, reason] : refusals) {
    SCOPED_TRACE(refused.Name());
    const std::string before = bytesOf(refused);
    const size_t asked = ScriptedAnswers::Asked().size();
    ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
    w->Commands->mnuOpenProjectByName(refused.NativePath());
    ASSERT_EQ(ScriptedAnswers::Asked().size(), asked + 1);
    // The box says why, under the name.
    const std::string &shown = ScriptedAnswers::Asked().back().Message;
    EXPECT_EQ(shown.rfind(refused.Name() + " failed to open.\n\n" + reason, 0), 0u) << shown;
    EXPECT_EQ(ListedViews(), (std::vector<std::string>{"start", "old"}));
    EXPECT_EQ(w->txtCode->Text(), "<p id=\"o\"></p>");
    EXPECT_EQ(w->Project->tvAssets.size(), 1u);
    EXPECT_EQ(bytesOf(refused), before);
  }

  // 65 plug-in columns, and a description that begins as RTF does.
  platform::FolderItem odd = variant(
      "odd.zsproj",
      // (The plug-in list has a column of its own here; the binder's tests check the values.)
      "ALTER TABLE ProjectSettings ADD COLUMN lstPluginsInUse TEXT; "
      "INSERT OR IGNORE INTO ProjectSettings (idx) VALUES (1); "
      "UPDATE ProjectSettings SET lstPluginsInUse = (WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL "
      "SELECT i + 1 FROM n WHERE i < 64) SELECT group_concat('p' || i, char(9)) FROM n) || "
      "char(10) || 'cordova-plugin-x' || char(9) || '1.0', ApplicationDescription = "
      "'{\\rtf1\\ansi Grüße}' || char(10) || 'second line';");
  const std::string before = bytesOf(odd);
  const size_t asked = ScriptedAnswers::Asked().size();
  w->Commands->mnuOpenProjectByName(odd.NativePath());
  EXPECT_EQ(ScriptedAnswers::Asked().size(), asked);
  EXPECT_EQ(ListedViews(), (std::vector<std::string>{"start"}));
  EXPECT_EQ(bytesOf(odd), before) << "opening never writes to the file";

  // No settings table, or one without a row: the views and assets open, a message says the
  // settings are a new project's, and the save writes them.
  for (const auto &[name, sql] :
       {std::pair<const char *, const char *>{"nosettings.zsproj", "DROP TABLE ProjectSettings;"},
        {"emptysettings.zsproj", "DELETE FROM ProjectSettings;"}}) {
    SCOPED_TRACE(name);
    platform::FolderItem bare = variant(name, sql);
    AddView("old", "<p id=\"o\"></p>", "");
    w->SetIsDirty(false);
    const std::string unopened = bytesOf(bare);
    const size_t messages = ScriptedAnswers::Asked().size();
    ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
    w->Commands->mnuOpenProjectByName(bare.NativePath());
    ASSERT_EQ(ScriptedAnswers::Asked().size(), messages + 1);
    EXPECT_EQ(ScriptedAnswers::Asked().back().Message,
              std::string(name) + " held no settings: it opened with those of a new project, and "
                                  "the next save writes them into the file.");
    EXPECT_EQ(ListedViews(), (std::vector<std::string>{"start"}));
    EXPECT_EQ(w->txtCode->Text(), "<p id=\"s\"></p>");
    EXPECT_EQ(w->Project->tvAssets.size(), 1u);
    EXPECT_EQ(w->Commands->projectPath.NativePath(), bare.NativePath());
    EXPECT_FALSE(w->IsDirty());
    EXPECT_EQ(bytesOf(bare), unopened) << "opening never writes to the file";

    ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
    w->Commands->mnuSaveProject();
    ASSERT_EQ(ScriptedAnswers::Asked().size(), messages + 2);
    EXPECT_EQ(ScriptedAnswers::Asked().back().Message,
              std::string(name) + " was saved successfully.");
    platform::SQLiteDatabase db(bare);
    ASSERT_TRUE(db.Connect());
    const platform::RowSet settings = db.SelectSQL("SELECT * FROM ProjectSettings;");
    ASSERT_EQ(settings.RowCount(), 1u);
    EXPECT_EQ(settings.Field(0, "ApplicationName"), "My Application");
    EXPECT_EQ(db.SelectSQL("SELECT count(*) FROM forms;").Rows[0][0], "5");
  }
}

// Opening from the recent list shows the project once, on its first view: no view on the way is
// shown; the function list of all views is built once and shows every view's functions.
TEST_F(Integration, OpeningAProjectBuildsTheFunctionListOnce) {
  platform::FolderItem file = dir.Item().Child("many-views.zsproj");
  std::vector<std::string> expected;
  {
    ProjectModel model;
    for (int i = 0; i < 30; ++i) {
      std::string n = "v" + std::to_string(i / 10) + std::to_string(i % 10);
      model.Views.AddNewView(n, "Page", "<p id=\"" + n + "\"></p>",
                             "function show_" + n + "() {\n}\n", "", false);
      expected.push_back("show_" + n + "()");
    }
    ASSERT_TRUE(model.SaveProject(file));
  }
  const int before = integration->Pane()->FunctionListBuilds();
  std::set<std::string> shown;
  w->txtViewName->TextChanged = [&, then = w->txtViewName->TextChanged] {
    shown.insert(w->txtViewName->Text());
    if (then)
      then();
  };
  w->Commands->mnuOpenProjectByName(file.NativePath());
  EXPECT_EQ(shown, std::set<std::string>{"v00"});
  EXPECT_EQ(ListedViews().size(), 30u);
  EXPECT_EQ(w->lstViews->SelectedRowIndex(), 0);
  EXPECT_EQ(w->lbObjects->RowCount(), 1);
  EXPECT_EQ(w->lbObjects->CellTextAt(0, 0), "v00");
  std::vector<std::string> functions;
  for (int row = 0; row < w->lstMethodsAll->RowCount(); ++row)
    functions.push_back(w->lstMethodsAll->CellTextAt(row, 0));
  EXPECT_EQ(functions, expected);
  EXPECT_EQ(integration->Pane()->FunctionListBuilds() - before, 1);
}

// Help > Language in the whole window: the new language's tab captions, and the first view shown
// again on its markup with the strip usable, though it was the selected view already.
TEST_F(Integration, ALanguageEntryRedrawsTheTabsAndShowsTheFirstViewAgain) {
  platform::WriteTextFile(Localization().Child("languages.txt"), "English|en-us\nDeutsch|de-de\n");
  WriteLocalization("de-de", "main.controls.loc", "Localize(\"lblViews\", \"Ansichten\")");
  WriteLocalization("de-de", "main.menu.loc", "FileMenu=>&Datei");
  WriteLocalization("de-de", "main.strings.loc", "ViewCode=\"Code ansehen\"");
  w->LoadLanguages();
  AddView("home", "<p id=\"a\"></p>", "function go() {\n}\n");
  AddView("more", "<p id=\"b\"></p>", "");
  integration->Pane()->SelectView(0);
  w->CodeView->SelectObject(1);
  ASSERT_EQ(integration->Pane()->CodeTypeFlag, "_Scripts");
  w->SetIsDirty(false);

  auto languages = w->mnuLanguage();
  ASSERT_EQ(languages->Count(), 2u);
  languages->ItemAt(1)->Activate();
  EXPECT_EQ(app->Language(), "de-de");
  EXPECT_EQ(platform::ReadTextFile(Localization().Child("default.txt")), "de-de");
  EXPECT_EQ(w->lblViews->Text(), "Ansichten");
  auto &tabs = w->CodeView->CanvasObjects;
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[0]->Caption, "Code ansehen");
  EXPECT_EQ(tabs[1]->Caption, "View JavaScript");
  EXPECT_EQ(w->lstViews->SelectedRowIndex(), 0);
  EXPECT_EQ(w->txtViewName->Text(), "home");
  EXPECT_TRUE(w->CodeView->Enabled());
  EXPECT_EQ(w->CodeView->SelectedObject(), tabs[0]);
  EXPECT_EQ(integration->Pane()->CodeTypeFlag, "_Code");
  EXPECT_EQ(w->txtCode->Text(), "<p id=\"a\"></p>");
  EXPECT_FALSE(w->IsDirty());
  // The menu bar is the run's one bar: back to English for the tests that follow.
  languages->ItemAt(0)->Activate();
  EXPECT_EQ(w->CodeView->CanvasObjects[0]->Caption, "View Code");
}

TEST_F(Integration, PageButtonsOpenTheirDialogs) {
  struct Case {
    std::shared_ptr<platform::PushButton> button;
    std::string title;
    bool modal;
  };
  for (const Case &c :
       std::vector<Case>{{w->pbAddCustomPlugin, "Add Custom Cordova Plugin", true},
                         {w->btnWinHelper, "Help Generator", false},
                         {w->btnLocalizer, "Zentavo Application Localization Tool", false}}) {
    SCOPED_TRACE(c.title);
    ASSERT_NE(c.button, nullptr);
    auto [seen, modal] = ClosedWhenShown(c.title, [&] { c.button->Pressed(); });
    EXPECT_TRUE(seen);
    EXPECT_EQ(modal, c.modal);
  }
}

// The window as the studio makes it, the preview's part wired in too (once installed, every
// window of this test program gets it).
class IntegrationWithPreview : public Integration {
protected:
  void SetUp() override {
    InstallPreviewWiring();
    Integration::SetUp();
  }
  // The code-part tabs are laid out in thirds of the strip.
  void ExpectTabsInThirds() {
    auto &tabs = w->CodeView->CanvasObjects;
    ASSERT_EQ(tabs.size(), 3u);
    const int width = w->CodeView->Width();
    EXPECT_EQ(tabs[1]->Left(), static_cast<int>(width / 3.0)) << "strip " << width;
    EXPECT_EQ(tabs[2]->Left(), static_cast<int>(width / 3.0 * 2)) << "strip " << width;
  }
  int CentredLogoLeft() const {
    return static_cast<int>(w->clogo->Width() * 0.5 +
                            (w->txtCode->Width() - w->txtCode->Left()) * 0.5);
  }
};

// A project whose service worker is one line of a megabyte: the open gives the window back while
// the toolkit still lays that text out behind it, and a click and a key through the X server at
// once land in the text. (The open's last status line used to hold the window until every part
// of the line had been laid out: seconds, or many for a few megabytes.)
TEST_F(IntegrationWithPreview, AnOpenGivesTheWindowBackBeforeALongLineIsLaidOut) {
  pt::XTestInput input; // a connection of its own: nothing waits for the whole layout
  if (!input.Available())
    GTEST_SKIP() << "needs the X server's test extension";
  std::string script;
  for (int i = 0; script.size() < 1024 * 1024; ++i)
    script += "self.a" + std::to_string(i) + "=1;";
  platform::FolderItem file = dir.Item().Child("long-line.zsproj");
  AddView("start", "<p></p>", "");
  w->chkServiceWorker->SetValue(true); // its page takes input
  w->Service_Worker->SetText(script);
  ASSERT_TRUE(w->Project->SaveProject(file)) << w->Project->LastError();
  w->Service_Worker->SetText("");
  w->SetIsDirty(false);
  w->cmdServiceworker_Pressed(); // its page shows, where the user types into it
  pt::FocusOnDisplay(*w);
  pt::ProcessEvents();

  auto &area = *w->Service_Worker;
  bool opened = false;
  int atKey = -1;
  area.TextChanged = [&, then = area.TextChanged] {
    if (opened && atKey < 0)
      atKey = pt::MeasuredHeight(area);
    if (then)
      then();
  };
  w->Commands->mnuOpenProjectByName(file.NativePath());
  opened = true;
  ASSERT_TRUE(area.Text() == script);
  EXPECT_EQ(ListedViews(), (std::vector<std::string>{"start"}));
  const int atOpen = pt::MeasuredHeight(area);
  const platform::Rect at = pt::ScreenRect(area);
  input.MoveTo(at.Left + 40, at.Top + 8);
  input.Click();
  input.Key("z");
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return atKey >= 0; }, 60000)) << "the key never came";
  // Then the rest of the layout, until it measures no more.
  int full = 0;
  pt::WaitUntil(
      [&] {
        pt::ProcessEvents();
        const int now = pt::MeasuredHeight(area);
        return std::exchange(full, now) == now;
      },
      120000);
  EXPECT_LT(atOpen, full) << "the open waited for the whole layout";
  EXPECT_LT(atKey, full) << "the key waited for the whole layout";
  // The key went into the text, at the place clicked in its first lines.
  std::string typed = area.Text();
  const size_t z = typed.find('z');
  ASSERT_NE(z, std::string::npos);
  EXPECT_LT(z, 200u);
  EXPECT_TRUE(typed.erase(z, 1) == script);
}

TEST_F(IntegrationWithPreview, CollapsingTheEmulatorRebuildsTheTabsAndItsButtonPlacesTheLogo) {
  ASSERT_NE(w->Emulator, nullptr);
  AddView("home", "<p id=\"a\"></p>", "function go() {\n}\n");
  w->CodeView->SelectObject(1);
  ASSERT_EQ(integration->Pane()->CodeTypeFlag, "_Scripts");
  const int narrow = w->CodeView->Width();
  const int logoLeft = w->clogo->Left();

  // The side bar's button: collapsed, the editor as wide as the page; the tabs and the logo follow.
  w->bEmulate->Action();
  ASSERT_TRUE(w->Emulator->EmulatorCollapsed());
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return w->CodeView->Width() > narrow; }));
  ExpectTabsInThirds();
  EXPECT_EQ(w->CodeView->SelectedObject(), w->CodeView->CanvasObjects[1]) << "the part stays";
  EXPECT_EQ(integration->Pane()->CodeTypeFlag, "_Scripts");
  EXPECT_EQ(w->clogo->Left(), CentredLogoLeft());
  EXPECT_NE(w->clogo->Left(), logoLeft);
  SaveShot(*w, "winMain-emulator-collapsed");

  // A double click on the side bar expands it: the tabs follow, the logo stays where it was.
  const int wide = w->CodeView->Width();
  const int collapsedLogo = w->clogo->Left();
  w->cSidebarRight->DoublePressed(2, 2);
  ASSERT_FALSE(w->Emulator->EmulatorCollapsed());
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return w->CodeView->Width() < wide; }));
  ExpectTabsInThirds();
  EXPECT_EQ(w->clogo->Left(), collapsedLogo);
}

} // namespace
