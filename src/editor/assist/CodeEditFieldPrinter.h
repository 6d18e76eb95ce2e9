#pragma once
// Prints a block of a code editor's lines onto a graphics context (a page or a picture): each
// line in its highlight colours, continued on further rows where it is wider than the block,
// optionally with 1-based line numbers in a grey gutter, until the lines or the block's height
// run out. Nothing in the studio prints yet; the editor hands out printers all the same.
#include <cstdint>
#include <memory>

#include "platform/core/Color.h"

namespace platform {
class Graphics;
}
class DataRange;
class GapBuffer;
class LineManager;
class TextLine;

class CodeEditFieldPrinter {
public:
  // The caller keeps g alive while the printer is used.
  CodeEditFieldPrinter(platform::Graphics *g, std::shared_ptr<GapBuffer> textStorage,
                       std::shared_ptr<LineManager> lines, platform::Color defaultColor,
                       bool displayInvisible, bool indentVisually);
  virtual ~CodeEditFieldPrinter() = default;

  // Prints lines range->Offset() through Offset() + Length() (without a range: all) into the
  // rectangle and returns the index of the last line printed; -1 without a graphics context.
  // The next page may start at the result plus 1.
  virtual int64_t DrawBlock(int left, int top, int width, int height, const DataRange *range,
                            bool passOn, bool lineNumbers);

  // Prints one line with its first row's baseline at y, starting each row at x (moved by the
  // line's indent when indenting visually), and returns the rows it used (at least 1).
  static int64_t PrinterPaint(TextLine &line, const GapBuffer &buffer, platform::Graphics &g,
                              double x, double y, int width, platform::Color defaultColor,
                              bool showInvisible, bool indentVisually = false);

protected:
  platform::Color defaultColor;
  bool displayInvisible;
  platform::Graphics *g;
  bool indentVisually;
  std::shared_ptr<LineManager> lines;
  std::shared_ptr<GapBuffer> TextStorage;
};
