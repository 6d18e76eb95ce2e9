// The resources and code panes of the main window as the start-up wires them: the window made
// by the loader's step, its catalogues read by the loader's steps, and the panes driven through
// their controls' events as a user drives them. Nothing of the wiring is replaced.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/FileTypes.h"
#include "canvas/QRVAdvancedCanvas.h"
#include "chrome/ChromeTestSupport.h"
#include "chrome/SplashLoader.h"
#include "dialogs/winAddCodeClip.h"
#include "editor/control/CharSelectionManager.h"
#include "editor/control/CodeEditField.h"
#include "generate/WebAppGenerator.h"
#include "mainwindow/integration/MainWindowIntegration.h"
#include "mainwindow/resources/ResourcesPane.h"
#include "mainwindow/shell/ShellSettings.h"
#include "mainwindow/shell/winMain.h"
#include "mainwindow/views/ViewsPane.h"
#include "platform/core/Text.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/ImageViewer.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListBoxInput.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/ScreenInput.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Timer.h"
#include "platform/web/HTMLViewer.h"
#include "preview/PreviewTestSupport.h"
#include "preview/QRVAdvancedHTMLViewer.h"
#include "project/ProjectModel.h"
#include "studio/Startup.h"
#include "studio/StudioTestSupport.h"
#include "testing/TestSupport.h"
#include "views/ViewOperations.h"
#include "widgets/QRVLibraryListbox.h"
#include "wizards/WizardHost.h"

// Last: it declares the accessor winMain(), which hides the class name from headers after it.
#include "mainwindow/shell/MainWindow.h"

namespace {

namespace pt = platform::testing;
using platform::Color;
using platform::ScriptedAnswers;

class WiredWindow : public ::testing::Test {
protected:
  void SetUp() override {
    if (!studio.Open())
      GTEST_SKIP() << "needs a display";
    pt::PrepareToolkitForTests();
    savedSettings = ShellSettings::Current();
    // The start's file types and wiring (EarlyStartup), then the loader's steps that make and
    // fill the window.
    InitFileTypes();
    Startup::WireApplication(*studio.app);
    MainWindowIntegration::Install();
    InstallResourcesIntegration();
    ShellSettings::Current().OpenInBrowser = [this](const std::string &url) {
      opened.push_back(url);
    };
    SplashLoader::Hooks &steps = SplashLoader::Steps();
    steps.MakeMainWindow();
    w = std::static_pointer_cast<class winMain>(steps.MainWindow());
    ASSERT_TRUE(w && w->Resources && w->txtCode);
    for (auto *step : {&steps.LoadFilters, &steps.NewUserViews, &steps.SetUpEditors,
                       &steps.LoadCSSRules, &steps.LoadControls, &steps.LoadUserControls,
                       &steps.LoadLibraries, &steps.LoadUserColors, &steps.LoadViewTypes})
      if (*step)
        (*step)();
    w->Show();
    ASSERT_TRUE(pt::WaitForLayout(*w, w->Width(), w->Height()));
  }
  void TearDown() override {
    if (w)
      w->SetIsDirty(false); // nothing to ask about on the way out
    w.reset();
    Startup::ReleaseLoaderSteps();
    ShellSettings::Current() = savedSettings;
  }

  // A view of type Page, chosen in the views list with the pointer.
  void AddView(const std::string &name, const std::string &markup, const std::string &script = "",
               const std::string &css = "") {
    WizardHost::Current()->AddNewView(name, "Page", markup, script, css, false);
    auto &views = *w->lstViews;
    ASSERT_TRUE(pt::WaitForRows(views));
    for (int row = 0; row < views.RowCount(); ++row)
      if (views.CellTextAt(row, 0) == name)
        pt::ClickCell(views, row, 0);
    ASSERT_EQ(w->Project->Views.SelectedIndex(), views.RowCount() - 1);
  }
  void ClickCodeTab(int index) {
    QRVAdvancedCanvas &strip = *w->CodeView;
    pt::Click(strip, strip.Width() / 3 * index + 20, 8);
    pt::ProcessEvents();
  }
  int RowOf(platform::ListBox &list, const std::string &text, int column = 0) {
    for (int row = 0; row < list.RowCount(); ++row)
      if (list.CellTextAt(row, column) == text)
        return row;
    return -1;
  }
  // Answers the next "Add Element" dialog: the name typed into its field, then its button.
  void AnswerAddElement(const std::string &name) {
    answered = false;
    poll = std::make_shared<platform::Timer>();
    poll->SetPeriod(50);
    poll->Action = [this, name] {
      for (const auto &window : platform::DesktopWindow::Windows())
        if (!answered && window->Visible() && window->Title() == "Add Element") {
          answered = true;
          auto field = window->Find<platform::TextField>("txtName");
          auto button = window->Find<platform::PushButton>("cmdAddControl");
          if (!field || !button) {
            window->Close();
            return;
          }
          pt::TypeText(*field, name);
          pt::ClickButton(*button);
        }
    };
    poll->SetRunMode(platform::Timer::RunModes::Multiple);
  }

