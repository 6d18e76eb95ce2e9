#include "platform/gui/AppearanceWatch.h"

#include <gtk/gtk.h>

#include <cstring>

#include "platform/sys/DesktopAppearance.h"
#include "platform/sys/Runtime.h"

namespace platform {
namespace {

void OnSettingChanged(GObject *, GParamSpec *property, gpointer self) {
  const char *name = g_param_spec_get_name(property);
  if (std::strcmp(name, "gtk-theme-name") != 0 &&
      std::strcmp(name, "gtk-application-prefer-dark-theme") != 0)
    return;
  Runtime::CallGuarded([&] { (*static_cast<std::function<void()> *>(self))(); });
}

} // namespace

AppearanceWatch::AppearanceWatch(std::function<void()> changed) : changed_(std::move(changed)) {
  GtkSettings *settings = gdk_display_get_default() ? gtk_settings_get_default() : nullptr;
  if (!settings)
    return;
  // Asked first so that the theme's colours, which are kept between changes, are forgotten by
  // a handler that runs before this one's.
  (void)SystemFillColor();
  settings_ = g_object_ref(settings);
  handler_ = g_signal_connect(settings, "notify", G_CALLBACK(OnSettingChanged), &changed_);
}

AppearanceWatch::~AppearanceWatch() {
  if (!settings_)
    return;
  g_signal_handler_disconnect(settings_, handler_);
  g_object_unref(settings_);
}

} // namespace platform
