/*
 * Lays out a fixed-size modal box with a logo, four centred labels and one button, and hands out a
 * shared instance of it. The constructor fills the labels in English; the opening handler passes
 * the window through ChromeWindows::Localize and then puts the version and build date back behind
 * the words. The accessor makes a new window once the former one is closed, so the layout and the
 * opening run afresh for it.
 */
#include "chrome/winAbout.h"

#include "app/App.h"
#include "app/Pictures.h"
#include "chrome/ChromeWindows.h"
#include "platform/gui/ImageViewer.h"
#include "platform/gui/Label.h"
#include "platform/gui/PushButton.h"

namespace {
// Left 20 and width 360 leave 20 on either side of the 400-wide window, so centred text sits on
// the window's own middle. The label is already added to the window on return; the caller keeps
// the pointer for later changes.
std::shared_ptr<platform::Label> CentredLabel(platform::DesktopWindow &w, const char *name, int top,
                                              const std::string &text) {
  auto label = std::make_shared<platform::Label>();
  label->SetName(name);
  label->SetBounds(20, top, 360, 22);
  label->SetTextAlignment(platform::TextAlignments::Center);
  label->SetText(text);
  w.AddControl(label);
  return label;
}
} // namespace

winAbout::winAbout() {
  SetTitle("About Zentavo Studio");
  SetWidth(400);
  SetHeight(360);
  SetResizeable(false);
  SetType(Types::ModalDialog);
  SetPlacement(Placements::MainScreen);

  imgLogo = std::make_shared<platform::ImageViewer>();
  imgLogo->SetName("imgLogo");
  imgLogo->SetBounds(136, 16, 128, 128);
  imgLogo->SetImage(slogo128());
  AddControl(imgLogo);

  lblProduct = CentredLabel(*this, "lblProduct", 156, "Zentavo Studio");
  lblProduct->SetBold(true);
  lblProduct->SetFontSize(18);
  // The helper's height of 22 is meant for normal text; at 28 the larger type ends at 184, above
  // the version line at 192.
  lblProduct->SetHeight(28);
  lblVersion = CentredLabel(*this, "lblVersion", 192, "Version " + App().Version());
  lblBuilt = CentredLabel(*this, "lblBuilt", 216, "Built " + App().BuildDate().SQLDateTime());
  lblCopyright = CentredLabel(*this, "lblCopyright", 240, App().Copyright());

  cmdOK = std::make_shared<platform::PushButton>();
  cmdOK->SetName("cmdOK");
  cmdOK->SetBounds(155, 300, 90, 30);
  cmdOK->SetCaption("OK");
  cmdOK->SetDefault(true);
  cmdOK->SetCancel(true);
  AddControl(cmdOK);
  cmdOK->Pressed = [this] { Close(); };

  Opening = [this] {
    // The language applies to the words alone; the version and date follow, so a language file
    // never carries (or freezes) them.
    lblVersion->SetText("Version ");
    // Both labels go back to the bare word because the constructor has already appended the
    // values. If localising left "Version 3.1" as it was, the append below would make it "Version
    // 3.13.1".
    lblBuilt->SetText("Built ");
    KQLocalize = ChromeWindows::Localize(*this, "about");
    lblVersion->SetText(lblVersion->Text() + App().Version());
    lblBuilt->SetText(lblBuilt->Text() + App().BuildDate().SQLDateTime());
  };
}

std::shared_ptr<class winAbout> winAbout() {
  static std::shared_ptr<class winAbout> instance;
  if (!instance || instance->IsClosed())
    instance = std::make_shared<class winAbout>();
  return instance;
}
