/*
 * Ties the toolkit spinner's animation to the control's visibility: it starts on construction and
 * follows SetVisible() from then on.
 */
#include "platform/gui/ProgressWheel.h"

#include <gtk/gtk.h>

namespace platform {

ProgressWheel::ProgressWheel() : DesktopUIControl(gtk_spinner_new()) {
  gtk_spinner_start(GTK_SPINNER(NativeWidget()));
}

void ProgressWheel::SetVisible(bool visible) {
  DesktopUIControl::SetVisible(visible);
  if (visible)
    gtk_spinner_start(GTK_SPINNER(NativeWidget()));
  else
    gtk_spinner_stop(GTK_SPINNER(NativeWidget()));
}

bool ProgressWheel::Spinning() const {
  gboolean active = FALSE;
  // Asks the widget itself, so there is no second flag to keep in step.
  g_object_get(NativeWidget(), "active", &active, nullptr);
  return active;
}

} // namespace platform
