/*
 * Lays out a console pane, shows and hides it, and gives the editor holder above it the height
 * that is left. The controls come from Place or from a window's own layout; the constructor binds
 * handlers to them and hands txtDebug to console_. The console button and the close button both
 * change visibility through SetPaneVisible and set the holder's height in a separate step, while
 * debugShowing_ keeps the state for the next toggle.
 */
#include "preview/ConsolePane.h"

#include "app/Pictures.h"
#include "platform/core/Text.h"
#include "platform/gui/BackgroundCanvas.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Label.h"
#include "platform/gui/MouseCursor.h"
#include "platform/gui/Picture.h"
#include "platform/gui/TextArea.h"
#include "platform/sys/DesktopAppearance.h"
#include "preview/PreviewControls.h"
#include "widgets/QRVGraphicsRoutines.h"

namespace {} // namespace

// The bar's top of 613 plus its height of 25 gives 638, where txtDebug starts; its height of 252
// ends at 890. Each control is made hidden, which matches debugShowing_ starting as false.
ConsolePane::Controls ConsolePane::Place(platform::DesktopWindow &window,
                                         const std::shared_ptr<platform::DesktopUIControl> &parent,
                                         int panelIndex) {
  using namespace platform;
  Controls c;
  c.consoledebugbar = PlaceControl<BackgroundCanvas>(window, "consoledebugbar", 245, 613, 669, 25,
                                                     true, false, true, true, parent, panelIndex);
  c.consoledebugbar->SetVisible(false);
  c.chkCaptureJavaScriptErrorsWarnings =
      PlaceControl<CheckBox>(window, "chkCaptureJavaScriptErrorsWarnings", 248, 615, 224, 20, true,
                             false, false, true, parent, panelIndex);
  c.chkCaptureJavaScriptErrorsWarnings->SetCaption("Capture JavaScript Errors && Warnings");
  // Set before the constructor binds ValueChanged, so this does not reach the console's own
  // capture flag.
  c.chkCaptureJavaScriptErrorsWarnings->SetValue(true);
  c.chkCaptureJavaScriptErrorsWarnings->SetVisible(false);
  c.lblJavaScriptConsole = PlaceControl<Label>(window, "lblJavaScriptConsole", 500, 615, 300, 20,
                                               true, false, true, true, parent, panelIndex);
  c.lblJavaScriptConsole->SetText("JavaScript Console");
  c.lblJavaScriptConsole->SetBold(true);
  c.lblJavaScriptConsole->SetFontSize(14);
  c.lblJavaScriptConsole->SetTextAlignment(TextAlignments::Center);
  c.lblJavaScriptConsole->SetVisible(false);
  c.cCommander = PlaceControl<Canvas>(window, "cCommander", 830, 615, 20, 20, false, false, true,
                                      true, parent, panelIndex);
  c.cCommander->SetBackdrop(console20());
  c.cCommander->SetVisible(false);
  c.cCommander->SetTooltip("Show JavaScript Commander");
  c.cConsoleClearLog = PlaceControl<Canvas>(window, "cConsoleClearLog", 860, 615, 20, 20, false,
                                            false, true, true, parent, panelIndex);
  c.cConsoleClearLog->SetBackdrop(clear20());
  c.cConsoleClearLog->SetVisible(false);
  c.cConsoleClearLog->SetTooltip("Clear Console");
  c.cConsoleCloseButton = PlaceControl<Canvas>(window, "cConsoleCloseButton", 890, 615, 20, 20,
                                               false, false, true, true, parent, panelIndex);
  c.cConsoleCloseButton->SetBackdrop(Pictures::Fitted(close(), 20, 20));
  c.cConsoleCloseButton->SetVisible(false);
  c.cConsoleCloseButton->SetTooltip("Close JavaScript Console");
  c.txtDebug = PlaceControl<TextArea>(window, "txtDebug", 245, 638, 669, 252, true, false, true,
                                      true, parent, panelIndex);
  c.txtDebug->SetReadOnly(true);
  c.txtDebug->SetHasVerticalScrollbar(true);
  c.txtDebug->SetFontName("Consolas");
  c.txtDebug->SetFontSize(12);
  c.txtDebug->SetVisible(false);
  return c;
}

