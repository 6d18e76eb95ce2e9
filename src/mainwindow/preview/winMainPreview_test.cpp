// The main window's web-app controls, driven through their events: the settings page fills the
// generated files, the service-worker switch and the colour fields act on their controls, the
// fire button builds the served folder and shows it in the preview with its console output, and
// the server's pop-over publishes before it opens the browser.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "generate/AppSettingsPage.h"
#include "generate/WebAppGenerator.h"
#include "generate/WebAppSettings.h"
#include "mainwindow/preview/PreviewWiring.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/DesktopColorPicker.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ImageViewer.h"
#include "platform/gui/Label.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "platform/gui/WindowShot.h"
#include "platform/io/SpecialFolder.h"
#include "platform/io/TextStream.h"
#include "platform/web/WebTestSupport.h"
#include "preview/DevServerControls.h"
#include "preview/EmulatorPane.h"
#include "preview/HTTPServer.h"
#include "preview/PreviewTestSupport.h"
#include "preview/QRVAdvancedHTMLViewer.h"
#include "preview/winDeviceSimulator.h"
#include "project/ProjectCommands.h"
#include "project/ProjectModel.h"
#include "project/QRVAutoDatabaseSQLite.h"
#include "testing/TestSupport.h"
#include "tools/MainWindowHooks.h"
#include "widgets/BlueButton.h"

namespace {

using platform::Color;
using platform::FolderItem;
namespace gui = platform::testing;

class WinMainPreview : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    gui::PrepareToolkitForTests();
    platform::testing::PrepareWebViewsForTests();
    InstallPreviewWiring();
    window = std::make_shared<winMain>();
    // The open project and its commands, as the window's opening makes them.
    window->WireProjectCommands();
    window->UseServedFolder(htdocs);
    window->BuiltInServer->SetPort(0);
    window->ServerControls->SettleMilliseconds = 20;
    window->ShowPreviewMessage = [this](const std::string &text) { messages.push_back(text); };
  }
  void TearDown() override {
    platform::ScriptedAnswers::Reset();
    if (winDeviceSimulatorIsOpen())
      winDeviceSimulatorInstance()->Close();
    window->BuiltInServer->StopListening();
    if (window->IsOpen())
      window->Close();
    window.reset();
    SetPreviewBridgeFolder({});
    gui::ProcessEvents();
  }
  void Show(int page) {
    window->SetBounds(20, 20, 1518, 910);
    window->Show();
    ASSERT_TRUE(gui::WaitForLayout(*window, 1518, 910));
    window->TabPanel2->SetSelectedPanelIndex(page);
    gui::ProcessEvents();
  }
  // Replaces a field's text as a user does: select all, then type.
  // The focus settles first: a field selects its whole text when it gains the focus, which
  // would otherwise swallow what was typed before.
  // The field's text changed as typing changes it (set, since the keyboard focus on a display
  // shared with other tests is not this test's to count on).
  static void Retype(platform::TextField &field, const std::string &text) {
    field.SetText(text);
    gui::ProcessEvents();
    EXPECT_EQ(field.Text(), text) << field.Name();
  }
  void AddView(const std::string &name, const std::string &markup, const std::string &script) {
    window->WebAppProject->Views.AddNewView(name, "Blank", markup, script, "", false);
  }
  static bool HasPixel(const platform::Picture &pic, const Color &c) {
    for (int y = 0; y < pic.Height(); ++y)
      for (int x = 0; x < pic.Width(); ++x)
        if (pic.PixelAt(x, y) == c)
          return true;
    return false;
  }
  static Color Middle(platform::Canvas &c) {
    auto pic = c.Backdrop();
    return pic ? pic->PixelAt(pic->Width() / 2, pic->Height() / 2) : Color(1, 2, 3);
  }
  ::testing::ScopedEnv resources{"ZENTAVO_RESOURCES", ZS_SOURCE_DIR "/resources"};
  testing::TempFolder served;
  FolderItem htdocs = served.Item();
  std::vector<std::string> messages;
  std::shared_ptr<winMain> window;
};

