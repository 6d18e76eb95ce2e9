#pragma once
// One laid-out line of styled text: its sections from left to right, sharing one baseline.
#include <cstdint>
#include <memory>
#include <vector>

#include "canvas/DrawnSection.h"

class DrawnLine {
public:
  std::vector<std::shared_ptr<DrawnSection>> Sections;
  int64_t LineAlignment = 0;

  int64_t LineTextAscent() const; // the largest of the sections; 0 without any
  int64_t LineTextHeight() const;
  int64_t LineWidth() const; // the sum of the sections' widths
};
