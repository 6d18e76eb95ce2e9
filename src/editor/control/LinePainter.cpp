/*
 * Draws, measures and hit-tests lines of text through layouts kept by line number. On the screen
 * paths (Paint, TextWidth, OffsetForX, LayoutSerial) EntryFor supplies the layout: it compares the
 * kept entry with the line's cells, runs, look and settings and makes a new one when something
 * differs, so callers need not report edits. An entry also holds byteAt, which ties the line's
 * cells to bytes of the displayed text, and the boxes of its placeholders; positions go from cell
 * to byte to x and back through these. DrawLabel keeps its own cache of single characters, and
 * PrinterPaint works without a cache, run by run.
 */
#include "editor/control/LinePainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/text/EditFieldGlobals.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/TextLine.h"
#include "editor/text/Utf8Cells.h"
#include "platform/gui/Appearance.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Picture.h"
#include "platform/gui/TextLayout.h"

namespace {
using platform::Color;

// Compares the values a layout is made from. A placeholder's text is not among them; SameRunsAs
// compares that through the labels.
bool SameRuns(const std::vector<TextRun> &a, const std::vector<TextRun> &b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const TextRun &x = a[i], &y = b[i];
    if (x.Offset != y.Offset || x.Length != y.Length || x.TextColor != y.TextColor ||
        x.BackgroundColor != y.BackgroundColor || x.Type != y.Type || x.Bold != y.Bold ||
        x.Italic != y.Italic || x.Underline != y.Underline)
      return false;
  }
  return true;
}

// The placeholder's range counts from the start of its line, so the line's offset is added to
// reach the text in the buffer. No placeholder or no range gives an empty label.
std::string PlaceholderLabel(TextLine &line, const GapBuffer &buffer, const TextPlaceholder *p) {
  if (!p || !p->textRange)
    return std::string();
  return buffer.getText(line.Offset() + p->textRange->Offset(), p->textRange->Length());
}

// The label of a compact run: its placeholder's text, empty for other runs.
std::string CompactLabel(TextLine &line, const GapBuffer &buffer, const TextRun &r) {
  // A negative or too large index means that the run has no placeholder.
  int32_t k = r.Object();
  return k >= 0 && size_t(k) < line.placeholders.size()
             ? PlaceholderLabel(line, buffer, line.placeholders[size_t(k)].get())
             : std::string();
}

// The line's runs as plain values, with the labels of its placeholders.
void ReadRuns(TextLine &line, const GapBuffer &buffer, std::vector<TextRun> &runs,
              std::vector<std::string> &labels) {
  // runs and labels stay parallel: labels[i] belongs to runs[i], and a run without a placeholder
  // gets an empty label. Later code indexes both with one number.
  runs.clear();
  labels.clear();
  if (const auto *compact = line.words.Runs()) {
    runs = *compact;
    for (const TextRun &r : runs)
      labels.push_back(CompactLabel(line, buffer, r));
    return;
  }
  for (const auto &w : line.words) {
    TextRun r;
    r.Offset = uint32_t(w->Offset());
    r.Length = uint32_t(w->Length());
    r.TextColor = w->TextColor.ToInteger();
    // 0 stands for no background.
    r.BackgroundColor = w->HasBackgroundColor ? w->BackgroundColor.ToInteger() : 0;
    r.Type = uint8_t(w->Type);
    r.Bold = w->Bold;
    r.Italic = w->Italic;
    r.Underline = w->Underline;
    runs.push_back(r);
    labels.push_back(
        w->Type == kSegmentPlaceholder
            ? PlaceholderLabel(line, buffer, dynamic_cast<const TextPlaceholder *>(w.get()))
            : std::string());
  }
}

// Whether a layout was made from the line's runs as they stand. Compact runs are compared where
// the line keeps them: copying a long line's runs to compare them cost most of a click on it.
bool SameRunsAs(const std::vector<TextRun> &runs, const std::vector<std::string> &labels,
                TextLine &line, const GapBuffer &buffer) {
  const auto *compact = line.words.Runs();
  if (!compact) {
    // Kept between calls so that comparing a line held as word objects reuses the vectors'
    // storage; ReadRuns empties them first.
    thread_local std::vector<TextRun> now;
    thread_local std::vector<std::string> nowLabels;
    ReadRuns(line, buffer, now, nowLabels);
    return SameRuns(runs, now) && labels == nowLabels;
  }
  if (!SameRuns(runs, *compact) || labels.size() != compact->size())
    return false;
  for (size_t i = 0; i < compact->size(); ++i) {
    const int32_t k = (*compact)[i].Object();
    // A run without a placeholder needs no label built: it matches when the kept label is empty.
    // The others have their text read from the buffer again, which catches a label edited while
    // the runs stayed equal.
    if (k < 0 || size_t(k) >= line.placeholders.size()
            ? !labels[i].empty()
            : CompactLabel(line, buffer, (*compact)[i]) != labels[i])
      return false;
  }
  return true;
}