TEST_F(WinMainPreview, TheSettingsPageFillsTheBuildPageAndThePublishedManifest) {
  Show(1);
  EXPECT_FALSE(window->IsDirty());
  // A name that JSON must escape still gives a manifest that parses.
  Retype(*window->ApplicationName, "Tide \"Pool\"");
  EXPECT_EQ(window->txtAppName->Text(), "Tide \"Pool\"");
  EXPECT_TRUE(window->IsDirty());
  Retype(*window->ApplicationIdentifier, "org.example.tide");
  EXPECT_EQ(window->txtReverseDomain->Text(), "org.example.tide");
  Retype(*window->NativeBuildDirectory, "/tmp/tide-build");
  EXPECT_EQ(window->txtBuildDirectory->Text(), "/tmp/tide-build");
  // Browse fills the field and the build page's copy from the chosen folder.
  testing::TempFolder buildFolder;
  window->ChooseFolderForSettings = [&] { return buildFolder.Item(); };
  gui::ClickButton(*window->pbBuildDirectory);
  EXPECT_EQ(window->NativeBuildDirectory->Text(), buildFolder.Item().NativePath());
  EXPECT_EQ(window->txtBuildDirectory->Text(), buildFolder.Item().NativePath());
  // The version keeps 16 characters, as the field does.
  window->txtAppVersion->SetText("1.2.3-abcdefghijklmnop");
  EXPECT_EQ(window->AppSettings->txtAppVersion.size(), 16u);
  window->Orientation->SetSelectedRowIndex(1);
  window->Display->SetSelectedRowIndex(2);
  ASSERT_GT(window->Language->RowCount(), 39) << "the rows come when the window opens";
  EXPECT_EQ(window->Language->SelectedRowValue(), "English");

  AddView("Home", "<p>home</p>", "");
  gui::Click(*window->cReloadApplicationSource, 5, 5);
  FolderItem manifest = htdocs.Child("manifest.json");
  ASSERT_TRUE(manifest.Exists());
  auto json = nlohmann::json::parse(platform::ReadTextFile(manifest));
  EXPECT_EQ(json["name"], "Tide \"Pool\"");
  EXPECT_EQ(json["orientation"], "landscape");
  EXPECT_EQ(json["display"], "minimal-ui");
  // Publishing leaves the console hook out of the served page.
  const std::string index = platform::ReadTextFile(htdocs.Child("index.html"));
  EXPECT_NE(index.find("<p>home</p>"), std::string::npos);
  EXPECT_EQ(index.find("executeInHost"), std::string::npos);
  EXPECT_TRUE(messages.empty());

  // After a project was opened, ticking the manifest option locks the display on "standalone".
  window->Commands->FirstOpen = false;
  window->chkAppManifest->SetValue(false);
  window->chkAppManifest->SetValue(true);
  EXPECT_EQ(window->Display->SelectedRowValue(), "standalone");
  EXPECT_FALSE(window->Display->Enabled());
  EXPECT_EQ(messages.size(), 2u);
}

