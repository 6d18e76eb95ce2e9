#pragma once
// Small value types shared by windows, controls and drawing, and the toolkit's handle types
// declared without its headers (only the platform's .cpp files include GTK).
#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform {

struct Rect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  bool Contains(int x, int y) const {
    return x >= Left && y >= Top && x < Left + Width && y < Top + Height;
  }
  friend bool operator==(const Rect &, const Rect &) = default;
};

// Keys reach KeyDown handlers as text: the typed character as UTF-8, or one of these control
// characters for the keys that type none, as the framework has them.
namespace Keys {
inline const std::string Enter = "\x03";
inline const std::string Backspace = "\x08";
inline const std::string Tab = "\x09";
inline const std::string Return = "\x0d";
inline const std::string Escape = "\x1b";
inline const std::string Left = "\x1c";
inline const std::string Right = "\x1d";
inline const std::string Up = "\x1e";
inline const std::string Down = "\x1f";
inline const std::string Delete = "\x7f";
inline const std::string Home = "\x01";
inline const std::string End = "\x04";
inline const std::string PageUp = "\x0b";
inline const std::string PageDown = "\x0c";
} // namespace Keys

// The modifier keys held during the event being handled now (what Keyboard.AsyncShiftKey and
// friends tell in the framework; outside an event handler they are all false).
class Keyboard {
public:
  static bool ShiftKey();
  static bool ControlKey();
  static bool AltKey();
  static bool CommandKey(); // the Control key on this platform
  // The toolkit's key value of the key being handled (0 outside a key event).
  static unsigned KeyValue();
};

} // namespace platform