// Whether cells are the text's length cells from offset, read where the text keeps them.
bool SameCells(const std::u32string &cells, const GapBuffer &buffer, int64_t offset,
               int64_t length) {
  // An empty line matches an entry that has no cells.
  if (length < 1 || buffer.Length() == 0)
    return cells.empty();
  if (offset < 0 || offset > buffer.Length())
    return false;
  // A range reaching past the end of the text is cut there: offset 8 and length 5 in a text of 10
  // compare 2 cells.
  length = std::min(length, buffer.Length() - offset);
  if (int64_t(cells.size()) != length)
    return false;
  const char32_t *at = cells.data();
  bool same = true;
  // The text may come in more than one piece, so at advances by each piece's length to where the
  // next must match. The walk runs to its end after a mismatch, but compares nothing further.
  buffer.forEachPiece(offset, length, [&](const char32_t *piece, int64_t n) {
    if (same && std::memcmp(piece, at, size_t(n) * sizeof(char32_t)) != 0)
      same = false;
    at += n;
  });
  return same;
}

// Compact lines find the placeholder through the run's own index, lines of word objects through
// runIndex, which must therefore be the run's position in the line. Without a placeholder the
// default fill is used.
Color PlaceholderFill(TextLine &line, const TextRun &r, size_t runIndex) {
  if (const auto *compact = line.words.Runs()) {
    (void)compact;
    int32_t k = r.Object();
    if (k >= 0 && size_t(k) < line.placeholders.size())
      return line.placeholders[size_t(k)]->placeholderBackgroundColor;
  } else if (runIndex < line.words.size()) {
    if (auto *p = dynamic_cast<const TextPlaceholder *>(line.words[runIndex].get()))
      return p->placeholderBackgroundColor;
  }
  return TextPlaceholder::DefaultBackground;
}
} // namespace

LinePainter::LinePainter() = default;
LinePainter::~LinePainter() = default;

// The count of layouts made is not reset, so a serial given out before is not given out again
// afterwards.
void LinePainter::Clear() {
  mLines.clear();
  mDisplaced.clear();
  mLabels.clear();
}

void LinePainter::KeepNear(int64_t first, int64_t last) {
  constexpr int64_t kMargin = 256;
  if (int64_t(mLines.size()) <= 2 * (last - first + 1) + 2 * kMargin)
    return;
  for (auto it = mLines.begin(); it != mLines.end();)
    it = it->first < first - kMargin || it->first > last + kMargin ? mLines.erase(it)
                                                                   : std::next(it);
}

// Draws text so that it ends at right, taking its characters from last to first, and returns the
// width used. y is the baseline, as in Paint.
double LinePainter::DrawLabel(platform::Graphics &g, const std::string &text, double right,
                              double y, platform::Color color, bool bold) {
  // One layout per character and look, not per label: the numbers of a long file would need a
  // layout each, and the rows scrolled in make new ones at every page. The key is built for
  // every character of every row of every paint, so it goes in as bytes.
  thread_local std::string key;
  double size = g.FontSize();
  uint32_t rgba = color.ToInteger();
  double x = right;
  for (size_t end = text.size(); end > 0;) {
    size_t start = end - 1;
    // Steps back over UTF-8 continuation bytes (binary 10xxxxxx) to the character's first byte, so
    // that a character of several bytes is not split.
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
      --start;
    key.assign(text, start, end - start);
    // What shapes or colours the layout has to be in the key, the colour too, because a layout
    // carries its colour with it.
    key += bold ? '\x01' : '\x02';
    key.append(reinterpret_cast<const char *>(&size), sizeof size);
    key.append(reinterpret_cast<const char *>(&rgba), sizeof rgba);
    key += g.FontName();
    auto &layout = mLabels[key];
    if (!layout) {
      platform::TextLayout::Style st;
      st.End = end - start;
      st.TextColor = color;
      st.Bold = bold;
      layout = std::make_unique<platform::TextLayout>(g, text.substr(start, end - start),
                                                      std::vector{st});
    }
    x -= layout->Width();
    layout->Draw(g, x, y);
    end = start;
  }
  return right - x;
}

