// Moving the caret by character, word, line, page and to the text's ends, extending the
// selection from its anchor with Shift, and the forward character scans.
#include <algorithm>
#include <cstdlib>

#include "editor/control/CodeEditField.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "editor/text/Utf8Cells.h"
#include "platform/gui/GuiTypes.h"

namespace {
bool IsCloser(char32_t c) {
  return c == U')' || c == U']' || c == U'}';
}
bool IsOpener(char32_t c) {
  return c == U'(' || c == U'[' || c == U'{';
}
} // namespace

int64_t CodeEditField::CaretColumn() {
  auto line = lines()->getLine(mCaretline);
  // Counted in characters from the line's start; a caret line that is not in the table gives 0.
  return line ? mCaretPos - line->Offset() : 0;
}

int64_t CodeEditField::nextAlpha(int64_t offset) {
  auto buffer = TextStorage();
  int64_t n = buffer->Length();
  // The scan starts after offset, so the character at offset itself is not tested; pass -1 to
  // include the first one. With nothing found the result is the text length, a position that holds
  // no character.
  for (int64_t i = std::max<int64_t>(offset + 1, 0); i <= n - 1; ++i)
    if (IsAlpha(buffer->getCellAt(i)))
      return i;
  return n;
}

int64_t CodeEditField::nextNonAlpha(int64_t offset) {
  auto buffer = TextStorage();
  int64_t n = buffer->Length();
  for (int64_t i = std::max<int64_t>(offset + 1, 0); i <= n - 1; ++i)
    if (!IsAlpha(buffer->getCellAt(i)))
      return i;
  return n;
}

int64_t CodeEditField::nextCharInSet(int64_t offset, const std::string &pattern) {
  auto buffer = TextStorage();
  int64_t n = buffer->Length();
  // The pattern is tried on one character at a time, so an expression that needs two characters in
  // a row cannot match.
  for (int64_t i = std::max<int64_t>(offset + 1, 0); i <= n - 1; ++i)
    if (matchesRegex(pattern, buffer->getCharAt(i)))
      return i;
  return n;
}

int64_t CodeEditField::nextNonWhitespace(int64_t offset, int64_t limit) {
  auto buffer = TextStorage();
  // A negative limit stands for the end of the text. The limit is exclusive and is also the result
  // when only whitespace lies before it.
  if (limit < 0)
    limit = buffer->Length();
  for (int64_t i = std::max<int64_t>(offset + 1, 0); i <= limit - 1; ++i)
    if (!IsWhitespace(buffer->getCellAt(i)))
      return i;
  return limit;
}

namespace {
// The bracket the caret crosses marks its partner.
void CheckBracket(CodeEditField &f, GapBuffer &buffer, int64_t at) {
  // The caret may stand at the very end of the text, where there is no character to read.
  if (at < 0 || at >= buffer.Length())
    return;
  char32_t c = buffer.getCellAt(at);
  std::string ch = utf8cells::Encode(std::u32string(1, c));
  if (IsCloser(c))
    f.HighlightOpeningBlock(ch, at);
  else if (IsOpener(c))
    f.HighlightClosingBlock(ch, at);
}
} // namespace

