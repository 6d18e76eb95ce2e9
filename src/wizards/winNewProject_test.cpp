/*
 * Drives the welcome window with simulated typing, clicks and keys, and checks its rows, painted
 * pixels, messages and what reaches the host. Tests that need recent projects write "recent.log"
 * before the window is made, because the list is filled on opening. Answers to dialogs are queued
 * before the action that raises them. Closing is awaited by running the event loop, as it may
 * follow the input only later.
 */
#include "wizards/winNewProject.h"

#include "app/Pictures.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TextField.h"
#include "wizards/WizardsTestSupport.h"
#include "wizards/winNewView.h"

namespace {

using namespace wizardtest;
using platform::Color;
using platform::FolderItem;
using platform::ScriptedAnswers;
namespace pt = platform::testing;

class Welcome : public WizardTest {
protected:
  // Once the previous window has closed, this gives a new one, which lets a single test open the
  // welcome window several times.
  std::shared_ptr<winNewProject> Open() {
    auto w = winNewProjectInstance(); // shows itself when made
    EXPECT_TRUE(pt::WaitForLayout(*w, 765, 400));
    return w;
  }
  // A file where a project would be (the project commands read it; the welcome window only
  // hands its path on).
  FolderItem SavedProject(const std::string &name) {
    FolderItem file = dir.Child(name);
    Write(file, "no project inside");
    return file;
  }
};

TEST_F(Welcome, ListsRecentLinesAndPaintsTheirRows) {
  FolderItem there = SavedProject("there.app_project");
  // Mixes the line ends CR LF, CR and LF and adds an empty line: five lines, of which four become
  // rows. The first path comes again at the end to show that duplicates are kept.
  Write(framework.Child("recent.log"), there.NativePath() + "\r\nC:\\p\\a.app_project\r" +
                                           "/gone/b.app_project\n\n" + there.NativePath() + "\n");
  ShowWelcome(*main); // the end of start-up: shown by itself, then centred over the main window
  auto w = winNewProjectInstance();
  ASSERT_TRUE(pt::WaitForLayout(*w, 765, 400));
  EXPECT_FALSE(w->IsModal());
  // Integer division: 235 / 2 gives 117 to the left, and 360 / 2 gives 180 above.
  EXPECT_EQ(w->Left(), main->Left() + (1000 - 765) / 2);
  EXPECT_EQ(w->Top(), main->Top() + (760 - 400) / 2);
  EXPECT_EQ(w->Title(), "Welcome to Zentavo Studio");
  EXPECT_EQ(w->Type(), platform::DesktopWindow::Types::Floating);
  EXPECT_EQ(w->Focus(), w->tAppName);
  ASSERT_EQ(w->lstRecent->RowCount(), 4);
  std::vector<std::string> texts, tags;
  for (int r = 0; r < 4; ++r) {
    texts.push_back(w->lstRecent->CellTextAt(r, 0));
    tags.push_back(std::any_cast<std::string>(w->lstRecent->RowTagAt(r)));
  }
  // Only backslashes shorten the text, so paths with forward slashes appear whole.
  EXPECT_EQ(texts, (std::vector<std::string>{there.NativePath(), "a.app_project",
                                             "/gone/b.app_project", there.NativePath()}));
  EXPECT_EQ(tags[1], "C:\\p\\a.app_project");
  // Gives null for a cell without a picture tag, which is how a project that exists looks.
  auto picture = [&](int r) {
    auto *p = std::any_cast<std::shared_ptr<platform::Picture>>(&w->lstRecent->CellTagAt(r, 0));
    return p ? *p : nullptr;
  };
  EXPECT_EQ(picture(0), nullptr);
  EXPECT_EQ(picture(1), unavailable());
  EXPECT_EQ(picture(2), unavailable());

  w->lstRecent->SetSelectedRowIndex(1);
  pt::ProcessEvents();
  auto shot = w->lstRecent->Render();
  platform::Rect selected = w->lstRecent->CellBoundsAt(1, 0),
                 plain = w->lstRecent->CellBoundsAt(2, 0);
  // Sampled 20 pixels from the right edge, away from the picture and text painted at the left.
  int x = selected.Left + selected.Width - 20;
  // The second colour passed to DrawVerticalGradient is the one at the top of the cell.
  EXPECT_EQ(shot->PixelAt(x, selected.Top), Color(39, 90, 175));
  EXPECT_EQ(shot->PixelAt(x, plain.Top + 2), Color(209, 215, 223));
  SaveShot(*w, "winNewProject");

  // A dark desktop keeps the list's own rows, the selection among them.
  pt::PreferDarkTheme(true);
  // Lets the theme change arrive before the list is rendered. The light theme is restored straight
  // after, as the checks below need only the stored picture.
  pt::ProcessEvents();
  auto dark = w->lstRecent->Render();
  pt::PreferDarkTheme(false);
  EXPECT_NE(dark->PixelAt(x, plain.Top + 2), Color(209, 215, 223));
  // The selected row must still differ from a plain one, now by the list's own painting.
  EXPECT_NE(dark->PixelAt(x, selected.Top), dark->PixelAt(x, plain.Top + 2));
}

TEST_F(Welcome, DoublePressOpensAFileOrSaysWhyNot) {
  FolderItem there = SavedProject("there.app_project");
  Write(framework.Child("recent.log"), "/gone/b.app_project\nrel/x\n" + there.NativePath() + "\n");
  auto w = Open();
  // The double clicks below aim at cells, so the rows have to be laid out first.
  ASSERT_TRUE(pt::WaitForRows(*w->lstRecent));

  w->lstRecent->SetSelectedRowIndex(-1);
  w->lstRecent_DoublePressed(); // no row: nothing
  // Row 0 is an absolute path with no file behind it, row 1 a relative path that already fails the
  // validity check.
  struct Case {
    int row;
    std::string message;
  } cases[] = {
      {0, "This project has been moved or no longer exists."},
      {1, "This project could not be found. It has been moved, renamed, or deleted."},
  };
  for (const Case &c : cases) {
    ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
    pt::ListDoubleClickCell(*w->lstRecent, c.row, 0);
    EXPECT_EQ(AskedMessages().back(), c.message);
    EXPECT_FALSE(w->IsClosed());
  }
  // Two questions for two bad rows, so the call without a selection asked nothing.
  EXPECT_EQ(AskedMessages().size(), 2u);
  EXPECT_EQ(w->lstRecent->RowCount(), 3);

  // An existing file goes to the project commands, and the window closes whatever they made of
  // it (here a file that is no project, which they report).
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  pt::ListDoubleClickCell(*w->lstRecent, 2, 0);
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return w->IsClosed(); }));
  // The path was last in the log and its opening failed, yet it now heads the recent list.
  EXPECT_EQ(project->recent.recentlist.front(), there.NativePath());
  EXPECT_EQ(AskedMessages().back(),
            "there.app_project failed to open.\n\nThe file is not a project "
            "file (file is not a database).");
}

