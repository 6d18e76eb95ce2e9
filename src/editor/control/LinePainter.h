#pragma once
// How the editor draws and measures one line: the line's runs (read compactly, never as one
// object per run) become one laid-out text with their colours and styles, kept per line until
// the line's characters, runs or the drawing settings change. Spaces and line ends show marks
// while invisible characters are shown, a tab stands for its width in spaces, a placeholder is
// drawn as its label on a rounded box, a character 1 (the editor's NUL) as "␀".
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/text/TextSegment.h"
#include "platform/core/Color.h"

namespace platform {
class Graphics;
class TextLayout;
} // namespace platform

class GapBuffer;
class TextLine;

struct LinePaintSettings {
  std::string face;
  double size = 12;
  bool displayInvisible = false;
  platform::Color defaultColor;
  // The selection's fill as drawn under the selected text.
  platform::Color selectionFill;
  // False: the blanks before the line's first text or placeholder are left out (the last line
  // of a folded block, drawn after its first line).
  bool paintLeadingBlanks = true;
};

class LinePainter {
public:
  using Settings = LinePaintSettings;

  LinePainter();
  ~LinePainter();

  // Draws the line with its text's left edge at x (moved by the line's indent when indenting
  // visually) and its baseline at y; the selected characters in the selection's text colour.
  // rowHeight is the height of one row of the surface's font. Returns the drawn width.
  double Paint(platform::Graphics &g, int64_t index, TextLine &line, const GapBuffer &buffer,
               double x, double y, double rowHeight, const Settings &settings, int64_t selStart,
               int64_t selLength, bool indentVisually);
  // The width of the line's first count characters (count < 0: the whole line), as Paint draws
  // them, without the indent.
  double TextWidth(platform::Graphics &g, int64_t index, TextLine &line, const GapBuffer &buffer,
                   const Settings &settings, int64_t count);
  // The line-relative position under x (x from the text's left edge, without the indent): the
  // boundary after a character when x is on its right half or its middle, else before it; a
  // placeholder counts as one unit: its middle, or while dragging its nearer edge. Beyond the
  // text: the line's length.
  int64_t OffsetForX(platform::Graphics &g, int64_t index, TextLine &line, const GapBuffer &buffer,
                     const Settings &settings, double x, bool dragging);
  // Prints the line onto a page: like Paint, but within width pixels right of x, breaking
  // it into further rows below the first (with wrap) or leaving out what does not fit in the
  // first row (without). Measures on g and leaves the line's kept layouts alone. Returns the
  // number of rows used, at least 1.
  static int64_t PrinterPaint(platform::Graphics &g, TextLine &line, const GapBuffer &buffer,
                              double x, double y, int64_t width, platform::Color defaultColor,
                              bool displayInvisible, bool wrap, bool indentVisually);
  void Clear();
  // Drops the layouts of lines far from the rows shown, once there are many: a few at each
  // scroll instead of all at once.
  void KeepNear(int64_t first, int64_t last);
  // Draws a short text (a line number) in one colour on g's font, with its right end at right
  // and its baseline at y, character by character from layouts kept per character. Returns the
  // text's width.
  double DrawLabel(platform::Graphics &g, const std::string &text, double right, double y,
                   platform::Color color, bool bold);
  size_t CachedLines() const { return mLines.size(); }
  size_t LabelLayouts() const { return mLabels.size(); }
  // Layouts made since the painter was made (a repaint of unchanged lines makes none).
  uint64_t LayoutsMade() const { return mLayoutsMade; }
  // Which layout the line is drawn from now (made, or found, as painting would): the same
  // number means the same pixels for the same settings, wherever the line moved.
  uint64_t LayoutSerial(platform::Graphics &g, int64_t index, TextLine &line,
                        const GapBuffer &buffer, const Settings &settings);
  // The layout the last Paint drew from.
  uint64_t LastPaintedSerial() const { return mLastPainted; }

private:
  struct Box {
    double from, to;    // x within the text
    int64_t start, end; // line-relative characters
    platform::Color fill;
  };
  struct Entry {
    // What the layout was made from.
    std::u32string cells;
    std::vector<TextRun> runs;
    std::vector<std::string> labels;
    std::string face;
    double size = 0;
    bool displayInvisible = false, leadingBlanks = true, highlighted = false, dark = false;
    bool bold = false, italic = false, underline = false;
    uint32_t defaultColor = 0, markColor = 0;
    std::string tab;
    // What was made.
    std::unique_ptr<platform::TextLayout> layout;
    uint64_t serial = 0;        // never given to another layout
    std::vector<size_t> byteAt; // line-relative character -> byte of the display text
    std::vector<Box> boxes;
  };
  Entry &EntryFor(platform::Graphics &g, int64_t index, TextLine &line, const GapBuffer &buffer,
                  const Settings &settings);
  double XAt(const Entry &e, int64_t offset) const;

  std::unordered_map<int64_t, Entry> mLines;
  // The last few layouts replaced under their number, for lines that moved to another one.
  std::vector<Entry> mDisplaced;
  std::unordered_map<std::string, std::unique_ptr<platform::TextLayout>> mLabels;
  uint64_t mLayoutsMade = 0, mLastPainted = 0;
};
