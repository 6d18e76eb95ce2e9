// The typical request of a new user, on the real zentavo-studio from its first start to a second
// start in the same home: a project made, its markup, script and CSS typed, a toolbox control, a
// clip and a colour inserted, a library ticked, settings changed, the development server started
// and read, the project saved and the studio quit; then started again and the project opened:
// every part of the view and every setting is back. Driven from outside through the X server's
// pointer and keys, checked through the clipboard, the screen, the served page and the saved
// file. The server's port is the product's own (8090): these tests take it alone.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/io/FolderItem.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Shell.h"
#include "testing/StudioProcess.h"
#include "testing/StudioUser.h"
#include "testing/TestSupport.h"

namespace {

using platform::FolderItem;
using testing::MainTitle;
using testing::ScreenPicture;
using testing::StudioProcess;
using testing::StudioUser;
using testing::WriteDesktopOpener;
using testing::XWindowInfo;

// Places of the main window's layout.
struct Place {
  int left, top;
};
constexpr Place kDesignerPage{696 + 24, 30}, kSettingsPage{756 + 32, 30}, kNativePage{829 + 24, 30};
constexpr Place kServerState{1321 + 24, 30}, kPublish{1212 + 24, 30};
// Below the text of the code editor, above the CSS helper that shows under it for the CSS part.
constexpr Place kEditor{550, 500};
// The code part tabs: markup, script, CSS, a third of the strip each.
Place PartTab(int part) {
  return {245 + 669 * (2 * part + 1) / 6, 104};
}
// The segments of the resources switch, 54 wide each: assets, colours, clips, libraries.
Place ResourcesSegment(int segment) {
  return {2 + 54 * segment + 27, 500};
}
// The toolbox's rows are 24 high; "Card" is its seventh control.
constexpr Place kCardControl{60, 111 + 6 * 24 + 12};
// The clips' rows are 20 high: the group "Cordova", "Back button (Cordova)", "Camera picture".
constexpr Place kCameraClip{66, 545 + 2 * 20 + 10};
// The colour palette's rows are 24 high.
constexpr Place kFirstColour{74, 653 + 12};
// The first library's check box (chartjs, the libraries in name order), below the heading.
constexpr Place kFirstLibraryBox{6 + 15, 542 + 28}, kFirstLibraryName{6 + 90, 542 + 28};
// Settings page fields.
constexpr Place kAppTitle{144 + 132, 200 + 12}, kAppDescription{28 + 100, 251 + 23},
    kAppVersion{241 + 83, 258 + 12}, kThemeColour{26 + 40, 328 + 11},
    kServiceWorker{477 + 10, 101 + 10};
// Native build page: the iOS and Electron targets.
constexpr Place kIOS{657 + 10, 182 + 10}, kElectron{725 + 10, 182 + 10};

// What the second start must show as the first one left it.
struct Look {
  std::string markup, script, css;
  ScreenPicture settings, native, libraries;
};

class TypicalRequest : public ::testing::Test {
public:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    if (!platform::Runtime::HasDisplay())
      GTEST_SKIP() << "needs a display";
    // The desktop's opener: nothing outside the test is started.
    WriteDesktopOpener(home.Item().Child("bin"), "exit 0\n");
  }

  // With ZS_TEST_PICTURES set, what the screen showed when the test failed goes to a file there.
  void TearDown() override {
    if (const char *folder = std::getenv("ZS_TEST_PICTURES"); folder && HasFailure())
      testing::WritePicture(x().WholeScreen(), std::string(folder) + "/typical-request.ppm");
  }

  std::string File() const { return home.Item().Child("Demo Shop.app_project").NativePath(); }
  testing::XSession &x() { return xsession; }

  void Start() {
    ASSERT_TRUE(x().IsOpen());
    StudioProcess::Options options;
    options.Executable =
        FolderItem(ZS_BINARY_DIR).Child("bin").Child("zentavo-studio").NativePath();
    options.Home = home.Path();
    options.PathFirst = {home.Item().Child("bin").NativePath()};
    studio = std::make_unique<StudioProcess>(options);
    user = std::make_unique<StudioUser>(*studio);
    ASSERT_TRUE(studio->Started());
  }
  // Quits through File > Quit; the run ends well and the toolkit complained of nothing.
  void Quit() {
    ASSERT_TRUE(user->ChooseMenu(0, 5));
    ASSERT_TRUE(studio->WaitForExit(60000)) << studio->WindowList();
    EXPECT_EQ(studio->ExitCode(), 0) << studio->Output();
    for (const std::string &line : studio->ToolkitComplaints())
      ADD_FAILURE() << line;
  }

