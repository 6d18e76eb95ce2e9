#pragma once
// The colour tool's texts: "#RRGGBB" or "#RRGGBBAA" (either case) read, "#RRGGBB" (upper case)
// written, and the decimal channel fields.
#include <optional>
#include <string>
#include <string_view>

namespace resources {

struct ColorValue {
  int Red = 0, Green = 0, Blue = 0;
  int Alpha = 0; // transparency: 0 opaque, 255 clear
};

// "#" and six or eight hex digits; anything else is no colour.
std::optional<ColorValue> ParseColorText(std::string_view text);
std::string FormatColorText(int red, int green, int blue);
// A decimal field's channel: no number counts 0, above 255 counts 255.
int DecimalChannel(std::string_view text);
// The CSS form "rgb(r, g, b)" of three field texts as they stand.
std::string CSSColor(std::string_view red, std::string_view green, std::string_view blue);

} // namespace resources
