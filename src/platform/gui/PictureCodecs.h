#pragma once
// Picture encoders that the pixbuf writers do not offer (internal to the platform layer).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/GuiTypes.h"

namespace platform {

// The surface as a GIF file: one frame, no transparency, colours exact when the picture has at
// most 256 of them, otherwise mapped to the 3-3-2 palette. IOException when giflib fails.
std::string EncodeGIF(cairo_surface_t *surface);

// The surface as a PNG file, written for speed (fast compression, one cheap filter), with an
// alpha channel when the surface has one. IOException when libpng fails.
std::string EncodePNG(cairo_surface_t *surface);

// The palette and the palette index of each pixel of 0xRRGGBB values: the colours themselves
// when there are at most 256 (in order of appearance), else 256 levels of 3 bits red, 3 green
// and 2 blue, each pixel taking its nearest level.
struct QuantisedPixels {
  std::vector<uint32_t> palette;
  std::vector<uint8_t> indices;
};
QuantisedPixels QuantiseTo256(const std::vector<uint32_t> &rgb);

} // namespace platform
