#pragma once
// One piece of a style run of a styled text: its character style and its paragraph's alignment;
// it ends where the style run ends or right after a line ending.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Color.h"

namespace platform {
class StyleRun;
}

class FormattedTextRun {
public:
  FormattedTextRun() = default;
  explicit FormattedTextRun(const platform::StyleRun &run);

  std::string Text;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  std::string TextFont;
  int64_t TextSize = 0; // whole points
  platform::Color TextColor{0, 0, 0};
  int64_t Alignment = 0; // 0 and 1 left, 2 centred, 3 right

  std::shared_ptr<FormattedTextRun> MakeCopy() const;
  std::shared_ptr<platform::StyleRun> ToStyleRun() const;
};
