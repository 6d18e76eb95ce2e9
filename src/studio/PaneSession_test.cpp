// The main window's panes as a user changes them, through the X server's pointer and keys, and
// checked by what the display then holds: the emulator pane collapsed and brought back, the
// console bar's icons, the side panel's title, the element list after an insert.
#include "studio/StudioTestSupport.h"

#include <algorithm>
#include <optional>

#include "app/App.h"
#include "app/Pictures.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Label.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/WindowShot.h"
#include "platform/io/FolderItem.h"
#include "preview/EmulatorPane.h"
#include "preview/QRVAdvancedHTMLViewer.h"
#include "project/ProjectModel.h"
#include "widgets/BlueButton.h"
#include "wizards/winNewProject.h"
#include "wizards/winNewView.h"

namespace {

using namespace studio_testing;
namespace pt = platform::testing;
using platform::Color;
using platform::Rect;

// The box of the pixels of pic that match, or nothing when none does.
std::optional<Rect> Matching(const platform::Picture &pic,
                             const std::function<bool(const Color &)> &match) {
  int left = pic.Width(), top = pic.Height(), right = -1, bottom = -1;
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x)
      if (match(pic.PixelAt(x, y))) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0)
    return std::nullopt;
  return Rect{left, top, right - left + 1, bottom - top + 1};
}

// Where the side bar's button shows in the bar now, found by its colours on the display.
std::optional<Rect> ShownEmulatorButton() {
  auto w = MainWindow();
  auto shot = pt::ScreenPixels(*w->cSidebarRight);
  if (!shot)
    return std::nullopt;
  auto blue = [](const Color &c) {
    return pt::Near(BlueButton::NormalColor, 10)(c) || pt::Near(BlueButton::HoverColor, 10)(c);
  };
  auto box = Matching(*shot, blue);
  // A button drawn whole: at least its width and most of its height in its colours.
  if (!box || box->Width < w->bEmulate->Width() - 1 || box->Height < w->bEmulate->Height() - 4)
    return std::nullopt;
  return box;
}

// The window as drawn now, kept in ZS_SHOTS when that names a folder, to be looked at.
void KeepShot(const std::string &name) {
  const char *dir = std::getenv("ZS_SHOTS");
  if (!dir)
    return;
  if (auto shot = pt::WindowShot(*MainWindow()))
    shot->Save(platform::FolderItem(std::string(dir) + "/" + name + ".png"));
}

// The emulator pane collapses and comes back with presses where its button is drawn, and with
// double clicks on the side bar: after a collapse the button used to be drawn nowhere and
// nothing brought the pane back.
TEST(PaneSession, TheEmulatorPaneCollapsesAndComesBackThroughTheButtonOnScreen) {
  int holderWide = 0, holderNarrow = 0;
  auto pressShownButton = [] {
    auto w = MainWindow();
    Drawn(*w);
    auto button = ShownEmulatorButton();
    ASSERT_TRUE(button) << "the side bar's button is drawn nowhere in its bar";
    pt::ScreenClick(*w->cSidebarRight, button->Left + button->Width / 2,
                    button->Top + button->Height / 2);
  };
  std::vector<Step> steps = {
      {"the emulator pane shown", [] { return MainWindow()->Emulator && !EmulatorCollapsed(); },
       [&] {
         holderNarrow = MainWindow()->cEditorHolder->Width();
         pressShownButton();
       }},
      {"the pane collapsed by the button", [] { return EmulatorCollapsed(); },
       [&] {
         auto w = MainWindow();
         Drawn(*w);
         KeepShot("EmulatorCollapsed");
         holderWide = w->cEditorHolder->Width();
         EXPECT_GT(holderWide, holderNarrow + 200);
         EXPECT_FALSE(pt::IsOnScreen(*w->PreviewViewer));
         pressShownButton();
       }},
      {"the pane back by the button", [] { return !EmulatorCollapsed(); },
       [&] {
         auto w = MainWindow();
         Drawn(*w);
         EXPECT_LE(std::abs(w->cEditorHolder->Width() - holderNarrow), 1);
         EXPECT_TRUE(ShownEmulatorButton());
         // A double click on the bar below the button does the same, both ways.
         DoubleClickEmulatorBar();
       }},
      {"the pane collapsed by a double click", [] { return EmulatorCollapsed(); },
       [] {
         auto w = MainWindow();
         Drawn(*w);
         EXPECT_TRUE(ShownEmulatorButton());
         DoubleClickEmulatorBar();
       }},
      {"the pane back by a double click", [] { return !EmulatorCollapsed(); },
       [&] {
         ExpectEmulatorBack(holderNarrow);
         auto w = MainWindow();
         EXPECT_TRUE(ShownEmulatorButton());
         // The window made smaller lays the bar out again: it still takes the double click.
         w->SetHeight(w->Height() - 60);
       }},
      {"the window smaller",
       [] {
         auto w = MainWindow();
         return w->cSidebarRight->Height() == w->TabPanel2->Height() &&
                pt::IsOnScreen(*w->cSidebarRight);
       },
       [] {
         auto w = MainWindow();
         Drawn(*w);
         DoubleClickEmulatorBar();
       }},
      {"the smaller window's pane collapsed by a double click", [] { return EmulatorCollapsed(); },
       [&] { pressShownButton(); }},
      {"the smaller window's pane back by the button", [] { return !EmulatorCollapsed(); }, {}},
  };
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// The share of the opaque pixels of picture, drawn into the control's size, that the display
// shows in the control as they are.
double ShownAsPicture(platform::DesktopUIControl &control, platform::Picture &picture) {
  const int width = control.Width(), height = control.Height();
  platform::Picture want(width, height);
  want.Graphics().DrawPicture(picture, 0, 0, width, height);
  auto shot = pt::ScreenPixels(control);
  if (!shot || shot->Width() < width || shot->Height() < height)
    return 0;
  int opaque = 0, same = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Color c = want.PixelAt(x, y);
      if (c.Alpha != 0)
        continue;
      ++opaque;
      same += pt::Near(c, 16)(shot->PixelAt(x, y));
    }
  return opaque ? static_cast<double>(same) / opaque : 0;
}

