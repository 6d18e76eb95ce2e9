#pragma once
// Drawing routines the studio's own widgets share.
#include <memory>

#include "platform/core/Color.h"

namespace platform {
class Picture;
}

class QRVGraphicsRoutines {
public:
  // A new picture of width x height whose top row is colour2, blending line by line towards
  // colour1 at the bottom edge (the last row is colour1 plus one height-th of the difference).
  static std::shared_ptr<platform::Picture> DrawVerticalGradient(const platform::Color &colour1,
                                                                 const platform::Color &colour2,
                                                                 int width, int height);
};