TEST_F(Welcome, FieldsFollowEachKeyAndEveryButtonGoesOnOrCloses) {
  auto w = Open();
  pt::TypeText(*w->tAppName, "My");
  EXPECT_EQ(host->ApplicationName, "My");
  EXPECT_TRUE(project->commands.IsDirty());
  pt::PressKey(*w->tAppName, "BackSpace");
  EXPECT_EQ(host->ApplicationName, "M");
  // Setting the text from code reaches the host as well, and an empty name is passed on like any
  // other.
  w->tAppName->SetText("");
  EXPECT_EQ(host->ApplicationName, "");
  pt::TypeText(*w->tAppIdentifier, "com.x");
  EXPECT_EQ(host->ApplicationIdentifier, "com.x");

  // OK, Cancel and their keys: hidden, the new-view window modal, then closed.
  auto press = [&](const std::function<void(winNewProject &)> &how) {
    auto welcome = Open();
    // The same instance that the button handler will fetch, taken early so that the hook below is
    // in place before it shows.
    auto view = winNewViewInstance();
    bool hiddenMeanwhile = false, modal = false;
    // Runs while the handler is blocked in the modal call. Pressing Cancel in the view ends that
    // call; without it the press would never return.
    pt::WhenShown(*view, [&] {
      hiddenMeanwhile = !welcome->Visible();
      modal = view->IsModal();
      view->cmdCancel->Press();
    });
    how(*welcome);
    EXPECT_TRUE(::testing::RunLoopUntil([&] { return welcome->IsClosed(); }));
    EXPECT_TRUE(view->IsClosed());
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(modal);
  };
  // With this window still open, the first press would get it back from Open instead of a new one.
  w->Close();
  press([](winNewProject &x) { pt::ClickButton(*x.cmdClose); });
  press([](winNewProject &x) { pt::ClickButton(*x.cmdClose1); });
  press([](winNewProject &x) { pt::PressKeyInWindow(x, "Return"); });
  press([](winNewProject &x) { pt::PressKeyInWindow(x, "Escape"); });

  // The close box closes it alone; Browse closes it whatever the open dialog answered.
  auto boxed = Open();
  boxed->Close();
  EXPECT_TRUE(winNewViewInstance()->IsOpen() == false);
  // Typing in the fields left the project dirty. Clearing that leaves the one queued cancel for
  // the open dialog, which is checked to be the last question asked.
  project->commands.SetIsDirty(false);
  auto browsing = Open();
  ScriptedAnswers::QueueCancel();
  pt::ClickButton(*browsing->pbOpenProject);
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return browsing->IsClosed(); }));
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Kind, platform::AskedQuestion::Kinds::OpenFile);
  EXPECT_TRUE(project->commands.projectPath.IsEmpty());
}

} // namespace

namespace {

// Text typed in the shared window serves as the marker: the modal window must start empty, and the
// shared one must stay open and remain the current instance.
TEST_F(Welcome, NewProjectShowsAFreshWindowModallyOverTheMainWindow) {
  auto single = Open();
  pt::TypeText(*single->tAppName, "Kept");
  std::shared_ptr<winNewProject> fresh;
  bool modal = false;
  // The modal call blocks this test, so a repeating timer looks for the new window from inside its
  // loop. It returns true to keep looking and false once it has closed the window.
  auto poll = platform::Runtime::TimeoutAdd(20, [&] {
    for (auto &window : platform::DesktopWindow::Windows())
      if (auto p = std::dynamic_pointer_cast<winNewProject>(window);
          p && p != single && p->Visible()) {
        fresh = p;
        modal = p->IsModal();
        p->Close();
        return false;
      }
    return true;
  });
  ShowNewProjectModal(*main); // returns once the fresh window has closed
  // A timer that never found the window is still registered and refers to locals of this test, so
  // it is removed before they go.
  if (!fresh)
    platform::Runtime::RemoveSource(poll);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(modal);
  EXPECT_TRUE(fresh->IsClosed());
  EXPECT_EQ(fresh->tAppName->Text(), "");
  EXPECT_FALSE(single->IsClosed());
  EXPECT_EQ(winNewProjectInstance(), single);
}

} // namespace
