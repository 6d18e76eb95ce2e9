// The loader's steps on the real main window: the editor's step driven through the window's key
// events, the word step, and what the loader's window shows once its steps have run.
#include <gtest/gtest.h>

#include "chrome/ChromeTestSupport.h"
#include "chrome/SplashLoader.h"
#include "editor/assist/AutocompleteOptions.h"
#include "editor/assist/PrefixTrie.h"
#include "editor/control/CodeEditField.h"
#include "mainwindow/integration/MainWindowIntegration.h"
#include "mainwindow/resources/ResourcesPane.h"
#include "mainwindow/shell/winMain.h"
#include "mainwindow/views/ViewsPane.h"
#include "platform/core/Text.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PopupMenu.h"
#include "platform/web/HTMLViewer.h"
#include "studio/Startup.h"
#include "testing/TestSupport.h"

// Last: it declares the accessor winMain(), which hides the class name from headers after it.
#include "mainwindow/shell/MainWindow.h"

namespace {

// The main window as the loader's step 2 makes it, with the parts of the window that live above
// its own library wired as the start wires them.
std::shared_ptr<class winMain> LoaderWindow(testing::StudioApp &studio) {
  platform::testing::PrepareToolkitForTests();
  Startup::WireApplication(*studio.app);
  MainWindowIntegration::Install();
  SplashLoader::Steps().MakeMainWindow();
  return std::static_pointer_cast<class winMain>(SplashLoader::Steps().MainWindow());
}

// A test on the window step 2 made; the window is closed without the quit path at the end (its
// watchdog would end this whole test program).
class LoaderStepsWindow : public ::testing::Test {
protected:
  void SetUp() override {
    if (!studio.Open())
      GTEST_SKIP() << "needs a display";
    main = LoaderWindow(studio);
    ASSERT_TRUE(main && main->txtCode);
  }
  void TearDown() override {
    main.reset();
    Startup::ReleaseLoaderSteps();
  }

