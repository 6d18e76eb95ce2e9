// The real zentavo-studio, started with a fresh home and data folder on this test's own display,
// driven as a user drives it: keys and clicks through the X server, the tray icon docked into a
// tray of the test's own, the browser a stand-in on the PATH that notes the address. Each row is
// one action and what it must bring: a window (by title, or the toolkit's role for the file
// dialogs), an address opened in the browser, or a state that the test can see from outside.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Clipboard.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/io/FolderItem.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Shell.h"
#include "preview/HTTPServer.h"
#include "testing/StudioProcess.h"
#include "testing/StudioUser.h"
#include "testing/TestSupport.h"

using platform::FolderItem;
using testing::MainTitle;
using testing::ScreenPicture;
using testing::StudioProcess;
using testing::StudioUser;
using testing::WriteDesktopOpener;
using testing::XWindowInfo;

namespace {

constexpr const char *kFileChooser = "GtkFileChooserDialog";
// Message boxes have no title.
constexpr const char *kMessage = "";

// Whether the studio's development server takes connections on its fixed port.
bool ServerListens() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0)
    return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(8090);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

class RealStudio : public ::testing::Test {
public:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    if (!platform::Runtime::HasDisplay())
      GTEST_SKIP() << "needs a display";
    // The desktop's browser, as the studio starts it: it only notes the address.
    WriteDesktopOpener(home.Child("bin"),
                       "printf '%s\\n' \"$1\" >> \"" + Opened().NativePath() + "\"\n");
  }
  void TearDown() override {
    user.reset();
    studio.reset();
  }

  FolderItem Opened() const { return home.Child("opened.txt"); }
  FolderItem Data() const { return home.Child("Documents").Child("zentavo-framework"); }
  std::vector<std::string> OpenedAddresses() const {
    if (!Opened().Exists())
      return {};
    std::vector<std::string> lines;
    std::string text = platform::ReadTextFile(Opened());
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find('\n', at);
      lines.push_back(text.substr(at, end - at));
      at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
  }

  // A first start as a new user makes it: the language is chosen (by its row in the chooser), the
  // welcome window and the new view window are closed as they come.
  void Start(int languageRow = 0) {
    ASSERT_NO_FATAL_FAILURE(Launch(languageRow));
    // The welcome window, then the new view window: both closed as they come, which leaves an
    // empty, unchanged project.
    ASSERT_NO_FATAL_FAILURE(AnswerWindow("Welcome to Zentavo Studio", "Return"));
    ASSERT_NO_FATAL_FAILURE(AnswerWindow("New View", "Escape"));
    ASSERT_TRUE(studio->WaitForWindow(MainTitle())) << studio->WindowList();
  }
  // The executable started and its language chosen.
  void Launch(int languageRow = 0) {
    ASSERT_TRUE(x().IsOpen());
    ASSERT_TRUE(x().HostSystemTray(1560, 970));
    StudioProcess::Options options;
    options.Executable =
        FolderItem(ZS_BINARY_DIR).Child("bin").Child("zentavo-studio").NativePath();
    options.Home = home.Path();
    options.PathFirst = {home.Child("bin").NativePath()};
    studio = std::make_unique<StudioProcess>(options);
    user = std::make_unique<StudioUser>(*studio);
    ASSERT_TRUE(studio->Started());
    XWindowInfo language;
    ASSERT_TRUE(studio->WaitForWindow("Choose a Language", &language)) << studio->Output();
    x().Focus(language);
    for (int i = 0; i < languageRow; ++i)
      x().Key("Down");
    x().Key("Return");
  }
  void AnswerWindow(const std::string &titleOrRole, const std::string &key) {
    ASSERT_TRUE(user->AnswerWindow(titleOrRole, key)) << studio->WindowList() << studio->Output();
  }
  // The main page made as a new user makes it: File > New Project, an application name in the
  // welcome window, the new view window's quick "Create MainPage".
  void AddMainPage() {
    ChooseMenu(0, 0);
    ASSERT_NO_FATAL_FAILURE(FirstProjectSteps());
  }
  // The welcome window and the new view window of a new project, answered as a user does.
  void FirstProjectSteps() {
    XWindowInfo welcome;
    ASSERT_TRUE(studio->WaitForWindow("Welcome to Zentavo Studio", &welcome))
        << studio->WindowList() << studio->Output();
    // The window puts the keyboard on its name field as it opens; the name goes in over a
    // selection until the field, copied, holds it.
    bool named = false;
    x().Focus(welcome);
    for (int tries = 0; tries < 8 && !named; ++tries) {
      // Pasted as one change: letters typed one by one on a loaded machine landed on both sides
      // of the caret that the field places as it takes the focus ("iredW"). The copy that checks
      // it waits until the paste shows, so that it does not take the place of the name.
      const ScreenPicture before = x().Picture(welcome.X, welcome.Y, welcome.Width, welcome.Height);
      platform::Clipboard::SetText("Wired");
      x().Key("ctrl+a");
      x().Key("ctrl+v");
      ::testing::RunLoopUntil(
          [&] {
            return x().Picture(welcome.X, welcome.Y, welcome.Width, welcome.Height) != before;
          },
          10000);
      platform::Clipboard::SetText("(nothing copied)");
      x().Key("ctrl+a");
      x().Key("ctrl+c");
      named = ::testing::RunLoopUntil([] { return platform::Clipboard::Text() == "Wired"; }, 10000);
    }
    ASSERT_TRUE(named) << "the name field never held the name";
    x().Key("Return");
    XWindowInfo newView;
    ASSERT_TRUE(studio->WaitForWindow("New View", &newView)) << studio->WindowList();
    // "Create MainPage (index.html)".
    x().Click(newView.X + 90, newView.Y + 120);
    ASSERT_TRUE(studio->WaitForWindow(MainTitle("Untitled.app_project *"))) << studio->WindowList();
    x().Focus(newView);
    x().Key("Escape");
    ASSERT_TRUE(studio->WaitForNoWindow("New View")) << studio->WindowList();
  }
  testing::XSession &x() { return xsession; }

  XWindowInfo Main() {
    const XWindowInfo main = user->Main();
    EXPECT_NE(main.Id, 0u) << studio->WindowList();
    return main;
  }
  void ClickMain(int left, int top) { user->ClickMain(left, top); }
  ScreenPicture PictureOfMain(int left, int top, int width, int height) {
    return user->PictureOfMain(left, top, width, height);
  }
  void ChooseMenu(int menu, int item) {
    ASSERT_TRUE(user->ChooseMenu(menu, item))
        << "the menu bar did not open; windows: " << studio->WindowList();
  }
  void OpenMenuBar() {
    ASSERT_TRUE(user->OpenMenuBar())
        << "the menu bar did not open; windows: " << studio->WindowList();
  }
  void ClickMainForMenu(int left, int top) {
    if (!user->ClickMainForMenu(left, top)) {
      Shot("menu at " + std::to_string(left) + "," + std::to_string(top));
      FAIL() << "the menu did not open; windows: " << studio->WindowList();
    }
  }
  // Waits for a window and closes it: with Escape for the dialogs, else as a close box does.
  void ExpectWindowAndClose(const std::string &titleOrRole, const std::string &action) {
    XWindowInfo shown;
    if (!studio->WaitForWindow(titleOrRole, &shown, 90000)) {
      Shot(action);
      FAIL() << action << ": no window \"" << titleOrRole << "\"; windows: " << studio->WindowList()
             << studio->Output();
    }
    if (titleOrRole == kFileChooser || titleOrRole == kMessage) {
      x().Focus(shown);
      x().Key(titleOrRole == kMessage ? "Return" : "Escape");
    } else {
      x().RequestClose(shown);
    }
    ASSERT_TRUE(studio->WaitForNoWindow(titleOrRole))
        << action << ": \"" << titleOrRole << "\" stayed open";
  }
  // Waits until the studio has handled the input sent so far (a paste has fetched the clipboard,
  // before the test changes it): events are handled in order, so once a menu opened after them
  // shows, they are done.
  void Settle() {
    ASSERT_NO_FATAL_FAILURE(OpenMenuBar());
    x().Key("Escape");
    ASSERT_TRUE(::testing::RunLoopUntil([this] { return x().Menus().empty(); }));
  }
  void Park() { user->Park(); }
  // The menu bar's titles, which speak the interface language.
  ScreenPicture MenuBar() {
    const XWindowInfo main = Main();
    return x().Picture(main.X, main.Y, 400, main.Height - StudioUser::kMainHeight);
  }
  // Help > Language, the language by its row (its submenu opens on the first).
  void ChooseLanguage(int row) {
    ASSERT_NO_FATAL_FAILURE(OpenMenuBar());
    for (const char *key : {"Right", "Right", "Right", "Down", "Right"})
      x().Key(key);
    for (int i = 0; i < row; ++i)
      x().Key("Down");
    x().Key("Return");
  }
  FolderItem StoredLanguage() const { return Data().Child("localization").Child("default.txt"); }
  // The code editor's whole text, read back as a user does: all of it selected (with Edit >
  // Select All unless told otherwise), then Edit > Copy.
  std::string EditorText(const std::function<void()> &selectAll = {}) {
    platform::Clipboard::SetText("(nothing copied)");
    if (selectAll)
      selectAll();
    else
      ChooseMenu(1, 6);
    ChooseMenu(1, 2);
    std::string text;
    ::testing::RunLoopUntil(
        [&] {
          text = platform::Clipboard::Text();
          return text != "(nothing copied)";
        },
        5000);
    return text;
  }
  // With ZS_TEST_PICTURES set, what the screen showed when a row failed goes to a file there.
  void Shot(const std::string &name) {
    if (const char *folder = std::getenv("ZS_TEST_PICTURES")) {
      std::string file = name;
      for (char &c : file)
        if (!std::isalnum(static_cast<unsigned char>(c)))
          c = '_';
      testing::WritePicture(x().WholeScreen(), std::string(folder) + "/" + file + ".ppm");
    }
  }
  void AnswerMessage() { ASSERT_TRUE(user->AnswerMessage()) << studio->WindowList(); }
  void AnswerFileDialog(const std::string &path) {
    ASSERT_TRUE(user->AnswerFileDialog(path)) << studio->WindowList();
  }

  // One action and what it must bring.
  struct Row {
    std::string action;
    std::function<void(RealStudio &)> act;
    std::vector<std::string> windows; // the windows that open, in order (each closed again)
    std::string address;              // an address opened in the browser, or ""
  };
  void RunRows(const std::vector<Row> &rows) {
    for (const Row &row : rows) {
      SCOPED_TRACE(row.action);
      ASSERT_TRUE(studio->Running()) << studio->Output();
      const size_t openedBefore = OpenedAddresses().size();
      row.act(*this);
      for (const std::string &window : row.windows)
        ASSERT_NO_FATAL_FAILURE(ExpectWindowAndClose(window, row.action));
      if (!row.address.empty()) {
        EXPECT_TRUE(::testing::RunLoopUntil([&] { return OpenedAddresses().size() > openedBefore; },
                                            20000));
        auto opened = OpenedAddresses();
        EXPECT_EQ(opened.size() > openedBefore ? opened.back() : "", row.address);
      }
      // Every row ends with the main window alone on the screen, no menu left open.
      if (!::testing::RunLoopUntil(
              [&] { return studio->Windows().size() == 1 && x().Menus().empty(); })) {
        Shot(row.action + " (after)");
        ADD_FAILURE() << "windows left: " << studio->WindowList();
      }
    }
  }
  using Windows = std::vector<std::string>;
  static Row Menu(const std::string &action, int menu, int item, Windows windows,
                  const std::string &address = "") {
    return {action, [menu, item](RealStudio &t) { t.ChooseMenu(menu, item); }, windows, address};
  }
  static Row Button(const std::string &action, int left, int top, Windows windows,
                    const std::string &address = "") {
    return {action, [left, top](RealStudio &t) { t.ClickMain(left, top); }, windows, address};
  }
  // The tray menu's entries: a right click on the icon, then the entry by its place.
  static Row Tray(const std::string &action, int entry, Windows windows,
                  const std::string &address = "") {
    return {action,
            [entry](RealStudio &t) {
              std::vector<XWindowInfo> icons;
              ASSERT_TRUE(::testing::RunLoopUntil([&] {
                icons = t.x().TrayIcons();
                return !icons.empty();
              })) << "the studio's icon never docked";
              ASSERT_TRUE(t.x().ClickForMenu(icons[0].X + icons[0].Width / 2,
                                             icons[0].Y + icons[0].Height / 2, 3))
                  << "the tray menu did not open";
              for (int i = 0; i <= entry; ++i)
                t.x().Key("Down");
              t.x().Key("Return");
            },
            windows, address};
  }

  ::testing::TempFolder home;
  testing::XSession xsession;
  std::unique_ptr<StudioProcess> studio;
  std::unique_ptr<StudioUser> user;
};

