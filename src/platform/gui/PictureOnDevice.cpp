// A picture drawn into a window goes to the display server first: cairo sends its pixels anew
// for every drawing of it, a row picture or a bar's gradient on every frame. A copy kept on the
// server is sent once and drawn from there, as long as the picture's pixels are those it was
// made from; they are compared byte for byte, so a picture changed in place is sent again.
#include "platform/gui/PictureOnDevice.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace platform::gui_internal {

namespace {

// Larger pictures (backdrops) would keep as much again in memory, and a comparison of all their
// bytes on every drawing.
constexpr long kMostPixels = 256 * 256;

struct Kept {
  cairo_device_t *device = nullptr;
  cairo_surface_t *copy = nullptr;
  std::vector<unsigned char> pixels;
  ~Kept() {
    if (copy)
      cairo_surface_destroy(copy);
    if (device)
      cairo_device_destroy(device);
  }
};

const cairo_user_data_key_t kKeptKey{};

bool WholePixelMove(cairo_t *cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) &&
         m.y0 == std::floor(m.y0);
}

} // namespace

cairo_surface_t *DeviceCopy(cairo_t *cr, cairo_surface_t *image) {
  cairo_surface_t *target = cairo_get_group_target(cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_XLIB ||
      cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE || !WholePixelMove(cr))
    return nullptr;
  double scaleX = 1, scaleY = 1;
  cairo_surface_get_device_scale(target, &scaleX, &scaleY);
  const int width = cairo_image_surface_get_width(image),
            height = cairo_image_surface_get_height(image);
  if (scaleX != 1 || scaleY != 1 || width <= 0 || height <= 0 ||
      static_cast<long>(width) * height > kMostPixels)
    return nullptr;
  cairo_surface_flush(image);
  const unsigned char *data = cairo_image_surface_get_data(image);
  if (!data)
    return nullptr;
  const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(image)) * height;
  cairo_device_t *device = cairo_surface_get_device(target);

  auto *kept = static_cast<Kept *>(cairo_surface_get_user_data(image, &kKeptKey));
  if (kept && kept->device == device && kept->pixels.size() == bytes &&
      std::memcmp(kept->pixels.data(), data, bytes) == 0)
    return kept->copy;

  cairo_surface_t *copy =
      cairo_surface_create_similar(target, cairo_surface_get_content(image), width, height);
  if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(copy);
    return nullptr;
  }
  cairo_t *into = cairo_create(copy);
  cairo_set_operator(into, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(into, image, 0, 0);
  cairo_paint(into);
  cairo_destroy(into);
  if (!kept) {
    kept = new Kept;
    if (cairo_surface_set_user_data(image, &kKeptKey, kept, [](void *p) {
          delete static_cast<Kept *>(p);
        }) != CAIRO_STATUS_SUCCESS) {
      delete kept;
      cairo_surface_destroy(copy);
      return nullptr;
    }
  }
  if (kept->copy)
    cairo_surface_destroy(kept->copy);
  kept->copy = copy;
  if (kept->device != device) {
    if (kept->device)
      cairo_device_destroy(kept->device);
    kept->device = device ? cairo_device_reference(device) : nullptr;
  }
  kept->pixels.assign(data, data + bytes);
  return copy;
}

} // namespace platform::gui_internal