// With Shift, mCaretPos is the anchor and the opposite end of the selection is the one that moves.
// Without Shift the selection is empty afterwards. The branches below differ in which side of the
// anchor the moving end lies on.
void CodeEditField::moveCaretLeft(bool toLineStart) {
  bool shift = platform::Keyboard::ShiftKey(), option = platform::Keyboard::AltKey();
  auto table = lines();
  auto lineStart = [&](int64_t offset) {
    // A line number below 0 is raised to 0, so an offset the table cannot place is treated as
    // being in the first line.
    auto line = table->getLine(std::max<int64_t>(table->getLineNumberForOffset(offset, 0), 0));
    return line ? line->Offset() : 0;
  };
  if (!shift) {
    if (mSelLength >= 1) {
      // A selection only collapses to its start here; the caret does not also step one to the
      // left. moveCaretRight collapses to the end in the same way.
      changeSelection(mSelStart, 0, false);
    } else {
      int64_t target = mSelStart - 1;
      if (toLineStart)
        target = lineStart(mSelStart);
      else if (option)
        target = previousNonAlpha(mSelStart);
      changeSelection(target, 0, false);
      ViewToCharPos(mCaretline, mCaretPos);
      // Checked after the move, because the character crossed in a single step left is the one now
      // right of the caret: going from 5 to 4 crosses character 4. moveCaretRight must check
      // before it moves for the same reason.
      CheckBracket(*this, *TextStorage(), mCaretPos);
    }
  } else {
    int64_t e = mSelStart + mSelLength;
    // The moving end is right of the anchor, so going left shrinks the selection: anchor 3 with 3
    // to 8 selected becomes 3 to 7.
    if (mCaretPos < e) {
      if (toLineStart) {
        // The line is looked up before changeSelection, which changes the selection that e was
        // computed from.
        int64_t n = LineNumAtCharPos(e), s = lineStart(e);
        if (s < e)
          changeSelection(s, mCaretPos - s, false);
        ViewToCharPos(n, mSelStart + mSelLength);
      } else if (option) {
        int64_t w = previousNonAlpha(e);
        // The word jump can land on either side of the anchor, and the sign of the length tells
        // which. With the anchor at 3, w = 5 passes -2 and w = 1 passes 2.
        changeSelection(w, mCaretPos - w, false);
        ViewToCharPos(w);
      } else {
        changeSelection(mSelStart, mSelLength - 1, false);
        ViewToCharPos(mSelStart + mSelLength);
      }
    } else {
      if (toLineStart) {
        int64_t n = std::max<int64_t>(LineNumAtCharPos(mSelStart), 0), s = lineStart(mSelStart);
        if (s < mSelStart)
          changeSelection(s, mCaretPos - s, false);
        ViewToCharPos(n, mSelStart);
      } else if (option) {
        int64_t w = previousNonAlpha(mSelStart);
        changeSelection(w, mCaretPos - w, false);
        ViewToCharPos(mSelStart);
      } else if (mSelStart > 0) {
        changeSelection(mSelStart - 1, mSelLength + 1, false);
        ViewToCharPos(mSelStart);
      }
    }
  }
  // Horizontal moves renew the desired column; moveCaretUp and moveCaretDown read it and leave it
  // alone, so a run of vertical moves keeps aiming at one column.
  updateDesiredColumn(mCaretPos);
}

void CodeEditField::moveCaretRight(bool toLineEnd) {
  bool shift = platform::Keyboard::ShiftKey(), option = platform::Keyboard::AltKey();
  auto table = lines();
  // Gives the place before the line's delimiter and hands the line back as well. A line at 10 of
  // length 6 with a one-character delimiter gives 15. Without a line the offset comes back
  // unchanged, so the step computed from it is 0.
  auto textEnd = [&](int64_t offset, std::shared_ptr<TextLine> &line) {
    line = table->getLine(table->getLineNumberForOffset(offset, 0));
    return line ? line->Offset() + line->Length() - line->delimiterLength() : offset;
  };
  std::shared_ptr<TextLine> line;
  if (!shift) {
    if (mSelLength >= 1) {
      changeSelection(mSelStart + mSelLength, 0, false);
    } else {
      int64_t step = 1;
      if (toLineEnd)
        step = textEnd(mSelStart, line) - mSelStart;
      else if (option)
        step = nextNonAlpha(mSelStart) - mSelStart;
      // Must come before changeSelection: the character about to be crossed is still the one at
      // mCaretPos.
      CheckBracket(*this, *TextStorage(), mCaretPos);
      changeSelection(mSelStart + step, 0, false);
      ViewToCharPos(mCaretline, mCaretPos);
    }
  } else if (mSelStart < mCaretPos) {
    if (toLineEnd) {
      int64_t n = LineNumAtCharPos(mSelStart), t = textEnd(mSelStart, line);
      if (line && mSelStart < line->Offset() + line->Length())
        changeSelection(t, mCaretPos - t, false);
      ViewToCharPos(n, mSelStart);
    } else if (option) {
      int64_t w = nextNonAlpha(mSelStart);
      changeSelection(w, mCaretPos - w, false);
      ViewToCharPos(w);
    } else {
      changeSelection(mSelStart + 1, mSelLength - 1, false);
      ViewToCharPos(mSelStart);
    }
  } else {
    int64_t e = mSelStart + mSelLength;
    if (toLineEnd) {
      int64_t n = LineNumAtCharPos(e), t = textEnd(e, line);
      if (line && e < line->Offset() + line->Length())
        changeSelection(mSelStart, t - mSelStart, false);
      ViewToCharPos(n, mSelStart + mSelLength);
    } else if (option) {
      int64_t w = nextNonAlpha(e);
      changeSelection(w, mCaretPos - w, false);
      ViewToCharPos(w);
    } else {
      changeSelection(mSelStart, mSelLength + 1, false);
      ViewToCharPos(mSelStart + mSelLength);
    }
  }
  updateDesiredColumn(mCaretPos);
}

