/*
 * Builds the preview pane's controls, paints its frame and bars, and folds the pane away to give
 * its room to the editor. Place makes the controls, and the constructor ties their events to this
 * object. A double click on the side bar and a press of its button both end in ToggleEmulator,
 * which hides or shows the pane, moves the bar and then fits the editor's width to it; only the
 * button also has the logo placed. The paint routines keep no state and take the appearance as an
 * argument.
 */
#include "preview/EmulatorPane.h"

#include "platform/core/Color.h"
#include "platform/gui/BackgroundCanvas.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Label.h"
#include "platform/gui/Picture.h"
#include "platform/sys/DesktopAppearance.h"
#include "platform/sys/Runtime.h"
#include "preview/PreviewControls.h"
#include "preview/QRVAdvancedHTMLViewer.h"
#include "preview/winDeviceSimulator.h"
#include "widgets/BlueButton.h"
#include "widgets/QRVGraphicsRoutines.h"

namespace {

// In PaintBar this colour lies towards the bottom and Second at the top. In a dark bar 20 high,
// row 1 is 76: 80 less a twentieth of the way to 0.
platform::Color First(bool dark) {
  return dark ? platform::Color(0, 0, 0) : platform::Color(200, 200, 200);
}
platform::Color Second(bool dark) {
  return dark ? platform::Color(80, 80, 80) : platform::Color(240, 240, 240);
}

} // namespace

EmulatorPane::Controls EmulatorPane::Place(platform::DesktopWindow &window,
                                           const std::shared_ptr<platform::DesktopUIControl> &p,
                                           int n) {
  using namespace platform;
  Controls c;
  // The pane first: what lies in it is made after it, so it shows on top.
  c.cAppEmulator = PlaceControl<BackgroundCanvas>(window, "cAppEmulator", 922, 91, 345, 799, false,
                                                  true, true, true, p, n);
  c.cStatusBarEmulator = PlaceControl<Canvas>(window, "cStatusBarEmulator", 933, 126, 324, 22,
                                              false, true, true, false, p, n);
  c.lblAppTitle = PlaceControl<Label>(window, "lblAppTitle", 1006, 126, 174, 20, false, true, true,
                                      false, p, n);
  c.lblAppTitle->SetTextAlignment(TextAlignments::Center);
  // The frame shows as a border beside the viewer: 11 at the left (933 - 922) and 10 at the right
  // (345 - 11 - 324).
  c.AppViewer = PlaceControl<QRVAdvancedHTMLViewer>(window, "AppViewer", 933, 148, 324, 600, false,
                                                    true, true, false, p, n);
  c.AppViewer->SetHostBridgeFolder(PreviewBridgeFolder());
  c.lblHelper =
      PlaceControl<Label>(window, "lblHelper", 934, 785, 321, 76, false, false, true, true, p, n);
  c.lblHelper->SetMultiline(true);
  c.chkRefreshTabs = PlaceControl<CheckBox>(window, "chkRefreshTabs", 933, 864, 327, 20, false,
                                            false, true, true, p, n);
  c.chkRefreshTabs->SetCaption("Refresh view when code tab changes.");
  c.chkRefreshTabs->SetValue(true);
  c.cSidebarRight =
      PlaceControl<Canvas>(window, "cSidebarRight", 914, 91, 9, 799, false, true, true, true, p, n);
  // Starts 2 in from the bar's left edge (916 - 914), the offset that ToggleEmulator keeps for a
  // button outside the bar.
  c.bEmulate =
      PlaceControl<BlueButton>(window, "bEmulate", 916, 91, 6, 26, false, true, true, false, p, n);
  return c;
}

// A null control just gets no handler. Those that capture this need the pane to stay at its
// address for as long as the controls can fire them.
EmulatorPane::EmulatorPane(Controls controls, Host host)
    : c_(std::move(controls)), host_(std::move(host)) {
  using namespace platform;
  if (c_.cAppEmulator)
    c_.cAppEmulator->Paint = [](Graphics &g, const std::vector<Rect> &) {
      PaintEmulator(g, IsDarkAppearance());
    };
  if (c_.cSidebarRight) {
    c_.cSidebarRight->Paint = [](Graphics &g, const std::vector<Rect> &) {
      PaintSidebar(g, IsDarkAppearance());
    };
    c_.cSidebarRight->DoublePressed = [this](int, int) { ToggleEmulator(); };
  }
  if (c_.bEmulate)
    c_.bEmulate->Action = [this] { bEmulate_Action(); };
  if (c_.chkRefreshTabs)
    c_.chkRefreshTabs->Opening = [this] { c_.chkRefreshTabs->SetValue(true); };
}

