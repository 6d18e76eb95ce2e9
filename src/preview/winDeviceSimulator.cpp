/*
 * Shows one web viewer in a window and resizes both to the last "w x h" field of the selected
 * device row. Choosing a platform refills the device popup and leaves it unselected; choosing a
 * device or pressing the orientation button ends in SetOrientation, which parses the row and lays
 * out window, viewer and frame together. The bridge folder is kept outside the window, so it can
 * be set before one exists: the constructor hands it to a new window, and SetPreviewBridgeFolder
 * to one already open.
 */
#include "preview/winDeviceSimulator.h"

#include <algorithm>

#include "app/Pictures.h"
#include "platform/core/Text.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/PopupMenu.h"
#include "preview/PreviewControls.h"
#include "preview/PreviewLinks.h"
#include "preview/QRVAdvancedHTMLViewer.h"

namespace {

// Weak, so this variable alone never keeps a window alive. A closed window may still be held
// elsewhere, so users of the pointer check IsClosed after locking it.
std::weak_ptr<winDeviceSimulator> gInstance;
platform::FolderItem gBridgeFolder;

// The leading number of a text, cut toward zero (no number: 0).
int LeadingInt(const std::string &text) {
  // Splitting "412 x 732" at "x" leaves "412 " and " 732", so the blanks are trimmed before the
  // number is read.
  return static_cast<int>(platform::Val(platform::Trim(text)));
}

} // namespace

const char *const winDeviceSimulator::kUserAgent =
    "Mozilla/5.0 (Linux; Android 5.1.1; Nexus 5 Build/LMY48B; wv) AppleWebKit/537.36 (KHTML, "
    "like Gecko) Version/4.0 Chrome/43.0.2357.65 Mobile Safari/537.36";

const std::vector<std::string> &winDeviceSimulator::AndroidDevices() {
  // Built on the first call and kept until exit, so the reference returned here, and the pointer
  // pmOS_SelectionChanged takes to it, stay valid. Rows go into the popup as they stand and are
  // parsed from there: the last comma field must remain "w x h".
  static const std::vector<std::string> rows = {
      "Nexus 6P,1440 x 2560,412 x 732",
      "Nexus 5X,1080 x 1920,412 x 732",
      "Google Pixel 4 XL,1440 x 869,412 x 869",
      "Google Pixel 4,1080 x 2280,412 x 869",
      "Google Pixel 3a XL,1080 x 2160,412 x 824",
      "Google Pixel 3a,1080 x 2220,412 x 846",
      "Google Pixel 3 XL,1440 x 2960,412 x 847",
      "Google Pixel 3,1080 x 2160,412 x 824",
      "Google Pixel 2 XL,1440 x 2560,412 x 732",
      "Google Pixel XL,1440 x 2560,412 x 732",
      "Google Pixel,1080 x 1920,412 x 732",
      "Samsung Galaxy Note 10+,1440 x 3040,412 x 869",
      "Samsung Galaxy Note 10,1080 x 2280,412 x 869",
      "Samsung Galaxy Note 9,1440 x 2960,360 x 740",
      "Samsung Galaxy Note 5,1440 x 2560,480 x 853",
      "LG G5,1440 x 2560,480 x 853",
      "One Plus 3,1080 x 1920,480 x 853",
      "Samsung Galaxy S9+,1440 x 2960,360 x 740",
      "Samsung Galaxy S9,1440 x 2960,360 x 740",
      "Samsung Galaxy S8+,1440 x 2960,360 x 740",
      "Samsung Galaxy S8,1440 x 2960,360 x 740",
      "Samsung Galaxy S7 Edge,1440 x 2560,360 x 640",
      "Samsung Galaxy S7,1440 x 2560,360 x 640",
      "Nexus 9,1536 x 2048,768 x 1024",
      "Nexus 7 (2013),1200 x 1920,600 x 960",
      "Pixel C,1800 x 2560,900 x 1280",
      "Samsung Galaxy Tab 10,800 x 1280,800 x 1280",
      "Chromebook Pixel,2560 x 1700,1280 x 850",
  };
  return rows;
}