// The small picture buttons show their whole pictures, scaled into their size: the console's
// close icon (20 x 20, a 32-pixel picture) showed only its top-left quarter, and the status
// bar's maintenance switch the same part of a picture that was not its own.
TEST(PaneSession, ThePictureButtonsShowTheirWholePictures) {
  std::vector<Step> steps = {
      {"the maintenance switch", [] { return pt::IsOnScreen(*MainWindow()->bAdminInterface); },
       [] {
         auto w = MainWindow();
         Drawn(*w);
         EXPECT_GT(ShownAsPicture(*w->bAdminInterface, *maintenanceicon()), 0.9);
         EXPECT_GT(ShownAsPicture(*w->bDebug, *bugico()), 0.9);
         ClickMiddle(*w->bDebug);
       }},
      {"the console bar", [] { return pt::IsOnScreen(*MainWindow()->cConsoleCloseButton); },
       [] {
         auto w = MainWindow();
         Drawn(*w);
         KeepShot("ConsoleBar");
         EXPECT_GT(ShownAsPicture(*w->cConsoleCloseButton, *close()), 0.9);
         EXPECT_GT(ShownAsPicture(*w->cConsoleClearLog, *clear20()), 0.9);
       }},
  };
  // The maintenance mode shows the switch.
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps), nullptr, {"--mode=tuvel"}));
}

