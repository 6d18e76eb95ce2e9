// Internal to the platform: pictures kept on the device a drawing goes to.
#pragma once

#include <cairo.h>

namespace platform::gui_internal {

// A copy of image on the device cr draws to, made once and kept with the image for as long as
// its pixels stay the same, for drawing with cr's present transform; nullptr where the image is
// drawn as it is (a target in memory, a large image, a transform that is more than a move by
// whole pixels).
cairo_surface_t *DeviceCopy(cairo_t *cr, cairo_surface_t *image);

} // namespace platform::gui_internal
