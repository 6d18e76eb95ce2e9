/*
 * Printing goes through the same line table and text buffer the editor hands over, with one call
 * to LinePainter per line, so the caller picks the lines and moves y down by the rows each call
 * returns.
 */
#include "editor/control/CodeEditFieldPrinter.h"

#include "editor/control/CodeEditField.h"
#include "editor/control/LinePainter.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "platform/gui/Graphics.h"

// Holds g by reference, so the graphics must outlive the printer; the buffer and line table are
// kept alive by shared ownership.
CodeEditFieldPrinter::CodeEditFieldPrinter(platform::Graphics &g, std::shared_ptr<GapBuffer> buffer,
                                           std::shared_ptr<LineManager> lines,
                                           platform::Color defaultColor, bool displayInvisible,
                                           bool indentVisually)
    : g(g), buffer(std::move(buffer)), lines(std::move(lines)), defaultColor(defaultColor),
      displayInvisible(displayInvisible), indentVisually(indentVisually) {}

int64_t CodeEditFieldPrinter::PrintLine(int64_t index, double x, double y, int64_t width,
                                        bool wrap) {
  auto line = lines->getLine(index);
  if (!line)
    return 0;
  return LinePainter::PrinterPaint(g, *line, *buffer, x, y, width, defaultColor, displayInvisible,
                                   wrap, indentVisually);
}

std::shared_ptr<CodeEditFieldPrinter>
CodeEditField::CodeEditFieldPrinterFor(platform::Graphics &g) {
  // Font and styles are set on the caller's graphics once, here, and are not restored afterwards;
  // clearing the styles drops any left from earlier drawing.
  g.SetFontName(EditorFontFace(mTextFont));
  g.SetFontSize(double(mTextSize));
  g.SetBold(false);
  g.SetItalic(false);
  g.SetUnderline(false);
  // Colour and flags are copied, so later changes to the editor's settings need a new printer.
  return std::make_shared<CodeEditFieldPrinter>(g, TextStorage(), lines(), TextColor(),
                                                mDisplayInvisibleCharacters, mIndentVisually);
}
