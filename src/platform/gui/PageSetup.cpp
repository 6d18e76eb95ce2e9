/*
 * Reads the width between the margins from a fresh GTK page setup, dropping fractions.
 */
#include "platform/gui/PageSetup.h"

#include <gtk/gtk.h>

namespace platform {

int DefaultPageWidth() {
  GtkPageSetup *setup = gtk_page_setup_new();
  double width = gtk_page_setup_get_page_width(setup, GTK_UNIT_POINTS);
  g_object_unref(setup);
  return static_cast<int>(width);
}

} // namespace platform