TEST_F(WinMainPreview, TheServiceWorkerSwitchEnablesItsControlsAndTheTemplateFillsThem) {
  Show(1);
  for (const std::shared_ptr<platform::DesktopUIControl> &c :
       std::initializer_list<std::shared_ptr<platform::DesktopUIControl>>{
           window->tabServiceWorker, window->btabServiceWorker, window->btnSW1})
    EXPECT_FALSE(c->Enabled()) << c->Name();
  gui::Click(*window->chkServiceWorker, 4, 8);
  ASSERT_TRUE(window->chkServiceWorker->Value());
  for (const std::shared_ptr<platform::DesktopUIControl> &c :
       std::initializer_list<std::shared_ptr<platform::DesktopUIControl>>{
           window->tabServiceWorker, window->btabServiceWorker, window->btnSW1})
    EXPECT_TRUE(c->Enabled()) << c->Name();
  EXPECT_TRUE(window->IsDirty());

  window->Service_Worker->SetText("");
  gui::Click(*window->btnSW1, 5, 5);
  EXPECT_FALSE(window->Service_Worker->Text().empty());
  EXPECT_EQ(window->Service_Worker->Text(), window->AppSettings->Service_Worker);
  EXPECT_EQ(window->ServiceWorkerType->Text(), "SW Template");
  window->btabServiceWorker->Pressed(1);
  EXPECT_EQ(window->tabServiceWorker->SelectedPanelIndex(), 1);

  // Typed text is what the published worker holds.
  window->Service_Worker->SetText("self.addEventListener('fetch', function () {}); // mine");
  gui::Click(*window->cReloadApplicationSource, 5, 5);
  const std::string worker = platform::ReadTextFile(htdocs.Child("service-worker.js"));
  EXPECT_NE(worker.find("// mine"), std::string::npos);
  gui::Click(*window->chkServiceWorker, 4, 8);
  EXPECT_FALSE(window->btnSW1->Enabled());
}

TEST_F(WinMainPreview, AColourTypedOrPickedPaintsItsSwatchAndTheEmulatedStatusBar) {
  Show(1);
  // Opening painted all three from the fields without marking the project changed.
  EXPECT_EQ(Middle(*window->cThemeColor), Color(0x4A, 0x90, 0xE2));
  EXPECT_EQ(Middle(*window->cBackgroundColor), Color(0xF7, 0xF8, 0xF9));
  EXPECT_EQ(Middle(*window->cMicrosoftTileColor), Color(0xFF, 0xFF, 0xFF));
  ASSERT_TRUE(window->cStatusBarEmulator->Backdrop());
  EXPECT_EQ(window->cStatusBarEmulator->Backdrop()->Width(), 324);
  EXPECT_FALSE(window->IsDirty());

  Retype(*window->ThemeColor, "#FF0000");
  EXPECT_EQ(Middle(*window->cThemeColor), Color(255, 0, 0));
  EXPECT_TRUE(HasPixel(*window->cStatusBarEmulator->Backdrop(), Color(255, 0, 0)));
  EXPECT_EQ(Middle(*window->cBackgroundColor), Color(0xF7, 0xF8, 0xF9));
  EXPECT_TRUE(window->IsDirty());
  Retype(*window->tBackgroundColor, "#00FF00");
  EXPECT_EQ(Middle(*window->cBackgroundColor), Color(0, 255, 0));
  EXPECT_EQ(Middle(*window->cThemeColor), Color(255, 0, 0));
  // Text that is no colour paints black and stays as typed.
  Retype(*window->MicrosoftTileColor, "teal");
  EXPECT_EQ(Middle(*window->cMicrosoftTileColor), Color(0, 0, 0));
  EXPECT_EQ(window->AppSettings->MicrosoftTileColor, "teal");

  // A press on the swatch opens its picker on the field's colour; a choice comes back as text.
  platform::ScriptedAnswers::QueueColor(Color(74, 144, 226));
  gui::Click(*window->cThemeColor, 5, 5);
  auto asked = platform::ScriptedAnswers::LastAsked();
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->Title, "Choose a Theme Color");
  EXPECT_EQ(asked->StartColor, Color(255, 0, 0)) << "the field's colour";
  EXPECT_EQ(window->ThemeColor->Text(), "#4A90E2");
  EXPECT_EQ(window->AppSettings->ThemeColor, "#4A90E2");
  EXPECT_EQ(Middle(*window->cThemeColor), Color(0x4A, 0x90, 0xE2));
}

