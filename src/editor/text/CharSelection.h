#pragma once

#include <cstdint>

#include "editor/text/DataRange.h"
#include "platform/core/Color.h"

// A highlighted character range of the editor: offset and length over the whole text, the lines
// it spans and its colour. Lines make one for each of their runs that has a background colour.
class CharSelection : public DataRange {
public:
  CharSelection(int64_t offset, int64_t length) : DataRange(offset, length) {}
  CharSelection(int64_t offset, int64_t length, int64_t startLine, int64_t endLine,
                platform::Color selectionColor)
      : DataRange(offset, length), StartLine(startLine), EndLine(endLine),
        SelectionColor(selectionColor), LosesFocus(true) {}

  int64_t StartLine = 0;
  int64_t EndLine = 0;
  platform::Color SelectionColor;
  bool LosesFocus = false;
  // Painting draws the range with rounded ends.
  bool Rounded = false;

  bool IsLineIndexInRange(int64_t line) const { return StartLine <= line && line <= EndLine; }
  // How this range (S) lies to other (O): 7 same, 3 tail of O, 6 shorter head of O, 1 O begins
  // inside S and reaches S's end or beyond, 4 S begins inside O and reaches O's end or beyond,
  // 2 S inside O, 5 O inside S, 0 apart (touching counts as apart).
  int64_t OverlapsSelection(const CharSelection &other) const {
    const CharSelection &o = other;
    if (Offset() == o.Offset() && Length() == o.Length())
      return 7;
    if (o.InRange(Offset()) && EndOffset() == o.EndOffset())
      return 3;
    if (Offset() == o.Offset() && o.InRange(EndOffset()))
      return 6;
    if (InRange(o.Offset()) && !InRange(o.EndOffset()))
      return 1;
    if (o.InRange(Offset()) && !o.InRange(EndOffset()))
      return 4;
    if (o.InRange(Offset()) && o.InRange(EndOffset()))
      return 2;
    if (InRange(o.Offset()) && InRange(o.EndOffset()))
      return 5;
    return 0;
  }
};
