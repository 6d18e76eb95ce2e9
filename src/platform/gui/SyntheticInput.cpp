/*
 * Drives widgets and real windows from test code. The mouse and key helpers build GDK events by
 * hand and pass them to a widget through Send, while dialogs are answered from a timer that polls
 * for them. The X11 part starts a window manager, sends it requests as client messages and reads
 * its answers from window properties. Much of this moves only while the main loop turns, so the
 * waiting helpers run it through WaitUntil, WaitForFrame or ProcessEvents. Helpers that need a
 * managed window give up with false after their timeout, so a WindowManager has to be alive around
 * them.
 */
#include "platform/gui/SyntheticInput.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include "platform/core/Text.h"
#include "platform/gui/DesktopUIControl.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/ToolkitDialogInput.h"
#include "platform/sys/Runtime.h"

// Last: Xlib's macros (None, Status, Bool) must not reach the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <gdk/gdkx.h>

namespace platform::testing {

namespace {

// Null when there is no display or it has no seat. An event from gdk_event_new carries no device,
// so the builders below set one for handlers that ask for it.
GdkDevice *Pointer() {
  GdkDisplay *d = gdk_display_get_default();
  GdkSeat *seat = d ? gdk_display_get_default_seat(d) : nullptr;
  return seat ? gdk_seat_get_pointer(seat) : nullptr;
}

GdkDevice *KeyboardDevice() {
  GdkDisplay *d = gdk_display_get_default();
  GdkSeat *seat = d ? gdk_display_get_default_seat(d) : nullptr;
  return seat ? gdk_seat_get_keyboard(seat) : nullptr;
}

// The widget that takes mouse events for a control, and the offset of its window.
GtkWidget *MouseTarget(DesktopUIControl &c, double &dx, double &dy) {
  GtkWidget *w = c.OuterWidget();
  dx = dy = 0;
  // A widget without a window of its own draws in its parent's, where event coordinates count from
  // that window's corner. For a control allocated at (30, 40), a click at (5, 5) has to be sent as
  // (35, 45).
  if (!gtk_widget_get_has_window(w)) {
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    dx = a.x;
    dy = a.y;
  }
  return w;
}

// Takes over ev and frees it whether or not it was delivered, so the caller must not use it
// afterwards. Delivery is synchronous: the widget's handlers have run when this returns.
void Send(GtkWidget *w, GdkEvent *ev) {
  // A control shown a moment ago is mapped at once, but the window it draws in (a page's, an
  // overlay's) is shown by the layout pass of the next frame, which a quick turn of the loop
  // does not wait for: the toolkit drops a press on a window not yet shown, as if it had
  // fallen through. A person cannot click or type into what is not on screen yet, so the
  // pending layout runs first, as it would have before a real event arrived.
  GdkWindow *target = ev->any.window;
  if (target && gtk_widget_get_mapped(w) && !gdk_window_is_viewable(target))
    if (GtkWidget *top = gtk_widget_get_toplevel(w); GTK_IS_CONTAINER(top))
      gtk_container_check_resize(GTK_CONTAINER(top));
  // As the toolkit's own delivery: an insensitive (disabled) widget gets no input.
  if (gtk_widget_is_sensitive(w))
    gtk_widget_event(w, ev);
  gdk_event_free(ev);
}

unsigned Modifiers(const std::string &mods);

GdkEvent *ButtonEvent(GdkEventType type, GtkWidget *w, double x, double y, int button,
                      unsigned state = 0) {
  GdkEvent *ev = gdk_event_new(type);
  GdkWindow *win = gtk_widget_get_window(w);
  // gdk_event_free drops a reference on the window, so the event needs one of its own; without it
  // the widget's reference would be lost.
  ev->button.window = win ? GDK_WINDOW(g_object_ref(win)) : nullptr;
  ev->button.send_event = TRUE;
  ev->button.time = GDK_CURRENT_TIME;
  ev->button.x = x;
  ev->button.y = y;
  ev->button.button = static_cast<guint>(button);
  ev->button.state = state;
  // The state describes the moment just before the event, so a release still shows button 1 as
  // held.
  if (type != GDK_BUTTON_PRESS && type != GDK_2BUTTON_PRESS && type != GDK_3BUTTON_PRESS)
    ev->button.state |= GDK_BUTTON1_MASK;
  gdk_event_set_device(ev, Pointer());
  return ev;
}

// Turns a list such as "Cmd+Shift" into GDK_CONTROL_MASK | GDK_SHIFT_MASK. Case and blanks around
// the parts do not matter, and unknown parts add nothing.
unsigned Modifiers(const std::string &mods) {
  unsigned m = 0;
  for (auto &part : Split(Lowercase(mods), "+")) {
    std::string p = Trim(part);
    if (p == "shift")
      m |= GDK_SHIFT_MASK;
    else if (p == "ctrl" || p == "control" || p == "cmd")
      m |= GDK_CONTROL_MASK;
    else if (p == "alt")
      m |= GDK_MOD1_MASK;
  }
  return m;
}

// The length is counted in characters, so "é" is taken as a character although it has two bytes.
// Longer strings are GDK key names such as "Return" or "Left". An upper-case letter does not add
// Shift to the event's state.
guint KeyValue(const std::string &key) {
  if (g_utf8_strlen(key.c_str(), -1) == 1)
    return gdk_unicode_to_keyval(g_utf8_get_char(key.c_str()));
  return gdk_keyval_from_name(key.c_str());
}

GdkEvent *KeyEvent(GdkEventType type, GtkWidget *w, guint keyval, unsigned state) {
  GdkEvent *ev = gdk_event_new(type);
  GdkWindow *win = gtk_widget_get_window(w);
  ev->key.window = win ? GDK_WINDOW(g_object_ref(win)) : nullptr;
  ev->key.send_event = TRUE;
  ev->key.time = GDK_CURRENT_TIME;
  ev->key.keyval = keyval;
  ev->key.state = state;
  guint32 uc = gdk_keyval_to_unicode(keyval);
  char buf[8] = {0};
  // With Control held, or for a key that has no character, the string stays empty, so the press
  // inserts no text. The zeroed buffer supplies the terminator that g_unichar_to_utf8 does not
  // write.
  if (uc && !(state & GDK_CONTROL_MASK))
    g_unichar_to_utf8(uc, buf);
  ev->key.string = g_strdup(buf);
  ev->key.length = static_cast<gint>(strlen(buf));
  // Key bindings are matched by hardware keycode and group, not by the key value alone. The first
  // place of the key in the keymap is used; if the keymap lacks the key, both stay 0.
  GdkKeymapKey *keys = nullptr;
  gint n = 0;
  if (GdkDisplay *d = gdk_display_get_default())
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(d), keyval, &keys, &n) &&
        n > 0) {
      ev->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
      ev->key.group = static_cast<guint8>(keys[0].group);
    }
  g_free(keys);
  gdk_event_set_device(ev, KeyboardDevice());
  return ev;
}

