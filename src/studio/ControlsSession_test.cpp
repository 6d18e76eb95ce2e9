// Controls of the main window as a user works them, through the X server's pointer and keys in
// the real studio: an attribute edited in the inspector, the colour tool's fields typed into, a
// colour picker opened from the settings page, a long description typed, and what the code,
// the fields and the screen then show.
#include "studio/StudioTestSupport.h"

#include <map>
#include <optional>

#include "editor/control/CodeEditField.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/DesktopColorPicker.h"
#include "platform/gui/Picture.h"
#include "platform/io/FolderItem.h"
#include "platform/sys/DesktopAppearance.h"
#include "project/ProjectModel.h"
#include "widgets/SimColorSlider.h"

namespace {

using namespace studio_testing;
namespace pt = platform::testing;

// The middle pixel of the control as the display shows it.
platform::Color MiddlePixel(platform::DesktopUIControl &control) {
  auto shown = pt::ControlOnScreen(control);
  if (!shown)
    return {};
  return shown->PixelAt(shown->Width() / 2, shown->Height() / 2);
}

// The contrast against the colour most of the picture shows of the colour that stands out most
// from it: a text's against its ground.
double InkContrast(const platform::Picture &shown) {
  std::map<uint32_t, int> counts;
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x)
      ++counts[shown.PixelAt(x, y).ToInteger() & 0xFFFFFF];
  const uint32_t most = std::max_element(counts.begin(), counts.end(), [](auto &a, auto &b) {
                          return a.second < b.second;
                        })->first;
  const platform::Color ground = platform::Color::FromInteger(most);
  double best = 1;
  for (const auto &[colour, count] : counts)
    best = std::max(best, platform::ContrastRatio(platform::Color::FromInteger(colour), ground));
  return best;
}

platform::ListBox &Properties() {
  return *MainWindow()->lstProperties;
}

// A button typed into the view's markup, its element chosen in the element list and its id
// attribute's row clicked in the inspector.
std::vector<Step> ButtonIdSelectedSteps() {
  return {
      {"the markup typed",
       {},
       [] {
         auto w = MainWindow();
         ClickMiddle(*w->txtCode);
         pt::ScreenType("<ons-button id=\"b1\">Go</ons-button>");
         ASSERT_EQ(w->txtCode->Text(), "<ons-button id=\"b1\">Go</ons-button>");
         ClickMiddle(*w->cmdRefreshPageControls);
       }},
      {"the element selected", [] { return RowInView(*MainWindow()->lbObjects, "b1"); },
       [] { ClickRow(*MainWindow()->lbObjects, RowNamed(*MainWindow()->lbObjects, "b1")); }},
      {"the id row selected", [] { return RowInView(Properties(), "id"); },
       [] {
         const int row = RowNamed(Properties(), "id");
         ClickRow(Properties(), row);
         ASSERT_EQ(Properties().SelectedRowIndex(), row);
         Drawn(*MainWindow());
       }},
  };
}

// An attribute's value clicked or double-clicked in the inspector opens its cell for typing,
// the edit commands work in it, and what is typed replaces the value in the view's code.
TEST(ControlsSession, AnAttributeValueIsEditedInTheInspector) {
  for (int clicks : {1, 2}) {
    SCOPED_TRACE(std::to_string(clicks) + " clicks");
    std::vector<Step> steps = {
        {"the id value clicked",
         {},
         [&] {
           const int row = Properties().SelectedRowIndex();
           ASSERT_EQ(Properties().CellTextAt(row, 1), "b1");
           const platform::Rect value = Properties().CellBoundsAt(row, 1);
           // The selected row's value reads against its cell as the display shows it: its start,
           // where the text is, the colour most of it shows being the cell's.
           auto shown = pt::ScreenPixels(
               Properties(), {value.Left, value.Top, std::min(value.Width, 60), value.Height});
           ASSERT_TRUE(shown);
           EXPECT_GE(InkContrast(*shown), 3.0) << "the selected value's text against its cell";
           pt::ScreenClick(Properties(), value.Left + 20, value.Top + value.Height / 2, clicks);
         }},
        {"the value typed", [] { return Properties().IsEditing(); },
         [] {
           pt::ScreenKey("End");
           pt::ScreenKey("a", "ctrl"); // the cell's text, not the code's
           pt::ScreenType("go2");
           pt::ScreenKey("Return");
         }},
        {"the code changed",
         [] { return MainWindow()->txtCode->Text().find("id=\"go2\"") != std::string::npos; },
         [] {
           EXPECT_EQ(MainWindow()->txtCode->Text(), "<ons-button id=\"go2\">Go</ons-button>");
           EXPECT_FALSE(Properties().IsEditing());
         }},
    };
    EXPECT_TRUE(RunStudio(Then(Then(NewProjectSteps(), ButtonIdSelectedSteps()), steps)));
  }
}

