/*
 * Puts a development server's start, stop and open-in-browser actions on a set of toolbar and
 * pop-over controls. One constructor places the controls, the other adopts those of a layout, and
 * both end in Wire, which binds the presses and the server's ServerStopped callback. A start or
 * stop updates mServerIsRunning and the controls, calls the server, then runs the event loop for a
 * moment before the pop-over closes. A stop reported by the server comes back through
 * BuiltInServer_ServerStopped and resets the same controls.
 */
#include "preview/DevServerControls.h"

#include "app/Pictures.h"
#include "platform/core/ScopeGuard.h"
#include "platform/gui/BackgroundCanvas.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Label.h"
#include "platform/gui/MouseCursor.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Rectangle.h"
#include "platform/gui/Separator.h"
#include "platform/sys/DesktopAppearance.h"
#include "platform/sys/Runtime.h"
#include "preview/HTTPServer.h"
#include "preview/PreviewControls.h"
#include "preview/PreviewLinks.h"

namespace {} // namespace

// An empty platform, or one of blanks, tabs and line breaks alone, gives the bare address, and
// withSlash matters only then. With "ios" the result ends in /?platform=ios. The port is fixed
// text here and is not read from the server, so a server set to another port does not change it.
std::string DevServerControls::ServerAddress(const std::string &platform, bool withSlash) {
  std::string address = "http://localhost:8090";
  bool blank = platform.find_first_not_of(" \t\r\n") == std::string::npos;
  if (!blank)
    return address + "/?platform=" + platform;
  return withSlash ? address + "/" : address;
}

// The controls start in the stopped state, in step with mServerIsRunning being false. Wire comes
// last because it dereferences controls made here.
DevServerControls::DevServerControls(platform::DesktopWindow &window,
                                     std::shared_ptr<HTTPServer> server,
                                     const std::shared_ptr<platform::DesktopUIControl> &toolbar)
    : server_(std::move(server)) {
  using namespace platform;
  cLoadFromLocalServer = PlaceControl<Canvas>(window, "cLoadFromLocalServer", 1212, 6, 48, 48,
                                              false, true, true, false, toolbar);
  cLoadFromLocalServer->SetBackdrop(browser());
  cLoadFromLocalServer->SetTooltip("Run App in Default Web Browser");
  cLoadFromLocalServer->SetVisible(false);
  // Hidden and disabled are separate states: ShowServerIsRunning changes the first,
  // cStartStop_MouseDown and ShowStopped the second.
  cLoadFromLocalServer->SetEnabled(false);
  cLoadFromLocalServerApple = PlaceControl<Canvas>(window, "cLoadFromLocalServerApple", 1274, 6, 20,
                                                   20, false, true, true, false, toolbar);
  cLoadFromLocalServerApple->SetBackdrop(apple20());
  cLoadFromLocalServerApple->SetTooltip("Run App in Default Web Browser under iOS Platform");
  cLoadFromLocalServerApple->SetVisible(false);
  cLoadFromLocalServerAndroid = PlaceControl<Canvas>(window, "cLoadFromLocalServerAndroid", 1274,
                                                     33, 20, 20, false, true, true, false, toolbar);
  cLoadFromLocalServerAndroid->SetBackdrop(android20());
  cLoadFromLocalServerAndroid->SetTooltip("Run App in Default Web Browser under Android Platform");
  cLoadFromLocalServerAndroid->SetVisible(false);
  Separator7 = PlaceControl<Separator>(window, "Separator7", 1303, 6, 6, 48, false, true, true,
                                       false, toolbar);
  Separator7->SetVisible(false);

  cServerState = PlaceControl<Canvas>(window, "cServerState", 1321, 6, 48, 48, false, true, true,
                                      false, toolbar);
  cServerState->SetBackdrop(serveroffline());
  cServerState->SetTooltip("Development Server");

  // The pop-over is made where it opens (its opening moves it there), over the toolbar's right.
  const int px = 1108, py = 5;
  // The pop-over's children are given in window coordinates too, so each adds px and py;
  // ppServer_Opening repeats the same 1108 and 5 and has to change with them.
  ppServer = PlaceControl<Rectangle>(window, "ppServer", px, py, 326, 109, false, true, true, false,
                                     nullptr);
  ppServer->SetBorderThickness(1);
  ppServer->SetFillColor(IsDarkAppearance() ? Color(50, 50, 50) : Color(255, 255, 255));
  ppServer->SetVisible(false);
  SimActBar8 = PlaceControl<BackgroundCanvas>(window, "SimActBar8", px, py, 326, 55, false, true,
                                              true, false, ppServer);
  Canvas5 = PlaceControl<Canvas>(window, "Canvas5", px + 12, py + 6, 48, 48, false, true, true,
                                 false, ppServer);
  Canvas5->SetBackdrop(serversettings48());
  Canvas5->SetTooltip("Development Server Configuration");
  lblStatus = PlaceControl<Label>(window, "lblStatus", px + 72, py + 20, 176, 20, false, true, true,
                                  false, ppServer);
  lblStatus->SetTextAlignment(TextAlignments::Center);
  // Localize cannot be set yet while the constructor runs, so this shows the default text;
  // ShowState puts in the localised one at the next change of state.
  lblStatus->SetText(L("ServerStopped", "Server Stopped."));
  Separator3 = PlaceControl<Separator>(window, "Separator3", px + 250, py + 6, 6, 48, false, true,
                                       true, false, ppServer);
  cStartStop = PlaceControl<Canvas>(window, "cStartStop", px + 265, py + 6, 48, 48, false, true,
                                    true, false, ppServer);
  cStartStop->SetBackdrop(Starticon48());
  cStartStop->SetTooltip("Start/Stop Local Development Server");
  ServerPanel = PlaceControl<PagePanel>(window, "ServerPanel", px + 3, py + 56, 318, 44, false,
                                        true, true, false, ppServer);
  // Both address labels sit on page 0, the page that Canvas5 returns to.
  ServerPanel->SetPanelCount(2);
  ServerPanel->SetSelectedPanelIndex(0);
  lblDevServerAccessibility =
      PlaceControl<Label>(window, "lblDevServerAccessibility", px + 3, py + 60, 318, 23, false,
                          true, true, false, ServerPanel, 0);
  lblDevServerAccessibility->SetMultiline(true);
  lblDevServerAccessibility->SetTextAlignment(TextAlignments::Center);
  lblDevServerAccessibility->SetText("The development server is accessible at:");
  ServerURL = PlaceControl<Label>(window, "ServerURL", px + 24, py + 76, 286, 25, false, true, true,
                                  false, ServerPanel, 0);
  ServerURL->SetBold(true);
  ServerURL->SetFontSize(14);
  ServerURL->SetUnderline(true);
  ServerURL->SetTextAlignment(TextAlignments::Center);
  // The label shows the address with its closing slash, while RunInBrowser opens it without one.
  ServerURL->SetText(ServerAddress("", true));
  Wire();
}

