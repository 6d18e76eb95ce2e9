// Presses, drags and releases: the caret, Shift and drag selections with automatic scrolling,
// double and triple clicks, the gutter's folding and line selection, the hover word and the
// wheel.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "editor/control/CodeEditField.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "editor/text/Utf8Cells.h"
#include "platform/core/Clock.h"
#include "platform/gui/DesktopSettings.h"
#include "platform/gui/GuiTypes.h"
#include "platform/gui/Picture.h"

namespace {
// Turns pointer positions into text offsets through CharPosAtXY and from there into selections,
// folding, scrolling and hover reports. A press records where it began and whether it hit the
// gutter, the selection or plain text, and the drag and release handlers read that state to choose
// what to do. Double and triple clicks are recognised on release, from the ticks and position
// stored at earlier releases. Handlers that change several things block repainting meanwhile and
// redraw once at the end.
bool OneOf(char32_t c, std::u32string_view set) {
  return set.find(c) != std::u32string_view::npos;
}

// What the hover word treats as a blank besides the blank itself.
bool HoverSeparator(char32_t c) {
  return OneOf(c, U" \r\n\t\"()=/");
}

// Where a web address ends: it holds slashes, brackets and equals signs of its own.
bool AddressEnd(char32_t c) {
  return OneOf(c, U" \r\n\t\"'`<>");
}

// Width of the fold strip at the gutter's right edge: the marker's width plus 2, or just 2 when
// there is no marker image.
int64_t FoldColumnWidth() {
  auto marker = CodeEditField::BlockStartImage();
  return (marker ? marker->Width() : 0) + 2;
}
} // namespace

bool CodeEditField::BeginPress(int x, int y) {
  CurrentEventID = 0;
  Dragging = false;
  if (!hasFocus)
    SetFocus();
  DragTextOnDrag = false;
  return MouseDown && MouseDown(x, y);
}

bool CodeEditField::Event_MouseDown(int x, int y) {
  if (BeginPress(x, y))
    return true;
  SetIgnoreRepaint(true);
  int64_t o = CharPosAtXY(x, y);
  int64_t lno = LineNumOffset();
  if (platform::Keyboard::ShiftKey()) {
    // The caret is the anchor: with the caret at 10 and a press at 4, the selection starts at 4
    // and is 6 long.
    changeSelection(std::min(o, mCaretPos), std::llabs(o - mCaretPos), false);
  } else if (x < lno) {
    selectedLine = lines()->getLineNumberForOffset(o, 0);
    if (mEnablelinefoldings && x >= lno - FoldColumnWidth()) {
      ToggleLineFold(selectedLine);
      CreateMouseOverBlockHighlight(selectedLine);
    } else {
      SelectLine(selectedLine, false);
      if (GutterClicked)
        GutterClicked(selectedLine, x, y);
    }
  } else if (mSelLength >= 1 && mSelStart <= o && o <= mSelStart + mSelLength) {
    // The selection stays for now, because this press may start a drag of the text. Event_MouseUp
    // collapses it if no drag came.
    DragTextOnDrag = true;
  } else {
    // -1 tells HandleDragOnGutter that the press did not begin in the gutter.
    selectedLine = -1;
    changeSelection(o, 0, false);
  }
  updateDesiredColumn(-1);
  lastMouseDownX = x;
  lastMouseDownY = y;
  SetIgnoreRepaint(false);
  Redraw(false);
  return true;
}

void CodeEditField::Event_MouseDrag(int x, int y) {
  // Movement under 4 pixels on both axes still counts as a click, so an unsteady hand does not
  // select or drag text.
  if (std::llabs(x - lastMouseDownX) < 4 && std::llabs(y - lastMouseDownY) < 4)
    return;
  Dragging = true;
  if (DragTextOnDrag) {
    if (!DragTextSelection)
      HandleTextDrag(x, y);
    return;
  }
  SetIgnoreRepaint(true);
  HandleDragOnGutter(x, y);
  HandleVerticalMouseDrag(x, y);
  HandleHorizontalMouseDrag(x, y);
  SetIgnoreRepaint(false);
  Redraw(false);
}

void CodeEditField::HandleDragOnGutter(int x, int y) {
  int64_t e = CharPosAtXY(x, y);
  auto table = lines();
  if (selectedLine >= 0 && x < LineNumOffset()) {
    int64_t n = table->getLineNumberForOffset(e, 0);
    // Ordered by line so that dragging upwards works too. The last line's delimiter stays out of
    // the selection.
    auto first = table->getLine(std::min(selectedLine, n));
    auto last = table->getLine(std::max(selectedLine, n));
    if (first && last)
      changeSelection(first->Offset(),
                      last->Offset() + last->Length() - last->delimiterLength() - first->Offset(),
                      false);
    return;
  }
  changeSelection(std::min(e, mCaretPos), std::llabs(e - mCaretPos), false);
}

