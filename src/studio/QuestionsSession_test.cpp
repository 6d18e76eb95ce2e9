// The questions and colour dialogs that the toolkit shows for the main window, answered as a user
// answers them: their buttons pressed and Escape typed through the X server, their close asked of
// the window manager; checked through what the dialogs show, where the window manager keeps them
// and what the project and the colour tool hold afterwards.
#include "studio/StudioTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>

#include "platform/gui/BevelButton.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PixelChecks.h"
#include "platform/gui/ToolkitDialogInput.h"
#include "platform/io/FolderItem.h"
#include "project/ProjectModel.h"
#include "widgets/SimColorSlider.h"

namespace {

using namespace studio_testing;
namespace pt = platform::testing;
using platform::Color;
using platform::FolderItem;

// A window manager frames the windows and hands the keyboard to the one in front, as a desktop
// does; it starts once the project is made, so that the start-up's windows take the keys as
// before.
std::vector<Step> WindowManagerSteps(std::optional<pt::WindowManager> &wm) {
  return {
      {"a window manager", {}, [&] { wm.emplace(); }},
      {"the window framed", [] { return pt::FramedInsideWorkArea(*MainWindow()); },
       [] {
         MainWindow()->BringToFront();
         Drawn(*MainWindow());
       }},
      // The first press then reaches the window itself, not the manager's focusing of it.
      {"the window active", [] { return pt::FocusedByWindowManager(*MainWindow()); }, {}},
  };
}

// The window manager goes while the studio still runs: what it leaves for the loop to do is done
// inside the run.
Step StopWindowManager(std::optional<pt::WindowManager> &wm) {
  return {"the window manager stopped", {}, [&wm] { wm.reset(); }};
}

// The dialog gone and the main window given the keyboard back, where a user goes on.
bool Back() {
  return !pt::ShownToolkitDialog() && pt::HasKeyboard(*MainWindow());
}

// How a user answers a question or a colour dialog without choosing: Escape, the window
// manager's close, or the button that declines.
struct Declining {
  const char *Name;
  std::function<void(const std::string &button)> Give;
};

const Declining kDeclining[] = {
    {"Escape", [](const std::string &) { pt::ScreenKey("Escape"); }},
    {"the window manager's close",
     [](const std::string &) { EXPECT_TRUE(pt::CloseToolkitDialogThroughWindowManager()); }},
    {"its button", [](const std::string &button) {
       const platform::Rect r = pt::ToolkitDialogButton(button);
       ASSERT_GT(r.Width, 0) << "no button " << button;
       pt::ScreenClickMiddle(r);
     }}};

// The caution picture: the orange of its triangle.
bool CautionOrange(const Color &c) {
  return c.Alpha < 128 && c.Red > 180 && c.Green > 60 && c.Green < 200 && c.Blue < 90 &&
         c.Red - c.Green > 40;
}

// The question's buttons, and its caution picture beside the texts, drawn.
void ShowsTheRemovalQuestion(const std::string &what) {
  EXPECT_GT(pt::ToolkitDialogButton("Yes, Remove").Width, 0) << what;
  EXPECT_GT(pt::ToolkitDialogButton("No, Cancel").Width, 0) << what;
  const auto pictures = pt::ToolkitDialogPictures();
  ASSERT_EQ(pictures.size(), 1u) << what;
  auto shown = pt::ScreenArea(pictures[0]);
  ASSERT_TRUE(shown);
  EXPECT_GT(pt::CountPixels(*shown, CautionOrange), 200) << what;
}

// The removal question of one list, opened by its remove button and answered by answer while it
// shows; what the dialog showed is checked first.
Step AskToRemove(const std::string &what, std::function<platform::BevelButton &()> button,
                 std::function<void()> answer, bool &answered) {
  return {
      "the removal of " + what + " asked",
      [button] { return pt::IsOnScreen(button()) && button().Enabled(); },
      [what, button, answer, &answered] {
        answered = false;
        pt::WhenToolkitDialogShown([what, answer, &answered] {
          ShowsTheRemovalQuestion(what);
          answered = true;
          answer();
        });
        ClickMiddle(button());
      },
  };
}

Step Kept(const std::string &what, bool &answered) {
  return {"the question about " + what + " gone", [&answered] { return answered && Back(); },
          [what] {
            auto w = MainWindow();
            EXPECT_EQ(w->lstViews->RowCount(), 1) << what;
            EXPECT_EQ(w->Project->tvAssets.size(), 1u) << what;
            EXPECT_FALSE(w->IsDirty()) << what;
          }};
}

// Each list's removal question keeps the item, and the project unchanged, unless "Yes, Remove"
// is pressed: Escape, the window manager's close and "No, Cancel" all keep it. The question shows
// its caution picture.
TEST(QuestionsSession, RemovalIsOnlyForYesRemove) {
  testing::TempFolder dir;
  const std::string file = dir.Path() + "/Demo Shop.app_project";
  const FolderItem png = dir.Child("red.png");
  pt::SolidPicture(20, 20, Color(255, 0, 0))->Save(png);
  std::optional<pt::WindowManager> wm;
  auto removeView = []() -> platform::BevelButton & { return *MainWindow()->cmdRemoveView; };
  auto removeAsset = []() -> platform::BevelButton & { return *MainWindow()->cmdRemoveAsset; };
  bool answered = false;
  std::vector<Step> steps = WindowManagerSteps(wm);
  steps.push_back({"the removal questions left to the user", {}, [] {
                     // The run's own answers take every other message; "Don't Save" at the end.
                     platform::ScriptedAnswers::SetResponder(
                         [](const platform::AskedQuestion &q)
                             -> std::optional<platform::ScriptedAnswers::Answer> {
                           using K = platform::AskedQuestion::Kinds;
                           if ((q.Kind != K::MessageBox && q.Kind != K::MessageDialog) ||
                               q.Message == "Are you sure you want to remove this?")
                             return std::nullopt;
                           platform::ScriptedAnswers::Answer a;
                           a.Kind = platform::ScriptedAnswers::Answer::Kinds::ButtonCaption;
                           a.Text = q.Buttons.empty() ? "OK" : q.Buttons.front();
                           for (const auto &caption : q.Buttons)
                             if (caption == "Don't Save")
                               a.Text = caption;
                           return a;
                         });
                   }});
  steps.push_back(ShowResourcesPage(0));
  steps.push_back({"an asset added", {}, [&] {
                     pt::AnswerRealDialog("Open", png.NativePath());
                     ClickMiddle(*MainWindow()->cmdBrowseforAsset);
                   }});
  steps.push_back(
      {"the project saved",
       [] { return pt::RealDialogAnswered() && MainWindow()->Project->tvAssets.size() == 1; },
       [&] {
         pt::AnswerRealDialog("Save", file);
         pt::ScreenKey("s", "ctrl");
       }});
  steps.push_back({"the asset selected",
                   [&] { return FolderItem(file).Exists() && !MainWindow()->IsDirty(); },
                   [] {
                     ClickRow(*MainWindow()->tvAssets, 0);
                     EXPECT_EQ(MainWindow()->tvAssets->SelectedRowIndex(), 0);
                   }});
  for (const Declining &d : kDeclining) {
    steps.push_back(AskToRemove(
        std::string("the view, by ") + d.Name, removeView, [&d] { d.Give("No, Cancel"); },
        answered));
    steps.push_back(Kept(std::string("the view, by ") + d.Name, answered));
    steps.push_back(AskToRemove(
        std::string("the asset, by ") + d.Name, removeAsset, [&d] { d.Give("No, Cancel"); },
        answered));
    steps.push_back(Kept(std::string("the asset, by ") + d.Name, answered));
  }
  auto yes = [] { pt::ScreenClickMiddle(pt::ToolkitDialogButton("Yes, Remove")); };
  steps.push_back(AskToRemove("the asset, confirmed", removeAsset, yes, answered));
  steps.push_back({"the asset removed", [&] { return answered && Back(); },
                   [] {
                     auto w = MainWindow();
                     EXPECT_EQ(w->Project->tvAssets.size(), 0u);
                     EXPECT_EQ(w->tvAssets->RowCount(), 0);
                     EXPECT_TRUE(w->IsDirty());
                     pt::ScreenKey("s", "ctrl");
                   }});
  steps.push_back({"saved again", [] { return !MainWindow()->IsDirty(); }, {}});
  steps.push_back(AskToRemove("the view, confirmed", removeView, yes, answered));
  steps.push_back({"the view removed", [&] { return answered && Back(); },
                   [] {
                     auto w = MainWindow();
                     EXPECT_EQ(w->lstViews->RowCount(), 0);
                     EXPECT_TRUE(w->IsDirty());
                   }});
  steps.push_back(StopWindowManager(wm));
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// What the colour tool holds: its field, sliders, decimal fields, the swatch's middle as the
// display shows it, and what each copy canvas copies when it is clicked.
struct ToolColour {
  std::string Field;
  int64_t Red = 0, Green = 0, Blue = 0;
  std::string R, G, B;
  Color Swatch;
  std::string HexCopied, RGBCopied;
  bool operator==(const ToolColour &) const = default;
};

std::ostream &operator<<(std::ostream &out, const ToolColour &t) {
  return out << t.Field << " sliders " << t.Red << "," << t.Green << "," << t.Blue << " fields "
             << t.R << "," << t.G << "," << t.B << " swatch " << int(t.Swatch.Red) << ","
             << int(t.Swatch.Green) << "," << int(t.Swatch.Blue) << " copied " << t.HexCopied << " "
             << t.RGBCopied;
}

// What a click on a copy canvas puts on the clipboard (emptied first).
std::string Copied(platform::Canvas &canvas) {
  platform::Clipboard::SetText("");
  ClickMiddle(canvas);
  pt::WaitUntil([] { return !platform::Clipboard::Text().empty(); });
  return platform::Clipboard::Text();
}

ToolColour ToolShows() {
  auto w = MainWindow();
  Drawn(*w);
  ToolColour t;
  t.Field = w->txtColor->Text();
  t.Red = w->simRed->Value();
  t.Green = w->simGreen->Value();
  t.Blue = w->simBlue->Value();
  t.R = w->txtR->Text();
  t.G = w->txtG->Text();
  t.B = w->txtB->Text();
  auto swatch = pt::ControlOnScreen(*w->cPicker);
  if (swatch)
    t.Swatch = swatch->PixelAt(swatch->Width() / 2, swatch->Height() / 2);
  t.HexCopied = Copied(*w->cCopyColorCode);
  t.RGBCopied = Copied(*w->cCopyColorCode1);
  return t;
}

ToolColour Holding(const Color &c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c.Red, c.Green, c.Blue);
  const std::string r = std::to_string(c.Red), g = std::to_string(c.Green),
                    b = std::to_string(c.Blue);
  return {hex,     c.Red,
          c.Green, c.Blue,
          r,       g,
          b,       Color(c.Red, c.Green, c.Blue),
          hex,     "rgb(" + r + ", " + g + ", " + b + ")"};
}

// A colour button of the shown chooser whose colour passes want, clicked; the colour it shows.
std::optional<Color> PickSwatch(const std::function<bool(const Color &)> &want) {
  for (const platform::Rect &r : pt::ToolkitColorSwatches()) {
    auto shown = pt::ScreenArea(r);
    if (!shown || r.Width < 8)
      continue;
    const Color c = shown->PixelAt(r.Width / 2, r.Height / 2);
    if (!want(c))
      continue;
    pt::ScreenClickMiddle(r);
    return c;
  }
  return std::nullopt;
}

// The swatch's system colour dialog and the wheel's picker, each declined in every way and then
// chosen from (a click on a colour, then "Select"): declined, the tool holds what it held; chosen,
// the field, the sliders, the decimal fields, the swatch and what the copy canvases copy all hold
// the chosen colour, though the dialog hands it over before the main window is active again. The
// system dialog opens over the main window, kept above it by the window manager.
TEST(QuestionsSession, AColourChosenInTheToolsDialogsIsCarriedOnEverywhere) {
  std::optional<pt::WindowManager> wm;
  struct Dialog {
    const char *Name;
    std::function<platform::Canvas &()> Opener;
    std::function<bool(const Color &)> Chosen;
  };
  const Dialog dialogs[] = {
      {"the swatch's dialog", []() -> platform::Canvas & { return *MainWindow()->cPicker; },
       [](const Color &c) { return c.Red > 150 && c.Green < 80 && c.Blue < 80; }},
      {"the wheel's picker", []() -> platform::Canvas & { return *MainWindow()->cColorWheel1; },
       [](const Color &c) {
         return c.Green > 120 && c.Green - c.Red > 60 && c.Green - c.Blue > 40;
       }},
  };
  // Any colour of the palette other than what the tool holds, for a choice that is then declined.
  auto other = [](const Color &c) {
    const int hi = std::max({c.Red, c.Green, c.Blue}), lo = std::min({c.Red, c.Green, c.Blue});
    const ToolColour now = Holding(c);
    return hi - lo > 80 && now.Field != MainWindow()->txtColor->Text();
  };
  ToolColour before;
  std::optional<Color> picked;
  std::vector<Step> steps = WindowManagerSteps(wm);
  steps.push_back(ShowResourcesPage(1));
  steps.push_back({"12, 0, 255 typed", {}, [] {
                     auto w = MainWindow();
                     ClickAndType(*w->txtR, "12");
                     ClickAndType(*w->txtG, "0");
                     ClickAndType(*w->txtB, "255");
                     EXPECT_EQ(ToolShows(), Holding(Color(12, 0, 255)));
                   }});
  auto open = [&](const Dialog &d, const std::string &how) {
    return Step{std::string(d.Name) + " opened to be " + how, [] { return Back(); },
                [&, d] {
                  before = ToolShows();
                  ClickMiddle(d.Opener());
                }};
  };
  auto shown = [] {
    auto d = pt::ShownToolkitDialog();
    return d && d->Active && !pt::ToolkitColorSwatches().empty();
  };
  for (const Dialog &d : dialogs) {
    for (const Declining &how : kDeclining) {
      steps.push_back(open(d, std::string("declined by ") + how.Name));
      steps.push_back({std::string(d.Name) + " declined by " + how.Name, shown, [&, d, how] {
                         pt::ProcessEvents();
                         ASSERT_TRUE(PickSwatch(other)) << d.Name;
                         how.Give("Cancel");
                       }});
      steps.push_back({std::string(d.Name) + " gone after " + how.Name, [] { return Back(); },
                       [&, d, how] {
                         EXPECT_EQ(ToolShows(), before) << d.Name << " declined by " << how.Name;
                       }});
    }
    steps.push_back(open(d, "chosen from"));
    steps.push_back(
        {std::string(d.Name) + " chosen from", shown, [&, d] {
           auto w = MainWindow();
           pt::ProcessEvents();
           if (std::string(d.Name) == "the swatch's dialog") {
             const auto dialog = pt::ShownToolkitDialog();
             EXPECT_EQ(dialog->Title, "Color Picker");
             EXPECT_EQ(dialog->KeptAbove, w->Title());
             EXPECT_TRUE(dialog->Managed);
             // Over the main window: its middle near the window's (the frames'
             // borders and title bars move it by a few pixels).
             const platform::Rect r = dialog->Frame;
             EXPECT_LE(std::abs(r.Left + r.Width / 2 - (w->Left() + w->Width() / 2)), 6)
                 << r.Left << " " << r.Width;
             EXPECT_LE(std::abs(r.Top + r.Height / 2 - (w->Top() + w->Height() / 2)), 30)
                 << r.Top << " " << r.Height;
           }
           picked = PickSwatch(d.Chosen);
           ASSERT_TRUE(picked) << d.Name;
           pt::ScreenClickMiddle(pt::ToolkitDialogButton("Select"));
         }});
    steps.push_back({std::string(d.Name) + " gone with its colour", [] { return Back(); },
                     [&, d] {
                       ASSERT_TRUE(picked);
                       EXPECT_EQ(ToolShows(), Holding(*picked)) << d.Name;
                     }});
  }
  steps.push_back(StopWindowManager(wm));
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

} // namespace
