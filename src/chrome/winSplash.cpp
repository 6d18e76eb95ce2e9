/*
 * Drives start-up from a splash window as a chain of ten steps, with the work itself supplied
 * through the SplashLoader hooks. Opening the window leads to RunLoader once it is on screen;
 * RunStep does one step and queues the next as an idle call, and the last step calls Finish, which
 * swaps the splash for the main window. The update check starts in step 1 and runs beside the
 * chain, so its answer and the main window may arrive in either order; OfferUpdate is called from
 * both sides and acts when both are there.
 */
#include "chrome/winSplash.h"

#include <cstdlib>

#include "app/App.h"
#include "app/Pictures.h"
#include "app/VersionCompare.h"
#include "chrome/ChromeWindows.h"
#include "chrome/QuitPath.h"
#include "chrome/SplashLoader.h"
#include "chrome/UniversalAppTray.h"
#include "chrome/winUpdater.h"
#include "localization/KQLocalization.h"
#include "platform/gui/ImageViewer.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/WindowOnScreen.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Shell.h"

using platform::Runtime;

std::function<void(class winSplash &)> winSplash::Loader;
// This and the time-out are copied into Update at step 1, so a later change does not reach a check
// already started.
std::string winSplash::UpdateCAFile;
int winSplash::UpdateTimeoutSeconds = 10;

namespace {
constexpr int kSteps = 10;

// Hands an exception to the runtime's handler and returns normally, so one failing piece of
// loading does not break the chain. If the handler asks to quit, Stopped() ends the chain at the
// next step.
template <class F> void Guarded(F &&f) {
  try {
    f();
  } catch (...) {
    Runtime::HandleUnhandledException(std::current_exception());
  }
}
// An unset hook is skipped without a word, so a program may supply just the parts it has.
template <class F> void Call(const F &hook) {
  if (hook)
    Guarded([&] { hook(); });
}
} // namespace

winSplash::winSplash() {
  SetTitle("Zentavo Studio");
  SetWidth(520);
  SetHeight(240);
  SetResizeable(false);
  SetPlacement(Placements::MainScreen);

  imgLogo = std::make_shared<platform::ImageViewer>();
  imgLogo->SetName("imgLogo");
  imgLogo->SetBounds(24, 56, 128, 128);
  imgLogo->SetImage(slogo128());
  AddControl(imgLogo);

  lblProduct = std::make_shared<platform::Label>();
  lblProduct->SetName("lblProduct");
  lblProduct->SetBounds(176, 70, 320, 36);
  lblProduct->SetText("Zentavo Studio");
  lblProduct->SetBold(true);
  lblProduct->SetFontSize(24);
  AddControl(lblProduct);

  lblVersion = std::make_shared<platform::Label>();
  lblVersion->SetName("lblVersion");
  lblVersion->SetBounds(176, 110, 320, 22);
  lblVersion->SetText("Version " + App().Version());
  AddControl(lblVersion);

  lblStatus = std::make_shared<platform::Label>();
  lblStatus->SetName("lblStatus");
  lblStatus->SetBounds(176, 146, 320, 22);
  lblStatus->SetText("Loading...");
  AddControl(lblStatus);

  pbLoading = std::make_shared<platform::ProgressBar>();
  pbLoading->SetName("pbLoading");
  pbLoading->SetBounds(176, 176, 320, 14);
  pbLoading->SetMaximumValue(kSteps);
  pbLoading->SetValue(0);
  AddControl(pbLoading);

  Opening = [this] {
    // The language applies to the word alone; the version follows, so a language file never
    // carries (or freezes) it.
    lblVersion->SetText("Version ");
    KQLocalize = ChromeWindows::Localize(*this, "splash");
    lblVersion->SetText(lblVersion->Text() + App().Version());
    // Loading starts once the splash is drawn, so the user sees it at once.
    std::weak_ptr<platform::DesktopWindow> weak = shared_from_this();
    // The weak pointer lets the callback wait without keeping the window alive. shared_from_this
    // works here because opening comes after make_shared has finished; in the constructor itself
    // it would fail.
    platform::WhenOnScreen(*this, [weak] {
      if (auto self = std::dynamic_pointer_cast<class winSplash>(weak.lock()))
        if (!self->IsClosed())
          self->RunLoader();
    });
  };
  // Until the main window is there the splash is the studio: closing it ends the run.
  Closed = [this] {
    // Finish sets loaderDone_ before it hides the splash, and RunLoader sets it after a
    // replacement loader; from then on closing this window no longer quits.
    if (!loaderDone_)
      Runtime::Quit(0);
  };
}

