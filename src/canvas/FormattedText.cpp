/*
 * Turns a platform styled text into a flat list of runs cut at line endings, and back again. The
 * constructor walks the style runs in order, finds each one's paragraph through FindParagraph and
 * adds one or more pieces to StyleRuns. ToStyledText appends the pieces in the same order.
 */
#include "canvas/FormattedText.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/StyledText.h"

FormattedText::FormattedText(const std::shared_ptr<platform::StyledText> &source) {
  if (!source)
    throw platform::NilObjectException("FormattedText: no styled text");
  const std::string eol(platform::EndOfLine);
  for (size_t i = 0; i < source->StyleRunCount(); ++i) {
    std::shared_ptr<platform::StyleRun> run = source->StyleRun(i);
    if (!run)
      return;
    // Line endings are made uniform first, because the search and the split below look for eol
    // alone.
    run->Text = platform::ReplaceLineEndings(run->Text);
    std::shared_ptr<platform::TextRange> range = source->StyleRunRange(i);
    if (!range)
      return; // a nil on the way ends the building quietly
    // The paragraph is looked up once, at the run's start, so pieces after a line ending inside
    // the run get that same alignment.
    std::shared_ptr<platform::Paragraph> paragraph =
        source->Paragraph(static_cast<size_t>(FindParagraph(*source, range->StartPos)));
    if (!paragraph)
      return;
    int64_t alignment = paragraph->Alignment;
    if (platform::InStr(run->Text, eol) == 0) {
      auto piece = std::make_shared<FormattedTextRun>(*run);
      piece->Alignment = alignment;
      StyleRuns.push_back(piece);
      continue;
    }
    size_t n = platform::CountFields(run->Text, eol);
    for (size_t j = 1; j <= n; ++j) {
      auto piece = std::make_shared<FormattedTextRun>(*run);
      piece->Alignment = alignment;
      piece->Text = platform::NthField(run->Text, eol, j);
      // The split drops the separator, so it is put back on all pieces but the last. "A\nB\n" has
      // three fields and gives "A\n", "B\n" and an empty piece.
      if (j < n)
        piece->Text += eol;
      StyleRuns.push_back(piece);
    }
  }
}

std::shared_ptr<FormattedText> FormattedText::MakeCopy() const {
  auto copy = std::make_shared<FormattedText>();
  for (const auto &run : StyleRuns)
    copy->StyleRuns.push_back(run->MakeCopy());
  return copy;
}

std::shared_ptr<platform::StyledText> FormattedText::ToStyledText() const {
  auto st = std::make_shared<platform::StyledText>();
  for (const auto &run : StyleRuns)
    st->AppendStyleRun(*run->ToStyleRun());
  return st;
}

int64_t FormattedText::FindParagraph(const platform::StyledText &source, int64_t position) {
  for (size_t k = 0; k < source.ParagraphCount(); ++k) {
    std::shared_ptr<platform::Paragraph> p = source.Paragraph(k);
    if (p && p->StartPos <= position && position <= p->EndPos)
      return static_cast<int64_t>(k);
  }
  return 0;
}
