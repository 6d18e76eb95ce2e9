// Painting: the text rows and the gutter go into a back buffer that keeps the pixels of lines
// not painted again; the buffer is copied to the control and the overlays (bracket oval, right
// margin, caret, the owner's drawing) are drawn over it fresh at every paint.
#include <algorithm>
#include <unordered_map>

#include "editor/control/CharSelectionManager.h"
#include "editor/control/CodeEditField.h"
#include "editor/control/LinePainter.h"
#include "editor/text/EditFieldGlobals.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/LinesLock.h"
#include "editor/text/TextLine.h"
#include "platform/gui/CachingBitmap.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/sys/Runtime.h"

using platform::Color;

namespace {

// Rows that move by the same distance, `count` of them from row `to` on, `by` rows; with their
// gutter rows or without.
struct RowRun {
  int64_t to, count, by;
  bool gutter;
};

// The runs of a plan (per row: the row it shows of the frame before, -1 for none; per row of
// gutterToo, whether its gutter row moves along) in an order in which no run takes pixels another
// has replaced already, when the rows keep their order: downwards from the bottom one up,
// upwards from the top one down.
std::vector<RowRun> RowRuns(const std::vector<int64_t> &sources,
                            const std::vector<bool> &gutterToo = {}) {
  std::vector<RowRun> runs;
  for (int64_t r = 0; r < int64_t(sources.size()); ++r) {
    const int64_t by = r - sources[size_t(r)];
    if (sources[size_t(r)] < 0 || by == 0)
      continue;
    const bool gutter = size_t(r) < gutterToo.size() && gutterToo[size_t(r)];
    if (!runs.empty() && runs.back().by == by && runs.back().gutter == gutter &&
        runs.back().to + runs.back().count == r)
      ++runs.back().count;
    else
      runs.push_back({r, 1, by, gutter});
  }
  std::stable_sort(runs.begin(), runs.end(), [](const RowRun &a, const RowRun &b) {
    return (a.by > 0) != (b.by > 0) ? a.by > 0 : a.by > 0 ? a.to > b.to : a.to < b.to;
  });
  return runs;
}

// Moves the rows of bitmap's columns left to left + width as the plan says, within the bitmap;
// false, with nothing moved, when a row would take pixels another has replaced already (rows
// out of their order) or the bitmap cannot move its pixels.
bool MoveRowsInPlace(platform::CachingBitmap &bitmap, const std::vector<int64_t> &sources,
                     double pitch, int left, int width) {
  for (int64_t r = 0, last = -1; r < int64_t(sources.size()); ++r)
    if (sources[size_t(r)] >= 0) {
      if (sources[size_t(r)] <= last)
        return false;
      last = sources[size_t(r)];
    }
  const std::vector<RowRun> runs = RowRuns(sources);
  auto rowTop = [&](int64_t r) { return std::min(bitmap.Height(), int(double(r) * pitch)); };
  for (size_t n = 0; n < runs.size(); ++n) {
    const int to = rowTop(runs[n].to), from = rowTop(runs[n].to - runs[n].by);
    // Every move is of one kind of bitmap: the first says for all.
    if (!bitmap.MoveArea(left, from, width, rowTop(runs[n].to + runs[n].count) - to, to - from) &&
        n == 0)
      return false;
  }
  return true;
}

} // namespace

void CodeEditField::Event_Paint(platform::Graphics &g) {
  drawContents(g);
}

std::shared_ptr<platform::Picture> CodeEditField::tmpPicture() {
  if (!sharedTmpPicture)
    sharedTmpPicture = std::make_shared<platform::Picture>(2, 2);
  platform::Graphics &g = sharedTmpPicture->Graphics();
  g.SetFontName(EditorFontFace(mTextFont));
  g.SetFontSize(double(mTextSize));
  g.SetBold(false);
  g.SetItalic(false);
  g.SetUnderline(false);
  return sharedTmpPicture;
}