TEST_F(RealStudio, FileToolsItemsAndTheToolbarsOpenButtonsOnAnEmptyProject) {
  ASSERT_NO_FATAL_FAILURE(Start());
  RunRows({
      Menu("File > New Project", 0, 0, {"Welcome to Zentavo Studio"}),
      Button("toolbar: New Project", 216, 30, {"Welcome to Zentavo Studio"}),
      Menu("File > Open", 0, 1, {kFileChooser}),
      Button("toolbar: Open Project", 36, 30, {kFileChooser}),
      // A submenu of the recent projects (none yet): nothing opens.
      {"File > Open Recent",
       [](RealStudio &t) {
         t.ChooseMenu(0, 2);
         for (int i = 0; i < 3; ++i)
           t.x().Key("Escape");
       },
       {},
       ""},
      Menu("Tools > HTML / JavaScript Minifier", 2, 0, {"Minifier"}),
      Menu("Tools > CSS Minifier && JavaScript Obfuscator", 2, 1,
           {"CSS Minifier and JavaScript Obfuscator"}),
      Menu("Tools > Version Tracking", 2, 2, {"Version Tracking"}),
      Menu("Tools > FontAwesome Cheatsheet", 2, 3, {}, "https://fontawesome.com/v4/icons/"),
      // It says that it looks for the tools first.
      Menu("Tools > Platforms Dependency Tool", 2, 4,
           {kMessage, "Platforms Dependency Installation Tool"}),
      Menu("Tools > Generate Android KeyStore", 2, 5, {"New KeyStore"}),
  });
  // Quitting ends the run through the exit window.
  ChooseMenu(0, 5);
  EXPECT_TRUE(studio->WaitForWindow("Zentavo Studio")) << studio->WindowList();
  EXPECT_TRUE(studio->WaitForExit(60000));
  EXPECT_EQ(studio->ExitCode(), 0) << studio->Output();
}

