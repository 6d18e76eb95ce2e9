#pragma once
// "JavaScript Commander": a typed statement run in the preview's page, in the main window's
// emulator and, when chosen, also in the multi-device emulator (reached through PreviewViewers,
// which the main window registers). Nothing typed here is stored.
#include <memory>

#include "platform/gui/DesktopWindow.h"

class KQLocalization;

namespace platform {
class ComboBox;
class Label;
class PopupMenu;
class PushButton;
} // namespace platform

class winCommands : public platform::DesktopWindow {
public:
  winCommands();

  std::shared_ptr<KQLocalization> KQLocalize;

  std::shared_ptr<platform::ComboBox> cmbCommand;
  std::shared_ptr<platform::PushButton> cmdRun;
  std::shared_ptr<platform::PopupMenu> pmCastLocation;
  std::shared_ptr<platform::Label> Label1;

  void cmdRun_Pressed();

private:
  void Event_Opening();
};

// The open window, or a new one; ShowCommands shows it (without a mode) or brings it forward.
std::shared_ptr<winCommands> winCommandsInstance();
void ShowCommands();
