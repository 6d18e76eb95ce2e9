// Finding literal text in the editor.
#include "editor/control/CodeEditField.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "platform/core/Text.h"
#include "platform/gui/TextLayout.h"

namespace {
char32_t Fold(char32_t c) {
  return c < 0x80 ? char32_t(c >= 'A' && c <= 'Z' ? c + 32 : c) : platform::LowercaseChar(c);
}
} // namespace

int64_t CodeEditField::Find(const std::string &text, bool ignoreCase, bool wrapAround, bool redraw,
                            int64_t startOffset) {
  if (text.empty())
    return -1;
  if (startOffset < 0)
    startOffset = mSelStart + mSelLength;
  // The text is matched as it stands: no character of it has a special meaning. The search reads
  // the store in place from the start offset, so a run of searches that each continue after the
  // last match reads the text once in all.
  std::u32string needle = platform::ToUtf32(text);
  if (ignoreCase)
    for (auto &c : needle)
      c = Fold(c);
  auto buffer = TextStorage();
  int64_t length = buffer->Length(), m = int64_t(needle.size()), found = -1;
  auto cell = [&](int64_t i) {
    char32_t c = buffer->getCellAt(i);
    return ignoreCase ? Fold(c) : c;
  };
  // The store's cells are walked in its few contiguous pieces; only a cell that starts like the
  // needle is followed further, cell by cell.
  int64_t from = std::max<int64_t>(startOffset, 0), last = length - m; // the last possible start
  if (from <= last) {
    int64_t base = from;
    const char32_t first = needle[0];
    buffer->forEachPiece(from, last + 1 - from, [&](const char32_t *cells, int64_t count) {
      for (int64_t j = 0; j < count && found < 0; ++j) {
        char32_t c = cells[j];
        if ((ignoreCase ? Fold(c) : c) != first)
          continue;
        int64_t p = base + j, k = 1;
        while (k < m && cell(p + k) == needle[size_t(k)])
          ++k;
        if (k == m)
          found = p;
      }
      base += count;
    });
  }
  if (found < 0) {
    if (!wrapAround)
      return -1;
    platform::Beep();
    return Find(text, ignoreCase, false, redraw, 0);
  }
  auto table = lines();
  int64_t lineIndex = table->getLineNumberForOffset(found, 0);
  if (auto line = table->getLine(lineIndex); line && !line->visible())
    table->revealLine(lineIndex);
  changeSelection(found, m, false);
  if (redraw)
    Redraw(false);
  return found;
}
