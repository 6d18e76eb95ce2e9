#pragma once
// The console pane under the code editor: the bar "JavaScript Console" with the capture check
// box, the commander, clear and close buttons, and the output txtDebug fed by a
// JavaScriptConsole. The main window either hands in the controls of its layout or lets Place
// make them at their laid-out places; it also names the controls whose size the pane changes.
#include <functional>
#include <memory>
#include <string>

#include "preview/JavaScriptConsole.h"

namespace platform {
class Canvas;
class CheckBox;
class DesktopUIControl;
class DesktopWindow;
class Label;
class Picture;
class TextArea;
} // namespace platform

class ConsolePane {
public:
  struct Controls {
    std::shared_ptr<platform::Canvas> consoledebugbar;
    std::shared_ptr<platform::Label> lblJavaScriptConsole;
    std::shared_ptr<platform::CheckBox> chkCaptureJavaScriptErrorsWarnings;
    std::shared_ptr<platform::Canvas> cCommander;
    std::shared_ptr<platform::Canvas> cConsoleClearLog;
    std::shared_ptr<platform::Canvas> cConsoleCloseButton;
    std::shared_ptr<platform::TextArea> txtDebug;
  };
  // The main window's controls that the pane sizes or reads.
  struct Host {
    std::shared_ptr<platform::DesktopUIControl> cEditorHolder;
    std::shared_ptr<platform::DesktopUIControl> cssHelperPad;
    std::shared_ptr<platform::DesktopUIControl> TabPanel2;
    std::shared_ptr<platform::Label> lblAppTitle;
    std::function<std::string()> CodeTypeFlag;
    // The commander button (the JavaScript Commander window).
    std::function<void()> ShowCommander;
  };

  // Makes the controls at their laid-out places (window coordinates) in parent's page.
  static Controls Place(platform::DesktopWindow &window,
                        const std::shared_ptr<platform::DesktopUIControl> &parent = nullptr,
                        int panelIndex = -1);

  ConsolePane(Controls controls, Host host);

  const Controls &controls() const { return c_; }
  JavaScriptConsole &Console() { return console_; }

  bool debugShowing() const { return debugShowing_; }
  // The status bar's console button: shows the pane or hides it.
  void bDebug_MouseDown();
  void cConsoleCloseButton_MouseDown();
  void cConsoleClearLog_MouseDown();
  // The bar's picture: a vertical gradient by the desktop's appearance.
  static std::shared_ptr<platform::Picture> BarPicture(int width, int height, bool dark);

private:
  Controls c_;
  Host host_;
  JavaScriptConsole console_;
  bool debugShowing_ = false;
  void SizeHolderForHiddenConsole();
  void SetPaneVisible(bool visible);
};