// The views side panel's title is drawn: the one label that holds controls (the panel's two
// hidden page buttons) drew its text under their layer, and the bar stayed empty.
TEST(PaneSession, TheViewsPanelShowsItsTitle) {
  std::vector<Step> steps = {
      {"the views panel's title", [] { return pt::IsOnScreen(*MainWindow()->lblViews); },
       [] {
         auto w = MainWindow();
         Drawn(*w);
         KeepShot("ViewsPanel");
         auto &title = *w->lblViews;
         ASSERT_EQ(title.Text(), "Views");
         auto shot = pt::ScreenPixels(title);
         ASSERT_TRUE(shot);
         auto text = Matching(*shot, pt::IsDark);
         ASSERT_TRUE(text) << "no pixel of the title's text";
         // Centred in the bar, and all of it inside.
         EXPECT_NEAR(text->Left + text->Width / 2.0, title.Width() / 2.0, 3);
         EXPECT_GT(text->Left, 0);
         EXPECT_LT(text->Left + text->Width, title.Width());
       }},
  };
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// From the start to a new project's first view in the second language of the chooser (German),
// every window found by what it is, not by its title, which is in that language.
std::vector<Step> GermanProjectSteps() {
  return {
      {"the language chooser", [] { return ShownWindow("Choose a Language") != nullptr; },
       [] {
         pt::ScreenKey("Down");
         pt::ScreenKey("Return");
       }},
      {"the welcome window",
       [] {
         auto welcome = winNewProjectInstance();
         return welcome && welcome->Visible();
       },
       [] {
         auto welcome = winNewProjectInstance();
         ClickAndType(*welcome->tAppName, "Demo Shop");
         ClickAndType(*welcome->tAppIdentifier, "com.example.demoshop");
         pt::ScreenKey("Return");
       }},
      {"the new view window",
       [] {
         auto view = winNewViewInstance();
         return view && view->Visible();
       },
       [] { ClickMiddle(*winNewViewInstance()->cCreateIndexPage); }},
      {"the first view",
       [] {
         auto w = MainWindow();
         return w && w->lstViews->RowCount() == 1;
       },
       [] { ClickMiddle(*winNewViewInstance()->cmdCancel); }},
      {"the main window alone",
       [] {
         auto view = winNewViewInstance();
         return !view || !view->Visible();
       },
       [] {
         MainWindow()->BringToFront();
         Drawn(*MainWindow());
       }},
  };
}

std::vector<std::string> TabCaptions() {
  std::vector<std::string> captions;
  for (const auto &tab : MainWindow()->CodeView->CanvasObjects)
    captions.push_back(tab->Caption);
  return captions;
}

// The code-part tabs keep the interface language's captions when the emulator pane collapses
// and comes back (their strip is built again for the editor's new width): they used to fall
// back to fixed English ones.
TEST(PaneSession, TheCodeTabsKeepTheirLanguageThroughAnEmulatorCollapse) {
  std::vector<std::string> shown;
  auto pressShownButton = [] {
    auto w = MainWindow();
    Drawn(*w);
    auto button = ShownEmulatorButton();
    ASSERT_TRUE(button);
    pt::ScreenClick(*w->cSidebarRight, button->Left + button->Width / 2,
                    button->Top + button->Height / 2);
  };
  std::vector<Step> steps = {
      {"the tabs in German", [] { return MainWindow()->Emulator && !EmulatorCollapsed(); },
       [&] {
         shown = TabCaptions();
         ASSERT_EQ(shown.size(), 3u);
         for (const char *english : {"View Code", "View JavaScript", "View CSS Styles"})
           EXPECT_EQ(std::count(shown.begin(), shown.end(), english), 0) << english;
         pressShownButton();
       }},
      {"the pane collapsed", [] { return EmulatorCollapsed(); },
       [&] {
         Drawn(*MainWindow());
         EXPECT_EQ(TabCaptions(), shown);
         pressShownButton();
       }},
      {"the pane back", [] { return !EmulatorCollapsed(); },
       [&] {
         Drawn(*MainWindow());
         EXPECT_EQ(TabCaptions(), shown);
         KeepShot("GermanTabs");
       }},
  };
  EXPECT_TRUE(RunStudio(Then(GermanProjectSteps(), steps)));
}

// The pixels in which two pictures of one size differ by more than a little.
int Differing(const platform::Picture &a, const platform::Picture &b) {
  int n = 0;
  for (int y = 0; y < std::min(a.Height(), b.Height()); ++y)
    for (int x = 0; x < std::min(a.Width(), b.Width()); ++x)
      n += !pt::Near(a.PixelAt(x, y), 24)(b.PixelAt(x, y));
  return n;
}

// After an element is inserted from the toolbox, the element list shows its selected row as a
// full repaint of the list draws it (it showed the row's icon twice, dark text on the blue,
// until something painted it again).
TEST(PaneSession, TheElementListAfterAToolboxInsertShowsAsARepaintDrawsIt) {
  std::vector<Step> steps = {
      {"the toolbox's button", [] { return RowInView(*MainWindow()->LbControls, "Button"); },
       [] {
         auto &toolbox = *MainWindow()->LbControls;
         ClickRow(toolbox, RowNamed(toolbox, "Button"), 2);
       }},
      {"the add element window", [] { return ShownWindow("Add Element") != nullptr; },
       [] {
         auto dialog = ShownWindow("Add Element");
         auto name = dialog->Find<platform::TextField>("txtName");
         auto add = dialog->Find<platform::PushButton>("cmdAddControl");
         ASSERT_TRUE(name && add);
         ClickAndType(*name, "okButton");
         ClickMiddle(*add);
       }},
      {"the element listed",
       [] {
         auto w = MainWindow();
         return !ShownWindow("Add Element") && RowNamed(*w->lbObjects, "okButton") >= 0;
       },
       [] {
         auto w = MainWindow();
         w->BringToFront();
         Drawn(*w);
         auto &elements = *w->lbObjects;
         const int row = RowNamed(elements, "okButton");
         EXPECT_EQ(elements.SelectedRowIndex(), row);
         auto shown = pt::ScreenPixels(elements);
         ASSERT_TRUE(shown);
         // The repaint paints the rows anew (a repaint that only showed the list's last drawing
         // again would compare the shown rows with themselves).
         int rowPainted = 0;
         auto paint = elements.PaintCellText;
         elements.PaintCellText = [&rowPainted, paint, row](platform::Graphics &g, int r, int c,
                                                            int x, int y) {
           rowPainted += r == row;
           return paint(g, r, c, x, y);
         };
         elements.Invalidate();
         Drawn(*w);
         elements.PaintCellText = paint;
         EXPECT_GT(rowPainted, 0) << "the repaint painted the row";
         auto repainted = pt::ScreenPixels(elements);
         ASSERT_TRUE(repainted);
         if (const char *dir = std::getenv("ZS_SHOTS")) {
           shown->Save(platform::FolderItem(std::string(dir) + "/ElementsShown.png"));
           repainted->Save(platform::FolderItem(std::string(dir) + "/ElementsRepainted.png"));
         }
         EXPECT_EQ(Differing(*shown, *repainted), 0);

         // The row's band: one picture, and no dark text on the selection's blue.
         int x = 0, top = 0;
         ASSERT_TRUE(RowPoint(elements, row, x, top));
         while (top > 0 && elements.RowFromXY(x, top - 1) == row)
           --top;
         int bottom = top;
         while (bottom + 1 < elements.Height() && elements.RowFromXY(x, bottom + 1) == row)
           ++bottom;
         const int height = bottom - top + 1;
         auto picture = Pictures::Fitted(elementblock(), 20, 20);
         const Color tile = picture->PixelAt(picture->Width() / 2, 2);
         int runs = 0;
         bool inRun = false;
         for (int px = 0; px < shown->Width(); ++px) {
           const bool has = pt::CountPixels(*shown, pt::Near(tile, 30), px, top, 1, height) > 2;
           runs += has && !inRun;
           inRun = has;
         }
         EXPECT_EQ(runs, 1) << "pictures drawn in the row";
         EXPECT_EQ(pt::CountPixels(*shown, pt::IsDark, 0, top, shown->Width(), height), 0)
             << "dark text on the selected row";
       }},
  };
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// The fewest of picture's opaque pixels that differ from shown, wherever in shown's band of
// rows top..bottom the picture is laid.
int LeastMismatch(const platform::Picture &shown, const platform::Picture &picture, int top,
                  int bottom) {
  int least = picture.Width() * picture.Height();
  for (int y = top; y + picture.Height() <= bottom + 1; ++y)
    for (int x = 0; x + picture.Width() <= std::min(shown.Width(), 60); ++x) {
      int n = 0;
      for (int py = 0; py < picture.Height(); ++py)
        for (int px = 0; px < picture.Width(); ++px) {
          const platform::Color c = picture.PixelAt(px, py);
          n += c.Alpha < 55 && !pt::Near(c, 40)(shown.PixelAt(x + px, y + py)); // opaque
        }
      least = std::min(least, n);
    }
  return least;
}

// A view's type changed through its pop-up shows as its row's icon at once (the row kept the
// old type's icon until it was selected again).
TEST(PaneSession, AViewsNewTypeShowsAsItsIconAtOnce) {
  auto icon = [](const std::string &type) {
    return platform::Picture::Open(App().ViewTypes().Child(type).Child("icon.png"));
  };
  std::vector<Step> steps = {
      {"the view's type", [] { return MainWindow()->pmViewType->SelectedRowValue() == "Page"; },
       [] {
         auto w = MainWindow();
         auto &types = *w->pmViewType;
         int tabs = -1;
         for (int row = 0; row < types.RowCount(); ++row)
           if (types.RowValueAt(row) == "Tabs")
             tabs = row;
         ASSERT_GT(tabs, types.SelectedRowIndex());
         Drawn(*w);
         // The pop-up's list opens on the type shown; its keys go from there.
         ClickMiddle(types);
         for (int i = types.SelectedRowIndex(); i < tabs; ++i)
           pt::ScreenKey("Down");
         pt::ScreenKey("Return");
       }},
      // Until the row shows the new type's icon rather than the old one's.
      {"the new type's icon",
       [icon] {
         auto w = MainWindow();
         auto &views = *w->lstViews;
         if (w->pmViewType->SelectedRowValue() != "Tabs")
           return false;
         int x = 0, top = 0;
         if (!RowPoint(views, 0, x, top))
           return false;
         while (top > 0 && views.RowFromXY(x, top - 1) == 0)
           --top;
         int bottom = top;
         while (bottom + 1 < views.Height() && views.RowFromXY(x, bottom + 1) == 0)
           ++bottom;
         auto shown = pt::ScreenPixels(views);
         auto tabs = icon("Tabs"), page = icon("Page");
         return shown && tabs && page &&
                LeastMismatch(*shown, *tabs, top, bottom) <
                    LeastMismatch(*shown, *page, top, bottom);
       },
       [] {
         auto w = MainWindow();
         EXPECT_EQ(w->Project->Views.UserViews[w->lstViews->CellTextAt(0, 0) + "_Type"], "Tabs");
         if (const char *dir = std::getenv("ZS_SHOTS"))
           if (auto shown = pt::ScreenPixels(*w->lstViews))
             shown->Save(platform::FolderItem(std::string(dir) + "/ViewTypeShown.png"));
       }},
  };
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

} // namespace