TEST_F(WinMainPreview, TheAppIconWellTakesAChosenPictureAndTheResetPutsTheDefaultsBack) {
  Show(1);
  ASSERT_TRUE(window->AppIconFullSize->Image()) << "the default logo";
  auto picture = platform::Picture::Create(64, 64, 32);
  picture->Graphics().SetDrawingColor(Color(200, 10, 10));
  picture->Graphics().FillRectangle(0, 0, 64, 64);
  FolderItem file = served.Child("icon.png");
  picture->Save(file, platform::Picture::Formats::PNG);
  window->ChooseIconFileForSettings = [&] { return file; };
  gui::ClickButton(*window->pbBuildDirectory1);
  ASSERT_TRUE(window->AppIconFullSize->Image());
  EXPECT_EQ(window->AppIconFullSize->Image()->Width(), 64);
  EXPECT_EQ(window->AppSettings->AppIcon, window->AppIconFullSize->Image());
  EXPECT_TRUE(window->IsDirty());

  // A picture file dropped from the file manager arrives as its address.
  auto square = platform::Picture::Create(96, 96, 32);
  FolderItem dropped = served.Child("dropped icon.png");
  square->Save(dropped, platform::Picture::Formats::PNG);
  window->iIcon->DropObject(dropped.URLPath() + "\r\n", true);
  ASSERT_TRUE(window->AppSettings->AppIcon);
  EXPECT_EQ(window->AppSettings->AppIcon->Width(), 96);
  window->iIcon->DropObject(file.URLPath(), true);
  // A loaded record keeps its stored icon; a record without one gets the default logo.
  window->QRVSettingsDB->RecordLoaded();
  EXPECT_EQ(window->AppSettings->AppIcon->Width(), 64);
  window->AppIconFullSize->SetImage(nullptr);
  window->QRVSettingsDB->RecordLoaded();
  ASSERT_TRUE(window->AppSettings->AppIcon);
  EXPECT_EQ(window->AppSettings->AppIcon->Width(), 512);
  EXPECT_EQ(window->AppIconFullSize->Image(), window->AppSettings->AppIcon);

  Retype(*window->ApplicationName, "Gone");
  Retype(*window->ThemeColor, "#000000");
  window->ResetWebAppSettings();
  EXPECT_NE(window->ApplicationName->Text(), "Gone");
  EXPECT_EQ(window->ApplicationName->Text(), window->AppSettings->ApplicationName);
  EXPECT_EQ(window->txtAppName->Text(), window->AppSettings->ApplicationName);
  EXPECT_NE(window->ThemeColor->Text(), "#000000");
  EXPECT_EQ(window->ThemeColor->Text(), window->AppSettings->ThemeColor);
  EXPECT_EQ(Middle(*window->cThemeColor), ColorFromSettingText(window->ThemeColor->Text()));
  EXPECT_NE(window->AppIconFullSize->Image()->Width(), 64);
}

