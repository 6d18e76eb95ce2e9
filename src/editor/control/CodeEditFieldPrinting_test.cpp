// Printing lines onto the pages of a PDF file: wrapping and the rows used.
#include "editor/assist/CodeEditFieldPrinter.h"

#include <gtest/gtest.h>

#include "editor/control/EditorTestSupport.h"
#include "editor/control/LinePainter.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/PdfDocument.h"
#include "testing/TestSupport.h"

using Printing = editor_testing::EditorFixture<300, 100>;

// Prints by calling LinePainter::PrinterPaint line by line; its result is the number of rows a
// line took, and that is what each check reads.
TEST_F(Printing, LinesWrapAtTheWidthAndReportTheirRows) {
  ::testing::TempFolder folder;
  auto file = folder.Child("print.pdf");
  field->SetTextFont("System");
  field->SetTextSize(10);
  field->SetText("short\ralpha beta gamma delta\r" + std::string(60, 'w') + "\r");
  {
    // The inner block ends the document's life before the file's length is read at the bottom.
    platform::PdfDocument pdf(file, 595, 842);
    platform::Graphics &g = pdf.Graphics();
    // Bold is switched on first, so the checks below show that CodeEditFieldPrinter resets the
    // style as well as setting the field's font face.
    g.SetBold(true);
    auto printer = field->CodeEditFieldPrinter(&g);
    auto print = [&](int64_t index, double x, double y, int64_t width, bool wrap) -> int64_t {
      auto line = field->lines()->getLine(index);
      if (!line)
        return 0;
      return LinePainter::PrinterPaint(g, *line, *field->TextStorage(), x, y, width,
                                       field->TextColor(), false, wrap, false);
    };
    EXPECT_FALSE(g.Bold());
    EXPECT_EQ(g.FontName(), CodeEditField::EditorFontFace("System"));
    double word = g.TextWidth("alpha beta");
    // Wide enough for three of the four words: with wrapping off, the line must still report one
    // row although delta does not fit.
    int64_t narrow = int64_t(g.TextWidth("alpha beta gamma")) + 2;

    EXPECT_EQ(print(0, 20, 40, 400, true), 1) << "a line that fits: one row";
    EXPECT_EQ(print(0, 20, 40, 400, false), 1);
    EXPECT_EQ(print(1, 20, 80, int64_t(word) + 2, true), 3)
        << "the space after beta and gamma start the second row, delta the third";
    EXPECT_EQ(print(1, 20, 80, narrow, false), 1);
    // One word wider than the row: cut into pieces narrower than a row.
    int64_t third = int64_t(g.TextWidth(std::string(20, 'w'))) + 1;
    // A row holds 20 characters and one unit more, so 60 of them without a space fill 60 / 20 = 3
    // rows.
    EXPECT_EQ(print(2, 20, 200, third, true), 3);
    EXPECT_EQ(print(2, 20, 200, third, false), 1);
    // Each row still takes at least one character, so the 60 characters give 60 rows and the loop
    // moves on.
    EXPECT_EQ(print(2, 20, 200, 3, true), 60) << "a row narrower than a character";
    EXPECT_EQ(print(9, 20, 200, 100, true), 0);
    pdf.NextPage();
  }
  EXPECT_GT(platform::FolderItem(file).Length(), 500);
}