// The events go straight to w, whatever has the focus. A press whose handler opens a nested loop
// delays the release until that loop ends.
void SendKey(GtkWidget *w, const std::string &key, const std::string &mods) {
  guint kv = KeyValue(key);
  unsigned state = Modifiers(mods);
  Send(w, KeyEvent(GDK_KEY_PRESS, w, kv, state));
  Send(w, KeyEvent(GDK_KEY_RELEASE, w, kv, state));
}

} // namespace

void PrepareToolkitForTests() {
  // The environment's choice wins over the setting, and an outside input method would take the
  // made-up key presses away from the field.
  g_setenv("GTK_IM_MODULE", "gtk-im-context-simple", TRUE);
  // Without animations a change of state shows at once instead of over several frames. Recent-file
  // tracking is off so that files chosen in tests do not enter the user's list.
  if (GtkSettings *s = gtk_settings_get_default())
    g_object_set(s, "gtk-im-module", "gtk-im-context-simple", "gtk-enable-animations", FALSE,
                 "gtk-recent-files-enabled", FALSE, nullptr);
}

void PreferDarkTheme(bool dark) {
  if (GtkSettings *s = gtk_settings_get_default())
    g_object_set(s, "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
  ProcessEvents();
}

// Runs what is ready without waiting, so timers and frames not yet due stay pending. The limit of
// 1000 turns a round keeps a source that is always ready from holding the loop for good. Each
// flush sends out the requests of its round, so that a later round can pick up answers that have
// already come.
void ProcessEvents() {
  for (int i = 0; i < 3; ++i) {
    for (int n = 0; n < 1000 && g_main_context_pending(nullptr); ++n)
      g_main_context_iteration(nullptr, FALSE);
    if (GdkDisplay *d = gdk_display_get_default())
      gdk_display_flush(d);
  }
}

// With clicks at 2 or 3 only the double or triple press event is sent, without the plain presses
// that come before it from a real mouse; DoubleClick sends the whole sequence.
void MouseDown(DesktopUIControl &c, int x, int y, int button, int clicks,
               const std::string &modifiers) {
  double dx, dy;
  GtkWidget *w = MouseTarget(c, dx, dy);
  GdkEventType t = clicks == 2   ? GDK_2BUTTON_PRESS
                   : clicks == 3 ? GDK_3BUTTON_PRESS
                                 : GDK_BUTTON_PRESS;
  Send(w, ButtonEvent(t, w, x + dx, y + dy, button, Modifiers(modifiers)));
}

void MouseUp(DesktopUIControl &c, int x, int y, int button) {
  double dx, dy;
  GtkWidget *w = MouseTarget(c, dx, dy);
  Send(w, ButtonEvent(GDK_BUTTON_RELEASE, w, x + dx, y + dy, button));
}

void MouseMove(DesktopUIControl &c, int x, int y, bool buttonHeld) {
  double dx, dy;
  GtkWidget *w = MouseTarget(c, dx, dy);
  GdkEvent *ev = gdk_event_new(GDK_MOTION_NOTIFY);
  GdkWindow *win = gtk_widget_get_window(w);
  ev->motion.window = win ? GDK_WINDOW(g_object_ref(win)) : nullptr;
  ev->motion.send_event = TRUE;
  ev->motion.time = GDK_CURRENT_TIME;
  ev->motion.x = x + dx;
  ev->motion.y = y + dy;
  // The held button in the state is what lets a handler tell a drag from a hover; no press is sent
  // here.
  ev->motion.state = buttonHeld ? GDK_BUTTON1_MASK : 0;
  gdk_event_set_device(ev, Pointer());
  Send(w, ev);
}

void MouseCrossing(DesktopUIControl &c, bool enter) {
  double dx, dy;
  GtkWidget *w = MouseTarget(c, dx, dy);
  GdkEvent *ev = gdk_event_new(enter ? GDK_ENTER_NOTIFY : GDK_LEAVE_NOTIFY);
  GdkWindow *win = gtk_widget_get_window(w);
  ev->crossing.window = win ? GDK_WINDOW(g_object_ref(win)) : nullptr;
  ev->crossing.send_event = TRUE;
  ev->crossing.time = GDK_CURRENT_TIME;
  // One pixel inside the control's corner, in the coordinates of the window it draws in.
  ev->crossing.x = dx + 1;
  ev->crossing.y = dy + 1;
  ev->crossing.mode = GDK_CROSSING_NORMAL;
  // The pointer comes from or goes to the parent, not a child. Handlers commonly ignore crossings
  // marked as to or from an inferior.
  ev->crossing.detail = GDK_NOTIFY_ANCESTOR;
  gdk_event_set_device(ev, Pointer());
  Send(w, ev);
}

void MouseDrag(DesktopUIControl &c, int fromX, int fromY, int toX, int toY, int steps) {
  MouseDown(c, fromX, fromY);
  // At least one step, which also keeps the division below from dividing by zero. Multiplying
  // before dividing makes the last move land exactly on the target: from 0 to 10 in 4 steps gives
  // 2, 5, 7, 10.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i)
    MouseMove(c, fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps, true);
  MouseUp(c, toX, toY);
}

void MouseWheel(DesktopUIControl &c, int x, int y, int deltaX, int deltaY) {
  double dx, dy;
  GtkWidget *w = MouseTarget(c, dx, dy);
  GdkEvent *ev = gdk_event_new(GDK_SCROLL);
  GdkWindow *win = gtk_widget_get_window(w);
  ev->scroll.window = win ? GDK_WINDOW(g_object_ref(win)) : nullptr;
  ev->scroll.send_event = TRUE;
  ev->scroll.time = GDK_CURRENT_TIME;
  ev->scroll.x = x + dx;
  ev->scroll.y = y + dy;
  // Only the sign counts, and a vertical delta wins over a horizontal one: a deltaY of -3 sends a
  // single step up.
  ev->scroll.direction = deltaY < 0   ? GDK_SCROLL_UP
                         : deltaY > 0 ? GDK_SCROLL_DOWN
                         : deltaX < 0 ? GDK_SCROLL_LEFT
                                      : GDK_SCROLL_RIGHT;
  gdk_event_set_device(ev, Pointer());
  Send(w, ev);
}

void Click(DesktopUIControl &c, int x, int y) {
  MouseDown(c, x, y);
  MouseUp(c, x, y);
}

// Follows the toolkit's order for a real double click: the double press comes in addition to the
// second plain press, not in its place, so a handler counting plain presses sees two.
void DoubleClick(DesktopUIControl &c, int x, int y) {
  MouseDown(c, x, y);
  MouseUp(c, x, y);
  MouseDown(c, x, y, 1, 1);
  MouseDown(c, x, y, 1, 2);
  MouseUp(c, x, y);
}

// Goes through the button's own Press and not through Send, so no pointer event is made and the
// sensitivity check there does not apply.
void ClickButton(PushButton &button) {
  button.Press();
}

void PressKey(GtkWidget *widget, const std::string &key, const std::string &modifiers) {
  SendKey(widget, key, modifiers);
}

// Keys go to the native widget, whereas the mouse helpers aim at the outer one.
void PressKey(DesktopUIControl &control, const std::string &key, const std::string &modifiers) {
  SendKey(control.NativeWidget(), key, modifiers);
}

// The top level hands the key on to its focus widget, as with a real keyboard, and can use it for
// accelerators first.
void PressKeyInWindow(DesktopWindow &window, const std::string &key, const std::string &modifiers) {
  SendKey(window.NativeWindow(), key, modifiers);
}

void TypeText(DesktopUIControl &control, const std::string &text) {
  // Focusing a field selects its text; only focus one that is not focused yet.
  if (!control.HasFocus())
    control.SetFocus();
  auto window = control.Window();
  // Goes by code point, so that a character of several bytes is one key press. A line feed has to
  // be sent by the key name Return, since its code point is not that key.
  for (char32_t ch : ToUtf32(text)) {
    std::string one = FromUtf32(std::u32string(1, ch));
    if (ch == U'\n')
      one = "Return";
    // Sending through the window lets the key follow the focus, even if an earlier character moved
    // it. A control without a window gets its keys directly.
    if (window)
      PressKeyInWindow(*window, one);
    else
      PressKey(control, one);
  }
}

// Real dialogs ---------------------------------------------------------------------------------

namespace {
// The one request for a dialog answer and its result: AnswerRealDialog fills it, the TryAnswer
// timer works on it, and the RealDialog functions read it.
struct RealAnswer {
  std::string label, fileName;
  // In milliseconds on the Runtime::MonotonicMs clock, as is fileSetAt, which counts only once
  // fileSet is true.
  double deadline = 0;
  double fileSetAt = 0;
  bool fileSet = false;
  bool answered = false;
  std::string texts;
};
RealAnswer &Real() {
  static RealAnswer r;
  return r;
}

// Drops the underscores that mark mnemonics, so "_Save" becomes "Save"; null gives an empty
// string. Both the wanted label and the button's pass through here before they are compared.
std::string Unmnemonic(const char *label) {
  std::string out;
  for (const char *p = label; p && *p; ++p)
    if (*p != '_')
      out += *p;
  return out;
}

// Walks the widget tree depth first and adds one line per non-empty label, hidden ones included.
void CollectTexts(GtkWidget *w, std::string &out) {
  if (GTK_IS_LABEL(w)) {
    const char *t = gtk_label_get_text(GTK_LABEL(w));
    if (t && *t) {
      out += t;
      out += "\n";
    }
  }
  if (GTK_IS_CONTAINER(w)) {
    GList *kids = gtk_container_get_children(GTK_CONTAINER(w));
    for (GList *k = kids; k; k = k->next)
      CollectTexts(GTK_WIDGET(k->data), out);
    // Only the list is ours to free; the widgets in it belong to the container.
    g_list_free(kids);
  }
}

// The first visible button in depth-first order whose label matches, ignoring case. Only the
// button's own visible flag is tested, not those of its parents. A button that does not match is
// searched further as a container.
GtkWidget *FindButton(GtkWidget *w, const std::string &label) {
  if (GTK_IS_BUTTON(w) && gtk_widget_get_visible(w)) {
    const char *l = gtk_button_get_label(GTK_BUTTON(w));
    if (l && EqualsCI(Unmnemonic(l), label))
      return w;
  }
  if (GTK_IS_CONTAINER(w)) {
    GList *kids = gtk_container_get_children(GTK_CONTAINER(w));
    GtkWidget *found = nullptr;
    for (GList *k = kids; k && !found; k = k->next)
      found = FindButton(GTK_WIDGET(k->data), label);
    g_list_free(kids);
    return found;
  }
  return nullptr;
}

// Timer callback: true means look again at the next tick, false ends the timer. It waits for a
// dialog, gives a file chooser its file and waits until the chooser reports it, then notes the
// texts and presses the button. Past the deadline it gives up, and answered stays false.
bool TryAnswer() {
  RealAnswer &r = Real();
  if (Runtime::MonotonicMs() > r.deadline)
    return false;
  GtkWidget *dialog = ShownDialogWidget();
  if (!dialog)
    return true;
  if (GTK_IS_FILE_CHOOSER(dialog) && !r.fileName.empty()) {
    GtkFileChooser *fc = GTK_FILE_CHOOSER(dialog);
    FolderItem f(r.fileName);
    // The file is given once only, and the timer returns so that the loop can run the chooser's
    // loading before the name is checked.
    if (!r.fileSet) {
      r.fileSet = true;
      r.fileSetAt = Runtime::MonotonicMs();
      // A file to be saved need not exist yet, so its folder and name are set apart; a file to be
      // opened is selected as it stands.
      if (gtk_file_chooser_get_action(fc) == GTK_FILE_CHOOSER_ACTION_SAVE) {
        gtk_file_chooser_set_current_folder(fc, f.Parent().NativePath().c_str());
        gtk_file_chooser_set_current_name(fc, f.Name().c_str());
      } else {
        gtk_file_chooser_select_filename(fc, r.fileName.c_str());
      }
      return true;
    }
    // The chooser returns a new string, or null while it has no file, so it is freed here either
    // way.
    char *now = gtk_file_chooser_get_filename(fc);
    bool ready = now && r.fileName == now;
    g_free(now);
    // After five seconds without the expected name the button is pressed anyway, so the dialog
    // does not stay open over a name the chooser reports differently.
    if (!ready && Runtime::MonotonicMs() - r.fileSetAt < 5000)
      return true; // the chooser loads folders in the background
  }
  GtkWidget *button = FindButton(dialog, r.label);
  if (!button)
    return true;
  // The texts are gathered before the press, since the dialog may be gone after it. They hold the
  // title, the parent's title, the labels and the offered file types, in that order.
  r.texts.clear();
  if (const char *title = gtk_window_get_title(GTK_WINDOW(dialog)))
    r.texts = std::string(title) + "\n";
  if (GtkWindow *parent = gtk_window_get_transient_for(GTK_WINDOW(dialog)))
    if (const char *title = gtk_window_get_title(parent))
      r.texts += std::string("Parent: ") + title + "\n";
  CollectTexts(dialog, r.texts);
  // The file types a chooser offers, one line each.
  if (GTK_IS_FILE_CHOOSER(dialog)) {
    GSList *filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(dialog));
    for (GSList *f = filters; f; f = f->next)
      if (const char *name = gtk_file_filter_get_name(GTK_FILE_FILTER(f->data)))
        r.texts += std::string("File type: ") + name + "\n";
    g_slist_free(filters);
  }
  // Set before the press because the click runs the dialog's handlers at once: they may already
  // ask RealDialogAnswered, or put in the next request, which a later assignment would mark as
  // answered.
  r.answered = true;
  gtk_button_clicked(GTK_BUTTON(button));
  return false;
}
} // namespace

