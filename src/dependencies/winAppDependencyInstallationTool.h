#pragma once
// The dependency window: which outside build tools this machine has, with their versions, the
// state of the Android and Java home variables, and one tile per tool that opens its installer.
// The seven version probes run at once, each under a time-out, while the window waits hidden
// behind its waiting message; the window then shows its rows in their fixed order.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "dependencies/ShellEnvironment.h"
#include "platform/gui/DesktopWindow.h"

namespace platform {
class Label;
class ListBox;
class PushButton;
class Rectangle;
class Timer;
} // namespace platform

class winAppDependencyInstallationTool : public platform::DesktopWindow {
public:
  winAppDependencyInstallationTool();
  ~winAppDependencyInstallationTool() override;

  // Shared with the installer windows.
  std::string Status = "Idle...";
  std::string AppCurrentlyInstalling;

  std::shared_ptr<ShellEnvironment> ShellEnvironment1;
  std::shared_ptr<platform::Label> lblStatus;
  std::shared_ptr<platform::Timer> Timer1;
  std::shared_ptr<platform::Rectangle> rectNode;
  std::shared_ptr<platform::Label> Label2;
  std::shared_ptr<platform::PushButton> btnNodeJS;
  std::shared_ptr<platform::Rectangle> rectJava;
  std::shared_ptr<platform::PushButton> btnJavaSDK;
  std::shared_ptr<platform::Label> Label3;
  std::shared_ptr<platform::Rectangle> rectAndroid;
  std::shared_ptr<platform::Label> Label7;
  std::shared_ptr<platform::PushButton> btnAndroidStudio;
  std::shared_ptr<platform::Rectangle> rectXcode;
  std::shared_ptr<platform::Label> Label8;
  std::shared_ptr<platform::PushButton> btnXcode;
  std::shared_ptr<platform::Label> lblSystemStatus;
  std::shared_ptr<platform::Rectangle> rectCordova;
  std::shared_ptr<platform::Label> Label9;
  std::shared_ptr<platform::PushButton> btnCordova;
  std::shared_ptr<platform::ListBox> lstVersions;
  std::shared_ptr<platform::Label> Label1;
  std::shared_ptr<platform::PushButton> btnRefresh;

  void Timer1_Action();
  void Tile_Opening(platform::Rectangle &tile); // the five tiles' Opening
  void btnNodeJS_Pressed();
  void btnJavaSDK_Pressed();
  void btnAndroidStudio_Pressed();
  void btnXcode_Pressed();
  void btnCordova_Pressed();
  void Label1_Opening();
  void btnRefresh_Pressed();
  void Event_Opening();

  // Shows the window modal: over parent, or with none.
  void ShowModalOver(platform::DesktopWindow *parent);
  bool HasClosed() const { return closed_; }
  // The report lines and the missing count of the last opening.
  const std::vector<std::string> &ReportLines() const { return report_; }
  int MissingCount() const { return missing_; }

  // The rows of the version list, in their order.
  struct Row {
    const char *Name;
    ShellEnvironment::Tools Tool;
  };
  static const std::array<Row, 7> &Rows();
  // The version column of an answer, and whether it tells the tool is there.
  static std::string VersionColumn(const ShellEnvironment::ProbeAnswer &answer);
  static bool Found(const ShellEnvironment::ProbeAnswer &answer);

  // The window Refresh shows its successor over (the main window, once it registers).
  static void SetMainWindow(const std::shared_ptr<platform::DesktopWindow> &window);
  static void ResetForTesting();

private:
  void ShowInstaller(const char *tool, const std::shared_ptr<platform::DesktopWindow> &window);
  void OpenHidden();
  void FillFromAnswers();
  std::array<ShellEnvironment::ProbeAnswer, 7> answers_{};
  std::array<bool, 7> answered_{};
  std::vector<std::string> report_;
  int missing_ = 0;
  bool closed_ = false;
};

// The shared instance: the open window, or a new one once the last has closed.
std::shared_ptr<class winAppDependencyInstallationTool> winAppDependencyInstallationTool();

// What the main window's "Platforms Dependency Tool" item and the build page's "Install Base
// Necessities" button do: show the shared instance modally with no parent, returning when it
// closes.
void ShowPlatformDependencyTool();
