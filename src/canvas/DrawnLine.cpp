/*
 * Measures a laid-out line by asking its sections in turn: ascent and height keep the largest
 * value, widths add up, and no sections give 0.
 */
#include "canvas/DrawnLine.h"

#include <algorithm>

int64_t DrawnLine::LineTextAscent() const {
  int64_t m = 0;
  for (const auto &s : Sections)
    m = std::max(m, s->SectionTextAscent());
  return m;
}

int64_t DrawnLine::LineTextHeight() const {
  int64_t m = 0;
  for (const auto &s : Sections)
    m = std::max(m, s->SectionTextHeight());
  return m;
}

int64_t DrawnLine::LineWidth() const {
  int64_t w = 0;
  for (const auto &s : Sections)
    w += s->SectionWidth();
  return w;
}
