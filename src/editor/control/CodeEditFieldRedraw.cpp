// Repaints are requested, never done on the spot: lines are marked, and the next paint draws
// them. Also the scroll position with the owner's scroll bars, and the blinking caret.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "editor/control/CaretBlinker.h"
#include "editor/control/CodeEditField.h"
#include "editor/control/LinePainter.h"
#include "editor/input/UndoManager.h"
#include "editor/text/EditFieldGlobals.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "editor/text/TextSegment.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/gui/ScrollBar.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Timer.h"

void CodeEditField::InvalidateLine(int64_t line) {
  if (line < 0)
    mGutterCurrent = false;
  fullRefresh = fullRefresh || line < 0;
  mInvalidlines.insert(line);
  // Repaint the row as soon as the main loop paints (the highlighting task marks lines as it
  // colours them).
  if (!IgnoreRepaint())
    redrawThreadSafe();
}

void CodeEditField::InvalidateTextColumns() {
  // The text moved sideways: the gutter's rows stay as they were, unless something else asked
  // for everything already.
  bool gutterCurrent = !fullRefresh || mGutterCurrent;
  InvalidateLine(-1);
  mGutterCurrent = gutterCurrent;
}

void CodeEditField::Redraw(bool force) {
  if (IgnoreRepaint() && !force)
    return;
  SetIgnoreRepaint(false);
  mRedrawEverything = true;
  redrawThreadSafe();
}

void CodeEditField::RedrawCaret() {
  if (IgnoreRepaint() || mWindowIsClosing)
    return;
  int64_t top = mscrollPosition;
  if (mEnablelinefoldings)
    top = lines()->getNumberOfLinesNeededToView(top);
  if (mCaretline < top)
    return;
  if (top + VisibleLineRange()->Length() < mCaretline)
    return;
  mRedrawCaret = true;
  redrawThreadSafe();
}

void CodeEditField::redrawThreadSafe() {
  if (mKeyDamageDepth > 0) {
    mKeyDamagePending = true;
    return;
  }
  if (!platform::Thread::Current()) {
    Invalidate();
    return;
  }
  if (!mRedrawTimer) {
    mRedrawTimer = std::make_shared<platform::Timer>();
    mRedrawTimer->SetRunMode(platform::Timer::RunModes::Off);
    std::weak_ptr<CodeEditField> weak = Self();
    mRedrawTimer->Action = [weak] {
      if (auto self = weak.lock())
        self->Invalidate();
    };
    mRedrawTimer->SetPeriod(0);
  }
  mRedrawTimer->SetRunMode(platform::Timer::RunModes::Single);
}

