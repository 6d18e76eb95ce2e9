#pragma once
// The emulator pane at the right of the editor page: a phone-like frame around the preview
// viewer with an emulated status bar, the page title, the help text and the refresh option, and
// the narrow side bar whose button (or a double click) collapses and expands the pane. Also the
// painting of the window's status bar and top toolbar. The main window makes one with Place
// and names the controls of its layout that the pane moves.
#include <functional>
#include <memory>

namespace platform {
class BackgroundCanvas;
class Canvas;
class CheckBox;
class DesktopUIControl;
class DesktopWindow;
class Graphics;
class Label;
} // namespace platform

class BlueButton;
class QRVAdvancedHTMLViewer;

class EmulatorPane {
public:
  struct Controls {
    std::shared_ptr<platform::Canvas> cAppEmulator; // a BackgroundCanvas when Place makes it
    std::shared_ptr<platform::Canvas> cStatusBarEmulator;
    std::shared_ptr<platform::Label> lblAppTitle;
    std::shared_ptr<QRVAdvancedHTMLViewer> AppViewer;
    std::shared_ptr<platform::Label> lblHelper;
    std::shared_ptr<platform::CheckBox> chkRefreshTabs;
    std::shared_ptr<platform::Canvas> cSidebarRight;
    std::shared_ptr<BlueButton> bEmulate;
  };
  // The main window's controls that follow the pane.
  struct Host {
    std::shared_ptr<platform::DesktopUIControl> cEditorHolder;
    std::shared_ptr<platform::DesktopUIControl> SideSplitter;
    std::shared_ptr<platform::DesktopUIControl> consoledebugbar;
    std::shared_ptr<platform::DesktopUIControl> txtDebug;
    std::shared_ptr<platform::DesktopUIControl> cssHelperPad;
    std::function<void()> ResetCodeViewTabPanel;
    // Places the logo after the toggle of the side bar's button.
    std::function<void()> PlaceLogo;
  };

  // Makes the controls at their laid-out places (window coordinates) in parent's page.
  static Controls Place(platform::DesktopWindow &window,
                        const std::shared_ptr<platform::DesktopUIControl> &parent = nullptr,
                        int panelIndex = -1);
  EmulatorPane(Controls controls, Host host);

  const Controls &controls() const { return c_; }
  bool EmulatorCollapsed() const { return collapsed_; }
  void ToggleEmulator();
  void bEmulate_Action();

  // The paint handlers, by the desktop's appearance.
  static void PaintEmulator(platform::Graphics &g, bool dark);
  static void PaintSidebar(platform::Graphics &g, bool dark);
  // SimActBar2 and SimActBar3.
  static void PaintBar(platform::Graphics &g, bool dark);

private:
  Controls c_;
  Host host_;
  bool collapsed_ = false;
};
