#pragma once
// A top-level window. Controls are added with AddControl and laid out by the window's anchor
// layout (Left/Top in window coordinates, below the menu bar). Open windows are kept alive by the
// framework's window list until they close.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/gui/GuiTypes.h"

namespace platform {

class DesktopUIControl;
class DesktopMenuBar;
class PushButton;

class DesktopWindow : public std::enable_shared_from_this<DesktopWindow> {
public:
  enum class Types {
    Document,
    MovableModal,
    ModalDialog,
    Floating,
    PlainBox,
    ShadowedBox,
    Rounded,
    GlobalFloating,
    Sheet,
    ModelessDialog,
    Modal = ModalDialog,
  };

  // Where Show puts the window the first time. Default: at Left/Top (the window system's choice
  // while they were never set). ParentWindow: centred over the window it is shown modal over.
  // MainScreen: centred in the main screen's work area. ParentWindowScreen: centred on the
  // screen the parent window is on. Either parent placement without a parent window centres
  // on the main screen.
  enum class Placements { Default = 0, ParentWindow = 1, MainScreen = 2, ParentWindowScreen = 3 };

  DesktopWindow();
  virtual ~DesktopWindow();
  DesktopWindow(const DesktopWindow &) = delete;
  DesktopWindow &operator=(const DesktopWindow &) = delete;

  const std::string &Title() const { return title_; }
  void SetTitle(std::string title);
  // Position on the screen and size of the content area (below the menu bar). A size set is
  // reported at once, before the window system has carried it out.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  void SetBounds(int left, int top, int width, int height);
  int MinimumWidth() const { return minWidth_; }
  int MinimumHeight() const { return minHeight_; }
  void SetMinimumWidth(int w);
  void SetMinimumHeight(int h);
  int MaximumWidth() const { return maxWidth_; } // 0: no limit
  int MaximumHeight() const { return maxHeight_; }
  void SetMaximumWidth(int w);
  void SetMaximumHeight(int h);
  bool Resizeable() const { return resizeable_; }
  void SetResizeable(bool r);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  Types Type() const { return type_; }
  void SetType(Types t);
  bool HasBackgroundColor() const { return hasBackgroundColor_; }
  void SetHasBackgroundColor(bool v);
  const Color &BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color &c);
  bool HasCloseButton() const { return hasCloseButton_; }
  void SetHasCloseButton(bool v);
  // Title-bar buttons, told to the window manager as the functions it may offer.
  bool HasMinimizeButton() const { return hasMinimizeButton_; }
  void SetHasMinimizeButton(bool v);
  bool HasMaximizeButton() const { return hasMaximizeButton_; }
  void SetHasMaximizeButton(bool v);
  // Kept only: window managers here have no full-screen button (FullScreen does the work).
  bool HasFullScreenButton() const { return hasFullScreenButton_; }
  void SetHasFullScreenButton(bool v) { hasFullScreenButton_ = v; }
  // Covers the whole screen without decorations (asked of the window manager).
  bool FullScreen() const { return fullScreen_; }
  void SetFullScreen(bool v);
  Placements Placement() const { return placement_; }
  void SetPlacement(Placements p) { placement_ = p; }

  // Shows the window (the first time raises the controls' Opening, then the window's; when an
  // Opening handler hides or closes the window, it is not shown).
  void Show();
  // Shows it modal over the other windows and returns when it is hidden or closed.
  void ShowModal();
  void ShowModal(DesktopWindow &parent);
  // Shows it modal over parent (which takes no input meanwhile) and returns at once.
  void ShowModalWithoutWaiting(DesktopWindow &parent);
  bool IsModal() const { return modalDepth_ > 0; }
  void Hide();
  // Asks Closing (a true answer keeps the window open); otherwise closes it, raises Closed and
  // drops it from the window list. Returns whether it closed.
  bool Close();
  bool IsOpen() const { return open_; } // shown once and not closed since
  bool IsClosed() const { return closed_; }
  void BringToFront();

  // Adds a control. parent: a container control (its page panelIndex), or nullptr for the
  // window itself. Controls keep window coordinates. The window owns its controls.
  void AddControl(const std::shared_ptr<DesktopUIControl> &control,
                  const std::shared_ptr<DesktopUIControl> &parent = nullptr, int panelIndex = -1);
  void RemoveControl(const std::shared_ptr<DesktopUIControl> &control);
  // Every control added, nested ones included, in the order of adding.
  size_t ControlCount() const { return controls_.size(); }
  std::shared_ptr<DesktopUIControl> ControlAt(size_t index) const; // OutOfBoundsException
  const std::vector<std::shared_ptr<DesktopUIControl>> &Controls() const { return controls_; }
  // By name (case-insensitive, as the framework compares names); the first match.
  std::shared_ptr<DesktopUIControl> FindControl(const std::string &name) const;
  // A control array member by name and index.
  std::shared_ptr<DesktopUIControl> FindControl(const std::string &name, int index) const;
  template <class T> std::shared_ptr<T> Find(const std::string &name) const {
    return std::dynamic_pointer_cast<T>(FindControl(name));
  }
  // The control that has the keyboard focus in this window (nullptr: none).
  std::shared_ptr<DesktopUIControl> Focus() const;
  // Gives the keyboard focus to the window itself: no control keeps it.
  void SetFocus();

