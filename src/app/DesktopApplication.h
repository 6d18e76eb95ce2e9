#pragma once
// The application object's base: what the framework's application class supplies to the
// studio's App: the version data, the menu bar, the tray items, the command line, the
// executable's file, and the one registered application object of the run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Date.h"
#include "platform/io/FolderItem.h"

namespace platform {
class DesktopMenuBar;
class DesktopTrayItem;
} // namespace platform

class DesktopApplication {
public:
  DesktopApplication() = default;
  virtual ~DesktopApplication() = default;
  DesktopApplication(const DesktopApplication &) = delete;
  DesktopApplication &operator=(const DesktopApplication &) = delete;

  // Version data, set once at start-up.
  int MajorVersion() const { return majorVersion_; }
  int MinorVersion() const { return minorVersion_; }
  int BugVersion() const { return bugVersion_; }
  int NonReleaseVersion() const { return nonReleaseVersion_; }
  int StageCode() const { return stageCode_; }
  const std::string &Version() const { return version_; }
  const std::string &Copyright() const { return copyright_; }
  const std::string &PackageInfo() const { return packageInfo_; } // the product name
  void SetMajorVersion(int v) { majorVersion_ = v; }
  void SetMinorVersion(int v) { minorVersion_ = v; }
  void SetBugVersion(int v) { bugVersion_ = v; }
  void SetNonReleaseVersion(int v) { nonReleaseVersion_ = v; }
  void SetStageCode(int v) { stageCode_ = v; }
  void SetVersion(std::string v) { version_ = std::move(v); }
  void SetCopyright(std::string v) { copyright_ = std::move(v); }
  void SetPackageInfo(std::string v) { packageInfo_ = std::move(v); }

  // The whole command line as one text: the program's path, then each argument after a blank.
  const std::string &CommandLine() const { return commandLine_; }
  void SetCommandLine(std::string text) { commandLine_ = std::move(text); }
  static std::string JoinCommandLine(int argc, char **argv);

  platform::FolderItem ExecutableFile() const;
  platform::FolderItem ExecutableFolder() const;

  std::shared_ptr<platform::DesktopMenuBar> MenuBar() const { return menuBar_; }
  void SetMenuBar(std::shared_ptr<platform::DesktopMenuBar> bar) { menuBar_ = std::move(bar); }

  // The icons this application shows in the desktop's tray.
  bool AddTrayItem(const std::shared_ptr<platform::DesktopTrayItem> &item);
  void RemoveTrayItem(const std::shared_ptr<platform::DesktopTrayItem> &item);
  const std::vector<std::shared_ptr<platform::DesktopTrayItem>> &TrayItems() const {
    return trayItems_;
  }

  // Handles pending events; with milliseconds > 0 keeps doing so that long (-1: pending only).
  void DoEvents(int milliseconds = -1);
  // The framework's quit: the studio's quit path (QuitPath, wired at start-up) asks the windows
  // and ends the run through the exit window; unwired, the loop ends at once.
  void Quit(int exitCode = 0);
  std::function<void(int exitCode)> QuitPath;

  // The application object of this run: registered once at start-up.
  static void Register(std::shared_ptr<DesktopApplication> app);
  static std::shared_ptr<DesktopApplication> Registered();

private:
  int majorVersion_ = 0, minorVersion_ = 0, bugVersion_ = 0, nonReleaseVersion_ = 0, stageCode_ = 0;
  std::string version_, copyright_, packageInfo_, commandLine_;
  std::shared_ptr<platform::DesktopMenuBar> menuBar_;
  std::vector<std::shared_ptr<platform::DesktopTrayItem>> trayItems_;
};
