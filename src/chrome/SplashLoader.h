#pragma once
// What the splash window's loader does, step by step, and the hooks through which the parts that
// own a step do their share. The loader runs one step per main-loop turn, shows each on the
// splash, and stops as soon as a quit is under way. A hook left unset makes its step a no-op.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PrefixTrie;
namespace platform {
class DesktopWindow;
class Shell;
} // namespace platform

namespace SplashLoader {

struct Hooks {
  // 2: makes the main window, hidden. A failure here ends the run through the crash handler.
  std::function<void()> MakeMainWindow;
  // The main window made by MakeMainWindow (shown, adopted by the quit path and the tray at the
  // end). Without it the loader ends with the splash hidden and nothing shown.
  std::function<std::shared_ptr<platform::DesktopWindow>()> MainWindow;
  // 3: the filter choice pmFilters (LoadFilters).
  std::function<void()> LoadFilters;
  // 4: the view model UserViews, new and empty.
  std::function<void()> NewUserViews;
  // 5: the build page's interactive shell, made here (PATH with /usr/local/bin, not started).
  std::function<void(std::shared_ptr<platform::Shell>)> SetInteractiveShell;
  // 6: starts thVersions.
  std::function<void()> StartVersions;
  // 7: txtCode allows tabs and gets sbHoriz and sbVert; its syntax and codeConfigEditor's.
  std::function<void()> SetUpEditors;
  // 8: the built-in autocomplete word list (comma separated), and where the tree goes.
  std::function<std::string()> BuiltInWords;
  std::function<void(std::shared_ptr<PrefixTrie>)> SetAutoComplete;
  // 9: the catalogues, in this order; each is reported on its own when it fails.
  std::function<void()> LoadCSSRules, LoadControls, LoadUserControls, LoadLibraries, LoadUserColors,
      LoadViewTypes;
  // 10: the tray's "Exit" sets the main window's canQuit before it quits.
  std::function<void()> SetCanQuit;
  // 10: the welcome window, placed over the main window once that is on screen.
  std::function<void(platform::DesktopWindow &main)> ShowWelcome;
  // 10: the main window's first frame is out (before the welcome window): work held back so as
  // not to delay it may go on.
  std::function<void()> MainWindowOnScreen;
};

// The hooks of this run; start-up and the main window's owners fill them before the splash.
Hooks &Steps();

// Told after each step its number (1-10) and the milliseconds it took.
extern std::function<void(int step, double milliseconds)> StepTimed;

// The autocomplete tree of a word list: split at commas, each entry trimmed, empty ones and those
// already added (compared without regard to case) skipped.
std::shared_ptr<PrefixTrie> MakeAutoComplete(std::string_view wordList);
// PATH for the interactive shell: the given one with ":/usr/local/bin" after it.
std::string InteractiveShellPath(std::string_view path);

} // namespace SplashLoader
