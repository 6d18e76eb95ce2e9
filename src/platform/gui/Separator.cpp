#include "platform/gui/Separator.h"

#include "platform/gui/GtkInternal.h"

namespace platform {

Separator::Separator() : DesktopUIControl(gtk_separator_new(GTK_ORIENTATION_HORIZONTAL)) {
  gtk_widget_set_valign(NativeWidget(), GTK_ALIGN_CENTER);
}

// The line runs along the longer side; a separator made tall is vertical.
void Separator::LayingOut(int width, int height) {
  GtkWidget *w = NativeWidget();
  bool vertical = height > width;
  // Each layout of the holder passes here; setting the same orientation again still goes
  // through the toolkit's property machinery.
  if ((gtk_orientable_get_orientation(GTK_ORIENTABLE(w)) == GTK_ORIENTATION_VERTICAL) == vertical)
    return;
  gtk_orientable_set_orientation(GTK_ORIENTABLE(w),
                                 vertical ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL);
  gtk_widget_set_valign(w, vertical ? GTK_ALIGN_FILL : GTK_ALIGN_CENTER);
  gtk_widget_set_halign(w, vertical ? GTK_ALIGN_CENTER : GTK_ALIGN_FILL);
}

} // namespace platform
