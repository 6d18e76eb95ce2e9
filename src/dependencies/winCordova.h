#pragma once
// The Apache Cordova installer: installs Cordova with npm for this user (under ~/.local), with
// no administrator's rights; the window closes when npm has succeeded.
#include <memory>

#include "dependencies/InstallerWindow.h"

class winCordova : public InstallerWindow {
public:
  winCordova();

protected:
  void InstallAction() override;
};

// The shared instance: the open window, or a new one once the last has closed.
std::shared_ptr<class winCordova> winCordova();
