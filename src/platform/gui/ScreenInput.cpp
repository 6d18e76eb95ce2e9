#include "platform/gui/ScreenInput.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include "platform/core/Text.h"
#include "platform/gui/DesktopUIControl.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/GuiTypes.h"
#include "platform/gui/SyntheticInput.h"

namespace platform::testing {

namespace {

Display *XDisplay() {
  GdkDisplay *d = gdk_display_get_default();
  return d && GDK_IS_X11_DISPLAY(d) ? GDK_DISPLAY_XDISPLAY(d) : nullptr;
}

// A property changed on a window of our own comes back as an event behind everything the
// server sent us before it, so once the toolkit has handled that event it has handled the input
// too. A round trip alone is not enough: it puts the events in the queue, but the toolkit holds
// the queue while a frame is under way, and on a loaded machine the frame's paint can wait for
// a timer of its own past any fixed number of passes over the loop (a click then landed after
// the test had gone on).
struct InputMark {
  GdkWindow *window = nullptr;
  GdkAtom atom = GDK_NONE;
  unsigned sent = 0, seen = 0;
};

InputMark &Mark() {
  static InputMark mark;
  return mark;
}

void CountMarks(GdkEvent *event, gpointer) {
  InputMark &mark = Mark();
  // The toolkit sets a dozen properties of its own on a new window: only ours count.
  if (event->type == GDK_PROPERTY_NOTIFY && event->property.window == mark.window &&
      event->property.atom == mark.atom)
    ++mark.seen;
  gtk_main_do_event(event);
}

void StartMark(Display *display) {
  InputMark &mark = Mark();
  if (!mark.window) {
    GdkWindowAttr attr{};
    attr.window_type = GDK_WINDOW_TOPLEVEL;
    attr.wclass = GDK_INPUT_ONLY;
    attr.x = attr.y = -100;
    attr.width = attr.height = 1;
    attr.event_mask = GDK_PROPERTY_CHANGE_MASK;
    mark.window = gdk_window_new(nullptr, &attr, GDK_WA_X | GDK_WA_Y);
    mark.atom = gdk_atom_intern_static_string("_ZS_INPUT_MARK");
    gdk_event_handler_set(CountMarks, nullptr, nullptr);
  }
  const long value = ++mark.sent;
  XChangeProperty(display, gdk_x11_window_get_xid(mark.window),
                  gdk_x11_atom_to_xatom_for_display(gdk_window_get_display(mark.window), mark.atom),
                  XA_INTEGER, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(&value),
                  1);
  XFlush(display);
}

// Lets the server deliver what was sent and the toolkit handle it.
void Settle() {
  Display *display = XDisplay();
  if (!display)
    return;
  StartMark(display);
  const unsigned target = Mark().sent;
  // A bound for a display that has stopped answering, not a speed limit.
  WaitUntil([target] { return Mark().seen >= target; }, 60000);
  // What the handlers started in return (idle work, a layout) runs before the test goes on.
  ProcessEvents();
}

bool ScreenPoint(DesktopUIControl &control, int x, int y, int &sx, int &sy) {
  if (!control.ScreenPosition(sx, sy))
    return false;
  sx += x;
  sy += y;
  return true;
}

void MoveTo(DesktopUIControl &control, int x, int y) {
  Display *display = XDisplay();
  int sx = 0, sy = 0;
  if (!display || !ScreenPoint(control, x, y, sx, sy))
    return;
  XTestFakeMotionEvent(display, -1, sx, sy, CurrentTime);
  Settle();
}

KeyCode Code(const std::string &key, bool &shifted) {
  Display *display = XDisplay();
  KeySym sym = XStringToKeysym(key.c_str());
  if (sym == NoSymbol && key.size() == 1)
    sym = static_cast<unsigned char>(key[0]);
  KeyCode code = XKeysymToKeycode(display, sym);
  // A symbol on the key's second level needs the shift key.
  shifted = code && XkbKeycodeToKeysym(display, code, 0, 0) != sym &&
            XkbKeycodeToKeysym(display, code, 0, 1) == sym;
  return code;
}

void Tap(KeyCode code, bool down) {
  XTestFakeKeyEvent(XDisplay(), code, down ? True : False, CurrentTime);
}

} // namespace

bool VerticalScrollSlider(DesktopUIControl &control, Rect &slider) {
  GtkWidget *outer = control.OuterWidget();
  GtkWidget *scrolled = outer;
  if (!GTK_IS_SCROLLED_WINDOW(scrolled)) {
    GtkWidget *inner = control.NativeWidget();
    scrolled = inner ? gtk_widget_get_ancestor(inner, GTK_TYPE_SCROLLED_WINDOW) : nullptr;
  }
  if (!scrolled)
    return false;
  GtkWidget *bar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(scrolled));
  if (!bar || !gtk_widget_is_drawable(bar))
    return false;
  int start = 0, end = 0;
  gtk_range_get_slider_range(GTK_RANGE(bar), &start, &end);
  int x = 0, y = 0;
  if (end <= start || !gtk_widget_translate_coordinates(bar, outer, 0, start, &x, &y))
    return false;
  slider = {x, y, gtk_widget_get_allocated_width(bar), end - start};
  return true;
}