const std::vector<std::string> &winDeviceSimulator::AppleDevices() {
  static const std::vector<std::string> rows = {
      "iPhone XR,828 x 1792,414 x 896",
      "iPhone XS,1125 x 2436,375 x 812",
      "iPhone XS Max,1242 x 2688,414 x 896",
      "iPhone X,1125 x 2436,375 x 812",
      "iPhone 8 Plus,1080 x 1920,414 x 736",
      "iPhone 8,750 x 1334,375 x 667",
      "iPhone 7 Plus,1080 x 1920,414 x 736",
      "iPhone 7,750 x 1334,375 x 667",
      "iPhone 6 Plus/6S Plus,1080 x 1920,414 x 736",
      "iPhone 6/6S,750 x 1334,375 x 667",
      "iPhone 5,640 x 1136,320 x 568",
      "iPod Touch,640 x 1136,320 x 568",
      "iPad Pro,2048 x 2732,1024 x 1366",
      "iPad 3rd & 4th Gen,1536 x 2048,768 x 1024",
      "iPad Air 1 & 2,1536 x 2048,768 x 1024",
      "iPad Mini 2 & 3,1536 x 2048,768 x 1024",
      "iPad Mini,768 x 1024,768 x 1024",
  };
  return rows;
}

winDeviceSimulator::winDeviceSimulator() {
  using namespace platform;
  SetTitle("Multi-Device Emulator");
  SetType(Types::Document);
  SetWidth(528);
  SetHeight(652);
  // The window starts at its minimum size. SetOrientation later lowers the minimum height for
  // short devices; the minimum width stays 528.
  SetMinimumWidth(528);
  SetMinimumHeight(652);
  SetMaximumWidth(32000);
  SetMaximumHeight(32000);
  SetResizeable(true);
  SetHasCloseButton(true);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);
  SetHasBackgroundColor(false);
  SetPlacement(Placements::Default);

  pmOS = PlaceControl<PopupMenu>(*this, "pmOS", 20, 20, 162, 22, true, true, false, false);
  pmOS->AddRows({"Choose a Platform", "Android", "Apple"});
  pmOS->SetSelectedRowIndex(0);
  pmOS->Opening = [this] { pmOS->SetHeight(26); };
  pmOS->SelectionChanged = [this] { pmOS_SelectionChanged(); };
  pmDevices =
      PlaceControl<PopupMenu>(*this, "pmDevices", 189, 20, 274, 22, true, true, false, false);
  // Has the same format as the table rows. Its 324 x 578 is also the size the viewer is placed
  // with below, and 578 + 74 is the starting height of 652, so the first layout already fits this
  // row.
  pmDevices->AddRow("Unknown,1440 x 2560,324 x 578");
  pmDevices->SetSelectedRowIndex(0);
  pmDevices->Opening = [this] { pmDevices->SetHeight(26); };
  // Attached after the first row is selected: the handler leads to SetOrientation, which uses
  // AppViewer and cFrame, and neither exists yet.
  pmDevices->SelectionChanged = [this] { pmDevices_SelectionChanged(); };
  // Made before the viewer, so the viewer covers all of it but the one-pixel edge.
  cFrame = PlaceControl<Canvas>(*this, "cFrame", 19, 53, 326, 580, true, true, false, false);
  cFrame->Paint = [](Graphics &g, const std::vector<Rect> &) {
    g.SetDrawingColor(Color(100, 100, 100));
    g.DrawRectangle(0, 0, g.Width(), g.Height());
  };
  AppViewer = PlaceControl<QRVAdvancedHTMLViewer>(*this, "AppViewer", 20, 54, 324, 578, true, true,
                                                  false, false);
  AppViewer->SetHostBridgeFolder(gBridgeFolder);
  AppViewer->SetUserAgent(kUserAgent);
  // The emulator has no console.
  AppViewer->TitleChange = [](const std::string &) {};
  AppViewer->CancelLoad = [this](const std::string &url) { return AppViewer_CancelLoad(url); };
  AppViewer->NewWindow = [this](const std::string &url) { AppViewer_NewWindow(url); };
  devOrientation =
      PlaceControl<BevelButton>(*this, "devOrientation", 474, 11, 38, 38, true, true, false, false);
  devOrientation->SetButtonType(BevelButton::ButtonTypes::Toggle);
  // On stands for upright and agrees with the initial value of mVertical; a press passes the
  // button's value on to SetVertical.
  devOrientation->SetValue(true);
  devOrientation->SetIcon(verticaldevice());
  devOrientation->SetIconAlignment(BevelButton::IconAlignments::Center);
  devOrientation->SetTooltip("Device Orientation");
  devOrientation->Pressed = [this] { devOrientation_Pressed(); };

  Opening = [this] {
    pmOS->SetSelectedRowIndex(0);
    pmDevices->SetSelectedRowIndex(0);
  };
}

