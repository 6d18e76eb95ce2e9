/*
 * Shrinks HTML or JavaScript that the user pastes into one of two tabs. Changing the tab records
 * its index, and the Minify button uses that index to choose both the text area and the matching
 * minifier call. The window is shown modally over the main window, and its captions are handed to
 * the localization once it opens.
 */
#include "tools/winMinifier.h"

#include "app/App.h"
#include "localization/KQLocalization.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/TabPanel.h"
#include "platform/gui/TextArea.h"
#include "tools/ToolControls.h"
#include "tools/VZMinifier.h"

using platform::Color;

namespace {

// Shared by both areas so that they look the same. The colours are fixed, black on white, whatever
// the theme.
void AreaLook(platform::TextArea &area) {
  area.SetHasBorder(true);
  area.SetHasVerticalScrollbar(true);
  area.SetHasHorizontalScrollbar(false);
  area.SetHideSelection(true);
  area.SetAllowTabs(false);
  area.SetBackgroundColor(Color(0xFF, 0xFF, 0xFF));
  area.SetTextColor(Color(0, 0, 0));
}
} // namespace

std::shared_ptr<winMinifier> winMinifierInstance() {
  return ImplicitInstance<winMinifier>();
}

void ShowMinifier(platform::DesktopWindow &mainWindow) {
  winMinifierInstance()->ShowModal(mainWindow);
}

winMinifier::winMinifier() {
  using namespace platform;
  SetBackgroundColor(Color(0xFF, 0xFF, 0xFF));
  SetHasBackgroundColor(false);
  SetTitle("Minifier");
  SetType(Types::Floating);
  SetWidth(550);
  SetHeight(525);
  // The smallest size equals the opening size, so the window can grow but never gets too small for
  // its controls.
  SetMinimumWidth(550);
  SetMinimumHeight(525);
  SetMaximumWidth(32000);
  SetMaximumHeight(32000);
  SetResizeable(true);
  SetHasCloseButton(true);
  SetHasMinimizeButton(false);
  SetHasMaximizeButton(false);
  SetHasFullScreenButton(false);

  tpMinifier = PlaceControl<TabPanel>(*this, "tpMinifier", 0, 9, 550, 471, true, true, true, true);
  tpMinifier->SetPanelCount(2);
  tpMinifier->SetCaptionAt(0, "HTML Minifier");
  tpMinifier->SetCaptionAt(1, "JavaScript Minifer");
  tpMinifier->SetSelectedPanelIndex(0);
  tpMinifier->SetTabIndex(0);
  // Both areas have the same bounds; only the last argument, the panel index, decides which tab
  // shows them. It must agree with the indexes tested in cmdMinify_Pressed.
  txtHTML = PlaceControl<TextArea>(*this, "txtHTML", 7, 47, 535, 413, true, true, true, true,
                                   tpMinifier, 0);
  txtJavaScript = PlaceControl<TextArea>(*this, "txtJavaScript", 7, 47, 535, 413, true, true, true,
                                         true, tpMinifier, 1);
  AreaLook(*txtHTML);
  AreaLook(*txtJavaScript);
  cmdMinify =
      PlaceControl<PushButton>(*this, "cmdMinify", 273, 492, 125, 25, false, false, true, true);
  cmdMinify->SetCaption("Minify");
  cmdMinify->SetTabIndex(2);
  cmdMinify->Pressed = [this] { cmdMinify_Pressed(); };
  cmdClose =
      PlaceControl<PushButton>(*this, "cmdClose", 410, 492, 125, 25, false, false, true, true);
  cmdClose->SetCaption("Close");
  cmdClose->SetCancel(true);
  cmdClose->SetTabIndex(1);
  cmdClose->Pressed = [this] { cmdClose_Pressed(); };
  tpMinifier->PanelChanged = [this] { tpMinifier_PanelChanged(); };

  Opening = [this] { Event_Opening(); };
}

void winMinifier::Event_Opening() {
  // Done at opening and not in the constructor, because shared_from_this() needs a shared_ptr that
  // already owns the window.
  KQLocalize = std::make_shared<KQLocalization>(shared_from_this(),
                                                App().FrameworkPath().Child("localization"),
                                                "minifier", App().Language());
}

void winMinifier::tpMinifier_PanelChanged() {
  // An index outside 0 and 1 would make the Minify button do nothing, so a further tab needs its
  // own branch there.
  CurrTab = tpMinifier->SelectedPanelIndex();
}

// The result replaces the input in the same area, so pressing again works on text that is already
// minified. The area on the other tab is left alone.
void winMinifier::cmdMinify_Pressed() {
  VZMinifier minifier;
  if (CurrTab == 0)
    txtHTML->SetText(minifier.MinifyHTML(txtHTML->Text()));
  else if (CurrTab == 1)
    txtJavaScript->SetText(minifier.MinifyJavascript(txtJavaScript->Text()));
}

void winMinifier::cmdClose_Pressed() {
  Close();
}
