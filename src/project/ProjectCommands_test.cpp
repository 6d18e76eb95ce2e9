/*
 * Runs the project commands for real against a model, a recent list and a window, with files in a
 * temporary folder and dialogs answered by a script. Answers are queued before the command that
 * asks for them, since a command asks while it runs. The fixture's hooks record what the commands
 * tell the window, and the tests compare those records, the window title, the recent list and the
 * views. The helper that adds a view also makes the project dirty, which is what brings up the
 * save question in later steps.
 */
#include "project/ProjectCommands.h"

#include <sys/stat.h>

#include <fstream>

#include "project/ProjectTestSupport.h"

using namespace platform;
using namespace projecttest;

namespace {

// LocalizeString, SettingsCleared and ProjectOpened stay unbound here, so the commands have to
// work without them and show the fallback texts that the tests compare.
class Commands : public SettingsWindow {
protected:
  void SetUp() override {
    SettingsWindow::SetUp();
    ThemeColor = Put<TextField>("ThemeColor", cAppSettings1, 80);
    // The commands keep references to the model and to this list, so both must exist first.
    recent = std::make_unique<RecentProjects>(tmp.Item());
    commands = std::make_unique<ProjectCommands>(model, *recent);
    // The title goes to the real window, so the tests read back what a user would see.
    commands->SetTitle = [this](const std::string &t) { window->SetTitle(t); };
    commands->SetStatus = [this](const std::string &t, int p) { status.emplace_back(t, p); };
    commands->ShowNewProjectWindow = [this] { ++welcomes; };
    commands->ClearWindow = [this](bool reload) { resets.push_back(reload); };
    // Message boxes are answered and recorded; every other question needs a queued answer.
    ScriptedAnswers::SetResponder([](const AskedQuestion &q) {
      ScriptedAnswers::Answer a;
      if (q.Kind == AskedQuestion::Kinds::MessageBox)
        a.Kind = ScriptedAnswers::Answer::Kinds::Button;
      else
        ADD_FAILURE() << "unexpected question: " << q.Message;
      return a;
    });
    // Comes after the hooks are bound, so that the reset reaches them and each test starts with
    // the title of an empty, unchanged project.
    commands->ClearIDE(false);
  }
  // Leaves out file dialogs, so its size can be smaller than that of Asked(). The record grows
  // over a whole test, which is why later checks look at back().
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto &q : ScriptedAnswers::Asked())
      if (q.Kind == AskedQuestion::Kinds::MessageBox)
        out.push_back(q.Message);
    return out;
  }
  void AddView(const std::string &name) {
    model.Views.AddNewView(name, "None", "<p/>", "", "", false);
  }
  // The default name lets a save and a later open in the same test meet at one path.
  FolderItem File(const char *name = "p.app_project") { return tmp.Child(name); }

  std::shared_ptr<TextField> ThemeColor;
  // Declared before the commands, which refer to it: members are destroyed in reverse order, so
  // the list outlives them.
  std::unique_ptr<RecentProjects> recent;
  std::unique_ptr<ProjectCommands> commands;
  std::vector<std::pair<std::string, int>> status;
  int welcomes = 0;
  std::vector<bool> resets;
};

TEST_F(Commands, TheTitleShowsTheFileAndTheMark) {
  EXPECT_EQ(window->Title(), "Zentavo Studio - [Untitled.app_project]");
  status.clear();
  commands->SetIsDirty(true);
  EXPECT_EQ(window->Title(), "Zentavo Studio - [Untitled.app_project *]");
  // The second call changes nothing in the title, yet it reports an empty status again, hence two
  // equal entries below.
  commands->SetIsDirty(true);
  EXPECT_EQ(status, (std::vector<std::pair<std::string, int>>{{"", 0}, {"", 0}}));
  // Setting the path alone leaves the title as it was; the SetIsDirty call after it builds the
  // title anew. With a star already in the name, the dirty title gets no second one.
  commands->projectPath = tmp.Child("a*b.app_project");
  commands->SetIsDirty(false);
  EXPECT_EQ(window->Title(), "Zentavo Studio - [a*b.app_project]");
  commands->SetIsDirty(true);
  EXPECT_EQ(window->Title(), "Zentavo Studio - [a*b.app_project]");
  commands->projectPath = tmp.Child("x.app_project");
  commands->SetIsDirty(false);
  commands->SetIsDirty(true);
  commands->SetIsDirty(true);
  EXPECT_EQ(window->Title(), "Zentavo Studio - [x.app_project *]");
}

