/*
 * Finds the mapped GtkDialog among this process's toplevels and reports it and its parts in screen
 * coordinates, the terms in which the X server takes pointer input. Queries about the dialog look
 * it up afresh through ShownDialogWidget, so no widget is kept between calls. A test first waits
 * with WhenToolkitDialogShown, then asks for a button or swatch, clicks its rectangle and may read
 * the pixels back with ScreenArea.
 */
#include "platform/gui/ToolkitDialogInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstring>

#include "platform/core/Text.h"
#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ScreenInput.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/sys/Runtime.h"

namespace platform::testing {

namespace {

// Null when GDK runs on another backend, such as Wayland; callers stop there, since the Xlib calls
// need an X connection.
Display *XDisplay() {
  GdkDisplay *d = gdk_display_get_default();
  return d && GDK_IS_X11_DISPLAY(d) ? GDK_DISPLAY_XDISPLAY(d) : nullptr;
}

// Adds the widget's offset within its toplevel to that toplevel's screen origin: (20, 30) inside a
// window at (100, 50) gives (120, 80). An unmapped widget, or one whose toplevel has no GdkWindow
// yet, gives an empty rectangle.
Rect OnScreen(GtkWidget *widget) {
  GtkWidget *top = gtk_widget_get_toplevel(widget);
  GdkWindow *window = top ? gtk_widget_get_window(top) : nullptr;
  int x = 0, y = 0, ox = 0, oy = 0;
  if (!window || !gtk_widget_get_mapped(widget) ||
      !gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y))
    return {};
  gdk_window_get_origin(window, &ox, &oy);
  return {ox + x, oy + y, gtk_widget_get_allocated_width(widget),
          gtk_widget_get_allocated_height(widget)};
}

// Walks depth first, a parent before its children, so matches come out in the order of the widget
// tree. A hidden widget ends the walk for its whole subtree.
void Collect(GtkWidget *w, const std::function<bool(GtkWidget *)> &take,
             std::vector<GtkWidget *> &found) {
  if (!gtk_widget_get_visible(w))
    return;
  if (take(w))
    found.push_back(w);
  if (GTK_IS_CONTAINER(w)) {
    // Internal children too (the dialog's action area and the chooser's palette are).
    GList *kids = nullptr;
    gtk_container_forall(
        GTK_CONTAINER(w),
        [](GtkWidget *child, gpointer list) {
          *static_cast<GList **>(list) = g_list_append(*static_cast<GList **>(list), child);
        },
        &kids);
    for (GList *k = kids; k; k = k->next)
      Collect(GTK_WIDGET(k->data), take, found);
    g_list_free(kids);
  }
}

std::vector<Rect> ShownParts(const std::function<bool(GtkWidget *)> &take) {
  std::vector<Rect> rects;
  GtkWidget *dialog = ShownDialogWidget();
  if (!dialog)
    return rects;
  std::vector<GtkWidget *> found;
  Collect(dialog, take, found);
  for (GtkWidget *w : found)
    if (gtk_widget_get_mapped(w))
      rects.push_back(OnScreen(w));
  return rects;
}

} // namespace

// The toolkit's own dialogs among the shown toplevels: the program's windows are plain
// GtkWindows, the toolkit's are GtkDialogs.
GtkWidget *ShownDialogWidget() {
  GList *tops = gtk_window_list_toplevels();
  GtkWidget *dialog = nullptr;
  // There is no break at a match, so the last mapped dialog in GTK's list wins.
  for (GList *t = tops; t; t = t->next)
    if (GTK_IS_DIALOG(t->data) && gtk_widget_get_mapped(GTK_WIDGET(t->data)))
      dialog = GTK_WIDGET(t->data);
  g_list_free(tops);
  return dialog;
}