void CodeEditField::FlushKeyDamage() {
  mKeyDamagePending = false;
  if (fullRefresh || mRedrawEverything || mOverlayDrawn || mEnablelinefoldings || !mBackBuffer ||
      mDrawnBuffer != mBackBuffer.get() || (mDrawnTop != mscrollPosition && !mRowsMoved) ||
      mDrawnScrollX != mScrollPositionX || mDrawnTextLeft != LineNumOffset()) {
    redrawThreadSafe();
    return;
  }
  // The rows whose pixels change: lines marked, the caret's row before and now (the caret and
  // the gutter's bold number), and the selection's rows before and now. A key edits at the
  // caret or the selection, so lines added or removed move the rows from there down.
  int64_t first = INT64_MAX, last = -1;
  auto add = [&](int64_t from, int64_t to) {
    if (from < 0 || to < from)
      return;
    first = std::min(first, from);
    last = std::max(last, to);
  };
  for (int64_t i : mInvalidlines)
    add(i, i);
  for (int64_t i : mRecolouredLines)
    add(i, i);
  add(mCaretline, mCaretline);
  add(mDrawnCaretLine, mDrawnCaretLine);
  if (mSelLength >= 1)
    add(LineNumAtCharPos(mSelStart), LineNumAtCharPos(mSelStart + mSelLength));
  if (previouslyDrawnSelection)
    add(previouslyDrawnSelection->StartLine, previouslyDrawnSelection->EndLine);
  if (MatchingBlockHighlight)
    add(MatchingBlockHighlight->StartLine, MatchingBlockHighlight->EndLine);
  const double pitch = TextHeight();
  // Rows from to to, and a few pixels more: what is drawn over a row (the caret) may reach
  // past its edges.
  auto invalidate = [&](int64_t from, int64_t to) {
    from = std::max<int64_t>(from, 0);
    to = std::min(to, MaxVisibleLines() + 1);
    if (to < from)
      return;
    int top = std::max(0, int(double(from) * pitch) - 3);
    int bottom = std::min(Height(), int(double(to + 1) * pitch) + 3);
    if (bottom > top)
      Invalidate(0, top, Width(), bottom - top);
  };
  const int64_t top = mscrollPosition;
  mShownSources.clear();
  if (!mRowsMoved) {
    invalidate(first - top, last - top);
    return;
  }
  const bool scrolled = mDrawnTop != mscrollPosition;
  mShownSources = PlanShownSources(first, last, mShownGutters);
  if (mShownSources.empty()) {
    // Rows below the text's last line, before and after, stay blank.
    if (scrolled)
      Invalidate();
    else
      invalidate(first - top, std::max(lines()->Count(), mDrawnLineCount) - top);
    return;
  }
  const int64_t rows = int64_t(mShownSources.size());
  for (int64_t r = 0; r < rows;) {
    int64_t end = r;
    while (end < rows && mShownSources[size_t(end)] < 0)
      ++end;
    if (end > r)
      invalidate(r, end - 1);
    r = std::max(end, r + 1);
  }
  if (scrolled) {
    // In a scrolled view a line that kept its number takes its gutter row along; the other
    // rows' numbers are drawn again.
    const int left = int(LineNumOffset());
    for (int64_t r = 0; r < rows && left > 0;) {
      int64_t end = r;
      while (end < rows && mShownSources[size_t(end)] >= 0 && !mShownGutters[size_t(end)])
        ++end;
      const int top = std::min(Height(), int(double(r) * pitch)),
                bottom = std::min(Height(), int(double(end) * pitch));
      if (bottom > top)
        Invalidate(0, top, left, bottom - top);
      r = std::max(end, r + 1);
    }
    return;
  }
  // A moved row's gutter stays: its number is the row's, unless the row had none. Marks move
  // with their lines.
  auto table = lines();
  bool gutter = false;
  for (int64_t r = 0; r < rows && !gutter; ++r) {
    const int64_t source = mShownSources[size_t(r)];
    TextLine *line = table->lineObject(top + r);
    gutter = source >= 0 && source != r &&
             (size_t(r) >= mDrawnRows.size() || mDrawnRows[size_t(r)].marked ||
              mBookmarktable.count(top + r) || (line && line->icon()));
  }
  if (gutter)
    Invalidate(0, 0, int(LineNumOffset()), Height());
}

std::vector<int64_t> CodeEditField::PlanShownSources(int64_t firstChanged, int64_t lastChanged,
                                                    std::vector<bool> &keptNumbers) {
  std::vector<int64_t> sources;
  keptNumbers.clear();
  // Whatever else the paint draws over the rows would move with them.
  if (mDisplaydirtylines || mDrawFrame || PaintOver || DragSource || !CanMoveShownPixels())
    return sources;
  auto table = lines();
  const int64_t count = table->Count(), delta = count - mDrawnLineCount;
  const int64_t top = mscrollPosition, rows = MaxVisibleLines() + 1;
  // The blank below the text is not followed up a scrolled view.
  if (top != mDrawnTop && (top + rows > count || mDrawnTop + rows > mDrawnLineCount))
    return sources;
  const double pitch = TextHeight();
  const int ring = FocusRingWidth();
  bool moves = false;
  for (int64_t row = 0; row < rows; ++row) {
    const int64_t line = top + row;
    int64_t source = -1;
    bool keptNumber = false;
    if (line >= count) {
      if (mDrawnTop + row >= mDrawnLineCount)
        source = row; // blank before too
    } else if (line < firstChanged || line > lastChanged) {
      // A line above the edit kept its number, one below moved by the lines added. The row
      // stays if it showed the line under this number; otherwise its pixels are taken from
      // the row that showed it wholly (a row cut off by the bottom edge has only part of its
      // pixels), within the focus ring, as the paint takes them.
      const int64_t before = line < firstChanged ? line : line - delta, s = before - mDrawnTop;
      if (s >= 0 && s < int64_t(mDrawnRows.size()) && mDrawnRows[size_t(s)].line == before &&
          ((s == row && before == line) ||
           (mDrawnRows[size_t(s)].plain && double(s) * pitch >= ring &&
            double(s + 1) * pitch <= double(Height() - ring))))
        source = s;
      keptNumber = source >= 0 && before == line;
    }
    moves = moves || (source >= 0 && source != row);
    sources.push_back(source);
    keptNumbers.push_back(keptNumber);
  }
  if (!moves) {
    sources.clear();
    keptNumbers.clear();
  }
  return sources;
}