  void Click(Place p, int clicks = 1) { user->ClickMain(p.left, p.top, clicks); }
  // Into the code editor, the caret at the end of its text.
  void IntoEditor() {
    Click(kEditor);
    x().Key("ctrl+End");
  }
  void Type(const std::string &text) {
    IntoEditor();
    x().TypeAtOnce(text);
  }
  std::string PartText(int part) {
    Click(PartTab(part));
    IntoEditor();
    return user->CopyAll();
  }
  // A field of a page replaced by text, as a user selects what it holds and types over it.
  void TypeOver(Place field, const std::string &text) {
    Click(field);
    x().Key("ctrl+a");
    x().Type(text);
    x().Key("Tab");
  }
  void ShowNativePage() {
    Click(kNativePage);
    // The page says that the mobile build tools are missing (none are installed here).
    ASSERT_TRUE(user->AnswerMessage()) << studio->WindowList();
  }
  // The pages as they show now; the pointer rests away from them.
  Look LookNow() {
    Look look;
    look.markup = PartText(0);
    look.script = PartText(1);
    look.css = PartText(2);
    Click(kSettingsPage);
    // The keyboard in one place in both runs: the field after the theme colour, its text selected
    // (which shows no caret).
    Click(kThemeColour);
    x().Key("Tab");
    x().MoveTo(0, 0);
    look.settings = user->PictureOfMain(0, 93, 1267, 789);
    ShowNativePage();
    x().MoveTo(0, 0);
    look.native = user->PictureOfMain(0, 93, 810, 150);
    Click(kDesignerPage);
    Click(ResourcesSegment(3));
    // The row selected, as ticking its box selects it.
    Click(kFirstLibraryName);
    x().MoveTo(0, 0);
    look.libraries = user->PictureOfMain(6, 542, 222, 120);
    return look;
  }

  // The welcome window's application name and identifier, then Quick Create's main page
  // ("index.html", a "Page").
  void NewProject() {
    XWindowInfo welcome;
    ASSERT_TRUE(studio->WaitForWindow("Welcome to Zentavo Studio", &welcome))
        << studio->WindowList() << studio->Output();
    x().Focus(welcome);
    // The name typed fast, its keys arriving all at once as at a busy studio: each letter goes
    // where the one before left the caret (a nested event loop run while a letter was being
    // put in had put later letters before it).
    x().TypeAtOnce("Demo Shop");
    EXPECT_EQ(user->CopyAll(), "Demo Shop");
    x().Key("Tab");
    x().Type("com.example.demoshop");
    x().Key("Return");
    XWindowInfo newView;
    ASSERT_TRUE(studio->WaitForWindow("New View", &newView)) << studio->WindowList();
    // The code tabs show once the view is there; until then the editor takes no keys.
    const ScreenPicture noTabs = user->PictureOfMain(245, 91, 669, 25);
    // "Create MainPage (index.html)".
    x().Click(newView.X + 90, newView.Y + 120);
    ASSERT_TRUE(studio->WaitForWindow(MainTitle("Untitled.app_project *"))) << studio->WindowList();
    // Quick Create closes the window itself.
    ASSERT_TRUE(studio->WaitForNoWindow("New View")) << studio->WindowList();
    ASSERT_TRUE(::testing::RunLoopUntil(
        [&] { return user->PictureOfMain(245, 91, 669, 25) != noTabs; }, 60000))
        << "the code tabs never showed";
  }

  ::testing::TempFolder home;
  testing::XSession xsession;
  std::unique_ptr<StudioProcess> studio;
  std::unique_ptr<StudioUser> user;
};

