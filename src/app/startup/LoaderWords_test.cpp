// The loader's completion-word step on the real main window: the window's word tree is the
// built-in one afterwards, and it is the tree the code editor completes from.
#include <gtest/gtest.h>

#include "app/startup/Startup.h"
#include "chrome/ChromeTestSupport.h"
#include "chrome/SplashLoader.h"
#include "editor/assist/AutocompleteOptions.h"
#include "editor/assist/PrefixTrie.h"
#include "editor/control/CodeEditField.h"
#include "mainwindow/integration/MainWindowIntegration.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/GuiTestSupport.h"
#include "testing/TestSupport.h"

namespace {

TEST(LoaderWords, TheMainWindowsWordTreeIsTheBuiltInOneAndTheEditorCompletesFromIt) {
  testing::StudioApp studio;
  if (!studio.Open())
    GTEST_SKIP() << "needs a display";
  platform::testing::PrepareToolkitForTests();
  Startup::WireApplication(*studio.app);
  MainWindowIntegration::Install();
  SplashLoader::Hooks &steps = SplashLoader::Steps();
  steps.MakeMainWindow();
  auto main = std::static_pointer_cast<winMain>(steps.MainWindow());
  ASSERT_TRUE(main && main->txtCode);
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

  // Closed without the quit path (its watchdog would end this whole test program).
  main.reset();
  Startup::ReleaseLoaderSteps();
}

} // namespace