std::shared_ptr<platform::Picture> CodeEditField::PaintToPicture() {
  return Canvas::PaintToPicture();
}

void CodeEditField::drawContents(platform::Graphics &g) {
  LinesLock lock(this);
  EditFieldGlobals::AppearanceHold appearance;
  updateIndentation();
  if (g.Height() <= 0 || g.Width() <= 0)
    return;
  ++mPaintCount;
  if (!mBackBuffer || mBackBuffer->Width() != g.Width() || mBackBuffer->Height() != g.Height() ||
      !mBackBuffer->Suits(g)) {
    // Layouts are made for one kind of surface (its font options): the window's and a
    // picture's would draw each other's glyphs slightly differently.
    if (mBackBuffer && !mBackBuffer->Suits(g))
      mLinePainter->Clear();
    mBackBuffer = std::make_shared<platform::CachingBitmap>(g, g.Width(), g.Height(), true);
    mPreviousFrame.reset();
    mBlankFrom = -1;
    mBackBufferMade = nullptr;
    CalculateMaxHorizontalSB();
    CalculateMaxVerticalSB();
    InvalidateAllLines();
  }
  int64_t textLeft = LineNumOffset();
  if (textLeft != mDrawnTextLeft || BackColor() != mBlankColour) {
    mBlankFrom = -1;
    mBlankColour = BackColor();
  }
  // Rows that moved with added or removed lines, or with the view scrolled by a key, are moved
  // within the back buffer, when the frame it holds was drawn with the same geometry;
  // otherwise everything is drawn again.
  const bool rowsMoved = mRowsMoved;
  mRowsMoved = false;
  const bool scrolled = mDrawnTop != mscrollPosition;
  if (rowsMoved && (fullRefresh || mEnablelinefoldings || mDisplaydirtylines ||
                    mDrawnBuffer != mBackBuffer.get() || mDrawnScrollX != mScrollPositionX ||
                    mDrawnTextLeft != textLeft)) {
    fullRefresh = true;
    mGutterCurrent = false;
  }
  platform::Graphics &buffer = mBackBuffer->Graphics();

  auto sel = std::make_shared<CharSelection>(-1, -1, -1, -1, TextSelectionColor());
  auto table = lines();
  if (mSelLength >= 1) {
    sel->SetOffset(mSelStart);
    sel->SetLength(mSelLength);
    sel->StartLine = table->getLineNumberForOffset(mSelStart, 0);
    sel->EndLine = table->getLineNumberForOffset(mSelStart + mSelLength, 0);
  }
  std::string face = EditorFontFace(mTextFont);
  buffer.SetFontSize(double(mTextSize));
  buffer.SetFontName(face);
  g.SetFontSize(double(mTextSize));
  g.SetFontName(face);
  // Each measure lays out a sample text: done again only for a new buffer or font.
  if (!mBackBufferMade || mSurfaceFace != face || mSurfaceSize != mTextSize) {
    mRowHeight = buffer.TextHeight();
    mSurfaceAscent = buffer.TextAscent();
    mBackBufferMade = mBackBuffer.get();
    mSurfaceFace = face;
    mSurfaceSize = mTextSize;
  }
  double surfaceHeight = mRowHeight;
  double ascent = mSurfaceAscent;
  double pitch = TextHeight();
  double rowLeft = double(LineNumOffset() + mLeftMarginOffset - mScrollPositionX);
  double bottom = surfaceHeight;
  if (mDisplayLineNumbers)
    PrepareGutter(g, buffer, rowsMoved);
  // A full refresh the gutter asked for draws every row, over whatever the buffer held.
  const bool reuse = rowsMoved && !fullRefresh;
  // Rows of the frame before that showed a layout, top to bottom: a line that moved is taken
  // from the first of them below the row the line before it came from, so that the rows keep
  // their order (and move in place) when lines were only added or removed.
  std::unordered_map<uint64_t, std::vector<size_t>> sourceRows;
  // Per row: the row of the frame before that it shows (moved or where it was), -1 when drawn.
  std::vector<int64_t> rowSources;
  int64_t lastSource = -1;
  auto sourceFor = [&](uint64_t serial) -> int64_t {
    auto found = sourceRows.find(serial);
    if (found == sourceRows.end())
      return -1;
    const std::vector<size_t> &rows = found->second;
    auto next = std::lower_bound(rows.begin(), rows.end(), size_t(lastSource + 1));
    return int64_t(next != rows.end() ? *next : rows.front());
  };
  auto copyRow = [&](size_t from, size_t to) {
    rowSources[to] = int64_t(from);
    lastSource = int64_t(from);
  };
  // Text rows drawn after every move, which may take pixels from where they go.
  struct RowPaint {
    int64_t line;
    std::shared_ptr<TextLine> text;
    double top, bottom;
    size_t row;
  };
  std::vector<RowPaint> rowPaints;
  auto paintRow = [&](const RowPaint &p) {
    PaintTextRow(buffer, p.line, *p.text, *sel, p.top, p.bottom,
                 p.bottom - (surfaceHeight - ascent), rowLeft);
    mPaintedLines.insert(p.line);
    DrawnRow &drawn = mDrawnRows[p.row];
    drawn.line = p.line;
    drawn.serial = mLinePainter->LastPaintedSerial();
    drawn.plain = RowIsPlain(p.line, *p.text);
    drawn.marked = mBookmarktable.count(p.line) || p.text->icon();
  };
  // Gutter rows: per row, the row of the frame before whose number it takes along (a line that
  // kept its number in a scrolled view), -1 for one drawn after the moves.
  std::vector<int64_t> gutterSources;
  std::vector<RowPaint> gutterPaints, movedGutters;
  // The rows as the frame before drew them, as the loop replaces mDrawnRows.
  std::vector<DrawnRow> drawnBefore;
  if (reuse) {
    drawnBefore = mDrawnRows;
    // A row cut off by the buffer's bottom edge has only part of its pixels.
    for (size_t r = 0; r < mDrawnRows.size(); ++r)
      if (mDrawnRows[r].plain && double(r + 1) * pitch <= double(mBackBuffer->Height()))
        sourceRows[mDrawnRows[r].serial].push_back(r);
  }
  const size_t rowsBefore = mDrawnRows.size();
  LinePaintSettings rowSettings = PaintSettings();

  int64_t first, last;
  if (mEnablelinefoldings) {
    first = table->getNumberOfLinesNeededToView(mscrollPosition);
    last = table->Count() - 1;
  } else {
    first = mscrollPosition;
    last = std::min(table->Count() - 1, mscrollPosition + MaxVisibleLines());
  }
  mPaintedLines.clear();
  int64_t visited = 0;
  size_t row = 0;
  for (int64_t i = first; i <= last; ++i) {
    ++visited;
    auto line = table->getLine(i);
    if (!line || !line->visible())
      continue;
    bool paint = mInvalidlines.count(i) || fullRefresh || sel->IsLineIndexInRange(i) ||
                 (previouslyDrawnSelection && previouslyDrawnSelection->IsLineIndexInRange(i));
    double top = bottom - surfaceHeight;
    if (row >= mDrawnRows.size())
      mDrawnRows.resize(row + 1);
    rowSources.push_back(int64_t(row));
    gutterSources.push_back(int64_t(row));
    DrawnRow &drawn = mDrawnRows[row];
    if (!paint && (reuse || mRecolouredLines.count(i))) {
      DrawnRow now;
      now.line = i;
      now.serial = mLinePainter->LayoutSerial(buffer, i, *line, *TextStorage(), rowSettings);
      now.plain = RowIsPlain(i, *line);
      now.marked = mBookmarktable.count(i) || line->icon();
      const int64_t from = reuse && now.plain ? sourceFor(now.serial) : -1;
      if (row < rowsBefore && drawn.line == i && drawn.serial == now.serial) {
        // Above the edit: the row shows this line already, under the same number.
        if (reuse)
          copyRow(row, row);
      } else if (from >= 0) {
        copyRow(size_t(from), row);
        // In a scrolled view a line that kept its number takes its gutter row along, and the
        // other rows have other numbers; otherwise the gutter stays, and a row that showed no
        // line before has no number yet.
        if (mDisplayLineNumbers && scrolled && drawnBefore[size_t(from)].line == i) {
          gutterSources[row] = from;
          movedGutters.push_back({i, line, top, bottom, row});
        } else if (mDisplayLineNumbers && (scrolled || drawnBefore[size_t(from)].marked ||
                                           now.marked || row >= rowsBefore)) {
          gutterSources[row] = -1;
          gutterPaints.push_back({i, line, top, bottom, row});
        }
      } else {
        paint = true;
      }
      if (!paint)
        drawn = now;
    }
    if (paint) {
      if (mDisplayLineNumbers && (!fullRefresh || !mGutterCurrent || mInvalidlines.count(i))) {
        gutterSources[row] = -1;
        gutterPaints.push_back({i, line, top, bottom, row});
      }
      rowSources[row] = -1;
      if (reuse) {
        // Laid out now all the same: the layouts of lines below are found by going down the
        // rows in order (a line takes the layout its old number had).
        mLinePainter->LayoutSerial(buffer, i, *line, *TextStorage(), rowSettings);
        rowPaints.push_back({i, line, top, bottom, row});
      } else {
        paintRow({i, line, top, bottom, row});
      }
    }
    ++row;
    bottom += pitch;
    if (bottom - surfaceHeight > double(buffer.Height()))
      break;
  }
  if (reuse)
    MoveBufferRows(g, rowSources, pitch, int(textLeft));
  if (!movedGutters.empty() &&
      !MoveRowsInPlace(*Gutter, gutterSources, pitch, 0, Gutter->Width()))
    gutterPaints.insert(gutterPaints.end(), movedGutters.begin(), movedGutters.end());
  for (const RowPaint &p : gutterPaints)
    PaintGutterRow(p.line, *p.text, p.top, p.bottom, surfaceHeight);
  for (const RowPaint &p : rowPaints)
    paintRow(p);
  mLinePainter->KeepNear(first, first + visited);
  PrepareNeighbours(first, visited);
  VisibleLineRange()->SetOffset(first);
  VisibleLineRange()->SetLength(visited);

  bottom -= surfaceHeight;
  if (double(buffer.Height()) > bottom) {
    // The frame's border is drawn over the blank too: it is filled again whole then.
    double blankFrom = double(buffer.Height());
    if (!fullRefresh && !mDrawFrame && mBlankFrom >= 0)
      blankFrom = std::min(blankFrom, mBlankFrom);
    if (blankFrom > bottom) {
      buffer.SetDrawingColor(BackColor());
      buffer.FillRectangle(double(textLeft), bottom, double(buffer.Width() - textLeft),
                           blankFrom - bottom);
    }
    // Rows left without a line by lines removed lose their numbers too.
    if (reuse && mDisplayLineNumbers && row < rowsBefore)
      FillGutter(bottom, double(buffer.Height()) - bottom);
  }
  mBlankFrom = bottom;
  mDrawnLineCount = table->Count();
  mDrawnRows.resize(row);
  mDrawnBuffer = mBackBuffer.get();
  mDrawnTop = mscrollPosition;
  mDrawnScrollX = mScrollPositionX;
  mDrawnTextLeft = textLeft;
  mDrawnCaretLine = mCaretline;
  mInvalidlines.clear();
  mRecolouredLines.clear();
  fullRefresh = false;
  mGutterCurrent = false;
  previouslyDrawnSelection = sel;
  if (MatchingBlockHighlight) {
    InvalidateLine(MatchingBlockHighlight->StartLine);
    MatchingBlockHighlight.reset();
  }
  if (mDisplayLineNumbers && Gutter)
    Gutter->DrawInto(buffer, 0, 0, Gutter->Width(), Gutter->Height());
  if (mDrawFrame) {
    buffer.SetDrawingColor(BorderColor());
    buffer.DrawRectangle(0, 0, buffer.Width(), buffer.Height());
  }
  MoveShownRows(rowSources, pitch, int(textLeft), scrolled);
  mBackBuffer->DrawInto(g, 0, 0, g.Width(), g.Height());
  mOverlayDrawn = false;
  if (blockBeginPosX >= 0) {
    if (HighlightMatchingBrackets) {
      mOverlayDrawn = true;
      double h = g.TextHeight();
      g.SetPenSize(2);
      g.SetDrawingColor(EditFieldGlobals::AdjustColorForDarkMode(Color(0x44, 0x44, 0xFF)));
      g.DrawOval(blockBeginPosX - 2 - g.TextWidth("(") / 2, blockBeginPosY - h - 1, h + 4, h + 4);
      g.SetPenSize(1);
    }
    blockBeginPosX = blockBeginPosY = -1;
  }
  if (mDisplayrightmarginmarker && RightMarginAtPixel() >= 1)
    if (auto marker = RightMarginLineImage())
      g.DrawPicture(
          *marker,
          double(RightMarginAtPixel() + mLeftMarginOffset + LineNumOffset() - mScrollPositionX), 0,
          1, g.Height(), 0, 0, 1, 1);
  PaintCaret(DragSource ? DragTextPos : mCaretPos, g, textLeft);
  if (PaintOver)
    PaintOver(g, int(textLeft));
  mRedrawEverything = false;
  mRedrawCaret = false;
}