TEST_F(RealStudio, SaveItemsAndButtonsAskForTheFileOfANewProjectWithAView) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(AddMainPage());
  RunRows({
      Menu("File > Save", 0, 3, {kFileChooser}),
      Button("toolbar: Save Project", 96, 30, {kFileChooser}),
      Menu("File > Save As", 0, 4, {kFileChooser}),
      Button("toolbar: Save Project As", 156, 30, {kFileChooser}),
      // The shortcut and the menu bar's key reach the menus from the code editor too.
      {"Ctrl+Shift+S in the code editor",
       [](RealStudio &t) {
         t.ClickMain(550, 400);
         t.x().Key("ctrl+shift+s");
       },
       {kFileChooser},
       ""},
      {"F10 in the code editor, then Save As",
       [](RealStudio &t) {
         t.ClickMain(550, 400);
         t.x().Key("F10");
         ASSERT_TRUE(::testing::RunLoopUntil([&] { return !t.x().Menus().empty(); }))
             << "F10 opened no menu";
         for (int i = 0; i < 5; ++i)
           t.x().Key("Down");
         t.x().Key("Return");
       },
       {kFileChooser},
       ""},
  });
}

// The Edit items act on the code editor; what they did is read back through the clipboard (the
// editor's text selected with its own Ctrl+A, and Edit > Copy).
TEST_F(RealStudio, EditItemsActOnTheCodeEditor) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(AddMainPage());
  // Into the editor, as a user clicks there first.
  ClickMain(550, 400);
  // Selected with the editor's own Ctrl+A, apart from the menu's Select All.
  auto copied = [this] { return EditorText([this] { x().Key("ctrl+a"); }); };
  const std::string page = "<p>wired</p>";
  struct Step {
    const char *action;
    std::function<void()> act;
    std::string editorText; // read back with Select All and Copy
  };
  const Step steps[] = {
      {"Edit > Paste",
       [&] {
         platform::Clipboard::SetText(page);
         ChooseMenu(1, 3);
       },
       page},
      {"Edit > Cut", [&] { x().Key("ctrl+a"), ChooseMenu(1, 1); }, "(nothing copied)"},
      {"Edit > Undo", [&] { ChooseMenu(1, 0); }, page},
      {"Edit > Delete", [&] { x().Key("ctrl+a"), ChooseMenu(1, 4); }, "(nothing copied)"},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.action);
    step.act();
    ASSERT_NO_FATAL_FAILURE(Settle());
    // Read again until the studio has done the step (a loaded one takes its time).
    std::string text;
    EXPECT_TRUE(::testing::RunLoopUntil(
        [&] {
          text = copied();
          return text == step.editorText;
        },
        30000))
        << text;
  }
  // What Cut took went to the clipboard.
  ChooseMenu(1, 0); // Undo
  platform::Clipboard::SetText("before");
  x().Key("ctrl+a");
  ChooseMenu(1, 1);
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return platform::Clipboard::Text() == page; }, 5000));
  // Select All clicked in the menu (its last item) selects the whole text and shows it selected:
  // the start of the first line, away from the caret, turns.
  platform::Clipboard::SetText(page);
  ChooseMenu(1, 3);
  ClickMain(550, 400);
  Park();
  const ScreenPicture unselected = PictureOfMain(280, 118, 36, 16);
  ASSERT_NO_FATAL_FAILURE(OpenMenuBar());
  const int fileMenuLeft = x().Menus().back().X;
  x().Key("Right");
  std::vector<XWindowInfo> menus;
  ASSERT_TRUE(::testing::RunLoopUntil([&] {
    menus = x().Menus();
    return menus.size() == 1 && menus[0].X > fileMenuLeft;
  })) << "the Edit menu did not open";
  x().Click(menus[0].X + 30, menus[0].Y + menus[0].Height - 10);
  EXPECT_TRUE(
      ::testing::RunLoopUntil([&] { return PictureOfMain(280, 118, 36, 16) != unselected; }, 10000))
      << "the selection is not shown";
  EXPECT_EQ(EditorText(), page);
  RunRows({Menu("Edit > Find / Replace", 1, 5, {"Find"})});
}

// What a project shows of itself beyond its views, each part as a picture of the screen.
struct ProjectLook {
  ScreenPicture filters, icon, libraries, console;
};

// The project file's whole content, as the command-line tool writes it out.
std::string Dump(const FolderItem &file) {
  platform::Shell shell;
  shell.Execute({"sqlite3", file.NativePath(), ".dump"});
  return shell.Result();
}