winSplash::~winSplash() = default;

void winSplash::SetStatus(const std::string &text) {
  lblStatus->SetText(text);
}

// Asked at the start of a step and before an update offer. A step already queued when the run
// begins to end therefore returns at once and queues no other.
bool winSplash::Stopped() const {
  return IsClosed() || App().QuitApp() || QuitPath::InProgress() || Runtime::QuitRequested();
}

void winSplash::RunLoader() {
  // A second call would start a second chain of steps beside the first.
  if (loaderRan_)
    return;
  loaderRan_ = true;
  if (Loader) {
    Loader(*this);
    loaderDone_ = true;
    return;
  }
  RunStep(1);
}

std::string winSplash::StepText(int step) const {
  // Each key stands whole in the code, where the language files' generator finds it.
  switch (step) {
  case 1:
    return ChromeWindows::Text(KQLocalize, "SplashStep1", "Checking for updates...");
  case 2:
    return ChromeWindows::Text(KQLocalize, "SplashStep2", "Opening the main window...");
  case 3:
    return ChromeWindows::Text(KQLocalize, "SplashStep3", "Loading the filters...");
  case 4:
    return ChromeWindows::Text(KQLocalize, "SplashStep4", "Preparing the views...");
  case 5:
    return ChromeWindows::Text(KQLocalize, "SplashStep5", "Preparing the shell...");
  case 6:
    return ChromeWindows::Text(KQLocalize, "SplashStep6", "Starting version tracking...");
  case 7:
    return ChromeWindows::Text(KQLocalize, "SplashStep7", "Setting up the editor...");
  case 8:
    return ChromeWindows::Text(KQLocalize, "SplashStep8", "Loading the word list...");
  case 9:
    return ChromeWindows::Text(KQLocalize, "SplashStep9", "Loading the resources...");
  default:
    return ChromeWindows::Text(KQLocalize, "SplashStep10", "Opening Zentavo Studio...");
  }
}

void winSplash::RunStep(int step) {
  if (Stopped())
    return;
  step_ = step;
  SetStatus(StepText(step));
  // The bar counts finished steps: during step 4 it stands at 3 of 10. Step 10 fills it itself.
  pbLoading->SetValue(step - 1);
  const double started = Runtime::MonotonicMs();
  SplashLoader::Hooks &hooks = SplashLoader::Steps();

  switch (step) {
  case 1: {
    Update.TimeoutSeconds = UpdateTimeoutSeconds;
    Update.CAFile = UpdateCAFile;
    // Set before Start, so that even an immediate answer finds its handler. The outcome passed in
    // is ignored because OfferUpdate reads it from Update.Result(), whichever side calls it.
    Update.Finished = [this](SplashUpdateCheck::Outcome) { OfferUpdate(); };
    Guarded([&] { Update.Start(App(), VersionCompare::UpdateServerURL(App().FrameworkPath())); });
    break;
  }
  case 2:
    // Without its main window the studio has nothing to run.
    try {
      if (hooks.MakeMainWindow)
        hooks.MakeMainWindow();
    } catch (...) {
      // Unlike the guarded steps, a failure here ends the run with code 1, unless the handler has
      // already asked to quit. The return leaves the chain without queueing step 3. A hook that is
      // merely unset is no failure here; Finish deals with the absent window.
      Runtime::HandleUnhandledException(std::current_exception());
      if (!Runtime::QuitRequested())
        Runtime::Quit(1);
      return;
    }
    break;
  case 3:
    Call(hooks.LoadFilters);
    break;
  case 4:
    Call(hooks.NewUserViews);
    break;
  case 5:
    Guarded([&] {
      auto shell = std::make_shared<platform::Shell>();
      shell->SetMode(platform::ExecuteMode::Interactive);
      // getenv gives null when PATH is unset, and a string must not be built from null, hence the
      // empty text below.
      const char *path = std::getenv("PATH");
      shell->SetEnvironment("PATH", SplashLoader::InteractiveShellPath(path ? path : ""));
      // Registered before the hook is called, so the shell is tied to the quit even if no hook
      // takes it or the hook throws.
      QuitPath::EndOnQuit(shell);
      if (hooks.SetInteractiveShell)
        hooks.SetInteractiveShell(shell);
    });
    break;
  case 6:
    Call(hooks.StartVersions);
    break;
  case 7:
    Call(hooks.SetUpEditors);
    break;
  case 8:
    Guarded([&] {
      auto trie = SplashLoader::MakeAutoComplete(hooks.BuiltInWords ? hooks.BuiltInWords() : "");
      if (hooks.SetAutoComplete)
        hooks.SetAutoComplete(trie);
    });
    break;
  case 9:
    // Pointers spare copying the hooks into the list. Each one goes through Call separately, so an
    // exception in one does not skip those after it.
    for (auto *hook : {&hooks.LoadCSSRules, &hooks.LoadControls, &hooks.LoadUserControls,
                       &hooks.LoadLibraries, &hooks.LoadUserColors, &hooks.LoadViewTypes})
      Call(*hook);
    break;
  case 10:
    pbLoading->SetValue(kSteps);
    Finish();
    break;
  }
  // The time covers this call alone: for step 1 that is starting the update check, not waiting for
  // its answer.
  if (SplashLoader::StepTimed)
    SplashLoader::StepTimed(step, Runtime::MonotonicMs() - started);
  if (step < kSteps) {
    // Below the toolkit's redraw, so the splash can show each step as it comes.
    std::weak_ptr<platform::DesktopWindow> weak = shared_from_this();
    // Queued after the step's work is done, so two steps do not overlap and the event loop gets a
    // turn between them.
    Runtime::IdleAdd(
        [weak, step] {
          if (auto self = std::dynamic_pointer_cast<class winSplash>(weak.lock()))
            self->RunStep(step + 1);
          return false;
        },
        Runtime::PriorityDefaultIdle);
  }
}