// Texts, pictures and visibility stay as the layout made them, so the layout has to supply the
// stopped state itself.
DevServerControls::DevServerControls(const Controls &c, std::shared_ptr<HTTPServer> server)
    : cServerState(c.cServerState), ppServer(c.ppServer), SimActBar8(c.SimActBar8),
      Canvas5(c.Canvas5), lblStatus(c.lblStatus), Separator3(c.Separator3),
      cStartStop(c.cStartStop), ServerPanel(c.ServerPanel),
      lblDevServerAccessibility(c.lblDevServerAccessibility), ServerURL(c.ServerURL),
      cLoadFromLocalServer(c.cLoadFromLocalServer),
      cLoadFromLocalServerApple(c.cLoadFromLocalServerApple),
      cLoadFromLocalServerAndroid(c.cLoadFromLocalServerAndroid), Separator7(c.Separator7),
      server_(std::move(server)) {
  Wire();
}

// Needs the controls in place: ppServer, Canvas5 and ServerURL are used without a null check. The
// handlers hold this, which is one reason the class cannot be copied.
void DevServerControls::Wire() {
  using namespace platform;
  preview::OnPress(cLoadFromLocalServer, [this] { RunInBrowser(""); });
  preview::OnPress(cLoadFromLocalServerApple, [this] { RunInBrowser("ios"); });
  preview::OnPress(cLoadFromLocalServerAndroid, [this] { RunInBrowser("android"); });
  preview::OnPress(cServerState, [this] { cServerState_MouseDown(); });
  ppServer->MouseExit = [this] { ppServer_MouseExit(); };
  Canvas5->MouseDown = [this](int, int) {
    Canvas5_MouseDown();
    return false;
  };
  preview::OnPress(cStartStop, [this] { cStartStop_MouseDown(); });
  ServerURL->SetMouseCursor(MouseCursors::FingerPointer);
  ServerURL->MouseDown = [this](int, int) {
    ServerURL_MouseDown();
    return false;
  };
  // The server has one such callback, so a second set of controls on the same server would take it
  // over.
  if (server_)
    server_->ServerStopped = [this] { BuiltInServer_ServerStopped(); };
}

// The server is shared and may live on; without this its next stop would call into a destroyed
// object.
DevServerControls::~DevServerControls() {
  if (server_)
    server_->ServerStopped = nullptr;
}