// Call this before opening the dialog: it returns at once, and the first look comes 50 ms later
// from the main loop, which a modal dialog keeps turning. Resetting the record clears the result
// of the request before and replaces one still pending.
void AnswerRealDialog(const std::string &buttonLabel, const std::string &fileName, int timeoutMs) {
  RealAnswer &r = Real();
  r = RealAnswer{};
  r.label = Unmnemonic(buttonLabel.c_str());
  r.fileName = fileName;
  r.deadline = Runtime::MonotonicMs() + timeoutMs;
  Runtime::TimeoutAdd(50, [] { return TryAnswer(); });
}

bool RealDialogAnswered() {
  return Real().answered;
}
// Empty until the dialog has been answered, and emptied again by the next AnswerRealDialog.
std::string RealDialogTexts() {
  return Real().texts;
}

void WhenShown(DesktopWindow &window, std::function<void()> fn, int timeoutMs) {
  // Empty when no shared_ptr owns the window. The timer then cannot notice its end, and the caller
  // has to keep the window alive until fn has run or the time is up.
  std::weak_ptr<DesktopWindow> weak = window.weak_from_this();
  DesktopWindow *raw = &window;
  double deadline = Runtime::MonotonicMs() + timeoutMs;
  Runtime::TimeoutAdd(20, [weak, raw, fn, deadline, owned = !weak.expired()] {
    // This test comes first because raw must not be touched once an owned window is gone.
    if (owned && weak.expired())
      return false;
    // When the time runs out fn is dropped without a call, so a test should check that it ran.
    if (Runtime::MonotonicMs() > deadline)
      return false;
    if (!raw->Visible() || !gtk_widget_get_mapped(raw->NativeWindow()))
      return true;
    fn();
    return false;
  });
}