  testing::StudioApp studio;
  ShellSettings savedSettings;
  std::shared_ptr<class winMain> w;
  std::vector<std::string> opened;
  std::shared_ptr<platform::Timer> poll;
  bool answered = false;
};

TEST_F(WiredWindow, AToolboxControlWithANameIsInsertedByDoubleClickAndByReturn) {
  AddView("home", "");
  auto &toolbox = *w->LbControls;
  ASSERT_TRUE(toolbox.Enabled());
  const int button = RowOf(toolbox, "Button");
  ASSERT_GE(button, 0);
  w->SetIsDirty(false);

  AnswerAddElement("okButton");
  pt::ClickCell(toolbox, button, 0, 2);
  ASSERT_TRUE(answered);
  EXPECT_NE(w->txtCode->Text().find("<ons-button id=\"okButton\""), std::string::npos)
      << w->txtCode->Text();
  EXPECT_TRUE(w->IsDirty());
  EXPECT_GE(RowOf(*w->lbObjects, "okButton"), 0);
  EXPECT_TRUE(w->CreateControlName.empty()) << "used once";

  // Return does what the double click did, once.
  AnswerAddElement("second");
  toolbox.SetSelectedRowIndex(button);
  pt::PressKey(toolbox, "Return");
  pt::ProcessEvents();
  ASSERT_TRUE(answered);
  const std::string code = w->txtCode->Text();
  const size_t first = code.find("id=\"second\"");
  ASSERT_NE(first, std::string::npos) << code;
  EXPECT_EQ(code.find("id=\"second\"", first + 1), std::string::npos) << code;
  poll->SetRunMode(platform::Timer::RunModes::Off);
}

TEST_F(WiredWindow, TheCSSRulesPadShowsExplainsInsertsAndOpensItsReference) {
  AddView("home", "<p id=\"a\">A</p>", "", "p {}\n");
  ClickCodeTab(2);
  ASSERT_EQ(w->CodeTypeFlag, "_CSS");
  ASSERT_TRUE(w->cssHelperPad->Visible());
  auto &rules = *w->lstCSSRules;
  ASSERT_TRUE(pt::WaitForRows(rules));
  const int row = RowOf(rules, "accent-color");
  ASSERT_GE(row, 0);

  // The pad's own paint: a grey ground framed in a darker grey.
  auto shot = pt::RenderControl(*w->cssHelperPad);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(
      platform::testing::Near(Color(0x64, 0x64, 0x64), 8)(shot->PixelAt(0, shot->Height() - 1)));
  EXPECT_TRUE(
      platform::testing::Near(Color(0xAF, 0xAF, 0xAF), 8)(shot->PixelAt(3, shot->Height() - 4)));

  // Selecting a rule explains it.
  rules.SetScrollPosition(row);
  pt::ProcessEvents();
  pt::ClickCell(rules, row, 0);
  EXPECT_EQ(rules.SelectedRowIndex(), row);
  EXPECT_EQ(rules.Tooltip(), rules.CellTextAt(row, 1));
  EXPECT_NE(rules.Tooltip().find("check boxes"), std::string::npos);

  // A double click writes the property into the CSS part, which changes the project.
  w->txtCode->SetSelStart(w->txtCode->TextLength());
  w->SetIsDirty(false);
  pt::ClickCell(rules, row, 0, 2);
  EXPECT_NE(w->txtCode->Text().find("accent-color: "), std::string::npos) << w->txtCode->Text();
  EXPECT_NE(w->Project->Views.UserViews["home_CSS"].find("accent-color: "), std::string::npos);
  EXPECT_TRUE(w->IsDirty());

  // The contextual menu's one item opens the rule's reference.
  ScriptedAnswers::QueueMenuItem("CSS Reference Guide");
  rules.ShowContextualMenu(20, 20);
  ASSERT_TRUE(ScriptedAnswers::LastAsked());
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Buttons, std::vector<std::string>{"CSS Reference Guide"});
  EXPECT_EQ(opened, std::vector<std::string>{
                        "https://developer.mozilla.org/en-US/docs/Web/CSS/accent-color"});
}