// Returns the entry for line under index, up to date. In order it tries the entry already there,
// one displaced a moment ago, the one under the next number, and last a new layout. The reference
// points into mLines, so it must not be used after Clear or KeepNear.
LinePainter::Entry &LinePainter::EntryFor(platform::Graphics &g, int64_t index, TextLine &line,
                                          const GapBuffer &buffer, const Settings &s) {
  // A line with text but no words has not been split yet; without this it would be laid out as
  // empty.
  if (line.words.empty() && line.Length() >= 1)
    line.ParseLine(buffer, s.defaultColor);
  bool dark = EditFieldGlobals::IsDarkMode();
  uint32_t mark =
      EditFieldGlobals::DarkerColor(EditFieldGlobals::SystemHighlightColor(), 50, true).ToInteger();
  // Whatever the layout depends on is compared here and stored further down. A new input has to be
  // added in both places, or an old layout goes on being shown after that input changes. A missing
  // layout, as in an entry just created or emptied, is not current.
  auto current = [&](const Entry &e) {
    return e.layout && SameCells(e.cells, buffer, line.Offset(), line.Length()) &&
           SameRunsAs(e.runs, e.labels, line, buffer) && e.face == s.face && e.size == s.size &&
           e.displayInvisible == s.displayInvisible && e.leadingBlanks == s.paintLeadingBlanks &&
           e.highlighted == line.highlighted && e.dark == dark && e.bold == line.Bold &&
           e.italic == line.Italic && e.underline == line.Underline &&
           e.defaultColor == s.defaultColor.ToInteger() && e.markColor == mark &&
           e.tab == line.TABCHAR;
  };
  Entry &e = mLines[index];
  if (current(e))
    return e;
  // A line end typed or removed moves every line below to another number: the layout the line
  // had under its old number is taken over, not made again. Going down a page, a line finds it
  // among the layouts just replaced (lines moved down) or under the next number (moved up).
  Entry found;
  if (auto k = std::find_if(mDisplaced.begin(), mDisplaced.end(), current); k != mDisplaced.end()) {
    found = std::move(*k);
    mDisplaced.erase(k);
  } else if (auto next = mLines.find(index + 1); next != mLines.end() && current(next->second)) {
    found = std::move(next->second);
    next->second = Entry();
  }
  // The match was taken out before this, so dropping the oldest displaced entry to make room
  // cannot lose it.
  if (e.layout) {
    // Four displaced entries are enough for lines moved down by up to four, when painted from the
    // top downwards.
    if (mDisplaced.size() >= 4)
      mDisplaced.erase(mDisplaced.begin());
    mDisplaced.push_back(std::move(e));
    e = Entry();
  }
  // The serial comes along with the layout, so LayoutSerial answers the same for a moved line as
  // it did under its old number.
  if (found.layout) {
    e = std::move(found);
    return e;
  }

  e.cells = buffer.getCells(line.Offset(), line.Length());
  ReadRuns(line, buffer, e.runs, e.labels);
  e.face = s.face;
  e.size = s.size;
  e.displayInvisible = s.displayInvisible;
  e.leadingBlanks = s.paintLeadingBlanks;
  e.highlighted = line.highlighted;
  e.dark = dark;
  e.bold = line.Bold;
  e.italic = line.Italic;
  e.underline = line.Underline;
  e.defaultColor = s.defaultColor.ToInteger();
  e.markColor = mark;
  e.tab = line.TABCHAR;

  std::string text;
  std::vector<platform::TextLayout::Style> styles;
  std::vector<std::pair<size_t, size_t>> boxBytes; // placeholder runs' display bytes
  // For each cell the byte in the displayed text where it begins, and one more for the end of the
  // line. Cells and bytes differ because tabs, marks, labels and non-ASCII characters take other
  // lengths.
  e.byteAt.assign(e.cells.size() + 1, 0);
  e.boxes.clear();
  // met turns true at the first run that is not blank; covered is the cell up to which byteAt has
  // been filled.
  bool met = false;
  int64_t covered = 0;
  for (size_t ri = 0; ri < e.runs.size(); ++ri) {
    const TextRun &r = e.runs[ri];
    // Runs are cut to the cells there are: with 5 cells, a run at 3 of length 4 covers cells 3 and
    // 4. The sum is made in 64 bits so that it cannot wrap.
    int64_t from = std::min<int64_t>(r.Offset, int64_t(e.cells.size()));
    int64_t to = std::min<int64_t>(int64_t(r.Offset) + r.Length, int64_t(e.cells.size()));
    // Cells that no run covers show nothing and share the position of what follows.
    for (int64_t k = covered; k < from; ++k)
      e.byteAt[size_t(k)] = text.size();
    size_t start = text.size();
    Color color = Color::FromInteger(mark);
    bool blank = r.Type == kSegmentSpace || r.Type == kSegmentTab || r.Type == kSegmentLineEnd;
    // Leading blanks that are not to be painted take no bytes: four leading spaces all map to byte
    // 0, and so does the first letter. The caller can shift the line with indentVisually instead.
    if (blank && !s.paintLeadingBlanks && !met) {
      for (int64_t k = from; k < to; ++k)
        e.byteAt[size_t(k)] = start;
      covered = to;
      continue;
    }
    if (r.Type == kSegmentSpace) {
      // The visible mark is two bytes in UTF-8, so two spaces at the start map to bytes 0 and 2
      // with marks, and to 0 and 1 without.
      for (int64_t k = from; k < to; ++k) {
        e.byteAt[size_t(k)] = text.size();
        text += s.displayInvisible ? "\u00B7" : " ";
      }
    } else if (r.Type == kSegmentTab) {
      for (int64_t k = from; k < to; ++k) {
        e.byteAt[size_t(k)] = text.size();
        text += line.TABCHAR.empty() ? std::string(" ") : line.TABCHAR;
      }
    } else if (r.Type == kSegmentLineEnd) {
      // The position is taken before the mark is added, so the end of the line's text lies to the
      // left of the mark.
      for (int64_t k = from; k < to; ++k)
        e.byteAt[size_t(k)] = text.size();
      if (s.displayInvisible)
        text += "\u00B6";
    } else {
      met = true;
      color = line.highlighted
                  ? EditFieldGlobals::AdjustColorForDarkMode(Color::FromInteger(r.TextColor))
                  : s.defaultColor;
      if (r.Type == kSegmentPlaceholder) {
        // A placeholder is shown by its label, not by its cells. Its first cell maps to the left
        // edge, the others to just after the first padding space: with cells 4 to 8 starting at
        // byte 10, cell 4 maps to 10 and cells 5 to 8 to 11. The values still do not fall, which
        // the search in OffsetForX needs.
        for (int64_t k = from; k < to; ++k)
          e.byteAt[size_t(k)] = k == from ? start : start + 1;
        text += "  " + e.labels[ri] + "  ";
        // The edges in pixels are not known until the layout exists, so the bytes are noted here
        // and turned into x positions at the end.
        boxBytes.push_back({start, text.size()});
        const Color fill = PlaceholderFill(line, r, ri);
        e.boxes.push_back({0, 0, from, to, fill});
        // The box keeps its own fill in either appearance; the editor's text colour for the
        // dark one can be as pale as that fill.
        color = platform::ReadableTextColor(color, fill);
      } else {
        for (int64_t k = from; k < to; ++k) {
          e.byteAt[size_t(k)] = text.size();
          char32_t c = e.cells[size_t(k)];
          if (c == 1)
            text += "\u2400";
          else
            utf8cells::Append(text, c);
        }
      }
    }
    covered = std::max(covered, to);
    platform::TextLayout::Style st;
    st.Start = start;
    st.End = text.size();
    st.TextColor = color;
    st.Bold = r.Bold || line.Bold;
    st.Italic = r.Italic || line.Italic;
    st.Underline = r.Underline || line.Underline;
    // Fewer style changes lay out faster: a blank that shows no mark joins the style before it
    // (it draws nothing, and its width does not depend on the colour), and equal styles merge.
    bool unseen = blank && !s.displayInvisible && !st.Underline;
    if (!styles.empty() && styles.back().End == st.Start) {
      platform::TextLayout::Style &prev = styles.back();
      bool same = prev.TextColor == st.TextColor && prev.Bold == st.Bold &&
                  prev.Italic == st.Italic && prev.Underline == st.Underline;
      if (same || (unseen && prev.Bold == st.Bold && prev.Italic == st.Italic)) {
        prev.End = st.End;
        continue;
      }
    }
    styles.push_back(st);
  }
  // Fills the cells after the last run, and in any case the extra element for the end of the line.
  for (int64_t k = covered; k <= int64_t(e.cells.size()); ++k)
    e.byteAt[size_t(k)] = text.size();
  // Bold, italic and underline are switched off because the styles carry them. The saved state
  // gives the caller its font back.
  g.SaveState();
  g.SetFontName(s.face);
  g.SetFontSize(s.size);
  g.SetBold(false);
  g.SetItalic(false);
  g.SetUnderline(false);
  e.layout = std::make_unique<platform::TextLayout>(g, text, styles);
  g.RestoreState();
  // A fresh number for a fresh layout; LayoutSerial and Paint hand it on.
  e.serial = ++mLayoutsMade;
  for (size_t b = 0; b < e.boxes.size(); ++b) {
    e.boxes[b].from = e.layout->XAtByte(boxBytes[b].first);
    e.boxes[b].to = e.layout->XAtByte(boxBytes[b].second);
  }
  return e;
}

