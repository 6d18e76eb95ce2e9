#pragma once
// The studio's one icon in the desktop's tray: its tool tip is the product name; a left or double
// click brings the main window back, a right click offers a small menu.
#include <functional>
#include <memory>
#include <string>

#include "platform/gui/TrayItem.h"

namespace platform {
class DesktopMenuItem;
}

class AppTrayItem : public platform::DesktopTrayItem {
public:
  AppTrayItem();
  // The framework's causes: 100 a left click, 101 a right click, 102 a double click.
  static constexpr int LeftClick = 100, RightClick = 101, DoubleClick = 102;
  void HandleAction(int cause);
  // The tray menu, made anew for every right click.
  static std::shared_ptr<platform::DesktopMenuItem> BuildMenu();
};

namespace UniversalAppTray {

// The tray item; empty until InitAppTray, and it keeps its item after removal.
extern std::shared_ptr<AppTrayItem> Tray;

void InitAppTray(std::shared_ptr<platform::Picture> icon, const std::string &caption);
void CloseAppTray();

// What the menu's entries reach. The end of loading sets ShowMainWindow and QuitApplication, so
// clicks before it make no empty main window: until then "Zentavo Studio IDE" and the clicks do
// nothing and "Exit" goes the application's quit (which ends at once while no main window is
// on screen). Unset, "About" shows the about box modal.
extern std::function<void()> ShowMainWindow;
extern std::function<void()> ShowAbout;
extern std::function<void()> QuitApplication;
// Opens the maker's web site (the main window reads its address from the settings); unset, the
// entry opens nothing.
extern std::function<void()> ShowWebsite;

} // namespace UniversalAppTray
