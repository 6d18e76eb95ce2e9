// The syntax definition as the text model's lines see it.
#include "editor/highlight/HighlightDefinition.h"
#include "editor/highlight/HighlightLineState.h"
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

} // namespace

namespace {
// Colours text in the compact form and hands the runs to keep(runs, count), also when the
// colouring fails part-way (the runs made before the failure stay with the line).
template <class Keep>
std::shared_ptr<HighlightContext>
ColourCompact(HighlightDefinition &definition, std::string_view text,
              std::vector<std::shared_ptr<TextPlaceholder>> &placeholders,
              const std::shared_ptr<HighlightContext> &openContext, Keep &&keep) {
  // The runs are made in the line's own form, in lists each thread reuses (and never shrinks,
  // so they serve as storage for every line), and then copied once into the line's store.
  thread_local std::vector<TextRun> made;
  thread_local std::vector<HighlightRun> marks;
  marks.clear();
  HighlightLineState state(text, made, marks);
  auto finish = [&] {
    const size_t count = state.CompactCount();
    const size_t base = placeholders.size();
    for (const HighlightRun &r : marks)
      placeholders.push_back(std::make_shared<TextPlaceholder>(
          r.Offset, r.Length, r.LabelOffset, r.LabelLength, ToColor(r.TextColor),
          ToColor(r.PlaceholderBackgroundColor), r.Bold, r.Italic, r.Underline));
    if (base != 0 && !marks.empty())
      for (size_t i = 0; i < count; ++i)
        if (made[i].Object() >= 0)
          made[i].SetObject(made[i].Object() + static_cast<int32_t>(base));
    keep(made.data(), count);
  };
  std::shared_ptr<HighlightContext> open;
  try {
    open = definition.Highlight(state, openContext);
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return open;
}
} // namespace

std::shared_ptr<HighlightContext>
HighlightDefinition::HighlightCompact(std::string_view text, TextSegmentList &runs,
                                      std::vector<std::shared_ptr<TextPlaceholder>> &placeholders,
                                      const std::shared_ptr<HighlightContext> &openContext) {
  return ColourCompact(*this, text, placeholders, openContext,
                       [&](const TextRun *made, size_t count) { runs.AssignRuns(made, count, {}); });
}

std::shared_ptr<HighlightContext>
HighlightDefinition::HighlightCompact(std::string_view text, const KeepRuns &keep,
                                      std::vector<std::shared_ptr<TextPlaceholder>> &placeholders,
                                      const std::shared_ptr<HighlightContext> &openContext) {
  return ColourCompact(*this, text, placeholders, openContext, keep);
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