TEST_F(WinMainPreview, TheFireButtonBuildsTheServedFolderAndThePreviewShowsItWithItsConsole) {
  Show(0);
  AddView("Home", "<p id='home'>home view</p>", "console.log('from the home view');");
  AddView("About", "<p id='about'>about view</p>", "console.warn('about warns');");
  window->WebAppProject->Views.SetSelectedIndex(-1);
  gui::Click(*window->bFire, 5, 5);
  EXPECT_EQ(window->WebAppProject->Views.SelectedIndex(), 0) << "the first view is selected";
  EXPECT_TRUE(htdocs.Child("assets").Exists() || htdocs.Child("js").Exists() ||
              htdocs.Child("index.html").Exists());
  ASSERT_TRUE(htdocs.Child("index.html").Exists());
  const std::string page = platform::ReadTextFile(htdocs.Child("index.html"));
  EXPECT_NE(page.find("home view"), std::string::npos);
  EXPECT_NE(page.find("about view"), std::string::npos);
  EXPECT_FALSE(htdocs.Child("manifest.json").Exists()) << "a live load leaves no manifest";

  // The viewer shows the page, and the page's console reaches the console pane.
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] {
        const std::string out = window->txtDebug->Text();
        return out.rfind("\n>> ", 0) == 0 && out.find("from the home view") != std::string::npos &&
               out.find("about warns") != std::string::npos;
      },
      30000))
      << window->txtDebug->Text();
  EXPECT_EQ(window->PreviewViewer->URL(), htdocs.Child("index.html").URLPath());
  EXPECT_FALSE(winDeviceSimulatorIsOpen());

  // The tool windows reach the same viewer.
  auto viewers = ToolHooks::Current().Viewers.lock();
  ASSERT_TRUE(viewers);
  viewers->ExecuteInAppViewer("console.log('pushed by a tool');");
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return window->txtDebug->Text().find("pushed by a tool") != std::string::npos; },
      30000));

  // The multi-device row: the button's picture follows, and the emulator window shows the page.
  // The multi-device button does nothing while the cast location is the window's own emulator.
  gui::Click(*window->cPhoneViewer, 5, 5);
  EXPECT_FALSE(winDeviceSimulatorIsOpen());
  window->pmCastLocation->SetSelectedRowIndex(1);
  gui::Click(*window->cPhoneViewer, 5, 5);
  ASSERT_TRUE(winDeviceSimulatorIsOpen());
  winDeviceSimulatorInstance()->Close();
  gui::ProcessEvents();
  gui::Click(*window->bFire, 5, 5);
  ASSERT_TRUE(winDeviceSimulatorIsOpen());
  auto device = winDeviceSimulatorInstance();
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return device->AppViewer->URL() == window->PreviewViewer->URL(); }, 30000));
}

TEST_F(WinMainPreview, ViewNamesWithQuotesStayNamesInThePreviewedApp) {
  Show(0);
  const std::string hostile =
      "x\");document.documentElement.setAttribute(\"data-pwned\",\"view\");(\"";
  const std::string quoted = "My \"Home\" page";
  // The shipped Page type's template puts the name in an id and in a script string.
  window->WebAppProject->Views.ViewTypes =
      FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework").Child("viewtypes");
  window->WebAppProject->Views.AddNewView(quoted, "Page", "<ons-page>home</ons-page>", "", "",
                                          false);
  window->WebAppProject->Views.AddNewView(hostile, "Page", "<ons-page>other</ons-page>", "", "",
                                          false);
  ASSERT_NE(window->WebAppProject->Views.lstViews[0].Tag.find("$name"), std::string::npos);
  gui::Click(*window->bFire, 5, 5);
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return window->PreviewViewer->URL() == htdocs.Child("index.html").URLPath(); }, 30000));
  std::string state;
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] {
        bool done = false;
        window->PreviewViewer->EvaluateJavaScript(
            "document.readyState === 'complete' && /index\\.html/.test(location.href) ? "
            "[String(document.documentElement.getAttribute("
            "'data-pwned')), document.querySelectorAll('template').length,"
            " document.querySelectorAll('template')[0].id,"
            " document.querySelectorAll('template')[1].id,"
            " document.getElementById('appNavigator').getAttribute('page')].join('|') : ''",
            [&](const platform::JavaScriptResult &r) {
              state = r.Succeeded ? r.Text : "failed: " + r.Error;
              done = true;
            });
        testing::RunLoopUntil([&] { return done; }, 30000);
        return !state.empty();
      },
      30000));
  EXPECT_EQ(state, "null|2|" + quoted + "|" + hostile + "|" + quoted);
  EXPECT_EQ(window->txtDebug->Text().find("SyntaxError"), std::string::npos)
      << window->txtDebug->Text();
}

