#include "chrome/winSplash.h"

#include "app/App.h"
#include "app/Pictures.h"
#include "platform/gui/ImageViewer.h"
#include "platform/gui/Label.h"
#include "platform/sys/Runtime.h"

std::function<void(class winSplash &)> winSplash::Loader;

winSplash::winSplash() {
  SetTitle("Zentavo Studio");
  SetWidth(520);
  SetHeight(240);
  SetResizeable(false);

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
  lblStatus->SetBounds(176, 150, 320, 22);
  lblStatus->SetText("Loading...");
  AddControl(lblStatus);

  loadTimer_.SetEnabled(false);
  loadTimer_.SetPeriod(1000);
  loadTimer_.SetRunMode(platform::Timer::RunModes::Off);
  loadTimer_.Action = [this] { RunLoader(); };
  Opening = [this] {
    loadTimer_.SetEnabled(true);
    loadTimer_.SetRunMode(platform::Timer::RunModes::Single);
  };
  // Until the main window exists the splash is the studio: closing it ends the run.
  Closed = [] { platform::Runtime::Quit(0); };
}

void winSplash::SetStatus(const std::string &text) {
  lblStatus->SetText(text);
}

void winSplash::RunLoader() {
  if (loaderRan_)
    return;
  loaderRan_ = true;
  if (Loader)
    Loader(*this);
  else
    SetStatus("Ready");
}

std::shared_ptr<class winSplash> winSplash() {
  static std::shared_ptr<class winSplash> instance;
  // A closed window is gone: the next use makes a new one.
  if (!instance || instance->IsClosed()) {
    instance = std::make_shared<class winSplash>();
    instance->Show();
  }
  return instance;
}
