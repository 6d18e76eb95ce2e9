/*
 * Builds a modal dialog that sets two version numbers side by side and offers two ways out. The
 * constructor makes the layout and the button handlers; the version lines stay empty until the
 * window opens, when they are filled from App(). One button just closes the dialog, the other also
 * quits the application.
 */
#include "chrome/winUpdater.h"

#include "app/App.h"
#include "app/Pictures.h"
#include "chrome/ChromeWindows.h"
#include "platform/gui/ImageViewer.h"
#include "platform/gui/Label.h"
#include "platform/gui/PushButton.h"

winUpdater::winUpdater() {
  SetTitle("Update Available");
  SetWidth(580);
  SetHeight(220);
  SetResizeable(false);
  SetType(Types::ModalDialog);
  SetPlacement(Placements::ParentWindow);

  imgLogo = std::make_shared<platform::ImageViewer>();
  imgLogo->SetName("imgLogo");
  imgLogo->SetBounds(20, 20, 128, 128);
  imgLogo->SetImage(slogo128());
  AddControl(imgLogo);

  // Takes the member pointer by reference and fills it, so the label is both kept in the window's
  // field and added as a control. Left 168 plus width 392 ends at 560, which leaves a margin of
  // 20.
  auto label = [this](std::shared_ptr<platform::Label> &l, const char *name, int top) {
    l = std::make_shared<platform::Label>();
    l->SetName(name);
    l->SetBounds(168, top, 392, 22);
    AddControl(l);
  };
  label(lblTitle, "lblTitle", 30);
  lblTitle->SetText("A new version of Zentavo Studio is available.");
  lblTitle->SetBold(true);
  label(lblCurrent, "lblCurrent", 70);
  label(lblAvailable, "lblAvailable", 96);

  cmdContinue = std::make_shared<platform::PushButton>();
  cmdContinue->SetName("cmdContinue");
  cmdContinue->SetBounds(168, 168, 212, 30);
  cmdContinue->SetCaption("Continue to Zentavo Studio");
  cmdContinue->SetDefault(true);
  // Being both default and cancel, this button makes carrying on the answer to either key; leaving
  // the studio takes a deliberate press of the other one.
  cmdContinue->SetCancel(true);
  AddControl(cmdContinue);

  cmdExit = std::make_shared<platform::PushButton>();
  cmdExit->SetName("cmdExit");
  cmdExit->SetBounds(390, 168, 170, 30);
  cmdExit->SetCaption("Exit to Install Update");
  AddControl(cmdExit);

  cmdContinue->Pressed = [this] { Close(); };
  cmdExit->Pressed = [this] {
    // The flag goes up before the dialog closes, so code that resumes after the modal window
    // already sees the run as ending; the splash's Stopped() reads this flag. Quit comes last,
    // once the dialog is closed.
    App().SetQuitApp(true);
    Close();
    App().Quit(0);
  };
  Opening = [this] {
    KQLocalize = ChromeWindows::Localize(*this, "updater2");
    // The versions are facts, not texts to translate: set after the language is applied.
    lblCurrent->SetText(ChromeWindows::Text(KQLocalize, "CurrentVersion", "Current version: ") +
                        App().Version());
    lblAvailable->SetText(
        ChromeWindows::Text(KQLocalize, "AvailableVersion", "Available version: ") +
        App().UpdateVersion());
  };
}

// Makes a new window after the former one was closed, so the version lines are read again at the
// next opening.
std::shared_ptr<class winUpdater> winUpdater() {
  static std::shared_ptr<class winUpdater> instance;
  if (!instance || instance->IsClosed())
    instance = std::make_shared<class winUpdater>();
  return instance;
}
