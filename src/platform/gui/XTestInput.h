#pragma once
// Pointer and key events put into the X server through its test extension, as a mouse and a
// keyboard make them: the server routes them as it routes a person's, to the window under the
// pointer or to the focused one, in this program or in another one on the display. Everything
// that drives the display in tests and benches injects through here. What differs between them
// is only how they learn that the events have had their effect (the toolkit of this process has
// handled them, or another program's windows show it), which the caller hands in as Settle.
// Needs Xlib only, so that a bench of another toolkit uses it as well.
#include <functional>
#include <string>

struct _XDisplay;

namespace platform::testing {

class XTestInput {
public:
  // Runs after each step (a move, a press, a release, a click, a key): returns once the caller
  // knows the step's events were handled as far as it needs. Without one, the events are only
  // flushed to the server.
  using Settle = std::function<void()>;

  // On a connection of the caller's, which it keeps open for as long as this lives.
  explicit XTestInput(_XDisplay *display, Settle settle = {});
  // On a connection of its own to $DISPLAY (for a thread that sends keys beside the toolkit's).
  XTestInput();
  ~XTestInput();
  XTestInput(const XTestInput &) = delete;
  XTestInput &operator=(const XTestInput &) = delete;

  // Whether the display is open and its server has the test extension.
  bool Available() const;

  // The pointer to x, y of the screen.
  void MoveTo(int x, int y);
  // Presses (down) or releases button (1 left, 3 right) where the pointer is.
  void Button(int button, bool down);
  // clicks presses and releases of button sent in one go: however long the caller pauses
  // afterwards (a loaded machine), two of them stay one double click.
  void Click(int button = 1, int clicks = 1);
  // Wheel notches: positive down, negative up.
  void Wheel(int notches);

  // A key by its X name ("Return", "F10", "a"), or a character that names its own symbol ("-",
  // "#"), with modifiers ("shift", "ctrl", "alt", joined by "+") held around it. Shift is held
  // too where the symbol sits on the key's shifted level. False for a key the keyboard lacks.
  bool Key(const std::string &key, const std::string &modifiers = {});
  // The same written as one combination: "ctrl+shift+s", "Return".
  bool Combination(const std::string &combination);
  // A key by its symbol (X's keysym).
  bool Symbol(unsigned long keysym);
  // ASCII text key by key, each settled; "\n" is Return, "\t" Tab.
  void Type(const std::string &text);
  // The same keys sent in one go and settled once, as a busy program finds a fast typist's keys.
  void TypeAtOnce(const std::string &text);

private:
  struct Stroke {
    unsigned char code = 0;
    bool shift = false;
  };
  Stroke StrokeFor(unsigned long keysym) const;
  void Send(const Stroke &stroke, const std::string &modifiers);
  void Done();

  _XDisplay *display_ = nullptr;
  bool owned_ = false;
  Settle settle_;
};

} // namespace platform::testing
