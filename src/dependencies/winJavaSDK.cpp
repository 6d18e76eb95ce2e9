/*
 * Builds the Java installer window and carries out its install step. JavaDesign fills in the fixed
 * layout before the base class is constructed, and the constructor then adds two labels of its
 * own. The licence notice and the clickable label both take their address from LicencePage, so
 * they cannot disagree. InstallAction reads the server setting at each run and takes one of two
 * routes, a direct download or the distribution's package.
 */
#include "dependencies/winJavaSDK.h"

#include "app/Pictures.h"
#include "dependencies/InstallerSettings.h"
#include "dependencies/winAppDependencyInstallationTool.h"
#include "platform/gui/Label.h"
#include "platform/gui/MessageDialog.h"
#include "platform/sys/Launch.h"

namespace {
InstallerWindow::Design JavaDesign() {
  InstallerWindow::Design d;
  d.Title = "Java SDK Installation";
  // The notice needs something to name even with no licence site set, so a plain description then
  // stands in for the address. LicencePage is static and can be called here, before any window
  // exists.
  d.Licence = InstallerWindow::AgreementNotice(
      "Oracle Technology Network License Agreement for Oracle Java SE",
      winJavaSDK::LicencePage().empty() ? "Oracle's Java SE licence page"
                                        : winJavaSDK::LicencePage());
  d.Logo = java1169();
  d.LogoWidth = 123;
  d.Label1Left = 155;
  d.Label1Width = 638;
  d.TermsCaption =
      "I reviewed and accept the Oracle Technology Network License Agreement for Oracle Java SE";
  d.TermsWidth = 705;
  d.BarTop = 544;
  d.BarWidth = 515;
  d.InstallCaption = "Install && Setup Java JDK 11+";
  d.InstallLeft = 571;
  d.InstallTop = 535;
  d.InstallTabIndex = 8;
  return d;
}
} // namespace

winJavaSDK::winJavaSDK() : InstallerWindow(JavaDesign()) {
  Label2 = std::make_shared<platform::Label>();
  Label2->SetName("Label2");
  AddControl(Label2);
  Label2->SetTextColor(platform::Color(40, 141, 232));
  Label2->SetBounds(155, 59, 375, 20);
  Label2->SetText(" Oracle Technology Network License Agreement for Oracle Java SE");
  Label2->SetUnderline(true);
  Label2->SetTabIndex(7);

  Label3 = std::make_shared<platform::Label>();
  Label3->SetName("Label3");
  AddControl(Label3);
  Label3->SetTextColor(platform::Color(0, 0, 0));
  Label3->SetBounds(155, 10, 292, 20);
  Label3->SetText("**Java SDK 11+ Required for Android Builds");
  Label3->SetTabIndex(9);

  // The handler holds a plain pointer to this window, so the label must not fire it after the
  // window is gone.
  Label2->MouseDown = [this](int x, int y) { return Label2_MouseDown(x, y); };
}

// The site setting is joined as it stands: it must carry no closing slash, or the address gets two
// in a row.
std::string winJavaSDK::LicencePage() {
  const std::string &site = InstallerSettings::Current().LicenceSite;
  return site.empty() ? "" : site + "/downloads/licenses/javase-license1.html#licenseContent";
}

bool winJavaSDK::Label2_MouseDown(int, int) {
  const std::string page = LicencePage();
  if (page.empty())
    platform::MessageBox("The licence page's address is not set.");
  else
    platform::ShowURL(page);
  return false;
}

void winJavaSDK::InstallAction() {
  BeginInstall(InstallerTools::JavaSDK);
  const std::string &server = InstallerSettings::Current().DownloadServer;
  if (server.empty()) {
    // The return below matters: going on with an empty server would ask Download for a path
    // without a host. The callback captures nothing, so it needs no live window.
    InstallPackages({"default-jdk"}, [] { ReportOutcome(0, ""); });
    return;
  }
  winAppDependencyInstallationTool()->Status = "Downloading JAVA JDK for Linux 64-bit system...";
  Download(server + "/dependencies/JDK-11.016.1/jdk-11.0.16.1_linux-x64_bin.deb");
}

// The function hides the class of the same name, so the type must be written with "class" in front
// from here on.
std::shared_ptr<class winJavaSDK> winJavaSDK() {
  static std::shared_ptr<class winJavaSDK> instance;
  return SharedInstallerWindow(instance);
}