  testing::StudioApp studio;
  SplashLoader::Hooks &steps = SplashLoader::Steps();
  std::shared_ptr<class winMain> main;
};

TEST_F(LoaderStepsWindow, TheMainWindowsEditorKeepsTheTabKeyForItsCode) {
  main->Show();
  ASSERT_TRUE(platform::testing::WaitForLayout(*main, main->Width(), main->Height()));
  // The editor as a selected view shows it.
  main->cEditorParent->SetVisible(true);
  main->cEditorHolder->SetVisible(true);
  main->clogo->SetVisible(false);
  CodeEditField &code = *main->txtCode;

  // Without the step the key would leave the editor: the step is what keeps it.
  code.SetAllowTabs(false);
  steps.SetUpEditors();
  EXPECT_TRUE(code.AllowTabs());
  code.SetText("ab");
  code.SetSelStart(1);
  code.SetFocus();
  platform::testing::PressKeyInWindow(*main, "Tab");
  EXPECT_EQ(platform::ReplaceLineEndings(code.Text(), "\n"), "a\tb") << "Tab typed into the code";
  EXPECT_TRUE(code.HasFocus()) << "and the focus stayed in the editor";
  EXPECT_EQ(code.SelStart(), 2);

  main->SetIsDirty(false); // typing marked the project changed; nothing to save here
}

// After the word step the window's word tree is the built-in one, and it is the tree the code
// editor completes from.
TEST_F(LoaderStepsWindow, TheMainWindowsWordTreeIsTheBuiltInOneAndTheEditorCompletesFromIt) {
  main->MyAutoComplete.reset();

  // Step 8 as the splash runs it.
  ASSERT_TRUE(steps.BuiltInWords && steps.SetAutoComplete);
  steps.SetAutoComplete(SplashLoader::MakeAutoComplete(steps.BuiltInWords()));
  ASSERT_TRUE(main->MyAutoComplete);
  std::string common;
  EXPECT_EQ(main->MyAutoComplete->wordsForPrefix("getUTCMi", common),
            (std::vector<std::string>{"getUTCMilliseconds(", "getUTCMinutes("}));
  EXPECT_EQ(common, "getUTCMi");

  // The editor asks the window's tree, not one of its own.
  main->MyAutoComplete->addKey("zzLoaderWord", {});
  auto options = main->txtCode->AutocompleteOptionsForPrefix("zzLoad");
  ASSERT_TRUE(options);
  EXPECT_EQ(options->Options, std::vector<std::string>{"zzLoaderWord"});
}

// What the window's lists, pop-ups and labels show, control by control.
std::vector<std::string> Shown(class winMain &w) {
  std::vector<std::string> shown;
  for (size_t i = 0; i < w.ControlCount(); ++i) {
    auto c = w.ControlAt(i);
    std::string line = c->Name() + ":";
    if (auto list = std::dynamic_pointer_cast<platform::ListBox>(c)) {
      for (int r = 0; r < list->RowCount(); ++r)
        for (int col = 0; col < list->ColumnCount(); ++col)
          line += " " + list->CellTextAt(r, col) + (list->CellCheckBoxValueAt(r, col) ? "[x]" : "");
    } else if (auto popup = std::dynamic_pointer_cast<platform::PopupMenu>(c)) {
      for (int r = 0; r < popup->RowCount(); ++r)
        line += " " + popup->RowValueAt(r);
      line += " @" + std::to_string(popup->SelectedRowIndex());
    } else if (auto label = std::dynamic_pointer_cast<platform::Label>(c)) {
      line += " " + label->Text();
    } else {
      continue;
    }
    shown.push_back(line);
  }
  return shown;
}

std::vector<std::string> ViewersWithAnEngine(class winMain &w) {
  std::vector<std::string> names;
  for (size_t i = 0; i < w.ControlCount(); ++i)
    if (auto viewer = std::dynamic_pointer_cast<platform::HTMLViewer>(w.ControlAt(i)))
      if (viewer->HasEngineView())
        names.push_back(viewer->Name());
  return names;
}

// The loader makes the window without reading the catalogues and without starting the web
// engine (both cost the launch a good part of its time); once its steps have run the window
// shows exactly what a window made and filled at once shows.
TEST(LoaderSteps, TheLoadersWindowShowsWhatAWindowFilledAtOnceShows) {
  testing::StudioApp studio;
  if (!studio.Open())
    GTEST_SKIP() << "needs a display";
  // Wired as the start wires it.
  Startup::WireApplication(*studio.app);
  MainWindowIntegration::Install();
  InstallResourcesIntegration();
  SplashLoader::Hooks &steps = SplashLoader::Steps();
  steps.MakeMainWindow();
  auto loaded = std::static_pointer_cast<class winMain>(steps.MainWindow());
  ASSERT_TRUE(loaded && loaded->LbControls);
  EXPECT_EQ(loaded->LbControls->RowCount(), 0) << "the catalogues wait for their steps";
  EXPECT_EQ(ViewersWithAnEngine(*loaded), std::vector<std::string>{});
  for (auto *step : {&steps.LoadFilters, &steps.NewUserViews, &steps.SetUpEditors,
                     &steps.LoadCSSRules, &steps.LoadControls, &steps.LoadUserControls,
                     &steps.LoadLibraries, &steps.LoadUserColors, &steps.LoadViewTypes})
    if (*step)
      (*step)();
  platform::testing::ProcessEvents();
  EXPECT_EQ(ViewersWithAnEngine(*loaded), std::vector<std::string>{});
  EXPECT_GT(loaded->LbControls->RowCount(), 0);
  EXPECT_EQ(loaded->lblToolboxCount->Text(),
            "(" + std::to_string(loaded->LbControls->RowCount()) + ")");
  const std::vector<std::string> afterSteps = Shown(*loaded);
  loaded.reset();
  Startup::ReleaseLoaderSteps();

  // A window made outside the loader reads the catalogues while it is made (and its texts
  // then cover two of them); the loader's steps read them all again.
  auto atOnce = winMain();
  ASSERT_TRUE(atOnce && atOnce->Resources && atOnce->ViewsPaneHandlers && atOnce->pmViewType);
  EXPECT_GT(atOnce->LbControls->RowCount(), 0);
  ResourcesPane &pane = *atOnce->Resources;
  pane.LoadFilters();
  pane.LoadCSSRules();
  pane.LoadControls();
  pane.LoadUserControls();
  pane.LoadLibraries();
  pane.LoadUserColors();
  atOnce->ViewsPaneHandlers->LoadViewTypes(*atOnce->pmViewType);
  EXPECT_EQ(afterSteps, Shown(*atOnce));
  ResetMainWindowForTesting();
}

} // namespace
