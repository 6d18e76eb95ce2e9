// The main window as a whole: made once and hidden, localised from the data folder, switching
// language from its menu, its title, the closing check and the resize rules.
#include <gtest/gtest.h>

#include "chrome/LanguageMenuItem.h"
#include "chrome/UniversalAppTray.h"
#include "editor/control/CodeEditField.h"
#include "localization/KQLocalization.h"
#include "mainwindow/shell/MorrinIdler.h"
#include "mainwindow/shell/ShellTestSupport.h"
#include "mainwindow/shell/WindowMember.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Controls.h"
#include "platform/gui/DesktopColorPicker.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/WindowShot.h"
#include "platform/io/TextStream.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Timer.h"
#include "preview/HTTPServer.h"
#include "project/ProjectCommands.h"
#include "project/ProjectModel.h"
#include "tools/MainWindowHooks.h"

using platform::ScriptedAnswers;

namespace {

// Drives the real main window through its opening, language switch, closing, quitting and
// resizing, and checks what is left in its state. The fixture supplies the data folder, the app
// object and the list of quit codes, so a quit is recorded and the test run goes on. Whatever
// opening reads, such as the language files and the app's language, has to be set up before the
// first winMain() call, because that call runs the opening event. Questions asked while closing
// are answered from ScriptedAnswers, and those answers must be queued before the action that asks.
class MainWindow : public shell_testing::MainWindowFixture {};

TEST_F(MainWindow, IsMadeOnceHiddenWithItsStartStateAndTheIdleDetectorSwitchedOff) {
  auto w = winMain();
  // The second call finds an instance that is not closed and hands it back, so opening does not
  // run twice.
  EXPECT_EQ(winMain(), w);
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(w->CodeTypeFlag, "_Code");
  EXPECT_TRUE(w->captureJavaScriptErrors);
  EXPECT_TRUE(w->FirstOpen());
  EXPECT_EQ(w->AlteredPropertyIDX, -1);
  EXPECT_EQ(w->AILoopCount, 1);
  EXPECT_EQ(w->AICodeLang, "HTML");
  EXPECT_FALSE(w->IsDirty());
  // The flag turns true only in the closing check, so a window nobody has tried to close still has
  // it false.
  EXPECT_FALSE(w->canQuit);
  EXPECT_EQ(w->MyAutoComplete, nullptr);
  EXPECT_EQ(w->InteractiveShell, nullptr);
  ASSERT_NE(w->KQLocalize, nullptr);
  ASSERT_NE(w->AssetHolderDictionary, nullptr);
  EXPECT_TRUE(w->AssetHolderDictionary->empty());
  EXPECT_EQ(w->txtCode->BackColor(), platform::Color(249, 246, 245));

  ASSERT_NE(w->MorrinIdler1, nullptr);
  EXPECT_EQ(w->MorrinIdler1->Duration, 120);
  EXPECT_FALSE(w->MorrinIdler1->Running);
  EXPECT_FALSE(w->MorrinIdler1->IdleEnabled());
  // Switched off also means that the detector's own pointer timer is not running.
  EXPECT_EQ(w->MorrinIdler1->PointerTimer().RunMode(), platform::Timer::RunModes::Off);
  ASSERT_NE(w->Timer1, nullptr);
  EXPECT_EQ(w->Timer1->RunMode(), platform::Timer::RunModes::Off);
  EXPECT_EQ(w->Timer1->Period(), 180000);

  // The timer's action would start the detector, and stop it once it reported idle.
  w->Timer1_Action();
  EXPECT_TRUE(w->MorrinIdler1->Running);
  // Timer1_Action chooses by IdleEnabled, not by Running. Setting it by hand stands for a detector
  // that has reported idle, so the next action takes the Stop branch, which clears both flags.
  w->MorrinIdler1->SetIdleEnabled(true);
  w->Timer1_Action();
  EXPECT_FALSE(w->MorrinIdler1->Running);
  EXPECT_FALSE(w->MorrinIdler1->IdleEnabled());
}

TEST_F(MainWindow, OpensInTheDataFoldersLanguageAndSwitchesLanguageFromItsMenu) {
  // Written before the window is made, since opening loads the language list and builds the
  // localisation object from this folder.
  platform::WriteTextFile(Localization().Child("languages.txt"),
                          "English|en-us\r\nDeutsch|de-de\r\n");
  WriteLocalization("de-de", "main.controls.loc", "Localize(\"lblViews\", \"Ansichten\")");
  WriteLocalization("de-de", "main.menu.loc", "FileMenu=>&Datei\nHelpMenu=>Hilfe");
  WriteLocalization("de-de", "main.strings.loc",
                    "NoNewUpdatesAvailable=\"Keine neuen Aktualisierungen.\"");
  // Opening passes the app's current language to the localisation object, so this has to come
  // before winMain().
  app->SetLanguage("de-de");

  auto w = winMain();
  EXPECT_EQ(w->lblViews->Text(), "Ansichten");
  EXPECT_EQ(w->MenuItem("FileMenu")->Text(), "&Datei");
  EXPECT_EQ(w->LocalizeString("NoNewUpdatesAvailable", "No new updates are available."),
            "Keine neuen Aktualisierungen.");

  auto languages = w->mnuLanguage();
  ASSERT_EQ(languages->Count(), 2u);
  // The raw lines are kept in file order with their line ends removed; splitting at the bar
  // happens for the menu items.
  EXPECT_EQ(w->recentlistlanguage, (std::vector<std::string>{"English|en-us", "Deutsch|de-de"}));
  auto english = std::dynamic_pointer_cast<LanguageMenuItem>(languages->ItemAt(0));
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->Text(), "English");
  EXPECT_EQ(english->Code(), "en-us");
  EXPECT_TRUE(english->Enabled());