TEST_F(WinMainPreview, TheServerPopoverStartsTheServerAndItsButtonsPublishBeforeOpening) {
  Show(0);
  AddView("Home", "<p>served home</p><script>document.title='served title';</script>", "");
  previewtest::BrowserStandIn browser;
  gui::Click(*window->cServerState, 10, 10);
  ASSERT_TRUE(window->ppServer->Visible());
  gui::ProcessEvents();
  gui::Click(*window->cStartStop, 10, 10);
  ASSERT_TRUE(testing::RunLoopUntil([&] { return window->ServerControls->ServerIsRunning(); }));
  ASSERT_TRUE(window->BuiltInServer->IsListening());

  for (const auto &button : {window->cLoadFromLocalServer, window->cLoadFromLocalServerApple,
                             window->cLoadFromLocalServerAndroid}) {
    ASSERT_TRUE(button->Visible()) << button->Name();
    gui::Click(*button, 5, 5);
  }
  EXPECT_EQ(browser.opened,
            (std::vector<std::string>{DevServerControls::ServerAddress("", true),
                                      DevServerControls::ServerAddress("ios", true),
                                      DevServerControls::ServerAddress("android", true)}));
  // What the browser gets is the published folder, served from the loopback port.
  ASSERT_TRUE(htdocs.Child("index.html").Exists());
  window->PreviewViewer->LoadURL(
      "http://127.0.0.1:" + std::to_string(window->BuiltInServer->BoundPort()) + "/");
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return window->PreviewViewer->Title() == "served title"; }, 30000));

  // Stopping hides the buttons again.
  gui::Click(*window->cServerState, 10, 10);
  gui::ProcessEvents();
  gui::Click(*window->cStartStop, 10, 10);
  ASSERT_TRUE(testing::RunLoopUntil([&] { return !window->ServerControls->ServerIsRunning(); }));
  EXPECT_FALSE(window->cLoadFromLocalServer->Visible());
}

TEST_F(WinMainPreview, PackagingAsksForTheNameFirstThenReplacesTheLastExport) {
  testing::IsolatedHome home; // the trash the last export goes to
  Show(0);
  AddView("Home", "<p>packaged</p>", "");
  testing::TempFolder target;
  FolderItem chosen = target.Item();
  int asked = 0;
  window->ChooseFolderForSettings = [&] {
    ++asked;
    return chosen;
  };
  window->LocalizePreview = [](const std::string &key, const std::string &) {
    return "[" + key + "]";
  };
  gui::Click(*window->cSaveAppAsSingleInterface, 5, 5);
  EXPECT_EQ(asked, 0) << "no folder is asked for before the app has a name";
  EXPECT_EQ(messages, (std::vector<std::string>{"[NameBeforeBuild]"}))
      << "in the window's language";
  window->LocalizePreview = nullptr;
  EXPECT_EQ(window->TabPanel2->SelectedPanelIndex(), 1) << "the settings page comes forward";

  window->ApplicationName->SetText("Packed");
  gui::Click(*window->cSaveAppAsSingleInterface, 5, 5);
  EXPECT_EQ(asked, 1);
  ASSERT_TRUE(target.Item().Child("index.html").Exists()) << messages.back();
  EXPECT_NE(platform::ReadTextFile(target.Item().Child("index.html")).find("packaged"),
            std::string::npos);
  EXPECT_EQ(messages.back(), "Application was successfully saved to the specified directory.");

  // The folder now holds the app: a second export replaces it, and the first goes to the trash.
  window->WebAppProject->Views.UserViews["Home_Code"] = "<p>packaged again</p>";
  gui::Click(*window->cSaveAppAsSingleInterface, 5, 5);
  EXPECT_EQ(messages.back(), "Application was successfully saved to the specified directory.");
  EXPECT_NE(platform::ReadTextFile(target.Item().Child("index.html")).find("packaged again"),
            std::string::npos);
  EXPECT_FALSE(target.Item().Child("Packed").Exists());
  const FolderItem trashed = platform::SpecialFolder::Trash().Child(target.Item().Name());
  EXPECT_NE(platform::ReadTextFile(trashed.Child("index.html")).find("<p>packaged</p>"),
            std::string::npos);

  // The home folder is refused with the reason, and stays as it was.
  chosen = home.Item();
  const size_t inHome = home.Item().Count();
  gui::Click(*window->cSaveAppAsSingleInterface, 5, 5);
  EXPECT_EQ(messages.back().find("The application could not be saved: The chosen folder is your "
                                 "home folder"),
            0u)
      << messages.back();
  EXPECT_EQ(home.Item().Count(), inHome);
}