void CodeEditField::MoveShownRows(const std::vector<int64_t> &sources, double pitch, int textLeft,
                                  bool scrolled) {
  std::vector<int64_t> plan;
  std::swap(plan, mShownSources);
  if (plan.empty())
    return;
  auto rowTop = [&](int64_t r) { return std::min(Height(), int(double(r) * pitch)); };
  // The gutter rows move along only in a scrolled view, where they keep their numbers.
  const std::vector<RowRun> runs =
      RowRuns(plan, scrolled ? mShownGutters : std::vector<bool>{});
  std::vector<bool> moved;
  for (const RowRun &run : runs) {
    const int to = rowTop(run.to), from = rowTop(run.to - run.by);
    const int left = run.gutter ? 0 : textLeft;
    moved.push_back(
        MoveShownPixels(left, from, Width() - left, rowTop(run.to + run.count) - to, to - from));
  }
  // Rows that the window would not show as the buffer has them now are drawn by the next frame.
  for (size_t r = 0; r < sources.size(); ++r) {
    const int64_t k = int64_t(r);
    int64_t shown = k; // what the window shows there after the moves
    for (size_t n = 0; n < runs.size(); ++n)
      if (moved[n] && k >= runs[n].to && k < runs[n].to + runs[n].count)
        shown = k - runs[n].by;
    if (sources[r] == shown)
      continue;
    const int top = rowTop(k), bottom = rowTop(k + 1);
    if (bottom > top && !AreaPainted(textLeft, top, Width() - textLeft, bottom - top))
      Invalidate(0, top, Width(), bottom - top);
  }
}

