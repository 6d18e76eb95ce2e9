// The live preview as a new user drives it: the real start-up and a new project, an asset added
// through the assets pane's file dialog, markup and script typed into the editor through the X
// server's keys, the fire button and the server's buttons pressed; checked through the
// emulator's pixels, the console pane's text and what the development server on the product's
// own port answers.
#include "studio/StudioTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>

#include <nlohmann/json.hpp>

#include "app/GlobalFunctions.h"
#include "canvas/QRVAdvancedCanvas.h"
#include "editor/control/CodeEditField.h"
#include "generate/WebAppGenerator.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/Rectangle.h"
#include "platform/io/FolderItem.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Shell.h"
#include "preview/DevServerControls.h"
#include "preview/HTTPServer.h"
#include "preview/PreviewTestSupport.h"
#include "preview/QRVAdvancedHTMLViewer.h"
#include "preview/winDeviceSimulator.h"
#include "project/ProjectModel.h"

namespace {

using namespace studio_testing;
namespace pt = platform::testing;
using platform::Color;
using platform::FolderItem;

std::string StatusLine(const std::string &answer) {
  return answer.substr(0, answer.find("\r\n"));
}

// One of the code part tabs (markup, script, CSS), clicked.
void ClickCodeTab(int part) {
  QRVAdvancedCanvas &strip = *MainWindow()->CodeView;
  pt::ScreenClick(strip, strip.Width() / 3 * part + 20, 8);
  pt::ProcessEvents();
}

// What the display shows of the emulator now (without running the loop: a step's condition
// runs from the loop).
int RedPixelsInEmulator() {
  auto w = MainWindow();
  if (!w || !w->PreviewViewer)
    return 0;
  auto shot = pt::ScreenPixels(*w->PreviewViewer);
  return shot ? pt::CountPixels(*shot, pt::Near(Color(255, 0, 0), 30)) : 0;
}

// The development server started through its pop-over on the status bar; then runs once it
// listens and the browser buttons show.
std::vector<Step> StartServerSteps(std::function<void()> then) {
  return {
      {"the server started", {}, [] { ClickMiddle(*MainWindow()->cServerState); }},
      {"the server's pop-over", [] { return pt::IsOnScreen(*MainWindow()->cStartStop); },
       [] {
         Drawn(*MainWindow());
         ClickMiddle(*MainWindow()->cStartStop);
       }},
      {"the server listening",
       [] {
         auto w = MainWindow();
         return w->BuiltInServer->IsListening() && w->cLoadFromLocalServer->Visible() &&
                !w->ppServer->Visible();
       },
       std::move(then)},
  };
}

// The served page as headless Chromium loads it from the studio's port, with expression run in
// it once it has loaded: what testing/page_check.py reports (null when it reported nothing).
nlohmann::json ServedPageInChromium(const std::string &expression) {
  testing::TempFolder work;
  platform::Shell check;
  check.SetMode(platform::ExecuteMode::Asynchronous);
  check.SetTimeout(120000);
  check.Execute({"python3", ZS_SOURCE_DIR "/src/testing/page_check.py",
                 FindProgramInPath("chromium"), "http://127.0.0.1:8090/", work.Path(), expression});
  testing::RunLoopUntil([&] { return !check.IsRunning(); }, 150000);
  const std::string out = check.Result();
  const size_t line = out.rfind("\n{") == std::string::npos ? out.find('{') : out.rfind("\n{") + 1;
  EXPECT_NE(line, std::string::npos) << out;
  return line == std::string::npos ? nlohmann::json()
                                   : nlohmann::json::parse(out.substr(line), nullptr, false);
}

// A picture asset typed into a view shows in the emulator after the keys: the markup pushed at
// each key carries the asset's data, since the page the emulator shows may not have the file
// (here a live load made before the asset came).
TEST(LivePreviewSession, AnAssetPictureTypedIntoAViewShowsInTheEmulator) {
  testing::TempFolder pictures;
  const FolderItem png = pictures.Child("red.png");
  pt::SolidPicture(40, 40, Color(255, 0, 0))->Save(png);
  FolderItem served;
  std::vector<Step> steps = {
      {"the app live-loaded", {}, [] { ClickMiddle(*MainWindow()->bFire); }},
      {"the live page shown", [] { return MainWindow()->PreviewViewer != nullptr; },
       [&] {
         auto w = MainWindow();
         ASSERT_TRUE(previewtest::PageGives(*w->PreviewViewer, "typeof $", "function"));
         served = w->Generator->HTDocs();
         EXPECT_EQ(RedPixelsInEmulator(), 0);
       }},
      ShowResourcesPage(0),
      {"the asset's file chosen",
       {},
       [&] {
         pt::AnswerRealDialog("Open", png.NativePath());
         ClickMiddle(*MainWindow()->cmdBrowseforAsset);
       }},
      {"the asset in the project",
       [] {
         auto w = MainWindow();
         return pt::RealDialogAnswered() && w->Project->tvAssets.size() == 1 &&
                w->Project->tvAssets[0].Name == "red.png";
       },
       [&] {
         ASSERT_TRUE(MainWindow()->chkRefreshTabs->Value());
         ASSERT_EQ(MainWindow()->CodeTypeFlag, "_Code");
         // The served folder has not got the file: only the pushed markup can show it.
         EXPECT_FALSE(served.Child("assets").Child("red.png").Exists());
         TypeIntoEditor("<p>A picture:</p><img src=\"assets/red.png\" width=\"60\" height=\"60\">");
       }},
      {"the picture in the emulator", [] { return RedPixelsInEmulator() > 50 * 50; }, {}},
  };
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// The List and Detail template, imported from the new-view window: its list's script makes the
// rows with the avatar picture by its asset address at run time, which no inlining reaches; the
// emulator shows the pictures, as a browser does from the published app.
TEST(LivePreviewSession, TheListAndDetailTemplatesAvatarsShowInTheEmulator) {
  const std::string loadedAvatars =
      "var all = document.querySelectorAll('#contacts_list img');"
      "var shown = 0; all.forEach(function (i) { shown += i.complete && i.naturalWidth > 0; });"
      "all.length + ' rows, ' + shown + ' shown'";
  std::vector<Step> steps = Then(
      FirstStartSteps("Contacts", "com.example.contacts"),
      {
          {"the templates page", [] { return ShownWindow("New View") != nullptr; },
           [] {
             auto view = winNewViewInstance();
             pt::ScreenClick(*view->sView, view->sView->Width() * 3 / 4, view->sView->Height() / 2);
             Drawn(*view);
             ClickMiddle(*view->pmCategory);
           }},
          {"the category menu open",
           {},
           [] {
             pt::ScreenKey("End");
             pt::ScreenKey("Return");
           }},
          {"the template chosen",
           [] { return winNewViewInstance()->pmCategory->SelectedRowValue() == "Lists"; },
           [] {
             auto view = winNewViewInstance();
             ASSERT_TRUE(pt::WaitForRows(*view->lstTemplates));
             ClickRow(*view->lstTemplates, RowNamed(*view->lstTemplates, "List and Detail"));
             ClickMiddle(*view->pbLoadTemplate);
           }},
          {"the template's views",
           [] {
             auto w = MainWindow();
             return w && w->lstViews->RowCount() == 2 && w->Project->tvAssets.size() == 1;
           },
           [] { ClickMiddle(*winNewViewInstance()->cmdCancel); }},
          {"the list view chosen", [] { return !ShownWindow("New View"); },
           [] {
             auto w = MainWindow();
             w->BringToFront();
             Drawn(*w);
             ClickRow(*w->lstViews, RowNamed(*w->lstViews, "contacts"));
           }},
          {"the avatars in the emulator",
           [] { return MainWindow()->PreviewViewer && MainWindow()->CodeTypeFlag == "_Code"; },
           [&] {
             EXPECT_TRUE(previewtest::PageGives(*MainWindow()->PreviewViewer, loadedAvatars,
                                                "3 rows, 3 shown"))
                 << previewtest::EvaluateIn(*MainWindow()->PreviewViewer, loadedAvatars);
           }},
      });
  EXPECT_TRUE(RunStudio(steps));
}

// A live load of a view whose script fails at once: the console names the error, its file and
// its line; the served folder then holds the live page as its index, without the last published
// manifest and worker, so the development server hands a browser what the emulator shows; the
// browser button publishes the whole app again.
TEST(LivePreviewSession, ALiveLoadShowsTheScriptsErrorAndIsTheServedPage) {
  previewtest::BrowserStandIn browser;
  std::string published;
  std::vector<Step> steps = {
      {"the app published",
       {},
       [&] {
         auto w = MainWindow();
         const FolderItem htdocs = w->Generator->HTDocs();
         ClickMiddle(*w->cReloadApplicationSource);
         ASSERT_TRUE(htdocs.Child("index.html").Exists());
         ASSERT_TRUE(htdocs.Child("manifest.json").Exists());
         ASSERT_TRUE(htdocs.Child("service-worker.js").Exists());
         published = platform::ReadTextFile(htdocs.Child("index.html"));
         EXPECT_EQ(published.find("executeInHost"), std::string::npos);
       }},
      {"the markup and the script typed",
       {},
       [] {
         TypeIntoEditor("<p id=\"live\">The live page</p>");
         ClickCodeTab(1);
         ASSERT_EQ(MainWindow()->CodeTypeFlag, "_Scripts");
         TypeIntoEditor("undefinedFn();");
         ClickMiddle(*MainWindow()->bFire);
       }},
      {"the error in the console",
       [] { return MainWindow()->txtDebug->Text().find("Error Location") != std::string::npos; },
       [] {
         const std::string console = MainWindow()->txtDebug->Text();
         EXPECT_NE(console.find("Error Message: ReferenceError: Can't find variable: undefinedFn"),
                   std::string::npos)
             << console;
         EXPECT_NE(console.find("Error Source: zentavo-preview://app/assets/app-scripts.js"),
                   std::string::npos)
             << console;
         EXPECT_NE(console.find("Error Location: Line #1 :"), std::string::npos) << console;
         EXPECT_EQ(console.find("Script error."), std::string::npos) << console;
       }},
  };
  const std::vector<Step> served = StartServerSteps([&] {
    auto w = MainWindow();
    const std::string index = ::testing::LocalGet(8090, "/");
    EXPECT_EQ(StatusLine(index), "HTTP/1.1 200 OK");
    EXPECT_NE(index.find("The live page"), std::string::npos) << index.substr(0, 300);
    EXPECT_NE(index.find("executeInHost"), std::string::npos) << "the page the emulator has";
    EXPECT_EQ(StatusLine(::testing::LocalGet(8090, "/manifest.json")).find(" 200 "),
              std::string::npos);
    EXPECT_EQ(StatusLine(::testing::LocalGet(8090, "/service-worker.js")).find(" 200 "),
              std::string::npos);
    EXPECT_NE(::testing::LocalGet(8090, "/assets/app-scripts.js").find("undefinedFn();"),
              std::string::npos);
    // "Run App in Default Web Browser" writes the whole app again.
    ClickMiddle(*w->cLoadFromLocalServer);
    ASSERT_TRUE(pt::WaitUntil([&] { return !browser.opened.empty(); }));
    EXPECT_EQ(browser.opened.back(), DevServerControls::ServerAddress("", true));
    const std::string again = ::testing::LocalGet(8090, "/");
    EXPECT_NE(again.find("The live page"), std::string::npos) << again.substr(0, 300);
    EXPECT_EQ(again.find("executeInHost"), std::string::npos);
    EXPECT_EQ(StatusLine(::testing::LocalGet(8090, "/manifest.json")), "HTTP/1.1 200 OK");
    EXPECT_EQ(StatusLine(::testing::LocalGet(8090, "/service-worker.js")), "HTTP/1.1 200 OK");
  });
  EXPECT_TRUE(RunStudio(Then(Then(NewProjectSteps(), steps), served)));
}

// The live-loaded page in a browser, from the studio's port: the view's script logs and then
// sets a mark, which a browser without the studio's console bridge reaches as the studio's
// viewer does; and the page asks for no file that the live load left out (the manifest and the
// worker that the settings' registration script names).
TEST(LivePreviewSession, TheLiveLoadedPageRunsWholeInABrowser) {
  if (FindProgramInPath("chromium").empty())
    GTEST_SKIP() << "chromium is not installed (scripts/deps.sh installs it)";
  std::vector<Step> steps = {
      ShowMainPage(1),
      {"the service worker switched on",
       [] { return pt::IsOnScreen(*MainWindow()->chkServiceWorker); },
       [] {
         auto w = MainWindow();
         ClickMiddle(*w->chkServiceWorker);
         EXPECT_TRUE(w->chkServiceWorker->Value());
       }},
      ShowMainPage(0),
      {"the script typed and live-loaded",
       {},
       [] {
         ClickCodeTab(1);
         ASSERT_EQ(MainWindow()->CodeTypeFlag, "_Scripts");
         TypeIntoEditor(
             "console.log('logged by the view'); document.body.setAttribute('data-mark', 'set');");
         ClickMiddle(*MainWindow()->bFire);
       }},
      {"the line in the studio's console",
       [] {
         return MainWindow()->txtDebug->Text().find("logged by the view") != std::string::npos;
       },
       {}},
  };
  const std::vector<Step> served = StartServerSteps([] {
    const nlohmann::json page =
        ServedPageInChromium("new Promise(done => setTimeout(done, 500))"
                             ".then(() => document.body.getAttribute('data-mark'))");
    ASSERT_TRUE(page.is_object());
    EXPECT_EQ(page["value"], "set") << page.dump(1);
    EXPECT_EQ(page["exceptions"], nlohmann::json::array()) << page.dump(1);
    EXPECT_EQ(page["failed"], nlohmann::json::array()) << page.dump(1);
    EXPECT_EQ(page["log"], nlohmann::json::array()) << page.dump(1);
    EXPECT_EQ(page["manifest"], "") << page.dump(1);
    // The browser's own console keeps the line.
    EXPECT_NE(page["console"].dump().find("log: logged by the view"), std::string::npos)
        << page.dump(1);
  });
  EXPECT_TRUE(RunStudio(Then(Then(NewProjectSteps(), steps), served)));
}

// The app run in the desktop browser, its markup changed, then shown by the multi-device
// button: what the development server serves from then on is the page the emulator window
// shows, not the run's page with its manifest and worker.
TEST(LivePreviewSession, AMultiDevicePreviewIsThePageTheServerServes) {
  previewtest::BrowserStandIn browser;
  const std::vector<Step> run =
      Then({{"the markup typed", {}, [] { TypeIntoEditor("<p>The page run in the browser</p>"); }}},
           StartServerSteps([&] {
             auto w = MainWindow();
             ClickMiddle(*w->cLoadFromLocalServer);
             ASSERT_TRUE(pt::WaitUntil([&] { return !browser.opened.empty(); }));
             EXPECT_NE(::testing::LocalGet(8090, "/").find("The page run in the browser"),
                       std::string::npos);
             ASSERT_EQ(StatusLine(::testing::LocalGet(8090, "/manifest.json")), "HTTP/1.1 200 OK");
             TypeIntoEditor("<p id=\"multi\">The multi-device page</p>");
             ClickMiddle(*w->pmCastLocation);
           }));
  const std::vector<Step> multi = {
      {"the cast locations",
       {},
       [] {
         pt::ScreenKey("End");
         pt::ScreenKey("Return");
       }},
      {"the multi-device emulator chosen",
       [] { return MainWindow()->pmCastLocation->SelectedRowIndex() == 1; },
       [] { ClickMiddle(*MainWindow()->cPhoneViewer); }},
      {"the emulator window", [] { return winDeviceSimulatorIsOpen(); },
       [] {
         ASSERT_TRUE(previewtest::PageGives(
             *winDeviceSimulatorInstance()->AppViewer,
             "document.getElementById('multi') ? 'shown' : 'not shown'", "shown"));
         const std::string index = ::testing::LocalGet(8090, "/");
         EXPECT_EQ(StatusLine(index), "HTTP/1.1 200 OK");
         EXPECT_NE(index.find("The multi-device page"), std::string::npos) << index.substr(0, 300);
         EXPECT_EQ(index.find("The page run in the browser"), std::string::npos);
         EXPECT_EQ(index.find("manifest.json"), std::string::npos);
         EXPECT_EQ(index.find("service-worker.js"), std::string::npos);
         EXPECT_EQ(StatusLine(::testing::LocalGet(8090, "/manifest.json")).find(" 200 "),
                   std::string::npos);
         EXPECT_EQ(StatusLine(::testing::LocalGet(8090, "/service-worker.js")).find(" 200 "),
                   std::string::npos);
         EXPECT_NE(::testing::LocalGet(8090, "/assets/app-scripts.js").find("HTTP/1.1 200 OK"),
                   std::string::npos);
       }},
  };
  EXPECT_TRUE(RunStudio(Then(Then(NewProjectSteps(), run), multi)));
}

} // namespace
