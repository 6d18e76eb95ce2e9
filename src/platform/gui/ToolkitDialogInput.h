#pragma once
// The dialogs the toolkit builds and runs itself (message dialogs, the colour chooser), which are
// no window of the program's, as the display and the window manager have them: for tests that
// answer them as a user does, with the pointer and keys of the X server (ScreenInput.h) or the
// window manager's close, and look at what they show.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/GuiTypes.h"

struct _GtkWidget;

namespace platform {
class DesktopWindow;
class Picture;
namespace testing {

struct ToolkitDialog {
  std::string Title;
  // Its content on the screen, where the display has it now.
  Rect Frame;
  // The title of the window it is kept above, as the window manager reads it from the display
  // (WM_TRANSIENT_FOR); empty for none.
  std::string KeptAbove;
  // Framed by the window manager (it set _NET_FRAME_EXTENTS).
  bool Managed = false;
  // It has the keyboard.
  bool Active = false;
};

// The toolkit's own widget of the dialog shown now (the last one mapped), for the other input
// helpers of the platform; nullptr while none shows.
_GtkWidget *ShownDialogWidget();
// The toolkit dialog shown now (the last one mapped); nullopt while none shows.
std::optional<ToolkitDialog> ShownToolkitDialog();
// Runs fn from the main loop once a toolkit dialog is shown, drawn and has the keyboard, also
// while the code that opened it waits in the dialog's own loop. Gives up after timeoutMs.
void WhenToolkitDialogShown(std::function<void()> fn, int timeoutMs = 20000);
// Where the shown dialog's visible button with this label is on the screen (mnemonics and case
// ignored); an empty rectangle when it has none.
Rect ToolkitDialogButton(const std::string &label);
// Where the pictures (image widgets) of the shown dialog are on the screen, in its order.
std::vector<Rect> ToolkitDialogPictures();
// The colour buttons a shown colour chooser offers, where they are on the screen.
std::vector<Rect> ToolkitColorSwatches();
// Whether the window has the keyboard again (the window manager hands it back once a dialog over
// it has gone).
bool HasKeyboard(DesktopWindow &window);
// The screen's pixels in a rectangle.
std::shared_ptr<Picture> ScreenArea(const Rect &area);
// A press and release of the first button at the middle of a screen rectangle, through the X
// server.
void ScreenClickMiddle(const Rect &area);
// Asks the window manager to close the shown dialog (_NET_CLOSE_WINDOW, as its close box does);
// false when no dialog shows or no window manager framed it.
bool CloseToolkitDialogThroughWindowManager(int timeoutMs = 10000);

} // namespace testing
} // namespace platform