TEST_F(RealStudio, NewProjectAfterAnOpenedProjectLooksAndSavesAsAFreshStart) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(AddMainPage());
  auto look = [this] {
    ProjectLook l;
    // Inside the pop-up's border, where a focus ring may come and go.
    l.filters = PictureOfMain(4 + 5, 65 + 5, 231 - 10, 22 - 10);
    ClickMain(756 + 32, 30); // the settings page
    l.icon = PictureOfMain(128, 639, 192, 192);
    ClickMain(696 + 24, 30); // back to the designer
    ClickMain(205, 498);     // the resources pane's libraries, their ticks
    Park();
    l.libraries = PictureOfMain(8, 540, 190, 90);
    ClickMain(32, 498);          // back to the project's assets
    ClickMain(751 + 8, 892 + 8); // the console pane, shown by the status bar's button...
    Park();
    l.console = PictureOfMain(245 + 4, 638 + 4, 400, 60);
    ClickMain(751 + 8, 892 + 8); // ...and hidden again
    return l;
  };
  auto saveAs = [this](const FolderItem &file) {
    ChooseMenu(0, 4);
    ASSERT_NO_FATAL_FAILURE(AnswerFileDialog(file.NativePath()));
    ASSERT_NO_FATAL_FAILURE(AnswerMessage());
    ASSERT_TRUE(studio->WaitForWindow(MainTitle(file.Name()))) << studio->WindowList();
  };
  const FolderItem fresh = home.Child("fresh.app_project"),
                   changed = home.Child("changed.app_project"),
                   renewed = home.Child("renewed.app_project");
  const ProjectLook atStart = look();
  ASSERT_NO_FATAL_FAILURE(saveAs(fresh));

  // The project as a user changes it: its page, another filter and an icon of its own.
  platform::Clipboard::SetText("<p>changed</p>");
  ClickMain(550, 300);
  ChooseMenu(1, 3);
  ASSERT_NO_FATAL_FAILURE(ClickMainForMenu(100, 76));
  x().Key("Down");
  x().Key("Down");
  x().Key("Return");
  ClickMain(756 + 32, 30);
  ClickMain(125 + 98, 843 + 12);
  ASSERT_NO_FATAL_FAILURE(AnswerFileDialog(
      FolderItem(ZS_SOURCE_DIR).Child("resources/pictures/ASlogo64.png").NativePath()));
  ClickMain(696 + 24, 30);
  // The first library (not ticked on a fresh start) ticked.
  ClickMain(205, 498);
  ClickMain(20, 569);
  ClickMain(32, 498);
  // A script that logs, and Live Load: the console shows the line.
  ClickMain(245 + 669 * 3 / 6, 104);
  platform::Clipboard::SetText("console.log('wired console');");
  ClickMain(550, 300);
  ChooseMenu(1, 3);
  ClickMain(1226 + 8, 74);
  // Live Load's page logs once it has loaded, which a loaded machine takes a while for: looked
  // at until the line shows, for up to two minutes (a bound for a failure; twenty looks were
  // not enough at a load of 60).
  ProjectLook whenChanged = look();
  ::testing::RunLoopUntil(
      [&] {
        if (whenChanged.console != atStart.console)
          return true;
        whenChanged = look();
        return false;
      },
      120000);
  ClickMain(245 + 669 / 6, 104);
  ASSERT_NO_FATAL_FAILURE(saveAs(changed));

  // Opened again, then File > New Project.
  ChooseMenu(0, 1);
  ASSERT_NO_FATAL_FAILURE(AnswerFileDialog(changed.NativePath()));
  ASSERT_TRUE(studio->WaitForWindow(MainTitle(changed.Name()))) << studio->WindowList();
  ASSERT_NO_FATAL_FAILURE(AddMainPage());
  // A loaded machine may show a page before it is drawn through: what differs is looked at
  // again, a few times.
  ProjectLook afterNew = look();
  for (int again = 0;
       again < 4 &&
       (afterNew.filters != atStart.filters || afterNew.icon != atStart.icon ||
        afterNew.libraries != atStart.libraries || afterNew.console != atStart.console);
       ++again)
    afterNew = look();
  ASSERT_NO_FATAL_FAILURE(saveAs(renewed));

  // The changes were real...
  EXPECT_NE(whenChanged.filters, atStart.filters);
  EXPECT_NE(whenChanged.icon, atStart.icon);
  EXPECT_NE(whenChanged.libraries, atStart.libraries);
  EXPECT_NE(whenChanged.console, atStart.console);
  EXPECT_NE(Dump(changed), Dump(fresh));
  // ...and New Project took every one back.
  EXPECT_EQ(afterNew.filters, atStart.filters) << "filters";
  EXPECT_EQ(afterNew.icon, atStart.icon) << "icon";
  EXPECT_EQ(afterNew.libraries, atStart.libraries) << "library ticks";
  EXPECT_EQ(afterNew.console, atStart.console) << "console";
  EXPECT_EQ(Dump(renewed), Dump(fresh));
  if (HasFailure()) {
    const std::pair<const char *, const ProjectLook *> looks[] = {
        {"start", &atStart}, {"changed", &whenChanged}, {"renewed", &afterNew}};
    if (const char *folder = std::getenv("ZS_TEST_PICTURES"))
      for (auto [name, l] : looks) {
        testing::WritePicture(l->filters, std::string(folder) + "/filters-" + name + ".ppm");
        testing::WritePicture(l->icon, std::string(folder) + "/icon-" + name + ".ppm");
        testing::WritePicture(l->console, std::string(folder) + "/console-" + name + ".ppm");
        testing::WritePicture(l->libraries, std::string(folder) + "/libraries-" + name + ".ppm");
      }
  }
}

// An update server on this machine whose version file offers 9.9.9.
class UpdateServer {
public:
  UpdateServer() {
    served_.Item().Child("update").CreateFolder();
    platform::WriteTextFile(served_.Item().Child("update").Child("update.version"),
                            "version={9.9.9}");
    server_.SetPort(0);
    server_.SetrootDir(served_.Item());
    server_.Listen();
  }
  ~UpdateServer() { server_.StopListening(); }
  bool IsListening() { return server_.IsListening(); }
  int Port() { return server_.BoundPort(); }

private:
  ::testing::TempFolder served_;
  HTTPServer server_;
};

