// What the status bar, its console and maintenance switches, the reference library, the build-shell
// watch and the server pop-over do by themselves, once the layout has made them.
#include <array>

#include "app/App.h"
#include "app/QuendorSettings.h"
#include "mainwindow/shell/winMain.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/DisclosureTriangle.h"
#include "platform/gui/Label.h"
#include "platform/gui/MouseCursor.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/TextArea.h"
#include "platform/io/FolderItem.h"
#include "platform/sys/DesktopAppearance.h"
#include "platform/sys/Runtime.h"
#include "preview/DevServerControls.h"
#include "preview/HTTPServer.h"
#include "preview/PreviewLinks.h"

namespace {

struct LinkAddress {
  const char *name, *address;
};

// The documentation each link's tooltip names.
constexpr std::array<LinkAddress, 12> kLinkAddresses{{
    {"cOnsenAPI", "https://onsen.io/v2/api/js/"},
    {"cRegEXr", "https://regexr.com/"},
    {"cMozillaAPI", "https://developer.mozilla.org/en-US/docs/Web/API"},
    {"cCNDJSLibraries", "https://cdnjs.com/libraries"},
    {"cPiNetworkDevAppSandbox", "https://github.com/pi-apps/pi-platform-docs"},
    {"cPayPalAPI", "https://developer.paypal.com/docs/checkout/"},
    {"cStripeAPI", "https://stripe.com/docs/js"},
    {"cChromeAPIs", "https://chromestatus.com/samples"},
    {"cMozillaAPI1", "https://github.com/mdn/serviceworker-cookbook"},
    {"cWeb3JS", "https://web3js.readthedocs.io/en/v1.3.0/"},
    {"cStellarAPI", "https://developers.stellar.org/api/introduction/"},
    {"cFontAwesome", "https://fontawesome.com/icons"},
}};

constexpr const char *kLinksSection = "ReferenceLinks";

// The data folder of the running studio; none while no application object is registered.
platform::FolderItem DataFolder() {
  try {
    return App().FrameworkPath();
  } catch (const platform::RuntimeException &) {
    return {};
  }
}

} // namespace

void winMain::SetStatus(const std::string &text, int percent) {
  pProgress->SetValue(percent);
  pProgress->SetVisible(percent != 0);
  lStatus->SetText(text);
  // Repaints the line and the bar while the caller's long operation goes on. A cleared line
  // waits for the next frame: every key typed in the editor marks the project changed, which
  // clears it, and a loop run there handled the keys that came next before this one, so fast
  // typing came out in the wrong order.
  if (percent != 0 || !text.empty())
    platform::Runtime::DoEvents();
}

void winMain::ShellTimer_Action() {
  // The tick comes before any shell exists (from construction on): then it has nothing to watch.
  if (ShellWatch)
    ShellWatch();
}

std::string winMain::ReferenceLinkAddress(const platform::FolderItem &dataFolder,
                                          const std::string &linkName) {
  std::string shipped;
  for (const auto &link : kLinkAddresses)
    if (linkName == link.name)
      shipped = link.address;
  if (dataFolder.IsEmpty())
    return shipped;
  QuendorSettings settings(dataFolder.Child(std::string(App::kSettingsFileName)));
  settings.Load();
  std::string chosen = platform::Trim(settings.Get(kLinksSection, linkName, ""));
  return chosen.empty() ? shipped : chosen;
}

void winMain::OpenReferenceLink(const std::string &linkName,
                                const platform::FolderItem &dataFolder) {
  const std::string address = ReferenceLinkAddress(dataFolder, linkName);
  // A setting could name a file or another program's scheme: only web pages leave the studio.
  const std::string scheme = AddressScheme(address);
  if (platform::EqualsCI(scheme, "http") || platform::EqualsCI(scheme, "https"))
    OpenWithDesktop(address);
}

void winMain::WireToolbarAndServer() {
  // The status bar's console switch: the console text, its bar and the capture option come and
  // go together, and the editor ends at the bar's top while they show (at the CSS pad's top, or
  // the page's foot, while they do not).
  bDebug->SetMouseCursor(platform::MouseCursors::FingerPointer);
  bDebug->MouseDown = [this](int, int) {
    const bool show = !consoledebugbar->Visible();
    int bottom = TabPanel2->Top() + TabPanel2->Height();
    if (show)
      bottom = consoledebugbar->Top();
    else if (cssHelperPad->Visible())
      bottom = cssHelperPad->Top();
    cEditorHolder->SetHeight(bottom - cEditorHolder->Top());
    for (const auto &c : std::initializer_list<std::shared_ptr<platform::DesktopUIControl>>{
             txtDebug, consoledebugbar, chkCaptureJavaScriptErrorsWarnings})
      c->SetVisible(show);
    return false;
  };
  // The maintenance switch shows only in the studio's maintenance mode, and leads to page 4.
  bAdminInterface->Opening = [this] {
    bool maintenance = false;
    try {
      maintenance = App().DebugApplication();
    } catch (const platform::RuntimeException &) {
      // No application object (a window made on its own): no maintenance mode.
    }
    if (maintenance) {
      bAdminInterface->SetVisible(true);
      bAdminInterface->SetMouseCursor(platform::MouseCursors::FingerPointer);
    }
  };
  bAdminInterface->MouseDown = [this](int, int) {
    TabPanel2->SetSelectedPanelIndex(3);
    return false;
  };

  // The reference library: the triangle opens the placard; leaving the placard closes both.
  DisclosureTriangle1->Pressed = [this] { Placard1->SetVisible(DisclosureTriangle1->Value()); };
  Placard1->MouseExit = [this] {
    Placard1->SetVisible(false);
    DisclosureTriangle1->SetValue(false);
    Placard1->Refresh();
  };
  // The placard keeps the fill it got when the window opened.
  Placard1->Opening = [this] {
    if (platform::IsDarkAppearance())
      Placard1->SetFillColor(platform::Color(80, 80, 80));
  };
  for (const auto &link :
       {cOnsenAPI, cRegEXr, cMozillaAPI, cCNDJSLibraries, cPiNetworkDevAppSandbox, cPayPalAPI,
        cStripeAPI, cChromeAPIs, cMozillaAPI1, cWeb3JS, cStellarAPI, cFontAwesome}) {
    link->SetMouseCursor(platform::MouseCursors::FingerPointer);
    std::string name = link->Name();
    link->MouseDown = [this, name](int, int) {
      OpenReferenceLink(name, DataFolder());
      return false;
    };
  }

  DevServerControls::Controls c;
  c.cServerState = cServerState;
  c.ppServer = ppServer;
  c.SimActBar8 = SimActBar8;
  c.Canvas5 = Canvas5;
  c.lblStatus = lblStatus;
  c.Separator3 = Separator3;
  c.cStartStop = cStartStop;
  c.ServerPanel = ServerPanel;
  c.lblDevServerAccessibility = lblDevServerAccessibility;
  c.ServerURL = ServerURL;
  c.cLoadFromLocalServer = cLoadFromLocalServer;
  c.cLoadFromLocalServerApple = cLoadFromLocalServerApple;
  c.cLoadFromLocalServerAndroid = cLoadFromLocalServerAndroid;
  c.Separator7 = Separator7;
  ServerControls = std::make_shared<DevServerControls>(c, BuiltInServer);
  ppServer->Opening = [this] { ServerControls->ppServer_Opening(); };
}