// Fixture helpers --------------------------------------------------------------------------------

std::shared_ptr<Picture> RenderControl(DesktopUIControl &control) {
  return control.Render();
}

// Asks for a redraw, lets it happen and reads the result back from the display. Gives nullptr for
// a control that is not mapped, or when its pixels cannot be read.
std::shared_ptr<Picture> ControlOnScreen(DesktopUIControl &control) {
  GtkWidget *widget = control.OuterWidget();
  gtk_widget_queue_draw(widget);
  ProcessEvents();
  if (!gtk_widget_get_window(widget) || !gtk_widget_get_mapped(widget))
    return nullptr;
  // The redraw asked for above is done on the next frame.
  for (int i = 0; i < 5; ++i)
    Runtime::DoEvents(10);
  return ScreenPixels(control);
}

std::shared_ptr<Picture> ScreenPixels(DesktopUIControl &control) {
  GtkWidget *w = control.OuterWidget();
  // At least one pixel each way, as an image cannot be empty.
  return ScreenPixels(control, Rect{0, 0, std::max(1, gtk_widget_get_allocated_width(w)),
                                    std::max(1, gtk_widget_get_allocated_height(w))});
}

std::shared_ptr<Picture> ScreenPixels(DesktopUIControl &control, const Rect &area) {
  GtkWidget *w = control.OuterWidget();
  GtkWidget *top = gtk_widget_get_toplevel(w);
  GdkWindow *win = top ? gtk_widget_get_window(top) : nullptr;
  int x = 0, y = 0;
  // The area is given in the control's coordinates, while the pixels are read from the top level's
  // window, so its corner is translated first.
  if (!win || !gtk_widget_translate_coordinates(w, top, area.Left, area.Top, &x, &y))
    return nullptr;
  int width = std::max(1, area.Width), height = std::max(1, area.Height);
  // Waits until the server has carried out the drawing sent so far; otherwise older pixels could
  // be read.
  gdk_display_sync(gdk_window_get_display(win));
  GdkPixbuf *pixels = gdk_pixbuf_get_from_window(win, x, y, width, height);
  if (!pixels)
    return nullptr;
  auto pic = std::make_shared<Picture>(width, height);
  cairo_t *cr = pic->Graphics().Handle();
  gdk_cairo_set_source_pixbuf(cr, pixels, 0, 0);
  cairo_paint(cr);
  g_object_unref(pixels);
  return pic;
}