// Each insertion of the resources pane is an edit of the project: a closing window asks.
TEST_F(WiredWindow, EveryInsertionFromThePaneMarksTheProjectChanged) {
  AddView("home", "");
  struct Case {
    const char *what;
    std::function<void()> insert;
  };
  // The lists' double clicks arrive as their events (the pane's lists take the mouse once the
  // pages of their panel let it through); the colour code canvas takes the pointer itself.
  auto doubleClickRow = [](platform::ListBox &list, int row) {
    ASSERT_LT(row, list.RowCount());
    list.SetSelectedRowIndex(row);
    ASSERT_TRUE(list.DoublePressed);
    list.DoublePressed(row, 0);
  };
  const Case cases[] = {
      {"clip",
       [&] {
         w->segToolsPanel->PressSegment(2);
         auto &clips = *w->QRVLibraryListbox1;
         auto isClip = [&](int r) {
           const auto *tag = std::any_cast<std::string>(&clips.RowTagAt(r));
           return tag && w->Resources->scripts.count(*tag) > 0;
         };
         int row = 0;
         while (row < clips.RowCount() && !isClip(row))
           ++row;
         doubleClickRow(clips, row);
       }},
      {"palette colour", [&] { doubleClickRow(*w->lstUserColors, 0); }},
      {"copied colour code",
       [&] {
         w->segToolsPanel->PressSegment(1);
         pt::ProcessEvents();
         pt::DoubleClick(*w->cCopyColorCode, 4, 4);
       }},
      {"asset reference",
       [&] {
         w->Resources->AddAsset("logo.txt", "L");
         doubleClickRow(*w->tvAssets, 0);
       }},
  };
  for (const Case &c : cases) {
    w->SetIsDirty(false);
    const int64_t before = w->txtCode->TextLength();
    c.insert();
    pt::ProcessEvents();
    EXPECT_GT(w->txtCode->TextLength(), before) << c.what;
    EXPECT_TRUE(w->IsDirty()) << c.what;
  }
}

TEST_F(WiredWindow, TheFontButtonOpensTheFontBrowserOnlyForASelectedView) {
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  pt::Click(*w->bNBSP1, 5, 5);
  pt::ProcessEvents();
  ASSERT_TRUE(ScriptedAnswers::LastAsked());
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Message, "Select a view, and try again.");

  AddView("home", "<p>x</p>");
  pt::Click(*w->bNBSP1, 5, 5);
  EXPECT_TRUE(testing::RunLoopUntil([] {
    for (const auto &window : platform::DesktopWindow::Windows())
      if (window->Visible() && window->Title() == "Google Fonts Viewer")
        return true;
    return false;
  }));
}

// The strip marks the open part, and with its refresh ticked a switch shows the view's one-page
// document in the emulator: plain markup shows, and the served folder is left as it was.
TEST_F(WiredWindow, ACodeTabSwitchMarksTheTabAndShowsTheViewsOwnPage) {
  AddView("home", "<p id=\"plain\">Plain markup</p>");
  const platform::FolderItem page = w->Generator->HTDocs().Child("index.html");
  if (page.Exists())
    page.Remove();
  w->chkRefreshTabs->SetValue(true);
  ClickCodeTab(1);
  ASSERT_EQ(w->CodeTypeFlag, "_Scripts");
  ASSERT_TRUE(w->PreviewViewer);
  EXPECT_TRUE(previewtest::PageGives(
      *w->PreviewViewer, "document.getElementById('plain') ? 'shown' : 'missing'", "shown"));
  EXPECT_FALSE(page.Exists());

  // The chosen tab is the dark one.
  auto strip = pt::RenderControl(*w->CodeView);
  ASSERT_TRUE(strip);
  const int third = w->CodeView->Width() / 3;
  auto top = [&](int tab) { return strip->PixelAt(tab * third + 4, 1); };
  (void)top;
  EXPECT_TRUE(platform::testing::Near(Color(75, 75, 75), 12)(top(1)));
  EXPECT_TRUE(platform::testing::Near(Color(150, 150, 150), 12)(top(0)));
  EXPECT_TRUE(platform::testing::Near(Color(150, 150, 150), 12)(top(2)));
  ClickCodeTab(0);
  strip = pt::RenderControl(*w->CodeView);
  EXPECT_TRUE(platform::testing::Near(Color(75, 75, 75), 12)(top(0)));
  EXPECT_TRUE(platform::testing::Near(Color(150, 150, 150), 12)(top(1)));
}