TEST_F(RealStudio, HelpItemsAndTrayEntriesOpenTheirWindowsAndPages) {
  // The update server answers with a newer version.
  UpdateServer server;
  ASSERT_TRUE(server.IsListening());
  ASSERT_NO_FATAL_FAILURE(Start());
  platform::WriteTextFile(
      Data().Child("Studio.ini"),
      "[Studio]\nUpdateServerURL=http://127.0.0.1:" + std::to_string(server.Port()) + "\n");
  RunRows({
      Menu("Help > Zentavo Forums", 3, 1, {}, "https://forum.zentavo.com/"),
      Menu("Help > Check for Updates", 3, 2, {"Update Available"}),
      Menu("Help > File Bug Report / Feature Request", 3, 3, {"Bug Reporting & Feature Requests"}),
      Menu("Help > About", 3, 4, {"About Zentavo Studio"}),
      Tray("tray: Zentavo Studio Website", 1, {}, "https://www.zentavo.com/"),
      Tray("tray: About", 2, {"About Zentavo Studio"}),
  });
  // The IDE entry brings the main window back over the others.
  ChooseMenu(2, 2);
  XWindowInfo tracking;
  ASSERT_TRUE(studio->WaitForWindow("Version Tracking", &tracking)) << studio->WindowList();
  auto mainOnTop = [this] {
    const auto windows = studio->Windows();
    return !windows.empty() && windows.back().Title.rfind("Zentavo Studio - [", 0) == 0;
  };
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return !mainOnTop(); })) << studio->WindowList();
  Tray("tray: Zentavo Studio IDE", 0, {}).act(*this);
  EXPECT_TRUE(::testing::RunLoopUntil(mainOnTop)) << studio->WindowList();
  x().RequestClose(tracking);
  ASSERT_TRUE(studio->WaitForNoWindow("Version Tracking")) << studio->WindowList();
  // Exit ends the run through the exit window.
  Tray("tray: Exit", 3, {}).act(*this);
  EXPECT_TRUE(studio->WaitForWindow("Zentavo Studio")) << studio->WindowList();
  EXPECT_TRUE(studio->WaitForExit(60000));
  EXPECT_EQ(studio->ExitCode(), 0) << studio->Output();
}

// The start-up check's offer of a newer version comes with the main and welcome windows: it must
// stand above both (the welcome window floats above the main window) and take the input until it
// is answered, or a user misses it behind the welcome window.
TEST_F(RealStudio, TheStartUpUpdateOfferStandsAboveTheWelcomeWindowUntilAnswered) {
  // What keeps a window above the others is the window manager's to do, as on a desktop.
  platform::testing::WindowManager manager;
  ASSERT_TRUE(manager.Running());
  UpdateServer server;
  ASSERT_TRUE(server.IsListening());
  // The user's own settings file, which the first start's data folder keeps.
  Data().CreateFolderRecursive();
  platform::WriteTextFile(
      Data().Child("Studio.ini"),
      "[Studio]\nUpdateServerURL=http://127.0.0.1:" + std::to_string(server.Port()) + "\n");
  ASSERT_NO_FATAL_FAILURE(Launch());
  XWindowInfo welcome, offer;
  ASSERT_TRUE(studio->WaitForWindow("Welcome to Zentavo Studio", &welcome)) << studio->WindowList();
  ASSERT_TRUE(studio->WaitForWindow("Update Available", &offer)) << studio->WindowList();
  auto onTop = [this] {
    const auto windows = studio->Windows();
    return !windows.empty() && windows.back().Title == "Update Available";
  };
  EXPECT_TRUE(::testing::RunLoopUntil(onTop)) << studio->WindowList();
  // A click into the welcome window's name field, and keys: the offer stays on top and the
  // welcome window takes nothing.
  x().Click(welcome.X + welcome.Width / 2, welcome.Y + welcome.Height / 2);
  x().Type("zz");
  x().Sync();
  EXPECT_TRUE(onTop()) << studio->WindowList();
  ASSERT_TRUE(studio->HasWindow("Update Available")) << studio->WindowList();
  // Answered ("Continue to Zentavo Studio" is its cancel button), the welcome window works.
  ASSERT_NO_FATAL_FAILURE(AnswerWindow("Update Available", "Escape"));
  ASSERT_NO_FATAL_FAILURE(AnswerWindow("Welcome to Zentavo Studio", "Return"));
  ASSERT_NO_FATAL_FAILURE(AnswerWindow("New View", "Escape"));
  EXPECT_TRUE(studio->WaitForWindow(MainTitle())) << studio->WindowList();
}

// Help > Language: the chosen language is kept for the next start and the menus speak it.
TEST_F(RealStudio, LanguageMenuSwitchesTheInterfaceLanguage) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const FolderItem stored = StoredLanguage();
  ASSERT_TRUE(stored.Exists());
  const std::string first = platform::ReadTextFile(stored);
  const ScreenPicture english = MenuBar();
  // The second language of the list, German.
  ASSERT_NO_FATAL_FAILURE(ChooseLanguage(1));
  EXPECT_TRUE(::testing::RunLoopUntil(
      [&] { return platform::ReadTextFile(stored).find("de-de") != std::string::npos; }, 20000))
      << "kept: " << platform::ReadTextFile(stored) << " (was " << first << ")";
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return MenuBar() != english; }, 20000))
      << "the menu bar kept its captions";
  if (HasFailure())
    Shot("language");
  EXPECT_TRUE(::testing::RunLoopUntil([this] { return x().Menus().empty(); }));
}

// A language chosen while "default.txt" cannot be written: the user is told, and the studio still
// speaks the new language for this run, in its menus and in its controls.
TEST_F(RealStudio, AnUnwritableLanguageFileIsToldAndTheLanguageSwitchesAllTheSame) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const FolderItem stored = StoredLanguage();
  stored.Remove();
  stored.CreateFolder();
  ASSERT_TRUE(stored.IsFolder());
  Park();
  // The views pane's title, right of its two buttons.
  auto viewsTitle = [this] { return PictureOfMain(1340, 61, 170, 20); };
  const ScreenPicture englishMenus = MenuBar(), englishTitle = viewsTitle();
  ASSERT_NO_FATAL_FAILURE(ChooseLanguage(1));
  XWindowInfo message;
  ASSERT_TRUE(studio->WaitForWindow(kMessage, &message)) << studio->WindowList();
  ASSERT_NO_FATAL_FAILURE(AnswerMessage());
  EXPECT_TRUE(::testing::RunLoopUntil([this] { return x().Menus().empty(); }));
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return MenuBar() != englishMenus; }, 20000))
      << "the menu bar kept its captions";
  Park();
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return viewsTitle() != englishTitle; }, 20000))
      << "the views pane kept its English title";
  EXPECT_TRUE(stored.IsFolder());
  if (HasFailure())
    Shot("unwritable-language");
}

