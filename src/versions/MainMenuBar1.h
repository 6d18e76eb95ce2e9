#pragma once
// The version-tracking window's own menu bar: File (New, Open, Save, Export Changelog, Exit)
// and Edit, whose items the window leaves to the focused text control.
#include <memory>

#include "platform/gui/DesktopMenuItem.h"

class MainMenuBar1 : public platform::DesktopMenuBar {
public:
  // Builds both menus; the accessor calls it once the bar is a shared object.
  void Constructor();

private:
  void Untitled0(); // File
  void Untitled1(); // Edit
};

// The one version-tracking menu bar of the run, built on first use.
std::shared_ptr<class MainMenuBar1> MainMenuBar1();