std::optional<ToolkitDialog> ShownToolkitDialog() {
  GtkWidget *dialog = ShownDialogWidget();
  GdkWindow *window = dialog ? gtk_widget_get_window(dialog) : nullptr;
  Display *dpy = XDisplay();
  if (!window || !dpy)
    return std::nullopt;
  XSync(dpy, False);
  ToolkitDialog d;
  if (const char *title = gtk_window_get_title(GTK_WINDOW(dialog)))
    d.Title = title;
  int x = 0, y = 0;
  gdk_window_get_origin(window, &x, &y);
  d.Frame = {x, y, gdk_window_get_width(window), gdk_window_get_height(window)};
  d.Active = gtk_window_is_active(GTK_WINDOW(dialog));
  const ::Window xid = gdk_x11_window_get_xid(window);
  ::Window above = 0;
  // The hint holds only a window id. The title comes from the toplevel of this process that owns
  // that id, and stays empty when none does.
  if (XGetTransientForHint(dpy, xid, &above) && above) {
    GList *tops = gtk_window_list_toplevels();
    for (GList *t = tops; t; t = t->next) {
      GdkWindow *own = gtk_widget_get_window(GTK_WIDGET(t->data));
      if (own && gdk_x11_window_get_xid(own) == above)
        if (const char *title = gtk_window_get_title(GTK_WINDOW(t->data)))
          d.KeptAbove = title;
    }
    g_list_free(tops);
  }
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char *data = nullptr;
  // Asks for four values, one per side of the frame. A missing property still returns Success,
  // with n at 0, so Managed stays false.
  if (XGetWindowProperty(dpy, xid, XInternAtom(dpy, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                         AnyPropertyType, &type, &format, &n, &after, &data) == Success)
    d.Managed = data && n == 4;
  if (data)
    XFree(data);
  return d;
}

// Polls every 20 ms from the main loop. The mark on the dialog goes from absent to 1 when a redraw
// is requested, and to 2 once the draw handler has run; fn runs on a later tick that finds the 2
// and the dialog active. Returning false removes the timer, after fn or past the deadline.
void WhenToolkitDialogShown(std::function<void()> fn, int timeoutMs) {
  const double deadline = Runtime::MonotonicMs() + timeoutMs;
  Runtime::TimeoutAdd(20, [fn = std::move(fn), deadline] {
    if (Runtime::MonotonicMs() > deadline)
      return false;
    GtkWidget *dialog = ShownDialogWidget();
    if (!dialog || !gtk_window_is_active(GTK_WINDOW(dialog)))
      return true;
    // Drawn once since it was found: its buttons stand where the display shows them.
    static const char *const kDrawn = "zs-toolkit-dialog-drawn";
    if (!g_object_get_data(G_OBJECT(dialog), kDrawn)) {
      g_object_set_data(G_OBJECT(dialog), kDrawn, GINT_TO_POINTER(1));
      g_signal_connect(dialog, "draw", G_CALLBACK(+[](GtkWidget *w, cairo_t *, gpointer) {
                         g_object_set_data(G_OBJECT(w), kDrawn, GINT_TO_POINTER(2));
                         return FALSE;
                       }),
                       nullptr);
      gtk_widget_queue_draw(dialog);
      return true;
    }
    if (GPOINTER_TO_INT(g_object_get_data(G_OBJECT(dialog), kDrawn)) < 2)
      return true;
    SyncDisplay();
    fn();
    return false;
  });
}

// A button labelled "_Cancel" matches "cancel". The first match in tree order wins, and buttons
// without label text are passed over.
Rect ToolkitDialogButton(const std::string &label) {
  const auto rects = ShownParts([&](GtkWidget *w) {
    if (!GTK_IS_BUTTON(w))
      return false;
    const char *l = gtk_button_get_label(GTK_BUTTON(w));
    return l && EqualsCI(ReplaceAll(l, "_", ""), label);
  });
  return rects.empty() ? Rect{} : rects.front();
}

std::vector<Rect> ToolkitDialogPictures() {
  return ShownParts([](GtkWidget *w) { return GTK_IS_IMAGE(w); });
}

// Matched by type name because GTK keeps the swatch class out of its public headers.
std::vector<Rect> ToolkitColorSwatches() {
  return ShownParts(
      [](GtkWidget *w) { return std::strcmp(G_OBJECT_TYPE_NAME(w), "GtkColorSwatch") == 0; });
}

bool HasKeyboard(DesktopWindow &window) {
  GtkWidget *top = window.NativeWindow();
  return top && gtk_window_is_active(GTK_WINDOW(top));
}

// Reads from the root window, so the picture holds whatever lies on top there, other programs'
// windows included. Null for an empty area or when the pixels cannot be read.
std::shared_ptr<Picture> ScreenArea(const Rect &area) {
  GdkWindow *root = gdk_get_default_root_window();
  if (!root || area.Width <= 0 || area.Height <= 0)
    return nullptr;
  SyncDisplay();
  GdkPixbuf *pixels =
      gdk_pixbuf_get_from_window(root, area.Left, area.Top, area.Width, area.Height);
  if (!pixels)
    return nullptr;
  auto picture = std::make_shared<Picture>(area.Width, area.Height);
  cairo_t *cr = picture->Graphics().Handle();
  gdk_cairo_set_source_pixbuf(cr, pixels, 0, 0);
  cairo_paint(cr);
  g_object_unref(pixels);
  return picture;
}

void ScreenClickMiddle(const Rect &area) {
  const int x = area.Left + area.Width / 2, y = area.Top + area.Height / 2;
  ScreenButton(x, y, true);
  ScreenButton(x, y, false);
}

// Waits until the window manager has framed the dialog, then looks the widget up again, as it may
// have gone since. True means the request was made, not that the dialog has closed.
bool CloseToolkitDialogThroughWindowManager(int timeoutMs) {
  Display *dpy = XDisplay();
  if (!dpy || !WaitUntil(
                  [] {
                    auto d = ShownToolkitDialog();
                    return d && d->Managed;
                  },
                  timeoutMs))
    return false;
  GtkWidget *dialog = ShownDialogWidget();
  if (!dialog)
    return false;
  RequestCloseThroughWindowManager(gdk_x11_window_get_xid(gtk_widget_get_window(dialog)));
  return true;
}

} // namespace platform::testing
