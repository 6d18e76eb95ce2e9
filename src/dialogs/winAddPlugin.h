#pragma once
// "Add Custom Cordova Plugin": a plug-in that the available list does not offer, typed by its id
// or npm name and appended to the plug-ins in use. The row becomes arguments of the Cordova tool,
// so only a plug-in followed by option words is taken, and a plug-in already listed is not added
// again.
#include <memory>

#include "platform/gui/DesktopWindow.h"

namespace platform {
class Label;
class PushButton;
class TextField;
} // namespace platform
class KQLocalization;

class winAddPlugin : public platform::DesktopWindow {
public:
  winAddPlugin();

  std::shared_ptr<platform::Label> Label1;
  std::shared_ptr<platform::TextField> txtPlugin;
  std::shared_ptr<platform::PushButton> pbAddPlugin, pbCancel;
  std::shared_ptr<KQLocalization> KQLocalize;

  void Event_Opening();
  void pbAddPlugin_Pressed();
  void pbCancel_Pressed();
};

std::shared_ptr<winAddPlugin> winAddPluginInstance();
// Shows the dialog modally over the main window and returns when it has closed.
void ShowAddPlugin();