// Returns once the server has handled all requests sent before. Events they cause still wait for
// the next turn of the loop.
void SyncDisplay() {
  if (GdkDisplay *d = gdk_display_get_default())
    gdk_display_sync(d);
}

// Only sends the request; the focus change arrives later as an event, so the caller has to turn
// the loop before checking it.
void FocusOnDisplay(DesktopWindow &window) {
  if (GtkWidget *w = window.NativeWindow())
    if (GdkWindow *win = gtk_widget_get_window(w))
      gdk_window_focus(win, GDK_CURRENT_TIME);
}

FrameWatch::FrameWatch(DesktopWindow &window, std::function<void()> fn) : fn_(std::move(fn)) {
  GtkWidget *w = window.NativeWindow();
  GdkFrameClock *clock = w ? gtk_widget_get_frame_clock(w) : nullptr;
  // A window not yet realized has no frame clock. The watch then stays idle for good and fn is
  // never called, so create it after the window is shown.
  if (!clock)
    return;
  // A reference of its own lets the destructor disconnect even if the window has gone by then.
  clock_ = g_object_ref(clock);
  handler_ =
      g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock *, gpointer self) {
                         Runtime::CallGuarded([&] { static_cast<FrameWatch *>(self)->fn_(); });
                       }),
                       this);
}

FrameWatch::~FrameWatch() {
  if (!clock_)
    return;
  // The handler holds a bare pointer to this object, so it must be gone before the object is.
  g_signal_handler_disconnect(clock_, handler_);
  g_object_unref(clock_);
}

namespace {
// Null without a display, or when the toolkit runs on something other than X11; the window manager
// helpers take that as nothing to do.
Display *XDisplay() {
  GdkDisplay *d = gdk_display_get_default();
  return d && GDK_IS_X11_DISPLAY(d) ? GDK_DISPLAY_XDISPLAY(d) : nullptr;
}

// Up to count longs of a CARDINAL or WINDOW property; empty when the window has none.
std::vector<long> LongProperty(Display *dpy, ::Window w, const char *name, long count) {
  std::vector<long> values;
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char *data = nullptr;
  // Xlib hands out format 32 data as an array of long, even where long has 64 bits, hence the
  // cast. A missing property also returns Success, but with format 0, and so leaves the result
  // empty.
  if (XGetWindowProperty(dpy, w, XInternAtom(dpy, name, False), 0, count, False, AnyPropertyType,
                         &type, &format, &n, &after, &data) == Success &&
      data && format == 32)
    values.assign(reinterpret_cast<long *>(data), reinterpret_cast<long *>(data) + n);
  if (data)
    XFree(data);
  return values;
}
// Unlike LongProperty, tells an empty property from a missing one: no data is asked for, and only
// a missing property has type 0. A client list with no windows in it counts as present.
bool HasProperty(Display *dpy, ::Window w, const char *name) {
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char *data = nullptr;
  const bool found =
      XGetWindowProperty(dpy, w, XInternAtom(dpy, name, False), 0, 0, False, AnyPropertyType, &type,
                         &format, &n, &after, &data) == Success &&
      type != 0;
  if (data)
    XFree(data);
  return found;
}

// Whether the window manager frames the windows mapped from now on. It names itself on the root
// window before it handles map requests, and the request of a window mapped in between is lost:
// that window stays unmapped and unframed for good (the first window of a test on a busy
// machine). So probe windows are mapped, a new one each round while none is framed yet, until
// one is; they ask not to be focused, and are gone from the manager's list before this returns.
bool FramesNewWindows(Display *dpy) {
  const ::Window root = DefaultRootWindow(dpy);
  const Atom userTime = XInternAtom(dpy, "_NET_WM_USER_TIME", False);
  std::vector<::Window> probes;
  auto framed = [&] {
    for (::Window probe : probes)
      if (!LongProperty(dpy, probe, "_NET_FRAME_EXTENTS", 4).empty())
        return true;
    return false;
  };
  // Rounds of a map request each, not a speed limit: a slow manager frames an earlier probe.
  for (int round = 0; round < 40 && !framed(); ++round) {
    const ::Window probe = XCreateSimpleWindow(dpy, root, 0, 0, 8, 8, 0, 0, 0);
    // By the EWMH convention, a user time of 0 asks the manager not to focus the window when it is
    // mapped.
    const long never = 0;
    XChangeProperty(dpy, probe, userTime, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&never), 1);
    XMapWindow(dpy, probe);
    XFlush(dpy);
    probes.push_back(probe);
    // Up to half a second a round, so 40 rounds give a manager that never frames anything about 20
    // seconds.
    WaitUntil(framed, 500);
  }
  // Taken before the probes are destroyed, as their properties go with them.
  const bool ok = framed();
  for (::Window probe : probes)
    XDestroyWindow(dpy, probe);
  XSync(dpy, False);
  // A probe still on the client list could be mistaken for a window of the test. Running out of
  // time here does not change the result.
  WaitUntil(
      [&] {
        for (long client : LongProperty(dpy, root, "_NET_CLIENT_LIST", 1024))
          if (std::find(probes.begin(), probes.end(), static_cast<::Window>(client)) !=
              probes.end())
            return false;
        return true;
      },
      20000);
  return ok;
}
} // namespace

