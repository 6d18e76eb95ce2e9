/*
 * Combines a picture's pixel size with a hash of its surface bytes.
 */
#include "platform/gui/PictureFingerprint.h"

#include <cairo.h>

#include <functional>
#include <string_view>

#include "platform/gui/Picture.h"

namespace platform {

uint64_t PixelFingerprint(const Picture &picture) {
  cairo_surface_t *surface = picture.Surface();
  cairo_surface_flush(surface); // pending drawing reaches the pixels first
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char *data = cairo_image_surface_get_data(surface);
  // Width fills the upper 32 bits and height the lower, so 16 x 8 and 8 x 16 start out different.
  uint64_t value = (static_cast<uint64_t>(w) << 32) ^ static_cast<uint64_t>(h);
  if (!data)
    return value;
  std::string_view bytes(reinterpret_cast<const char *>(data),
                         static_cast<size_t>(stride) * static_cast<size_t>(h));
  // std::hash is only stable within one run of the program, so the value must not be stored.
  return value * 1099511628211ULL ^ std::hash<std::string_view>{}(bytes);
}

} // namespace platform
