// The studio as a new user drives it: the real start-up, a new project, then the panes through
// the X server's pointer and keys, checked through what the windows hold.
#include "studio/StudioTestSupport.h"

#include "editor/control/CodeEditField.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TextArea.h"
#include "widgets/QRVLibraryListbox.h"

namespace {

using namespace studio_testing;
namespace pt = platform::testing;

// The segments of the resources switch, 54 wide each: assets, colours, clips, libraries.
Step ShowResourcesPage(int segment) {
  return {"resources page " + std::to_string(segment), {}, [segment] {
            auto w = MainWindow();
            pt::ScreenClick(*w->segToolsPanel, 54 * segment + 27, 12);
            EXPECT_EQ(w->tpanResources->SelectedPanelIndex(), segment);
            Drawn(*w);
          }};
}

int RowNamed(platform::ListBox &list, const std::string &start) {
  for (int row = 0; row < list.RowCount(); ++row)
    for (int column = 0; column < list.ColumnCount(); ++column)
      if (list.CellTextAt(row, column).rfind(start, 0) == 0)
        return row;
  return -1;
}

// Every list of the lower-left resources pane takes clicks, double clicks, the wheel and keys.
// They sit two page panels deep, where the toolkit's search for the window under the pointer
// went wrong: the presses reached the lists' frames, never their rows.
TEST(StudioSession, EveryResourcesListTakesThePointerAndTheKeys) {
  std::string editorBefore;
  int clipRow = -1;
  std::vector<Step> steps = {
      ShowResourcesPage(2),
      {"a clip selected by a click",
       [&] {
         auto &clips = *MainWindow()->QRVLibraryListbox1;
         clipRow = RowNamed(clips, "Camera picture");
         int x, y;
         return clipRow > 0 && RowPoint(clips, clipRow, x, y);
       },
       [&] {
         auto w = MainWindow();
         auto &clips = *w->QRVLibraryListbox1;
         ClickRow(clips, clipRow);
         EXPECT_EQ(clips.SelectedRowIndex(), clipRow);
         pt::ScreenKey("Down");
         EXPECT_EQ(clips.SelectedRowIndex(), clipRow + 1);
         pt::ScreenWheel(clips, 40, 60, 5);
       }},
      {"the clip list scrolled by the wheel",
       [] { return MainWindow()->QRVLibraryListbox1->ScrollPosition() > 0; },
       [] { pt::ScreenWheel(*MainWindow()->QRVLibraryListbox1, 40, 60, -5); }},
      {"a clip double-clicked",
       [&] {
         int x, y;
         return RowPoint(*MainWindow()->QRVLibraryListbox1, clipRow, x, y);
       },
       [&] {
         auto w = MainWindow();
         editorBefore = w->txtCode->Text();
         ClickRow(*w->QRVLibraryListbox1, clipRow, 2);
       }},
      {"the clip inserted by a double click",
       [&] { return MainWindow()->txtCode->Text() != editorBefore; },
       [&] { EXPECT_GT(MainWindow()->txtCode->Text().size(), editorBefore.size()); }},
      ShowResourcesPage(3),
      {"a library ticked by a click",
       [] {
         auto &libraries = *MainWindow()->lstLibraries;
         int x, y;
         return RowPoint(libraries, std::max(0, RowNamed(libraries, "chartjs")), x, y);
       },
       [] {
         auto &libraries = *MainWindow()->lstLibraries;
         const int row = RowNamed(libraries, "chartjs");
         ASSERT_GE(row, 0);
         ASSERT_FALSE(libraries.CellCheckBoxValueAt(row, 0));
         int x = 0, y = 0;
         ASSERT_TRUE(RowPoint(libraries, row, x, y));
         pt::ScreenClick(libraries, libraries.ColumnWidthAt(0) / 2, y);
         EXPECT_TRUE(libraries.CellCheckBoxValueAt(row, 0));
       }},
      ShowResourcesPage(1),
      {"a colour taken from the list",
       {},
       [&] {
         auto w = MainWindow();
         auto &colours = *w->lstUserColors;
         if (colours.RowCount() == 0) {
           pt::ScreenClick(*w->cmdAddColorToUserProfile, 12, 12);
           ASSERT_GT(colours.RowCount(), 0);
         }
         ClickRow(colours, 0);
         EXPECT_EQ(colours.SelectedRowIndex(), 0);
         editorBefore = w->txtCode->Text();
         ClickRow(colours, 0, 2);
       }},
      {"the colour inserted by a double click",
       [&] { return MainWindow()->txtCode->Text() != editorBefore; },
       {}},
  };
  EXPECT_TRUE(RunStudio(steps));
}

} // namespace