// A Page view's plain markup shows in the live load and in the published page (what the device
// window and the browser show); markup with an onsen page still gets the navigator there.
TEST_F(WiredWindow, APageViewsPlainMarkupShowsInTheLiveAndThePublishedPage) {
  const char *plain = "<p id=\"plain\">Plain markup</p>";
  const std::string shown = "var p = document.getElementById('plain');"
                            "p && p.offsetHeight > 0 ? 'shown' : 'hidden'";
  AddView("home", "");
  ASSERT_EQ(w->CodeTypeFlag, "_Code");
  w->txtCode->SetText(plain); // as typed: the view's markup follows the editor
  ASSERT_EQ(w->Project->Views.UserViews["home_Code"], plain);
  pt::Click(*w->bFire, 5, 5);
  ASSERT_TRUE(w->PreviewViewer);
  EXPECT_TRUE(previewtest::PageGives(*w->PreviewViewer, shown, "shown"));

  struct Case {
    const char *markup, *script, *expected;
  } const cases[] = {
      {plain, shown.c_str(), "shown"},
      {"<ons-page id=\"pg\"><p>On a page</p></ons-page>",
       "document.getElementById('appNavigator') ? 'navigator' : 'none'", "navigator"},
  };
  // The published page in a viewer of its own, as a browser shows it (the emulator keeps
  // following the editor meanwhile).
  auto browserWindow = std::make_shared<platform::DesktopWindow>();
  browserWindow->SetBounds(40, 40, 400, 500);
  auto browser = std::make_shared<platform::HTMLViewer>();
  browser->SetBounds(0, 0, 400, 500);
  browserWindow->AddControl(browser);
  browserWindow->Show();
  const platform::FolderItem index = w->Generator->HTDocs().Child("index.html");
  for (const Case &c : cases) {
    w->txtCode->SetText(c.markup);
    if (index.Exists())
      index.Remove();
    pt::Click(*w->cReloadApplicationSource, 5, 5); // publishes into the served folder
    ASSERT_TRUE(testing::RunLoopUntil([&] { return index.Exists(); })) << c.markup;
    browser->LoadPage(index);
    EXPECT_TRUE(previewtest::PageGives(*browser, c.script, c.expected)) << c.markup;
  }
  browserWindow->Close();
}

TEST_F(WiredWindow, TheToolbarStripAndTheInspectorsHeadingsArePainted) {
  // The strip: the light gradient with a grey line along its top.
  auto bar = pt::RenderControl(*w->mnuBar);
  ASSERT_TRUE(bar);
  EXPECT_TRUE(platform::testing::Near(Color(175, 175, 175), 8)(bar->PixelAt(bar->Width() / 2, 0)));
  EXPECT_TRUE(platform::testing::Near(Color(240, 240, 240), 12)(bar->PixelAt(bar->Width() / 2, 2)));
  auto back = pt::RenderControl(*w->mnuBack);
  EXPECT_TRUE(
      platform::testing::Near(Color(240, 240, 240), 12)(back->PixelAt(back->Width() / 2, 2)));
  // The filter pop-up opened 26 high, 3 pixels above where it was laid out.
  EXPECT_EQ(w->pmFilters->Height(), 26);
  EXPECT_EQ(w->pmFilters->Top(), 62);

  // The inspector's headings: the bars' gradient, the heading's text over it.
  for (platform::ListBox *list : {w->lstProperties.get(), w->lstMethodsAll.get()}) {
    if (list == w->lstMethodsAll.get())
      pt::Click(*w->btpInfo1, 5, 5); // the Methods page
    ASSERT_TRUE(pt::WaitUntil([&] { return pt::IsOnScreen(*list) && list->HeaderHeight() > 6; }))
        << list->Name();
    auto shot = pt::ControlOnScreen(*list);
    ASSERT_TRUE(shot) << list->Name();
    const int header = list->HeaderHeight();
    const int x = list->Width() - 12; // right of the heading's text
    EXPECT_TRUE(platform::testing::Near(Color(240, 240, 240), 14)(shot->PixelAt(x, 3)))
        << list->Name();
    EXPECT_TRUE(platform::testing::Near(Color(200, 200, 200), 14)(shot->PixelAt(x, header - 2)))
        << list->Name();
  }
}