// Looked up at each call, so a Localize set or changed later counts from the next text on.
std::string DevServerControls::L(const std::string &key, const std::string &defaultText) const {
  return Localize ? Localize(key, defaultText) : defaultText;
}

// Changes what is shown and does not start or stop the server. It returns after SettleMilliseconds
// of event loop, so other handlers can run before the caller goes on.
void DevServerControls::SetServerIsRunning(bool value) {
  ShowServerIsRunning(value);
  SettleAndClosePopover();
}

// The field is set before the controls, since ShowState reads it. Enabled states, pictures and
// texts are left to the callers.
void DevServerControls::ShowServerIsRunning(bool value) {
  mServerIsRunning = value;
  cLoadFromLocalServerApple->SetVisible(value);
  cLoadFromLocalServerAndroid->SetVisible(value);
  cLoadFromLocalServer->SetVisible(value);
  Separator7->SetVisible(value);
}

void DevServerControls::SettleAndClosePopover() {
  // Events are handled during this wait, including presses and the pointer leaving the pop-over,
  // so callers must have their state complete beforehand.
  platform::Runtime::DoEvents(SettleMilliseconds);
  ppServer->SetVisible(false);
}

void DevServerControls::cServerState_MouseDown() {
  ppServer->SetVisible(true);
}

void DevServerControls::ppServer_MouseExit() {
  ppServer->SetVisible(false);
}

// Chooses the fill again for the current appearance, which also covers a pop-over that a layout
// made with another colour or place.
void DevServerControls::ppServer_Opening() {
  ppServer->SetLeft(1108);
  ppServer->SetTop(5);
  ppServer->SetFillColor(platform::IsDarkAppearance() ? platform::Color(50, 50, 50)
                                                      : platform::Color(255, 255, 255));
}

void DevServerControls::Canvas5_MouseDown() {
  ServerPanel->SetSelectedPanelIndex(0);
}

void DevServerControls::cStartStop_MouseDown() {
  // The state change lets the event loop run: a second press meanwhile must not start (or stop)
  // the server a second time.
  if (switching_)
    return;
  switching_ = true;
  // The guard clears the flag however the method is left, an exception included; otherwise one
  // failure would block the button for good.
  platform::ScopeGuard done([this] { switching_ = false; });
  // The new state is complete before the window gets its moment to show it: the pop-over may
  // close as the pointer leaves it meanwhile, and a press on the run-in-browser button that
  // shows then must find it enabled and the server listening (it was disabled until the pause
  // had passed, so that press did nothing).
  if (!mServerIsRunning) {
    ShowServerIsRunning(true);
    cLoadFromLocalServer->SetEnabled(true);
    cServerState->SetBackdrop(serveronline());
    cStartStop->SetBackdrop(Stopredicon48());
    ShowState();
    // Listening begins after the controls show the running state. If the server then reports a
    // failure through ServerStopped, the reset undoes a finished state and nothing here paints
    // over it.
    if (server_)
      server_->Listen();
  } else {
    // Must precede ShowStopped, whose texts follow mServerIsRunning.
    ShowServerIsRunning(false);
    ShowStopped();
    if (server_)
      server_->StopListening();
  }
  // switching_ is still set during this pause, which is when a second press could arrive.
  SettleAndClosePopover();
}

// Expects mServerIsRunning to be false already; otherwise ShowState would write the running texts
// beside the offline picture.
void DevServerControls::ShowStopped() {
  cLoadFromLocalServer->SetEnabled(false);
  cServerState->SetBackdrop(serveroffline());
  cStartStop->SetBackdrop(Starticon48());
  ShowState();
}

void DevServerControls::ShowState() {
  if (mServerIsRunning) {
    cServerState->SetTooltip(L("StopServer", "Stop Local Development Server."));
    lblStatus->SetText(L("ServerRunning", "Server Running."));
  } else {
    cServerState->SetTooltip(L("StartServer", "Start Local Development Server."));
    lblStatus->SetText(L("ServerStopped", "Server Stopped."));
  }
}

// Also the way back from a start that failed, for example on a taken port. The browser buttons
// vanish at once, while the pictures and texts follow after the pause inside SetServerIsRunning.
void DevServerControls::BuiltInServer_ServerStopped() {
  SetServerIsRunning(false);
  ShowStopped();
}

void DevServerControls::ServerURL_MouseDown() {
  RunInBrowser("");
}

// LoadfromServer is looked up at the press, so it can be set after the controls are made. It
// receives an empty export folder and no request to reveal one.
void DevServerControls::RunInBrowser(const std::string &platform) {
  if (LoadfromServer)
    LoadfromServer(true, {}, false, platform);
  else
    OpenWithDesktop(ServerAddress(platform));
}