void CodeEditField::MoveBufferRows(platform::Graphics &target,
                                   const std::vector<int64_t> &sources, double pitch,
                                   int textLeft) {
  const int height = mBackBuffer->Height(), w = mBackBuffer->Width() - textLeft;
  auto rowTop = [&](int64_t r) { return std::min(height, int(double(r) * pitch)); };
  // Rows that kept their order (lines only added or removed, the view scrolled) move within
  // the buffer; a row taken from above one taken from below needs the frame before whole.
  if (MoveRowsInPlace(*mBackBuffer, sources, pitch, textLeft, w))
    return;
  const std::vector<RowRun> runs = RowRuns(sources);
  if (!mPreviousFrame || mPreviousFrame->Width() != mBackBuffer->Width() ||
      mPreviousFrame->Height() != height || !mPreviousFrame->Suits(target))
    mPreviousFrame = std::make_shared<platform::CachingBitmap>(target, mBackBuffer->Width(),
                                                               height, true);
  mPreviousFrame->CopyArea(*mBackBuffer, textLeft, 0, w, height, textLeft, 0);
  for (const RowRun &run : runs) {
    const int to = rowTop(run.to), from = rowTop(run.to - run.by);
    mBackBuffer->CopyArea(*mPreviousFrame, textLeft, from, w, rowTop(run.to + run.count) - to,
                          textLeft, to);
  }
}

