#pragma once
// The program's way from process start to the event loop and back to the exit code: register the
// file types, make the application object with its version data and menu bar, let the framework
// initialise (the application's opening event lays out the data folder), open the first window,
// run the loop, raise the closing event and hand back the exit code.
#include <functional>
#include <memory>
#include <string_view>

namespace platform {
class DesktopMenuItem;
}
class App;

namespace Startup {

// Connects the application object to the windows and the crash handler above its library: the
// tray icon of the opening and closing events and the handling of unhandled errors.
void WireApplication(class App &app);

// Fills the splash loader's steps that the main window as it stands can do.
void WireLoaderSteps();
// Lets go of the main window and the steps once the run is over.
void ReleaseLoaderSteps();

// The process entry (main's whole body).
int ProcessEntry(int argc, char **argv);
// The start-up driver; returns when the event loop has ended.
void Main();
void EarlyStartup();
void InitFileTypes();
void NewAppInstance();
void ApplicationAddMenuHandlers();
void LateStartup();
void MakeDefaultView();

// Told the name of every step as it begins ("EarlyStartup", "InitFileTypes", "NewAppInstance",
// "Opening", "LateStartup", "MakeDefaultView", "EventLoop", "Closing", "Finalisers"), so that
// the order can be watched.
extern std::function<void(std::string_view step)> StepReached;

} // namespace Startup

// The Edit items of the application's menu bar, by name; nullptr when the bar has no such item.
std::shared_ptr<platform::DesktopMenuItem> EditCut();
std::shared_ptr<platform::DesktopMenuItem> EditCopy();
std::shared_ptr<platform::DesktopMenuItem> EditPaste();
std::shared_ptr<platform::DesktopMenuItem> EditClear();
std::shared_ptr<platform::DesktopMenuItem> EditSelectAll();
