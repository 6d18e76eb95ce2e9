/*
 * Builds the Xcode installer window, whose action hands the user over to a web page instead of
 * installing anything itself. The action therefore skips BeginInstall and only records the name in
 * the shared tool window.
 */
#include "dependencies/winXCode.h"

#include "app/Pictures.h"
#include "dependencies/InstallerSettings.h"
#include "dependencies/winAppDependencyInstallationTool.h"
#include "platform/gui/MessageDialog.h"
#include "platform/sys/Launch.h"

namespace {
InstallerWindow::Design XcodeDesign() {
  InstallerWindow::Design d;
  d.Title = "Xcode Installation";
  d.Licence = InstallerWindow::AgreementNotice("Xcode and Apple SDKs Agreement",
                                               "https://www.apple.com/legal/sla/");
  d.Logo = xcode64();
  // No download or package run is started from this window, so there is no progress to show.
  d.HasProgressBar = false;
  d.InstallCaption = "Install && Setup Xcode";
  return d;
}
} // namespace

winXCode::winXCode() : InstallerWindow(XcodeDesign()) {}

void winXCode::InstallAction() {
  // Nothing to fetch: Xcode comes from the app store, on macOS alone.
  winAppDependencyInstallationTool()->AppCurrentlyInstalling = "XCode";
  const std::string &site = InstallerSettings::Current().StoreSite;
  // Without this check the browser would be handed a bare path with no host. The name recorded
  // above stays set even then.
  if (site.empty()) {
    platform::MessageBox("The app store's address is not set.");
    return;
  }
  platform::ShowURL(site + "/us/app/xcode/id497799835?mt=12");
}

std::shared_ptr<class winXCode> winXCode() {
  static std::shared_ptr<class winXCode> instance;
  return SharedInstallerWindow(instance);
}
