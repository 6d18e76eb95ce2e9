#pragma once
// The base of every control kind. Geometry is the framework's: Left/Top/Width/Height in window
// coordinates, and four locks that tie the control to the edges of its parent (the window, or the
// panel page / group it was added into). The owning anchor layout keeps the control's distances to
// the locked edges as the parent resizes, always from the unclamped design rectangle, so shrinking
// and growing back never drift.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/GuiTypes.h"
#include "platform/gui/MouseCursor.h"

namespace platform {

class DesktopWindow;
class Picture;
class AnchorLayoutState;

class DesktopUIControl : public std::enable_shared_from_this<DesktopUIControl> {
public:
  virtual ~DesktopUIControl();
  DesktopUIControl(const DesktopUIControl &) = delete;
  DesktopUIControl &operator=(const DesktopUIControl &) = delete;

  // The framework kind name ("Label", "PushButton", ...).
  virtual std::string ClassName() const = 0;

  const std::string &Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Position in a control array; -1 when the control is not part of one.
  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }

  // Window coordinates. While the control sits in a laid-out parent these follow the locks.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  void SetBounds(int left, int top, int width, int height);
  Rect Bounds() const { return {Left(), Top(), Width(), Height()}; }
  // The control's top-left corner on the screen, where the window system shows it (below the
  // window's frame and menu bar); false while the control is not on screen.
  bool ScreenPosition(int &x, int &y) const;

  bool LockLeft() const { return lockLeft_; }
  bool LockTop() const { return lockTop_; }
  bool LockRight() const { return lockRight_; }
  bool LockBottom() const { return lockBottom_; }
  void SetLockLeft(bool v);
  void SetLockTop(bool v);
  void SetLockRight(bool v);
  void SetLockBottom(bool v);

  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);
  // Enabled, and inside no disabled container control: whether the user can work it.
  bool EnabledInWindow() const;
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  const std::string &Tooltip() const { return tooltip_; }
  void SetTooltip(std::string text);
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int index); // the Tab key visits a parent's controls in this order
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool stop);

  // The window this control was added to (empty before AddControl or once the window is gone).
  std::shared_ptr<DesktopWindow> Window() const;
  // The container control it was added into (empty when directly on the window).
  std::shared_ptr<DesktopUIControl> Parent() const { return parent_.lock(); }
  int PanelIndex() const { return panelIndex_; }

  void SetFocus();
  bool HasFocus() const;
  // The whole control is drawn again on the next frame: its own painting runs anew (a list asks
  // for every shown cell's painting again).
  void Refresh();
  void Invalidate();

  // The toolkit widget that does the control's work (an entry, a button, a drawing area...).
  GtkWidget *NativeWidget() const { return widget_; }
  // The widget the layout places: NativeWidget() or a wrapper around it (scroller, event box).
  GtkWidget *OuterWidget() const { return outer_; }

  // Container kinds (panels, group boxes) return the anchor layout that holds the children of
  // page panelIndex (see AnchorLayout.h); others return nullptr.
  virtual GtkWidget *ChildContainer(int panelIndex);

  // Paints the control as it shows now into pic (at x, y), or into a new picture of its size,
  // through the toolkit's own drawing (never from the screen, which other windows may cover).
  // The window must be shown so the control has its size. A list's column headers are not
  // part of this picture (the toolkit paints them only on screen).
  void DrawInto(Picture &pic, int x = 0, int y = 0);
  std::shared_ptr<Picture> Render();

  // Events (no handler: nothing happens and the default is returned).
  std::function<void()> Opening; // when the window opens, or at once when added to an open one
  std::function<void()> Closing; // when the window closes
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;
  std::function<bool(int x, int y)> MouseDown; // true: handled (MouseUp/Drag follow)
  std::function<void(int x, int y)> MouseUp;
  std::function<void(int x, int y)> MouseMove;
  std::function<void()> MouseEnter;
  std::function<void()> MouseExit;
  std::function<bool(const std::string &key)> KeyDown; // true: handled, the control sees nothing
  std::function<void(const std::string &key)> KeyUp;

  // Menu handlers by item name (letter case ignored). While the control has the focus of the
  // front window, a chosen menu item asks them before its own: true, handled; false leaves the
  // item to its other handlers.
  void AddMenuHandler(const std::string &itemName, std::function<bool()> handler);
  bool HandleMenuItem(const std::string &itemName) const;

  // Internal: the layout and window wiring.
  void AttachTo(DesktopWindow &owner, const std::shared_ptr<DesktopWindow> &window,
                const std::shared_ptr<DesktopUIControl> &parent, int panelIndex,
                GtkWidget *container);
  void Detach();
  // Unclamped rectangle relative to the layout, for a layout of size w x h.
  Rect LayoutRect(int w, int h) const;
  // The rectangle the locks give, as the kind lets itself be placed there (most take it as it
  // is; a kind that must not lose what it shows may keep a minimum size).
  virtual Rect FitLayoutRect(const Rect &anchored) const { return anchored; }
  // Called by the layout with the size it is about to give the control.
  virtual void LayingOut(int width, int height) {
    (void)width;
    (void)height;
  }
  // Called once the window lists the control: a composite control adds its own controls into
  // itself here (they open with it). The window is passed in because a window that adds controls
  // while it is still being constructed cannot be reached through Window() yet.
  virtual void AddedToWindow(DesktopWindow &window) { (void)window; }
  void RaiseOpening();
  void RaiseClosing();
  // Local mouse coordinates of a press on the outer widget, for controls that route events.
  bool HandleMouseDown(int x, int y);

  // The pointer's shape over the whole control (MouseCursor.cpp).
  // A name of MouseCursors; "" shows the parent's cursor.
  const std::string &MouseCursor() const { return mouseCursor_; }
  void SetMouseCursor(const std::string &name);
  // Internal: puts the cursor on the control's windows once they exist.
  void ApplyMouseCursor();

