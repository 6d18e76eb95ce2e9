/*
 * Paints editor lines onto a graphics context and reports how far it got, so a long text can be
 * spread over several blocks. The editor's factory method at the end prepares the context's font
 * and hands the text store and line table to the printer, which shares them with the editor.
 * DrawBlock then walks the lines downwards: each is painted by PrinterPaint, and the rows it used
 * decide where the next baseline lies. The font has to be set before DrawBlock runs, because it
 * measures the gutter and the first baseline before painting anything.
 */
#include "editor/assist/CodeEditFieldPrinter.h"

#include <string>

#include "editor/control/CodeEditField.h"
#include "editor/control/LinePainter.h"
#include "editor/text/DataRange.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/gui/Graphics.h"

CodeEditFieldPrinter::CodeEditFieldPrinter(platform::Graphics *graphics,
                                           std::shared_ptr<GapBuffer> textStorage,
                                           std::shared_ptr<LineManager> lineTable,
                                           platform::Color color, bool invisible, bool visually)
    : defaultColor(color), displayInvisible(invisible), g(graphics), indentVisually(visually),
      lines(std::move(lineTable)), TextStorage(std::move(textStorage)) {}

// Needs no printer object, so a caller can paint a single line and learn its row count; DrawBlock
// uses the same count to move down.
int64_t CodeEditFieldPrinter::PrinterPaint(TextLine &line, const GapBuffer &buffer,
                                           platform::Graphics &g, double x, double y, int width,
                                           platform::Color defaultColor, bool showInvisible,
                                           bool indentVisually) {
  return LinePainter::PrinterPaint(g, line, buffer, x, y, width, defaultColor, showInvisible, true,
                                   indentVisually);
}

int64_t CodeEditFieldPrinter::DrawBlock(int left, int top, int width, int height,
                                        const DataRange *range, bool passOn, bool lineNumbers) {
  (void)passOn; // the line painter takes it and reads nothing from it
  if (!g)
    return -1;
  int64_t first = range ? range->Offset() : 0;
  int64_t last = range ? range->Offset() + range->Length() : lines->Count() - 1;
  double ascent = g->TextAscent();
  int64_t baseline = int64_t(top + ascent);
  // Sized for the widest number printed, so that no number reaches left of the block.
  int gutter = lineNumbers ? int(g->TextWidth(std::to_string(last + 1) + ".") + 4) : 0;
  // Text loses the gutter's width on the left, and the same amount is taken off the width passed
  // on below, so the right edge stays put.
  int textLeft = left + gutter;
  for (int64_t i = first; i <= last; ++i) {
    auto line = lines->getLine(i);
    if (!line)
      continue;
    int64_t rows = PrinterPaint(*line, *TextStorage, *g, textLeft, double(baseline), width - gutter,
                                defaultColor, displayInvisible, indentVisually);
    double textHeight = g->TextHeight();
    if (lineNumbers) {
      std::string number = std::to_string(i + 1);
      g->SetDrawingColor(platform::Color(0x88, 0x88, 0x88));
      // The dot is measured but not drawn. It right-aligns the digits and keeps them one dot's
      // width away from the separator.
      g->DrawText(number, textLeft - g->TextWidth(number + ".") - 2, double(baseline));
      g->SetDrawingColor(platform::Color(0xCC, 0xCC, 0xCC));
      // Spans all rows of a wrapped line, so the pieces of neighbouring lines meet in one
      // continuous rule.
      g->DrawLine(textLeft - 2, baseline - ascent, textLeft - 2,
                  baseline - ascent + textHeight * double(rows));
    }
    // Checked only after the line is painted, so a line is never split between blocks. With top
    // 10, height 100, ascent 12 and text height 15, single-row baselines run 22, 37 up to 97; the
    // next would be 112, beyond 110, so the sixth line is the last.
    int64_t next = int64_t(double(baseline) + textHeight * double(rows));
    if (top + height < next || g->Height() < next)
      return i;
    baseline = next;
  }
  return last;
}

// The leading colons are needed because this method's name hides the class of the same name.
// Colour and display options are taken now, so later changes to them in the editor don't reach
// this printer.
std::shared_ptr<::CodeEditFieldPrinter> CodeEditField::CodeEditFieldPrinter(platform::Graphics *g) {
  if (!g)
    throw platform::NilObjectException("CodeEditFieldPrinter needs a graphics context");
  g->SetFontName(EditorFontFace(TextFont()));
  g->SetFontSize(double(TextSize()));
  g->SetBold(false);
  g->SetItalic(false);
  g->SetUnderline(false);
  return std::make_shared<::CodeEditFieldPrinter>(g, TextStorage(), lines(), TextColor(),
                                                  DisplayInvisibleCharacters(), IndentVisually());
}
