// The main window's commands: the Edit items on the control that has the focus, the update
// check against a loopback server, and the Tools and Help items.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "editor/assist/FindWindow.h"
#include "editor/control/CodeEditField.h"
#include "localizer/LocalizerTestSupport.h"
#include "mainwindow/shell/ShellTestSupport.h"
#include "platform/core/Clock.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "platform/sys/Timer.h"
#include "preview/HTTPServer.h"
#include "project/ProjectModel.h"
#include "tools/ToolSettings.h"
#include "versions/winVersionTracking.h"

using platform::Clipboard;
using platform::ScriptedAnswers;

namespace {

class Commands : public shell_testing::MainWindowFixture {
protected:
  void TearDown() override {
    FindWindow::ResetForTesting();
    MainWindowFixture::TearDown();
  }
  bool Choose(class winMain &w, const char *item) { return w.MenuItem(item)->Activate(); }
};

TEST_F(Commands, EditItemsActOnTheCodeEditorWhenItHasTheFocus) {
  auto w = ShownWindow();
  auto &code = *w->txtCode;
  code.SetVisible(true);
  code.SetText("hello world");
  code.SetFocus();
  platform::testing::ProcessEvents();
  ASSERT_EQ(w->Focus(), w->txtCode);

  code.SetSelStart(6);
  code.SetSelLength(5);
  Clipboard::SetText("before");
  ASSERT_TRUE(Choose(*w, "EditCopy"));
  EXPECT_EQ(Clipboard::Text(), "world");
  EXPECT_EQ(code.Text(), "hello world");

  // Cut copies and removes the selection.
  Clipboard::SetText("before");
  ASSERT_TRUE(Choose(*w, "EditCut"));
  EXPECT_EQ(Clipboard::Text(), "world");
  EXPECT_EQ(code.Text(), "hello ");

  // Edits made within one tick undo together: each paste gets a tick of its own, so that Undo
  // takes back the last one only, however fast or slow the machine is.
  auto nextTick = [] {
    const int64_t now = platform::Ticks();
    ASSERT_TRUE(platform::testing::WaitUntil([&] { return platform::Ticks() != now; }));
  };
  nextTick();
  ASSERT_TRUE(Choose(*w, "EditPaste"));
  nextTick();
  ASSERT_TRUE(Choose(*w, "EditPaste"));
  EXPECT_EQ(code.Text(), "hello worldworld");

  ASSERT_TRUE(Choose(*w, "EditUndo"));
  EXPECT_EQ(code.Text(), "hello world");

  // Delete removes the selection only.
  code.SetSelStart(0);
  code.SetSelLength(6);
  ASSERT_TRUE(Choose(*w, "EditClear"));
  EXPECT_EQ(code.Text(), "world");

  ASSERT_TRUE(Choose(*w, "EditSelectAll"));
  EXPECT_EQ(code.SelLength(), 5);
}

TEST_F(Commands, EditItemsActOnAFocusedSettingsFieldAndLeaveTheCodeEditorAlone) {
  auto w = ShownWindow();
  w->txtCode->SetText("hello world");
  w->txtCode->SelectAll();
  w->TabPanel2->SetSelectedPanelIndex(1);
  // The scripts can be edited once the service worker is switched on.
  w->tabServiceWorker->SetEnabled(true);
  auto &field = *w->Service_Worker;
  field.SetText("self.addEventListener");
  ASSERT_TRUE(platform::testing::WaitUntil([&] { return platform::testing::IsOnScreen(field); }));
  field.SetFocus();
  platform::testing::ProcessEvents();
  ASSERT_EQ(w->Focus(), w->Service_Worker);

  field.SetSelStart(5);
  field.SetSelLength(16);
  ASSERT_TRUE(Choose(*w, "EditCopy"));
  EXPECT_EQ(Clipboard::Text(), "addEventListener");

  ASSERT_TRUE(Choose(*w, "EditCut"));
  EXPECT_EQ(field.Text(), "self.");
  EXPECT_EQ(Clipboard::Text(), "addEventListener");

  Clipboard::SetText("onmessage");
  ASSERT_TRUE(Choose(*w, "EditPaste"));
  EXPECT_EQ(field.Text(), "self.onmessage");

  ASSERT_TRUE(Choose(*w, "EditSelectAll"));
  EXPECT_EQ(field.SelectedText(), "self.onmessage");
  ASSERT_TRUE(Choose(*w, "EditClear"));
  EXPECT_EQ(field.Text(), "");

  // Through the keyboard too: the shortcut reaches the field, not the editor.
  field.SetText("typed");
  field.SelectAll();
  platform::testing::PressKeyInWindow(*w, "x", "ctrl");
  platform::testing::ProcessEvents();
  EXPECT_EQ(field.Text(), "");
  EXPECT_EQ(Clipboard::Text(), "typed");

  EXPECT_EQ(w->txtCode->Text(), "hello world");
  EXPECT_EQ(w->txtCode->SelLength(), 11);
}

TEST_F(Commands, TheEditMenuLetsTheFocusedEditorEnableItsItemsAndLendsItsCaptions) {
  auto w = ShownWindow();
  int enabling = 0;
  w->txtCode->EnableMenuItems = [&] { ++enabling; };
  auto edit = w->MenuItem("EditMenu");
  ASSERT_TRUE(edit->MenuOpening);
  edit->MenuOpening(); // the focus is elsewhere
  EXPECT_EQ(enabling, 0);
  w->txtCode->SetVisible(true);
  w->txtCode->SetFocus();
  platform::testing::ProcessEvents();
  edit->MenuOpening();
  EXPECT_EQ(enabling, 1);
  ASSERT_TRUE(CodeEditField::EditMenuItem);
  EXPECT_EQ(CodeEditField::EditMenuItem("EditCut"), w->MenuItem("EditCut"));
}

TEST_F(Commands, FindReplaceOpensTheFindWindowAndBringsItBackToTheCentre) {
  auto w = ShownWindow();
  ASSERT_TRUE(Choose(*w, "EditFindReplace"));
  auto find = FindWindow::CurrentFindWindow;
  ASSERT_NE(find, nullptr);
  EXPECT_TRUE(find->Visible());
  const int left = w->Left() + (w->Width() - find->Width()) / 2;
  const int top = w->Top() + (w->Height() - find->Height()) / 2;
  EXPECT_EQ(find->Left(), left);
  EXPECT_EQ(find->Top(), top);
  find->SetLeft(5);
  find->SetTop(5);
  ASSERT_TRUE(Choose(*w, "EditFindReplace"));
  EXPECT_EQ(FindWindow::CurrentFindWindow, find);
  EXPECT_EQ(find->Left(), left);
  EXPECT_EQ(find->Top(), top);
}

TEST_F(Commands, ForumIconGalleryAndWebsiteOpenTheirAddressesInTheBrowser) {
  auto w = winMain();
  ShellSettings::Current().ForumAddress = "http://127.0.0.1:1/forum";
  ShellSettings::Current().FontAwesomeGallery = "http://127.0.0.1:1/icons";
  ShellSettings::Current().WebsiteAddress = "http://127.0.0.1:1/site";
  ASSERT_TRUE(Choose(*w, "HelpZentavoForums"));
  ASSERT_TRUE(Choose(*w, "ToolsFontAwesomeCheatsheet"));
  EXPECT_TRUE(w->ToolsForum_Action());
  // The tray's web site entry.
  ASSERT_TRUE(UniversalAppTray::ShowWebsite);
  UniversalAppTray::ShowWebsite();
  EXPECT_EQ(opened,
            (std::vector<std::string>{"http://127.0.0.1:1/forum", "http://127.0.0.1:1/icons",
                                      "http://127.0.0.1:1/forum", "http://127.0.0.1:1/site"}));
  // The studio's settings file may name other pages; only web pages open.
  platform::WriteTextFile(app->FrameworkPath().Child("Studio.ini"),
                          "[Addresses]\nForum=http://127.0.0.1:2/board\n"
                          "FontAwesomeGallery=file:///etc/passwd\nWebsite=https://127.0.0.1:2/\n");
  opened.clear();
  ASSERT_TRUE(Choose(*w, "HelpZentavoForums"));
  ASSERT_TRUE(Choose(*w, "ToolsFontAwesomeCheatsheet"));
  UniversalAppTray::ShowWebsite();
  EXPECT_EQ(opened, (std::vector<std::string>{"http://127.0.0.1:2/board", "https://127.0.0.1:2/"}));
  // The item that only holds the recent projects does nothing.
  EXPECT_TRUE(Choose(*w, "FileOpenRecent"));
  EXPECT_TRUE(ScriptedAnswers::Asked().empty());
}

// A loopback port that nothing listens on.
int RefusingPort() {
  return localizer_testing::FreeLoopbackPort();
}

// Runs a command that shows a window modally; the window is closed as soon as it shows.
// Returns the titles of the windows that were shown modally meanwhile.
std::vector<std::string> ModalTitles(const std::function<void()> &command) {
  std::vector<std::string> titles;
  platform::Timer closer;
  closer.SetPeriod(20);
  closer.Action = [&] {
    for (auto &w : platform::DesktopWindow::Windows())
      if (w->IsModal() && w->Visible()) {
        titles.push_back(w->Title());
        w->Close();
      }
  };
  closer.SetRunMode(platform::Timer::RunModes::Multiple);
  command();
  closer.SetRunMode(platform::Timer::RunModes::Off);
  return titles;
}

bool IsOpen(const std::string &title) {
  for (auto &w : platform::DesktopWindow::Windows())
    if (w->Title() == title && w->Visible())
      return true;
  return false;
}

TEST_F(Commands, ToolsAndHelpItemsOpenTheirWindowsModalOrNot) {
  ToolSettings saved = ToolSettings::Current();
  ToolSettings::Current().MinObfusAddress =
      "http://127.0.0.1:" + std::to_string(RefusingPort()) + "/";
  auto w = ShownWindow();
  struct Row {
    const char *item, *title;
  };
  for (Row r :
       {Row{"ToolsMinifier", "Minifier"}, Row{"ToolsGenerateAndroidKeyStore", "New KeyStore"},
        Row{"HelpAboutFileBugReportFeatureRequest", "Bug Reporting & Feature Requests"},
        Row{"AboutMenu", "About Zentavo Studio"}})
    EXPECT_EQ(ModalTitles([&] { EXPECT_TRUE(Choose(*w, r.item)); }),
              std::vector<std::string>{r.title})
        << r.item;

  // These leave the main window usable.
  for (Row r :
       {Row{"ToolsCSSMiniferJavaScriptObfuscator", "CSS Minifier and JavaScript Obfuscator"},
        Row{"ToolsVersionTracking", "Version Tracking"}}) {
    EXPECT_TRUE(ModalTitles([&] { EXPECT_TRUE(Choose(*w, r.item)); }).empty()) << r.item;
    EXPECT_TRUE(::testing::RunLoopUntil([&] { return IsOpen(r.title); })) << r.item;
  }
  EXPECT_TRUE(VersionTrackingIsOpen());
  EXPECT_TRUE(ModalTitles([&] { EXPECT_TRUE(w->ToolsLanguageLocalizer_Action()); }).empty());
  EXPECT_TRUE(
      ::testing::RunLoopUntil([&] { return IsOpen("Zentavo Application Localization Tool"); }));
  ToolSettings::Current() = saved;
}

// The font browser's button belongs to the code pane (tested with the wired window).
TEST_F(Commands, TheConsoleBarOpensTheCommander) {
  auto w = ShownWindow();
  ASSERT_TRUE(w->cCommander->MouseDown);
  EXPECT_FALSE(w->cCommander->MouseDown(3, 3));
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return IsOpen("JavaScript Commander"); }));
}

