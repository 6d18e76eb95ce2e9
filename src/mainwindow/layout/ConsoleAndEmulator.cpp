// Page 1 of the main page panel: the JavaScript console bar (hidden until the status bar shows
// it), the emulator pane at the right end and the side bar between the editor and the pane.
#include "app/Pictures.h"
#include "mainwindow/layout/LayoutSupport.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/Label.h"
#include "platform/gui/PagePanel.h"
#include "widgets/BlueButton.h"

using mainwindow_layout::Hex;
using mainwindow_layout::Make;
using namespace platform;

namespace {

std::shared_ptr<Canvas> ConsoleIcon(winMain &w, const char *name, int left, int tab,
                                    std::shared_ptr<Picture> backdrop, const char *tooltip) {
  auto c = Make<Canvas>(w, name, w.consoledebugbar, 0, left, 615, 20, 20, "TR", tab);
  c->SetBackdrop(Pictures::Fitted(backdrop, 20, 20));
  c->SetTooltip(tooltip);
  return c;
}

} // namespace

void winMain::CreateConsoleBar() {
  consoledebugbar =
      Make<Canvas>(*this, "consoledebugbar", TabPanel2, 1, 245, 613, 669, 25, "LRB", 7, true);
  consoledebugbar->SetVisible(false);
  consoledebugbar->SetAllowFocusRing(false);
  lblJavaScriptConsole =
      Make<Label>(*this, "lblJavaScriptConsole", consoledebugbar, 0, 496, 613, 166, 23, "LTR", 1);
  // The bar shrinks by more than the title's width at the window's minimum size: the title then
  // keeps its text's width about the bar's middle, short of the icons.
  lblJavaScriptConsole->SetKeepsTextWhole(true);
  lblJavaScriptConsole->SetTextColor(Hex(0x000000));
  lblJavaScriptConsole->SetText("JavaScript Console");
  lblJavaScriptConsole->SetBold(true);
  // The layout's sizes are the pixels it was drawn with; a point here is a third larger.
  lblJavaScriptConsole->SetFontSize(10.5);
  lblJavaScriptConsole->SetTextAlignment(TextAlignments::Center);
  cConsoleCloseButton =
      ConsoleIcon(*this, "cConsoleCloseButton", 886, 4, close(), "Close JavaScript Console");
  cConsoleClearLog = ConsoleIcon(*this, "cConsoleClearLog", 858, 3, clear20(), "Clear Console");
  chkCaptureJavaScriptErrorsWarnings = Make<CheckBox>(
      *this, "chkCaptureJavaScriptErrorsWarnings", consoledebugbar, 0, 254, 615, 224, 20, "LT", 0);
  chkCaptureJavaScriptErrorsWarnings->SetCaption("Capture JavaScript Errors && Warnings");
  chkCaptureJavaScriptErrorsWarnings->SetValue(true);
  chkCaptureJavaScriptErrorsWarnings->SetFontSize(8.25);
  chkCaptureJavaScriptErrorsWarnings->SetVisible(false);
  cCommander = ConsoleIcon(*this, "cCommander", 830, 2, console20(), "Show JavaScript Commander");
}

void winMain::CreateEmulatorPane() {
  cAppEmulator =
      Make<Canvas>(*this, "cAppEmulator", TabPanel2, 1, 922, 91, 345, 799, "TRB", 12, true);
  AppViewer = Make<Canvas>(*this, "AppViewer", cAppEmulator, 0, 933, 148, 324, 600, "LT", 1);
}

void winMain::CreateEmulatorPaneContents() {
  cStatusBarEmulator =
      Make<Canvas>(*this, "cStatusBarEmulator", cAppEmulator, 0, 933, 126, 324, 22, "LT", 2, true);
  lblAppTitle =
      Make<Label>(*this, "lblAppTitle", cStatusBarEmulator, 0, 1006, 126, 174, 20, "LTR", 0);
  lblAppTitle->SetTextColor(Hex(0x000000));
  lblAppTitle->SetTextAlignment(TextAlignments::Center);
  lblHelper = Make<Label>(*this, "lblHelper", cAppEmulator, 0, 934, 785, 321, 76, "LTRB", 4);
  lblHelper->SetTextColor(Hex(0x000000));
  lblHelper->SetMultiline(true);
  chkRefreshTabs =
      Make<CheckBox>(*this, "chkRefreshTabs", cAppEmulator, 0, 933, 864, 327, 20, "LB", 5);
  chkRefreshTabs->SetCaption("Refresh view when code tab changes.");
  chkRefreshTabs->SetValue(true);
  chkRefreshTabs->SetFontSize(11);
}

void winMain::CreateSidebarRight() {
  cSidebarRight =
      Make<Canvas>(*this, "cSidebarRight", TabPanel2, 1, 914, 91, 9, 799, "TRB", 9, true);
  cSidebarRight->SetAllowFocus(true);
  cSidebarRight->SetAllowTabs(true);
  bEmulate = Make<BlueButton>(*this, "bEmulate", cSidebarRight, 0, 916, 91, 6, 26, "LT", 0);
}
