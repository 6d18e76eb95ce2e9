#pragma once
// Input made up for tests and delivered straight to a widget as toolkit events, not through the
// X server's focus or pointer; ServerPointerDrag alone moves the server's pointer (each test
// process has an X server of its own).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/GuiTypes.h"

namespace platform {

class DesktopUIControl;
class DesktopWindow;
class PushButton;
class Picture;

namespace testing {

// Settings that make the toolkit behave the same on every machine: typing goes through the
// built-in input method and nothing animates. WindowFixture calls it.
void PrepareToolkitForTests();
// Switches the theme to its dark variant or back, as a desktop in the dark appearance would.
void PreferDarkTheme(bool dark);
// Renders a control as shown now.
std::shared_ptr<Picture> RenderControl(DesktopUIControl &control);
// The control as the display shows it, read back from the test's own display once a frame has
// been drawn (what RenderControl leaves out, such as a list's headings, is in it).
std::shared_ptr<Picture> ControlOnScreen(DesktopUIControl &control);
// The control's pixels as the display holds them now, read back from its window (not drawn
// again): what the last frame left there. With an area: that part of the control only.
std::shared_ptr<Picture> ScreenPixels(DesktopUIControl &control);
std::shared_ptr<Picture> ScreenPixels(DesktopUIControl &control, const Rect &area);
// Waits until the display has done everything asked of it so far.
void SyncDisplay();
// Gives the window the display's keyboard focus, so that keys sent through the display (not
// delivered to a widget) reach it.
void FocusOnDisplay(DesktopWindow &window);
// Calls fn at the end of each frame the window draws (after its paint phase), for as long as
// the watch lives.
class FrameWatch {
public:
  FrameWatch(DesktopWindow &window, std::function<void()> fn);
  ~FrameWatch();
  FrameWatch(const FrameWatch &) = delete;
  FrameWatch &operator=(const FrameWatch &) = delete;

private:
  void *clock_ = nullptr;
  unsigned long handler_ = 0;
  std::function<void()> fn_;
};
// A window manager (openbox) on the test's display for as long as this lives, as a desktop has
// one: it frames and decorates the windows that ask for it. Running() is false when none could
// be started.
class WindowManager {
public:
  WindowManager();
  ~WindowManager();
  WindowManager(const WindowManager &) = delete;
  WindowManager &operator=(const WindowManager &) = delete;
  bool Running() const { return pid_ > 0; }

private:
  int pid_ = 0;
  std::vector<unsigned long> rootProperties_; // the root window's before it started
};
// What the window manager put around a shown window (its _NET_FRAME_EXTENTS): managed is false
// while it has not framed the window (or never does, for an override-redirect window).
struct FrameExtents {
  bool managed = false, overrideRedirect = false;
  int left = 0, right = 0, top = 0, bottom = 0;
};
FrameExtents WindowFrame(DesktopWindow &window);
// Whether the window manager has framed the window and the frame stands inside the work area of
// its screen, where the window keeps it (a window framed while shown is moved in once more).
bool FramedInsideWorkArea(DesktopWindow &window);
// Asks the window manager for a new size of the window's toplevel (content and menu bar), as a
// user's drag of its frame or a tool such as xdotool does, and waits for the configure that
// carries it out and the layout and frame that follow. False when the toplevel never got that
// size (no window manager, or the window's limits refused it). height 0 keeps the height.
bool ResizeThroughWindowManager(DesktopWindow &window, int width, int height = 0,
                                int timeoutMs = 10000);
// Asks the window manager to close the window (_NET_CLOSE_WINDOW, what a task bar's Close
// does): the window manager passes it on as its close box does. False without a window manager
// that framed the window.
bool CloseThroughWindowManager(DesktopWindow &window, int timeoutMs = 10000);
// The actions the window manager lists for the window (_NET_WM_ALLOWED_ACTIONS), by their names
// ("_NET_WM_ACTION_CLOSE", ...); empty for a window it does not manage.
std::vector<std::string> AllowedActions(DesktopWindow &window);
// Asks the window manager to minimise the window, as a pager or a program does (WM_CHANGE_STATE
// to IconicState), and returns once the manager has handled that request and any it made the
// program answer. False without a window manager that framed the window.
bool MinimizeThroughWindowManager(DesktopWindow &window, int timeoutMs = 10000);
// Whether the server shows the window now (mapped, with every window above it mapped).
bool ShownByServer(DesktopWindow &window);
// Whether the window manager has made the window its active one (_NET_ACTIVE_WINDOW) and the
// server's keyboard focus is in it.
bool FocusedByWindowManager(DesktopWindow &window);
// The screen's pixels of the window's frame title bar (the window manager's drawing above the
// window's own top edge, its full frame width); nullptr while it has none.
std::shared_ptr<Picture> TitleBarPixels(DesktopWindow &window);
// The name of the pointer's cursor as the server shows it now (XFixes), "" for one without a
// name.
std::string ShownCursorName();
// The same request for any toplevel of the display, by its X window id, without waiting.
void RequestCloseThroughWindowManager(unsigned long xid);
// Where the control is on the screen now, as the display server has it (not as it was asked).
Rect ScreenRect(DesktopUIControl &control);
// Waits until the window is on screen and its content area is width x height.
bool WaitForLayout(DesktopWindow &window, int width, int height, int timeoutMs = 10000);
// Handles main-loop events until pred() holds or timeoutMs passes.
bool WaitUntil(const std::function<bool()> &pred, int timeoutMs = 10000);
// Runs fn from the main loop once window is on screen (for closing or driving a modal window
// whose ShowModal the test is blocked in). Gives up after timeoutMs.
void WhenShown(DesktopWindow &window, std::function<void()> fn, int timeoutMs = 20000);
// Whether the control is drawn now: it and every widget above it shown, its page the selected
// one, the window mapped.
bool IsOnScreen(DesktopUIControl &control);
// Lets pending toolkit events and redraws run (a few main-loop turns).
void ProcessEvents();
// A press and release of the left button at x, y of the control's outer widget.
void Click(DesktopUIControl &control, int x = 2, int y = 2);
void ClickButton(PushButton &button);
// modifiers: as for key events ("shift", "ctrl", "alt" joined by "+"), held during the press.
void MouseDown(DesktopUIControl &control, int x, int y, int button = 1, int clicks = 1,
               const std::string &modifiers = {});
void MouseUp(DesktopUIControl &control, int x, int y, int button = 1);
void MouseMove(DesktopUIControl &control, int x, int y, bool buttonHeld = false);
// The pointer entering (true) or leaving the control.
void MouseCrossing(DesktopUIControl &control, bool enter);
// Press at from, moves in steps, release at to.
void MouseDrag(DesktopUIControl &control, int fromX, int fromY, int toX, int toY, int steps = 4);
void MouseWheel(DesktopUIControl &control, int x, int y, int deltaX, int deltaY);
void DoubleClick(DesktopUIControl &control, int x, int y);
// A press of the left button at from's fromX, fromY, a move in steps to to's toX, toY and a
// release there, made by the X server's own pointer (its test extension): the toolkit sees them
// as a person's, its drag and drop included. Each step waits until the server and the toolkit
// have handled what the step set off. False without an X server that has the extension. (Made in
// ScreenInput.cpp, with the rest of the input through the server.)
bool ServerPointerDrag(DesktopUIControl &from, int fromX, int fromY, DesktopUIControl &to, int toX,
                       int toY, int steps = 8);
// Key events. key: one character as UTF-8, or a toolkit key name ("Return", "Escape", "Tab",
// "Left", "F5", "BackSpace"...). modifiers: any of "shift", "ctrl", "alt" joined by "+".
void PressKey(GtkWidget *widget, const std::string &key, const std::string &modifiers = {});
void PressKey(DesktopUIControl &control, const std::string &key, const std::string &modifiers = {});
// To the window as the toolkit routes typing: the window first, then its focused control.
void PressKeyInWindow(DesktopWindow &window, const std::string &key,
                      const std::string &modifiers = {});
// Types each character of text into the control (focused first).
void TypeText(DesktopUIControl &control, const std::string &text);

// Answers the next REAL toolkit dialog that appears (within timeoutMs) by pressing the button
// with this label (mnemonic underscores ignored, "OK"/"Cancel"/"Open"... as shown). For file
// choosers, fileName (a full path) is entered first. Returns at once; the answer happens from
// the main loop while the dialog runs. Check RealDialogAnswered() afterwards.
void AnswerRealDialog(const std::string &buttonLabel, const std::string &fileName = {},
                      int timeoutMs = 20000);
bool RealDialogAnswered();
// The texts (title, "Parent: TITLE" of the window it is kept above, labels; a file chooser's
// types as "File type: NAME" lines) of the last real dialog answered.
std::string RealDialogTexts();

// How many frames the window has drawn since this was first asked for it (0 on the first call).
// The toolkit draws a window at most once per display refresh, so a benchmark that times a
// change with its repaint waits for the next frame's slot first (about 17 ms after the last).
int FramesDrawn(DesktopWindow &window);
// Handles events until the window has drawn a frame after frames (a count from FramesDrawn);
// false when none came within timeoutMs.
bool WaitForFrame(DesktopWindow &window, int frames, int timeoutMs = 1000);

} // namespace testing
} // namespace platform