class UpdateCheckFromTheMenu : public Commands {
protected:
  void SetUp() override {
    Commands::SetUp();
    if (IsSkipped())
      return;
    root.Child("update").CreateFolder();
    server = std::make_shared<HTTPServer>();
    server->SetPort(0);
    server->SetrootDir(root);
    server->Listen();
    ASSERT_TRUE(server->IsListening());
    SetUpdateServer("http://127.0.0.1:" + std::to_string(server->BoundPort()));
    // The updater window is closed as soon as it shows, and counted.
    closer.SetPeriod(20);
    closer.Action = [this] {
      for (auto &w : platform::DesktopWindow::Windows())
        if (w->IsModal() && w->Visible() && w->Title() == "Update Available") {
          ++updaterShown;
          w->Close();
        }
    };
    closer.SetRunMode(platform::Timer::RunModes::Multiple);
  }
  void TearDown() override {
    closer.SetRunMode(platform::Timer::RunModes::Off);
    if (server)
      server->StopListening();
    server.reset();
    Commands::TearDown();
  }
  // The one setting both update checks read, in the data folder's settings file.
  void SetUpdateServer(const std::string &url) {
    platform::WriteTextFile(app->FrameworkPath().Child("Studio.ini"),
                            "[Studio]\nUpdateServerURL=" + url + "\n");
  }
  // Runs the check once and waits for its answer; the message shown, or "" with the updater.
  std::string Check(class winMain &w) {
    const int updatersBefore = updaterShown;
    const size_t askedBefore = ScriptedAnswers::Asked().size();
    ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
    EXPECT_TRUE(Choose(w, "HelpAboutCheckforUpdates"));
    // The window keeps answering while the server is asked.
    EXPECT_TRUE(w.UpdateCheckRunning());
    EXPECT_TRUE(::testing::RunLoopUntil(
        [&] {
          return updaterShown > updatersBefore || ScriptedAnswers::Asked().size() > askedBefore;
        },
        30000));
    if (updaterShown > updatersBefore) {
      ScriptedAnswers::Reset();
      ScriptedAnswers::SetStrict(true);
      return "";
    }
    return LastMessage();
  }
  ::testing::TempFolder served;
  platform::FolderItem root = served.Item();
  std::shared_ptr<HTTPServer> server;
  platform::Timer closer;
  int updaterShown = 0;
};

