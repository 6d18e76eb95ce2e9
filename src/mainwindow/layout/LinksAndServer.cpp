// The last construction batch: the other ten reference links of the placard, the grey cover of
// the views side panel, the development server's pop-over (made above the window's top edge; its
// opening brings it in), the server itself and the colour pickers of the colour tool and of the
// settings page.
#include "app/Pictures.h"
#include "mainwindow/layout/LayoutSupport.h"
#include "mainwindow/layout/PictureButtons.h"
#include "mainwindow/shell/WindowMember.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/DesktopColorPicker.h"
#include "platform/gui/Label.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/Separator.h"
#include "preview/DevServerControls.h"
#include "preview/HTTPServer.h"

using mainwindow_layout::Hex;
using mainwindow_layout::Make;
using mainwindow_layout::PictureButton;
using namespace platform;

namespace {

std::shared_ptr<Canvas> Link(winMain &w, const char *name, int left, int top, int tab,
                             std::shared_ptr<Picture> picture, const char *tooltip) {
  return PictureButton(w, name, w.Placard1, left, top, 20, 20, "LT", tab, std::move(picture),
                       tooltip);
}

std::shared_ptr<Label> PopoverLabel(winMain &w, const char *name,
                                    const std::shared_ptr<DesktopUIControl> &parent, int page,
                                    int left, int top, int width, int height, int tab,
                                    const std::string &text) {
  auto l = Make<Label>(w, name, parent, page, left, top, width, height, "LT", tab);
  l->SetTextColor(Hex(0x000000));
  l->SetText(text);
  l->SetFontName("System");
  l->SetTextAlignment(TextAlignments::Center);
  return l;
}

std::shared_ptr<WindowMember<DesktopColorPicker>> Picker(winMain &w) {
  auto p = std::make_shared<WindowMember<DesktopColorPicker>>();
  p->SetHasAlpha(true);
  // Its chooser belongs to the main window.
  p->SetOwnerWindow(&w);
  return p;
}

} // namespace

void winMain::CreateControls8() {
  CreateLinks();
  CreateServerPopover();
  CreateServerAndPickers();
  WireToolbarAndServer();
}

void winMain::CreateLinks() {
  cWeb3JS = Link(*this, "cWeb3JS", 367, 31, 2, web320(), "Web3.JS Ethereum API");
  cMozillaAPI1 =
      Link(*this, "cMozillaAPI1", 335, 31, 3, serviceworkercookbook20(), "Service Worker Cookbook");
  cChromeAPIs = Link(*this, "cChromeAPIs", 303, 31, 4, chrome20(), "Chrome APIs");
  cFontAwesome =
      Link(*this, "cFontAwesome", 431, 31, 5, font_awesome_logo20(), "FontAwesome Icon Library");
  cPayPalAPI = Link(*this, "cPayPalAPI", 431, 9, 6, Paypal20(), "PayPal API");
  cPiNetworkDevAppSandbox =
      Link(*this, "cPiNetworkDevAppSandbox", 399, 9, 7, PIdocs20(), "Pi Network Developer Portal");
  cCNDJSLibraries =
      Link(*this, "cCNDJSLibraries", 367, 9, 8, cdnjs20(), "CDNJS JavaScript Libraries");
  cCNDJSLibraries->SetEnabled(false);
  cMozillaAPI = Link(*this, "cMozillaAPI", 335, 9, 9, mozilla20(), "Mozilla APIs");
  cRegEXr = Link(*this, "cRegEXr", 303, 9, 10, regexr20(), "Regex Tool");
  cOnsenAPI = Link(*this, "cOnsenAPI", 271, 9, 11, onsen20(), "Onsen API Reference");
  auto picker = Picker(*this);
  ColorPicker1 = picker;
  RegisterMember("ColorPicker1", picker);

  Rectangle1 = Make<Rectangle>(*this, "Rectangle1", nullptr, 0, 1279, 60, 239, 830, "TRB", 61);
  Rectangle1->SetBorderColor(Hex(0x000000));
  Rectangle1->SetFillColor(Hex(0x646464));
  Rectangle1->SetBorderThickness(1);
  Rectangle1->SetCornerSize(0);
  Rectangle1->SetVisible(false);
  Rectangle1->SetEnabled(false);
}

void winMain::CreateServerPopover() {
  ppServer = Make<Rectangle>(*this, "ppServer", nullptr, 0, 1113, -244, 326, 109, "TR", 59);
  ppServer->SetBorderColor(Hex(0x000000));
  ppServer->SetFillColor(Hex(0x000000));
  ppServer->SetBorderThickness(1);
  ppServer->SetCornerSize(0);
  ppServer->SetVisible(false);
  SimActBar8 = Make<Canvas>(*this, "SimActBar8", ppServer, 0, 1113, -244, 326, 55, "", 0, true);
  Canvas5 = PictureButton(*this, "Canvas5", SimActBar8, 1125, -238, 48, 48, "LT", 0,
                          serversettings48(), "Development Server Configuration");
  cStartStop = PictureButton(*this, "cStartStop", SimActBar8, 1378, -238, 48, 48, "TR", 2,
                             Starticon48(), "Start/Stop Local Development Server");
  Separator3 =
      mainwindow_layout::ToolbarSeparator(*this, "Separator3", SimActBar8, 1363, -238, "TR", 3);
  lblStatus =
      PopoverLabel(*this, "lblStatus", SimActBar8, 0, 1185, -224, 176, 20, 4, "Server Stopped.");
  ServerPanel = Make<PagePanel>(*this, "ServerPanel", ppServer, 0, 1116, -188, 318, 44, "LTRB", 1);
  ServerPanel->SetPanelCount(2);
  ServerPanel->SetSelectedPanelIndex(0);
  // The loopback name: browsers treat it as a secure origin, so the served app's service worker
  // registers over plain http.
  ServerURL = PopoverLabel(*this, "ServerURL", ServerPanel, 1, 1137, -168, 286, 25, 1,
                           DevServerControls::ServerAddress("", true));
  ServerURL->SetFontSize(14);
  ServerURL->SetBold(true);
  ServerURL->SetUnderline(true);
  // Enabled, unlike the framework's disabled label, which still took the press that publishes
  // and opens the browser: the toolkit delivers none to a disabled label. Its text stays black.
  lblDevServerAccessibility =
      PopoverLabel(*this, "lblDevServerAccessibility", ServerPanel, 1, 1116, -184, 318, 23, 5,
                   "The development server is accessible at:");
  lblDevServerAccessibility->SetMultiline(true);
}

void winMain::CreateServerAndPickers() {
  // Made with its port and limits; it listens only once the pop-over starts it.
  auto server = std::make_shared<WindowMember<HTTPServer>>();
  BuiltInServer = server;
  RegisterMember("BuiltInServer", server);
  BuiltInServer->SetPort(8090);
  BuiltInServer->SetMaximumSocketsConnected(30);
  BuiltInServer->SetMinimumSocketsAvailable(2);
  const std::pair<const char *, std::shared_ptr<DesktopColorPicker> *> pickers[] = {
      {"ThemeSettingColorPicker", &ThemeSettingColorPicker},
      {"BackgroundSettingColorPicker", &BackgroundSettingColorPicker},
      {"TitleSettingColorPicker", &TitleSettingColorPicker}};
  for (auto [name, field] : pickers) {
    auto p = Picker(*this);
    *field = p;
    RegisterMember(name, p);
  }
}

void winMain::RegisterMember(const std::string &name, std::shared_ptr<WindowMemberBase> member) {
  members_[name] = std::move(member);
}
