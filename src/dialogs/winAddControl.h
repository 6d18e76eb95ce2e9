#pragma once
// "Add Element": the name of a toolbox element about to be inserted and the values of the
// properties its control declares. The name and the values go back to the main window
// (CreateControlName, CreateControlProps); every opening hands back an empty name first, so a
// dialog closed without "Add Element" inserts nothing.
#include <memory>

#include "platform/gui/DesktopWindow.h"

namespace platform {
class Label;
class ListBox;
class PushButton;
class TextField;
} // namespace platform
class KQLocalization;

class winAddControl : public platform::DesktopWindow {
public:
  winAddControl();

  std::shared_ptr<platform::Label> Label1;
  std::shared_ptr<platform::TextField> txtName;
  std::shared_ptr<platform::ListBox> lstProperties;
  std::shared_ptr<platform::PushButton> cmdCancel, cmdAddControl;
  std::shared_ptr<KQLocalization> KQLocalize;

  void cmdAddControl_Pressed();
  void cmdCancel_Pressed();
  bool lstProperties_CellPressed(int row, int column);
  void lstProperties_Opening();
  void Event_Opening();
};

// The open dialog, or a new one.
std::shared_ptr<winAddControl> winAddControlInstance();
// Shows the dialog modally over the main window and returns when it has closed.
void ShowAddControl();
