#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/text/DataRange.h"
#include "platform/core/Color.h"

namespace platform {
class Picture;
}

// Kinds of styled run (TextSegment.Type).
enum TextSegmentType : int64_t {
  kSegmentText = 0,
  kSegmentSpace = 1,
  kSegmentTab = 2,
  kSegmentLineEnd = 3,
  kSegmentPlaceholder = 4,
};

// One styled run of a line. Offsets count characters from the line's first character.
class TextSegment : public DataRange {
public:
  TextSegment() : TextSegment(0, 0, 0, platform::Color(), platform::Color(), false, false, false) {}
  TextSegment(int64_t offset, int64_t length)
      : TextSegment(offset, length, 0, platform::Color(), platform::Color(), false, false, false) {}
  TextSegment(int64_t offset, int64_t length, int64_t type, platform::Color textColor,
              platform::Color backgroundColor, bool bold, bool italic, bool underline);

  // A plain segment with this one's style, width, font fields, type and range (not its ID).
  virtual std::shared_ptr<TextSegment> Clone() const;
  // Keeps the first n characters here and returns the rest as a new segment (both unmeasured).
  virtual std::shared_ptr<TextSegment> SplitAtLength(int64_t n);

  platform::Color BackgroundColor;
  bool Bold = false;
  bool HasBackgroundColor = false;
  std::string ID;
  bool Italic = false;
  // The font with which Width was measured (written and compared by painting).
  std::string lastFont;
  int64_t lastSize = 0;
  platform::Color TextColor;
  int64_t Type = 0;
  bool Underline = false;
  // Cached width in pixels; -1 while not measured.
  double Width = -1;
};

// A run that stands for a placeholder: the editor treats it as one unit and draws it on a box.
class TextPlaceholder : public TextSegment {
public:
  TextPlaceholder(int64_t offset, int64_t length, int64_t labelOffset, int64_t labelLength,
                  platform::Color textColor, platform::Color placeholderBackgroundColor, bool bold,
                  bool italic, bool underline);

  // Strictly inside: a caret just before the placeholder is not in it.
  bool InRange(int64_t offset) const override;
  std::shared_ptr<TextSegment> Clone() const override;

  platform::Color placeholderBackgroundColor;
  // The label's offset and length within the line.
  std::shared_ptr<DataRange> textRange;

  // The fill used when none is given: light blue E9EFFA.
  static constexpr platform::Color DefaultBackground{0xE9, 0xEF, 0xFA, 0};
};

// Per-line attributes that undo carries by reference: the gutter icon.
class TextLineAttributes {
public:
  std::shared_ptr<platform::Picture> Icon;
};