void CodeEditField::HandleVerticalMouseDrag(int, int y) {
  if (y >= 0 && y <= Height())
    return;
  double overshoot = y < 0 ? double(y) : double(y - Height());
  // The fraction is cut off: 50 pixels below the edge with rows of 20 scroll 2 rows, and less than
  // one row scrolls none.
  int64_t step = int64_t(overshoot / TextHeight());
  int64_t now = platform::Ticks();
  // More than 5 ticks must pass between two scrolls, however fast the drag events come.
  if (lastDragTicks + 5 < now) {
    changeScrollValues(mScrollPositionX, mscrollPosition + step);
    lastDragTicks = now;
  }
}

void CodeEditField::HandleHorizontalMouseDrag(int x, int) {
  int64_t lno = LineNumOffset();
  if (x < lno)
    changeScrollValues(mScrollPositionX + (x - lno), mscrollPosition);
  else if (x > Width())
    changeScrollValues(mScrollPositionX + (x - Width()), mscrollPosition);
}

void CodeEditField::Event_MouseUp(int x, int y) {
  Dragging = false;
  if (x <= LineNumOffset()) {
    // Whatever happened, a drag that began here is over.
    DragTextOnDrag = false;
    DragTextSelection.reset();
    if (DragSource == this)
      DragSource = nullptr;
    return;
  }
  // The triple check must come first: it needs the flag left by the double click, and
  // checkDoubleClick would take a quick third release for another double click.
  if (checkTripleClick(x, y))
    return;
  if (checkDoubleClick(x, y))
    return;
  if (MouseUp)
    MouseUp(x, y);
  isDoubleClick = false;
  if (DragTextOnDrag) {
    DragTextOnDrag = false;
    // Pressed inside the selection without a text drag: a plain click, which collapses the
    // selection to this point.
    if (!DragTextSelection)
      changeSelection(CharPosAtXY(x, y), 0, false);
    if (DragSource == this)
      DragSource = nullptr;
    DragTextSelection.reset();
    InvalidateAllLines();
    Redraw(false);
  }
}

// 60 ticks make a second, so 500 ms give 30 ticks. A time below one tick, such as 10 ms, falls
// back to 20.
int64_t CodeEditField::DoubleClickTicksFor(int milliseconds) {
  int64_t ticks = int64_t(double(milliseconds) / 1000.0 * 60.0);
  return ticks < 1 ? 20 : ticks;
}

int64_t CodeEditField::getDoubleClickTimeTicks() {
  return DoubleClickTicksFor(platform::DoubleClickTimeMilliseconds());
}

bool CodeEditField::checkDoubleClick(int x, int y) {
  int64_t limit = getDoubleClickTimeTicks(), now = platform::Ticks();
  bool result = false;
  if (now - lastClickTicks <= limit) {
    if (std::llabs(x - lastMouseUpX) <= 4 && std::llabs(y - lastMouseUpY) <= 4) {
      isDoubleClick = true;
      // Starts the time window in which the next release can count as the third.
      lastTripleClickTicks = now;
      handleDoubleClick();
      result = true;
    } else {
      isDoubleClick = false;
    }
  }
  lastClickTicks = now;
  lastMouseUpX = x;
  lastMouseUpY = y;
  return result;
}

bool CodeEditField::checkTripleClick(int x, int y) {
  if (!isDoubleClick) {
    isDoubleClick = false;
    return false;
  }
  int64_t limit = getDoubleClickTimeTicks(), now = platform::Ticks();
  bool result = false;
  if (now - lastTripleClickTicks <= limit && std::llabs(x - lastMouseUpX) <= 4 &&
      std::llabs(y - lastMouseUpY) <= 4) {
    handleTripleClick();
    result = true;
  }
  lastTripleClickTicks = now;
  lastMouseUpX = x;
  lastMouseUpY = y;
  isDoubleClick = false;
  return result;
}

void CodeEditField::handleDoubleClick() {
  auto buffer = TextStorage();
  auto cell = [&](int64_t at) {
    return utf8cells::Encode(std::u32string(1, buffer->getCellAt(at)));
  };
  int64_t caret = mCaretPos;
  // At the end of the text the character is the empty one, which is of no class of its own.
  std::string c = caret < buffer->Length() ? cell(caret) : std::string();
  // On a blank the character before it decides, so that a double click just after a word still
  // selects the word.
  if (!c.empty() && IsWhitespace(buffer->getCellAt(caret)))
    c = cell(std::max<int64_t>(caret - 1, 0));
  int64_t start = caret, length = 0;
  auto line = lines()->getLine(mCaretline);
  std::string partner;
  if (line && line->PlaceholderForOffset(caret + 1)) {
    start = caret + 1;
  } else if (buffer->Length() == 0) {
    // An empty text: nothing to select.
  } else if (IsBlockChar(c) && std::string_view("([{").find(c[0]) != std::string_view::npos) {
    int64_t close = NextBlockChar(c, caret, partner);
    start = caret + 1;
    // For "(ab)" with the caret at 0, close is 3: start 1 and length 2, the text between the
    // brackets.
    length = close - 1 - caret;
    if (close < 0) { // no partner: the bracket alone
      start = caret;
      length = 1;
    }
  } else if (IsBlockChar(c)) {
    int64_t open = PreviousBlockChar(c, caret, partner);
    start = open + 1;
    length = caret - start;
    if (open < 0) {
      start = caret;
      length = 1;
    }
  } else {
    char32_t ch = c.empty() ? 0 : utf8cells::Decode(c)[0];
    int64_t end = caret;
    if (!c.empty() && IsWhitespace(ch)) {
      start = previousNonWhitespace(caret);
      end = nextNonWhitespace(caret, -1);
    } else if (!c.empty() && IsAlpha(ch)) {
      start = previousNonAlpha(caret);
      end = nextNonAlpha(caret);
    } else {
      start = previousAlpha(caret);
      end = nextAlpha(caret);
    }
    length = end - start;
  }
  changeSelection(start, length, true);
  Redraw(false);
}

