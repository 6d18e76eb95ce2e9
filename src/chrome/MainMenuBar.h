#pragma once
// The menu bar of the application and of the main window: File, Edit, Tools and Help with their
// named entries. It carries no behaviour; whoever reacts to an entry finds it by name.
#include <memory>

#include "platform/gui/DesktopMenuItem.h"

class MainMenuBar : public platform::DesktopMenuBar {
public:
  // Builds the four menus; the accessor calls it once the bar is a shared object.
  void Constructor();

private:
  void Untitled0(); // File
  void Untitled1(); // Edit
  void Untitled2(); // Tools
  void Untitled3(); // Help
  struct Entry {
    const char *Name, *Text, *Shortcut;
  };
  void Build(const Entry &menu, std::initializer_list<Entry> entries);
};

// The one menu bar of the run, built on first use.
std::shared_ptr<class MainMenuBar> MainMenuBar();
