#include "platform/sys/DesktopAppearance.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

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

struct ThemeColors {
  Color fill, text, highlight, selectedText;
};

ThemeColors LookUpThemeColors() {
  return {ThemeColor("theme_bg_color", Color(255, 255, 255, 0)),
          ThemeColor("theme_fg_color", Color(0, 0, 0, 0)),
          ThemeColor("theme_selected_bg_color", Color(0x35, 0x84, 0xE4, 0)),
          ThemeColor("theme_selected_fg_color", Color(255, 255, 255, 0))};
}

struct KeptColors {
  bool valid = false;
  ThemeColors colors;
};

void Forget(GObject *, GParamSpec *, gpointer kept) {
  static_cast<KeptColors *>(kept)->valid = false;
}

// The theme's colours are asked for by every row and bar the lists and canvases paint, frame
// after frame; they are looked up again after any change of the toolkit's settings (the theme,
// its dark variant), which is how a change of theme arrives.
ThemeColors Colors() {
  static KeptColors kept;
  static GtkSettings *watched = nullptr;
  GtkSettings *settings = gdk_display_get_default() ? gtk_settings_get_default() : nullptr;
  if (!settings)
    return LookUpThemeColors();
  if (settings != watched) {
    if (watched)
      g_signal_handlers_disconnect_by_data(watched, &kept);
    g_signal_connect(settings, "notify", G_CALLBACK(Forget), &kept);
    watched = settings;
    kept.valid = false;
  }
  if (!kept.valid) {
    kept.colors = LookUpThemeColors();
    kept.valid = true;
  }
  return kept.colors;
}

} // namespace

Color SystemFillColor() {
  return Colors().fill;
}

Color SystemTextColor() {
  return Colors().text;
}

Color SystemHighlightColor() {
  return Colors().highlight;
}

Color SystemSelectedTextColor() {
  return Colors().selectedText;
}

Color ReadableTextColor(const Color &text, const Color &background) {
  constexpr double kReadable = 4.5;
  const auto opaque = [](const Color &c) { return Color(c.Red, c.Green, c.Blue); };
  if (ContrastRatio(text, background) >= kReadable)
    return text;
  if (opaque(background) == opaque(SystemHighlightColor()))
    return SystemSelectedTextColor();
  const Color black(0, 0, 0), white(255, 255, 255);
  return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

Color ReadableHighlightColor() {
  // The accessibility measure's least contrast for body text.
  constexpr double kReadable = 4.5;
  const ThemeColors theme = Colors();
  const Color from = theme.highlight;
  const Color text = theme.selectedText;
  const Color away = Luminance(text) > Luminance(from) ? Color(0, 0, 0) : Color(255, 255, 255);
  Color c = from;
  // Small steps keep it as near the theme's colour as the text allows.
  for (int step = 1; step <= 50 && ContrastRatio(c, text) < kReadable; ++step) {
    const double t = step / 50.0;
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t + 0.5); };
    c = Color(mix(from.Red, away.Red), mix(from.Green, away.Green), mix(from.Blue, away.Blue),
              from.Alpha);
  }
  return c;
}

bool IsDarkAppearance() {
  return Luminance(SystemFillColor()) < Luminance(SystemTextColor());
}

Color InvertedModeColor(const Color &c) {
  const Color black(0, 0, 0), white(255, 255, 255);
  if (c.ToInteger() == 0)
    return white;
  if (c == white)
    return black;
  const double l = (2.0 * c.Red + 3.0 * c.Green + c.Blue) / 6.0 / 255.0;
  const Color to = l > 0.6 ? black : white;
  const double t = l > 0.6 ? l * 0.7 : (1 - l) * 0.7;
  auto blend = [t](uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(std::clamp((b - a) * t + a, 0.0, 255.0));
  };
  return Color(blend(c.Red, to.Red), blend(c.Green, to.Green), blend(c.Blue, to.Blue));
}

Color AdjustColorForAppearance(const Color &c) {
  if (!IsDarkAppearance())
    return c;
  if (c == Color(255, 255, 255))
    return SystemFillColor();
  if (c.ToInteger() == 0)
    return SystemTextColor();
  return InvertedModeColor(c);
}

namespace {

double Linear(uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// forText: c is the text colour of the pair (else its background).
Color Derived(const Color &c, const Color *other, bool forText) {
  if (!IsDarkAppearance())
    return c;
  const Color fill = SystemFillColor(), text = SystemTextColor();
  const Color otherShown = other ? *other : forText ? fill : text;
  if (ContrastRatio(c, otherShown) >= 3)
    return c;
  const double l = Luminance(c);
  const bool nearerFill = std::abs(l - Luminance(fill)) < std::abs(l - Luminance(text));
  if (forText != nearerFill)
    return c;
  Color opaque = AdjustColorForAppearance(Color(c.Red, c.Green, c.Blue));
  opaque.Alpha = c.Alpha;
  return opaque;
}

} // namespace

double ContrastRatio(const Color &a, const Color &b) {
  auto luminance = [](const Color &c) {
    return 0.2126 * Linear(c.Red) + 0.7152 * Linear(c.Green) + 0.0722 * Linear(c.Blue);
  };
  double la = luminance(a), lb = luminance(b);
  if (la < lb)
    std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

Color TextColorForAppearance(const Color &text, const Color *background) {
  return Derived(text, background, true);
}

Color BackgroundColorForAppearance(const Color &background, const Color *text) {
  return Derived(background, text, false);
}

} // namespace platform