// Needs cSidebarRight, and cAppEmulator too when expanding; the other controls and the host's
// entries may be null.
void EmulatorPane::ToggleEmulator() {
  const int barWidth = c_.cSidebarRight->Width();
  const bool show = collapsed_;
  // The bar and its button are left out, since they must stay visible to bring the pane back.
  for (const std::shared_ptr<platform::DesktopUIControl> &c :
       {std::static_pointer_cast<platform::DesktopUIControl>(c_.cAppEmulator),
        std::static_pointer_cast<platform::DesktopUIControl>(c_.cStatusBarEmulator),
        std::static_pointer_cast<platform::DesktopUIControl>(c_.lblAppTitle),
        std::static_pointer_cast<platform::DesktopUIControl>(c_.AppViewer),
        std::static_pointer_cast<platform::DesktopUIControl>(c_.lblHelper),
        std::static_pointer_cast<platform::DesktopUIControl>(c_.chkRefreshTabs)})
    if (c)
      c->SetVisible(show);
  // Hiding the pane leaves its Left alone, so that still tells where the bar belongs when
  // expanded: 922 - 9 = 913. Collapsed, the bar rests against the splitter: 1267 - 9 = 1258.
  if (show)
    c_.cSidebarRight->SetLeft(c_.cAppEmulator->Left() - barWidth);
  else if (host_.SideSplitter)
    c_.cSidebarRight->SetLeft(host_.SideSplitter->Left() - barWidth);
  // Inside the bar the button moves with it. Moved itself, it would take the bar's origin from
  // the place the bar was last laid out at (not yet the new one) and land outside the bar.
  if (c_.bEmulate && c_.bEmulate->Parent() != c_.cSidebarRight)
    c_.bEmulate->SetLeft(c_.cSidebarRight->Left() + 2);
  if (auto &holder = host_.cEditorHolder) {
    // Measured from the bar, so the bar has to be moved first. With the holder at 245 the width is
    // 1013 collapsed and 668 expanded.
    holder->SetWidth(c_.cSidebarRight->Left() - holder->Left());
    for (const auto &c : {host_.consoledebugbar, host_.txtDebug, host_.cssHelperPad})
      if (c)
        c->SetWidth(holder->Width());
  }
  // Flipped before the callback, so that code reading EmulatorCollapsed from there sees the new
  // state.
  collapsed_ = !collapsed_;
  if (host_.ResetCodeViewTabPanel)
    host_.ResetCodeViewTabPanel();
}

void EmulatorPane::bEmulate_Action() {
  ToggleEmulator();
  // Lets pending events run before the logo is placed. The toggle is complete by now, so handlers
  // run here find a consistent state.
  platform::Runtime::DoEvents();
  if (host_.PlaceLogo)
    host_.PlaceLogo();
}

void EmulatorPane::PaintEmulator(platform::Graphics &g, bool dark) {
  if (!dark) {
    g.SetDrawingColor(platform::Color(245, 245, 245));
    g.FillRectangle(0, 0, g.Width(), g.Height());
  }
  g.SetDrawingColor(platform::Color(0, 0, 0));
  // The height is fixed: in a pane 799 high the lowest 109 rows stay outside the frame, where the
  // help text and the check box lie.
  g.FillRoundRectangle(0, 0, g.Width(), 690, 75, 75);
}

void EmulatorPane::PaintSidebar(platform::Graphics &g, bool dark) {
  const int w = g.Width(), h = g.Height();
  // An empty area has no gradient to draw, so leave before a picture of that size is asked for.
  if (w < 1 || h < 1)
    return;
  g.DrawPicture(*QRVGraphicsRoutines::DrawHorizontalGradient(First(dark), Second(dark), w, h), 0,
                0);
  g.SetDrawingColor(platform::Color(175, 175, 175));
  g.DrawLine(1, 0, 1, h);
  g.DrawLine(w - 1, 0, w - 1, h);
}

void EmulatorPane::PaintBar(platform::Graphics &g, bool dark) {
  const int w = g.Width(), h = g.Height();
  if (w < 1 || h < 1)
    return;
  g.DrawPicture(*QRVGraphicsRoutines::DrawVerticalGradient(First(dark), Second(dark), w, h), 0, 0);
  g.SetDrawingColor(platform::Color(175, 175, 175));
  g.DrawLine(0, 0, w, 0);
  g.DrawLine(1, h - 1, w, h - 1);
}