  ASSERT_TRUE(english->Activate());
  EXPECT_EQ(app->Language(), "en-us");
  // The choice is also written to default.txt, not just held in the app object.
  EXPECT_EQ(platform::ReadTextFile(Localization().Child("default.txt")), "en-us");
  EXPECT_EQ(w->lblViews->Text(), "Views");
  EXPECT_EQ(w->MenuItem("FileMenu")->Text(), "&File");
  EXPECT_EQ(w->LocalizeString("NoNewUpdatesAvailable", "No new updates are available."),
            "No new updates are available.");
  // The submenu stays as it was built.
  EXPECT_EQ(w->mnuLanguage()->Count(), 2u);

  // The submenu pointer taken before the switch is still good here, because changing the language
  // does not rebuild the list.
  ASSERT_TRUE(languages->ItemAt(1)->Activate());
  EXPECT_EQ(app->Language(), "de-de");
  EXPECT_EQ(w->lblViews->Text(), "Ansichten");
  EXPECT_EQ(w->MenuItem("HelpMenu")->Text(), "Hilfe");
  // The menu bar is the run's one bar: back to English for the tests that follow.
  ASSERT_TRUE(english->Activate());
  EXPECT_EQ(w->MenuItem("HelpMenu")->Text(), "Help");
}

TEST_F(MainWindow, LanguageListLinesGiveOneEntryEachWithTextBeforeAndCodeAfterTheBar) {
  // A lone CR and a lone LF each end a line, so this text holds four lines: "a|b|c", an empty one,
  // "NoBar" and "Deutsch|de-de".
  platform::WriteTextFile(Localization().Child("languages.txt"), "a|b|c\r\rNoBar\nDeutsch|de-de");
  auto w = winMain();
  struct Row {
    const char *text, *code;
  };
  // Only the first two fields of a line count, so "a|b|c" gives text "a" and code "b". An empty
  // line still makes an entry, and a line without a bar gets an empty code.
  const Row expected[] = {{"a", "b"}, {"", ""}, {"NoBar", ""}, {"Deutsch", "de-de"}};
  auto menu = w->mnuLanguage();
  ASSERT_EQ(menu->Count(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    auto item = std::dynamic_pointer_cast<LanguageMenuItem>(menu->ItemAt(i));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Text(), expected[i].text) << i;
    EXPECT_EQ(item->Code(), expected[i].code) << i;
  }
  // Without the file the submenu is empty, and loading again replaces what was there.
  Localization().Child("languages.txt").Remove();
  w->LoadLanguages();
  // The menu pointer was taken before the reload, so this also shows that the same submenu object
  // is emptied in place.
  EXPECT_EQ(menu->Count(), 0u);
}