void winSplash::Finish() {
  SplashLoader::Hooks &hooks = SplashLoader::Steps();
  auto main = hooks.MainWindow ? hooks.MainWindow() : nullptr;
  // Without a main window the splash stays the studio (and closing it ends the run).
  if (!main) {
    SetStatus("Ready");
    return;
  }
  // Must come before Hide and Show, so that the splash no longer counts as the studio once the
  // main window takes over.
  loaderDone_ = true;
  Hide();
  main->Show();
  QuitPath::AdoptMainWindow(main);
  // The tray's callbacks outlast this method; a weak pointer keeps them from holding a closed main
  // window alive.
  std::weak_ptr<platform::DesktopWindow> weakMain = main;
  UniversalAppTray::ShowMainWindow = [weakMain] {
    if (auto m = weakMain.lock())
      m->SetVisible(true);
  };
  UniversalAppTray::QuitApplication = [] {
    // The hooks are looked up when the user quits, not now, and SetCanQuit runs before Quit so
    // that its effect is in place when quitting begins.
    if (auto &setCanQuit = SplashLoader::Steps().SetCanQuit)
      setCanQuit();
    App().Quit(0);
  };
  std::weak_ptr<platform::DesktopWindow> weak = shared_from_this();
  platform::WhenOnScreen(*main, [weak, weakMain] {
    auto self = std::dynamic_pointer_cast<class winSplash>(weak.lock());
    auto m = weakMain.lock();
    if (!self || !m || m->IsClosed())
      return;
    self->mainOnScreen_ = true;
    Call(SplashLoader::Steps().MainWindowOnScreen);
    if (auto &welcome = SplashLoader::Steps().ShowWelcome)
      welcome(*m);
    else
      m->BringToFront();
    self->OfferUpdate();
  });
}

// If the check is done during step 3, that call returns here because mainOnScreen_ is still false,
// and the call made once the main window is on screen gets through. If the check is slower, its
// own Finished call does.
void winSplash::OfferUpdate() {
  // The answer waits for the filled main window, and the main window for nothing.
  if (!mainOnScreen_ || !Update.IsDone() || offered_ || Stopped())
    return;
  auto main = QuitPath::MainWindow();
  if (!main)
    return;
  // Set before the dialog opens, so a call that arrives while it is up returns at the top. The
  // return above leaves it false, so a missing main window does not use up the offer.
  offered_ = true;
  switch (Update.Result()) {
  case SplashUpdateCheck::Outcome::Newer:
    winUpdater()->ShowModal(*main);
    break;
  case SplashUpdateCheck::Outcome::Unreachable:
    platform::MessageBox(ChromeWindows::Text(KQLocalize, "InternetRequired",
                                             "Zentavo Studio could not reach its update server."));
    break;
  default:
    break;
  }
}

std::shared_ptr<class winSplash> winSplash() {
  static std::shared_ptr<class winSplash> instance;
  // A closed window is gone: the next use makes a new one.
  if (!instance || instance->IsClosed()) {
    instance = std::make_shared<class winSplash>();
    // The pointer is stored before Show, so code run by the opening that calls winSplash() gets
    // this window and does not make a second.
    instance->Show();
  }
  return instance;
}
