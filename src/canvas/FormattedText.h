#pragma once
// The working form in which the styled-text drawing consumes a styled text: its style runs cut
// at every line ending, each piece carrying its paragraph's alignment, so that a paragraph end
// always falls at the end of a run.
#include <cstdint>
#include <memory>
#include <vector>

#include "canvas/FormattedTextRun.h"

namespace platform {
class StyledText;
}

class FormattedText {
public:
  FormattedText() = default;
  // NilObjectException for a nil source.
  explicit FormattedText(const std::shared_ptr<platform::StyledText> &source);

  std::vector<std::shared_ptr<FormattedTextRun>> StyleRuns; // index 0 is consumed first

  std::shared_ptr<FormattedText> MakeCopy() const;
  // Texts and character styles of the runs in order; no paragraph alignment.
  std::shared_ptr<platform::StyledText> ToStyledText() const;
  // The first paragraph with StartPos <= position <= EndPos; 0 when none.
  static int64_t FindParagraph(const platform::StyledText &source, int64_t position);
};
