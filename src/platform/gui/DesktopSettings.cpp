/*
 * Asks GTK's default settings for the double-click time; without a display there are none to ask.
 */
#include "platform/gui/DesktopSettings.h"

#include "platform/gui/GtkInternal.h"

namespace platform {

int DoubleClickTimeMilliseconds() {
  GtkSettings *settings = gtk_settings_get_default();
  if (!settings)
    return 0;
  gint ms = 0;
  g_object_get(settings, "gtk-double-click-time", &ms, nullptr);
  return ms;
}

} // namespace platform
