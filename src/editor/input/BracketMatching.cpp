// Finding the partner of a bracket and marking it for one paint, the position queries, and the
// record of the block under the pointer.
#include <string_view>
#include <vector>

#include "editor/control/CodeEditField.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "platform/gui/TextLayout.h"

namespace {
// The two strings run in parallel: the opener at index k closes with the character at index k, so
// "[" at 1 pairs with "]" at 1. A new pair has to go into both at the same place.
constexpr std::string_view kOpeners = "([{";
constexpr std::string_view kClosers = ")]}";
} // namespace

bool CodeEditField::IsBlockChar(const std::string &ch) {
  return ch.size() == 1 && (kOpeners.find(ch[0]) != std::string_view::npos ||
                            kClosers.find(ch[0]) != std::string_view::npos);
}

int64_t CodeEditField::NextBlockChar(const std::string &openChar, int64_t offset,
                                     std::string &closeChar) {
  // Cleared before the lookup, so a character that is no opener returns -1 with an empty closeChar
  // and not the caller's old value.
  closeChar.clear();
  size_t k = openChar.size() == 1 ? kOpeners.find(openChar[0]) : std::string_view::npos;
  if (k == std::string_view::npos)
    return -1;
  closeChar = std::string(1, kClosers[k]);
  return TextStorage()->MatchingCloser(char32_t(kOpeners[k]), offset);
}

void CodeEditField::HighlightClosingBlock(const std::string &openChar, int64_t offset) {
  std::string closeChar;
  int64_t pos = NextBlockChar(openChar, offset, closeChar);
  // A missing closer is passed over silently, while HighlightOpeningBlock beeps for a missing
  // opener.
  if (pos < 0)
    return;
  MarkBlockPartner(pos);
  if (BlockCharsMatched)
    BlockCharsMatched(openChar, offset, closeChar, pos);
}

void CodeEditField::HighlightOpeningBlock(const std::string &closeChar, int64_t offset) {
  std::string openChar;
  int64_t pos = PreviousBlockChar(closeChar, offset, openChar);
  if (pos < 0) {
    platform::Beep();
    return;
  }
  MarkBlockPartner(pos);
  // The opener comes first in both directions, so here the found pos is the second argument and
  // the given offset the last.
  if (BlockCharsMatched)
    BlockCharsMatched(openChar, pos, closeChar, offset);
}

void CodeEditField::MarkBlockPartner(int64_t pos) {
  // Mode 0 only stores the partner's coordinates. Other modes make a one-character selection and
  // invalidate just its line.
  if (HighlightMatchingBracketsMode == 0) {
    XYAtCharPos(pos, blockBeginPosX, blockBeginPosY);
    return;
  }
  int64_t line = LineNumAtCharPos(pos);
  MatchingBlockHighlight =
      std::make_shared<CharSelection>(pos, 1, line, line, BracketHighlightColor());
  InvalidateLine(line);
}

int64_t CodeEditField::CharPosAtLineNum(int64_t line) {
  auto l = lines()->getLine(line);
  return l ? l->Offset() : -1;
}

int64_t CodeEditField::LineOffset(int64_t line) {
  auto l = lines()->getLine(line);
  // A missing line gives 0, which is also the offset of the first line; CharPosAtLineNum gives -1
  // and so tells the two apart.
  return l ? l->Offset() : 0;
}

std::string CodeEditField::GetLine(int64_t line) {
  auto l = lines()->getLine(line);
  return l ? TextStorage()->getText(l->Offset(), l->Length()) : std::string();
}

int64_t CodeEditField::LineCount() {
  return lines()->Count();
}

void CodeEditField::CreateMouseOverBlockHighlight(int64_t line) {
  auto table = lines();
  auto t = table->getLine(line);
  if (!t)
    return;
  int64_t start = t->isBlockStart() ? line : OpeningBlockLineForLine(line);
  if (start < 0)
    return;
  auto s = table->getLine(start);
  if (!s)
    return;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  XYAtCharPos(s->Offset(), start, x1, y1);
  int64_t end = table->nextBlockEndLine(start, false);
  if (end < 0)
    return;
  auto e = table->getLine(end);
  if (!e)
    return;
  XYAtCharPos(e->Offset(), end, x2, y2);
  // The y values are the bottoms of rows, so one text height is taken off to reach the top of the
  // first row, with 2 pixels to spare at both ends. With a height of 10, y1 = 30 and y2 = 60, the
  // box starts at 18 and is 44 high, ending at 62.
  double y = y1 - TextHeight() - 2, h = y2 - y1 + TextHeight() + 4;
  // The same box again needs neither a new record nor a repaint, so moving the pointer within one
  // block costs no redraw.
  if (MouseOverBlock && MouseOverBlock->y == y && MouseOverBlock->h == h)
    return;
  auto record = std::make_shared<BlockHover>();
  record->startLine = start;
  record->x = mLeftMarginOffset - 3;
  record->y = y;
  record->w = Width() - LineNumOffset() - mLeftMarginOffset;
  record->h = h;
  MouseOverBlock = record;
  Redraw(false);
}
