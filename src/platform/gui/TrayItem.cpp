/*
 * Wraps a GtkStatusIcon and turns its signals into one Action callback that carries a cause. The
 * signal handlers receive the tray item as user data and go through RaiseAction, so a click from
 * GTK and a direct call end the same way. The object owns a reference to the native item, while
 * the handlers hold only the object's address, hence the disconnect in the destructor.
 */
#include "platform/gui/TrayItem.h"

#include "platform/gui/GtkInternal.h"
#include "platform/gui/Picture.h"

// GtkStatusIcon is the toolkit's only tray item on GTK 3; it is deprecated there, but the
// replacement needs a desktop-specific service. Keep the warnings to this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace platform {

namespace {
GtkStatusIcon *StatusIcon(void *p) {
  return static_cast<GtkStatusIcon *>(p);
}

void OnActivate(GtkStatusIcon *, gpointer self) {
  Runtime::CallGuarded([&] {
    static_cast<DesktopTrayItem *>(self)->RaiseAction(DesktopTrayItem::Causes::LeftMouseButton);
  });
}

void OnPopup(GtkStatusIcon *, guint, guint, gpointer self) {
  Runtime::CallGuarded([&] {
    static_cast<DesktopTrayItem *>(self)->RaiseAction(DesktopTrayItem::Causes::RightMouseButton);
  });
}

// Takes only the double press of the first button. Other presses return FALSE and go on to GTK's
// own handling, from which activate and popup-menu come.
gboolean OnPress(GtkStatusIcon *, GdkEventButton *ev, gpointer self) {
  return Runtime::CallGuarded<gboolean>(
      [&]() -> gboolean {
        if (ev->type != GDK_2BUTTON_PRESS || ev->button != 1)
          return FALSE;
        static_cast<DesktopTrayItem *>(self)->RaiseAction(DesktopTrayItem::Causes::DoubleClick);
        return TRUE;
      },
      FALSE);
}
} // namespace

DesktopTrayItem::DesktopTrayItem() {
  gui_internal::EnsureStyle();
  item_ = gtk_status_icon_new();
  // GTK creates the item visible; hiding it here matches visible_, which starts false.
  gtk_status_icon_set_visible(StatusIcon(item_), FALSE);
  g_signal_connect(item_, "activate", G_CALLBACK(OnActivate), this);
  g_signal_connect(item_, "popup-menu", G_CALLBACK(OnPopup), this);
  g_signal_connect(item_, "button-press-event", G_CALLBACK(OnPress), this);
}

DesktopTrayItem::~DesktopTrayItem() {
  // All three handlers were connected with this as their data, so one call drops them and no later
  // signal reaches a destroyed object.
  g_signal_handlers_disconnect_by_data(item_, this);
  gtk_status_icon_set_visible(StatusIcon(item_), FALSE);
  g_object_unref(item_);
}

void DesktopTrayItem::SetIcon(std::shared_ptr<Picture> pic) {
  icon_ = std::move(pic);
  if (!icon_) {
    gtk_status_icon_set_from_pixbuf(StatusIcon(item_), nullptr);
    return;
  }
  cairo_surface_t *s = icon_->Surface();
  // Drawing still pending must reach the pixels before they are read. The pixbuf is a copy, so
  // later drawing into the picture shows only after another SetIcon.
  cairo_surface_flush(s);
  GdkPixbuf *pb = gdk_pixbuf_get_from_surface(s, 0, 0, cairo_image_surface_get_width(s),
                                              cairo_image_surface_get_height(s));
  gtk_status_icon_set_from_pixbuf(StatusIcon(item_), pb);
  if (pb)
    g_object_unref(pb);
}

void DesktopTrayItem::SetTooltip(std::string text) {
  tooltip_ = std::move(text);
  gtk_status_icon_set_tooltip_text(StatusIcon(item_), tooltip_.c_str());
}

void DesktopTrayItem::Show() {
  visible_ = true;
  gtk_status_icon_set_visible(StatusIcon(item_), TRUE);
}

void DesktopTrayItem::Hide() {
  visible_ = false;
  gtk_status_icon_set_visible(StatusIcon(item_), FALSE);
}

void DesktopTrayItem::RaiseAction(Causes cause) {
  // Calling an empty std::function would throw, so a click without a listener is dropped here.
  if (Action)
    Action(cause);
}

} // namespace platform

#pragma GCC diagnostic pop
