#pragma once
// The Java JDK installer: downloads the JDK package from the download server, or installs the
// distribution's "default-jdk" when no server is set; its licence link opens the licence page.
#include <memory>

#include "dependencies/InstallerWindow.h"

class winJavaSDK : public InstallerWindow {
public:
  winJavaSDK();

  std::shared_ptr<platform::Label> Label2;
  std::shared_ptr<platform::Label> Label3;

  bool Label2_MouseDown(int x, int y);
  // The licence page's address (empty while no licence site is set).
  static std::string LicencePage();

protected:
  void InstallAction() override;
};

// The shared instance: the open window, or a new one once the last has closed.
std::shared_ptr<class winJavaSDK> winJavaSDK();