bool CodeEditField::AreaPainted(int x, int y, int w, int h) const {
  // The areas do not overlap (they come from a region).
  int covered = 0;
  for (const platform::Rect &r : mPaintAreas)
    if (r.Left <= x && r.Right() >= x + w)
      covered += std::max(0, std::min(y + h, r.Top + r.Height) - std::max(y, r.Top));
  return covered >= h;
}

void CodeEditField::PaintTextRow(platform::Graphics &g, int64_t i, TextLine &line,
                                 const CharSelection &sel, double top, double, double baseline,
                                 double textLeft) {
  double h = TextHeight();
  double lno = double(LineNumOffset());
  Color back = BackColor();
  Color rowColor = back;
  if (!UseBackgroundColorForLine || !UseBackgroundColorForLine(i, rowColor))
    rowColor = back;
  g.SetDrawingColor(rowColor);
  g.FillRectangle(lno, top, double(g.Width()) - lno, h);

  auto ranges = HighlightedRanges()->SelectionsForLine(i);
  line.AppendHighlightedWords(ranges, i);
  ranges.push_back(std::make_shared<CharSelection>(sel));
  if (MatchingBlockHighlight)
    ranges.push_back(MatchingBlockHighlight);
  for (const auto &r : ranges) {
    if (!r->IsLineIndexInRange(i))
      continue;
    g.SetDrawingColor(!hasFocus && r->LosesFocus ? EditFieldGlobals::DarkerColor(back, 30, true)
                                                 : r->SelectionColor);
    double x = 0, y = 0;
    if (r->StartLine < i && i < r->EndLine) {
      g.FillRectangle(lno, top, double(g.Width()) - double(line.VisualIndent(mIndentVisually)), h);
    } else if (r->StartLine == i && r->EndLine != i) {
      XYAtCharPos(r->Offset(), i, x, y);
      if (r->Rounded)
        g.FillRoundRectangle(x, top, double(g.Width()) - x + 10, h, 8, 8);
      else
        g.FillRectangle(x, top, double(g.Width()) - x, h);
    } else if (r->StartLine == i && r->EndLine == i) {
      double x2 = 0;
      XYAtCharPos(r->Offset(), i, x, y);
      XYAtCharPos(r->Offset() + r->Length(), i, x2, y);
      if (r->Rounded)
        g.FillRoundRectangle(x, top, x2 - x, h, 8, 8);
      else
        g.FillRectangle(x, top, x2 - x, h);
    } else if (r->EndLine == i) {
      XYAtCharPos(r->Offset() + r->Length(), i, x, y);
      if (r->Rounded)
        g.FillRoundRectangle(lno - 10, top, x - lno + 10, h, 8, 8);
      else
        g.FillRectangle(lno, top, x - lno, h);
    }
  }
  int ix = int(lno), iy = int(top), iw = int(double(g.Width()) - lno - 1), ih = int(h);
  if (PaintBelowLine)
    PaintBelowLine(i, g, ix, iy, iw, ih);
  LinePaintSettings settings = PaintSettings();
  double rowHeight = mRowHeight;
  double width = mLinePainter->Paint(g, i, line, *TextStorage(), textLeft, baseline, rowHeight,
                                     settings, mSelStart, mSelLength, mIndentVisually);
  if (PaintAboveLine)
    PaintAboveLine(i, g, ix, iy, iw, ih);
  if (line.folded()) {
    auto table = lines();
    int64_t endIndex = table->nextBlockEndLine(i, false);
    if (auto endLine = table->getLine(endIndex)) {
      endLine->Italic = true;
      LinePaintSettings tail = settings;
      tail.displayInvisible = false;
      tail.paintLeadingBlanks = false;
      auto trail = EditFieldGlobals::BlockFoldedTrailImage();
      double x = textLeft + width + (trail ? trail->Width() : 0) + 6;
      mLinePainter->Paint(g, endIndex, *endLine, *TextStorage(), x, baseline, rowHeight, tail,
                          mSelStart, mSelLength, mIndentVisually);
      endLine->Italic = false;
    }
  }
  if (mSelLength == 0 && mCaretline == i && !trailingSuggestion.empty()) {
    g.SetDrawingColor(EditFieldGlobals::AdjustColorForDarkMode(Color(0xAA, 0xAA, 0xAA)));
    g.DrawText(trailingSuggestion, AutocompleteSuggestionInsertionX, baseline);
  }
}

