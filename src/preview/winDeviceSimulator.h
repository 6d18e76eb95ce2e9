#pragma once
// "Multi-Device Emulator": one viewer sized to the CSS viewport of a chosen phone or tablet,
// upright or on its side; the window resizes around it. It loads nothing itself: the previews
// load pages into AppViewer. Console lines of its pages are dropped.
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/DesktopWindow.h"
#include "platform/io/FolderItem.h"

class QRVAdvancedHTMLViewer;

namespace platform {
class BevelButton;
class Canvas;
class PopupMenu;
} // namespace platform

class winDeviceSimulator : public platform::DesktopWindow {
public:
  winDeviceSimulator();

  static const char *const kUserAgent;
  // The device rows ("name,resolution,CSS size") of the two platforms, in order.
  static const std::vector<std::string> &AndroidDevices();
  static const std::vector<std::string> &AppleDevices();

  std::shared_ptr<platform::PopupMenu> pmOS;
  std::shared_ptr<platform::PopupMenu> pmDevices;
  std::shared_ptr<platform::Canvas> cFrame; // the grey frame around the viewer
  std::shared_ptr<QRVAdvancedHTMLViewer> AppViewer;
  std::shared_ptr<platform::BevelButton> devOrientation;

  bool Vertical() const { return mVertical; }
  void SetVertical(bool value);
  int currDevSizeWidth = 0;

  void SetOrientation();
  void pmOS_SelectionChanged();
  void pmDevices_SelectionChanged();
  void devOrientation_Pressed();
  // true stops the load; "mailto" addresses go to the desktop's mail program instead.
  bool AppViewer_CancelLoad(const std::string &url);
  void AppViewer_NewWindow(const std::string &url);

private:
  bool mVertical = true;
};

// The open emulator window, or a fresh one (made, shown and in its first state) when none is.
std::shared_ptr<winDeviceSimulator> winDeviceSimulatorInstance();
// Whether the emulator window is open now (without making one).
bool winDeviceSimulatorIsOpen();
// The served folder whose pages may use the console bridge in the emulators.
void SetPreviewBridgeFolder(const platform::FolderItem &folder);
const platform::FolderItem &PreviewBridgeFolder();
