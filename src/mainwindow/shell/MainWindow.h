#pragma once
// The main window's one instance and what the shell hands to windows that come from elsewhere.
// Including this header hides the class name winMain behind the accessor: write "class winMain"
// for the type.
#include <functional>
#include <memory>
#include <string>

#include "mainwindow/shell/winMain.h"

// The open main window, or a new one: built hidden, opened (its Opening steps run) and bound to
// its menus; showing it is the caller's task.
std::shared_ptr<class winMain> winMain();
// Whether the instance exists now (never makes one).
bool winMainExists();
// Ends the run (ShellHooks::Quit, or the runtime's Quit).
void QuitApplication();
// Closes and forgets the instance (tests).
// Lets the main window go before the program's static objects are destroyed (at the run's end).
void ReleaseMainWindow();
void ResetMainWindowForTesting();

// The shell's ties to windows and steps that other parts of the studio bring. Each has a plain
// default that says nothing untrue.
struct ShellHooks {
  // The exit window, shown modally once the main window has hidden (default: none).
  std::function<void()> ShowClosingWindow;
  // The welcome window, modal over the main window (File > New Project).
  std::function<void(class winMain &)> ShowNewProjectWindow;
  // What the window shows beyond the project model, reset for an empty project.
  std::function<void(class winMain &, bool reload)> ClearWindow;
  // After an open: the markup tab, the first view.
  std::function<void(class winMain &)> ProjectOpened;
  // The opening's steps of other parts (the server's folder, the MIME table, the default icon),
  // run last.
  std::function<void(class winMain &)> Opened;
  // Rebuilds the code-part tabs for the window's width (after a resize is complete).
  std::function<void(class winMain &)> ResetCodeViewTabPanel;
  // Ends the event loop (default: the runtime's Quit).
  std::function<void(int exitCode)> Quit;
  // Ties the parts built apart from the shell to a window just opened (default: none).
  std::function<void(class winMain &)> WireIntegration;

  static ShellHooks &Current() {
    static ShellHooks hooks;
    return hooks;
  }
};
