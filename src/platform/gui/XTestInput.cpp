/*
 * Feeds fake pointer and key events to the X server through the XTEST extension. A key goes from a
 * name or character to a keysym, then through StrokeFor to a keycode and whether it needs shift,
 * and Send presses it between its modifiers. Input that was sent ends in Done, which runs the
 * caller's settle function or else flushes. StrokeFor, Send and Done use the display unchecked, so
 * their callers test it first.
 */
#include "platform/gui/XTestInput.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>
#include <vector>

namespace platform::testing {

namespace {

// "+" is not a keysym name (the name is "plus"), so its character code 0x2B is used. An empty or
// unknown longer name stays NoSymbol.
KeySym NamedSymbol(const std::string &key) {
  KeySym sym = XStringToKeysym(key.c_str());
  // The symbols of printable ASCII are the characters' own codes.
  if (sym == NoSymbol && key.size() == 1)
    sym = static_cast<unsigned char>(key[0]);
  return sym;
}

KeySym CharacterSymbol(char c) {
  return c == '\n' ? XK_Return : c == '\t' ? XK_Tab : static_cast<unsigned char>(c);
}

std::string Lower(std::string s) {
  for (char &c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

} // namespace

XTestInput::XTestInput(_XDisplay *display, Settle settle)
    : display_(display), settle_(std::move(settle)) {}

// Opens a connection of its own to the default display. On failure display_ is null and the input
// calls do nothing.
XTestInput::XTestInput() : display_(XOpenDisplay(nullptr)), owned_(true) {}

XTestInput::~XTestInput() {
  if (owned_ && display_)
    XCloseDisplay(display_);
}

bool XTestInput::Available() const {
  int event = 0, error = 0, major = 0, minor = 0;
  return display_ && XTestQueryExtension(display_, &event, &error, &major, &minor);
}

void XTestInput::Done() {
  if (settle_)
    settle_();
  else
    XFlush(display_);
}

void XTestInput::MoveTo(int x, int y) {
  if (!display_)
    return;
  // -1 means the screen the pointer is on. CurrentTime is 0 and stands here as the delay, so the
  // event is not held back.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  Done();
}

void XTestInput::Button(int button, bool down) {
  if (!display_)
    return;
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), down ? True : False, CurrentTime);
  Done();
}

void XTestInput::Click(int button, int clicks) {
  if (!display_)
    return;
  for (int i = 0; i < clicks; ++i) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
  }
  Done();
}

// Notches count downwards: -3 gives three clicks of button 4, and 0 gives none.
void XTestInput::Wheel(int notches) {
  if (!display_)
    return;
  // The server reports the wheel as presses of buttons 4 (up) and 5 (down).
  const unsigned button = notches > 0 ? 5 : 4;
  for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
  }
  Done();
}

// The code is 0 when no key carries the symbol. On a US layout "A" is the second level of the "a"
// key and gets shift, while "a" does not.
XTestInput::Stroke XTestInput::StrokeFor(unsigned long keysym) const {
  Stroke k;
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  k.code = code;
  // A symbol on the key's second level needs the shift key.
  k.shift = code && XkbKeycodeToKeysym(display_, code, 0, 0) != keysym &&
            XkbKeycodeToKeysym(display_, code, 0, 1) == keysym;
  return k;
}

void XTestInput::Send(const Stroke &stroke, const std::string &modifiers) {
  std::vector<KeyCode> held;
  for (size_t start = 0; start < modifiers.size();) {
    size_t end = modifiers.find('+', start);
    if (end == std::string::npos)
      end = modifiers.size();
    const std::string name = Lower(modifiers.substr(start, end - start));
    // An unknown modifier name is skipped and the key still goes out.
    const KeySym sym = name == "shift"                       ? XK_Shift_L
                       : name == "ctrl" || name == "control" ? XK_Control_L
                       : name == "alt"                       ? XK_Alt_L
                                                             : NoSymbol;
    if (sym != NoSymbol)
      held.push_back(XKeysymToKeycode(display_, sym));
    start = end + 1;
  }
  if (stroke.shift)
    held.push_back(XKeysymToKeycode(display_, XK_Shift_L));
  for (KeyCode k : held)
    XTestFakeKeyEvent(display_, k, True, CurrentTime);
  XTestFakeKeyEvent(display_, stroke.code, True, CurrentTime);
  XTestFakeKeyEvent(display_, stroke.code, False, CurrentTime);
  // Released in reverse order: ctrl+shift runs ctrl down, shift down, the key, shift up, ctrl up.
  for (auto k = held.rbegin(); k != held.rend(); ++k)
    XTestFakeKeyEvent(display_, *k, False, CurrentTime);
}

bool XTestInput::Key(const std::string &key, const std::string &modifiers) {
  if (!display_)
    return false;
  const Stroke stroke = StrokeFor(NamedSymbol(key));
  if (!stroke.code)
    return false;
  Send(stroke, modifiers);
  Done();
  return true;
}

// In "ctrl++", 6 characters long, the search starts at index 4 and finds the first plus there,
// leaving "ctrl" and "+". Under two characters size() - 2 would wrap round, so such text goes to
// Key whole.
bool XTestInput::Combination(const std::string &combination) {
  // The last "+" that is not the combination's last character parts the modifiers from the key,
  // so that "ctrl++" is Ctrl with the plus key.
  const size_t plus =
      combination.size() > 1 ? combination.rfind('+', combination.size() - 2) : std::string::npos;
  if (plus == std::string::npos)
    return Key(combination);
  return Key(combination.substr(plus + 1), combination.substr(0, plus));
}

bool XTestInput::Symbol(unsigned long keysym) {
  if (!display_)
    return false;
  const Stroke stroke = StrokeFor(keysym);
  if (!stroke.code)
    return false;
  Send(stroke, {});
  Done();
  return true;
}

// Settles after each character sent. Characters without a key are dropped, as the result of Symbol
// is not used.
void XTestInput::Type(const std::string &text) {
  for (char c : text)
    Symbol(CharacterSymbol(c));
}

// Sends the whole text before settling once, so the receiving program may find many key events
// waiting together.
void XTestInput::TypeAtOnce(const std::string &text) {
  if (!display_)
    return;
  for (char c : text)
    if (const Stroke stroke = StrokeFor(CharacterSymbol(c)); stroke.code)
      Send(stroke, {});
  Done();
}

} // namespace platform::testing
