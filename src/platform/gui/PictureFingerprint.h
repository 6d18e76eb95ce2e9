#pragma once
// A cheap digest of a picture's pixels, so that work derived from a picture (a set of scaled
// copies, say) can be kept while the picture's content stays the same.
#include <cstdint>

namespace platform {

class Picture;

// Mixes the base image's size and every pixel byte; equal content gives an equal value.
uint64_t PixelFingerprint(const Picture &picture);

} // namespace platform
