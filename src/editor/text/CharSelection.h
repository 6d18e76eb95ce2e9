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
};