void CodeEditField::handleTripleClick() {
  SelectLine(mCaretline, true);
}

std::string CodeEditField::HoverWord(int64_t offset) {
  auto buffer = TextStorage();
  int64_t n = buffer->Length();
  // Clamping also takes in the -1 that CharPosAtXY can return. On a separator the scan to the
  // right stops at once and the one to the left finds the word before it: offset 2 in "ab cd"
  // gives "ab".
  int64_t q = std::clamp<int64_t>(offset, 0, n);
  while (q < n && !HoverSeparator(buffer->getCellAt(q)))
    ++q;
  int64_t start = q;
  while (start > 0 && !HoverSeparator(buffer->getCellAt(start - 1)))
    --start;
  return start < q ? buffer->getText(start, q - start) : std::string();
}

std::string CodeEditField::AddressRunAt(int64_t offset) {
  auto buffer = TextStorage();
  int64_t n = buffer->Length();
  // Unlike in HoverWord, a position on an ending character gives nothing, so the blank after an
  // address does not count as part of it.
  if (offset < 0 || offset >= n || AddressEnd(buffer->getCellAt(offset)))
    return {};
  int64_t start = offset, end = offset;
  while (end < n && !AddressEnd(buffer->getCellAt(end)))
    ++end;
  while (start > 0 && !AddressEnd(buffer->getCellAt(start - 1)))
    --start;
  return buffer->getText(start, end - start);
}

void CodeEditField::Event_MouseMove(int x, int y) {
  // The word of the character under the pointer, read around it: a copy of the whole text per
  // move would make moving the pointer cost as much as the file is long.
  const int64_t offset = CharPosAtXY(x, y);
  std::string word = HoverWord(offset);
  if (WordUnderMouse)
    WordUnderMouse(word);
  if (MouseMove)
    MouseMove(x, y);
  int64_t lno = LineNumOffset();
  if (x > lno) {
    const std::string &shape = IsURL(AddressRunAt(offset)) ? platform::MouseCursors::FingerPointer
                                                            : platform::MouseCursors::IBeam;
    // The gutter sets the arrow, so the first move from there into the text gets past this test
    // and also clears the block highlight.
    if (shownCursor == shape)
      return;
    SetMouseCursor(shape);
    shownCursor = shape;
    if (MouseOverBlock) {
      MouseOverBlock.reset();
      Redraw(false);
    }
    return;
  }
  SetMouseCursor(platform::MouseCursors::Arrow);
  shownCursor = platform::MouseCursors::Arrow;
  if (mEnablelinefoldings && HighlightBlocksOnMouseOverGutter && x >= lno - FoldColumnWidth()) {
    CreateMouseOverBlockHighlight(lines()->getLineNumberForOffset(CharPosAtXY(x, y), 0));
  } else if (MouseOverBlock) {
    MouseOverBlock.reset();
    Redraw(false);
  }
}

void CodeEditField::Event_MouseExit() {
  if (MouseOverBlock) {
    MouseOverBlock.reset();
    Redraw(false);
  }
  if (MouseExit)
    MouseExit();
}

bool CodeEditField::Event_MouseWheel(int, int, int deltaX, int deltaY) {
  // The rows move under a resting pointer, so the highlighted block may no longer be the one
  // beside it.
  MouseOverBlock.reset();
  changeScrollValues(mScrollPositionX + 5 * deltaX, mscrollPosition + deltaY);
  return false;
}

int64_t CodeEditField::CharPosAtXY(int x, int y) {
  auto table = lines();
  double h = TextHeight();
  // With rows of 20, a scroll position of 3 and y = 45, the row is (60 + 45) / 20 = 5.25, so 5. A
  // y above the text gives a negative row, which the next line raises to 0, and a row past the end
  // becomes the last one.
  int64_t row = int64_t(std::floor((h * double(mscrollPosition) + double(y)) / h));
  row = std::min(table->Count() - 1, std::max<int64_t>(0, row));
  int64_t index = mEnablelinefoldings ? table->getNumberOfLinesNeededToView(row) : row;
  auto line = table->getLine(index);
  if (!line)
    return -1;
  // Turns the window's x into one within the line: the scrolled part is added, the gutter and the
  // left margin are taken off.
  return offsetForXPos(*line, double(mScrollPositionX + x - LineNumOffset() - mLeftMarginOffset));
}
