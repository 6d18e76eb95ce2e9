/*
 * Shows a short modal notice and ends the run from a timer. Opening the window localises it,
 * places it and starts the timer, whose action does the shutting down. ExitCode is read when that
 * action runs, so it has to be set before the period is over.
 */
#include "chrome/winClosing.h"

#include "chrome/ChromeWindows.h"
#include "chrome/QuitPath.h"
#include "chrome/UniversalAppTray.h"
#include "platform/gui/Label.h"

winClosing::winClosing() {
  SetTitle("Zentavo Studio");
  SetWidth(420);
  SetHeight(90);
  SetResizeable(false);
  SetHasCloseButton(false);
  SetType(Types::ModalDialog);

  lblClosing = std::make_shared<platform::Label>();
  lblClosing->SetName("lblClosing");
  lblClosing->SetBounds(20, 30, 380, 28);
  lblClosing->SetTextAlignment(platform::TextAlignments::Center);
  lblClosing->SetFontSize(16);
  lblClosing->SetText("Zentavo Studio is closing...");
  AddControl(lblClosing);

  // Off until the window opens: the accessor can make the window well before it is shown, and the
  // period should count from the showing.
  tmrClose.SetRunMode(platform::Timer::RunModes::Off);
  tmrClose.SetPeriod(kShowMilliseconds);
  tmrClose.Action = [this] { tmrClose_Action(); };

  Opening = [this] {
    KQLocalize = ChromeWindows::Localize(*this, "closing");
    const platform::Rect screen = MainScreenArea();
    // On a 1920 by 1080 screen at the origin this gives left (1920 - 420) / 2 = 750 and top (1080
    // - 90) / 3 = 330, so the window sits above the middle. Adding the screen's own Left and Top
    // keeps this right when its area does not begin at zero.
    SetLeft(screen.Left + (screen.Width - Width()) / 2);
    SetTop(screen.Top + (screen.Height - Height()) / 3);
    tmrClose.SetRunMode(platform::Timer::RunModes::Single);
  };
}

void winClosing::tmrClose_Action() {
  tmrClose.SetRunMode(platform::Timer::RunModes::Off);
  UniversalAppTray::CloseAppTray();
  // Whether the window agrees or not, the run ends now.
  Close();
  // ExitCode is still readable after Close because the accessor's static pointer holds the window.
  QuitPath::EndRun(ExitCode);
}

std::shared_ptr<class winClosing> winClosing() {
  static std::shared_ptr<class winClosing> instance;
  if (!instance || instance->IsClosed())
    instance = std::make_shared<class winClosing>();
  return instance;
}