TEST_F(MainWindow, TitleShowsTheProjectFileAndTheUnsavedChangesMark) {
  auto w = winMain();
  w->SetIsDirty(true);
  EXPECT_EQ(w->Title(), "Zentavo Studio - [Untitled.app_project *]");
  w->SetIsDirty(false);
  EXPECT_EQ(w->Title(), "Zentavo Studio - [Untitled.app_project]");
  w->Commands->projectPath = dir.Item().Child("Shop.app_project");
  // Assigning the path does not go through the title. Setting the flag again, even to the value it
  // already has, builds the title from the new path.
  w->SetIsDirty(false);
  EXPECT_EQ(w->Title(), "Zentavo Studio - [Shop.app_project]");
  w->SetIsDirty(true);
  EXPECT_EQ(w->Title(), "Zentavo Studio - [Shop.app_project *]");
  EXPECT_TRUE(w->IsDirty());
}

TEST_F(MainWindow, ClosingWithoutChangesAsksNothingHidesShowsTheExitWindowAndCloses) {
  auto w = ShownWindow();
  int exitWindows = 0;
  bool hiddenFirst = false;
  ShellHooks::Current().ShowClosingWindow = [&] {
    ++exitWindows;
    // The hook runs inside Close(), after the closing check has hidden the window, so visibility
    // is sampled here and not afterwards.
    hiddenFirst = !w->Visible();
  };
  // Starts away from page 0, so that the index checked below can only come from the page switch in
  // the closing check.
  w->TabPanel2->SetSelectedPanelIndex(2);
  EXPECT_TRUE(w->Close());
  // With no unsaved changes the save step is skipped, so no question is put at all.
  EXPECT_TRUE(ScriptedAnswers::Asked().empty());
  EXPECT_EQ(w->TabPanel2->SelectedPanelIndex(), 0);
  EXPECT_TRUE(w->canQuit);
  EXPECT_EQ(exitWindows, 1);
  EXPECT_TRUE(hiddenFirst);
  // The test still holds the window object here; it counts as gone because it is closed, not
  // because it was freed.
  EXPECT_FALSE(winMainExists());
  // The studio is its main window: the run ends with it.
  EXPECT_EQ(quitCodes, std::vector<int>{0});
}

TEST_F(MainWindow, ClosingWithChangesKeepsTheWindowOnCancelAndClosesUnsavedOnDontSave) {
  auto w = ShownWindow();
  w->Commands->projectPath = dir.Item().Child("Shop.app_project");
  w->SetIsDirty(true);
  w->TabPanel2->SetSelectedPanelIndex(1);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Cancel);
  EXPECT_FALSE(w->Close());
  EXPECT_TRUE(w->Visible());
  EXPECT_TRUE(w->IsDirty());
  // The switch to page 0 comes before the question, so a cancelled close leaves the designer page
  // selected.
  EXPECT_EQ(w->TabPanel2->SelectedPanelIndex(), 0);

  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Alternate);
  EXPECT_TRUE(w->Close());
  // The closing check clears the mark once the user has declined to save, although nothing was
  // written to disk.
  EXPECT_FALSE(w->IsDirty());
  EXPECT_FALSE(dir.Item().Child("Shop.app_project").Exists());
}

TEST_F(MainWindow, QuitClosesTheWindowFirstAndQuitsOnlyWhenItClosed) {
  auto w = ShownWindow();
  w->SetIsDirty(true);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Cancel);
  ASSERT_TRUE(w->MenuItem("FileQuit")->Activate());
  // canQuit is set before the question about unsaved changes and is not taken back on Cancel, so
  // true here does not mean the window closed.
  EXPECT_TRUE(w->canQuit);
  EXPECT_TRUE(quitCodes.empty());
  EXPECT_FALSE(w->IsClosed());

  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Alternate);
  ASSERT_TRUE(w->MenuItem("FileQuit")->Activate());
  // Exactly one code: the window's Closed handler ends the run, and the menu command must not add
  // a second quit.
  EXPECT_EQ(quitCodes, std::vector<int>{0});
  EXPECT_TRUE(w->IsClosed());
}

