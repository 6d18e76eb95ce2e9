#pragma once
// A control that the program draws: Paint gets a Graphics for the control and the areas to
// repaint; mouse and key events come with control coordinates.
#include <memory>
#include <vector>

#include "platform/gui/DesktopUIControl.h"

namespace platform {

class Graphics;
class Picture;

class Canvas : public DesktopUIControl {
public:
  Canvas();
  // holdsControls: the canvas is also a container, its controls drawn over its painting (the
  // framework lets any canvas be a parent); such a canvas is wrapped in an overlay.
  explicit Canvas(bool holdsControls);
  std::string ClassName() const override { return "Canvas"; }
  GtkWidget *ChildContainer(int panelIndex) override;

  // Drawn first, at the top left, before Paint.
  std::shared_ptr<Picture> Backdrop() const { return backdrop_; }
  void SetBackdrop(std::shared_ptr<Picture> pic);
  bool AllowFocus() const { return allowFocus_; }
  void SetAllowFocus(bool v);
  // Repaints a part (or all) of the canvas on the next main-loop turn.
  void Invalidate(int x, int y, int w, int h);
  using DesktopUIControl::Invalidate;
  // Paints the canvas now into a picture of its size (Backdrop, then Paint).
  std::shared_ptr<Picture> PaintToPicture();

  std::function<void(Graphics &g, const std::vector<Rect> &areas)> Paint;
  std::function<void(int x, int y)> MouseDrag; // moves while MouseDown returned true
  std::function<bool(int x, int y, int deltaX, int deltaY)> MouseWheel;
  std::function<void(int x, int y)> DoublePressed;

  // A press of the secondary button (a contextual click); no drag or release follows it.
  std::function<void(int x, int y)> ContextualPress;

  // Drag and drop of text (CanvasDragDrop.cpp). AcceptTextDrops registers the canvas for dropped
  // text and for raw data of the given types (which arrive as drops without text).
  void AcceptTextDrops(const std::vector<std::string> &rawTypes);
  // Starts dragging text from the press being dragged now; DragEnded follows when it is over,
  // wherever it was dropped.
  void DragText(const std::string &text, int x, int y);
  std::function<void()> DragEnter;
  std::function<void(int x, int y)> DragOver;
  // hasText false: a drop of raw data only.
  std::function<void(const std::string &text, bool hasText)> DropObject;
  // A drop of raw data of one of the accepted types: the type and the bytes (before DropObject).
  std::function<void(const std::string &type, const std::string &bytes)> RawDataDropped;
  std::function<void()> DragEnded;

  // Internal: one paint pass into a cairo context.
  void PaintInto(cairo_t *cr, int width, int height, const std::vector<Rect> &areas);

  // During a paint of the window: moves the pixels the window shows in x, y, w, h (canvas
  // coordinates) down by dy (up when negative) on the display itself, for rows that the paint
  // does not draw again (CanvasShownPixels.cpp). Only while the window is on screen with
  // nothing over it; false, and nothing moved, otherwise. The focus ring's rows along the top
  // and bottom edges stay: nothing is moved onto them, and the pixels taken must lie between
  // them (false otherwise).
  bool MoveShownPixels(int x, int y, int w, int h, int dy);
  // Whether MoveShownPixels can work now (outside a paint too).
  bool CanMoveShownPixels() const;

protected:
  void BeforeMouseDown() override;

private:
  Canvas(GtkWidget *area, GtkWidget *childLayout);
  GtkWidget *childLayout_ = nullptr;
  std::shared_ptr<Picture> backdrop_;
  bool allowFocus_ = false;
  bool paintingWindow_ = false; // in a paint of the window, not of a picture
  friend class CanvasAccess;

  // Tab key, focus ring and the window's active state (CanvasFocus.cpp).
public:
  ~Canvas() override;
  // On: the Tab key reaches KeyDown/KeyUp and stays with the canvas whatever KeyDown answers;
  // off (the default): Tab moves the focus on and the canvas never sees it.
  bool AllowTabs() const { return allowTabs_; }
  void SetAllowTabs(bool v);
  // On (the default): a ring is drawn along the canvas's edges over its painting while it is
  // its window's focused control and is not deactivated.
  bool AllowFocusRing() const { return allowFocusRing_; }
  void SetAllowFocusRing(bool v);
  // On (the default): while its window is not the active one the canvas is deactivated: it
  // hides its focus ring and Paint sees IsDeactivated() true. Off: it draws as in an active
  // window. Either way it is repainted when the window's state changes.
  bool AllowAutoDeactivate() const { return allowAutoDeactivate_; }
  void SetAllowAutoDeactivate(bool v);
  bool IsDeactivated() const;
  // Whether the focus ring shows now.
  bool ShowsFocusRing() const;
  // How far in from the edges it reaches (0 while it does not show).
  int FocusRingWidth() const;

protected:
  bool KeyReachesHandlers(const std::string &key) const override;
  void Attached() override;

private:
  void ConnectFocusRepaints();
  void WatchWindow(GtkWidget *toplevel);
  void PaintFocusRing(cairo_t *cr, int width, int height);
  bool allowTabs_ = false;
  bool allowFocusRing_ = true;
  bool allowAutoDeactivate_ = true;
  GtkWidget *watchedWindow_ = nullptr; // weak: cleared by the toolkit when it goes
  friend class CanvasFocusAccess;
};

} // namespace platform
