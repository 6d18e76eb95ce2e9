#pragma once
// The Node.js installer: downloads the package set for Node.js, or installs the distribution's
// "nodejs" and "npm" when no package address is set.
#include <memory>

#include "dependencies/InstallerWindow.h"

class winNodeJS : public InstallerWindow {
public:
  winNodeJS();

protected:
  void InstallAction() override;
};

// The shared instance: the open window, or a new one once the last has closed.
std::shared_ptr<class winNodeJS> winNodeJS();
