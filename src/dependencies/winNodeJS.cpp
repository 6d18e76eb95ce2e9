/*
 * Builds the Node.js installer window from a fixed design and installs either from the configured
 * package address or, without one, through the distribution's packages.
 */
#include "dependencies/winNodeJS.h"

#include "app/Pictures.h"
#include "dependencies/InstallerSettings.h"

namespace {
InstallerWindow::Design NodeDesign() {
  InstallerWindow::Design d;
  d.Title = "NodeJS Installation";
  d.Licence = InstallerWindow::LicenceText("NodeJS-LICENSE.txt");
  d.Logo = nodejs64();
  d.InstallCaption = "Install && Setup NodeJS";
  return d;
}
} // namespace

winNodeJS::winNodeJS() : InstallerWindow(NodeDesign()) {}

void winNodeJS::InstallAction() {
  BeginInstall(InstallerTools::NodeJS);
  const std::string address = InstallerSettings::Current().NodeJSPackageAddress;
  // The return keeps the two routes apart: once an address is set, the package manager is not
  // asked as well.
  if (!address.empty())
    return Download(address);
  // Debian's own packages need no digest of ours: apt checks their signatures.
  InstallPackages({"nodejs", "npm"}, [] { ReportOutcome(0, ""); });
}

std::shared_ptr<class winNodeJS> winNodeJS() {
  static std::shared_ptr<class winNodeJS> instance;
  return SharedInstallerWindow(instance);
}