// The address in the server's pop-over is black, bold and underlined, and a press on it
// publishes the app and opens the address in the browser.
TEST_F(WiredWindow, TheServerAddressIsBlackAndAPressOpensItInTheBrowser) {
  pt::Click(*w->cServerState, 10, 10);
  ASSERT_TRUE(pt::WaitUntil([&] { return pt::IsOnScreen(*w->ServerURL); }));
  auto shot = pt::ControlOnScreen(*w->ServerURL);
  ASSERT_TRUE(shot);
  int black = 0;
  for (int x = 0; x < shot->Width(); ++x)
    for (int y = 0; y < shot->Height(); ++y) {
      const Color c = shot->PixelAt(x, y);
      black += c.Red < 40 && c.Green < 40 && c.Blue < 40;
    }
  EXPECT_GT(black, 40) << "the address's text, in black";
  previewtest::BrowserStandIn browser;
  pt::Click(*w->ServerURL, 40, 10);
  ASSERT_TRUE(testing::RunLoopUntil([&] { return !browser.opened.empty(); }));
  EXPECT_EQ(browser.opened.front().rfind("http://", 0), 0u) << browser.opened.front();
  EXPECT_NE(browser.opened.front().find(":8090/"), std::string::npos) << browser.opened.front();
  EXPECT_TRUE(w->Generator->HTDocs().Child("index.html").Exists());
}

// The service-worker page starts with the "SW Template" scripts; the template button puts them
// back with their own line ends and without the starting texts' extra lines.
TEST_F(WiredWindow, TheServiceWorkerPageStartsWithTheTemplatesLines) {
  const std::string worker = w->Service_Worker->Text();
  const std::string client = w->Service_Worker_External->Text();
  pt::Click(*w->FindControl("cSaveAppAsSingleInterface1"), 5, 5); // the settings page
  ASSERT_TRUE(pt::WaitUntil([&] { return pt::IsOnScreen(*w->chkServiceWorker); }));
  pt::Click(*w->chkServiceWorker, 5, 5);
  ASSERT_TRUE(w->btnSW1->Enabled());
  pt::Click(*w->btnSW1, 5, 5);
  pt::ProcessEvents();
  EXPECT_EQ(w->ServiceWorkerType->Text(), "SW Template");
  const std::string pressedWorker = w->Service_Worker->Text();
  EXPECT_EQ(pressedWorker.find('\n'), std::string::npos);
  EXPECT_EQ(platform::ReplaceAll(pressedWorker, "\r", "\n") + "\n",
            platform::ReplaceAll(worker, "events. */\n\nself.", "events. */\nself."));
  EXPECT_EQ(platform::ReplaceAll(w->Service_Worker_External->Text(), "\r", "\n") + "\n\n\n\n\n",
            client);
}

// The description of the app underlines words the dictionary does not know.
TEST_F(WiredWindow, TheDescriptionIsSpellChecked) {
  auto reddish = [](platform::TextArea &area) {
    auto shot = pt::ControlOnScreen(area);
    int red = 0;
    for (int x = 0; shot && x < shot->Width(); ++x)
      for (int y = 0; y < shot->Height(); ++y) {
        const Color c = shot->PixelAt(x, y);
        red += c.Red > c.Green + 60 && c.Red > c.Blue + 60;
      }
    return red;
  };
  pt::Click(*w->FindControl("cSaveAppAsSingleInterface1"), 5, 5); // the settings page
  auto &area = *w->ApplicationDescription;
  ASSERT_TRUE(pt::WaitUntil([&] { return pt::IsOnScreen(area); }));
  area.SetText("An app that works well.");
  EXPECT_EQ(reddish(area), 0);
  area.SetText("An ap thatt wurks wel.");
  EXPECT_TRUE(testing::RunLoopUntil([&] { return reddish(area) > 20; }));
}

TEST_F(WiredWindow, TheHiddenPageButtonsSwitchThePagesAndTheEditorBar) {
  ASSERT_TRUE(w->cmdServiceworker->Pressed && w->cmdApplicationView->Pressed);
  w->cmdServiceworker->Pressed();
  EXPECT_EQ(w->TabPanel2->SelectedPanelIndex(), 1);
  EXPECT_FALSE(w->mnuBar->Visible());
  w->cmdApplicationView->Pressed();
  EXPECT_EQ(w->TabPanel2->SelectedPanelIndex(), 0);
  EXPECT_TRUE(w->mnuBar->Visible());
}

TEST_F(WiredWindow, TheConsoleCloseButtonLeavesTheCSSPadInView) {
  AddView("home", "<p>x</p>");
  ClickCodeTab(2);
  ASSERT_EQ(w->CodeTypeFlag, "_CSS");
  pt::Click(*w->bDebug, 5, 5);
  pt::ProcessEvents();
  ASSERT_TRUE(w->txtDebug->Visible());
  pt::Click(*w->cConsoleCloseButton, 5, 5);
  pt::ProcessEvents();
  EXPECT_FALSE(w->txtDebug->Visible());
  EXPECT_EQ(w->cEditorHolder->Top() + w->cEditorHolder->Height(), w->cssHelperPad->Top());
}

