#pragma once
// "Changelog Export": the format and the destination (a file, or a new text window) of a change
// log of the version-tracking window's document. One shared instance, shown modally.
#include <memory>

#include "platform/gui/DesktopWindow.h"

class KQLocalization;

namespace platform {
class CheckBox;
class Label;
class PopupMenu;
class PushButton;
class RadioGroup;
} // namespace platform

class winExport : public platform::DesktopWindow {
public:
  winExport();

  std::shared_ptr<KQLocalization> KQLocalize;

  std::shared_ptr<platform::Label> Label1, Label2;
  std::shared_ptr<platform::PopupMenu> pmType;
  std::shared_ptr<platform::RadioGroup> rgFormat;
  std::shared_ptr<platform::CheckBox> CheckBox1;
  std::shared_ptr<platform::PushButton> btnExport, btnCancel;

  void btnExport_Pressed();
  void btnCancel_Pressed();

private:
  void Event_Opening();
};

// The shared instance: the open dialog, or a new one. Closing it ends the instance.
std::shared_ptr<class winExport> winExport();
