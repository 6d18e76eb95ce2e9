// Page 2 of the main page panel, right half: the service-worker option with the worker script
// and the client script that registers it, on a page panel of their own.
#include "generate/AppTemplates.h"
#include "mainwindow/layout/LayoutSupport.h"
#include "mainwindow/layout/PageControls.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/SegmentedButton.h"
#include "platform/gui/TextArea.h"
#include "platform/gui/TextField.h"

using mainwindow_layout::Hex;
using mainwindow_layout::Make;
using namespace platform;

namespace {

// Builds the service-worker half of the page in its starting state: an unticked option, with the
// script panel, template button and script switch disabled to match. The canvas is made first
// because it is the parent of the other controls, then the page panel, which ScriptArea reads from
// the window as its own parent. Both script areas get the same rectangle, so changing page swaps
// the text in place. The worker script is on page 1 and the registration script on page 2, in the
// order of the switch's segments.
std::shared_ptr<TextArea> ScriptArea(winMain &w, const char *name, int page,
                                     const std::string &text) {
  auto a = Make<TextArea>(w, name, w.tabServiceWorker, page, 476, 178, 762, 684, "LTRB", 0);
  a->SetBackgroundColor(Hex(0xFFFFFF));
  a->SetTextColor(Hex(0x000000));
  a->SetAllowTabs(true);
  a->SetText(text);
  return a;
}

} // namespace

// TabPanel2 must already exist, as the canvas goes on its page 2.
void winMain::CreateServiceWorkerPage() {
  cAppSettings2 =
      Make<Canvas>(*this, "cAppSettings2", TabPanel2, 2, 441, 93, 826, 789, "LTRB", 13, true);
  // Positions share the canvas's coordinates: 164 + 718 and 93 + 789 both give 882, so panel and
  // canvas end on the same line, and their "LTRB" anchors stretch them together.
  tabServiceWorker =
      Make<PagePanel>(*this, "tabServiceWorker", cAppSettings2, 0, 456, 164, 802, 718, "LTRB", 0);
  tabServiceWorker->SetPanelCount(2);
  tabServiceWorker->SetEnabled(false);
  // The starting scripts are the "SW Template" scripts in the page's own line ends.
  Service_Worker = ScriptArea(*this, "Service_Worker", 1, AppTemplates::ServiceWorkerAtCreation());
  Service_Worker_External =
      ScriptArea(*this, "Service_Worker_External", 2, AppTemplates::RegistrationAtCreation());
  chkServiceWorker =
      Make<CheckBox>(*this, "chkServiceWorker", cAppSettings2, 0, 477, 101, 275, 20, "LT", 17);
  chkServiceWorker->SetCaption("Include Service Worker \u2753");
  // The disabled panel, button and switch go with this value; starting the box ticked would mean
  // enabling those three as well.
  chkServiceWorker->SetValue(false);
  chkServiceWorker->SetTooltip(
      "A service worker is a type of web worker. It's essentially a JavaScript file that runs \n"
      "separately from the main browser thread, intercepting network requests, caching \n"
      "or retrieving resources from the cache, and delivering push messages. Fetch and\n"
      "sync may be used to download/upload/sync data in the background. This is handy\n"
      "for online-offline applications that must operate online or offline, and maintain "
      "sync-able\n"
      "persistent data at all times.");
  btnSW1 = Make<BevelButton>(*this, "btnSW1", cAppSettings2, 0, 1122, 98, 134, 25, "TR", 3);
  btnSW1->SetBackgroundColor(Hex(0x000000));
  btnSW1->SetTextColor(Hex(0x000000));
  btnSW1->SetCaption("SW Template");
  btnSW1->SetTooltip("This will propagate the Server and Client side code with the standard "
                     "base Service Worker Template");
  btnSW1->SetButtonType(BevelButton::ButtonTypes::Toggle);
  // Starts pressed, in step with the template scripts already loaded into the two areas.
  btnSW1->SetValue(true);
  btnSW1->SetAllowFocus(true);
  btnSW1->SetFontName("System");
  btnSW1->SetCaptionPosition(BevelButton::CaptionPositions::RightOfIcon);
  btnSW1->SetIconAlignment(BevelButton::IconAlignments::None);
  btnSW1->SetEnabled(false);
  // Hidden together with the field it labels. Right-aligned text ends at 820 + 100 = 920, two
  // pixels before the field.
  lblServiceWorker =
      Make<Label>(*this, "lblServiceWorker", cAppSettings2, 0, 820, 101, 100, 20, "LT", 8);
  lblServiceWorker->SetTextColor(Hex(0x000000));
  lblServiceWorker->SetText("Service Worker:");
  lblServiceWorker->SetTextAlignment(TextAlignments::Right);
  lblServiceWorker->SetVisible(false);
  ServiceWorkerType =
      Make<TextField>(*this, "ServiceWorkerType", cAppSettings2, 0, 922, 101, 176, 22, "LT", 11);
  ServiceWorkerType->SetBackgroundColor(Hex(0xFFFFFF));
  ServiceWorkerType->SetTextColor(Hex(0x000000));
  ServiceWorkerType->SetText("Custom");
  // Shows a value that code sets; the user can't type in it.
  ServiceWorkerType->SetReadOnly(true);
  ServiceWorkerType->SetVisible(false);
  btabServiceWorker = Make<SegmentedButton>(*this, "btabServiceWorker", cAppSettings2, 0, 476, 140,
                                            196, 24, "LT", 18);
  // The caption order must follow the pages. The helper selects the first caption, and two
  // segments of 94 take 188 of the button's 196 pixels.
  mainwindow_layout::AddCaptionSegments(*btabServiceWorker, {"Server-side", "Client-side"}, 94);
  btabServiceWorker->SetEnabled(false);
}