void CodeEditField::PrepareGutter(platform::Graphics &target, platform::Graphics &buffer,
                                  bool rowsMoved) {
  int64_t lno = LineNumOffset();
  if (lno <= 0)
    return;
  if (!Gutter || Gutter->Height() != buffer.Height() || Gutter->Width() != lno ||
      !Gutter->Suits(target)) {
    Gutter = std::make_shared<platform::CachingBitmap>(target, int(lno), buffer.Height(), true);
    Gutter->Graphics().SetFontName(EditorFontFace(mLinenumberstextfont));
    Gutter->Graphics().SetFontSize(double(mLinenumberstextsize));
    mGutterAscent = Gutter->Graphics().TextAscent();
    fullRefresh = true;
    mGutterCurrent = false;
  }
  // Rows scrolled by a key move with their numbers; the paint draws the others.
  if ((fullRefresh && !mGutterCurrent) ||
      (mscrollPosition != lastDrawnTopLine && (!rowsMoved || fullRefresh)))
    FillGutter(0, double(buffer.Height()));
  lastDrawnTopLine = mscrollPosition;
}

void CodeEditField::FillGutter(double top, double height) {
  int64_t lno = LineNumOffset();
  if (!Gutter || lno <= 0)
    return;
  platform::Graphics &gg = Gutter->Graphics();
  double fo = 0;
  if (mEnablelinefoldings)
    if (auto marker = BlockStartImage())
      fo = marker->Width() + 2;
  gg.SetDrawingColor(EditFieldGlobals::LighterColor(GutterBackgroundColor(), 10, true));
  gg.FillRectangle(double(lno) - fo, top, fo, height);
  gg.SetDrawingColor(GutterBackgroundColor());
  gg.FillRectangle(0, top, double(lno) - fo, height);
  gg.SetDrawingColor(GutterSeparationLineColor());
  gg.DrawLine(double(lno - 1), top, double(lno - 1), top + height);
}