void winDeviceSimulator::pmOS_SelectionChanged() {
  const std::string os = pmOS->SelectedRowValue();
  // Stays null for a row that names neither platform, such as "Choose a Platform"; the device list
  // is then left empty.
  const std::vector<std::string> *table = nullptr;
  if (platform::EqualsCI(os, "Android"))
    table = &AndroidDevices();
  else if (platform::EqualsCI(os, "Apple"))
    table = &AppleDevices();
  pmDevices->RemoveAllRows();
  if (table)
    for (const auto &row : *table)
      pmDevices->AddRow(row);
  pmDevices->SetSelectedRowIndex(-1);
}

void winDeviceSimulator::pmDevices_SelectionChanged() {
  SetOrientation();
}

void winDeviceSimulator::SetOrientation() {
  const std::string row = pmDevices->SelectedRowValue();
  // The size is the last field, however many commas come before it: "odd, name,1 x 2,300 x 500"
  // has four fields and gives "300 x 500".
  const size_t fields = platform::CountFields(row, ",");
  const std::string css = platform::NthField(row, ",", fields);
  const std::string w = platform::NthField(css, "x", 1);
  const std::string h = platform::NthField(css, "x", 2);
  // With no device selected the row is empty and both numbers are 0: the viewer gets no area and
  // the window becomes 528 x 400.
  const int width = LeadingInt(w);
  const int high = LeadingInt(h);
  // The width as the row gives it, not swapped when the device lies on its side.
  currDevSizeWidth = width;
  // On its side, a 412 x 732 device is 732 across and 412 down.
  const int across = mVertical ? width : high;
  const int down = mVertical ? high : width;
  // A device wider than the minimum window gets 20 pixels on each side: 732 across makes the
  // window 772 wide.
  SetWidth(across <= 527 ? 528 : across + 40);
  AppViewer->SetWidth(across);
  // The declared minimum would keep short landscape devices in a window too tall for them.
  const int height = down <= 399 ? 400 : down + 74;
  // The minimum must drop before the height is set: 412 down needs 486, below the 652 set in the
  // constructor. A tall device brings it back to 652, as with 732 down and a height of 806.
  SetMinimumHeight(std::min(652, height));
  SetHeight(height);
  AppViewer->SetHeight(down);
  // One pixel larger than the viewer on each side, so the outline drawn by Paint stays visible
  // around it.
  cFrame->SetBounds(AppViewer->Left() - 1, AppViewer->Top() - 1, across + 2, down + 2);
}

void winDeviceSimulator::SetVertical(bool value) {
  // Stored first, because SetOrientation reads it to decide which side goes across.
  mVertical = value;
  pmDevices->SetSelectedRowIndex(pmDevices->SelectedRowIndex());
  devOrientation->SetIcon(value ? verticaldevice() : horizontaldevice());
  // Called directly, so the layout follows the new flag whether or not selecting the same row
  // again raises a change event.
  SetOrientation();
  cFrame->Invalidate();
}

void winDeviceSimulator::devOrientation_Pressed() {
  SetVertical(devOrientation->Value());
}

bool winDeviceSimulator::AppViewer_CancelLoad(const std::string &url) {
  return HandOutMailto(url);
}

void winDeviceSimulator::AppViewer_NewWindow(const std::string &url) {
  HandOutNewWindow(url);
}

std::shared_ptr<winDeviceSimulator> winDeviceSimulatorInstance() {
  auto window = gInstance.lock();
  if (!window || window->IsClosed()) {
    window = std::make_shared<winDeviceSimulator>();
    // Stored before Show, so that a lookup made while the window opens can find it. The caller
    // gets the owning pointer; gInstance owns nothing.
    gInstance = window;
    window->Show();
  }
  return window;
}

bool winDeviceSimulatorIsOpen() {
  auto window = gInstance.lock();
  return window && !window->IsClosed();
}

void SetPreviewBridgeFolder(const platform::FolderItem &folder) {
  // Kept even when no window is open, for the constructor of the next one.
  gBridgeFolder = folder;
  if (auto window = gInstance.lock(); window && !window->IsClosed())
    window->AppViewer->SetHostBridgeFolder(folder);
}

const platform::FolderItem &PreviewBridgeFolder() {
  return gBridgeFolder;
}
