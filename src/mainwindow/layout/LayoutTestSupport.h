#pragma once
// The anchoring rule the layout tests check controls against: each anchored edge moves with the
// same edge of the parent; an edge that is not anchored keeps its distance to the other one.
#include <algorithm>
#include <string>

#include "platform/gui/GuiTypes.h"

namespace layout_testing {

inline bool Has(const char *anchors, char edge) {
  return std::string(anchors).find(edge) != std::string::npos;
}

// Where a control designed at `design` inside a parent designed at `parentDesign` lies once the
// parent is at `parentNow`.
inline platform::Rect Anchored(const platform::Rect &design, const char *anchors,
                               const platform::Rect &parentDesign,
                               const platform::Rect &parentNow) {
  const platform::Rect &pd = parentDesign, &pn = parentNow;
  int dl = pn.Left - pd.Left, dt = pn.Top - pd.Top;
  int dr = (pn.Left + pn.Width) - (pd.Left + pd.Width);
  int db = (pn.Top + pn.Height) - (pd.Top + pd.Height);
  int l = design.Left, r = design.Left + design.Width, t = design.Top,
      b = design.Top + design.Height;
  bool L = Has(anchors, 'L'), R = Has(anchors, 'R');
  bool T = Has(anchors, 'T'), B = Has(anchors, 'B');
  if (L && R)
    l += dl, r += dr;
  else if (R)
    l += dr, r += dr;
  else
    l += dl, r += dl;
  if (T && B)
    t += dt, b += db;
  else if (B)
    t += db, b += db;
  else
    t += dt, b += dt;
  return {l, t, std::max(0, r - l), std::max(0, b - t)};
}

} // namespace layout_testing
