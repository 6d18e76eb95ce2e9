// Details of the windows as a user meets them in the real studio, through the window manager,
// the X server's pointer and keys and what the display shows: the console's title at any width,
// the title-bar buttons of the fixed windows and a minimise asked of a modal one, where the keys
// of the dependency window and the keyword help editor go, the app icon's file dialog, the
// pointer over a web address in the code, and text on the selection and in placeholder boxes in
// the dark appearance.
#include "studio/StudioTestSupport.h"

#include <algorithm>
#include <map>
#include <set>

#include "dependencies/winAppDependencyInstallationTool.h"
#include "dialogs/winHelper.h"
#include "editor/control/CodeEditField.h"
#include "platform/gui/Appearance.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/ImageViewer.h"
#include "platform/gui/Label.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PixelChecks.h"
#include "platform/io/FolderItem.h"
#include "tools/winColorGrabber.h"
#include "tools/winCommands.h"

namespace {

using namespace studio_testing;
namespace pt = platform::testing;

// Readable text against its ground, by the web's accessibility measure.
constexpr double kReadable = 4.5;

// The code editor's text replaced by code typed into it.
void TypeCode(const std::string &code) {
  auto w = MainWindow();
  ClickMiddle(*w->txtCode);
  pt::ScreenKey("a", "ctrl");
  pt::ScreenType(code);
  ASSERT_EQ(w->txtCode->Text(), code);
}

// The colour most pixels of the picture's part have.
platform::Color MostCommon(const platform::Picture &pic, const platform::Rect &part) {
  std::map<uint32_t, int> counts;
  for (int y = std::max(0, part.Top); y < std::min(pic.Height(), part.Top + part.Height); ++y)
    for (int x = std::max(0, part.Left); x < std::min(pic.Width(), part.Left + part.Width); ++x)
      ++counts[pic.PixelAt(x, y).ToInteger()];
  if (counts.empty())
    return {};
  return platform::Color::FromInteger(
      std::max_element(counts.begin(), counts.end(), [](auto &a, auto &b) {
        return a.second < b.second;
      })->first);
}

// The best contrast any pixel of the part has against ground: the text's own ink, where the
// part holds text.
double BestContrast(const platform::Picture &pic, const platform::Rect &part,
                    const platform::Color &ground) {
  double best = 1;
  for (int y = std::max(0, part.Top); y < std::min(pic.Height(), part.Top + part.Height); ++y)
    for (int x = std::max(0, part.Left); x < std::min(pic.Width(), part.Left + part.Width); ++x)
      best = std::max(best, platform::ContrastRatio(pic.PixelAt(x, y), ground));
  return best;
}

// ---- The console's title

// The columns of the bar's picture that hold the title's ink: dark pixels in the title's rows,
// outside the three icons (the title's text that passes under them shows between them).
struct InkColumns {
  int first = -1, last = -1;
};

InkColumns TitleInk(class winMain &w) {
  InkColumns ink;
  auto bar = pt::ControlOnScreen(*w.consoledebugbar);
  if (!bar)
    return ink;
  const platform::Rect barAt = pt::ScreenRect(*w.consoledebugbar);
  const platform::Rect title = pt::ScreenRect(*w.lblJavaScriptConsole);
  auto onIcon = [&](int x) {
    for (auto *icon : {w.cCommander.get(), w.cConsoleClearLog.get(), w.cConsoleCloseButton.get()}) {
      const platform::Rect r = pt::ScreenRect(*icon);
      if (x >= r.Left - barAt.Left && x < r.Left - barAt.Left + r.Width)
        return true;
    }
    return false;
  };
  for (int x = 0; x < bar->Width(); ++x)
    if (!onIcon(x))
    for (int y = title.Top - barAt.Top; y < title.Top - barAt.Top + title.Height; ++y)
      if (y >= 0 && y < bar->Height() && pt::IsDark(bar->PixelAt(x, y))) {
        if (ink.first < 0)
          ink.first = x;
        ink.last = x;
      }
  return ink;
}

// At the window's minimum, its first width and a width beyond it, set through the window
// manager, the title's text shows whole, centred over the bar's middle and clear of the
// Commander and Clear icons (the text stood under the icons at the minimum, and off the middle
// when wider).
TEST(WindowDetailsSession, TheConsoleTitleStaysWholeOverTheBarsMiddleAtEveryWidth) {
  std::unique_ptr<pt::WindowManager> manager;
  std::vector<Step> steps = {StartWindowManager(manager),
                             {"the console shown", {}, [] {
                                auto w = MainWindow();
                                ClickMiddle(*w->bDebug);
                                ASSERT_TRUE(pt::WaitUntil(
                                    [&] { return pt::IsOnScreen(*w->consoledebugbar); }));
                                // The option is drawn over the bar's left end; its caption is
                                // not the title's ink.
                                w->chkCaptureJavaScriptErrorsWarnings->SetVisible(false);
                                Drawn(*w);
                              }}};
  for (int width : {0, 1518, 1718}) {
    steps.push_back({"the title at width " + std::to_string(width), {}, [width] {
                       auto w = MainWindow();
                       const int to = width > 0 ? width : w->MinimumWidth();
                       ASSERT_TRUE(pt::ResizeThroughWindowManager(*w, to)) << to;
                       Drawn(*w);
                       const InkColumns ink = TitleInk(*w);
                       ASSERT_GE(ink.first, 0) << "no title shows at " << to;
                       const platform::Rect bar = pt::ScreenRect(*w->consoledebugbar);
                       const double middle = bar.Width / 2.0;
                       const double centre = (ink.first + ink.last + 1) / 2.0;
                       EXPECT_NEAR(centre, middle, 2.0) << "at " << to;
                       // The text is whole: as wide as the label's own text.
                       EXPECT_FALSE(w->lblJavaScriptConsole->TextIsCut()) << "at " << to;
                       for (auto *icon : {w->cCommander.get(), w->cConsoleClearLog.get()}) {
                         const platform::Rect r = pt::ScreenRect(*icon);
                         EXPECT_LT(ink.last, r.Left - bar.Left)
                             << icon->Name() << " covers the title at " << to;
                       }
                     }});
  }
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// ---- The fixed windows' frames

bool Lists(const std::vector<std::string> &names, const std::string &name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The buttons drawn at the title bar's right end: the theme outlines each in a square, which the
// title's letters never close (a narrow window's title reaches its buttons). The window menu's
// square stands at the left end.
int TitleBarButtons(const platform::Picture &bar) {
  const int w = bar.Width(), h = bar.Height();
  // The bar's shading runs top to bottom: each row's ground is the colour most of it has.
  std::vector<platform::Color> ground;
  for (int y = 0; y < h; ++y) {
    std::map<uint32_t, int> counts;
    for (int x = 0; x < w; ++x)
      ++counts[bar.PixelAt(x, y).ToInteger()];
    ground.push_back(platform::Color::FromInteger(
        std::max_element(counts.begin(), counts.end(), [](auto &a, auto &b) {
          return a.second < b.second;
        })->first));
  }
  auto ink = [&](int x, int y) {
    const platform::Color a = bar.PixelAt(x, y), b = ground[y];
    return std::abs(a.Red - b.Red) + std::abs(a.Green - b.Green) + std::abs(a.Blue - b.Blue) > 60;
  };
  auto row = [&](int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x)
      if (!ink(x, y))
        return false;
    return true;
  };
  auto column = [&](int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      if (!ink(x, y))
        return false;
    return true;
  };
  constexpr int kSide = 8; // the smallest button side of a readable title bar
  std::set<int> lefts;
  for (int y = 0; y + kSide < h; ++y)
    for (int x0 = w / 2; x0 + kSide < w; ++x0) {
      if (lefts.count(x0) || !ink(x0, y) || ink(x0 - 1, y))
        continue;
      int x1 = x0;
      while (x1 + 1 < w && ink(x1 + 1, y))
        ++x1;
      if (x1 - x0 < kSide)
        continue;
      for (int y1 = y + kSide; y1 < h; ++y1)
        if (column(x0, y, y1) && column(x1, y, y1) && row(y1, x0, x1)) {
          lefts.insert(x0);
          break;
        }
    }
  return static_cast<int>(lefts.size());
}

// A press and release of the first button at a point of the screen, through the X server.
void PressAt(int x, int y) {
  pt::ScreenButton(x, y, true);
  pt::ScreenButton(x, y, false);
  pt::ProcessEvents();
}

struct FixedWindow {
  const char *what;
  const char *title;
  std::function<void()> open;
  // Checks of the window's own, once it shows.
  std::function<void(platform::DesktopWindow &)> check;
};

// The dependency window opens with the focus in its list, and Return and Escape press none of
// its buttons (Return opened the first tile's installer).
void NoButtonTakesReturnOrEscape(platform::DesktopWindow &window) {
  auto &tool = dynamic_cast<class winAppDependencyInstallationTool &>(window);
  EXPECT_TRUE(tool.lstVersions->HasFocus());
  const size_t shown = platform::DesktopWindow::WindowCount();
  for (const char *key : {"Return", "Escape"}) {
    pt::ScreenKey(key);
    pt::ProcessEvents();
    EXPECT_TRUE(window.Visible()) << key;
    EXPECT_EQ(platform::DesktopWindow::WindowCount(), shown) << key << " opened a window";
    EXPECT_EQ(ModalWindowsShown(), 1) << key;
  }
}

// Under openbox, each window made with a close box alone offers neither minimise nor maximise
// and draws the close box alone; asked to minimise by the window manager while modal, it and
// the main window below it stay on screen (minimised, nothing was left to click).
TEST(WindowDetailsSession, FixedWindowsShowTheirCloseBoxAloneAndStayWhenMinimised) {
  const std::vector<FixedWindow> windows = {
      {"the bug report window", "Bug Reporting & Feature Requests",
       [] { MainWindow()->HelpAboutFileBugReportFeatureRequest_Action(); }, {}},
      {"the dependency window", "Platforms Dependency Installation Tool",
       [] { MainWindow()->mnuPlatformDependencies_Action(); }, NoButtonTakesReturnOrEscape},
      // Floating windows that stand over no other window.
      {"the keyword help editor", "Help Generator", [] { ShowHelper(); }, {}},
      {"the minifier", "Minifier", [] { MainWindow()->ToolsMinifier_Action(); }, {}},
      {"the JavaScript commander", "JavaScript Commander", [] { ShowCommands(); }, {}},
      {"the colour grabber", "Color Grabber", [] { ShowColorGrabber(); }, {}},
  };
  std::unique_ptr<pt::WindowManager> manager;
  std::vector<Step> steps = {StartWindowManager(manager)};
  for (const FixedWindow &fixed : windows) {
    const std::string title = fixed.title;
    steps.push_back({"open " + std::string(fixed.what), {}, fixed.open});
    steps.push_back(
        {std::string(fixed.what) + " framed",
         [title] {
           auto w = ShownWindow(title);
           return w && pt::WindowFrame(*w).managed && pt::ShownByServer(*w) &&
                  !pt::AllowedActions(*w).empty();
         },
         [title, fixed] {
           auto w = ShownWindow(title);
           Drawn(*w);
           EXPECT_TRUE(pt::WaitUntil([&] { return pt::FocusedByWindowManager(*w); }))
               << title << " takes the focus as it opens";
           const auto actions = pt::AllowedActions(*w);
           EXPECT_TRUE(Lists(actions, "_NET_WM_ACTION_CLOSE")) << title;
           EXPECT_FALSE(Lists(actions, "_NET_WM_ACTION_MINIMIZE")) << title;
           EXPECT_FALSE(Lists(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ")) << title;
           auto bar = pt::TitleBarPixels(*w);
           ASSERT_TRUE(bar) << title;
           EXPECT_EQ(TitleBarButtons(*bar), 1) << title << ": the buttons the title bar shows";
           if (fixed.check)
             fixed.check(*w);
           // The main window takes the focus for a press, and the window takes it back for a
           // press inside it, off its title bar.
           PressAt(MainWindow()->Left() + 400, MainWindow()->Top() + 50);
           if (!w->IsModal()) {
             EXPECT_TRUE(pt::WaitUntil([] { return pt::FocusedByWindowManager(*MainWindow()); }))
                 << title;
           }
           PressAt(w->Left() + 3, w->Top() + w->Height() - 3);
           EXPECT_TRUE(pt::WaitUntil([&] { return pt::FocusedByWindowManager(*w); }))
               << title << " takes the focus back for a press inside it";
           ASSERT_TRUE(pt::MinimizeThroughWindowManager(*w)) << title;
           EXPECT_TRUE(pt::WaitUntil([&] { return pt::ShownByServer(*w); })) << title;
           EXPECT_TRUE(pt::ShownByServer(*MainWindow())) << title;
           EXPECT_TRUE(w->Visible());
           ASSERT_TRUE(pt::CloseThroughWindowManager(*w));
         }});
    steps.push_back({std::string(fixed.what) + " closed", [title] { return !ShownWindow(title); },
                     [] {
                       MainWindow()->BringToFront();
                       Drawn(*MainWindow());
                     }});
  }
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// The main window minimised by the window manager while a modal window stands over it comes
// back with it: the modal window's loop would wait for an answer nobody could give.
TEST(WindowDetailsSession, AMainWindowMinimisedUnderAModalWindowComesBack) {
  const std::string title = "Bug Reporting & Feature Requests";
  std::unique_ptr<pt::WindowManager> manager;
  std::vector<Step> steps = {
      StartWindowManager(manager),
      {"open the bug report window",
       {},
       [] { MainWindow()->HelpAboutFileBugReportFeatureRequest_Action(); }},
      {"the main window minimised",
       [title] {
         auto w = ShownWindow(title);
         return w && pt::WindowFrame(*w).managed && pt::ShownByServer(*w);
       },
       [title] {
         auto w = ShownWindow(title);
         ASSERT_TRUE(pt::MinimizeThroughWindowManager(*MainWindow()));
         EXPECT_TRUE(pt::WaitUntil(
             [&] { return pt::ShownByServer(*w) && pt::ShownByServer(*MainWindow()); }));
         ASSERT_TRUE(pt::CloseThroughWindowManager(*w));
       }},
      {"the bug report window closed", [title] { return !ShownWindow(title); }, {}},
  };
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// ---- Keys, presses and the pointer

// Tab in the keyword help editor's description moves on to the usage field, as the focus order
// says, instead of typing a tab into the description.
TEST(WindowDetailsSession, TabInTheKeywordDescriptionMovesOnToUsage) {
  const std::string title = "Help Generator";
  std::vector<Step> steps = {
      {"open the keyword help editor", {}, [] { ShowHelper(); }},
      {"the description typed and Tab pressed", [title] { return ShownWindow(title) != nullptr; },
       [title] {
         auto w = std::dynamic_pointer_cast<winHelper>(ShownWindow(title));
         ASSERT_TRUE(w);
         Drawn(*w);
         ClickMiddle(*w->tDescription);
         pt::ScreenType("abc");
         pt::ScreenKey("Tab");
         pt::ProcessEvents();
         EXPECT_EQ(w->tDescription->Text(), "abc");
         EXPECT_TRUE(w->tUsage->HasFocus());
         pt::ScreenType("u");
         EXPECT_EQ(w->tUsage->Text(), "u");
         w->Close();
       }},
      {"the keyword help editor closed", [title] { return !ShownWindow(title); }, {}},
  };
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// The app icon's file dialog, opened by a double click on the icon well, offers the pictures
// as one type, PNG and JPEG together: a JPEG chosen in it becomes the icon.
TEST(WindowDetailsSession, TheAppIconDialogOffersPngAndJpegTogether) {
  testing::TempFolder folder;
  const platform::FolderItem photo = folder.Child("photo.jpg");
  auto pic = platform::Picture::Create(41, 29, 32);
  pic->Graphics().SetDrawingColor(platform::Color(200, 40, 30));
  pic->Graphics().FillRectangle(0, 0, 41, 29);
  pic->Save(photo, platform::Picture::Formats::JPEG);
  std::vector<Step> steps = {
      ShowMainPage(1),
      {"the icon well double-clicked",
       [] { return pt::IsOnScreen(*MainWindow()->iIcon); },
       [photo] {
         pt::AnswerRealDialog("Open", photo.NativePath());
         pt::ScreenClick(*MainWindow()->iIcon, 20, 20, 2);
       }},
      {"the dialog answered", [] { return pt::RealDialogAnswered(); },
       [] {
         const std::string texts = pt::RealDialogTexts();
         size_t types = 0;
         for (size_t at = texts.find("File type: "); at != std::string::npos;
              at = texts.find("File type: ", at + 1))
           ++types;
         EXPECT_EQ(types, 1u) << texts;
         auto w = MainWindow();
         ASSERT_TRUE(pt::WaitUntil([&] { return w->AppIconFullSize->Image() != nullptr; }));
         EXPECT_EQ(w->AppIconFullSize->Image()->Width(), 41);
         EXPECT_EQ(w->AppIconFullSize->Image()->Height(), 29);
       }},
  };
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// The pointer over a web address in the code shows the pointing finger; over other code the
// I-beam, before and after.
TEST(WindowDetailsSession, TheCodeShowsTheFingerOverAWebAddress) {
  const std::string code = "<a>see https://example.com/page here</a>";
  std::vector<Step> steps = {
      {"the code typed",
       {},
       [code] {
         ASSERT_NO_FATAL_FAILURE(TypeCode(code));
         Drawn(*MainWindow());
       }},
      {"the pointer over the code", {}, [code] {
         auto w = MainWindow();
         auto &editor = *w->txtCode;
         auto pointAt = [&](const std::string &part) {
           double x = 0, y = 0;
           editor.XYAtCharPos(int64_t(code.find(part) + 2), 0, x, y);
           pt::ScreenPointerTo(editor, int(x) + 1, int(y) - 4);
           pt::ProcessEvents();
           return pt::ShownCursorName();
         };
         const std::string plain = pointAt("see");
         const std::string address = pointAt("example");
         const std::string after = pointAt("here");
         EXPECT_NE(address, plain) << "over the web address: " << address;
         EXPECT_TRUE(address == "pointer" || address == "hand2" || address == "hand1")
             << address;
         EXPECT_EQ(after, plain);
       }}};
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
}

// ---- The dark appearance

// In the dark appearance the code's selected text reads on the selection (it was the dark
// grey the adjusted white becomes, on the selection's blue), and a placeholder's label reads on
// its pale box in the native build page's config editor (it was the editor's pale text).
TEST(WindowDetailsSession, SelectedTextAndPlaceholderLabelsReadInTheDarkAppearance) {
  testing::InitRuntimeOnce();
  pt::PreferDarkTheme(true);
  ASSERT_TRUE(platform::IsDarkAppearance());
  const std::string code = "selected words here";
  std::vector<Step> steps = {
      {"the code typed and selected",
       {},
       [code] {
         ASSERT_NO_FATAL_FAILURE(TypeCode(code));
         auto w = MainWindow();
         pt::ScreenKey("a", "ctrl");
         Drawn(*w);
         auto &editor = *w->txtCode;
         double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
         editor.XYAtCharPos(0, 0, x0, y0);
         editor.XYAtCharPos(int64_t(code.size()), 0, x1, y1);
         auto shown = pt::ControlOnScreen(editor);
         ASSERT_TRUE(shown);
         const int rowHeight = int(editor.TextHeight());
         // Inside the selection's edges (the current line's rule runs under it).
         const platform::Rect row{int(x0) + 1, int(y0) - rowHeight + 3, int(x1 - x0) - 2,
                                  rowHeight - 6};
         const platform::Color fill = MostCommon(*shown, row);

         EXPECT_GE(BestContrast(*shown, row, fill), kReadable)
             << "the selected text on the selection " << fill.ToHTML();
       }},
      ShowMainPage(2),
      {"a placeholder typed into the config editor",
       [] { return pt::IsOnScreen(*MainWindow()->codeConfigEditor); },
       [] {
         auto w = MainWindow();
         auto &editor = *w->codeConfigEditor;
         ClickMiddle(editor);
         pt::ScreenKey("a", "ctrl");
         pt::ScreenType("<name>{#name#}</name>");
         pt::ScreenKey("Home", "ctrl");
         Drawn(*w);
         auto shown = pt::ControlOnScreen(editor);
         ASSERT_TRUE(shown);
         // The box: the pixels of its fill, which the editor keeps in either appearance.
         const platform::Color boxFill(0xE9, 0xEF, 0xFA);
         platform::Rect box{shown->Width(), shown->Height(), 0, 0};
         int right = -1, bottom = -1;
         for (int y = 0; y < shown->Height(); ++y)
           for (int x = 0; x < shown->Width(); ++x)
             if (pt::Near(boxFill, 8)(shown->PixelAt(x, y))) {
               box.Left = std::min(box.Left, x);
               box.Top = std::min(box.Top, y);
               right = std::max(right, x);
               bottom = std::max(bottom, y);
             }
         ASSERT_GE(right, 0) << "no placeholder box shows";
         box.Width = right - box.Left + 1;
         box.Height = bottom - box.Top + 1;
         // Its middle, where the label is (the rounded ends show the editor's ground).
         const platform::Rect label{box.Left + box.Height, box.Top + 2,
                                    box.Width - 2 * box.Height, box.Height - 4};
         ASSERT_GT(label.Width, 0);
         EXPECT_GE(BestContrast(*shown, label, MostCommon(*shown, label)), kReadable)
             << "the placeholder's label on its box";
       }},
  };
  EXPECT_TRUE(RunStudio(Then(NewProjectSteps(), steps)));
  pt::PreferDarkTheme(false);
}

} // namespace
