#pragma once
// A canvas that paints straight onto its parent, in creation order with the other controls, so
// that controls made after it show on top of it. It takes no pointer input: a background for
// header strips and the like.
#include "platform/gui/Canvas.h"

namespace platform {

class BackgroundCanvas : public Canvas {
public:
  BackgroundCanvas();
};

} // namespace platform