WindowManager::WindowManager() {
  Display *dpy = XDisplay();
  if (!dpy)
    return;
  // What a window manager that ran on this display before left on the root window would pass
  // for the new one's start.
  const ::Window root = DefaultRootWindow(dpy);
  // A running window manager owns the WM_S0 selection. With no owner these properties are
  // leftovers and would satisfy the wait below at once; with an owner they are left alone.
  if (XGetSelectionOwner(dpy, XInternAtom(dpy, "WM_S0", False)) == 0)
    for (const char *name : {"_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST"})
      XDeleteProperty(dpy, root, XInternAtom(dpy, name, False));
  // Remembers what is on the root window before the start, so that the destructor can tell the
  // manager's additions from the rest.
  int count = 0;
  if (Atom *names = XListProperties(dpy, root, &count)) {
    rootProperties_.assign(names, names + count);
    XFree(names);
  }
  const char *argv[] = {"openbox", "--sm-disable", nullptr};
  // With G_SPAWN_DO_NOT_REAP_CHILD the process stays our child, so that waitpid can collect it
  // later.
  GPid pid = 0;
  if (!g_spawn_async(nullptr, const_cast<char **>(argv), nullptr,
                     GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                 G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                     nullptr, nullptr, &pid, nullptr))
    return;
  pid_ = pid;
  // It names itself on the root window as it takes over the display, and lists the windows it
  // manages once it has started: a window shown in between was left unframed.
  if (!WaitUntil(
          [&] {
            // The client list may well be empty at this point, so it is tested for presence and
            // not for content.
            return !LongProperty(dpy, root, "_NET_SUPPORTING_WM_CHECK", 1).empty() &&
                   XInternAtom(dpy, "_NET_CLIENT_LIST", True) != 0 &&
                   HasProperty(dpy, root, "_NET_CLIENT_LIST");
          },
          20000) ||
      !FramesNewWindows(dpy)) {
    // A manager that never became ready is stopped and collected here, and pid_ goes back to 0 so
    // that the destructor has nothing to do.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
}

WindowManager::~WindowManager() {
  if (pid_ <= 0)
    return;
  kill(pid_, SIGTERM);
  // Waits for the process to end, so that it cannot write to the root window after the clean-up
  // below.
  waitpid(pid_, nullptr, 0);
  // The display is left as it was before: a test run after this one in the same process (the
  // binary run whole) met a root window naming a manager that had gone, and the keyboard given
  // to a window of the manager's that had gone too, so that its keys reached no window.
  if (Display *dpy = XDisplay()) {
    const ::Window root = DefaultRootWindow(dpy);
    int count = 0;
    if (Atom *names = XListProperties(dpy, root, &count)) {
      for (int i = 0; i < count; ++i)
        if (std::find(rootProperties_.begin(), rootProperties_.end(), names[i]) ==
            rootProperties_.end())
          XDeleteProperty(dpy, root, names[i]);
      XFree(names);
    }
    // With PointerRoot the keys go to whatever window is under the pointer, so the focus no longer
    // hangs on one that has gone.
    XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);
  }
  ProcessEvents();
}

// The frame as the manager reports it. Without X11 or a realized window the default result comes
// back; managed is set only when all four extents are there.
FrameExtents WindowFrame(DesktopWindow &window) {
  FrameExtents f;
  Display *dpy = XDisplay();
  GdkWindow *gw = window.NativeWindow() ? gtk_widget_get_window(window.NativeWindow()) : nullptr;
  if (!dpy || !gw)
    return f;
  // Lets the server handle the toolkit's earlier requests before the attributes are read.
  XSync(dpy, False);
  const ::Window w = gdk_x11_window_get_xid(gw);
  XWindowAttributes a{};
  if (XGetWindowAttributes(dpy, w, &a))
    f.overrideRedirect = a.override_redirect;
  const auto e = LongProperty(dpy, w, "_NET_FRAME_EXTENTS", 4);
  if (e.size() == 4) {
    // The EWMH order of the extents is left, right, top, bottom.
    f.managed = true;
    f.left = int(e[0]);
    f.right = int(e[1]);
    f.top = int(e[2]);
    f.bottom = int(e[3]);
  }
  return f;
}

bool FramedInsideWorkArea(DesktopWindow &window) {
  const FrameExtents f = WindowFrame(window);
  Display *dpy = XDisplay();
  GdkWindow *gw = window.NativeWindow() ? gtk_widget_get_window(window.NativeWindow()) : nullptr;
  if (!f.managed || !dpy || !gw)
    return false;
  // Where the server has the window now, not the toolkit's last configure.
  int x = 0, y = 0;
  ::Window child = 0;
  XTranslateCoordinates(dpy, gdk_x11_window_get_xid(gw), DefaultRootWindow(dpy), 0, 0, &x, &y,
                        &child);
  GdkRectangle work{};
  gdk_monitor_get_workarea(gdk_display_get_monitor_at_window(gdk_window_get_display(gw), gw),
                           &work);
  // Grows the client area by the frame: a client at (10, 30) with a left border of 1 and a title
  // bar of 20 has its outer corner at (9, 10). Edges that just touch the work area count as
  // inside.
  const int left = x - f.left, top = y - f.top;
  const int right = x + gdk_window_get_width(gw) + f.right;
  const int bottom = y + gdk_window_get_height(gw) + f.bottom;
  return left >= work.x && top >= work.y && right <= work.x + work.width &&
         bottom <= work.y + work.height;
}

bool ResizeThroughWindowManager(DesktopWindow &window, int width, int height, int timeoutMs) {
  Display *dpy = XDisplay();
  GtkWidget *top = window.NativeWindow();
  GdkWindow *gw = top ? gtk_widget_get_window(top) : nullptr;
  // Only a managed window has its resize redirected, so this waits for the frame first. That wait
  // and the one for the size each get the full timeout.
  if (!dpy || !gw || !WaitUntil([&] { return WindowFrame(window).managed; }, timeoutMs))
    return false;
  // A height of 0 or less keeps the present one.
  if (height <= 0)
    height = gdk_window_get_height(gw);
  // A managed window's own configure request is redirected to the window manager, which decides
  // and sends the configure back: the way every outside resize reaches the program.
  XResizeWindow(dpy, gdk_x11_window_get_xid(gw), static_cast<unsigned>(width),
                static_cast<unsigned>(height));
  XFlush(dpy);
  // The window takes its new size with the configure event, the widget's allocation only with the
  // layout after it, so both have to match.
  const bool sized = WaitUntil(
      [&] {
        GtkAllocation a;
        gtk_widget_get_allocation(top, &a);
        return gdk_window_get_width(gw) == width && gdk_window_get_height(gw) == height &&
               a.width == width && a.height == height;
      },
      timeoutMs);
  // The layout of the new size, and the frame drawn from it.
  WaitForFrame(window, FramesDrawn(window), 2000);
  ProcessEvents();
  // Tells whether the size was reached; a frame that did not come in time does not turn it into
  // false.
  return sized;
}

