// Page 4 of the main page panel, the maintenance tools: the title, the buttons that open the
// localisation tool and the keyword-help editor, and a hidden list that nothing uses.
#include "mainwindow/layout/PageControls.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PagePanel.h"

using namespace mainwindow_layout;
using namespace platform;

void winMain::CreateMaintenanceTools() {
  btnLocalizer =
      Button(*this, "btnLocalizer", TabPanel2, 4, 20, 156, 104, 25, "LT", 0, "Localizer");
  Listbox1 = Make<ListBox>(*this, "Listbox1", TabPanel2, 4, 1210, 95, 50, 64, "LT", 1);
  // Automatic row height: the height follows the font.
  Listbox1->SetDefaultRowHeight(0);
  Listbox1->SetVisible(false);
}

void winMain::CreateMaintenanceHelperAndTitle() {
  btnWinHelper =
      Button(*this, "btnWinHelper", TabPanel2, 4, 20, 199, 104, 25, "LT", 3, "WinHelper");
  lAdmin = TitleLabel(*this, "lAdmin", 4, 20, 103, 394, 33, 4, "Administrative Tools", 0x000000);
}