void CodeEditField::SetScrollbars(std::shared_ptr<platform::ScrollBar> horizontal,
                                  std::shared_ptr<platform::ScrollBar> vertical) {
  horizontalSB = std::move(horizontal);
  verticalSB = std::move(vertical);
}

void CodeEditField::CalculateMaxHorizontalSB() {
  if (!horizontalSB)
    return;
  int64_t total =
      int64_t(lastLongestLinePixels + double(LineNumOffset()) + double(RightScrollMargin));
  int64_t max = total - Width(), page = Width();
  if (max <= 0)
    max = page = 0;
  horizontalSB->SetEnabled(max > 0);
  horizontalSB->SetMaximum(int(max));
  horizontalSB->SetPageStep(int(page));
  horizontalSB->SetLineStep(8);
}

void CodeEditField::CalculateMaxVerticalSB() {
  if (!verticalSB)
    return;
  int64_t max = lines()->Count() - MaxVisibleLines();
  if (mEnablelinefoldings)
    max -= lines()->invisibleLines();
  verticalSB->SetMaximum(int(max));
  verticalSB->SetPageStep(int(MaxVisibleLines() - 1));
}

int64_t CodeEditField::visibleAndHiddenLines() {
  int64_t n = MaxVisibleLines();
  if (mEnablelinefoldings)
    n += lines()->invisibleLines();
  return n;
}

void CodeEditField::changeScrollValues(int64_t horizontal, int64_t vertical) {
  if (caretBlinker)
    caretBlinker->Reset();
  bool changed = false, needRedraw = false;
  // One axis: clamp, repaint everything only when the view really moved, tell the bar or ask
  // for the repaint, and raise the axis's event.
  auto axis = [&](int64_t wanted, int64_t &position, double limit,
                  const std::shared_ptr<platform::ScrollBar> &bar,
                  const std::function<void()> &event, bool sideways) {
    if (wanted == position)
      return;
    int64_t v = int64_t(std::max(std::min(double(wanted), limit), 0.0));
    bool copied = false;
    if (v != position && sideways) {
      InvalidateTextColumns();
    } else if (v != position && mKeyDamageDepth > 0 && !mEnablelinefoldings &&
               std::abs(v - position) < MaxVisibleLines()) {
      // A key scrolled the view by a few lines: the paint copies the rows still in view.
      mRowsMoved = copied = true;
      redrawThreadSafe();
    } else if (v != position) {
      InvalidateAllLines();
    }
    position = v;
    if (!bar)
      needRedraw = needRedraw || !copied;
    else
      bar->SetValue(int(v));
    changed = true;
    if (event)
      event();
  };
  axis(horizontal, mScrollPositionX,
       lastLongestLinePixels - double(Width()) + double(LineNumOffset()) +
           double(RightScrollMargin),
       horizontalSB, HorizontalScrollValueChanged, true);
  int64_t m = lines()->Count() - MaxVisibleLines();
  if (mEnablelinefoldings)
    m -= lines()->invisibleLines();
  axis(vertical, mscrollPosition, double(m), verticalSB, VerticalScrollValueChanged, false);
  if (changed && ScrollValuesChanged)
    ScrollValuesChanged();
  if (needRedraw)
    Redraw(false);
}

// ---- The caret

void CodeEditField::enableBlinker(bool enabled) {
  if (!caretBlinker)
    return;
  if (enabled && !mReadOnly) {
    caretBlinker->SetRunMode(platform::Timer::RunModes::Multiple);
    CaretState = true;
  } else {
    caretBlinker->SetRunMode(platform::Timer::RunModes::Off);
    CaretState = false;
  }
}