// The application icon well takes a picture dragged from another program as its data, and its
// chooser offers the two picture types.
// The clip manager from the clips page: a clip that cannot be read shows empty under its own
// name, Copy cannot copy the clip shown before it, and Remove takes the clip shown.
TEST_F(WiredWindow, TheClipManagerShowsAnUnreadableClipAsEmptyAndActsOnIt) {
  const platform::FolderItem mine = App().ClipsPath().Child("Mine");
  mine.CreateFolderRecursive();
  platform::WriteTextFile(mine.Child("a.txt"), "first clip");
  const platform::FolderItem gone = mine.Child("b.txt");
  ASSERT_EQ(::symlink("/nonexistent/clip", gone.NativePath().c_str()), 0);
  w->segToolsPanel->PressSegment(2);
  ASSERT_EQ(w->tpanResources->SelectedPanelIndex(), 2);
  pt::ProcessEvents();
  pt::Click(*w->cmdAddTool, 10, 10);
  auto clips = winAddCodeClipInstance();
  ASSERT_TRUE(clips->IsOpen());
  ASSERT_TRUE(pt::WaitForLayout(*clips, clips->Width(), clips->Height()));
  for (int i = 0; i < clips->cbSnippet->RowCount(); ++i)
    if (clips->cbSnippet->RowValueAt(i) == "Mine")
      clips->cbSnippet->SetSelectedRowIndex(i);
  ASSERT_EQ(clips->lstSnippets->RowCount(), 2);
  ASSERT_TRUE(pt::WaitForRows(*clips->lstSnippets));
  pt::ListClickCell(*clips->lstSnippets, 0, 0);
  EXPECT_EQ(clips->ClipText(), "first clip");

  platform::Clipboard::SetText("kept");
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  pt::ListClickCell(*clips->lstSnippets, 1, 0);
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Message, "This clip could not be read.");
  EXPECT_EQ(clips->ClipText(), "");
  EXPECT_EQ(clips->txtName->Text(), "b.txt");
  pt::ClickButton(*clips->pbCopy);
  EXPECT_EQ(platform::Clipboard::Text(), "kept") << "the clip shown before was copied";
  pt::ClickButton(*clips->cmdRemoveSnippet);
  EXPECT_FALSE(gone.IsAlias());
  EXPECT_TRUE(mine.Child("a.txt").Exists());
  EXPECT_EQ(clips->lstSnippets->RowCount(), 1);
  clips->Close();
}

// A refused rename gives the keyboard back to the window; a name the new-view window refuses
// is refused here with its message too. An element without its closing tag, and a rule without
// its "}", are marked as far as they were found.
TEST_F(WiredWindow, ARefusedRenameLeavesTheFieldAndUnclosedElementsAreStillMarked) {
  if (!pt::ScreenInputAvailable())
    GTEST_SKIP() << "needs the display's test extension";
  const std::string input = "<input id=\"name\" type=\"text\">";
  AddView("home", "<p id=\"first\">x</p>\n" + input + "\n", "", "p { margin: 0; }\n#name {\n");
  const std::string invalid = kViewNameInvalidText;
  struct Case {
    std::string typed, message;
  } cases[] = {
      {"Home", "A view with the same name already exists. Please enter a unique name."},
      {"a/b", invalid},
      {"..", invalid},
      {"a,b", invalid},
      {"x}", invalid},
      {"${x}", invalid},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    pt::ScreenClick(*w->txtViewName, 20, w->txtViewName->Height() / 2);
    ASSERT_TRUE(w->txtViewName->HasFocus());
    const size_t asked = ScriptedAnswers::Asked().size();
    ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
    pt::ScreenKey("a", "ctrl");
    pt::ScreenType(c.typed);
    pt::ScreenKey("Return");
    ASSERT_EQ(ScriptedAnswers::Asked().size(), asked + 1);
    EXPECT_EQ(ScriptedAnswers::LastAsked()->Message, c.message);
    EXPECT_EQ(w->txtViewName->Text(), "home");
    EXPECT_EQ(w->lstViews->CellTextAt(0, 0), "home");
    EXPECT_EQ(w->Project->Views.UserViews.count("home_Code"), 1u);
    EXPECT_FALSE(w->txtViewName->HasFocus());
    EXPECT_EQ(w->Focus(), nullptr);
  }

  auto marked = [&]() -> std::pair<int64_t, int64_t> {
    const auto &ranges = w->txtCode->HighlightedRanges()->Selections();
    if (ranges.size() != 1)
      return {-1, static_cast<int64_t>(ranges.size())};
    return {ranges[0]->Offset(), ranges[0]->Length()};
  };
  const int row = RowOf(*w->lbObjects, "name");
  ASSERT_GE(row, 0);
  pt::ClickCell(*w->lbObjects, row, 0);
  // The texts are ASCII: byte offsets are character offsets.
  const auto tagAt = static_cast<int64_t>(w->txtCode->Text().find("<input"));
  EXPECT_EQ(marked(), std::make_pair(tagAt, static_cast<int64_t>(input.size())));
  ClickCodeTab(2);
  ASSERT_EQ(w->CodeTypeFlag, "_CSS");
  pt::ClickCell(*w->lbObjects, RowOf(*w->lbObjects, "first"), 0);
  pt::ClickCell(*w->lbObjects, row, 0);
  const std::string css = w->txtCode->Text();
  EXPECT_EQ(marked(), std::make_pair(static_cast<int64_t>(css.find("#name")), int64_t{7}));
}

