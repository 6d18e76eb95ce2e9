// Page 3 of the main page panel, the run, build and signing controls: the platform and build-type
// choices with the run buttons under them, the signing panel with one page per platform, the
// configuration file's save button and reload icon, and the placard over the shell that asks for
// the build tools while they are missing.
#include "app/Pictures.h"
#include "mainwindow/layout/PageControls.h"
#include "mainwindow/shell/winMain.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/Rectangle.h"

using namespace mainwindow_layout;
using namespace platform;

namespace {

// "Run", "Simulator" and "Build": enabled by the platform choice.
std::shared_ptr<PushButton> RunButton(winMain &w, const char *name, int left, int tab,
                                      const char *caption) {
  auto b = Button(w, name, w.TabPanel2, 3, left, 729, 100, 22, "LT", tab, caption);
  b->SetEnabled(false);
  return b;
}

} // namespace

void winMain::CreateRunControls() {
  pbAddCustomPlugin = Button(*this, "pbAddCustomPlugin", TabPanel2, 3, 53, 249, 255, 22, "LT", 64,
                             "Add Custom Plugin");
  pbAddCustomPlugin->SetFontSize(10);
  pbRunApp = RunButton(*this, "pbRunApp", 497, 68, "Run");
  cmbPlatform = Make<ComboBox>(*this, "cmbPlatform", TabPanel2, 3, 503, 683, 150, 22, "LT", 69);
  cmbPlatform->SetInitialValue("Select a Platform\nAndroid\niOS\nElectron");
  cmbPlatform->SetSelectedRowIndex(0);
  cmbPlatform->SetAllowAutoComplete(false);
}

void winMain::CreateBuildControls() {
  pmBuildRelease =
      Make<PopupMenu>(*this, "pmBuildRelease", TabPanel2, 3, 668, 683, 125, 22, "LT", 71);
  pmBuildRelease->SetInitialValue("--debug\n--prod --release\n--nobuild");
  pmBuildRelease->SetSelectedRowIndex(0);
  pbBuildApp = RunButton(*this, "pbBuildApp", 703, 73, "Build");
  pbSimulator = RunButton(*this, "pbSimulator", 600, 74, "Simulator");
}

void winMain::CreateSigningPanel() {
  // One page per row of the platform choice (page 1 for no platform), four to spare.
  ppPlatformBuilds =
      Make<PagePanel>(*this, "ppPlatformBuilds", TabPanel2, 3, 493, 753, 318, 124, "LT", 75);
  ppPlatformBuilds->SetPanelCount(8);
  btnSignAPKAAB = Button(*this, "btnSignAPKAAB", ppPlatformBuilds, 2, 501, 765, 303, 25, "LT", 2,
                         "APK / AAB KeyStore and App Signing");
  lblPlatformNotAvailable1 = TextLabel(
      *this, "lblPlatformNotAvailable1", ppPlatformBuilds, 1, 510, 774, 282, 92, "LT", 0,
      "Select a Platform to begin signing debug and release versions of your application. \n\n"
      "App Signing is required for PlayStore and AppStore mobile applications.");
  lblPlatformNotAvailable1->SetMultiline(true);
  lblPlatformNotAvailable1->SetTextAlignment(TextAlignments::Center);
  lblPlatformNotAvailable1->SetFontSize(11);
  pbBundleApp =
      Button(*this, "pbBundleApp", ppPlatformBuilds, 2, 501, 799, 303, 25, "LT", 0, "Bundle AAB");
  pbBundleApp->SetVisible(false);
  pbBundleApp->SetEnabled(false);
}

void winMain::CreateConfigFileButtons() {
  cReloadConfigXML =
      Make<Canvas>(*this, "cReloadConfigXML", TabPanel2, 3, 1236, 101, 16, 16, "TR", 76);
  cReloadConfigXML->SetBackdrop(refresh16());
  cReloadConfigXML->SetTooltip("Reload Config.xml");
  cReloadConfigXML->SetAllowFocus(true);
  cReloadConfigXML->SetAllowFocusRing(false);
  cReloadConfigXML->SetAllowTabs(true);
  // Enabled by the configuration editor while it holds more than blanks.
  btnSaveConfig =
      Button(*this, "btnSaveConfig", TabPanel2, 3, 1060, 96, 170, 25, "TR", 77, "Save Config.xml");
  btnSaveConfig->SetEnabled(false);
}

void winMain::CreateFrameworksPlacard() {
  // Made after everything it covers; the tool-version probe hides it once the tools answer.
  plaFrameworksRequired = Make<platform::Rectangle>(*this, "plaFrameworksRequired", TabPanel2, 3, 5,
                                                    604, 807, 285, "LTB", 72);
  plaFrameworksRequired->SetBorderColor(Hex(0x000000));
  plaFrameworksRequired->SetFillColor(Hex(0xFFFFFF));
  plaFrameworksRequired->SetBorderThickness(1);
  plaFrameworksRequired->SetCornerSize(0);
  lblRequiredDependencies = TextLabel(
      *this, "lblRequiredDependencies", plaFrameworksRequired, 0, 14, 641, 788, 80, "LTR", 0,
      "Android SDK / XCode and Cordova must be installed to build native and hybrid "
      "applications for mobile platforms.\n\n"
      "Once these items have been installed, restart the IDE.");
  lblRequiredDependencies->SetMultiline(true);
  lblRequiredDependencies->SetTextAlignment(TextAlignments::Center);
  cmdInstallBaseNecessities = Button(*this, "cmdInstallBaseNecessities", plaFrameworksRequired, 0,
                                     251, 781, 304, 25, "LT", 1, "Install Base Necessities");
}