// Makes the layout if need be, so this can cost as much as the first paint. An equal serial means
// the same layout; the selection and the fold picture are drawn by Paint outside it and do not
// change the number.
uint64_t LinePainter::LayoutSerial(platform::Graphics &g, int64_t index, TextLine &line,
                                   const GapBuffer &buffer, const Settings &settings) {
  return EntryFor(g, index, line, buffer, settings).serial;
}

// The offset counts cells from the line's start and is held within the line, so a count that is
// too large gives the end.
double LinePainter::XAt(const Entry &e, int64_t offset) const {
  int64_t last = int64_t(e.byteAt.size()) - 1;
  return e.layout->XAtByte(e.byteAt[size_t(std::clamp<int64_t>(offset, 0, last))]);
}

// y is the baseline; the row's top is y less the ascent. Boxes go first, then the text over them,
// then the selected part once more in a colour readable on the selection's fill, which is not
// drawn here. The result is the layout's width without the indent.
double LinePainter::Paint(platform::Graphics &g, int64_t index, TextLine &line,
                          const GapBuffer &buffer, double x, double y, double rowHeight,
                          const Settings &s, int64_t selStart, int64_t selLength,
                          bool indentVisually) {
  Entry &e = EntryFor(g, index, line, buffer, s);
  mLastPainted = e.serial;
  if (indentVisually)
    x += double(line.indent());
  double ascent = e.layout->Ascent();
  int64_t lineStart = line.Offset();
  int64_t selEnd = selStart + selLength;
  for (const Box &b : e.boxes) {
    // A box counts as selected when the selection covers it whole: in a line at 100, a box over
    // cells 4 to 9 is inside a selection from 102 to 112, but not inside one ending at 108.
    bool inside = selLength >= 1 && selStart <= lineStart + b.start && lineStart + b.end <= selEnd;
    int64_t a = inside ? 50 : 0;
    g.SetDrawingColor(EditFieldGlobals::DarkerColor(b.fill, a, true));
    g.FillRoundRectangle(x + b.from, y - ascent, b.to - b.from, rowHeight + 1, rowHeight,
                         rowHeight);
    g.SetDrawingColor(
        EditFieldGlobals::DarkerColor(EditFieldGlobals::DarkerColor(b.fill, 30, true), a, true));
    g.DrawRoundRectangle(x + b.from, y - ascent, b.to - b.from, rowHeight + 1, rowHeight,
                         rowHeight);
  }
  e.layout->Draw(g, x, y);
  if (selLength >= 1) {
    // The selection is cut to this line and counted from its start: for a line at 100 of length
    // 20, a selection from 90 to 110 gives 0 to 10. One that misses the line leaves to at or below
    // from, and nothing is drawn.
    int64_t from = std::max(selStart, lineStart) - lineStart;
    int64_t to = std::min(selEnd, lineStart + line.Length()) - lineStart;
    // White made dark for the dark appearance can sink into the selection's fill.
    if (to > from)
      e.layout->DrawPart(
          g, x, y, XAt(e, from), XAt(e, to),
          platform::ReadableTextColor(
              EditFieldGlobals::AdjustColorForDarkMode(Color(255, 255, 255)), s.selectionFill));
  }
  if (line.folded())
    if (auto trail = EditFieldGlobals::BlockFoldedTrailImage())
      g.DrawPicture(*trail, int(x + e.layout->Width() + 3),
                    int((y - ascent) + (rowHeight - trail->Height()) * 0.5 + 1));
  return e.layout->Width();
}

