#include "platform/gui/BackgroundCanvas.h"

#include "platform/gui/GtkInternal.h"

namespace platform {

BackgroundCanvas::BackgroundCanvas() {
  // A canvas of its own window would cover the windowless controls beside it, whatever their
  // order; without one it is painted in its turn.
  gtk_widget_set_has_window(NativeWidget(), FALSE);
}

} // namespace platform