protected:
  // widget: what the control works with; outer: what is placed in the layout (nullptr = widget).
  // The control takes a reference on both.
  explicit DesktopUIControl(GtkWidget *widget, GtkWidget *outer = nullptr);
  // Called after the control is in a window (the widget has a toplevel).
  virtual void Attached() {}
  // Connects MouseDown/Up/Move/Enter/Exit to the toolkit events of target (default: outer).
  void ConnectMouseEvents(GtkWidget *target);
  void ConnectKeyEvents(GtkWidget *target);
  // The widget whose focus tells HasFocus and which SetFocus focuses.
  virtual GtkWidget *FocusWidget() const { return widget_; }
  // Runs on every left press before MouseDown.
  virtual void BeforeMouseDown() {}
  // A press that MouseDown accepted and whose release has not come yet.
  bool MouseCaptured() const { return mouseCaptured_; }
  void SetMouseCaptured(bool v) { mouseCaptured_ = v; }
  // Whether a key goes to KeyDown/KeyUp at all: a kind that leaves a key to the window (a canvas
  // lets Tab move the focus on) says no.
  virtual bool KeyReachesHandlers(const std::string &key) const {
    (void)key;
    return true;
  }

private:
  std::vector<std::pair<std::string, std::function<bool()>>> menuHandlers_;
  void Rebase(const Rect &windowRect);
  Rect CurrentRelative() const;
  Rect CurrentWindowRect() const; // unclamped
  void ApplyGeometry();
  void ContainerOrigin(int &x, int &y) const;
  void ContainerSize(int &w, int &h) const;

  GtkWidget *widget_ = nullptr;
  GtkWidget *outer_ = nullptr;
  GtkWidget *container_ = nullptr;
  std::string name_;
  int index_ = -1;
  Rect design_{0, 0, 80, 22}; // relative to the container when attached, window coords before
  int refWidth_ = 0, refHeight_ = 0;
  bool lockLeft_ = true, lockTop_ = true, lockRight_ = false, lockBottom_ = false;
  bool enabled_ = true, visible_ = true, tabStop_ = true;
  int tabIndex_ = 0;
  std::string tooltip_;
  std::weak_ptr<DesktopWindow> window_;
  // The window while the control is in it: a window that adds controls while it is being
  // constructed has no shared owner yet, and Window() finds it through this once it has.
  DesktopWindow *owner_ = nullptr;
  std::weak_ptr<DesktopUIControl> parent_;
  int panelIndex_ = -1;
  bool opened_ = false;
  bool mouseCaptured_ = false;
  std::string mouseCursor_;
  unsigned long cursorRealizeHandler_ = 0;
  friend class DesktopUIControlAccess;
};

} // namespace platform