TEST_F(MainWindow, QuitAndClosingWaitWhileAProjectCommandRuns) {
  auto w = ShownWindow();
  w->Project->Views.AddNewView("Home", "None", "<p></p>", "", "", false);
  // Clears the mark so that a refusal below can come only from the busy command, not from a
  // question about unsaved changes.
  w->SetIsDirty(false);
  bool asked = false, quitRefused = false, closeRefused = false;
  // The save dialog of Save As is asked while the command runs: try to quit meanwhile.
  ScriptedAnswers::SetResponder([&](const platform::AskedQuestion &) {
    asked = true;
    // Runs nested inside Save As, whose dialog is still waiting for its answer. The closing check
    // sees Commands->Busy() and refuses before it reaches the unsaved changes.
    w->FileQuit_Action();
    quitRefused = !w->IsClosed() && quitCodes.empty();
    closeRefused = !w->Close();
    ScriptedAnswers::Answer cancel;
    cancel.Kind = ScriptedAnswers::Answer::Kinds::Cancel;
    return cancel;
  });
  ASSERT_TRUE(w->MenuItem("FileSaveAs")->Activate());
  // The responder refers to this test's local variables, so it is removed before they go out of
  // scope.
  ScriptedAnswers::SetResponder(nullptr);
  ASSERT_TRUE(asked);
  EXPECT_TRUE(quitRefused);
  EXPECT_TRUE(closeRefused);
  EXPECT_FALSE(w->IsClosed());
}

TEST_F(MainWindow, TheTrayMenusExitGoesThroughTheClosingCheckAsQuitDoes) {
  auto w = ShownWindow();
  // The tray's handlers are assigned while the window opens, so they exist only after the window
  // has been made.
  ASSERT_TRUE(UniversalAppTray::QuitApplication);
  w->SetIsDirty(true);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Cancel);
  UniversalAppTray::QuitApplication();
  EXPECT_TRUE(w->canQuit);
  EXPECT_FALSE(w->IsClosed());
  EXPECT_TRUE(quitCodes.empty());
  w->Hide();
  // The handler shows a hidden window again, but does nothing for one that is closed.
  UniversalAppTray::ShowMainWindow();
  EXPECT_TRUE(w->Visible());
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Alternate);
  UniversalAppTray::QuitApplication();
  EXPECT_TRUE(w->IsClosed());
  EXPECT_EQ(quitCodes, std::vector<int>{0});
}

TEST_F(MainWindow, ResizeRulesCentreTheirControlsByTruncatedHalves) {
  auto w = winMain();
  // The layout's controls of the toolbar and the build page (stand-ins where it has none).
  auto add = [&](const char *name, int left, int width) {
    if (auto existing = w->Find<platform::DesktopUIControl>(name))
      return existing;
    // Declared as the base type because both returns of the lambda must have the same type.
    std::shared_ptr<platform::DesktopUIControl> c = std::make_shared<platform::Canvas>();
    c->SetName(name);
    c->SetBounds(left, 0, width, 10);
    w->AddControl(c);
    return c;
  };
  auto bDebug = add("bDebug", 0, 16);
  auto ciHolder = add("ciHolder", 0, 200);
  auto seg = add("segCodeEditor", 0, 197);
  // The result is not needed: the rule looks this control up by name and reads its left edge and
  // width.
  add("codeConfigEditor", 813, 443);
  w->SetWidth(1518);
  w->ApplyResizeRules();
  // Half of 1518 is 759, less half of the button's 16 gives 751; the 200 wide holder gets 759 -
  // 100 = 659.
  EXPECT_EQ(bDebug->Left(), 751);
  EXPECT_EQ(ciHolder->Left(), 659);
  // Centred over the config editor, not the window: 221.5 - 98.5 + 813 = 936. The halves are kept
  // until the end, and only the final sum is truncated.
  EXPECT_EQ(seg->Left(), 936);
  EXPECT_EQ(w->clogo->Left(), 391);
  w->SetWidth(1519);
  w->ApplyResizeRules();
  // One pixel more gives 751.5 and 659.5, which truncate to the same places; rounding up would
  // move both controls.
  EXPECT_EQ(bDebug->Left(), 751);
  EXPECT_EQ(ciHolder->Left(), 659);
}

