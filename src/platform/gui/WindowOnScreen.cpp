#include "platform/gui/WindowOnScreen.h"

#include <gtk/gtk.h>

#include "platform/gui/DesktopWindow.h"
#include "platform/sys/Runtime.h"

namespace platform {

namespace {
struct Pending {
  std::function<void()> fn;
  gulong handler = 0;
};

void FreePending(gpointer data, GClosure *) {
  delete static_cast<Pending *>(data);
}

// After the draw handler the frame still has to reach the screen: the callback waits for the
// next loop turn, so the frame is out before it starts.
gboolean AfterDraw(GtkWidget *widget, cairo_t *, gpointer data) {
  auto *p = static_cast<Pending *>(data);
  std::function<void()> fn = std::move(p->fn);
  g_signal_handler_disconnect(widget, p->handler); // frees p
  Runtime::Post([fn] { Runtime::CallGuarded([&] { fn(); }); });
  return FALSE;
}
} // namespace

void WhenOnScreen(DesktopWindow &window, std::function<void()> onScreen) {
  GtkWidget *widget = window.NativeWindow();
  if (!widget) {
    Runtime::Post(std::move(onScreen));
    return;
  }
  auto *p = new Pending{std::move(onScreen), 0};
  p->handler =
      g_signal_connect_data(widget, "draw", G_CALLBACK(AfterDraw), p, FreePending, G_CONNECT_AFTER);
  gtk_widget_queue_draw(widget);
}

} // namespace platform
