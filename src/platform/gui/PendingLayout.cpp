/*
 * Has GTK carry out a window's queued resizes at once.
 */
#include "platform/gui/PendingLayout.h"

#include <gtk/gtk.h>

#include "platform/gui/DesktopUIControl.h"

namespace platform {

void ApplyPendingLayout(DesktopUIControl &control) {
  GtkWidget *outer = control.OuterWidget();
  if (!outer)
    return;
  GtkWidget *top = gtk_widget_get_toplevel(outer);
  // A widget outside a window is its own topmost ancestor, hence the type check.
  if (GTK_IS_WINDOW(top) && gtk_widget_get_visible(top))
    gtk_container_check_resize(GTK_CONTAINER(top));
}

} // namespace platform