// The asset well opens with an empty page; while it has the focus, the Edit items it leaves
// alone still reach the window, which acts on the code editor.
TEST_F(WiredWindow, TheAssetWellOpensEmptyAndLeavesTheEditItemsToTheWindow) {
  ASSERT_TRUE(pt::WaitUntil([&] { return w->hImageWell->URL() == "about:blank"; }, 30000));
  EXPECT_FALSE(w->hImageWell->Visible());
  AddView("home", "<p>the code</p>");
  w->segToolsPanel->PressSegment(0);
  auto dot = platform::Picture::Create(4, 4, 32);
  w->Resources->AddAsset("dot.png", dot->ToData());
  ASSERT_TRUE(pt::WaitForRows(*w->tvAssets));
  pt::ClickCell(*w->tvAssets, 0, 0);
  ASSERT_TRUE(w->hImageWell->Visible());
  w->hImageWell->SetFocus();
  ASSERT_TRUE(pt::WaitUntil([&] { return w->Focus() == w->hImageWell; }));
  w->txtCode->SetSelStart(0);
  w->txtCode->SetSelLength(0);
  ASSERT_TRUE(w->MenuItem("EditSelectAll")->Activate());
  EXPECT_EQ(w->txtCode->SelLength(), static_cast<int64_t>(w->txtCode->Text().size()));
  ASSERT_TRUE(w->MenuItem("EditCopy")->Activate());
  EXPECT_EQ(platform::Clipboard::Text(), w->txtCode->Text());
}

// While the user drags the window's size the centred controls follow each step, and the code
// tabs are rebuilt once, when the drag has ended.
TEST_F(WiredWindow, ASizeDragCentresAtEachStepAndRebuildsTheTabsOnceAtItsEnd) {
  if (!pt::ScreenInputAvailable())
    GTEST_SKIP() << "needs the display's test extension";
  for (const char *name : {"Opening", "cancelclosing", "Closing", "Resizing", "RESIZED"})
    EXPECT_TRUE(w->IsEventImplemented(name)) << name;
  EXPECT_FALSE(w->IsEventImplemented("Moved"));
  // The corner of the screen stays free for the press that holds the drag.
  w->SetBounds(0, 0, 1300, 910);
  ASSERT_TRUE(pt::WaitForLayout(*w, 1300, 910));
  pt::ProcessEvents();
  auto &tabs = w->CodeView->CanvasObjects;
  ASSERT_FALSE(tabs.empty());
  const auto held = tabs.front(); // kept alive: a rebuilt tab cannot take its place in memory
  const int64_t tabWidth = held->Width();
  auto bDebug = w->FindControl("bDebug"), ciHolder = w->FindControl("ciHolder");
  ASSERT_TRUE(bDebug && ciHolder);

  struct Release {
    ~Release() { pt::ScreenButton(1595, 995, false); }
  } release;
  pt::ScreenButton(1595, 995, true);
  for (int width : {1340, 1381, 1420}) {
    w->SetBounds(0, 0, width, 910);
    ASSERT_TRUE(pt::WaitForLayout(*w, width, 910));
    pt::ProcessEvents();
    EXPECT_EQ(bDebug->Left(), static_cast<int>(width * 0.5 - bDebug->Width() * 0.5)) << width;
    EXPECT_EQ(ciHolder->Left(), static_cast<int>(width * 0.5 - ciHolder->Width() * 0.5));
    EXPECT_EQ(tabs.front(), held) << "rebuilt during the drag at " << width;
  }
  pt::ScreenButton(1595, 995, false);
  ASSERT_TRUE(pt::WaitUntil([&] { return tabs.front() != held; })) << "never rebuilt";
  EXPECT_GT(tabs.front()->Width(), tabWidth) << "the tabs take the wider strip";
  const auto rebuilt = tabs.front();
  for (int i = 0; i < 3; ++i)
    pt::WaitForFrame(*w, pt::FramesDrawn(*w), 1000);
  pt::ProcessEvents();
  EXPECT_EQ(tabs.front(), rebuilt) << "rebuilt once";
}