// The page switches of the top toolbar, told apart by the page's title area and by the editor
// toolbar strip, which only the designer shows.
TEST_F(RealStudio, PageSwitchesAndTheBuildButtonShowTheirPages) {
  ASSERT_NO_FATAL_FAILURE(Start());
  auto strip = [this] {
    Park();
    return PictureOfMain(0, 62, 900, 26);
  };
  auto title = [this] {
    Park();
    return PictureOfMain(60, 92, 360, 32);
  };
  const ScreenPicture designerStrip = strip(), designerTitle = title();
  // A page is drawn some time after its switch: each look is waited for.
  auto becomes = [](const std::function<ScreenPicture()> &look,
                    const std::function<bool(const ScreenPicture &)> &wanted) {
    ScreenPicture now;
    ::testing::RunLoopUntil(
        [&] {
          now = look();
          return wanted(now);
        },
        20000);
    return now;
  };
  ClickMain(756 + 32, 30);
  const ScreenPicture settingsStrip =
      becomes(strip, [&](const ScreenPicture &p) { return p != designerStrip; });
  const ScreenPicture settingsTitle =
      becomes(title, [&](const ScreenPicture &p) { return p != designerTitle; });
  EXPECT_NE(settingsStrip, designerStrip) << "the settings page keeps the editor toolbar";
  EXPECT_NE(settingsTitle, designerTitle);
  // No Cordova and no Android SDK on the test's machine: the builder page says so.
  RunRows({Button("toolbar: Native Application Builder", 829 + 24, 30, {kMessage})});
  const ScreenPicture nativeTitle = becomes(
      title, [&](const ScreenPicture &p) { return p != settingsTitle && p != designerTitle; });
  EXPECT_NE(nativeTitle, settingsTitle);
  EXPECT_NE(nativeTitle, designerTitle);
  ClickMain(696 + 24, 30);
  EXPECT_EQ(becomes(strip, [&](const ScreenPicture &p) { return p == designerStrip; }),
            designerStrip)
      << "the designer page did not come back";
  EXPECT_EQ(becomes(title, [&](const ScreenPicture &p) { return p == designerTitle; }),
            designerTitle);
  // Building a web app without an application name asks for one and shows the settings page.
  RunRows({Button("toolbar: Build / Package PWA Application", 1457 + 24, 30, {kMessage})});
  EXPECT_EQ(becomes(title, [&](const ScreenPicture &p) { return p == settingsTitle; }),
            settingsTitle);
}

// With no views there is nothing to save, and neither save command asks anything: the About box
// chosen next is the first window to come.
TEST_F(RealStudio, SaveCommandsWithNoViewsDoNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  auto thenAbout = [](std::function<void(RealStudio &)> act) {
    return [act](RealStudio &t) {
      act(t);
      t.ChooseMenu(3, 4);
    };
  };
  RunRows({
      {"File > Save",
       thenAbout([](RealStudio &t) { t.ChooseMenu(0, 3); }),
       {"About Zentavo Studio"},
       ""},
      {"File > Save As",
       thenAbout([](RealStudio &t) { t.ChooseMenu(0, 4); }),
       {"About Zentavo Studio"},
       ""},
      {"Ctrl+Shift+S",
       thenAbout([](RealStudio &t) {
         t.x().Focus(t.Main());
         t.x().Key("ctrl+shift+s");
       }),
       {"About Zentavo Studio"},
       ""},
      {"toolbar: Save Project",
       thenAbout([](RealStudio &t) { t.ClickMain(96, 30); }),
       {"About Zentavo Studio"},
       ""},
  });
  EXPECT_TRUE(studio->HasWindow(MainTitle())) << studio->WindowList();
}

// The development server's pop-over, its start/stop button and the browser button that shows
// while the server runs; the device viewer button once the cast location is the device viewer;
// the build button of a named project.
TEST_F(RealStudio, ServerDeviceViewerAndBuildButtonsOfTheToolbar) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(AddMainPage());
  auto popover = [this] { return PictureOfMain(1108, 5, 326, 109); };
  Park();
  const ScreenPicture closed = popover();
  // The pop-over opens over the toolbar with the server stopped.
  ClickMain(1321 + 24, 30);
  const ScreenPicture opened = popover();
  EXPECT_NE(opened, closed) << "the server pop-over did not open";
  EXPECT_FALSE(ServerListens());
  // Its start button starts the server and closes the pop-over.
  ClickMain(1108 + 265 + 24, 5 + 6 + 24);
  EXPECT_TRUE(::testing::RunLoopUntil([] { return ServerListens(); }, 20000))
      << "the server did not start";
  Park();
  EXPECT_NE(popover(), opened) << "the pop-over stayed open";
  RunRows({
      Button("toolbar: Run App in Default Web Browser", 1212 + 24, 30, {},
             "http://localhost:8090/"),
      Button("toolbar: Run App in Default Web Browser under iOS Platform", 1274 + 10, 6 + 10, {},
             "http://localhost:8090/?platform=ios"),
      Button("toolbar: Run App in Default Web Browser under Android Platform", 1274 + 10, 33 + 10,
             {}, "http://localhost:8090/?platform=android"),
  });
  // The address in the pop-over publishes the app and opens it in the browser too.
  ClickMain(1321 + 24, 30);
  RunRows({Button("server pop-over: the server's address", 1108 + 24 + 143, 5 + 76 + 12, {},
                  "http://localhost:8090/")});
  // Opened again, the start/stop button stops it.
  ClickMain(1321 + 24, 30);
  ClickMain(1108 + 265 + 24, 5 + 6 + 24);
  EXPECT_TRUE(::testing::RunLoopUntil([] { return !ServerListens(); }, 20000))
      << "the server did not stop";

  // The device viewer button does nothing while the cast location is the IDE's own emulator...
  ClickMain(1396 + 24, 30);
  ::testing::RunLoopUntil([] { return false; }, 1000);
  EXPECT_EQ(studio->Windows().size(), 1u) << studio->WindowList();
  // ...and shows the app in the device viewer once that is the cast location.
  ASSERT_NO_FATAL_FAILURE(ClickMainForMenu(1033 + 90, 75));
  x().Key("Down");
  x().Key("Return");
  ASSERT_TRUE(::testing::RunLoopUntil([this] { return x().Menus().empty(); }));
  RunRows({
      Button("toolbar: Run App in Device Viewer", 1396 + 24, 30, {"Multi-Device Emulator"}),
      // A named project is built into a folder that the user chooses.
      Button("toolbar: Build / Package PWA Application", 1457 + 24, 30, {kFileChooser}),
  });
}