TEST_F(MainWindow, ToolWindowsReachTheSelectedViewAndTheEditorThroughItsHooks) {
  auto w = winMain();
  // The hook holds the window's parts weakly. This lock keeps them alive for the test and has to
  // be released before the check at the end.
  auto parts = ToolHooks::Current().Views.lock();
  ASSERT_NE(parts, nullptr);
  EXPECT_EQ(parts->SelectedViewName(), "");
  w->Project->Views.AddNewView("Home", "None", "<p>home</p>", "", "", false);
  w->Project->Views.SetSelectedIndex(0);
  EXPECT_EQ(parts->SelectedViewName(), "Home");
  EXPECT_EQ(parts->ViewPart("Home_Code"), std::optional<std::string>("<p>home</p>"));
  // A missing part comes back as no value, which callers can tell from a part that is present but
  // empty.
  EXPECT_EQ(parts->ViewPart("Away_Code"), std::nullopt);
  parts->SetViewPart("Home_CSS", "p{}");
  // The write lands in the open project's own dictionary, not in a copy held by the tools.
  EXPECT_EQ(w->UserViews()["Home_CSS"], "p{}");
  w->CodeTypeFlag = "_Scripts";
  EXPECT_EQ(parts->CodeTypeFlag(), "_Scripts");
  parts->SetEditorText("let a;");
  EXPECT_EQ(parts->EditorText(), "let a;");
  parts->SetDirty();
  EXPECT_TRUE(w->IsDirty());
  // Once the window is gone the tools reach no window.
  parts.reset();
  std::weak_ptr<class winMain> gone = w;
  ResetMainWindowForTesting();
  w.reset();
  platform::testing::ProcessEvents();
  // Fails if a handler holds the window strongly, since the window would then keep itself alive;
  // that is why the handlers capture weak pointers.
  EXPECT_EQ(gone.lock(), nullptr);
  EXPECT_EQ(ToolHooks::Current().Views.lock(), nullptr);
}

TEST_F(MainWindow, ItsMembersKnowTheirWindowWithoutKeepingItAlive) {
  auto w = winMain();
  // The field has the plain MorrinIdler type, so a cast to the wrapper is needed to reach
  // Window().
  auto idler = std::dynamic_pointer_cast<WindowMember<MorrinIdler>>(w->MorrinIdler1);
  auto timer = std::dynamic_pointer_cast<WindowMember<platform::Timer>>(w->Timer1);
  ASSERT_NE(idler, nullptr);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(idler->Window(), w);
  EXPECT_EQ(timer->Window(), w);
  // Each member is found by its name, as the object of its field, and knows the window.
  std::vector<std::shared_ptr<WindowMemberBase>> all;
  // The class to look up is taken from the field's own pointer type, so the lookup by name must
  // give the same object under that type and also under WindowMemberBase.
  auto found = [&](const char *name, auto field) {
    using Class = typename decltype(field)::element_type;
    EXPECT_EQ(w->Member<Class>(name), field) << name;
    auto member = w->Member<WindowMemberBase>(name);
    ASSERT_NE(member, nullptr) << name;
    EXPECT_EQ(member->Window(), w) << name;
    // Keeps the members alive after the window has gone, so their window can still be asked for at
    // the end.
    all.push_back(member);
  };
  found("ShellTimer", w->ShellTimer);
  found("thVersions", w->thVersions);
  found("MorrinIdler1", w->MorrinIdler1);
  found("Timer1", w->Timer1);
  found("ColorPicker1", w->ColorPicker1);
  found("BuiltInServer", w->BuiltInServer);
  found("ThemeSettingColorPicker", w->ThemeSettingColorPicker);
  found("BackgroundSettingColorPicker", w->BackgroundSettingColorPicker);
  found("TitleSettingColorPicker", w->TitleSettingColorPicker);
  // Another class under the name, or no member of that name: none.
  EXPECT_EQ(w->Member<platform::Thread>("ShellTimer"), nullptr);
  EXPECT_EQ(w->Member<platform::Timer>("cNewProject"), nullptr);

  WindowMember<MorrinIdler> loose;
  EXPECT_EQ(loose.Window(), nullptr);
  auto other = std::make_shared<platform::DesktopWindow>();
  loose.SetWindow(w);
  loose.SetWindow(other);
  // A later SetWindow replaces the earlier window.
  EXPECT_EQ(loose.Window(), other);

  ResetMainWindowForTesting();
  w.reset();
  platform::testing::ProcessEvents();
  // The members outlive the window here and must report null, not a dangling pointer.
  EXPECT_EQ(idler->Window(), nullptr);
  EXPECT_EQ(timer->Window(), nullptr);
  for (const auto &member : all)
    EXPECT_EQ(member->Window(), nullptr);
}

TEST_F(MainWindow, ShownAtItsDesignSize) {
  auto w = ShownWindow();
  auto shot = platform::testing::WindowShot(*w);
  ASSERT_NE(shot, nullptr);
  // Only a lower bound, so a wider picture passes too.
  EXPECT_GE(shot->Width(), 1518);
  shot->Save(::testing::InBuildFolder("winMain-shell.png"));
}

} // namespace
