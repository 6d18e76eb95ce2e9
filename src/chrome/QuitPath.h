#pragma once
// The studio's one way out, for File > Quit, the tray's "Exit", the main window's close box and
// "Exit to Install Update": every other open window is asked to close first, the main window
// last, and any refusal (a "Cancel" to saving, a window that keeps itself open) cancels the quit
// with everything left as it was. Once all have closed, the exit window shows for its four
// seconds, removes the tray icon and ends the loop; a watchdog ends the process two seconds
// later should anything still hold it. Before the main window is on screen there is nothing to
// ask, and a quit ends the loop at once.
#include <functional>
#include <memory>

namespace platform {
class DesktopWindow;
class Shell;
} // namespace platform

namespace QuitPath {

// How long the watchdog waits after the loop was told to end.
constexpr int kWatchdogMilliseconds = 2000;

// The main window, once it is on screen. Also takes over its close box: closing it by hand runs
// the whole quit (a close that the window itself allows, then ends the run).
void AdoptMainWindow(const std::shared_ptr<platform::DesktopWindow> &window);
std::shared_ptr<platform::DesktopWindow> MainWindow();

// Runs the quit; false when a window refused. A quit already under way is not started again.
bool Quit(int exitCode = 0);
bool InProgress();

// Shells whose commands a quit ends rather than waits for (the application's server shell is
// always among them).
void EndOnQuit(const std::shared_ptr<platform::Shell> &shell);
void EndShells();

// The very end, after the exit window: ends the loop with the code and arms the watchdog.
// Tests replace it to watch the end without ending their own process.
extern std::function<void(int exitCode)> EndRun;
void DefaultEndRun(int exitCode);

// Forgets the main window, the shells and a quit under way (between tests).
void Reset();

} // namespace QuitPath
