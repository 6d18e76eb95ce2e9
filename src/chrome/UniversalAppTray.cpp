/*
 * Puts one icon in the application's tray and turns clicks on it into calls of replaceable hooks.
 * InitAppTray makes the item and hands it to the application; the item's constructor ties its
 * Action event to HandleAction, which runs a hook directly or first lets the user pick from the
 * menu. The hooks are read at the time of the click, so they may be set or replaced after the item
 * exists.
 */
#include "chrome/UniversalAppTray.h"

#include "app/App.h"
#include "chrome/winAbout.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/sys/Runtime.h"

namespace UniversalAppTray {
std::shared_ptr<AppTrayItem> Tray;
std::function<void()> ShowMainWindow;
std::function<void()> ShowAbout;
std::function<void()> QuitApplication;
std::function<void()> ShowWebsite;

void InitAppTray(std::shared_ptr<platform::Picture> icon, const std::string &caption) {
  // An earlier item is only let go, not taken out of the tray.
  Tray = std::make_shared<AppTrayItem>();
  Tray->SetIcon(std::move(icon));
  Tray->SetTooltip(caption);
  App().AddTrayItem(Tray);
}

// Tray is not reset here, so a repeated call asks the application to remove the same item again.
void CloseAppTray() {
  if (Tray)
    App().RemoveTrayItem(Tray);
}
} // namespace UniversalAppTray

AppTrayItem::AppTrayItem() {
  // The lambda holds a bare this, so a copy of Action must not outlive the item.
  Action = [this](Causes cause) {
    switch (cause) {
    case Causes::LeftMouseButton:
      HandleAction(LeftClick);
      break;
    case Causes::RightMouseButton:
      HandleAction(RightClick);
      break;
    case Causes::DoubleClick:
      HandleAction(DoubleClick);
      break;
    }
  };
}

std::shared_ptr<platform::DesktopMenuItem> AppTrayItem::BuildMenu() {
  auto menu = std::make_shared<platform::DesktopMenuItem>();
  // HandleAction tells the entries apart by these exact captions, so a change here must be made
  // there too. "-" becomes the separator line.
  for (const char *caption : {"Zentavo Studio IDE", "Zentavo Studio Website", "About", "-", "Exit"})
    menu->AddMenu(std::make_shared<platform::DesktopMenuItem>(caption));
  return menu;
}

void AppTrayItem::HandleAction(int cause) {
  using namespace UniversalAppTray;
  try {
    if (cause == LeftClick || cause == DoubleClick) {
      if (ShowMainWindow)
        ShowMainWindow();
      return;
    }
    if (cause != RightClick)
      return;
    // A menu closed without a choice gives null, and the click ends there.
    auto chosen = BuildMenu()->PopUp();
    if (!chosen)
      return;
    const std::string &text = chosen->Text();
    if (text == "Zentavo Studio IDE") {
      if (ShowMainWindow)
        ShowMainWindow();
    } else if (text == "Zentavo Studio Website") {
      if (ShowWebsite)
        ShowWebsite();
    } else if (text == "About") {
      if (ShowAbout)
        ShowAbout();
      else
        winAbout()->ShowModal();
    } else if (text == "Exit") {
      // The hook comes first, then the registered application's quit; the runtime is ended
      // directly only when no application is registered.
      if (QuitApplication)
        QuitApplication();
      else if (auto app = DesktopApplication::Registered())
        app->Quit(0);
      else
        platform::Runtime::Quit(0);
    }
  } catch (const platform::NilObjectException &) {
    // A window that is gone by now: the click simply ends.
  }
}
