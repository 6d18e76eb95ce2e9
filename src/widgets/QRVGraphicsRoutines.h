#pragma once
// Two-colour linear gradients painted into a new opaque picture, for the backgrounds of list
// rows, headers, side bars and tool bars. Row (column) 0 has exactly colour2; row y the blend
// (H - y)/H of colour2 and y/H of colour1, truncated, so colour1 itself lies just past the end.
#include <memory>

#include "platform/core/Color.h"

namespace platform {
class Picture;
}

namespace QRVGraphicsRoutines {

// OutOfBoundsException for a width or height outside 1..32767.
std::shared_ptr<platform::Picture> DrawVerticalGradient(platform::Color colour1,
                                                        platform::Color colour2, int64_t width,
                                                        int64_t height);
std::shared_ptr<platform::Picture> DrawHorizontalGradient(platform::Color colour1,
                                                          platform::Color colour2, int64_t width,
                                                          int64_t height);

// The blend of one step of n: (n - i)/n of colour2 and i/n of colour1, per channel, truncated
// toward zero; opaque whatever the alphas.
platform::Color GradientStep(platform::Color colour1, platform::Color colour2, int64_t i,
                             int64_t n);

} // namespace QRVGraphicsRoutines
