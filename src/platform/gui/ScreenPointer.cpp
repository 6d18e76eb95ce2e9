/*
 * Copies the X11 root window into a Picture, reads the pointer's place, and holds a seat grab for
 * one window. A grab runs from Start to End. The three signal handlers connected by Start lead to
 * HandleEnd, which runs End and then raises Ended, while a direct call of End raises nothing. The
 * active_ flag decides whether there is a grab to undo, so ending twice is harmless.
 */
#include "platform/gui/ScreenPointer.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <gtk/gtk.h>

#include "platform/gui/DesktopWindow.h"
#include "platform/gui/Picture.h"
#include "platform/sys/Runtime.h"

namespace platform {

namespace {
bool OnX11() {
#ifdef GDK_WINDOWING_X11
  GdkDisplay *display = gdk_display_get_default();
  return display && GDK_IS_X11_DISPLAY(display);
#else
  return false;
#endif
}

// The release of whichever button ends the grab. FALSE lets the window's other handlers see the
// same event, whereas OnKey swallows the Escape that it uses.
gboolean OnRelease(GtkWidget *, GdkEventButton *, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<PointerGrab *>(self)->HandleEnd(); });
  return FALSE;
}
gboolean OnBroken(GtkWidget *, GdkEvent *, gpointer self) {
  Runtime::CallGuarded([&] { static_cast<PointerGrab *>(self)->HandleEnd(); });
  return FALSE;
}
gboolean OnKey(GtkWidget *, GdkEventKey *event, gpointer self) {
  if (event->keyval != GDK_KEY_Escape)
    return FALSE;
  Runtime::CallGuarded([&] { static_cast<PointerGrab *>(self)->HandleEnd(); });
  return TRUE;
}
} // namespace

std::shared_ptr<Picture> CaptureScreen() {
  if (!OnX11())
    return nullptr;
  GdkWindow *root = gdk_get_default_root_window();
  if (!root)
    return nullptr;
  int width = gdk_window_get_width(root), height = gdk_window_get_height(root);
  GdkPixbuf *pix = gdk_pixbuf_get_from_window(root, 0, 0, width, height);
  if (!pix)
    return nullptr;
  // The size comes from the pixbuf, not from the root window, whose size is in points: 800 x 600
  // points at scale 2 give a pixbuf of 1600 x 1200.
  int pw = gdk_pixbuf_get_width(pix), ph = gdk_pixbuf_get_height(pix);
  auto picture = std::make_shared<Picture>(pw, ph);
  cairo_t *cr = cairo_create(picture->Surface());
  gdk_cairo_set_source_pixbuf(cr, pix, 0, 0);
  // SOURCE replaces the picture's pixels, alpha included, instead of blending over what a new
  // Picture holds.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_mark_dirty(picture->Surface());
  g_object_unref(pix);
  return picture;
}

bool GlobalPointerPosition(int &x, int &y) {
  if (!OnX11())
    return false;
  GdkDisplay *display = gdk_display_get_default();
  GdkSeat *seat = display ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice *pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer)
    return false;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  return true;
}

int WindowScaleFactor(DesktopWindow &window) {
  GtkWidget *w = window.NativeWindow();
  return w ? gtk_widget_get_scale_factor(w) : 1;
}

PointerGrab::PointerGrab() = default;

PointerGrab::~PointerGrab() {
  Ended = nullptr;
  End();
}

bool PointerGrab::Start(DesktopWindow &window, const Picture *cursor, int hotX, int hotY) {
  // A grab still held is given up first, without Ended, so the handler ids below never overwrite
  // live ones.
  End();
  GtkWidget *widget = window.NativeWindow();
  GdkWindow *gdkWindow = widget ? gtk_widget_get_window(widget) : nullptr;
  GdkDisplay *display = gdk_display_get_default();
  if (!gdkWindow || !display)
    return false;
  GdkCursor *shown = cursor ? gdk_cursor_new_from_surface(display, cursor->Surface(), hotX, hotY)
                            : gdk_cursor_new_for_display(display, GDK_BLANK_CURSOR);
  // With owner events FALSE, pointer events are reported to this window even when the pointer is
  // over another window of the program.
  GdkGrabStatus status =
      gdk_seat_grab(gdk_display_get_default_seat(display), gdkWindow, GDK_SEAT_CAPABILITY_ALL,
                    FALSE, shown, nullptr, nullptr, nullptr);
  if (shown)
    g_object_unref(shown);
  if (status != GDK_GRAB_SUCCESS)
    return false;
  // Nothing is stored or connected before the grab has succeeded, so a refusal leaves the object
  // idle.
  widget_ = widget;
  gtk_widget_add_events(widget, GDK_BUTTON_RELEASE_MASK | GDK_KEY_PRESS_MASK);
  handlers_[0] = g_signal_connect(widget, "button-release-event", G_CALLBACK(OnRelease), this);
  handlers_[1] = g_signal_connect(widget, "grab-broken-event", G_CALLBACK(OnBroken), this);
  handlers_[2] = g_signal_connect(widget, "key-press-event", G_CALLBACK(OnKey), this);
  active_ = true;
  return true;
}

void PointerGrab::Disconnect() {
  if (widget_)
    for (unsigned long &h : handlers_)
      if (h) {
        g_signal_handler_disconnect(widget_, h);
        h = 0;
      }
  widget_ = nullptr;
}

void PointerGrab::End() {
  if (!active_)
    return;
  // Cleared before the ungrab, so that a HandleEnd arriving meanwhile returns at once.
  active_ = false;
  Disconnect();
  if (GdkDisplay *display = gdk_display_get_default())
    gdk_seat_ungrab(gdk_display_get_default_seat(display));
}

void PointerGrab::HandleEnd() {
  if (!active_)
    return;
  // The grab is gone by the time Ended runs, so the callback may call Start again.
  End();
  if (Ended)
    Ended();
}

} // namespace platform