void CodeEditField::PaintCaret(int64_t position, platform::Graphics &g, int64_t textLeft) {
  if (!hasFocus && !DragSource)
    return;
  if (mSelLength > 0 && !DragTextSelection)
    return;
  CaretState = !CaretState;
  if (CaretState)
    return;
  double x = 0, y = 0;
  if (position == mCaretPos)
    XYAtCharPos(position, mCaretline, x, y);
  else
    XYAtCharPos(position, x, y);
  if (x < double(textLeft) || y < 0)
    return;
  g.SetDrawingColor(CaretColor());
  if (mThickInsertionPoint)
    g.SetPenSize(2);
  g.DrawLine(x - 1, y - 1, x - 1, y - TextHeight() + 1);
  g.SetPenSize(1);
}

// ---- The selection

void CodeEditField::changeSelection(int64_t start, int64_t length, bool flag) {
  if (start == mSelStart && length == mSelLength)
    return;
  const int64_t s0 = mSelStart, l0 = mSelLength;
  int64_t s = start, l = length;
  if (l < 0) {
    s = start + length;
    l = -length;
  }
  int64_t t = TextStorage()->Length();
  s = std::clamp<int64_t>(s, 0, t);
  if (s + l > t)
    l = t - s;
  auto table = lines();
  int64_t k = table->getLineNumberForOffset(s, 0);
  auto line = table->getLine(k);
  // Neither end stays on a line that a fold hides.
  if (mEnablelinefoldings) {
    bool moved = false;
    if (s != s0 && k != mCaretline && line && !line->visible()) {
      int64_t n = s > s0 ? table->nextVisibleLine(k) : table->previousVisibleLine(k);
      moved = true;
      if (auto shown = table->getLine(n)) {
        s = offsetForXPos(*shown, double(caretDesiredColumn()));
        k = n;
        line = shown;
        if (l > 0)
          l = s0 + l0 - s;
      }
    }
    if (!moved && l > 0 && l != l0) {
      int64_t e = table->getLineNumberForOffset(s + l, 0);
      if (auto end = table->getLine(e); end && !end->visible()) {
        int64_t n = l > l0 ? table->nextVisibleLine(e) : table->previousVisibleLine(e);
        if (auto shown = table->getLine(n))
          l = offsetForXPos(*shown, double(caretDesiredColumn())) - s;
      }
    }
  }
  // Never between the two characters of a CR LF.
  if (line && s > line->Offset() + line->Length() - line->delimiterLength()) {
    s = s > s0 ? line->Offset() + line->Length()
               : line->Offset() + line->Length() - line->delimiterLength();
    k = table->getLineNumberForOffset(s, 0);
    line = table->getLine(k);
  }
  // Never inside a placeholder: an empty caret stepping in selects it whole.
  std::shared_ptr<TextPlaceholder> selected;
  if (line && line->HasPlaceholders() && s != s0) {
    if (auto p = line->PlaceholderForOffset(s)) {
      int64_t pStart = line->Offset() + p->Offset(), pEnd = pStart + p->Length();
      if (l != 0) {
        if (s > s0) {
          s = pEnd;
          l += 1 - p->Length();
        } else {
          s = pStart;
          l += p->Length() - 1;
        }
      } else {
        s = pStart;
        l = p->Length();
        selected = p;
      }
    }
  } else if (s == s0 && l != l0) {
    auto endLine = table->getLine(table->getLineNumberForOffset(s + l, 0));
    if (endLine && endLine->HasPlaceholders())
      if (auto p = endLine->PlaceholderForOffset(s + l))
        l = l < l0 ? std::max<int64_t>(l - p->Length() + 1, 0) : l + p->Length() - 1;
  }
  l = std::clamp<int64_t>(l, 0, t - s);
  mSelStart = s;
  mSelLength = l;
  if (!(l != 0 && mCaretPos >= s && mCaretPos <= s + l)) {
    if (mCaretline != k) {
      // Both rows change: the gutter shows the caret's line in bold.
      InvalidateLine(mCaretline);
      InvalidateLine(k);
    }
    mCaretline = table->getLineNumberForOffset(s, 0);
    mCaretPos = s;
    // A run of edits under IgnoreRepaint (Replace All, undo) would lay out the caret's line
    // for every one of them: the caret is brought into view once, when the run ends.
    if (DeferringViewWork())
      mCaretViewPending = true;
    else
      ViewToCharPos(mCaretline, mCaretPos);
  }
  enableBlinker(l == 0 && hasFocus);
  if (!UndoMgr()->IsUndoing()) {
    if (SelChanged)
      SelChanged(k + 1, s - (line ? line->Offset() : 0), l);
    if (selected && line && PlaceholderSelected) {
      std::string label = TextStorage()->getText(line->Offset() + selected->textRange->Offset(),
                                                 selected->textRange->Length());
      PlaceholderSelected(label, k, line, selected, flag);
    }
  }
  if (DeferringViewWork())
    mSuggestionPending = true;
  else
    AutocompleteSelectionChanged();
}

