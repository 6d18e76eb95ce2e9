#pragma once
// "CSS Minifier and JavaScript Obfuscator": the maker's online page in a viewer that fills the
// window. The studio passes nothing to the page and reads nothing from it; the viewer has no
// bridge to the studio and no file access, and a refused certificate stops the load.
#include <memory>

#include "platform/gui/DesktopWindow.h"

namespace platform {
class HTMLViewer;
}

class winMinObfus : public platform::DesktopWindow {
public:
  winMinObfus();

  std::shared_ptr<platform::HTMLViewer> hFA;

  void hFA_Opening();
  // The page's address: "MinifyPage" in the section "Addresses" of "Studio.ini", or the maker's.
  static std::string PageAddress();
};

// The open window, or a new one; ShowMinObfus shows it (without a mode) or brings it forward.
std::shared_ptr<winMinObfus> winMinObfusInstance();
void ShowMinObfus();