// The width of the first count cells, or of the whole line when count is negative. Zero is
// answered without making a layout.
double LinePainter::TextWidth(platform::Graphics &g, int64_t index, TextLine &line,
                              const GapBuffer &buffer, const Settings &s, int64_t count) {
  if (count == 0)
    return 0;
  Entry &e = EntryFor(g, index, line, buffer, s);
  return count < 0 ? e.layout->Width() : XAt(e, count);
}

// Turns an x, measured from the text's start without the indent, into the nearest cell boundary.
// Left of the line gives 0, right of it the number of cells.
int64_t LinePainter::OffsetForX(platform::Graphics &g, int64_t index, TextLine &line,
                                const GapBuffer &buffer, const Settings &s, double x,
                                bool dragging) {
  Entry &e = EntryFor(g, index, line, buffer, s);
  double xx = std::max(0.0, x);
  for (const Box &b : e.boxes)
    if (xx >= b.from && xx < b.to) {
      // A click puts the position in the middle of the placeholder, cell 6 for one from 4 to 9; a
      // drag goes to the nearer edge, so that it takes in the whole placeholder or none of it.
      if (!dragging)
        return b.start + (b.end - b.start) / 2;
      return xx >= b.from + (b.to - b.from) * 0.5 ? b.end : b.start;
    }
  int64_t n = int64_t(e.cells.size());
  // Boundaries are cut to whole pixels, the same way in the loops and in the halfway test below.
  auto at = [&](int64_t k) { return double(int64_t(XAt(e, k))); };
  if (xx >= at(n))
    return n;
  // The layout's own index of the point, then the character boundaries around it: a few
  // look-ups of the layout however long the line is.
  size_t byte = e.layout->ByteAtX(xx);
  // upper_bound finds the first cell that begins after the byte, so the cell before it holds the
  // point. The two loops then settle on the first boundary at or right of xx.
  int64_t lo = int64_t(std::upper_bound(e.byteAt.begin(), e.byteAt.end(), byte) - e.byteAt.begin());
  lo = std::clamp<int64_t>(lo - 1, 0, n);
  while (lo > 0 && at(lo) >= xx)
    --lo;
  while (lo < n && at(lo) < xx)
    ++lo;
  if (lo == 0)
    return 0;
  // The halfway point between the boundaries decides: with 10 and 18, an x of 14 goes to the right
  // one and 13 to the left one.
  double right = at(lo), m = right - at(lo - 1);
  return right - m * 0.5 <= xx ? lo : lo - 1;
}

