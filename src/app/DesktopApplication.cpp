/*
 * Keeps the state behind the application object that takes more than a getter: the tray list, the
 * quit path and the one registered instance. Event handling and the executable's location are
 * passed on to the platform layer.
 */
#include "app/DesktopApplication.h"

#include <algorithm>

#include "platform/gui/TrayItem.h"
#include "platform/io/SpecialFolder.h"
#include "platform/sys/Runtime.h"

namespace {
// Built on first use, so it does not depend on the order of static initialisation between files.
// It holds null until Register is called.
std::shared_ptr<DesktopApplication> &RegisteredSlot() {
  static std::shared_ptr<DesktopApplication> slot;
  return slot;
}
} // namespace

std::string DesktopApplication::JoinCommandLine(int argc, char **argv) {
  std::string text;
  for (int i = 0; i < argc; ++i) {
    if (i > 0)
      text += ' ';
    // A null argument adds no text, but its blank stays.
    text += argv[i] ? argv[i] : "";
  }
  return text;
}

platform::FolderItem DesktopApplication::ExecutableFile() const {
  return platform::SpecialFolder::ExecutableFile();
}

platform::FolderItem DesktopApplication::ExecutableFolder() const {
  return platform::SpecialFolder::ExecutableFolder();
}

bool DesktopApplication::AddTrayItem(const std::shared_ptr<platform::DesktopTrayItem> &item) {
  if (!item)
    return false;
  // An item added twice is listed once, yet shown again.
  if (std::find(trayItems_.begin(), trayItems_.end(), item) == trayItems_.end())
    trayItems_.push_back(item);
  item->Show();
  return true;
}

void DesktopApplication::RemoveTrayItem(const std::shared_ptr<platform::DesktopTrayItem> &item) {
  if (item)
    item->Hide();
  trayItems_.erase(std::remove(trayItems_.begin(), trayItems_.end(), item), trayItems_.end());
}

void DesktopApplication::DoEvents(int milliseconds) {
  // Negative values, the default -1 among them, become 0.
  platform::Runtime::DoEvents(milliseconds > 0 ? milliseconds : 0);
}

void DesktopApplication::Quit(int exitCode) {
  if (QuitPath)
    QuitPath(exitCode);
  else
    platform::Runtime::Quit(exitCode);
}

void DesktopApplication::Register(std::shared_ptr<DesktopApplication> app) {
  RegisteredSlot() = std::move(app);
}

std::shared_ptr<DesktopApplication> DesktopApplication::Registered() {
  return RegisteredSlot();
}
