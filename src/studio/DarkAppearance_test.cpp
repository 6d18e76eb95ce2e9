// The studio on a desktop in the dark appearance: every window a user meets from the first start,
// and the tool windows the main window opens, show each text readably on what it is drawn over.
#include "studio/StudioTestSupport.h"

#include <set>

#include "platform/gui/Appearance.h"
#include "platform/gui/ShownTexts.h"
#include "tools/winCommands.h"

namespace {

using namespace studio_testing;
namespace pt = platform::testing;

// Below this the text melts into its ground; black on the dark theme's grey is 1.7, the theme's
// pale text on white 1.2, while a text the theme draws itself is well above 5.
constexpr double kReadable = 3.0;

// Every text the window shows, checked against its ground (a text drawn as unavailable is left
// alone, as the theme dims it on purpose).
// withTexts: the window is known to show texts (a tool window may show none before it is used).
void ExpectReadable(platform::DesktopWindow &window, bool withTexts = true) {
  Drawn(window);
  const auto texts = pt::ShownTexts(window);
  EXPECT_TRUE(!withTexts || !texts.empty()) << window.Title();
  for (const auto &t : texts) {
    if (t.enabled) {
      EXPECT_GE(t.contrast, kReadable)
          << window.Title() << ": " << t.control->Name() << " \"" << t.text.substr(0, 40)
          << "\" drawn " << t.ink.ToHTML() << " on " << t.ground.ToHTML();
    }
  }
}

Step Readable(const std::string &title) {
  return {"the texts of " + title, [title] { return ShownWindow(title) != nullptr; },
          [title] { ExpectReadable(*ShownWindow(title)); }};
}

// A window that open() brings up: its texts are checked and it is closed.
std::vector<Step> OpenedWindow(const std::string &what, std::function<void()> open) {
  auto before = std::make_shared<std::set<platform::DesktopWindow *>>();
  auto opened = std::make_shared<std::shared_ptr<platform::DesktopWindow>>();
  return {
      {"open " + what,
       {},
       [=] {
         before->clear();
         for (auto &w : platform::DesktopWindow::Windows())
           if (w->Visible())
             before->insert(w.get());
         open();
       }},
      {"the " + what + " shown",
       [=] {
         for (auto &w : platform::DesktopWindow::Windows())
           if (w->Visible() && !before->count(w.get())) {
             *opened = w;
             return true;
           }
         return false;
       },
       [=] {
         ExpectReadable(**opened, false);
         (*opened)->Close();
       }},
      {"the " + what + " closed", [=] { return !(*opened)->Visible(); },
       [=] {
         opened->reset();
         MainWindow()->BringToFront();
         Drawn(*MainWindow());
       }},
  };
}

Step MainPageReadable(int page) {
  return {
      "the texts of main page " + std::to_string(page), {}, [] { ExpectReadable(*MainWindow()); }};
}

TEST(DarkAppearance, EveryWindowShowsItsTextsReadably) {
  testing::InitRuntimeOnce();
  // The desktop asks for the dark appearance before the studio starts, as a user's does.
  pt::PreferDarkTheme(true);
  ASSERT_TRUE(platform::IsDarkAppearance());
  std::vector<Step> start = NewProjectSteps();
  // Each window of the first start is checked as it comes, before the step that answers it.
  // The New View window's second page too, and back to its first, where the start goes on.
  const std::vector<Step> newView = {
      Readable("New View"),
      {"the templates page",
       {},
       [] {
         auto &views = *winNewViewInstance()->sView;
         pt::ScreenClick(views, views.Width() * 3 / 4, views.Height() / 2);
       }},
      {"the texts of the templates page", [] { return winNewViewInstance()->Width() == 653; },
       [] {
         auto view = winNewViewInstance();
         ExpectReadable(*view);
         pt::ScreenClick(*view->sView, view->sView->Width() / 4, view->sView->Height() / 2);
       }},
      {"the basic page again", [] { return winNewViewInstance()->Width() == 548; }, {}},
  };
  start.insert(start.begin() + 2, newView.begin(), newView.end());
  start.insert(start.begin() + 1, Readable("Welcome to Zentavo Studio"));
  start.insert(start.begin(), Readable("Choose a Language"));
  std::vector<Step> steps = {
      MainPageReadable(0),
      ShowMainPage(1),
      {"the service worker switched on",
       {},
       [] {
         auto w = MainWindow();
         ClickMiddle(*w->chkServiceWorker);
         EXPECT_TRUE(w->chkServiceWorker->Value());
         Drawn(*w);
       }},
      MainPageReadable(1),
      ShowMainPage(2),
      MainPageReadable(2),
  };
  steps = Then(steps, OpenedWindow("custom plug-in dialog",
                                   [] { ClickMiddle(*MainWindow()->pbAddCustomPlugin); }));
  steps = Then(steps, {{"the designer page", {}, [] {
                          auto w = MainWindow();
                          ClickMiddle(*w->cSaveAppAsSingleInterface3);
                          EXPECT_EQ(w->TabPanel2->SelectedPanelIndex(), 0);
                          Drawn(*w);
                        }}});
  // The menu commands' windows (and the console's commander), opened by the commands the menu
  // items run: what is checked is the window they bring up.
  const std::pair<const char *, std::function<void()>> commands[] = {
      {"JavaScript commander", [] { ShowCommands(); }},
      {"localiser", [] { MainWindow()->ToolsLanguageLocalizer_Action(); }},
      {"version tracking", [] { MainWindow()->ToolsVersionTracking_Action(); }},
      {"platform dependencies", [] { MainWindow()->mnuPlatformDependencies_Action(); }},
      {"find window", [] { MainWindow()->EditFindReplace_Action(); }},
      {"minifier", [] { MainWindow()->ToolsMinifier_Action(); }},
      {"minifier and obfuscator",
       [] { MainWindow()->ToolsCSSMiniferJavaScriptObfuscator_Action(); }},
      {"key store window", [] { MainWindow()->ToolsGenerateAndroidKeyStore_Action(); }},
      {"bug report window", [] { MainWindow()->HelpAboutFileBugReportFeatureRequest_Action(); }},
      {"about window", [] { MainWindow()->AboutMenu_Action(); }},
  };
  for (const auto &[what, command] : commands)
    steps = Then(steps, OpenedWindow(what, command));
  EXPECT_TRUE(RunStudio(Then(start, steps)));
  pt::PreferDarkTheme(false);
}

} // namespace
