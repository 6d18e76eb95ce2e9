// The studio as a new user drives it: the real start-up, a new project, then the panes through
// the X server's pointer and keys, checked through what the windows hold.
#include "studio/StudioTestSupport.h"

#include <map>

#include "editor/control/CodeEditField.h"
#include "platform/data/SQLiteDatabase.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TextArea.h"
#include "platform/io/FolderItem.h"
#include "widgets/QRVLibraryListbox.h"

namespace {

using namespace studio_testing;
namespace pt = platform::testing;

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
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

} // namespace

namespace {

void ClickTakesFocus(platform::DesktopUIControl &c) {
  ClickMiddle(c);
  EXPECT_TRUE(c.HasFocus()) << c.Name() << " took no focus from a click";
}

// Every setting typed on the settings page, the service-worker page and the build page is in the
// saved file and comes back when the file is opened again over a changed window. The fields are
// typed into after the window was resized: the resize used to leave them deaf to clicks.
TEST(StudioSession, SettingsTakeClicksAfterAResizeAndSurviveSaveAndReopen) {
  testing::TempFolder dir;
  const std::string file = dir.Path() + "/Demo Shop.app_project";
  std::map<std::string, std::string> saved;
  std::string openTexts;
  std::vector<Step> steps = {
      ShowMainPage(1),
      {"the window resized",
       {},
       [] {
         auto w = MainWindow();
         w->SetWidth(w->Width() - 80);
         w->SetHeight(w->Height() - 60);
         Drawn(*w);
       }},
      {"the settings typed", [] { return pt::IsOnScreen(*MainWindow()->ApplicationName); },
       [] {
         auto w = MainWindow();
         for (auto &[field, text] : std::vector<std::pair<platform::TextField *, std::string>>{
                  {w->ApplicationName.get(), "Demo Shop Pro"},
                  {w->ApplicationTitle.get(), "Shop"},
                  {w->ThemeColor.get(), "#112233"},
                  {w->txtAppVersion.get(), "2.1.0"}}) {
           ClickTakesFocus(*field);
           pt::ScreenKey("a", "ctrl");
           pt::ScreenType(text);
           EXPECT_EQ(field->Text(), text);
         }
         ClickTakesFocus(*w->ApplicationDescription);
         pt::ScreenType("A small shop");
         EXPECT_EQ(w->ApplicationDescription->Text(), "A small shop");
       }},
      ShowMainPage(2),
      {"the build page's settings",
       {},
       [] {
         auto w = MainWindow();
         if (!w->plaFrameworksRequired->Visible())
           ClickTakesFocus(*w->OutputArea);
         for (auto &c : w->Controls())
           if (auto box = std::dynamic_pointer_cast<platform::CheckBox>(c);
               box &&
               c->Parent().get() ==
                   static_cast<platform::DesktopUIControl *>(w->grpDevices.get()) &&
               pt::IsOnScreen(*box)) {
             const bool before = box->Value();
             ClickMiddle(*box);
             EXPECT_NE(box->Value(), before) << box->Name();
             break;
           }
       }},
      {"the save dialog",
       {},
       [&] {
         pt::AnswerRealDialog("Save", file);
         pt::ScreenKey("s", "ctrl");
       }},
      {"the saved project",
       [&] { return platform::FolderItem(file).Exists() && !MainWindow()->IsDirty(); },
       [&] {
         auto w = MainWindow();
         saved = SettingsShown(*w);
         EXPECT_EQ(saved["ApplicationName"], "Demo Shop Pro");
         EXPECT_EQ(saved["ApplicationDescription"], "A small shop");
         platform::SQLiteDatabase db{platform::FolderItem(file)};
         ASSERT_TRUE(db.Connect());
         auto rows = db.SelectSQL("SELECT * FROM ProjectSettings");
         ASSERT_EQ(rows.RowCount(), 1u);
         for (const auto &[name, value] : saved)
           EXPECT_EQ(rows.Field(0, name), value) << name;
         // Changed and not saved: opening the file again must put back what it holds.
         ShowMainPage(1).Act();
         ClickAndType(*w->ApplicationName, "Changed");
         ClickAndType(*w->ThemeColor, "#FFFFFF");
         pt::AnswerRealDialog("Open", file);
         pt::ScreenKey("o", "ctrl");
       }},
      {"the project opened again",
       [&] {
         return pt::RealDialogAnswered() && !MainWindow()->LoadingApp() &&
                MainWindow()->ApplicationName->Text() != "Changed";
       },
       [&] {
         EXPECT_NE(pt::RealDialogTexts().find("File type: AppProject"), std::string::npos)
             << pt::RealDialogTexts();
         EXPECT_EQ(SettingsShown(*MainWindow()), saved);
       }},
  };
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

} // namespace

namespace {

bool CentredIn(const platform::DesktopWindow &w, const platform::Rect &area) {
  const int dx = w.Left() - (area.Left + (area.Width - w.Width()) / 2);
  const int dy = w.Top() - (area.Top + (area.Height - w.Height()) / 2);
  // The frame's title bar may take a few pixels of the height.
  return std::abs(dx) <= 2 && std::abs(dy) <= 30;
}

// The first windows open where they belong, not in the screen's top-left corner: the language
// chooser on the main screen, the welcome window over the main window.
TEST(StudioSession, TheFirstWindowsOpenCentred) {
  std::vector<Step> steps = {
      {"the language chooser", [] { return ShownWindow("Choose a Language") != nullptr; },
       [] {
         auto chooser = ShownWindow("Choose a Language");
         EXPECT_TRUE(CentredIn(*chooser, platform::DesktopWindow::MainScreenArea()))
             << chooser->Left() << "," << chooser->Top();
       }},
  };
  auto rest = NewProjectSteps();
  rest.insert(rest.begin() + 1,
              {"the welcome window over the main window",
               [] { return ShownWindow("Welcome to Zentavo Studio") != nullptr; },
               [] {
                 auto welcome = ShownWindow("Welcome to Zentavo Studio");
                 auto w = MainWindow();
                 EXPECT_TRUE(CentredIn(*welcome, {w->Left(), w->Top(), w->Width(), w->Height()}));
               }});
  EXPECT_TRUE(RunStudio(Then(steps, rest)));
}

} // namespace