// True means that the request was sent, not that the window closed: the program may still refuse
// or ask first.
bool CloseThroughWindowManager(DesktopWindow &window, int timeoutMs) {
  Display *dpy = XDisplay();
  GtkWidget *top = window.NativeWindow();
  GdkWindow *gw = top ? gtk_widget_get_window(top) : nullptr;
  if (!dpy || !gw || !WaitUntil([&] { return WindowFrame(window).managed; }, timeoutMs))
    return false;
  RequestCloseThroughWindowManager(gdk_x11_window_get_xid(gw));
  ProcessEvents();
  return true;
}

// Takes a bare window id, so it also works for a window that has no DesktopWindow here.
void RequestCloseThroughWindowManager(unsigned long xid) {
  Display *dpy = XDisplay();
  if (!dpy)
    return;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = xid;
  e.xclient.message_type = XInternAtom(dpy, "_NET_CLOSE_WINDOW", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = CurrentTime;
  e.xclient.data.l[1] = 2; // from a pager or task bar: a user's request
  // A message to the root window with the substructure masks reaches the manager, which listens
  // there. Without one running, the request has no effect.
  XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &e);
  XFlush(dpy);
}

namespace {
::Window XidOf(DesktopWindow &window) {
  // Gives 0 for a window not yet realized, which the callers treat as no window.
  GtkWidget *top = window.NativeWindow();
  GdkWindow *gw = top ? gtk_widget_get_window(top) : nullptr;
  return gw ? gdk_x11_window_get_xid(gw) : 0;
}

// Gives names instead of atoms so that callers can compare text; at most 64 are read.
std::vector<std::string> AtomNames(Display *dpy, ::Window w, const char *property) {
  std::vector<std::string> names;
  for (long atom : LongProperty(dpy, w, property, 64))
    if (char *name = XGetAtomName(dpy, static_cast<Atom>(atom))) {
      names.emplace_back(name);
      XFree(name);
    }
  return names;
}

// For requests that carry the source in the fourth value, as _NET_WM_STATE does; _NET_CLOSE_WINDOW
// has it in the second and so is built separately.
void SendToManager(Display *dpy, ::Window w, const char *type, long a, long b, long c) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(dpy, type, False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = a;
  e.xclient.data.l[1] = b;
  e.xclient.data.l[2] = c;
  e.xclient.data.l[3] = 2; // from a pager or task bar: a user's request
  XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &e);
  XFlush(dpy);
}
} // namespace

// The EWMH names of what the manager lets a user do with the window, such as
// _NET_WM_ACTION_RESIZE. Empty without a window or when the manager has set none.
std::vector<std::string> AllowedActions(DesktopWindow &window) {
  Display *dpy = XDisplay();
  const ::Window w = XidOf(window);
  if (!dpy || !w)
    return {};
  XSync(dpy, False);
  return AtomNames(dpy, w, "_NET_WM_ALLOWED_ACTIONS");
}

bool MinimizeThroughWindowManager(DesktopWindow &window, int timeoutMs) {
  Display *dpy = XDisplay();
  const ::Window w = XidOf(window);
  if (!dpy || !w || !WaitUntil([&] { return WindowFrame(window).managed; }, timeoutMs))
    return false;
  // The ICCCM value of IconicState, which WM_CHANGE_STATE carries to ask for minimising.
  constexpr long kIconicState = 3;
  SendToManager(dpy, w, "WM_CHANGE_STATE", kIconicState, 0, 0);
  // The manager handles its requests in order: once it has put the shaded state asked for next
  // on the window (and taken it off again), it has handled the minimise before it.
  constexpr long kAdd = 1, kRemove = 0;
  const Atom shaded = XInternAtom(dpy, "_NET_WM_STATE_SHADED", False);
  auto isShaded = [&] {
    for (const auto &name : AtomNames(dpy, w, "_NET_WM_STATE"))
      if (name == "_NET_WM_STATE_SHADED")
        return true;
    return false;
  };
  SendToManager(dpy, w, "_NET_WM_STATE", kAdd, long(shaded), 0);
  // Says that the manager has worked through the requests, not that the window is minimised; use
  // ShownByServer for that.
  const bool handled = WaitUntil(isShaded, timeoutMs);
  SendToManager(dpy, w, "_NET_WM_STATE", kRemove, long(shaded), 0);
  // Waits for the shading to go so that the window is not left rolled up.
  WaitUntil([&] { return !isShaded(); }, timeoutMs);
  // What the program did in answer (a window shown again) reaches the server.
  ProcessEvents();
  // The first turn lets the program react, the sync has the server carry that out, and the turn
  // after it delivers the events that result.
  XSync(dpy, False);
  ProcessEvents();
  return handled;
}

// Asks the server and not the toolkit. IsViewable means that the window and all its ancestors are
// mapped, so an unmapped, minimised window gives false.
bool ShownByServer(DesktopWindow &window) {
  Display *dpy = XDisplay();
  const ::Window w = XidOf(window);
  XWindowAttributes a{};
  return dpy && w && XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable;
}

