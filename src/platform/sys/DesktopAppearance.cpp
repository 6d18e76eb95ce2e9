#include "platform/sys/DesktopAppearance.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace platform {
namespace {

uint8_t Byte(double v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5);
}

// A named colour of the theme as a window's style context resolves it; fallback when the theme
// has no such colour or there is no display.
Color ThemeColor(const char *name, Color fallback) {
  if (!gdk_display_get_default())
    return fallback;
  // A context for a window's path, made once: the theme's named colours are looked up through
  // it, and it follows theme changes by itself.
  static GtkStyleContext *context = [] {
    GtkStyleContext *c = gtk_style_context_new();
    GtkWidgetPath *path = gtk_widget_path_new();
    gtk_widget_path_append_type(path, GTK_TYPE_WINDOW);
    gtk_widget_path_iter_add_class(path, -1, "background");
    gtk_style_context_set_path(c, path);
    gtk_style_context_set_screen(c, gdk_screen_get_default());
    gtk_widget_path_unref(path);
    return c;
  }();
  GdkRGBA rgba;
  if (!gtk_style_context_lookup_color(context, name, &rgba))
    return fallback;
  // Color's alpha counts transparency: 0 is opaque.
  return Color(Byte(rgba.red), Byte(rgba.green), Byte(rgba.blue), Byte(1.0 - rgba.alpha));
}

double Luminance(const Color &c) {
  return (0.299 * c.Red + 0.587 * c.Green + 0.114 * c.Blue) / 255.0;
}

} // namespace

Color SystemFillColor() {
  return ThemeColor("theme_bg_color", Color(255, 255, 255, 0));
}

Color SystemTextColor() {
  return ThemeColor("theme_fg_color", Color(0, 0, 0, 0));
}

Color SystemHighlightColor() {
  return ThemeColor("theme_selected_bg_color", Color(0x35, 0x84, 0xE4, 0));
}

bool IsDarkAppearance() {
  return Luminance(SystemFillColor()) < Luminance(SystemTextColor());
}

} // namespace platform