// The attribute row clicked in the inspector reads, its name and its value, against their cells
// as the screen shows them, in the light appearance and in the dark.
TEST(ControlsSession, TheSelectedAttributeReadsInEitherAppearance) {
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    pt::PreferDarkTheme(dark);
    ASSERT_EQ(platform::IsDarkAppearance(), dark);
    std::vector<Step> steps = {
        {"the id row's cells",
         {},
         [dark] {
           const int row = Properties().SelectedRowIndex();
           for (int column : {0, 1}) {
             // Inside the cell's frame, its start, where the text is (the value's cell goes on
             // past the list's edge).
             platform::Rect cell = Properties().CellBoundsAt(row, column);
             cell = {cell.Left + 2, cell.Top + 2, std::min(cell.Width - 4, 60), cell.Height - 4};
             auto shown = pt::ScreenPixels(Properties(), cell);
             ASSERT_TRUE(shown);
             if (const char *dir = std::getenv("ZS_SHOTS"))
               shown->Save(platform::FolderItem(std::string(dir) + "/SelectedAttribute" +
                                                (dark ? "Dark" : "Light") + std::to_string(column) +
                                                ".png"));
             EXPECT_GE(InkContrast(*shown), 4.5) << "the selected attribute's cell " << column;
           }
         }},
    };
    EXPECT_TRUE(RunStudio(Then(Then(NewProjectSteps(), ButtonIdSelectedSteps()), steps)));
  }
  pt::PreferDarkTheme(false);
}

// The row whose first cell is text exactly, or -1.
int RowOf(platform::ListBox &list, const std::string &text) {
  for (int row = 0; row < list.RowCount(); ++row)
    if (list.CellTextAt(row, 0) == text)
      return row;
  return -1;
}

bool RowOfInView(platform::ListBox &list, const std::string &text) {
  int x, y;
  const int row = RowOf(list, text);
  return row >= 0 && RowPoint(list, row, x, y);
}

std::vector<std::string> Names(platform::ListBox &list) {
  std::vector<std::string> names;
  for (int row = 0; row < list.RowCount(); ++row)
    names.push_back(list.CellTextAt(row, 0));
  return names;
}

// The selected view's markup as the project keeps it.
std::string StoredMarkup() {
  auto w = MainWindow();
  const int row = w->lstViews->SelectedRowIndex();
  return row < 0 ? std::string()
                 : w->Project->Views.UserViews[w->lstViews->CellTextAt(row, 0) + "_Code"];
}

// The markup typed over the view's code, then the element list refreshed.
Step TypeMarkup(const std::string &markup) {
  return {"the markup typed", {}, [markup] {
            auto w = MainWindow();
            ClickMiddle(*w->txtCode);
            pt::ScreenKey("a", "ctrl");
            pt::ScreenType(markup);
            ASSERT_EQ(w->txtCode->Text(), markup);
            ClickMiddle(*w->cmdRefreshPageControls);
          }};
}

Step SelectElement(const std::string &id) {
  return {"the element " + id + " selected",
          [id] { return RowOfInView(*MainWindow()->lbObjects, id); },
          [id] {
            auto &elements = *MainWindow()->lbObjects;
            ClickRow(elements, RowOf(elements, id));
            ASSERT_EQ(elements.SelectedRowIndex(), RowOf(elements, id));
          }};
}

