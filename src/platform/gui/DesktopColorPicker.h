#pragma once
// A colour picker: a button that shows the chosen colour and, when pressed (or shown from code),
// opens the toolkit's colour chooser. A colour taken in the chooser becomes the button's colour
// and is reported through ColorSelected; the chooser closing, chosen or not, raises Closed.
// Windows that keep a picker as a member without placing it simply leave it hidden and call Show.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/gui/DesktopUIControl.h"

namespace platform {

class DesktopColorPicker : public DesktopUIControl {
public:
  DesktopColorPicker();
  ~DesktopColorPicker() override;
  std::string ClassName() const override { return "DesktopColorPicker"; }

  // Whether the chooser offers an opacity control; without it every chosen colour is opaque.
  bool HasAlpha() const { return hasAlpha_; }
  void SetHasAlpha(bool v);

  // The colour the button shows and the chooser starts from. Setting it raises nothing.
  const Color &SelectedColor() const { return color_; }
  void SetSelectedColor(const Color &c);

  // The chooser's title when it is opened by a press.
  const std::string &Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  // The window the chooser belongs to; when none is set, the window the picker sits in.
  std::shared_ptr<DesktopWindow> ParentWindow() const;
  void SetParentWindow(const std::shared_ptr<DesktopWindow> &window) { parentWindow_ = window; }

  // Opens the chooser on start with the title, at left/top with the size given (window-manager
  // permitting; a chooser that is already open is brought up again with the new values). A width
  // or height of 0 or less keeps the chooser's own size and puts its corner at left/top; a chooser
  // whose own size is larger than the one given is centred on the place given.
  void Show(const Color &start, const std::string &title, int left, int top, int width, int height);
  // Opens the chooser on SelectedColor with Title, centred over the parent window.
  void Show();
  // Closes an open chooser without choosing (Closed is raised); nothing when none is open.
  void Close();
  bool IsChooserOpen() const { return dialog_ != nullptr; }
  // Where the open chooser's content is on the screen now, as the display has it; empty while
  // none is open or it is not mapped yet.
  Rect ChooserScreenRect() const;

  // Presses the button as a click does: opens the chooser (nothing when disabled or hidden).
  void Press();

  // Takes c as the user's choice: the button shows it, ColorSelected reports it and an open
  // chooser closes. Without HasAlpha the colour is made opaque first.
  void ChooseColor(const Color &c);

  std::function<void(const Color &color)> ColorSelected;
  std::function<void()> Closed;

  // Internal: the open chooser dialog (nullptr when closed), its answer, and the swatch drawing.
  GtkWidget *ChooserDialog() const { return dialog_; }
  void HandleResponse(int response);
  void DrawSwatch(cairo_t *cr, int width, int height);

private:
  void DestroyDialog();
  // At x, y its top left corner, or with middle its middle.
  void Open(const Color &start, const std::string &title, int x, int y, int width, int height,
            bool middle);

  GtkWidget *swatch_ = nullptr;
  GtkWidget *dialog_ = nullptr;
  Color color_{0, 0, 0};
  bool hasAlpha_ = false;
  std::string title_;
  std::weak_ptr<DesktopWindow> parentWindow_;

public:
  // A window that keeps the picker as a member from inside its own construction, before it has
  // a shared self to give SetParentWindow: ParentWindow() takes it from the window when asked.
  // The window must outlive the picker (it owns it).
  void SetOwnerWindow(DesktopWindow *window) { ownerWindow_ = window; }

private:
  DesktopWindow *ownerWindow_ = nullptr;
};

} // namespace platform