// Needs both: the manager names this window as the active one, and the server's keyboard focus is
// the window or lies inside it.
bool FocusedByWindowManager(DesktopWindow &window) {
  Display *dpy = XDisplay();
  const ::Window w = XidOf(window);
  if (!dpy || !w)
    return false;
  XSync(dpy, False);
  const auto active = LongProperty(dpy, DefaultRootWindow(dpy), "_NET_ACTIVE_WINDOW", 1);
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(dpy, &focus, &revert);
  if (active.empty() || static_cast<::Window>(active.front()) != w)
    return false;
  // The toolkit gives the keyboard focus to an input window of its own inside the top level.
  for (::Window in = focus; in && in != DefaultRootWindow(dpy);) {
    if (in == w)
      return true;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    // Climbs from the focus window towards the root one parent at a time. The list of children
    // comes with each answer and has to be freed, though only the parent is used.
    if (!XQueryTree(dpy, in, &root, &parent, &children, &n))
      return false;
    if (children)
      XFree(children);
    in = parent;
  }
  return false;
}

// The title bar belongs to the manager's frame and not to the program's window, so it is read from
// the root window.
std::shared_ptr<Picture> TitleBarPixels(DesktopWindow &window) {
  const FrameExtents f = WindowFrame(window);
  GtkWidget *top = window.NativeWindow();
  GdkWindow *gw = top ? gtk_widget_get_window(top) : nullptr;
  if (!f.managed || f.top <= 0 || !gw)
    return nullptr;
  int x = 0, y = 0;
  gdk_window_get_origin(gw, &x, &y);
  // With the client at (100, 120), 300 wide, side borders of 1 and a title bar of 20, the strip
  // read is 302 by 20 at (99, 100).
  const int width = gdk_window_get_width(gw) + f.left + f.right;
  gdk_display_sync(gdk_window_get_display(gw));
  GdkPixbuf *pixels =
      gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x - f.left, y - f.top, width, f.top);
  if (!pixels)
    return nullptr;
  auto pic = std::make_shared<Picture>(width, f.top);
  cairo_t *cr = pic->Graphics().Handle();
  gdk_cairo_set_source_pixbuf(cr, pixels, 0, 0);
  cairo_paint(cr);
  g_object_unref(pixels);
  return pic;
}

// The name of the cursor the server shows now, whichever window set it. Empty when the cursor has
// no name or cannot be read. The sync lets a cursor change already sent take effect first.
std::string ShownCursorName() {
  Display *dpy = XDisplay();
  if (!dpy)
    return {};
  XSync(dpy, False);
  XFixesCursorImage *image = XFixesGetCursorImage(dpy);
  if (!image)
    return {};
  std::string name = image->name ? image->name : "";
  XFree(image);
  return name;
}

// Adds the control's place in its top level to that window's origin on the screen. An empty
// rectangle comes back while the top level has no window.
Rect ScreenRect(DesktopUIControl &control) {
  GtkWidget *w = control.OuterWidget();
  GtkWidget *top = gtk_widget_get_toplevel(w);
  GdkWindow *gw = top ? gtk_widget_get_window(top) : nullptr;
  int x = 0, y = 0, ox = 0, oy = 0;
  if (!gw || !gtk_widget_translate_coordinates(w, top, 0, 0, &x, &y))
    return {};
  gdk_window_get_origin(gw, &ox, &oy);
  return {ox + x, oy + y, gtk_widget_get_allocated_width(w), gtk_widget_get_allocated_height(w)};
}

// Turns the main loop between tests, so handlers and timers run during the wait. The condition is
// tested before the first wait and once more after the deadline, so it must bear being called many
// times.
bool WaitUntil(const std::function<bool()> &pred, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return pred();
    Runtime::DoEvents(5);
  }
  return true;
}

// Waits for exactly this size; a layout that settles on another one runs into the timeout and
// gives false.
bool WaitForLayout(DesktopWindow &window, int width, int height, int timeoutMs) {
  GtkWidget *layout = window.RootLayout();
  bool ok = WaitUntil(
      [&] {
        return gtk_widget_get_mapped(layout) && gtk_widget_get_allocated_width(layout) == width &&
               gtk_widget_get_allocated_height(layout) == height;
      },
      timeoutMs);
  ProcessEvents();
  return ok;
}

// Visible covers the flags of the parents as well; mapped also rules out a page of a tab control
// that is not the current one. A control covered by another window still counts.
bool IsOnScreen(DesktopUIControl &control) {
  return gtk_widget_is_visible(control.OuterWidget()) &&
         gtk_widget_get_mapped(control.OuterWidget());
}

namespace {
gboolean CountFrame(GtkWidget *, cairo_t *, gpointer count) {
  ++*static_cast<int *>(count);
  // FALSE lets the drawing go on to the window's own handler; TRUE would leave it undrawn.
  return FALSE;
}
} // namespace

// Counting starts with the first call, which gives 0, so call this before causing the frame to be
// waited for. The counter hangs on the widget and is deleted with it.
int FramesDrawn(DesktopWindow &window) {
  GtkWidget *w = window.NativeWindow();
  if (!w)
    return 0;
  auto *count = static_cast<int *>(g_object_get_data(G_OBJECT(w), "zs-frames-drawn"));
  if (!count) {
    count = new int(0);
    g_object_set_data_full(G_OBJECT(w), "zs-frames-drawn", count,
                           [](gpointer p) { delete static_cast<int *>(p); });
    g_signal_connect(w, "draw", G_CALLBACK(CountFrame), count);
  }
  return *count;
}

// Pass the FramesDrawn value taken beforehand as frames: the wait ends at the first frame beyond
// it, or at once if that one has already been drawn.
bool WaitForFrame(DesktopWindow &window, int frames, int timeoutMs) {
  if (FramesDrawn(window) > frames)
    return true;
  // Blocking turns of the loop, woken by a timer at the deadline: no busy wait.
  bool late = false;
  // High priority lets the deadline through even when the loop is busy with drawing.
  const guint timer = g_timeout_add_full(
      G_PRIORITY_HIGH, static_cast<guint>(std::max(0, timeoutMs)),
      [](gpointer flag) -> gboolean {
        *static_cast<bool *>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &late, nullptr);
  while (!late && FramesDrawn(window) <= frames)
    g_main_context_iteration(nullptr, TRUE);
  // A timer that has fired has removed itself. One that has not must go now, because it points to
  // a local variable of this function.
  if (!late)
    g_source_remove(timer);
  return FramesDrawn(window) > frames;
}

} // namespace platform::testing
