#pragma once
// The framework's colour: alpha is inverted (0 = opaque, 255 = fully clear). Opacity() is the one
// place that turns it into the 0..1 opacity that cairo wants.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct Color {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  uint8_t Alpha = 0;

  constexpr Color() = default;
  constexpr Color(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0)
      : Red(r), Green(g), Blue(b), Alpha(a) {}

  // Components are clamped to 0..255.
  static Color RGB(int r, int g, int b, int a = 0);
  // From the cairo side: opacity 0..1 (1 = opaque) into the inverted alpha byte.
  static Color FromOpacity(int r, int g, int b, double opacity);
  // "&hRRGGBB" (opaque) or "&hAARRGGBB" (alpha first); also accepts "#" and "0x" prefixes or bare
  // digits. *ok is false (and black returned) for anything else.
  static Color FromHex(std::string_view text, bool *ok = nullptr);
  // The framework's 32-bit value &hAARRGGBB and back.
  static Color FromInteger(uint32_t value);
  uint32_t ToInteger() const;

  double Opacity() const { return (255 - Alpha) / 255.0; }
  double RedF() const { return Red / 255.0; }
  double GreenF() const { return Green / 255.0; }
  double BlueF() const { return Blue / 255.0; }

  std::string ToHex() const;    // "&hAARRGGBB", upper-case digits
  std::string ToHexRGB() const; // "&hRRGGBB"
  std::string ToHTML() const;   // "#RRGGBB"

  friend constexpr bool operator==(const Color &, const Color &) = default;
};

} // namespace platform
