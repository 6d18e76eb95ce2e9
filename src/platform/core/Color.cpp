/*
 * Converts colours between component bytes, a packed 32-bit value and hex text. Integer components
 * are clamped on the way in, while text is checked and then goes through the packed value, so
 * FromInteger alone decides which byte is which. Alpha stays inverted throughout; FromOpacity is
 * where an ordinary opacity is turned round.
 */
#include "platform/core/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Text.h"

namespace platform {

namespace {
uint8_t Clamp(int v) {
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}
} // namespace

Color Color::RGB(int r, int g, int b, int a) {
  return Color(Clamp(r), Clamp(g), Clamp(b), Clamp(a));
}

Color Color::FromOpacity(int r, int g, int b, double opacity) {
  const double o = std::clamp(opacity, 0.0, 1.0);
  // Opacity 0.5 gives 127.5, which lround takes away from zero to alpha 128.
  return RGB(r, g, b, static_cast<int>(std::lround((1.0 - o) * 255.0)));
}

Color Color::FromHex(std::string_view text, bool *ok) {
  std::string_view digits = text;
  if (digits.size() >= 2 && digits[0] == '&' && (digits[1] == 'h' || digits[1] == 'H'))
    digits.remove_prefix(2);
  else if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    digits.remove_prefix(2);
  else if (!digits.empty() && digits[0] == '#')
    digits.remove_prefix(1);
  // all_of is also true for no digits at all; the length check below is what refuses an empty
  // text.
  const bool allHex =
      std::all_of(digits.begin(), digits.end(), [](char c) { return HexDigitValue(c) >= 0; });
  if (!allHex || (digits.size() != 6 && digits.size() != 8)) {
    if (ok)
      *ok = false;
    return Color();
  }
  if (ok)
    *ok = true;
  const auto v = static_cast<uint32_t>(ParseHex(digits));
  return FromInteger(v); // six digits leave the alpha byte 0: opaque
}

Color Color::FromInteger(uint32_t v) {
  // The casts keep the low eight bits of each shift: 0x80112233 gives red 0x11, green 0x22, blue
  // 0x33 and alpha 0x80.
  return Color(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
               static_cast<uint8_t>(v >> 24));
}

uint32_t Color::ToInteger() const {
  return (static_cast<uint32_t>(Alpha) << 24) | (static_cast<uint32_t>(Red) << 16) |
         (static_cast<uint32_t>(Green) << 8) | Blue;
}

std::string Color::ToHex() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "&h%02X%02X%02X%02X", Alpha, Red, Green, Blue);
  return buf;
}

std::string Color::ToHexRGB() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "&h%02X%02X%02X", Red, Green, Blue);
  return buf;
}

std::string Color::ToHTML() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", Red, Green, Blue);
  return buf;
}

} // namespace platform
