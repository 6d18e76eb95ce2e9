#include "mainwindow/integration/MainWindowIntegration.h"
// Before the shell's header, which hides the class name winMain behind its accessor.
#include "mainwindow/views/ViewsPane.h"

#include "canvas/QRVAdvancedCanvas.h"
#include "dialogs/DialogHost.h"
#include "dialogs/winAddCodeClip.h"
#include "dialogs/winEventHandlers.h"
#include "editor/control/CodeEditField.h"
#include "mainwindow/shell/ShellTestSupport.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/TextField.h"
#include "platform/gui/WindowShot.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Timer.h"
#include "project/ProjectCommands.h"
#include "project/ProjectModel.h"
#include "project/RecentProjects.h"
#include "tools/MainWindowHooks.h"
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
    shot->Save(platform::FolderItem(name + ".png"));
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
  // Add Element's results reach the window's two members, and the order is kept beside them.
  dialogs->SetCreateControlName("Button");
  dialogs->SetCreateControlProps({{"zeta", "1"}, {"Alpha", "2"}});
  EXPECT_EQ(w->CreateControlName, "Button");
  ASSERT_NE(w->CreateControlProps, nullptr);
  EXPECT_EQ(w->CreateControlProps->at("alpha"), "2");
  EXPECT_EQ(integration->CreateControlPropsInOrder,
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

} // namespace
