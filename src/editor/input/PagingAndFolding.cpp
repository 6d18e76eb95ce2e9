// Scrolling by a page or to either end without moving the caret, selecting a whole line, and
// folding or unfolding the block at a line.
#include "editor/control/CodeEditField.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "platform/gui/TextLayout.h"

void CodeEditField::PageDown() {
  // The line count is only an upper bound: SetScrollPosition pulls the value back to the last full
  // page, so 100 lines with 10 in view stop at 90.
  SetScrollPosition(std::min(lines()->Count(), mscrollPosition + MaxVisibleLines()));
}

void CodeEditField::PageUp() {
  SetScrollPosition(std::max<int64_t>(mscrollPosition - MaxVisibleLines(), 0));
}

void CodeEditField::ScrollEnd() {
  SetScrollPosition(lines()->Count());
}

void CodeEditField::ScrollHome() {
  SetScrollPosition(0);
}

void CodeEditField::SelectLine(int64_t line, bool redraw) {
  auto table = lines();
  if (line < 0 || line >= table->Count()) {
    platform::Beep();
    return;
  }
  auto l = table->getLine(line);
  // A hidden line must be revealed first, because changeSelection moves a caret off lines that a
  // fold hides.
  if (!l->visible())
    table->revealLine(line);
  changeSelection(l->Offset(), l->Length() - l->delimiterLength(), false);
  if (redraw)
    Redraw(false);
}

void CodeEditField::ToggleLineFold(int64_t line) {
  if (!mEnablelinefoldings)
    return;
  auto table = lines();
  int64_t s = table->toggleLineFolding(line);
  // A negative result means the line has no block to toggle, so nothing else needs repainting.
  if (s < 0) {
    InvalidateLine(line);
    return;
  }
  // Checked after the toggle, when visibility is up to date. A caret left in a hidden line goes to
  // the start of line s, which can differ from line when the toggle came from the block's end.
  auto caretLine = table->getLine(table->getLineNumberForOffset(mCaretPos, 0));
  if (caretLine && !caretLine->visible())
    if (auto start = table->getLine(s))
      changeSelection(start->Offset(), 0, false);
  InvalidateAllLines();
}

void CodeEditField::UnfoldAllLines() {
  if (mEnablelinefoldings)
    lines()->unfoldAll();
}
