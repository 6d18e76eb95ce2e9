#pragma once
// The main window's controls of its development server: the server-state button of the top
// toolbar, the pop-over with the status, the start/stop button and the server's address, and the
// three buttons that open the app in the desktop browser while the server runs. The main window
// makes one of these when it builds its toolbar and hands it its server.
#include <functional>
#include <memory>
#include <string>

#include "platform/io/FolderItem.h"

class HTTPServer;

namespace platform {
class Canvas;
class DesktopUIControl;
class DesktopWindow;
class Label;
class PagePanel;
class Rectangle;
class Separator;
} // namespace platform

class DevServerControls {
public:
  // Places the controls in window coordinates, in toolbar when one is given, else in the window.
  DevServerControls(platform::DesktopWindow &window, std::shared_ptr<HTTPServer> server,
                    const std::shared_ptr<platform::DesktopUIControl> &toolbar = nullptr);
  // The controls as a window's own layout made them, in their places: the same behaviour is put
  // on them (each must be there).
  struct Controls {
    std::shared_ptr<platform::Canvas> cServerState;
    std::shared_ptr<platform::Rectangle> ppServer;
    std::shared_ptr<platform::Canvas> SimActBar8, Canvas5;
    std::shared_ptr<platform::Label> lblStatus;
    std::shared_ptr<platform::Separator> Separator3;
    std::shared_ptr<platform::Canvas> cStartStop;
    std::shared_ptr<platform::PagePanel> ServerPanel;
    std::shared_ptr<platform::Label> lblDevServerAccessibility, ServerURL;
    std::shared_ptr<platform::Canvas> cLoadFromLocalServer, cLoadFromLocalServerApple,
        cLoadFromLocalServerAndroid;
    std::shared_ptr<platform::Separator> Separator7;
  };
  DevServerControls(const Controls &controls, std::shared_ptr<HTTPServer> server);
  ~DevServerControls();
  DevServerControls(const DevServerControls &) = delete;
  DevServerControls &operator=(const DevServerControls &) = delete;

  // The address the pop-over shows; the browser buttons add "/?platform=..." for a platform.
  // It names the loopback host, where the server listens and where browsers allow service
  // workers on plain http.
  static std::string ServerAddress(const std::string &platform = "", bool withSlash = false);

  std::shared_ptr<platform::Canvas> cServerState;
  std::shared_ptr<platform::Rectangle> ppServer;
  std::shared_ptr<platform::Canvas> SimActBar8;
  std::shared_ptr<platform::Canvas> Canvas5;
  std::shared_ptr<platform::Label> lblStatus;
  std::shared_ptr<platform::Separator> Separator3;
  std::shared_ptr<platform::Canvas> cStartStop;
  std::shared_ptr<platform::PagePanel> ServerPanel;
  std::shared_ptr<platform::Label> lblDevServerAccessibility;
  std::shared_ptr<platform::Label> ServerURL;
  std::shared_ptr<platform::Canvas> cLoadFromLocalServer;
  std::shared_ptr<platform::Canvas> cLoadFromLocalServerApple;
  std::shared_ptr<platform::Canvas> cLoadFromLocalServerAndroid;
  std::shared_ptr<platform::Separator> Separator7;

  // The window's localised text for a key, or the default (the main window sets it).
  std::function<std::string(const std::string &key, const std::string &defaultText)> Localize;
  // Publishing into the served folder and opening the browser (the main window's
  // LoadfromServer). While none is set the buttons open the served folder as it stands.
  std::function<void(bool openBrowser, const platform::FolderItem &exportFolder, bool revealFolder,
                     const std::string &platform)>
      LoadfromServer;
  // How long the state change lets the window repaint before the pop-over closes.
  int SettleMilliseconds = 1000;

  bool ServerIsRunning() const { return mServerIsRunning; }
  void SetServerIsRunning(bool value);

  void cServerState_MouseDown();
  void ppServer_MouseExit();
  // The pop-over opens where it is seen: over the toolbar's right end, filled for the appearance
  // (a layout that makes it elsewhere binds this to its Opening).
  void ppServer_Opening();
  void Canvas5_MouseDown();
  void cStartStop_MouseDown();
  void ServerURL_MouseDown();
  void BuiltInServer_ServerStopped();
  // The status line and the state button's tool tip for the server's state, in the window's
  // language.
  void ShowState();
  // A run-in-browser button: publish (when the main window is there) and open the address.
  void RunInBrowser(const std::string &platform);

private:
  std::shared_ptr<HTTPServer> server_;
  bool mServerIsRunning = false;
  bool switching_ = false; // a start or stop is under way: presses meanwhile are ignored
  std::string L(const std::string &key, const std::string &defaultText) const;
  void ShowStopped();
  // The state's controls, and the pause that lets the window show them before the pop-over
  // closes: the two halves of SetServerIsRunning.
  void ShowServerIsRunning(bool value);
  void SettleAndClosePopover();
  void Wire();
};