// The editor toolbar's buttons, each pressed in an empty editor; what they inserted is read back
// through the Edit menu.
TEST_F(RealStudio, EditorToolbarButtonsInsertTheirMarkup) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(AddMainPage());
  ClickMain(550, 400);
  struct Case {
    const char *button;
    int left;
    std::string inserted;
  };
  const Case cases[] = {
      {"Comment/Uncomment", 249, "<!--  -->"},
      {"Insert Script Tag", 274, "<script>\n\n</script>"},
      {"Insert Center Tag", 299, "<center>\n\n</center>"},
      {"Insert Link", 324, "<a id=\"NoName\" href=\"\">Link Caption</a>"},
      {"Insert Image", 349, "<img id=\"UnNamed\" src=\"\"/>"},
      {"Insert Horizontal Rule", 374, "<hr>"},
      {"Insert Bullet List", 399, "<ul>\n\t<li>List Content</li>\n</ul>"},
      {"Insert Numbered List", 424, "<ol>\n\t<li>List Content</li>\n</ol>"},
      {"Insert Break", 449, "<br> "},
      {"Paragraph", 474, "<p>\n\n</p>"},
      {"Space", 499, "&nbsp; "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.button);
    // Emptied: everything selected, then deleted.
    ChooseMenu(1, 6);
    ChooseMenu(1, 4);
    ClickMain(c.left + 13, 62 + 13);
    EXPECT_EQ(EditorText(), c.inserted);
  }
  // Format HTML indents the whole markup again, a tab a level, whatever indentation it had.
  ChooseMenu(1, 6);
  ChooseMenu(1, 4);
  platform::Clipboard::SetText("<div>\n    <p>\n\t\ttext\n  </p>\n</div>");
  ChooseMenu(1, 3);
  ClickMain(559 + 13, 62 + 13);
  EXPECT_EQ(EditorText(), "<div>\n\t<p>\n\t\ttext\n\t</p>\n</div>");
  RunRows({Button("editor toolbar: Google Fonts", 524 + 13, 62 + 13, {"Google Fonts Viewer"})});
}

// The reference library: the toolbar's triangle opens the placard of links, each opening its
// page in the browser but the disabled CDNJS one.
TEST_F(RealStudio, TheReferenceLibraryLinksOpenTheirPages) {
  ASSERT_NO_FATAL_FAILURE(Start());
  auto link = [](const char *name, int left, int top, const char *address) {
    return Row{name,
               [left, top](RealStudio &t) {
                 // The pointer leaving the placard closes it; the triangle opens it again.
                 t.Park();
                 t.ClickMain(270 + 9, 6 + 9);
                 t.ClickMain(left + 10, top + 10);
               },
               {},
               address};
  };
  RunRows({
      link("Onsen API Reference", 271, 9, "https://onsen.io/v2/api/js/"),
      link("Regex Tool", 303, 9, "https://regexr.com/"),
      link("Mozilla APIs", 335, 9, "https://developer.mozilla.org/en-US/docs/Web/API"),
      // Disabled: it opens nothing (counted below).
      link("CDNJS JavaScript Libraries", 367, 9, ""),
      link("Pi Network Developer Portal", 399, 9, "https://github.com/pi-apps/pi-platform-docs"),
      link("PayPal API", 431, 9, "https://developer.paypal.com/docs/checkout/"),
      link("Stripe API", 271, 31, "https://stripe.com/docs/js"),
      link("Chrome APIs", 303, 31, "https://chromestatus.com/samples"),
      link("Service Worker Cookbook", 335, 31, "https://github.com/mdn/serviceworker-cookbook"),
      link("Web3.JS Ethereum API", 367, 31, "https://web3js.readthedocs.io/en/v1.3.0/"),
      link("Stellar Blockchain Horizon API", 399, 31,
           "https://developers.stellar.org/api/introduction/"),
      link("FontAwesome Icon Library", 431, 31, "https://fontawesome.com/icons"),
  });
  EXPECT_EQ(OpenedAddresses().size(), 11u) << "the disabled CDNJS link opened a page";
}

// The editor strip's right end and the refresh on a tab switch: the one-page document of a tab
// switch logs into the console pane as Live Load's page does, Regenerate writes the edited app
// into the served folder, the script part's template button puts the device-ready template
// first, and the AI button and the console's commander button open their windows.
TEST_F(RealStudio, ATabSwitchLogsToTheConsoleAndRegenerateServesTheEdit) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(AddMainPage());
  // A part's tab, and the wait until the strip shows it chosen: a loaded machine may load the
  // part after the input that follows the click.
  auto partTab = [this](int part) {
    Park();
    const ScreenPicture before = PictureOfMain(245, 91, 669, 25);
    ClickMain(245 + 669 * (2 * part + 1) / 6, 104);
    Park();
    EXPECT_TRUE(
        ::testing::RunLoopUntil([&] { return PictureOfMain(245, 91, 669, 25) != before; }, 20000))
        << "the tab strip did not show part " << part;
  };
  auto paste = [this](const std::string &text) {
    platform::Clipboard::SetText(text);
    ClickMain(550, 300);
    ChooseMenu(1, 3);
    ASSERT_NO_FATAL_FAILURE(Settle());
    const std::string now = EditorText();
    ASSERT_NE(now.find(text), std::string::npos) << "the paste did not reach the part: " << now;
  };
  auto console = [this] {
    Park();
    return PictureOfMain(245 + 4, 638 + 4, 400, 60);
  };
  partTab(1);
  ASSERT_NO_FATAL_FAILURE(paste("console.log('wired tab');"));
  // The console shown and cleared: whatever the typing logged is gone and nothing comes later.
  ClickMain(751 + 8, 892 + 8);
  ClickMain(858 + 10, 613 + 3 + 10);
  const ScreenPicture cleared = console();
  ::testing::RunLoopUntil([] { return false; }, 2000);
  ASSERT_EQ(console(), cleared) << "the console filled without a tab switch";
  partTab(0);
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return console() != cleared; }, 20000))
      << "the tab switch's page logged nothing into the console";
  if (HasFailure())
    Shot("tab switch console");

  // Regenerate: the served page has the markup typed since.
  const FolderItem served = Data().Child("htdocs").Child("index.html");
  auto servedHas = [&](const std::string &text) {
    return served.Exists() && platform::ReadTextFile(served).find(text) != std::string::npos;
  };
  ASSERT_NO_FATAL_FAILURE(paste("<p>regenerated</p>"));
  ASSERT_FALSE(servedHas("regenerated")) << "the edit was served before Regenerate";
  ClickMain(1247 + 8, 67 + 8);
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return servedHas("<p>regenerated</p>"); }, 20000))
      << "Regenerate did not serve the edited page";

  // The template button shows on the script part only.
  partTab(1);
  ClickMain(550, 300);
  ClickMain(860 + 13, 62 + 13);
  const std::string script = EditorText();
  EXPECT_NE(script.find("document.addEventListener(\"deviceready\", onDeviceReady, false);"),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("console.log('wired tab');"), std::string::npos) << script;
  EXPECT_LT(script.find("deviceready"), script.find("console.log")) << script;
  RunRows({
      // No AI service can be reached from the test's network: the press says so.
      Button("editor toolbar: Zentavo AI Code Completion", 889 + 13, 62 + 13, {kMessage}),
      Button("console: Show JavaScript Commander", 830 + 10, 615 + 10, {"JavaScript Commander"}),
  });
}