// Draws the line straight onto g in the face and size set there, breaking it into rows of width
// when wrap is set, and returns the number of rows so that the caller knows how far to move down.
int64_t LinePainter::PrinterPaint(platform::Graphics &g, TextLine &line, const GapBuffer &buffer,
                                  double x, double y, int64_t width, Color defaultColor,
                                  bool displayInvisible, bool wrap, bool indentVisually) {
  double left = double(int64_t(x));
  int64_t rows = 1;
  if (line.words.empty() && line.Length() >= 1)
    line.ParseLine(buffer, defaultColor);
  // Label and fill are looked up before any splitting, because inserting pieces shifts the
  // positions in work away from those of the line's runs.
  struct Piece {
    TextRun run;
    std::string label;
    Color fill;
  };
  std::vector<TextRun> runs;
  std::vector<std::string> labels;
  ReadRuns(line, buffer, runs, labels);
  std::vector<Piece> work;
  for (size_t i = 0; i < runs.size(); ++i)
    work.push_back(
        {runs[i], labels[i],
         runs[i].Type == kSegmentPlaceholder ? PlaceholderFill(line, runs[i], i) : Color()});
  double lineHeight = g.TextHeight();
  double ascent = g.TextAscent();
  double indent = indentVisually ? double(line.indent()) : 0;
  Color mark = EditFieldGlobals::DarkerColor(EditFieldGlobals::SystemHighlightColor(), 50, false);
  g.SaveState();
  auto restore = [&] { g.RestoreState(); };
  // count limits plain text only, the one kind that gets split; -1 asks for the whole run.
  auto textOf = [&](const Piece &p, int64_t count) {
    const TextRun &r = p.run;
    switch (r.Type) {
    case kSegmentSpace:
      return std::string(" ");
    case kSegmentTab:
      return line.TABCHAR.empty() ? std::string(" ") : line.TABCHAR;
    case kSegmentLineEnd:
      return displayInvisible ? std::string("\u00B6") : std::string();
    case kSegmentPlaceholder:
      return "  " + p.label + "  ";
    default:
      return buffer.getText(line.Offset() + r.Offset, count < 0 ? r.Length : count);
    }
  };
  for (size_t i = 0; i < work.size(); ++i) {
    Piece &p = work[i];
    const TextRun &r = p.run;
    bool textLike = r.Type == kSegmentText || r.Type == kSegmentPlaceholder;
    std::string text = textOf(p, -1);
    g.SetBold(r.Bold || line.Bold);
    g.SetItalic(r.Italic || line.Italic);
    g.SetUnderline(r.Underline || line.Underline);
    double w = g.TextWidth(text);
    // A run without width, such as a line end that shows no mark, does not start a row of its own.
    if (w > 0 && x + w > left + double(width)) {
      if (w > double(width) && r.Type == kSegmentText && r.Length > 1) {
        // As many first characters as stay narrower than a row; at least one, so that a row
        // narrower than one character still makes progress.
        uint32_t k = 1;
        // With rows of 100 and characters 8 wide, k stops at 12 (96), since 13 would need 104; a
        // run of 30 then becomes 12, 12 and 6. The whole prefix is measured each time rather than
        // adding up single characters.
        while (k + 1 < r.Length && g.TextWidth(textOf(p, k + 1)) < double(width))
          ++k;
        Piece rest = p;
        rest.run.Offset += k;
        rest.run.Length -= k;
        p.run.Length = k;
        // The insertion may move the vector's storage, so p and r are not to be used after it.
        if (wrap)
          work.insert(work.begin() + long(i) + 1, rest);
        // Takes the shortened piece again as one that fits a row. At i = 0 the unsigned value
        // wraps round and the loop's ++i brings it back to 0.
        --i;
        continue;
      }
      // A piece too wide even for an empty row, such as a long placeholder, is drawn where it is
      // when wrapping; moving it down would just leave a blank row.
      if (!wrap || x > left) {
        if (!wrap) {
          restore();
          return rows;
        }
        y += lineHeight;
        x = left;
        ++rows;
      }
    }
    if (r.Background() && r.Type != kSegmentLineEnd) {
      g.SetDrawingColor(Color::FromInteger(r.Background()));
      g.FillRectangle(std::ceil(x + indent), y - ascent, std::ceil(w), lineHeight + 1);
    }
    // Pieces off the page are not drawn but still move x and count rows, so the result does not
    // depend on what is visible.
    bool inside = x + w >= 0 && x < double(g.Width()) && y >= 0 && y <= g.Height() + lineHeight;
    if ((textLike || displayInvisible) && inside) {
      Color color =
          textLike ? (line.highlighted ? Color::FromInteger(r.TextColor) : defaultColor) : mark;
      if (r.Type == kSegmentPlaceholder) {
        g.SetDrawingColor(p.fill);
        g.FillRoundRectangle(x + indent, y - ascent, w, lineHeight + 1, lineHeight, lineHeight);
        g.SetDrawingColor(EditFieldGlobals::DarkerColor(p.fill, 30, false));
        g.DrawRoundRectangle(x + indent, y - ascent, w, lineHeight + 1, lineHeight, lineHeight);
      }
      g.SetDrawingColor(color);
      // Text starts at whole pixels, while x keeps its fraction so that the rounding does not add
      // up along the row. A tab takes its width but gets no mark here.
      if (r.Type == kSegmentSpace)
        g.DrawText("\u00B7", double(int64_t(x)) + indent, y);
      else if (r.Type != kSegmentTab)
        g.DrawText(text, double(int64_t(x)) + indent, y);
    }
    x += w;
  }
  restore();
  line.showInvisible = displayInvisible;
  return rows;
}