// An element's attribute edited in the inspector lands in that element's own tag, and nowhere
// else, wherever the tag stands: among others on its line, inside an element of its name, in a
// view on one line, after the id written as text.
TEST(ControlsSession, AnAttributeEditLandsInTheSelectedElementsOwnTag) {
  struct Case {
    std::string markup, id;
    std::vector<std::string> rows; // the attribute rows the element shows
    std::string attribute, value, code;
  };
  const std::vector<Case> cases = {
      {R"(<ons-page id="home"><h1 id="title">Hi</h1></ons-page>)",
       "title",
       {"id"},
       "id",
       "head",
       R"(<ons-page id="home"><h1 id="head">Hi</h1></ons-page>)"},
      {R"(<ons-button id="b1" modifier="large">Button</ons-button><ons-page id="p1"><h1 id="t1" class="x">T</h1></ons-page>)",
       "t1",
       {"id", "class"},
       "class",
       "big",
       R"(<ons-button id="b1" modifier="large">Button</ons-button><ons-page id="p1"><h1 id="t1" class="big">T</h1></ons-page>)"},
      {R"(<div id="outer" class="a"><div id="inner" class="b">x</div></div>)",
       "inner",
       {"id", "class"},
       "class",
       "c",
       R"(<div id="outer" class="a"><div id="inner" class="c">x</div></div>)"},
      {R"(<ons-page id="p"><ons-toolbar id="bar"><div class="center">Title</div></ons-toolbar><ons-list id="list"><ons-list-item id="one">One</ons-list-item><ons-list-item id="two">Two</ons-list-item></ons-list></ons-page>)",
       "two",
       {"id"},
       "id",
       "second",
       R"(<ons-page id="p"><ons-toolbar id="bar"><div class="center">Title</div></ons-toolbar><ons-list id="list"><ons-list-item id="one">One</ons-list-item><ons-list-item id="second">Two</ons-list-item></ons-list></ons-page>)"},
      {R"(<p id="note">Write id="go" in a tag</p><ons-button id="go">Go</ons-button>)",
       "go",
       {"id"},
       "id",
       "run",
       R"(<p id="note">Write id="go" in a tag</p><ons-button id="run">Go</ons-button>)"},
  };
  auto properties = []() -> platform::ListBox & { return *MainWindow()->lstProperties; };
  std::vector<Step> steps = NewProjectSteps();
  for (const Case &c : cases) {
    steps.push_back(TypeMarkup(c.markup));
    steps.push_back(SelectElement(c.id));
    steps.push_back(
        {"the attribute rows of " + c.id, [&, c] { return RowOfInView(properties(), c.attribute); },
         [&, c] {
           SCOPED_TRACE(c.markup);
           EXPECT_EQ(Names(properties()), c.rows);
           const int row = RowOf(properties(), c.attribute);
           ClickRow(properties(), row);
           ASSERT_EQ(properties().SelectedRowIndex(), row);
           const platform::Rect value = properties().CellBoundsAt(row, 1);
           pt::ScreenClick(properties(), value.Left + 20, value.Top + value.Height / 2, 2);
         }});
    steps.push_back({"the value typed", [&] { return properties().IsEditing(); },
                     [c] {
                       pt::ScreenKey("a", "ctrl");
                       pt::ScreenType(c.value);
                       pt::ScreenKey("Return");
                     }});
    steps.push_back(
        {"the code changed",
         [&, c] { return !properties().IsEditing() && MainWindow()->txtCode->Text() != c.markup; },
         [c] {
           SCOPED_TRACE(c.markup);
           EXPECT_EQ(MainWindow()->txtCode->Text(), c.code);
           EXPECT_EQ(StoredMarkup(), c.code);
         }});
  }
  EXPECT_TRUE(RunStudio(steps));
}

