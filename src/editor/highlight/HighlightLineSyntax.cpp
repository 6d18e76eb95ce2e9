// The syntax definition as the text model's lines see it.
#include "editor/highlight/HighlightDefinition.h"
#include "editor/text/TextSegment.h"

namespace {

platform::Color ToColor(uint32_t v) {
  return platform::Color(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                         static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 24));
}

void AppendSegments(const HighlightRuns &runs, std::vector<std::shared_ptr<TextSegment>> &words,
                    std::vector<std::shared_ptr<TextPlaceholder>> &placeholders) {
  for (const HighlightRun &r : runs.Segments) {
    if (r.Type == kRunPlaceholder) {
      auto p = std::make_shared<TextPlaceholder>(
          r.Offset, r.Length, r.LabelOffset, r.LabelLength, ToColor(r.TextColor),
          ToColor(r.PlaceholderBackgroundColor), r.Bold, r.Italic, r.Underline);
      words.push_back(p);
      placeholders.push_back(std::move(p));
    } else {
      words.push_back(
          std::make_shared<TextSegment>(r.Offset, r.Length, r.Type, ToColor(r.TextColor),
                                        ToColor(r.BackgroundColor), r.Bold, r.Italic, r.Underline));
    }
  }
}

// Writes the runs straight into the line's own store, in room made once for all of them.
void AppendRuns(const HighlightRuns &from, TextSegmentList &words,
                std::vector<std::shared_ptr<TextPlaceholder>> &placeholders) {
  TextRun *run = words.ResetRuns(from.Segments.size());
  for (const HighlightRun &r : from.Segments) {
    run->Offset = r.Offset;
    run->Length = r.Length;
    run->Type = static_cast<uint8_t>(r.Type);
    run->TextColor = r.TextColor;
    run->Bold = r.Bold;
    run->Italic = r.Italic;
    run->Underline = r.Underline;
    if (r.Type == kRunPlaceholder) {
      run->Object = static_cast<int32_t>(placeholders.size());
      placeholders.push_back(std::make_shared<TextPlaceholder>(
          r.Offset, r.Length, r.LabelOffset, r.LabelLength, ToColor(r.TextColor),
          ToColor(r.PlaceholderBackgroundColor), r.Bold, r.Italic, r.Underline));
    } else {
      run->BackgroundColor = r.BackgroundColor;
    }
    ++run;
  }
}

} // namespace

std::shared_ptr<HighlightContext>
HighlightDefinition::HighlightCompact(std::string_view text, TextSegmentList &runs,
                                      std::vector<std::shared_ptr<TextPlaceholder>> &placeholders,
                                      const std::shared_ptr<HighlightContext> &openContext) {
  thread_local HighlightRuns scratch;
  scratch.Clear();
  std::shared_ptr<HighlightContext> open;
  try {
    open = Highlight(text, scratch, openContext);
  } catch (...) {
    AppendRuns(scratch, runs, placeholders);
    throw;
  }
  AppendRuns(scratch, runs, placeholders);
  return open;
}

std::shared_ptr<HighlightContext>
HighlightDefinition::Highlight(std::string_view text,
                               std::vector<std::shared_ptr<TextSegment>> &words,
                               std::vector<std::shared_ptr<TextPlaceholder>> &placeholders,
                               const std::shared_ptr<HighlightContext> &openContext) {
  // One scratch list per thread, reused line after line.
  thread_local HighlightRuns scratch;
  scratch.Clear();
  std::shared_ptr<HighlightContext> open;
  try {
    open = Highlight(text, scratch, openContext);
  } catch (...) {
    // The runs made before the failure stay with the line.
    AppendSegments(scratch, words, placeholders);
    throw;
  }
  AppendSegments(scratch, words, placeholders);
  return open;
}

int64_t HighlightDefinition::IsBlockStart(std::string_view lineText, std::string_view state,
                                          std::string &newState,
                                          std::shared_ptr<void> &rule) const {
  HighlightRule found;
  int64_t indent = IsBlockStart(lineText, state, newState, found);
  if (found)
    rule = found;
  return indent;
}

bool HighlightDefinition::IsBlockEnd(std::string_view lineText, std::string_view state,
                                     std::string &newState, std::shared_ptr<void> &rule) const {
  HighlightRule found;
  bool end = IsBlockEnd(lineText, state, newState, found);
  if (end)
    rule = found;
  return end;
}