TEST_F(WinMainPreview, TheEmulatorPaneCollapsesWithItsViewerAndTheCastLocationSetsTheButton) {
  Show(0);
  const int holderWidth = window->cEditorHolder->Width();
  EXPECT_TRUE(gui::IsOnScreen(*window->PreviewViewer));
  window->bEmulate->Action();
  EXPECT_FALSE(window->PreviewViewer->Visible());
  EXPECT_GT(window->cEditorHolder->Width(), holderWidth);
  window->bEmulate->Action();
  EXPECT_TRUE(window->PreviewViewer->Visible());
  EXPECT_LT(window->cEditorHolder->Width(), holderWidth + 2);
  EXPECT_EQ(window->cEditorHolder->Left() + window->cEditorHolder->Width(),
            window->cSidebarRight->Left());

  auto before = window->cPhoneViewer->Backdrop();
  window->pmCastLocation->SetSelectedRowIndex(1);
  EXPECT_NE(window->cPhoneViewer->Backdrop(), before);
  window->pmCastLocation->SetSelectedRowIndex(0);
  EXPECT_EQ(window->cPhoneViewer->Backdrop(), before);
}

// The layout makes the pop-ups 22 high; once the window has opened they are 26 high and 3 pixels
// above their laid-out tops, on their pages and in the toolbar.
TEST_F(WinMainPreview, PopupMenusOpenTallerAndHigher) {
  struct Case {
    std::shared_ptr<platform::PopupMenu> menu;
    int designTop;
  };
  const std::vector<Case> cases = {{window->Orientation, 381},
                                   {window->Display, 381},
                                   {window->Language, 381},
                                   {window->pmCastLocation, 64}};
  for (const Case &c : cases)
    EXPECT_EQ(c.menu->Height(), 22) << c.menu->Name() << " before opening";
  Show(1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.menu->Name());
    EXPECT_EQ(c.menu->Height(), 26);
    EXPECT_EQ(c.menu->Top(), c.designTop - 3);
  }
  EXPECT_EQ(window->Language->SelectedRowValue(), "English");
  // The page laid out again (a larger window) keeps them so.
  window->SetBounds(20, 20, 1600, 960);
  ASSERT_TRUE(gui::WaitForLayout(*window, 1600, 960));
  EXPECT_EQ(window->Orientation->Height(), 26);
  EXPECT_EQ(window->Orientation->Top(), 378);
  EXPECT_EQ(window->pmCastLocation->Top(), 61);
}

TEST_F(WinMainPreview, ScreenshotsOfTheSettingsPageAndTheEmulator) {
  Show(1);
  // Set, not typed: the keyboard focus on a display shared with other tests is not this test's.
  window->ApplicationName->SetText("Tide Pool");
  window->ThemeColor->SetText("#2E8B57");
  testing::RunLoopFor(300);
  EXPECT_EQ(window->txtAppName->Text(), "Tide Pool");
  FolderItem shots(ZS_BINARY_DIR "/screenshots");
  shots.CreateFolderRecursive();
  gui::WindowShot(*window)->Save(shots.Child("winMain-settings.png"),
                                 platform::Picture::Formats::PNG);
  window->TabPanel2->SetSelectedPanelIndex(0);
  AddView("Home", "<h1 style='color:#2E8B57'>Tide Pool</h1><p>A fixture project.</p>",
          "console.log('ready');");
  gui::Click(*window->bFire, 5, 5);
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return window->txtDebug->Text().find("ready") != std::string::npos; }, 30000));
  gui::Click(*window->bDebug, 5, 5);
  testing::RunLoopFor(300);
  gui::WindowShot(*window)->Save(shots.Child("winMain-emulator.png"),
                                 platform::Picture::Formats::PNG);
  EXPECT_TRUE(shots.Child("winMain-emulator.png").Exists());
}

} // namespace