TEST_F(TypicalRequest, MadeTypedServedSavedAndOpenedAgainInASecondRun) {
  const std::string markup = "<h1 id=\"shop\">Zentavo Demo Shop</h1>\n",
                    script = "function greet() { return 42; }\n",
                    rule = "#shop { color: ", ruleEnd = "; }\n";
  const std::string clip = platform::ReadTextFile(
      FolderItem(ZS_SOURCE_DIR)
          .Child("resources/zentavo-framework/clips/Cordova/Camera picture.txt"));
  ASSERT_NE(clip.find("navigator.camera.getPicture"), std::string::npos);

  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(user->AnswerWindow("Choose a Language", "Return")) << studio->Output();
  ASSERT_NO_FATAL_FAILURE(NewProject());

  // The markup, with a control of the toolbox after it: its window asks for the element's name.
  Type(markup);
  // Read back once the studio has taken every key, in the order typed.
  EXPECT_EQ(user->CopyAll(), markup);
  Click(kCardControl, 2);
  XWindowInfo addElement;
  ASSERT_TRUE(studio->WaitForWindow("Add Element", &addElement)) << studio->WindowList();
  x().Focus(addElement);
  ::testing::RunLoopUntil([] { return false; }, 300);
  x().Type("promo");
  x().Key("Return");
  ASSERT_TRUE(studio->WaitForNoWindow("Add Element"));
  Type("\n");
  // The script, with a clip after it.
  Click(PartTab(1));
  Type("\n" + script);
  Click(ResourcesSegment(2));
  Click(kCameraClip, 2);
  // The CSS, its colour from the palette.
  Click(PartTab(2));
  Type("\n" + rule);
  Click(ResourcesSegment(1));
  Click(kFirstColour, 2);
  Type(ruleEnd);
  // A library.
  Click(ResourcesSegment(3));
  x().MoveTo(0, 0);
  const ScreenPicture unticked = user->PictureOfMain(6, 542, 222, 120);
  Click(kFirstLibraryBox);
  x().MoveTo(0, 0);
  EXPECT_NE(user->PictureOfMain(6, 542, 222, 120), unticked) << "the library's box";
  // The settings page, the service worker and the native build page.
  Click(kSettingsPage);
  TypeOver(kAppTitle, "Demo Shop Online");
  Click(kAppDescription);
  x().Type("Fresh fruit, delivered.");
  TypeOver(kAppVersion, "1.2.3");
  TypeOver(kThemeColour, "#C0392B");
  Click(kServiceWorker);
  ASSERT_NO_FATAL_FAILURE(ShowNativePage());
  Click(kIOS);
  Click(kElectron);
  Click(kDesignerPage);

  const Look before = LookNow();
  EXPECT_EQ(before.markup.rfind(markup, 0), 0u) << before.markup;
  // The control brings a script and a style of its own; what was typed follows them.
  EXPECT_NE(before.markup.find("<ons-card id=\"promo\">"), std::string::npos) << before.markup;
  EXPECT_NE(before.script.find("\n" + script), std::string::npos) << before.script;
  EXPECT_NE(before.script.find("navigator.camera.getPicture(function (data) {"), std::string::npos)
      << before.script;
  // The colour came from the palette: a hex colour between what was typed.
  const size_t colour = before.css.find(rule);
  ASSERT_NE(colour, std::string::npos) << before.css;
  const std::string inserted = before.css.substr(colour + rule.size(), 7);
  EXPECT_TRUE(inserted.size() == 7 && inserted[0] == '#' &&
              inserted.find_first_not_of("0123456789ABCDEFabcdef", 1) == std::string::npos)
      << before.css;
  EXPECT_NE(before.css.find(inserted + ruleEnd), std::string::npos) << before.css;

  // The development server, started from its pop-over, serves the app that "Run in the
  // browser" writes; the browser is given the server's address.
  // The pop-over is drawn over the main window's top right, the address under the buttons.
  const ScreenPicture closed = user->PictureOfMain(1108, 60, 320, 50);
  Click(kServerState);
  ASSERT_TRUE(::testing::RunLoopUntil(
      [&] { return user->PictureOfMain(1108, 60, 320, 50) != closed; }, 20000));
  {
    // The pop-over's start button, right of the server's state.
    const XWindowInfo main = user->Main();
    x().Click(main.X + 1378 + 18, main.Y + (main.Height - StudioUser::kMainHeight) + 34);
  }
  // The pop-over closes once the server runs (the pointer away, so that no tooltip shows).
  x().MoveTo(0, 0);
  ASSERT_TRUE(::testing::RunLoopUntil(
      [&] { return user->PictureOfMain(1108, 60, 320, 50) == closed; }, 20000));
  // "Run in the browser" writes the app into the served folder (no browser is found here to
  // show it).
  Click(kPublish);
  std::string served;
  ::testing::RunLoopUntil(
      [&] {
        served = ::testing::LocalGet(8090, "/");
        return served.find("Zentavo Demo Shop") != std::string::npos;
      },
      30000);
  EXPECT_NE(served.find("200 OK"), std::string::npos) << served.substr(0, 200);
  // The page takes the views' scripts and styles from files beside it.
  for (const char *file : {"assets/app-scripts.js", "assets/app-styles.css"}) {
    EXPECT_NE(served.find(file), std::string::npos) << file << "\n" << served;
    served += ::testing::LocalGet(8090, std::string("/") + file);
  }
  for (const std::string &part :
       {before.markup.substr(0, markup.size() - 1), std::string("<ons-card id=\"promo\">"),
        script.substr(0, script.size() - 1), std::string("navigator.camera.getPicture"),
        rule + inserted + ";"})
    EXPECT_NE(served.find(part), std::string::npos) << part << "\n" << served;
  EXPECT_NE(served.find("chart"), std::string::npos) << "the ticked library\n" << served;

  // Saved: the save dialog for the new project, then its message.
  x().Focus(user->Main());
  x().Key("ctrl+s");
  ASSERT_TRUE(user->AnswerFileDialog(File())) << studio->WindowList();
  ASSERT_TRUE(user->AnswerMessage()) << studio->WindowList();
  ASSERT_TRUE(studio->WaitForWindow(MainTitle("Demo Shop.app_project"))) << studio->WindowList();
  ASSERT_NO_FATAL_FAILURE(Quit());
  {
    platform::Shell dump;
    dump.Execute({"sqlite3", File(), ".dump"});
    for (const char *setting :
         {"Demo Shop Online", "com.example.demoshop", "1.2.3", "Fresh fruit, delivered."})
      EXPECT_NE(dump.Result().find(setting), std::string::npos) << setting;
  }

  // The second start remembers the language.
  ASSERT_NO_FATAL_FAILURE(Start());
  // The welcome window and the new view window closed as they come, then the project from
  // File > Open, its full path pasted into the dialog's location field and Return. (A double
  // click on the welcome window's recent project is sometimes taken as a selection only, on a
  // loaded machine; that path is left out until that is found.)
  ASSERT_TRUE(user->AnswerWindow("Welcome to Zentavo Studio", "Return"))
      << studio->WindowList() << studio->Output();
  ASSERT_TRUE(user->AnswerWindow("New View", "Escape")) << studio->WindowList();
  ASSERT_TRUE(user->ChooseMenu(0, 1));
  ASSERT_TRUE(user->AnswerFileDialog(File())) << studio->WindowList();
  ASSERT_TRUE(studio->WaitForWindow(MainTitle("Demo Shop.app_project"))) << studio->WindowList();
  const Look after = LookNow();
  EXPECT_EQ(after.markup, before.markup);
  EXPECT_EQ(after.script, before.script);
  EXPECT_EQ(after.css, before.css);
  EXPECT_TRUE(after.settings == before.settings) << "the settings page";
  EXPECT_TRUE(after.native == before.native) << "the native build page";
  EXPECT_TRUE(after.libraries == before.libraries) << "the libraries";
  if (HasFailure())
    if (const char *folder = std::getenv("ZS_TEST_PICTURES"))
      for (auto [name, b, a] : {std::tuple{"settings", &before.settings, &after.settings},
                                {"native", &before.native, &after.native},
                                {"libraries", &before.libraries, &after.libraries}}) {
        testing::WritePicture(*b, std::string(folder) + "/" + name + "-before.ppm");
        testing::WritePicture(*a, std::string(folder) + "/" + name + "-after.ppm");
      }
  // Looking changed nothing: the project is as it was opened.
  EXPECT_TRUE(studio->HasWindow(MainTitle("Demo Shop.app_project"))) << studio->WindowList();

  // Opened again through File > Open Recent (the submenu opens on its first entry): the saved
  // markup shows again.
  ASSERT_TRUE(user->ChooseMenu(0, 2));
  ::testing::RunLoopUntil([] { return false; }, 500);
  x().Key("Return");
  ASSERT_TRUE(studio->WaitForWindow(MainTitle("Demo Shop.app_project"))) << studio->WindowList();
  // The title was this before the project was read again, so it does not tell that the reading
  // is over: the markup is asked for until it shows (a bound for a failure, not a speed limit;
  // a loaded machine had the editor still empty at the first ask).
  std::string reread;
  ::testing::RunLoopUntil(
      [&] {
        reread = PartText(0);
        return reread == before.markup;
      },
      60000);
  EXPECT_EQ(reread, before.markup);
  ASSERT_NO_FATAL_FAILURE(Quit());
}

} // namespace