const char *const kNoUpdates = "No new updates are available.";
const char *const kUnreachable = "The update server could not be reached. Please check your "
                                 "network connection and try again.";

TEST_F(UpdateCheckFromTheMenu, AnswersOfTheServerAgainstTheRunningVersion) {
  struct Row {
    const char *body; // nullptr: no version file
    const char *message;
    const char *updateVersion; // afterwards
    bool updateAvailable;
  };
  const Row rows[] = {
      {"version={1.4.4}", "", "1.4.4", true},
      // Fields are numbers: 10 is past 4 (as text it would sort before it).
      {"version={1.10.0}", "", "1.10.0", true},
      {"version={1.4.3}", kNoUpdates, "1.4.3", false},
      {"version={1.4.2}", kNoUpdates, "1.4.2", false},
      // An older minor version is no update, whatever its later fields say.
      {"version={1.3.9}", kNoUpdates, "1.3.9", false},
      {"abc version={2.0.0} xyz", "", "2.0.0", true},
      {"version={ 1.4.5 }", "", "1.4.5", true},
      // Another number of fields: no update, and the last answer stands.
      {"version={1.5}", kNoUpdates, "1.4.5", true},
      {"<html>Service Unavailable</html>", kUnreachable, "1.4.5", true},
      {nullptr, kUnreachable, "1.4.5", true},
  };
  auto w = winMain();
  for (const Row &row : rows) {
    platform::FolderItem file = root.Child("update").Child("update.version");
    if (row.body)
      platform::WriteTextFile(file, row.body);
    else if (file.Exists())
      file.Remove();
    EXPECT_EQ(Check(*w), row.message) << (row.body ? row.body : "(no file)");
    EXPECT_EQ(app->UpdateVersion(), row.updateVersion) << (row.body ? row.body : "(no file)");
    EXPECT_EQ(app->UpdateAvailable(), row.updateAvailable) << (row.body ? row.body : "(no file)");
  }
}