void CodeEditField::moveCaretUp(bool byPage, bool toEdge) {
  bool shift = platform::Keyboard::ShiftKey();
  if (!shift && mSelLength >= 1) {
    changeSelection(mSelStart, 0, false);
    return;
  }
  auto table = lines();
  // The line of the moving end, which is the end opposite the anchor mCaretPos. With nothing
  // selected both ends are the same.
  int64_t current = LineNumAtCharPos(mSelStart < mCaretPos ? mSelStart : mSelStart + mSelLength);
  int64_t t = 0, p = 0;
  // To the edge is to the start of the text, wherever the caret stands.
  if (!toEdge) {
    t = current - (byPage ? MaxVisibleLines() - 1 : 1);
    if (t >= 0) {
      auto line = table->getLine(t);
      p = line ? offsetForXPos(*line, double(caretDesiredColumn())) : 0;
    } else {
      // Above the first line p stays 0, so Up on the first line goes to the start of the text.
      t = 0;
    }
  }
  // With Shift the selection spans anchor and target in whichever order they stand: anchor 10 and
  // p = 4 give start 4, length 6.
  if (!shift)
    changeSelection(p, 0, false);
  else
    changeSelection(std::min(mCaretPos, p), std::llabs(p - mCaretPos), false);
  // Scrolls only when the target is above the view, and then makes it the top row.
  if (t < mscrollPosition)
    changeScrollValues(mScrollPositionX, t);
}

void CodeEditField::moveCaretDown(bool byPage, bool toEdge) {
  bool shift = platform::Keyboard::ShiftKey();
  if (!shift && mSelLength >= 1) {
    changeSelection(mSelStart + mSelLength, 0, false);
    return;
  }
  auto table = lines();
  int64_t count = table->Count();
  int64_t current = LineNumAtCharPos(mSelStart < mCaretPos ? mSelStart : mSelStart + mSelLength);
  // count is one past the last line, so toEdge fails the test below and takes the end-of-text
  // branch.
  int64_t t = toEdge ? count : current + (byPage ? MaxVisibleLines() - 1 : 1), p = 0;
  std::shared_ptr<TextLine> line;
  if (t < count && (line = table->getLine(t))) {
    p = offsetForXPos(*line, double(caretDesiredColumn()));
  } else {
    // To the edge, or past the last line: the end of the text.
    t = std::max<int64_t>(count - 1, 0);
    line = table->getLine(t);
    p = line ? line->Offset() + line->Length() - line->delimiterLength() : TextLength();
  }
  if (!shift)
    changeSelection(p, 0, false);
  else
    changeSelection(std::min(mCaretPos, p), std::llabs(p - mCaretPos), false);
  int64_t v = VisibleLineRange()->Length();
  if (v <= 0) // not painted yet
    v = MaxVisibleLines();
  if (t > mscrollPosition + v - 2)
    changeScrollValues(mScrollPositionX, t - v + 2);
}