TEST_F(WiredWindow, TheIconWellTakesDroppedPictureDataAndChoosesPNGOrJPEG) {
  pt::Click(*w->FindControl("cSaveAppAsSingleInterface1"), 5, 5); // the settings page
  ASSERT_TRUE(pt::WaitUntil([&] { return pt::IsOnScreen(*w->iIcon); }));
  auto dropped = platform::Picture::Create(37, 23, 32);
  dropped->Graphics().SetDrawingColor(Color(10, 200, 30));
  dropped->Graphics().FillRectangle(0, 0, 37, 23);
  w->SetIsDirty(false);
  // The drop arrives as the well's event (a drag through the display reaches the well only once
  // the main window's nested pages let the pointer through; the canvas's own drop is tested in
  // the platform's tests).
  ASSERT_TRUE(w->iIcon->RawDataDropped);
  w->iIcon->RawDataDropped("image/png", dropped->ToData());
  auto icon = w->AppIconFullSize->Image();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->Width(), 37);
  EXPECT_EQ(icon->Height(), 23);
  EXPECT_TRUE(w->IsDirty());
  // Data that makes no picture leaves the icon as it was.
  w->iIcon->RawDataDropped("image/png", "not a picture");
  EXPECT_EQ(w->AppIconFullSize->Image(), icon);

  ScriptedAnswers::QueueCancel();
  pt::DoubleClick(*w->iIcon, 10, 10);
  pt::ProcessEvents();
  ASSERT_TRUE(ScriptedAnswers::LastAsked());
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Kind, platform::AskedQuestion::Kinds::OpenFile);
  EXPECT_EQ(ScriptedAnswers::LastAsked()->Filter, "image/png;image/jpeg");
}

// The CSS tab colours what is typed there as CSS: a rule on one line gets its property colours,
// a hyphenated property is coloured whole, and the id and the colour are words of their own.
TEST_F(WiredWindow, ARuleTypedOnTheCSSTabShowsEachPropertyInItsColour) {
  AddView("home", "<p>x</p>");
  ClickCodeTab(2);
  ASSERT_EQ(w->CodeTypeFlag, "_CSS");
  CodeEditField &editor = *w->txtCode;
  const std::string css = "#x h1 { background-color: #c0392b; }";
  studio_testing::TypeIntoEditor(*w, css);
  if (HasFatalFailure())
    return;
  EXPECT_EQ(w->Project->Views.UserViews["home_CSS"], css);
  ASSERT_TRUE(pt::WaitUntil([&] { return !editor.HighLighterTaskBusy(); }));

  auto shown = editor.PaintToPicture();
  ASSERT_TRUE(shown);
  const int lineHeight = int(editor.TextHeight());
  // The pixels of the colour within the characters of text.
  auto count = [&](const std::string &text, Color colour) {
    const size_t at = css.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    double left = 0, right = 0, y = 0;
    editor.XYAtCharPos(int64_t(at), left, y);
    editor.XYAtCharPos(int64_t(at + text.size()), right, y);
    return platform::testing::CountPixels(*shown, platform::testing::Near(colour, 40), int(left), 0,
                                          int(right - left), lineHeight);
  };
  const Color plain(0, 0, 0), property(0, 51, 105), hash(104, 56, 33);
  struct Expected {
    std::string text;
    Color colour, other;
  };
  for (const Expected &e :
       {Expected{"#x", hash, plain}, Expected{"h1", plain, property},
        Expected{"background-", property, plain}, Expected{"color:", property, plain},
        Expected{"#c0392b", hash, plain}}) {
    EXPECT_GT(count(e.text, e.colour), 5) << e.text;
    EXPECT_EQ(count(e.text, e.other), 0) << e.text;
  }
}

} // namespace
