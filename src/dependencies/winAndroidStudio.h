#pragma once
// The Android Studio installer: downloads the archive from the download server, checks it,
// unpacks it into the setup folder and starts the studio's launcher.
#include <memory>

#include "dependencies/InstallerWindow.h"

class winAndroidStudio : public InstallerWindow {
public:
  winAndroidStudio();

protected:
  void InstallAction() override;
};

// The shared instance: the open window, or a new one once the last has closed.
std::shared_ptr<class winAndroidStudio> winAndroidStudio();