bool ScreenInputAvailable() {
  Display *display = XDisplay();
  int event = 0, error = 0, major = 0, minor = 0;
  return display && XTestQueryExtension(display, &event, &error, &major, &minor);
}

void ScreenClick(DesktopUIControl &control, int x, int y, int clicks, int button) {
  Display *display = XDisplay();
  if (!display)
    return;
  MoveTo(control, x, y);
  for (int i = 0; i < clicks; ++i) {
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
    XFlush(display);
  }
  Settle();
}

void ScreenButton(int x, int y, bool down) {
  Display *display = XDisplay();
  if (!display)
    return;
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
  XFlush(display);
  Settle();
}

void ScreenWheel(DesktopUIControl &control, int x, int y, int notches) {
  Display *display = XDisplay();
  if (!display)
    return;
  MoveTo(control, x, y);
  const unsigned button = notches > 0 ? 5 : 4;
  for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
  }
  Settle();
}

void ScreenKey(const std::string &key, const std::string &modifiers) {
  if (!XDisplay())
    return;
  std::vector<KeyCode> held;
  for (const auto &m : Split(modifiers, "+")) {
    const std::string name = Lowercase(m);
    KeySym sym = name == "shift"  ? XK_Shift_L
                 : name == "ctrl" ? XK_Control_L
                 : name == "alt"  ? XK_Alt_L
                                  : NoSymbol;
    if (sym != NoSymbol)
      held.push_back(XKeysymToKeycode(XDisplay(), sym));
  }
  bool shifted = false;
  KeyCode code = Code(key, shifted);
  if (!code)
    return;
  if (shifted)
    held.push_back(XKeysymToKeycode(XDisplay(), XK_Shift_L));
  for (KeyCode k : held)
    Tap(k, true);
  Tap(code, true);
  Tap(code, false);
  for (auto it = held.rbegin(); it != held.rend(); ++it)
    Tap(*it, false);
  Settle();
}

void ScreenType(const std::string &text) {
  static const std::pair<char, const char *> kNames[] = {
      {' ', "space"},      {'.', "period"},      {',', "comma"},     {'-', "minus"},
      {'_', "underscore"}, {'#', "numbersign"},  {':', "colon"},     {';', "semicolon"},
      {'(', "parenleft"},  {')', "parenright"},  {'{', "braceleft"}, {'}', "braceright"},
      {'<', "less"},       {'>', "greater"},     {'/', "slash"},     {'=', "equal"},
      {'"', "quotedbl"},   {'\'', "apostrophe"}, {'\n', "Return"},   {'!', "exclam"}};
  for (char c : text) {
    std::string name(1, c);
    for (const auto &[ch, n] : kNames)
      if (ch == c)
        name = n;
    ScreenKey(name);
  }
}

namespace {
const char *const kToolkitDomains[] = {"Gtk", "Gdk", "GLib-GObject"};

void Record(const gchar *domain, GLogLevelFlags, const gchar *message, gpointer self) {
  static_cast<std::vector<std::string> *>(self)->push_back(std::string(domain ? domain : "") +
                                                           ": " + (message ? message : ""));
  g_log_default_handler(domain, G_LOG_LEVEL_CRITICAL, message, nullptr);
}
} // namespace

ToolkitCriticals::ToolkitCriticals() {
  for (const char *domain : kToolkitDomains)
    handlers_.push_back(g_log_set_handler(
        domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_FLAG_FATAL), Record,
        &messages_));
}

ToolkitCriticals::~ToolkitCriticals() {
  for (size_t i = 0; i < handlers_.size(); ++i)
    g_log_remove_handler(kToolkitDomains[i], handlers_[i]);
}

} // namespace platform::testing
