#pragma once
// What the five installer windows share: the licence, the agreement box that unlocks the install
// button, the progress bar, the HTTP client member `Downloader`, and one path for a received
// file. Nothing downloaded runs before its SHA-256 matches the digest set for its tool and the
// user has said Yes; packages go to the distribution's package manager and archives are
// unpacked, all as argument vectors whose exit status is read. No password is ever asked for.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/DesktopWindow.h"
#include "platform/io/FolderItem.h"

namespace platform {
class Canvas;
class CheckBox;
class Label;
class Picture;
class ProgressBar;
class PushButton;
class TextArea;
class URLConnection;
class RuntimeException;
} // namespace platform

class InstallerWindow : public platform::DesktopWindow {
public:
  struct Design {
    std::string Title;
    std::string Licence;
    std::shared_ptr<platform::Picture> Logo;
    int LogoWidth = 64;
    int Label1Left = 96, Label1Width = 697;
    std::string TermsCaption = "I have read and agree with the above terms and conditions.";
    int TermsWidth = 483;
    bool HasProgressBar = true;
    int BarTop = 542, BarWidth = 735;
    std::string InstallCaption;
    int InstallLeft = 568, InstallTop = 499, InstallTabIndex = 6;
  };
  explicit InstallerWindow(const Design &design);
  ~InstallerWindow() override;

  std::shared_ptr<platform::TextArea> TextArea1;
  std::shared_ptr<platform::Label> Label1;
  std::shared_ptr<platform::CheckBox> ckTerms;
  std::shared_ptr<platform::Canvas> Canvas1;
  std::shared_ptr<platform::ProgressBar> pb1; // none in the Cordova and Xcode windows
  std::shared_ptr<platform::PushButton> btnInstall;
  std::shared_ptr<platform::URLConnection> Downloader;

  void ckTerms_ValueChanged();
  void btnInstall_Pressed();
  void Downloader_ReceivingProgressed(int64_t received, int64_t total, const std::string &data);
  void Downloader_FileReceived(const std::string &url, int status, const platform::FolderItem &f);
  void Downloader_ContentReceived(const std::string &url, int status, const std::string &content);
  void Downloader_Error(const platform::RuntimeException &error);

  // An installation of this window runs (a download or a command); the button is off meanwhile.
  bool Busy() const { return busy_; }
  bool HasClosed() const { return closed_; }

  // The folder "setup" on the user's desktop.
  static platform::FolderItem SetupFolder();
  // The file name an address gives: its last "/" field without query or fragment; "" when that
  // is empty, "." or "..".
  static std::string FileNameOf(const std::string &address);
  // The argument vector that installs packages (names, or the absolute path of a ".deb") with
  // the distribution's package manager; asRoot: without pkexec.
  static std::vector<std::string> PackageInstallCommand(const std::vector<std::string> &packages,
                                                        bool asRoot);
  // The same command as the user would type it in a terminal, each word quoted where needed.
  static std::string CommandText(const std::vector<std::string> &argv);
  // A licence text shipped in the resources' folder "dependencies".
  static std::string LicenceText(const std::string &fileName);
  // What stands in the licence area for an agreement the studio cannot ship.
  static std::string AgreementNotice(const std::string &agreement, const std::string &page);

protected:
  // The window's own install action, after the box was ticked and the button pressed.
  virtual void InstallAction() = 0;
  // Records the tool in the dependency window and makes the setup folder; returns it.
  platform::FolderItem BeginInstall(const std::string &toolName);
  // Downloads an address into the setup folder (refusing one that names no file).
  void Download(const std::string &address);
  // Installs packages of the distribution, after the user agreed.
  void InstallPackages(const std::vector<std::string> &packages, std::function<void()> onSuccess);
  // Runs argv without waiting; done gets the exit status (-1: killed or not started) and the
  // output. The command goes on when the window closes.
  void RunCommand(const std::vector<std::string> &argv,
                  std::function<void(int exitStatus, const std::string &output)> done);
  // Shows the outcome of an installation command: "Ready for next installation!" or the failure.
  static void ReportOutcome(int exitStatus, const std::string &output);
  void SetBusy(bool busy);

private:
  // The received file, verified, confirmed and handed to its installer.
  void InstallReceivedFile(const std::string &tool, const platform::FolderItem &file);
  bool busy_ = false;
  bool closed_ = false;
};

// The tool names recorded in winAppDependencyInstallationTool.AppCurrentlyInstalling.
namespace InstallerTools {
inline constexpr const char *NodeJS = "NodeJS";
inline constexpr const char *AndroidStudio = "AndroidStudio";
inline constexpr const char *Xcode = "Xcode";
inline constexpr const char *JavaSDK = "JavaSDK";
inline constexpr const char *Cordova = "Cordova";
} // namespace InstallerTools

// Reaches a window class's shared instance: the open one, or a new one once the last has closed.
template <class T> std::shared_ptr<T> SharedInstallerWindow(std::shared_ptr<T> &slot) {
  if (!slot || slot->HasClosed())
    slot = std::make_shared<T>();
  return slot;
}
