// The loader's editor step on the real main window, driven through the window's key events.
#include <gtest/gtest.h>

#include "app/startup/Startup.h"
#include "chrome/ChromeTestSupport.h"
#include "chrome/SplashLoader.h"
#include "editor/control/CodeEditField.h"
#include "mainwindow/integration/MainWindowIntegration.h"
#include "mainwindow/shell/winMain.h"
#include "platform/core/Text.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GuiTestSupport.h"
#include "testing/TestSupport.h"

namespace {

TEST(LoaderSteps, TheMainWindowsEditorKeepsTheTabKeyForItsCode) {
  testing::StudioApp studio;
  if (!studio.Open())
    GTEST_SKIP() << "needs a display";
  platform::testing::PrepareToolkitForTests();
  // The parts of the window that live above its own library, as the start wires them.
  Startup::WireApplication(*studio.app);
  MainWindowIntegration::Install();
  SplashLoader::Hooks &steps = SplashLoader::Steps();
  steps.MakeMainWindow();
  auto main = std::static_pointer_cast<winMain>(steps.MainWindow());
  ASSERT_TRUE(main && main->txtCode);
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
  main->Close();
  main.reset();
  Startup::ReleaseLoaderSteps();
}

} // namespace