// A language switch rewrites the controls' captions; what shows live values keeps them, in the
// new language: the toolbox's chosen filter and count, the server's status line, and the font
// viewer's count and effect lines.
TEST_F(RealStudio, ALanguageSwitchKeepsLiveValuesAndTheFontViewerFollows) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(AddMainPage());
  struct FontLook {
    ScreenPicture count, effect;
  };
  auto fontViewer = [this] {
    ClickMain(524 + 13, 62 + 13);
    XWindowInfo fonts;
    EXPECT_TRUE(studio->WaitForWindow("Google Fonts Viewer", &fonts)) << studio->WindowList();
    // The count under the list; the preview's first sample, whose heading names the effect.
    // The preview is drawn once its page has loaded: more than one colour.
    FontLook look;
    EXPECT_TRUE(::testing::RunLoopUntil(
        [&] {
          look.effect = user->PictureOf(fonts, 316, 150, 500, 100);
          const auto &p = look.effect.Pixels;
          return std::any_of(p.begin(), p.end(), [&](uint32_t c) { return c != p.front(); });
        },
        30000))
        << "the font preview stayed blank";
    look.count = user->PictureOf(fonts, 4, 481, 300, 20);
    x().RequestClose(fonts);
    EXPECT_TRUE(studio->WaitForNoWindow("Google Fonts Viewer")) << studio->WindowList();
    return look;
  };
  auto toolboxCount = [this] {
    Park();
    return PictureOfMain(3, 92, 52, 16);
  };
  auto serverStatus = [this] {
    ClickMain(1321 + 24, 30);
    const ScreenPicture status = PictureOfMain(1108 + 72, 5 + 20, 176, 20);
    Park(); // the pointer leaving the pop-over closes it
    return status;
  };
  auto startStop = [this] {
    ClickMain(1321 + 24, 30);
    ClickMain(1108 + 265 + 24, 5 + 6 + 24);
    Park();
  };
  const FontLook englishFonts = fontViewer();
  // A filter of the toolbox chosen: the pop-up and the count show it once the list is refilled.
  auto filter = [this] {
    Park();
    // Inside the pop-up's border, where a focus ring may come and go.
    return PictureOfMain(4 + 5, 65 + 5, 231 - 10, 22 - 10);
  };
  const ScreenPicture allShown = filter(), allCount = toolboxCount();
  ASSERT_NO_FATAL_FAILURE(ClickMainForMenu(100, 76));
  x().Key("Down");
  x().Key("Down");
  x().Key("Return");
  ASSERT_TRUE(::testing::RunLoopUntil([this] { return x().Menus().empty(); }));
  ASSERT_TRUE(::testing::RunLoopUntil(
      [&] { return filter() != allShown && toolboxCount() != allCount; }, 20000))
      << "the filter was not chosen";
  const ScreenPicture filterShown = filter();
  const ScreenPicture count = toolboxCount();
  startStop();
  ASSERT_TRUE(::testing::RunLoopUntil([] { return ServerListens(); }, 20000));
  const ScreenPicture runningInEnglish = serverStatus();

  // German, the second language of Help > Language; done once the menu bar speaks it.
  const ScreenPicture englishMenus = MenuBar();
  ASSERT_NO_FATAL_FAILURE(ChooseLanguage(1));
  const FolderItem stored = StoredLanguage();
  ASSERT_TRUE(::testing::RunLoopUntil(
      [&] { return platform::ReadTextFile(stored).find("de-de") != std::string::npos; }, 20000));
  ASSERT_TRUE(::testing::RunLoopUntil([this] { return x().Menus().empty(); }));
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return MenuBar() != englishMenus; }, 20000));

  // A loaded machine may draw the pop-up in steps: what it comes to is looked at.
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return filter() == filterShown; }, 20000))
      << "the chosen filter was lost";
  EXPECT_TRUE(::testing::RunLoopUntil([&] { return toolboxCount() == count; }, 20000))
      << "the toolbox count changed with the language";
  const ScreenPicture runningInGerman = serverStatus();
  EXPECT_NE(runningInGerman, runningInEnglish) << "the status line stayed English";
  EXPECT_TRUE(ServerListens());
  startStop();
  ASSERT_TRUE(::testing::RunLoopUntil([] { return !ServerListens(); }, 20000));
  EXPECT_NE(serverStatus(), runningInGerman)
      << "the running server's status line read as the stopped one";
  const FontLook germanFonts = fontViewer();
  EXPECT_NE(germanFonts.count, englishFonts.count) << "the font count line stayed English";
  EXPECT_NE(germanFonts.effect, englishFonts.effect) << "the effect line stayed English";
  if (HasFailure())
    Shot("language live values");
}

// A first start in German shows the toolbox filters' first row in German; switched to English it
// reads otherwise.
TEST_F(RealStudio, AFirstStartInGermanShowsTheFirstFilterRowInGerman) {
  ASSERT_NO_FATAL_FAILURE(Start(1));
  const FolderItem stored = StoredLanguage();
  ASSERT_EQ(platform::ReadTextFile(stored), "de-de");
  auto firstFilter = [this] {
    Park();
    return PictureOfMain(4 + 5, 65 + 5, 231 - 10, 22 - 10);
  };
  const ScreenPicture german = firstFilter();
  // English, the first language of Help > Language.
  ASSERT_NO_FATAL_FAILURE(ChooseLanguage(0));
  ASSERT_TRUE(::testing::RunLoopUntil(
      [&] { return platform::ReadTextFile(stored).find("en-us") != std::string::npos; }, 20000));
  ASSERT_TRUE(::testing::RunLoopUntil([this] { return x().Menus().empty(); }));
  EXPECT_NE(firstFilter(), german) << "the first filter row was English at the German start";
  if (HasFailure())
    Shot("first filter row");
}

} // namespace