TEST_F(Commands, SavingAsksForAFileOnceAndReportsOnlyRealSuccess) {
  commands->mnuSaveProject(); // no views: nothing is asked
  EXPECT_TRUE(ScriptedAnswers::Asked().empty());
  AddView("index");
  EXPECT_TRUE(commands->IsDirty());
  ScriptedAnswers::QueueFile(File());
  commands->mnuSaveProject();
  auto asked = ScriptedAnswers::Asked();
  ASSERT_GE(asked.size(), 1u);
  EXPECT_EQ(asked[0].Kind, AskedQuestion::Kinds::SaveFile);
  // The suggested name is in lower case, unlike the "Untitled" that the title shows.
  EXPECT_EQ(asked[0].SuggestedFileName, "untitled.app_project");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"p.app_project was saved successfully."});
  EXPECT_EQ(window->Title(), "Zentavo Studio - [p.app_project]");
  EXPECT_EQ(recent->recentlist, std::vector<std::string>{File().NativePath()});

  // A save that fails keeps the mark, the file and the recent list, and says so.
  AddView("about");
  chmod(File().NativePath().c_str(), 0444);
  // Empties the record of the first save, so that the count of boxes below covers this save alone.
  // Strict mode and a responder are then set again.
  ScriptedAnswers::Reset();
  ScriptedAnswers::SetStrict(true);
  ScriptedAnswers::SetResponder([](const AskedQuestion &) { return ScriptedAnswers::Answer{}; });
  commands->mnuSaveProject();
  auto boxes = Boxes();
  // A failure is told twice: the model gives the reason through its message hook, and the command
  // then shows a box that names the file.
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Project Failed to Save - Error: #the project file is read-only"});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "p.app_project failed to save. Please try again, or choose another save "
                      "location.");
  EXPECT_TRUE(commands->IsDirty());
  EXPECT_EQ(window->Title(), "Zentavo Studio - [p.app_project *]");
  chmod(File().NativePath().c_str(), 0644);
}

// A save chosen from the events that New Project lets run (its windows have just closed) is
// carried out once New Project has ended, not inside it and not dropped.
TEST_F(Commands, ASaveAskedForDuringAnotherCommandRunsWhenThatOneEnds) {
  // This hook runs in the middle of New Project, while the commands are busy. The view is needed
  // because a save without views does nothing, and the save call returns at once with its work
  // kept for later.
  commands->ShowNewProjectWindow = [this] {
    AddView("index");
    commands->mnuSaveProjectAs();
    EXPECT_TRUE(ScriptedAnswers::Asked().empty()) << "the save ran inside New Project";
  };
  ScriptedAnswers::QueueFile(File());
  commands->mnuNewProject();
  // Even when New Project has returned, the save has not begun: it needs the event loop, which the
  // next line runs for up to 5000 ms.
  EXPECT_TRUE(ScriptedAnswers::Asked().empty());
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !Boxes().empty(); }, 5000));
  EXPECT_EQ(ScriptedAnswers::Asked()[0].Kind, AskedQuestion::Kinds::SaveFile);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"p.app_project was saved successfully."});
  EXPECT_EQ(window->Title(), "Zentavo Studio - [p.app_project]");
  // Only once.
  ::testing::RunLoopUntil([] { return false; }, 200);
  // The two questions are the file dialog and the success box; a save run twice would have asked
  // more.
  EXPECT_EQ(ScriptedAnswers::Asked().size(), 2u);
}

TEST_F(Commands, TheSaveQuestionStopsOnCancelAndOnAFailedSave) {
  AddView("index");
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Cancel);
  // Cancel stops the command before the reset, so neither the welcome window nor the loss of the
  // view follows.
  commands->mnuNewProject();
  EXPECT_EQ(welcomes, 0);
  EXPECT_EQ(model.Views.lstViews.size(), 1u);

  // Save into a file that cannot be written: the changes stay, New stops.
  std::ofstream(File("ro.app_project").NativePath()) << "";
  chmod(File("ro.app_project").NativePath().c_str(), 0444);
  // The order matters: the button answers the save question, then the file answers the dialog that
  // follows because the project has no path yet.
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  ScriptedAnswers::QueueFile(File("ro.app_project"));
  commands->mnuNewProject();
  EXPECT_EQ(welcomes, 0);
  EXPECT_EQ(model.Views.lstViews.size(), 1u);
  // Unlike the Save command's box for a failure, this one ends without the advice to try again.
  EXPECT_EQ(Boxes().back(), "ro.app_project failed to save.");
  EXPECT_TRUE(commands->IsDirty());

  // Alternate declines the save. The question comes up again because the failed save left the
  // project dirty.
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Alternate);
  commands->mnuNewProject();
  EXPECT_EQ(welcomes, 1);
  EXPECT_EQ(resets.back(), true); // New reloads the catalogues
  EXPECT_TRUE(model.Views.lstViews.empty());
  EXPECT_EQ(window->Title(), "Zentavo Studio - [Untitled.app_project]");
  EXPECT_EQ(ThemeColor->Text(), "#155993");
  EXPECT_EQ(ApplicationName->Text(), "My Application");
  EXPECT_EQ(status.back(), std::make_pair(std::string("..."), 0));
}