void CodeEditField::SelectAll() {
  changeSelection(0, TextLength(), false);
}

// ---- Where the text stands

LinePaintSettings CodeEditField::PaintSettings() {
  LinePaintSettings s;
  s.face = EditorFontFace(mTextFont);
  s.size = double(mTextSize);
  s.displayInvisible = mDisplayInvisibleCharacters;
  s.defaultColor = TextColor();
  s.selectionFill =
      hasFocus ? TextSelectionColor() : EditFieldGlobals::DarkerColor(BackColor(), 30, true);
  return s;
}

double CodeEditField::XposForOffset(TextLine &line, int64_t offset) {
  int64_t index = lines()->getLineNumberForOffset(line.Offset(), 0);
  double w = mLinePainter->TextWidth(tmpPicture()->Graphics(), index, line, *TextStorage(),
                                     PaintSettings(), offset - line.Offset());
  return w + double(line.VisualIndent(mIndentVisually));
}

int64_t CodeEditField::offsetForXPos(TextLine &line, double x) {
  int64_t index = lines()->getLineNumberForOffset(line.Offset(), 0);
  double xx = std::max(0.0, x - double(line.VisualIndent(mIndentVisually)));
  int64_t f = mLinePainter->OffsetForX(tmpPicture()->Graphics(), index, line, *TextStorage(),
                                       PaintSettings(), xx, Dragging);
  return line.Offset() + std::min(f, line.Length() - line.delimiterLength());
}

uint64_t CodeEditField::LineLayoutsMade() const {
  return mLinePainter->LayoutsMade();
}

int64_t CodeEditField::LineNumAtCharPos(int64_t offset) {
  return lines()->getLineNumberForOffset(offset, 0);
}

void CodeEditField::XYAtCharPos(int64_t offset, int64_t lineIndex, double &x, double &y) {
  auto table = lines();
  auto line = table->getLine(lineIndex);
  if (!line)
    return;
  x = double(int64_t(double(mLeftMarginOffset + LineNumOffset() - mScrollPositionX) +
                     XposForOffset(*line, offset)));
  int64_t row = mEnablelinefoldings
                    ? table->getNumberOfVisibleLinesUpToLine(lineIndex) - mscrollPosition
                    : lineIndex - mscrollPosition;
  y = double(int64_t(TextHeight() * double(row)) + int64_t(TextHeight()));
}

void CodeEditField::XYAtCharPos(int64_t offset, double &x, double &y) {
  XYAtCharPos(offset, lines()->getLineNumberForOffset(offset, 0), x, y);
}

void CodeEditField::ViewToCharPos(int64_t lineIndex, int64_t offset) {
  int64_t vertical = mscrollPosition, horizontal = mScrollPositionX;
  if (lineIndex < mscrollPosition) {
    vertical = lineIndex;
  } else {
    int64_t c = visibleAndHiddenLines() - 1;
    if (c > 0 && mscrollPosition < lineIndex - c)
      vertical = lineIndex - c;
  }
  double x = 0, y = 0;
  XYAtCharPos(offset, lineIndex, x, y);
  if (x < double(LineNumOffset()) || x >= double(Width()))
    horizontal = mScrollPositionX + int64_t(x) - (Width() - RightScrollMargin);
  changeScrollValues(horizontal, vertical);
}