// With a control chosen in the toolbox, the element shows the rows of its definition; an
// options row opens a menu of its values on a press, and the value chosen from the menu by its
// keys goes into the element's tag.
TEST(ControlsSession, AToolboxControlsOptionPickedInTheInspectorGoesIntoTheTag) {
  auto properties = []() -> platform::ListBox & { return *MainWindow()->lstProperties; };
  const std::string markup =
      R"(<ons-page id="home"><ons-button id="b1">Go</ons-button></ons-page>)";
  std::vector<Step> steps = {
      TypeMarkup(markup),
      {"the toolbox's button",
       [] {
         auto &toolbox = *MainWindow()->LbControls;
         return toolbox.Enabled() && RowOfInView(toolbox, "Button");
       },
       [] {
         auto &toolbox = *MainWindow()->LbControls;
         ClickRow(toolbox, RowOf(toolbox, "Button"));
         ASSERT_EQ(toolbox.SelectedRowIndex(), RowOf(toolbox, "Button"));
       }},
      SelectElement("b1"),
      {"the modifier row", [&] { return RowOfInView(properties(), "modifier"); },
       [&] {
         EXPECT_EQ(Names(properties()), (std::vector<std::string>{"id", "modifier"}));
         const int row = RowOf(properties(), "modifier");
         ClickRow(properties(), row);
         ASSERT_EQ(properties().SelectedRowIndex(), row);
         // The menu waits for its choice in a loop of its own: the press is made from the
         // window's loop, so that the next steps run from the menu's.
         platform::Runtime::TimeoutAdd(0, [&, row] {
           const platform::Rect value = properties().CellBoundsAt(row, 1);
           pt::ScreenClick(properties(), value.Left + 20, value.Top + value.Height / 2);
           return false;
         });
       }},
      {"the options menu",
       [] {
         auto asked = platform::ScriptedAnswers::LastAsked();
         return asked && asked->Kind == platform::AskedQuestion::Kinds::PopUpMenu;
       },
       [] {
         EXPECT_EQ(platform::ScriptedAnswers::LastAsked()->Buttons,
                   (std::vector<std::string>{"quiet", "outline", "light", "large", "cta",
                                             "material", "material--flat"}));
         for (const char *key : {"Home", "Down", "Down", "Down", "Return"})
           pt::ScreenKey(key);
       }},
      {"the code changed", [&] { return MainWindow()->txtCode->Text() != markup; },
       [&] {
         const std::string code =
             R"(<ons-page id="home"><ons-button id="b1" modifier="large">Go</ons-button></ons-page>)";
         EXPECT_EQ(MainWindow()->txtCode->Text(), code);
         EXPECT_EQ(StoredMarkup(), code);
         const int row = RowOf(properties(), "modifier");
         ASSERT_GE(row, 0);
         EXPECT_EQ(properties().CellTextAt(row, 1), "large");
       }},
  };
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// A channel field takes the digits typed as any number field does, and the colour field takes
// six digits after the "#" its mask fixes; the sliders, the other fields and the swatch follow.
TEST(ControlsSession, TheColourToolTakesTypedChannelsAndColours) {
  std::vector<Step> steps = {
      ShowResourcesPage(1),
      {"a channel cleared and typed",
       {},
       [] {
         auto w = MainWindow();
         ClickMiddle(*w->txtR);
         pt::ScreenKey("a", "ctrl");
         pt::ScreenKey("BackSpace");
         EXPECT_EQ(w->txtR->Text(), "");
         for (const std::string typed : {"1", "12", "123"}) {
           pt::ScreenType(typed.substr(typed.size() - 1));
           EXPECT_EQ(w->txtR->Text(), typed);
         }
         EXPECT_EQ(w->simRed->Value(), 123);
         ClickMiddle(*w->txtG);
         pt::ScreenKey("a", "ctrl");
         pt::ScreenType("99");
         EXPECT_EQ(w->txtG->Text(), "99");
         EXPECT_EQ(w->simGreen->Value(), 99);
         EXPECT_EQ(w->txtR->Text(), "123");
         const std::string blue = w->txtB->Text();
         Drawn(*w);
         const platform::Color swatch = MiddlePixel(*w->cPicker);
         EXPECT_EQ(swatch.Red, 123);
         EXPECT_EQ(swatch.Green, 99);
         EXPECT_EQ(std::to_string(swatch.Blue), blue);
       }},
      {"a colour typed",
       {},
       [] {
         auto w = MainWindow();
         ClickMiddle(*w->txtColor);
         pt::ScreenKey("a", "ctrl");
         pt::ScreenType("00FF00");
         EXPECT_EQ(w->txtColor->Text(), "#00FF00");
         EXPECT_EQ(w->txtR->Text(), "0");
         EXPECT_EQ(w->txtG->Text(), "255");
         EXPECT_EQ(w->txtB->Text(), "0");
         Drawn(*w);
         EXPECT_EQ(MiddlePixel(*w->cPicker), platform::Color(0, 255, 0));
       }},
  };
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// A press on a settings colour swatch opens its picker centred over the main window at the size
// it really has (wider than the place it was given).
TEST(ControlsSession, TheSettingsPickerOpensCentred) {
  // A window manager frames the windows and places the chooser as a desktop would; it starts
  // once the project is made, so that the start-up's windows take the keys as before.
  std::optional<pt::WindowManager> wm;
  std::vector<Step> steps = {
      {"a window manager", {}, [&] { wm.emplace(); }},
      {"the window framed", [] { return pt::FramedInsideWorkArea(*MainWindow()); },
       [] {
         MainWindow()->BringToFront();
         Drawn(*MainWindow());
       }},
      ShowMainPage(1),
      {"the swatch pressed", [] { return pt::IsOnScreen(*MainWindow()->cThemeColor); },
       [] {
         auto &swatch = *MainWindow()->cThemeColor;
         pt::ScreenClick(swatch, swatch.Width() / 2, swatch.Height() / 2);
       }},
      {"the picker on screen",
       [] { return MainWindow()->ThemeSettingColorPicker->ChooserScreenRect().Width > 0; },
       [] {
         auto w = MainWindow();
         pt::SyncDisplay();
         Drawn(*w);
         const platform::Rect chooser = w->ThemeSettingColorPicker->ChooserScreenRect();
         const int dx = chooser.Left + chooser.Width / 2 - (w->Left() + w->Width() / 2);
         const int dy = chooser.Top + chooser.Height / 2 - (w->Top() + w->Height() / 2);
         // The frames' borders and title bars may move it by a few pixels.
         EXPECT_LE(std::abs(dx), 6) << chooser.Left << " " << chooser.Width;
         EXPECT_LE(std::abs(dy), 30) << chooser.Top << " " << chooser.Height;
         w->ThemeSettingColorPicker->Close();
       }},
  };
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// The description box keeps its width, and its text wraps inside it: typed, and as a project
// opened from the welcome window shows it (the box was then laid out before it first showed,
// and took the width of its text, under the version field).
TEST(ControlsSession, TheDescriptionWrapsInsideItsBox) {
  testing::IsolatedHome home;
  testing::TempFolder dir;
  const std::string file = dir.Path() + "/Demo Shop.app_project";
  const std::string sentence = "A shop for the neighbourhood that sells fresh bread, cheese and "
                               "vegetables every morning of the week";
  auto inItsBox = [](const std::string &when) {
    auto w = MainWindow();
    const platform::Rect box = pt::ScreenRect(*w->ApplicationDescription);
    EXPECT_EQ(box.Width, w->ApplicationDescription->Width()) << when;
    EXPECT_LT(box.Right(), pt::ScreenRect(*w->txtAppVersion).Left) << when;
  };
  std::vector<Step> first = {
      ShowMainPage(1),
      {"a long description typed",
       [] { return pt::IsOnScreen(*MainWindow()->ApplicationDescription); },
       [&] {
         auto w = MainWindow();
         ClickMiddle(*w->ApplicationDescription);
         pt::ScreenType(sentence);
         Drawn(*w);
         inItsBox("typed");
         pt::AnswerRealDialog("Save", file);
         pt::ScreenKey("s", "ctrl");
       }},
      {"the saved project",
       [&] { return platform::FolderItem(file).Exists() && !MainWindow()->IsDirty(); },
       {}},
  };
  ASSERT_TRUE(RunStudio(Then(NewProjectSteps(), first), &home));

  std::vector<Step> second =
      Then(OpenFromWelcomeSteps(file,
                                [&] {
                                  MainWindow()->BringToFront();
                                  EXPECT_EQ(MainWindow()->ApplicationDescription->Text(), sentence);
                                }),
           {
               ShowMainPage(1),
               {"the description shown",
                [] { return pt::IsOnScreen(*MainWindow()->ApplicationDescription); },
                [&] {
                  auto w = MainWindow();
                  inItsBox("opened");
                  ClickMiddle(*w->ApplicationDescription);
                  pt::ScreenKey("End", "ctrl");
                  pt::ScreenType(" and on Sundays too");
                  Drawn(*w);
                  EXPECT_EQ(w->ApplicationDescription->Text(), sentence + " and on Sundays too");
                  inItsBox("typed after opening");
                }},
           });
  EXPECT_TRUE(RunStudio(second, &home));
}

} // namespace