// console_ is built from c_ and host_ after both have been moved into place, which relies on the
// members being declared in that order. The handlers keep this, so the pane must stay alive and at
// its address while its controls can fire.
ConsolePane::ConsolePane(Controls controls, Host host)
    : c_(std::move(controls)), host_(std::move(host)), console_(c_.txtDebug, host_.lblAppTitle) {
  if (c_.consoledebugbar)
    c_.consoledebugbar->Paint = [](platform::Graphics &g, const std::vector<platform::Rect> &) {
      // A bar squeezed to nothing has no picture to draw.
      if (g.Width() < 1 || g.Height() < 1)
        return;
      // The picture is made anew at each paint from the current size and appearance, so a resize
      // or a switch to dark needs no other step.
      g.DrawPicture(*BarPicture(g.Width(), g.Height(), platform::IsDarkAppearance()), 0, 0);
    };
  if (auto &chk = c_.chkCaptureJavaScriptErrorsWarnings) {
    chk->ValueChanged = [this] {
      console_.captureJavaScriptErrors = c_.chkCaptureJavaScriptErrorsWarnings->Value();
    };
    // Controls from a window's own layout start checked as well, whatever that layout set.
    chk->Opening = [this] { c_.chkCaptureJavaScriptErrorsWarnings->SetValue(true); };
  }
  preview::OnPress(c_.cConsoleClearLog, [this] { cConsoleClearLog_MouseDown(); });
  preview::OnPress(c_.cConsoleCloseButton, [this] { cConsoleCloseButton_MouseDown(); });
  preview::OnPress(c_.cCommander, [this] {
    if (host_.ShowCommander)
      host_.ShowCommander();
  });
}

// The second colour ends up at the top: a light bar 25 high has 240 in its first row and nears 200
// in its last.
std::shared_ptr<platform::Picture> ConsolePane::BarPicture(int width, int height, bool dark) {
  return dark ? QRVGraphicsRoutines::DrawVerticalGradient(
                    platform::Color(0, 0, 0), platform::Color(80, 80, 80), width, height)
              : QRVGraphicsRoutines::DrawVerticalGradient(
                    platform::Color(200, 200, 200), platform::Color(240, 240, 240), width, height);
}

// With the holder's top at 91, a CSS pad at 700 gives a height of 609; for another code part the
// holder takes TabPanel2's height. The pad is measured even when it is hidden. If the needed
// controls are missing, the height stays as it was.
void ConsolePane::SizeHolderForHiddenConsole() {
  auto &holder = host_.cEditorHolder;
  if (!holder)
    return;
  // An unset CodeTypeFlag counts as not CSS, and is tested first because calling an empty function
  // would throw. Case is ignored, so _css matches too.
  const bool css = host_.CodeTypeFlag && platform::EqualsCI(host_.CodeTypeFlag(), "_CSS");
  if (css && host_.cssHelperPad)
    holder->SetHeight(host_.cssHelperPad->Top() - holder->Top());
  else if (host_.TabPanel2)
    holder->SetHeight(host_.TabPanel2->Height());
}

// Changes visibility alone; callers set debugShowing_ and the holder's height themselves.
void ConsolePane::SetPaneVisible(bool visible) {
  if (c_.txtDebug)
    c_.txtDebug->SetVisible(visible);
  if (c_.consoledebugbar)
    c_.consoledebugbar->SetVisible(visible);
  if (c_.chkCaptureJavaScriptErrorsWarnings)
    c_.chkCaptureJavaScriptErrorsWarnings->SetVisible(visible);
  // The bar's other controls go with it (they are its neighbours where the bar holds none).
  for (const std::shared_ptr<platform::DesktopUIControl> &c :
       {std::static_pointer_cast<platform::DesktopUIControl>(c_.lblJavaScriptConsole),
        std::static_pointer_cast<platform::DesktopUIControl>(c_.cCommander),
        std::static_pointer_cast<platform::DesktopUIControl>(c_.cConsoleClearLog),
        std::static_pointer_cast<platform::DesktopUIControl>(c_.cConsoleCloseButton)})
    if (c)
      c->SetVisible(visible);
}

void ConsolePane::bDebug_MouseDown() {
  if (!debugShowing_) {
    // The holder ends where the bar begins: 613 - 91 = 522 in the laid-out window.
    if (host_.cEditorHolder && c_.consoledebugbar)
      host_.cEditorHolder->SetHeight(c_.consoledebugbar->Top() - host_.cEditorHolder->Top());
    SetPaneVisible(true);
  } else {
    SizeHolderForHiddenConsole();
    SetPaneVisible(false);
  }
  debugShowing_ = !debugShowing_;
}

// Sets the state instead of toggling it, so closing twice is harmless and the next press of the
// console button shows the pane.
void ConsolePane::cConsoleCloseButton_MouseDown() {
  debugShowing_ = false;
  SizeHolderForHiddenConsole();
  SetPaneVisible(false);
}

void ConsolePane::cConsoleClearLog_MouseDown() {
  console_.Clear();
}
