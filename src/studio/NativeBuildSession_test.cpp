// The native build page's plug-ins as a new user sets them: moved over by a double click and by
// the arrow button, one typed into the custom plug-in dialog, the project saved, the studio
// quit, started again and the project opened: the same plug-ins are in use.
#include "studio/StudioTestSupport.h"

#include "dialogs/winAddPlugin.h"

namespace {

using namespace studio_testing;

std::vector<std::string> Rows(platform::ListBox &list) {
  std::vector<std::string> rows;
  for (int row = 0; row < list.RowCount(); ++row)
    rows.push_back(list.CellTextAt(row, 0));
  return rows;
}

TEST(NativeBuildSession, PluginsInUseSurviveSaveQuitAndReopen) {
  testing::IsolatedHome home;
  testing::TempFolder dir;
  const std::string file = dir.Path() + "/Demo Shop.app_project";
  const std::string own = "zz-own-plugin --variable KEY=value";
  std::vector<std::string> saved;
  auto available = []() -> platform::ListBox & { return *MainWindow()->lstAvailablePlugins; };
  auto inUse = []() -> platform::ListBox & { return *MainWindow()->lstPluginsInUse; };
  std::vector<Step> first = {
      ShowMainPage(2),
      {"a plug-in moved by a double click", [&] { return RowInView(available(), "appsflyer"); },
       [&] {
         ClickRow(available(), RowNamed(available(), "appsflyer"), 2);
         EXPECT_EQ(Rows(inUse()), std::vector<std::string>{"appsflyer"});
         Drawn(*MainWindow()); // the lists as they are now, before the next click
       }},
      {"a plug-in moved by the arrow", [&] { return RowInView(available(), "blinkid-cordova"); },
       [&] {
         const int row = RowNamed(available(), "blinkid-cordova");
         ClickRow(available(), row);
         ASSERT_EQ(available().SelectedRowIndex(), row);
         ClickMiddle(*MainWindow()->pbAdd);
         EXPECT_EQ(Rows(inUse()), (std::vector<std::string>{"appsflyer", "blinkid-cordova"}));
       }},
      {"the custom plug-in dialog", {}, [] { ClickMiddle(*MainWindow()->pbAddCustomPlugin); }},
      {"a plug-in typed", [] { return ShownWindow("Add Custom Cordova Plugin") != nullptr; },
       [&] {
         auto dialog = winAddPluginInstance();
         ClickAndType(*dialog->txtPlugin, own);
         ClickMiddle(*dialog->pbAddPlugin);
       }},
      {"the save dialog", [] { return !ShownWindow("Add Custom Cordova Plugin"); },
       [&] {
         EXPECT_EQ(Rows(inUse()), (std::vector<std::string>{"appsflyer", "blinkid-cordova", own}));
         MainWindow()->BringToFront();
         Drawn(*MainWindow());
         pt::AnswerRealDialog("Save", file);
         pt::ScreenKey("s", "ctrl");
       }},
      {"the saved project",
       [&] { return platform::FolderItem(file).Exists() && !MainWindow()->IsDirty(); },
       [&] { saved = Rows(inUse()); }},
  };
  ASSERT_TRUE(RunStudio(Then(NewProjectSteps(), first), &home));
  ASSERT_EQ(saved.size(), 3u);

  std::vector<Step> second = OpenFromWelcomeSteps(file, [&] {
    EXPECT_EQ(Rows(inUse()), saved);
    for (const auto &row : saved)
      EXPECT_LT(RowNamed(available(), row), 0) << row;
    EXPECT_FALSE(MainWindow()->IsDirty());
  });
  EXPECT_TRUE(RunStudio(second, &home));
}

} // namespace
