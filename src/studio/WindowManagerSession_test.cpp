// The main window as a user changes it through the window manager: resized by its frame, closed
// by its close request, with the pointer and keys of the X server; checked through where the
// display shows its controls and what the saved project holds.
#include "studio/StudioTestSupport.h"

#include <cmath>
#include <map>

#include "platform/data/SQLiteDatabase.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/PixelChecks.h"
#include "platform/io/FolderItem.h"

namespace {

using namespace studio_testing;
namespace pt = platform::testing;

// width 0: the window's minimum.
Step ResizeMainWindow(int width) {
  return {"the window resized to " + std::to_string(width), {}, [width] {
            auto w = MainWindow();
            const int to = width > 0 ? width : w->MinimumWidth();
            ASSERT_TRUE(pt::ResizeThroughWindowManager(*w, to)) << to;
            EXPECT_EQ(w->Width(), to);
            Drawn(*w);
          }};
}

// Where the display has the control, in the main window's coordinates (the top bar starts at
// the window's top-left corner).
platform::Rect Shown(platform::DesktopUIControl &c) {
  const platform::Rect corner = pt::ScreenRect(*MainWindow()->SimActBar3);
  const platform::Rect r = pt::ScreenRect(c);
  return {r.Left - corner.Left, r.Top - corner.Top, r.Width, r.Height};
}

// Whether the control lies on the settings page (in one of its two holders).
bool OnSettingsPage(const platform::DesktopUIControl &c) {
  for (auto p = c.Parent(); p; p = p->Parent())
    if (p->Name() == "cAppSettings1" || p->Name() == "cAppSettings2")
      return true;
  return false;
}

int Centred(int width, platform::DesktopUIControl &c) {
  return static_cast<int>(std::trunc(width * 0.5 - c.Width() * 0.5));
}

// The page switches' holder and the console button stand centred for the width the window
// manager gave, at each width in turn (they stood where the width before put them), and the
// settings switch answers where it stands.
TEST(WindowManagerSession, TheCentredControlsStandWhereEachNewWidthPutsThem) {
  std::unique_ptr<pt::WindowManager> manager;
  std::vector<Step> steps = {StartWindowManager(manager)};
  for (int width : {1270, 1518, 1400}) {
    steps.push_back(ResizeMainWindow(width));
    steps.push_back({"centred at " + std::to_string(width), {}, [width] {
                       auto w = MainWindow();
                       for (const char *name : {"ciHolder", "bDebug"}) {
                         auto c = w->FindControl(name);
                         ASSERT_TRUE(c) << name;
                         EXPECT_EQ(Shown(*c).Left, Centred(width, *c)) << name << " at " << width;
                       }
                     }});
  }
  steps.push_back(ShowMainPage(1));
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// After resizes through the window manager, larger and back, the emulator pane's side bar still
// collapses the pane and brings it back with double clicks beside its button (they did nothing
// from the first resize on, for the rest of the run): the pane's room, read back from the editor
// holder beside it, goes to the editor and comes back.
TEST(WindowManagerSession, TheEmulatorsSideBarTakesDoubleClicksAfterResizes) {
  std::unique_ptr<pt::WindowManager> manager;
  int holderNarrow = 0;
  std::vector<Step> steps = {
      StartWindowManager(manager),
      ResizeMainWindow(1500),
      ResizeMainWindow(0),
      {"the emulator pane shown", [] { return MainWindow()->Emulator && !EmulatorCollapsed(); },
       [&] {
         Drawn(*MainWindow());
         holderNarrow = MainWindow()->cEditorHolder->Width();
         DoubleClickEmulatorBar();
       }},
      {"the pane collapsed by a double click", [] { return EmulatorCollapsed(); },
       [&] {
         Drawn(*MainWindow());
         EXPECT_GT(MainWindow()->cEditorHolder->Width(), holderNarrow + 200);
         DoubleClickEmulatorBar();
       }},
      {"the pane back by a double click", [] { return !EmulatorCollapsed(); },
       [&] { ExpectEmulatorBack(holderNarrow); }},
  };
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// Resized bigger and smaller while the build page shows, the settings page shows every control
// inside the window and each of its fields takes a click and typing; the saved project holds
// what was typed.
TEST(WindowManagerSession, SettingsFieldsTakeWhatIsTypedAfterResizesWhileHidden) {
  testing::TempFolder dir;
  const std::string file = dir.Path() + "/Demo Shop.app_project";
  std::unique_ptr<pt::WindowManager> manager;
  const std::map<std::string, std::string> typed = {
      {"ApplicationName", "Demo Shop Pro"},
      {"ApplicationIdentifier", "com.example.shoppro"},
      {"ApplicationTitle", "Shop"},
      {"ApplicationDescription", "A small shop"},
      {"txtAppVersion", "2.1.0"},
      {"ThemeColor", "#112233"},
      {"tBackgroundColor", "#445566"},
      {"MicrosoftTileColor", "#778899"},
      {"NativeBuildDirectory", dir.Path() + "/build"},
  };
  std::vector<Step> steps = {
      ShowMainPage(2),
      StartWindowManager(manager),
      ResizeMainWindow(1580),
      ResizeMainWindow(0),
      ShowMainPage(1),
      {"every field typed into", [] { return pt::IsOnScreen(*MainWindow()->ApplicationName); },
       [&] {
         auto w = MainWindow();
         // Laid out for the width it shows at: the template button whole inside the window.
         EXPECT_LE(Shown(*w->btnSW1).Left + w->btnSW1->Width(), w->Width());
         EXPECT_EQ(Shown(*w->btnSW1).Width, w->btnSW1->Width());
         int fields = 0;
         for (const auto &c : w->Controls()) {
           const bool text = std::dynamic_pointer_cast<platform::TextField>(c) ||
                             std::dynamic_pointer_cast<platform::TextArea>(c);
           if (!text || !OnSettingsPage(*c) || !pt::IsOnScreen(*c) || !c->EnabledInWindow())
             continue;
           ++fields;
           const auto it = typed.find(c->Name());
           ASSERT_NE(it, typed.end()) << "a field this test does not know: " << c->Name();
           EXPECT_EQ(Shown(*c), c->Bounds()) << c->Name() << " is not where it is laid out";
           ClickMiddle(*c);
           // The window manager hands the window the keyboard in its own time.
           EXPECT_TRUE(pt::WaitUntil([&] { return c->HasFocus(); }))
               << c->Name() << " took no focus from a click";
           pt::ScreenKey("a", "ctrl");
           pt::ScreenType(it->second);
         }
         EXPECT_EQ(fields, static_cast<int>(typed.size()));
         const auto shown = SettingsShown(*w);
         for (const auto &[name, text] : typed)
           EXPECT_EQ(shown.at(name), text) << name;
         pt::AnswerRealDialog("Save", file);
         pt::ScreenKey("s", "ctrl");
       }},
      {"the saved project",
       [&] { return platform::FolderItem(file).Exists() && !MainWindow()->IsDirty(); },
       [&] {
         platform::SQLiteDatabase db{platform::FolderItem(file)};
         ASSERT_TRUE(db.Connect());
         auto rows = db.SelectSQL("SELECT * FROM ProjectSettings");
         ASSERT_EQ(rows.RowCount(), 1u);
         for (const auto &[name, text] : typed)
           EXPECT_EQ(rows.Field(0, name), text) << name;
       }},
  };
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// Closed from the settings page with unsaved changes and the question cancelled, the window
// shows the designer page whole: its editor strip, the views list and the inspector, and no
// cover over them.
TEST(WindowManagerSession, ACancelledCloseLeavesTheDesignerPageWhole) {
  std::unique_ptr<pt::WindowManager> manager;
  std::vector<Step> steps = {
      ShowMainPage(1),
      {"a change", {}, [] { ClickAndType(*MainWindow()->ApplicationTitle, "Changed"); }},
      StartWindowManager(manager),
      {"the close asked of the window manager",
       {},
       [] {
         auto w = MainWindow();
         ASSERT_TRUE(w->IsDirty());
         platform::ScriptedAnswers::QueueButton("Cancel");
         ASSERT_TRUE(pt::CloseThroughWindowManager(*w));
       }},
      {"the close cancelled",
       [] {
         auto asked = platform::ScriptedAnswers::LastAsked();
         return asked && asked->Message.find("save changes") != std::string::npos;
       },
       [] {
         auto w = MainWindow();
         Drawn(*w);
         ASSERT_TRUE(w->Visible());
         EXPECT_TRUE(w->IsDirty());
         EXPECT_EQ(w->TabPanel2->SelectedPanelIndex(), 0);
         for (auto c : std::vector<std::shared_ptr<platform::DesktopUIControl>>{
                  w->mnuBar, w->lstViews, w->lstProperties, w->cReloadApplicationSource})
           EXPECT_TRUE(pt::IsOnScreen(*c)) << c->Name();
         EXPECT_FALSE(pt::IsOnScreen(*w->FindControl("Rectangle1")));
         // What the display shows there: the lists, not the cover's grey.
         for (auto list : {w->lstViews, w->lstProperties}) {
           auto shot = pt::ControlOnScreen(*list);
           ASSERT_TRUE(shot) << list->Name();
           const int grey = pt::CountPixels(*shot, pt::Near(platform::Color(0x64, 0x64, 0x64), 6),
                                            0, 0, shot->Width(), shot->Height());
           EXPECT_LT(grey, shot->Width() * shot->Height() / 10) << list->Name();
         }
       }},
  };
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

} // namespace