  std::shared_ptr<DesktopMenuBar> MenuBar() const { return menuBar_; }
  void SetMenuBar(const std::shared_ptr<DesktopMenuBar> &bar);

  // The PushButton that Enter / Escape press (set through PushButton::SetDefault / SetCancel).
  std::shared_ptr<PushButton> DefaultButton() const;
  std::shared_ptr<PushButton> CancelButton() const;

  // Events.
  std::function<void()> Opening;
  std::function<bool()> Closing; // true: cancel the close
  std::function<void()> Closed;
  // While the user drags the window's size (a pointer button is held), each step raises
  // Resizing and Resized follows once, after the button's release. Any other change of size
  // raises Resized alone.
  std::function<void()> Resizing;
  std::function<void()> Resized;
  std::function<void()> Moved;
  std::function<void()> Activated;
  std::function<void()> Deactivated;
  std::function<bool(const std::string &key)> KeyDown; // keys no control handled

  // The usable part of the main screen (without panels the desktop keeps for itself).
  static Rect MainScreenArea();
  // The whole of screen index (0: the first), panels included; empty when there is none.
  static Rect ScreenBounds(int index);
  // Makes the window a pop-up over parent, before it is first shown: no decorations, kept
  // above, not in the task list, and placed at Left/Top relative to the parent where the
  // window system places pop-ups only that way (Wayland), on the screen otherwise.
  void SetPopupParent(DesktopWindow &parent);

  // The windows open now, front to back as the framework lists them (most recently shown first).
  static std::vector<std::shared_ptr<DesktopWindow>> Windows();
  // The window a window or message without a parent of its own opens over: the active visible
  // window, else the front-most visible one (the list follows activations), else nullptr.
  static DesktopWindow *Frontmost();
  static size_t WindowCount();

  // Internal.
  GtkWidget *NativeWindow() const { return window_; }
  GtkWidget *RootLayout() const { return layout_; }
  void ControlFocusChanged(GtkWidget *newFocus);
  bool HandleKeyPress(void *gdkEventKey);
  void HandleConfigure();
  void HandleMapped();
  void ApplyWindowFunctions();

private:
  void PlaceForShow();
  bool KeepFrameInWorkArea();
  void CheckFrame();
  void ApplyGeometryHints();
  void RaiseOpeningOnce();
  void Destroyed();

  GtkWidget *window_ = nullptr;
  GtkWidget *box_ = nullptr;
  GtkWidget *layout_ = nullptr;
  std::string title_;
  int left_ = 0, top_ = 0, width_ = 600, height_ = 400;
  bool positioned_ = false;
  bool placed_ = false; // the window system has told where the window is
  int minWidth_ = 64, minHeight_ = 64, maxWidth_ = 0, maxHeight_ = 0;
  bool resizeable_ = true, visible_ = false, hasBackgroundColor_ = false, hasCloseButton_ = true;
  bool hasMinimizeButton_ = true, hasMaximizeButton_ = true;
  bool hasFullScreenButton_ = false, fullScreen_ = false;
  Placements placement_ = Placements::Default;
  Color backgroundColor_{255, 255, 255};
  Types type_ = Types::Document;
  bool open_ = false, openedOnce_ = false, closing_ = false, closed_ = false;
  bool openingNow_ = false, hiddenWhileOpening_ = false;
  int modalDepth_ = 0;
  int lastX_ = 0, lastY_ = 0, lastW_ = 0, lastH_ = 0;
  std::vector<std::shared_ptr<DesktopUIControl>> controls_;
  std::weak_ptr<DesktopUIControl> focus_;
  std::shared_ptr<DesktopMenuBar> menuBar_;
  unsigned long destroyHandler_ = 0;

public:
  // Internal: the root layout was allocated, its controls placed. Reads the window's position
  // only when the window system may have placed it since it was last read (asking costs round
  // trips to the display). True when the size changed (the size events were raised).
  bool HandleLayoutAllocated();

private:
  bool ReadGeometry(bool position);
  void SizeChanged();
  bool PointerButtonHeld() const;
  unsigned dragEndPoll_ = 0;  // waits for the release that ends a size drag
  bool positionStale_ = true; // a configure event came while the window was not mapped
  bool frameChecked_ = false; // the window manager's frame was kept inside the work area
  int framesAwaited_ = 0;     // configure events still looked at for the frame
};

} // namespace platform
