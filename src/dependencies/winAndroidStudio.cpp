/*
 * Fills in the shared installer window for Android Studio: StudioDesign supplies its texts and
 * logo, and InstallAction downloads the archive from the configured server, or shows a message and
 * stops when no server is set.
 */
#include "dependencies/winAndroidStudio.h"

#include "app/Pictures.h"
#include "dependencies/InstallerSettings.h"
#include "platform/gui/MessageDialog.h"

namespace {
InstallerWindow::Design StudioDesign() {
  InstallerWindow::Design d;
  d.Title = "Android Studio Installation";
  d.Licence = "Android Studio Dolphin | 2021.3.1 Patch 1\n"
              "Before downloading, please agree to the following terms and conditions.\n\n" +
              InstallerWindow::AgreementNotice("Android Software Development Kit License Agreement",
                                               "https://developer.android.com/studio/terms");
  d.Logo = ASlogo64();
  d.InstallCaption = "Install && Setup Android Studio";
  return d;
}
} // namespace

winAndroidStudio::winAndroidStudio() : InstallerWindow(StudioDesign()) {}

void winAndroidStudio::InstallAction() {
  BeginInstall(InstallerTools::AndroidStudio);
  const std::string &server = InstallerSettings::Current().DownloadServer;
  if (server.empty()) {
    platform::MessageBox("Android Studio cannot be installed here: no download address is set.");
    return;
  }
  Download(server + "/dependencies/AS-2021.3.1.17/android-studio-2021.3.1.17-linux.tar.gz");
}

// The function has the class's name and hides it, so the type has to be written with the word
// class. The static slot outlives each call, which lets later calls get the open window.
std::shared_ptr<class winAndroidStudio> winAndroidStudio() {
  static std::shared_ptr<class winAndroidStudio> instance;
  return SharedInstallerWindow(instance);
}