TEST_F(Commands, OpeningMovesThePathUpAndLeavesAnUnchangedProject) {
  AddView("home");
  AddView("about_us");
  ApplicationName->SetText("Saved App");
  ScriptedAnswers::QueueFile(File());
  commands->mnuSaveProject();
  ASSERT_FALSE(commands->IsDirty());
  // Puts another path in front, so the open below has something to move: the list goes from other,
  // p to p, other.
  recent->Update("/other.app_project");

  AddView("unsaved");
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Alternate);
  ScriptedAnswers::QueueFile(File());
  commands->mnuOpenProject();
  EXPECT_EQ(recent->recentlist,
            (std::vector<std::string>{File().NativePath(), "/other.app_project"}));
  // Three views were in memory and two in the file, so a count of two shows that the unsaved one
  // was dropped and nothing was merged.
  ASSERT_EQ(model.Views.lstViews.size(), 2u);
  EXPECT_EQ(model.Views.lstViews[1].Name, "about_us");
  EXPECT_EQ(model.Views.SelectedIndex(), 0);
  EXPECT_EQ(ApplicationName->Text(), "Saved App");
  EXPECT_FALSE(commands->IsDirty());
  EXPECT_EQ(window->Title(), "Zentavo Studio - [p.app_project]");
  EXPECT_FALSE(commands->LoadingApp);
  EXPECT_FALSE(commands->FirstOpen);
  EXPECT_EQ(resets.back(), false); // an open does not

  // A file that is no project: its path still moves up, the open project stays.
  std::ofstream(File("bad.app_project").NativePath()) << "not a database at all, no";
  // No button is queued, as the project just opened is unchanged and raises no save question.
  ScriptedAnswers::QueueFile(File("bad.app_project"));
  commands->mnuOpenProject();
  EXPECT_EQ(Boxes().back(), "bad.app_project failed to open.\n\nThe file is not a project file "
                            "(file is not a database).");
  EXPECT_EQ(recent->recentlist.front(), File("bad.app_project").NativePath());
  EXPECT_EQ(model.Views.lstViews.size(), 2u);
  EXPECT_EQ(window->Title(), "Zentavo Studio - [p.app_project]");

  // By path: a missing file changes nothing, the recent list neither.
  auto before = recent->recentlist;
  commands->mnuOpenProjectByName(tmp.Child("gone.app_project").NativePath());
  EXPECT_EQ(Boxes().back(), "The selected project was not found at the last known location and "
                            "could not be opened.");
  EXPECT_EQ(recent->recentlist, before);
  EXPECT_EQ(model.Views.lstViews.size(), 2u);
  commands->mnuOpenProjectByName(File().NativePath());
  EXPECT_EQ(model.Views.lstViews.size(), 2u);
  EXPECT_EQ(model.Views.SelectedIndex(), 0);
  EXPECT_FALSE(commands->IsDirty());
  EXPECT_EQ(recent->recentlist.front(), File().NativePath());
  // Cancelling the open dialog changes nothing.
  ScriptedAnswers::QueueCancel();
  commands->mnuOpenProject();
  EXPECT_EQ(model.Views.lstViews.size(), 2u);
  EXPECT_FALSE(commands->LoadingApp);
}

// Both open commands read every view before the window hears of them: one change of selection,
// to the first view, raised once loading is over (the function list and the preview build on
// it), and the project clean afterwards.
TEST_F(Commands, OpeningTellsOfTheViewsOnceWithTheFirstSelected) {
  for (const char *name : {"index", "about", "contact"})
    AddView(name);
  ScriptedAnswers::QueueFile(File());
  commands->mnuSaveProjectAs();
  // Leaves an empty, unchanged project, so the first open below asks nothing about saving.
  commands->ClearIDE(false);
  struct Seen {
    int selected;
    size_t views;
    bool loading;
  };
  std::vector<Seen> selections;
  // The state is copied at the moment of each event, because LoadingApp is false again by the time
  // the command returns and a later look would prove nothing.
  model.Views.SelectionChanged = [&] {
    selections.push_back(
        {model.Views.SelectedIndex(), model.Views.lstViews.size(), commands->LoadingApp});
  };
  int opened = 0;
  commands->ProjectOpened = [&] { ++opened; };
  // The second pass starts with the three views that the first one opened, so it also covers
  // replacing a filled list.
  for (const bool byName : {true, false}) {
    SCOPED_TRACE(byName ? "by name" : "from the dialog");
    selections.clear();
    opened = 0;
    if (byName) {
      commands->mnuOpenProjectByName(File().NativePath());
    } else {
      ScriptedAnswers::QueueFile(File());
      commands->mnuOpenProject();
    }
    // ClearIDE emptied the list first (the open project's row 0 going), then the one selection.
    ASSERT_FALSE(selections.empty());
    const Seen &last = selections.back();
    EXPECT_EQ(last.selected, 0);
    EXPECT_EQ(last.views, 3u);
    EXPECT_FALSE(last.loading);
    // Comparing i + 1 with the size avoids subtracting from an unsigned number. With two events,
    // only the first is checked here, and it must report no selection.
    for (size_t i = 0; i + 1 < selections.size(); ++i)
      EXPECT_EQ(selections[i].selected, -1) << i;
    EXPECT_LE(selections.size(), 2u);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(model.Views.SelectedIndex(), 0);
    EXPECT_FALSE(commands->IsDirty());
    EXPECT_FALSE(commands->LoadingApp);
    EXPECT_EQ(window->Title(), "Zentavo Studio - [p.app_project]");
  }
}

} // namespace
