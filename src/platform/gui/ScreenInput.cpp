#include "platform/gui/ScreenInput.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>

#include <algorithm>

#include "platform/gui/DesktopUIControl.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/GuiTypes.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/XTestInput.h"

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

// The toolkit's own connection, each step waited for until the toolkit has handled it.
XTestInput *Input() {
  Display *display = XDisplay();
  if (!display)
    return nullptr;
  static XTestInput input(display, Settle);
  return &input;
}

bool MoveTo(DesktopUIControl &control, int x, int y) {
  XTestInput *input = Input();
  int sx = 0, sy = 0;
  if (!input || !ScreenPoint(control, x, y, sx, sy))
    return false;
  input->MoveTo(sx, sy);
  return true;
}

GtkWidget *ScrolledWindowOf(DesktopUIControl &control) {
  GtkWidget *outer = control.OuterWidget();
  if (GTK_IS_SCROLLED_WINDOW(outer))
    return outer;
  GtkWidget *inner = control.NativeWidget();
  return inner ? gtk_widget_get_ancestor(inner, GTK_TYPE_SCROLLED_WINDOW) : nullptr;
}

} // namespace

bool VerticalScrollSlider(DesktopUIControl &control, Rect &slider) {
  GtkWidget *outer = control.OuterWidget();
  GtkWidget *scrolled = ScrolledWindowOf(control);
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

namespace {

bool HoldsLabel(GtkWidget *widget, const std::string &text) {
  if (GTK_IS_LABEL(widget))
    return text == gtk_label_get_text(GTK_LABEL(widget));
  if (!GTK_IS_CONTAINER(widget))
    return false;
  GList *kids = gtk_container_get_children(GTK_CONTAINER(widget));
  bool found = false;
  for (GList *k = kids; k && !found; k = k->next)
    found = HoldsLabel(GTK_WIDGET(k->data), text);
  g_list_free(kids);
  return found;
}

} // namespace

bool ShownMenuItemPoint(const std::string &text, int &screenX, int &screenY) {
  bool found = false;
  GList *tops = gtk_window_list_toplevels();
  for (GList *t = tops; t && !found; t = t->next) {
    GtkWidget *top = GTK_WIDGET(t->data);
    GtkWidget *menu = GTK_IS_BIN(top) ? gtk_bin_get_child(GTK_BIN(top)) : nullptr;
    if (!menu || !GTK_IS_MENU(menu) || !gtk_widget_get_mapped(top))
      continue;
    GList *items = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList *i = items; i && !found; i = i->next) {
      GtkWidget *item = GTK_WIDGET(i->data);
      int x = 0, y = 0, ox = 0, oy = 0;
      if (!gtk_widget_get_mapped(item) || !HoldsLabel(item, text) ||
          !gtk_widget_translate_coordinates(item, top, 0, 0, &x, &y))
        continue;
      gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
      screenX = ox + x + gtk_widget_get_allocated_width(item) / 2;
      screenY = oy + y + gtk_widget_get_allocated_height(item) / 2;
      found = true;
    }
    g_list_free(items);
  }
  g_list_free(tops);
  return found;
}

int MeasuredHeight(DesktopUIControl &control) {
  GtkWidget *scrolled = ScrolledWindowOf(control);
  if (!scrolled)
    return 0;
  return static_cast<int>(
      gtk_adjustment_get_upper(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scrolled))));
}

bool ScreenInputAvailable() {
  XTestInput *input = Input();
  return input && input->Available();
}

void ScreenClick(DesktopUIControl &control, int x, int y, int clicks, int button) {
  if (MoveTo(control, x, y))
    Input()->Click(button, clicks);
}

void ScreenPointerTo(DesktopUIControl &control, int x, int y) {
  MoveTo(control, x, y);
}

void ScreenButton(int x, int y, bool down) {
  if (XTestInput *input = Input()) {
    input->MoveTo(x, y);
    input->Button(1, down);
  }
}

void ScreenWheel(DesktopUIControl &control, int x, int y, int notches) {
  if (MoveTo(control, x, y))
    Input()->Wheel(notches);
}

void ScreenKey(const std::string &key, const std::string &modifiers) {
  if (XTestInput *input = Input())
    input->Key(key, modifiers);
}

void ScreenType(const std::string &text) {
  if (XTestInput *input = Input())
    input->Type(text);
}

void ResetScreenInput() {
  Display *display = XDisplay();
  XTestInput *input = Input();
  if (!display || !input)
    return;
  XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
  const int screen = DefaultScreen(display);
  input->MoveTo(DisplayWidth(display, screen) / 2, DisplayHeight(display, screen) / 2);
}

// A drag and drop goes back and forth between the toolkit and the server (enter, position,
// status, drop, the data): each round lets the toolkit handle what the last one brought and
// answer it. Counted in rounds, not in time, so that a slow machine gets the same.
bool ServerPointerDrag(DesktopUIControl &from, int fromX, int fromY, DesktopUIControl &to, int toX,
                       int toY, int steps) {
  int ax = 0, ay = 0, bx = 0, by = 0;
  if (!ScreenInputAvailable() || !ScreenPoint(from, fromX, fromY, ax, ay) ||
      !ScreenPoint(to, toX, toY, bx, by))
    return false;
  XTestInput drag(XDisplay(), [] {
    for (int round = 0; round < 4; ++round)
      Settle();
  });
  drag.MoveTo(ax, ay);
  drag.Button(1, true);
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i)
    drag.MoveTo(ax + (bx - ax) * i / steps, ay + (by - ay) * i / steps);
  drag.Button(1, false);
  return true;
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
