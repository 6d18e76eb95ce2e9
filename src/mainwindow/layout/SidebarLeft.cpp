// Page 1 of the main page panel: the narrow strip between the toolbox column and the code editor
// area, which grows taller with the page and keeps its width.
#include "mainwindow/layout/LayoutSupport.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/PagePanel.h"

using mainwindow_layout::Make;

void winMain::CreateSidebarLeft() {
  cSidebarLeft =
      Make<platform::Canvas>(*this, "cSidebarLeft", TabPanel2, 1, 236, 91, 9, 799, "LTB", 3);
}