bool CodeEditField::RowIsPlain(int64_t i, TextLine &line) {
  if (i == mCaretline || line.folded() ||
      (MatchingBlockHighlight && MatchingBlockHighlight->IsLineIndexInRange(i)))
    return false;
  Color rowColor = BackColor();
  if (UseBackgroundColorForLine && UseBackgroundColorForLine(i, rowColor))
    return false;
  return HighlightedRanges()->SelectionsForLine(i).empty();
}

void CodeEditField::PaintGutterRow(int64_t i, TextLine &line, double top, double bottom,
                                   double surfaceHeight) {
  if (!Gutter)
    return;
  platform::Graphics &g = Gutter->Graphics();
  double lno = double(LineNumOffset());
  double h = TextHeight();
  double fo = 0;
  if (mEnablelinefoldings)
    if (auto marker = BlockStartImage())
      fo = marker->Width() + 2;
  Color stripColor = EditFieldGlobals::LighterColor(GutterBackgroundColor(), 10, true);
  if (mEnablelinefoldings) {
    g.SetDrawingColor(stripColor);
    g.FillRectangle(lno - fo - 1, top, fo, h);
  }
  if (i == mCaretline) {
    g.SetDrawingColor(EditFieldGlobals::DarkerColor(GutterBackgroundColor(), 20, true));
    g.SetBold(true);
  } else {
    g.SetDrawingColor(GutterBackgroundColor());
  }
  g.FillRectangle(0, top, lno - fo - 1, h);
  if (mDisplaydirtylines && line.isDirty()) {
    g.SetDrawingColor(DirtyLinesColor());
    g.FillRectangle(lno - 4, top, 3, h);
  }
  if (mBookmarktable.count(i)) {
    std::shared_ptr<platform::Picture> pic;
    if (UseBookmarkIconForLine)
      pic = UseBookmarkIconForLine(i);
    if (!pic)
      pic = BookmarkImage();
    if (pic)
      g.DrawPicture(*pic, 0, top + (surfaceHeight - pic->Height()) / 2);
  }
  if (auto icon = line.icon()) {
    g.DrawPicture(*icon, lno - icon->Width() - fo - 2, top + (surfaceHeight - icon->Height()) / 2);
  } else {
    mLinePainter->DrawLabel(g, std::to_string(i + 1), lno - 2 - fo,
                            bottom - (h - mGutterAscent) / 2, LineNumbersColor(), g.Bold());
  }
  if (mEnablelinefoldings) {
    std::shared_ptr<platform::Picture> marker;
    if (line.isBlockStart())
      marker = line.folded() ? BlockFoldedImage() : BlockStartImage();
    else if (line.isBlockEnd())
      marker = BlockEndImage();
    if (marker)
      g.DrawPicture(*marker, lno - marker->Width() - 2,
                    (bottom - h) + (h - marker->Height()) / 2 + 1);
  }
  g.SetBold(false);
}

