#pragma once
// "Add Event Handlers": script code for one element of the selected view, from the event lists of
// the data folder. The web tab appends a stub per chosen browser event; the Cordova tab puts each
// chosen event's code under the script's device-ready function (made from a built-in block when
// the script has none) and at the script's end. The dialog is not modal: it reads the element and
// the script when a button is pressed, and writes the script part whatever part was showing.
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/DesktopWindow.h"

namespace platform {
class Label;
class ListBox;
class PushButton;
class TabPanel;
} // namespace platform
class KQLocalization;

class winEventHandlers : public platform::DesktopWindow {
public:
  winEventHandlers();

  std::shared_ptr<platform::TabPanel> TabPanel1;
  std::shared_ptr<platform::PushButton> cmdAddEvents, cmdCancel, cmdCancel1, cmdAddEvents1;
  std::shared_ptr<platform::ListBox> lstEventHandlers, lstCordovaEventHandlers;
  std::shared_ptr<platform::Label> Label1, Label2;
  std::shared_ptr<KQLocalization> KQLocalize;

  void cmdAddEvents_Pressed();
  void cmdCancel_Pressed();
  void cmdCancel1_Pressed();
  void cmdAddEvents1_Pressed();
  void Event_Opening();
  void LoadEvents();
  void LoadCordovaEvents();

private:
  void LoadList(platform::ListBox &list, const std::string &fileName, size_t fields);
  // A list of several selectable rows that, once a row is chosen, keeps one chosen.
  std::shared_ptr<platform::ListBox> MakeList(const char *name, int columns, const char *widths,
                                              int panel);
  // Shows the script part in the editor when another part shows.
  void ShowScriptPart();
};

std::shared_ptr<winEventHandlers> winEventHandlersInstance();
// Shows the dialog without waiting, or brings it forward while it is open.
void ShowEventHandlers();
