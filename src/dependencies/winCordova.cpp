/*
 * Provides the Apache Cordova installer: a design record gives the shared installer window its
 * texts and logo, and the install action runs npm, closing the window on status 0 and reporting
 * any other outcome.
 */
#include "dependencies/winCordova.h"

#include "app/Pictures.h"
#include "native/NativeProject.h"
#include "platform/gui/MessageDialog.h"
#include "platform/sys/SystemInfo.h"

namespace {
InstallerWindow::Design CordovaDesign() {
  InstallerWindow::Design d;
  d.Title = "Apache Cordova Installation";
  d.Licence = InstallerWindow::LicenceText("Apache-2.0.txt");
  d.Logo = apachecordova64();
  d.HasProgressBar = false;
  d.InstallCaption = "Install && Setup Apache Cordova";
  return d;
}
} // namespace

winCordova::winCordova() : InstallerWindow(CordovaDesign()) {}

void winCordova::InstallAction() {
  BeginInstall(InstallerTools::Cordova);
  if (platform::FindProgram("npm").empty()) {
    platform::MessageBox("npm was not found: install NodeJS first.");
    return;
  }
  // For this user only: npm's install scripts never run with the administrator's rights.
  // The build page looks for it there too (ToolSearchPath).
  const std::string prefix = UserToolPrefix().NativePath();
  // Held weakly so that a running install does not keep the window alive; if it is gone when npm
  // ends, there is nothing left to close.
  std::weak_ptr<platform::DesktopWindow> weak = weak_from_this();
  RunCommand({"npm", "install", "--global", "--prefix", prefix, "cordova"},
             [weak](int status, const std::string &output) {
               if (status != 0)
                 return ReportOutcome(status, output);
               if (auto w = weak.lock())
                 w->Close();
             });
}

std::shared_ptr<class winCordova> winCordova() {
  // Static, so the pointer survives between calls and later callers can reach the same window.
  static std::shared_ptr<class winCordova> instance;
  return SharedInstallerWindow(instance);
}