void CodeEditField::PrepareNeighbours(int64_t first, int64_t count) {
  mNeighbours.clear();
  int64_t total = lines()->Count();
  // Taken from the back: the page below first, then the page above.
  for (int64_t i = std::max<int64_t>(0, first - count); i < first; ++i)
    mNeighbours.push_back(i);
  for (int64_t i = std::min(total, first + 2 * count) - 1; i >= first + count; --i)
    mNeighbours.push_back(i);
  if (mNeighbours.empty() || mNeighbourSource)
    return;
  std::weak_ptr<CodeEditField> weak = Self();
  mNeighbourSource = platform::Runtime::IdleAdd(
      [weak] {
        auto self = weak.lock();
        return self && self->PrepareSomeNeighbours();
      },
      platform::Runtime::PriorityDefaultIdle);
}

bool CodeEditField::PrepareSomeNeighbours() {
  if (mWindowIsClosing || !mLines || mNeighbours.empty()) {
    mNeighbourSource = 0;
    return false;
  }
  LinesLock lock(this);
  EditFieldGlobals::AppearanceHold appearance;
  auto table = lines();
  LinePaintSettings settings = PaintSettings();
  platform::Graphics &g = tmpPicture()->Graphics();
  // A few lines a turn, so that input is never kept waiting.
  for (int k = 0; k < 4 && !mNeighbours.empty(); ++k) {
    int64_t i = mNeighbours.back();
    mNeighbours.pop_back();
    if (TextLine *line = table->lineObject(i))
      if (line->visible())
        mLinePainter->TextWidth(g, i, *line, *TextStorage(), settings, -1);
  }
  if (mNeighbours.empty())
    mNeighbourSource = 0;
  return !mNeighbours.empty();
}
