#pragma once
// A piece of one laid-out line of styled text: a text in one character style, measured in its
// own font on a scratch picture of its own.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Color.h"

namespace platform {
class Graphics;
class Picture;
} // namespace platform
class FormattedTextRun;

class DrawnSection {
public:
  std::string SectionText;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  int64_t TextSize = 0;
  std::string TextFont;
  platform::Color TextColor{0, 0, 0};
  platform::Graphics *MyGraphics = nullptr; // of MyPicture
  std::shared_ptr<platform::Picture> MyPicture;

  // Measurements in the section's font, truncated to whole pixels. Height and ascent depend on
  // the font only.
  int64_t SectionTextHeight();
  int64_t SectionTextAscent();
  // The section's style onto g: font, size, bold, italic, underline, then the drawing colour.
  void SetTo(platform::Graphics &g) const;
  // The run's character style (not its text).
  void SetFrom(const FormattedTextRun &run);
  int64_t SectionWidth();

private:
  void LoadGraphics();
  // Truncated to whole pixels; 0 without a measuring surface.
  template <class F> int64_t Measure(F measure);
};