TEST_F(UpdateCheckFromTheMenu, NoServerAndASilentServerBothSayUnreachable) {
  auto w = winMain();
  SetUpdateServer("http://127.0.0.1:" + std::to_string(RefusingPort()));
  EXPECT_EQ(Check(*w), kUnreachable);

  // A server that takes the connection and never answers: the check gives up after its limit.
  int listening = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listening, 4), 0);
  getsockname(listening, reinterpret_cast<sockaddr *>(&address), &length);
  SetUpdateServer("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
  ShellSettings::Current().UpdateTimeoutSeconds = 1;
  EXPECT_EQ(Check(*w), kUnreachable);
  close(listening);
  EXPECT_EQ(app->UpdateVersion(), "");
  EXPECT_FALSE(app->UpdateAvailable());
}

// Nothing is built in: without the setting the menu's check asks no server at all, and says so
// as for a server that cannot be reached. The old second setting is no longer read.
TEST_F(UpdateCheckFromTheMenu, WithoutTheServerSettingNoRequestIsMade) {
  auto w = winMain();
  platform::WriteTextFile(root.Child("update").Child("update.version"), "version={9.9.9}");
  platform::WriteTextFile(
      app->FrameworkPath().Child("Studio.ini"),
      "[Addresses]\nUpdateServer=http://127.0.0.1:" + std::to_string(server->BoundPort()) + "\n");
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  ASSERT_TRUE(Choose(*w, "HelpAboutCheckforUpdates"));
  EXPECT_FALSE(w->UpdateCheckRunning());
  EXPECT_EQ(LastMessage(), kUnreachable);
  EXPECT_EQ(updaterShown, 0);
  EXPECT_FALSE(app->UpdateAvailable());
}

} // namespace
