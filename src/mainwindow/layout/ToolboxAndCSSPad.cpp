// Page 1 of the main page panel: the toolbox bar and its list at the top of the left column, the
// debug console and the CSS rules pad over the editor's lower part (both hidden until the console
// switch or the CSS part of a view shows them).
#include "app/Pictures.h"
#include "mainwindow/layout/LayoutSupport.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/BevelButton.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/SearchField.h"
#include "platform/gui/TextArea.h"

using mainwindow_layout::Hex;
using mainwindow_layout::Make;
using namespace platform;

void winMain::CreateToolboxBar() {
  SimActBar7 = Make<Canvas>(*this, "SimActBar7", TabPanel2, 1, 0, 91, 236, 22, "LT", 0, true);
  lblToolbox = Make<Label>(*this, "lblToolbox", SimActBar7, 0, 20, 92, 192, 20, "LRB", 0);
  lblToolbox->SetTextColor(Hex(0x000000));
  lblToolbox->SetText("Toolbox");
  lblToolbox->SetTextAlignment(TextAlignments::Center);
  cmdControlToolbox_refresh = Make<BevelButton>(*this, "cmdControlToolbox_refresh", SimActBar7, 0,
                                                216, 91, 20, 20, "TR", 1);
  cmdControlToolbox_refresh->SetBackgroundColor(Hex(0x000000));
  cmdControlToolbox_refresh->SetTextColor(Hex(0x000000));
  cmdControlToolbox_refresh->SetIcon(refresh14());
  cmdControlToolbox_refresh->SetCaptionAlignment(BevelButton::Alignments::Left);
  lblToolboxCount = Make<Label>(*this, "lblToolboxCount", SimActBar7, 0, 3, 92, 65, 16, "LT", 2);
  lblToolboxCount->SetTextColor(Hex(0x000000));
  lblToolboxCount->SetText("(0)");
  lblToolboxCount->SetFontSize(11);
}

void winMain::CreateToolboxList() {
  LbControls = Make<ListBox>(*this, "LbControls", TabPanel2, 1, 0, 111, 237, 375, "LTB", 1);
  LbControls->SetFontSize(11);
  LbControls->SetDefaultRowHeight(24);
  // Usable only while a view's markup is in the editor.
  LbControls->SetEnabled(false);
}

void winMain::CreateDebugAndCSSPad() {
  txtDebug = Make<TextArea>(*this, "txtDebug", TabPanel2, 1, 245, 638, 669, 252, "LRB", 8);
  txtDebug->SetBackgroundColor(Hex(0x000000));
  txtDebug->SetTextColor(Hex(0xFFFFFF));
  txtDebug->SetReadOnly(true);
  txtDebug->SetHasBorder(false);
  txtDebug->SetFontName("Consolas");
  txtDebug->SetFontSize(12);
  txtDebug->SetVisible(false);

  cssHelperPad =
      Make<Canvas>(*this, "cssHelperPad", TabPanel2, 1, 245, 613, 669, 277, "LRB", 11, true);
  cssHelperPad->SetVisible(false);
  lstCSSRules = Make<ListBox>(*this, "lstCSSRules", cssHelperPad, 0, 255, 618, 649, 266, "LTRB", 0);
  lstCSSRules->SetColumnCount(2);
  lstCSSRules->SetColumnWidths("175");
  lstCSSRules->SetHasHeader(true);
  lstCSSRules->SetHeaderAt(0, "CSS Property");
  lstCSSRules->SetHeaderAt(1, "Property Explanation");
  lstCSSRules->SetDefaultRowHeight(20);
  lstCSSRules->SetFontSize(12);
  // Never shown: nothing in the window brings it up over the list's headings.
  searchCSS = Make<SearchField>(*this, "searchCSS", cssHelperPad, 0, 255, 618, 461, 22, "LT", 1);
  searchCSS->SetVisible(false);
}
