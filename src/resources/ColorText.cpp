/*
 * Converts between colour texts and channel numbers from 0 to 255. ParseColorText refuses a
 * malformed text as a whole, while FormatColorText and DecimalChannel bring numbers into range.
 * CSSColor checks nothing and joins its texts as given.
 */
#include "resources/ColorText.h"

#include <cstdio>

#include "platform/core/Text.h"

namespace resources {

std::optional<ColorValue> ParseColorText(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    return std::nullopt;
  int channel[4] = {0, 0, 0, 0};
  // Both lengths are odd, so each step finds a full pair: "#FF8000" gives 255, 128, 0 and leaves
  // the fourth channel 0.
  for (size_t i = 1; i < text.size(); i += 2) {
    int high = platform::HexDigitValue(text[i]), low = platform::HexDigitValue(text[i + 1]);
    if (high < 0 || low < 0)
      return std::nullopt;
    channel[(i - 1) / 2] = high * 16 + low;
  }
  return ColorValue{channel[0], channel[1], channel[2], channel[3]};
}

std::string FormatColorText(int red, int green, int blue) {
  auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  // Room for "#", two digits per clamped channel and the ending zero byte.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", clamp(red), clamp(green), clamp(blue));
  return buffer;
}

int DecimalChannel(std::string_view text) {
  int value = 0;
  bool any = false;
  for (char c : platform::Trim(text)) {
    if (c < '0' || c > '9')
      break;
    any = true;
    value = value * 10 + (c - '0');
    // Returning here keeps a long run of digits from overflowing; "12px" gives 12 and "-5" gives
    // 0.
    if (value > 255)
      return 255;
  }
  return any ? value : 0;
}

std::string CSSColor(std::string_view red, std::string_view green, std::string_view blue) {
  return "rgb(" + std::string(red) + ", " + std::string(green) + ", " + std::string(blue) + ")";
}

} // namespace resources
