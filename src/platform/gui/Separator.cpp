#include "platform/gui/Separator.h"

#include "platform/gui/GtkInternal.h"

namespace platform {

namespace {
// The line runs along the longer side; a separator made tall is vertical.
void OnAllocate(GtkWidget *w, GdkRectangle *a, gpointer) {
  auto o = a->height > a->width ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL;
  if (gtk_orientable_get_orientation(GTK_ORIENTABLE(w)) != o)
    gtk_orientable_set_orientation(GTK_ORIENTABLE(w), o);
}
} // namespace

Separator::Separator() : DesktopUIControl(gtk_separator_new(GTK_ORIENTATION_HORIZONTAL)) {
  gtk_widget_set_valign(NativeWidget(), GTK_ALIGN_CENTER);
  g_signal_connect(NativeWidget(), "size-allocate", G_CALLBACK(OnAllocate), nullptr);
}

} // namespace platform
