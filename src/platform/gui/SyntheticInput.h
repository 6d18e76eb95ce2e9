#pragma once
// Input made up for tests and delivered straight to a widget as toolkit events, never through
// the X server's focus or pointer (many test processes share one X server).
#include <functional>
#include <memory>
#include <string>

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
void MouseDown(DesktopUIControl &control, int x, int y, int button = 1, int clicks = 1);
void MouseUp(DesktopUIControl &control, int x, int y, int button = 1);
void MouseMove(DesktopUIControl &control, int x, int y, bool buttonHeld = false);
// The pointer entering (true) or leaving the control.
void MouseCrossing(DesktopUIControl &control, bool enter);
// Press at from, moves in steps, release at to.
void MouseDrag(DesktopUIControl &control, int fromX, int fromY, int toX, int toY, int steps = 4);
void MouseWheel(DesktopUIControl &control, int x, int y, int deltaX, int deltaY);
void DoubleClick(DesktopUIControl &control, int x, int y);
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
