#pragma once
#include <memory>

#include "canvas/CanvasObject.h"

// A connector line between two canvas objects.
struct QRVLinkChain {
  bool Arrow1 = false;
  std::shared_ptr<CanvasObject> co1;
  std::shared_ptr<CanvasObject> co2;
  int64_t LineThickness = 2;
  platform::Color LineColor{255, 0, 0};
  int64_t LinkPoint1 = 0;
  int64_t LinkPoint2 = 0;
  bool Arrow2 = false;
};
