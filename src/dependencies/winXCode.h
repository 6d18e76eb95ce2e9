#pragma once
// The Xcode installer: Xcode exists for macOS alone, so its button only opens the app store's
// page in the browser.
#include <memory>

#include "dependencies/InstallerWindow.h"

class winXCode : public InstallerWindow {
public:
  winXCode();

protected:
  void InstallAction() override;
};

// The shared instance: the open window, or a new one once the last has closed.
std::shared_ptr<class winXCode> winXCode();
