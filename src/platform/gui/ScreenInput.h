#pragma once
// Input for tests that goes through the X server as a user's mouse and keys do: the pointer
// moves to a point of the screen and the server, then the toolkit, find the window under it.
// Synthetic events sent straight to a widget skip that search, so a control that the search
// never reaches (hidden under another window, or missed by it) looks fine to them. Each test
// process has a display of its own, so moving its pointer disturbs nobody.
#include <string>
#include <vector>

namespace platform {

class DesktopUIControl;
struct Rect;

namespace testing {

// Whether the display offers the server's test extension (X11 with XTEST).
bool ScreenInputAvailable();
// A press and release of button (1 left, 3 right) at x, y of the control; clicks 2 for a double
// click. Waits until the toolkit has handled the events.
void ScreenClick(DesktopUIControl &control, int x, int y, int clicks = 1, int button = 1);
// The pointer moved to x, y of the control (no button held), as a mouse moves it there.
void ScreenPointerTo(DesktopUIControl &control, int x, int y);
// Presses (down) or releases button 1 at the screen point x, y, as the start or end of a drag
// that the window system carries out (over no window of ours, the press reaches none of them).
void ScreenButton(int x, int y, bool down);
// Wheel notches at x, y of the control: positive down, negative up.
void ScreenWheel(DesktopUIControl &control, int x, int y, int notches);
// A key as the keyboard sends it to the focused window: a toolkit key name ("Return", "Down",
// "a") with modifiers from "shift", "ctrl", "alt" joined by "+".
void ScreenKey(const std::string &key, const std::string &modifiers = {});
// Types the text (letters, digits and the punctuation of a US keyboard) key by key.
void ScreenType(const std::string &text);
// The pointer in the middle of the screen and the keyboard following it, as a new display has
// them: for a test that runs after others in the same process, which left them elsewhere.
void ResetScreenInput();

// The middle of the item labelled text (without its mnemonic mark) in a pop-up menu of this
// program shown now, on the screen; false while no shown menu holds such an item.
bool ShownMenuItemPoint(const std::string &text, int &screenX, int &screenY);

// The slider of the control's vertical scroll bar as drawn now, in the control's coordinates,
// for a pointer to take hold of; false when the control shows no such bar.
bool VerticalScrollSlider(DesktopUIControl &control, Rect &slider);
// How much of the control's content the toolkit has measured so far, in pixels: the whole
// range of its vertical scroll bar. A text still being laid out in the background has less
// than it will have once all of it is laid out. 0 when the control does not scroll.
int MeasuredHeight(DesktopUIControl &control);

// The toolkit's critical messages (a failed assertion inside GTK or GDK) logged while it lives,
// instead of only printed: ordinary use must log none.
class ToolkitCriticals {
public:
  ToolkitCriticals();
  ~ToolkitCriticals();
  ToolkitCriticals(const ToolkitCriticals &) = delete;
  ToolkitCriticals &operator=(const ToolkitCriticals &) = delete;
  const std::vector<std::string> &Messages() const { return messages_; }

private:
  std::vector<std::string> messages_;
  std::vector<unsigned> handlers_;
};

} // namespace testing
} // namespace platform
