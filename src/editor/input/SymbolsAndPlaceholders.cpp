// The document symbol a line belongs to, the number of lines with symbols, and moving to the
// next template placeholder.
#include "editor/control/CodeEditField.h"
#include "editor/highlight/DocumentSymbol.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"

namespace {
// A new symbol for the line's first one, its offset counted from the start of the text.
std::shared_ptr<DocumentSymbol> SymbolOf(const std::shared_ptr<TextLine> &line) {
  if (!line || !line->LineSymbols || line->LineSymbols->empty())
    return nullptr;
  auto first = line->LineSymbols->begin()->second;
  for (const auto &[name, symbol] : *line->LineSymbols)
    if (symbol->FoundOrder < first->FoundOrder)
      first = symbol;
  return std::make_shared<DocumentSymbol>(first->Name, first->Offset + line->Offset(), first->Type);
}
} // namespace

std::shared_ptr<DocumentSymbol> CodeEditField::SymbolAtLine(int64_t index) {
  if (index < 0)
    return nullptr;
  auto table = lines();
  auto line = table->getLine(index);
  if (auto s = SymbolOf(line))
    return s;
  if (line && line->isBlockStart())
    if (auto s = SymbolOf(table->getLine(index - 1)))
      return s;
  int64_t b = OpeningBlockLineForLine(index);
  if (b < 0 || !table->getLine(b))
    return nullptr;
  if (auto s = SymbolOf(table->getLine(b)))
    return s;
  if (auto s = SymbolOf(table->getLine(b - 1)))
    return s;
  // From the line above the block's opener: inner blocks take their enclosing block's symbol.
  return b - 1 < index ? SymbolAtLine(b - 1) : nullptr;
}

int64_t CodeEditField::SymbolCount() {
  return int64_t(mCurrentDocumentSymbols.size());
}

void CodeEditField::SelectNextPlaceholder() {
  auto table = lines();
  auto search = [&](int64_t from, int64_t to, int64_t start) {
    for (int64_t i = from; i <= to; ++i) {
      auto line = table->getLine(i);
      if (!line || !line->visible())
        continue;
      if (auto ph = line->NextPlaceholderFromOffset(start)) {
        // A caret inside it: the selection setter selects the whole placeholder and tells the
        // owner (PlaceholderSelected).
        changeSelection(line->Offset() + ph->Offset() + ph->Length() / 2, 0, false);
        Redraw(false);
        return true;
      }
      // Just before the next line, so that a placeholder at its very start is found too.
      start = line->Offset() + line->Length() - 1;
    }
    return false;
  };
  if (!search(mCaretline, table->Count() - 1, mCaretPos))
    search(0, mCaretline, -1);
}
