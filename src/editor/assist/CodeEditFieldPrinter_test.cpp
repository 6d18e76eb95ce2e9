// The printer helper on PDF pages, read back with pdftotext, and on pictures.
#include "editor/assist/CodeEditFieldPrinter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "editor/control/EditorTestSupport.h"
#include "editor/text/DataRange.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/TextLine.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/PdfDocument.h"
#include "platform/gui/Picture.h"

using editor_testing::Color;

namespace {

// Each test passes its own name, so the tests don't overwrite each other's files.
std::string PdfPath(const std::string &name) {
  return std::string(ZS_BINARY_DIR) + "/printer_" + name + ".pdf";
}

// The text of a PDF as pdftotext lays it out.
std::string PdfText(const std::string &path) {
  std::string out;
  // The lone dash sends the text to standard output. Error messages are discarded, so a missing
  // tool shows up as empty text and fails the comparisons that follow.
  if (FILE *p = popen(("pdftotext -layout '" + path + "' - 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
      out.append(buf, n);
    pclose(p);
  }
  return out;
}

// The extra test drops lines that hold nothing but the form feed pdftotext writes at a page's end.
std::vector<std::string> NonEmptyLines(const std::string &text) {
  std::vector<std::string> lines;
  for (auto &l : platform::Split(text, "\n")) {
    std::string t = platform::Trim(l);
    if (!t.empty() && t != "\f")
      lines.push_back(t);
  }
  return lines;
}

// Fills the editor with 13 lines, line0 to line11 and then last, so line index 12 carries the
// widest number, 13.
class Printer : public editor_testing::EditorFixture<> {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    std::string text;
    for (int i = 0; i < 12; ++i)
      text += "line" + std::to_string(i) + "\r";
    text += "last";
    field->SetText(text);
  }
};

} // namespace

// Range offset 3 with length 2 must give three lines, since the end is inclusive, and their
// printed numbers are one higher than their indexes.
TEST_F(Printer, ARangePrintsItsLinesWithTheirNumbers) {
  std::string path = PdfPath("range");
  int64_t last;
  {
    // The enclosing block ends the document's life before the file is read back.
    platform::PdfDocument pdf(platform::FolderItem(path), 300, 400);
    auto printer = field->CodeEditFieldPrinter(&pdf.Graphics());
    DataRange range(3, 2);
    last = printer->DrawBlock(20, 20, 260, 360, &range, false, true);
  }
  EXPECT_EQ(last, 5);
  std::vector<std::string> want{"4 line3", "5 line4", "6 line5"};
  std::vector<std::string> got;
  for (auto &l : NonEmptyLines(PdfText(path))) {
    // The layout mode may put several spaces between number and text; dropping the empty parts
    // makes the comparison independent of that spacing.
    auto parts = platform::Split(l, " ");
    std::string joined;
    for (auto &p : parts)
      if (!p.empty())
        joined += (joined.empty() ? "" : " ") + p;
    got.push_back(joined);
  }
  EXPECT_EQ(got, want);
}

// Paints the long line alone on page one to learn its row count, then expects DrawBlock to use the
// same number of rows on page two.
TEST_F(Printer, AWideLineContinuesOnFurtherRowsAndTheBlockEndsWhenFull) {
  std::string words;
  for (int i = 0; i < 30; ++i)
    words += "w" + std::to_string(i) + " ";
  field->SetText("first\r" + words + "\rthird\rfourth");
  std::string path = PdfPath("wrap");
  int64_t last, rows;
  double textHeight;
  {
    platform::PdfDocument pdf(platform::FolderItem(path), 300, 400);
    auto printer = field->CodeEditFieldPrinter(&pdf.Graphics());
    textHeight = pdf.Graphics().TextHeight();
    // The width of 150 must match the one given to DrawBlock below, or the two row counts could
    // not be compared.
    rows = CodeEditFieldPrinter::PrinterPaint(*field->lines()->getLine(1), *field->TextStorage(),
                                              pdf.Graphics(), 10, 300, 150, Color(0, 0, 0), false);
    pdf.NextPage();
    // Room for the first line and the second's first row: the second is printed whole (on all
    // its rows, below the block), and there the block ends.
    int height = int(pdf.Graphics().TextAscent() + textHeight) + 1;
    last = printer->DrawBlock(10, 10, 150, height, nullptr, false, false);
  }
  EXPECT_GT(rows, 2);
  EXPECT_EQ(last, 1);
  auto pages = platform::Split(PdfText(path), "\f");
  ASSERT_GE(pages.size(), 2u);
  auto printed = NonEmptyLines(pages[1]);
  // One row for the short first line plus all rows of the wrapped one.
  ASSERT_EQ(int64_t(printed.size()), 1 + rows) << pages[1];
  EXPECT_EQ(printed[0], "first");
  std::string joined;
  for (size_t i = 1; i < printed.size(); ++i)
    joined += printed[i] + " ";
  // A word broken across two rows would raise the count above 30, and a lost one would lower it.
  EXPECT_EQ(platform::Split(platform::Trim(joined), " ").size(), 30u) << "every word, once";
  EXPECT_EQ(pages[1].find("third"), std::string::npos);
}

// A white page is painted first so that the grey pixels can be counted against a known background.
TEST_F(Printer, NumbersAndSeparatorAreGreyAndSizedForTheWidestNumber) {
  platform::Picture page(300, 400);
  page.Graphics().SetDrawingColor(Color(255, 255, 255));
  page.Graphics().FillRectangle(0, 0, 300, 400);
  auto printer = field->CodeEditFieldPrinter(&page.Graphics());
  EXPECT_EQ(printer->DrawBlock(0, 0, 300, 400, nullptr, false, true), 12);
  // Repeats DrawBlock's own gutter formula for the highest number; the two have to change
  // together.
  int gutter = int(page.Graphics().TextWidth("13.") + 4);
  auto grey = platform::testing::Near(Color(0x88, 0x88, 0x88), 60);
  // The wide tolerance also accepts the blended pixels at the edges of the digits. The counted
  // area stops short of the separator's column.
  EXPECT_GT(platform::testing::CountPixels(page, grey, 0, 0, gutter - 2, 400), 30);
  // The separator is drawn at gutter - 2, so a strip two pixels wide from gutter - 3 contains it.
  EXPECT_GT(platform::testing::CountPixels(
                page, platform::testing::Near(Color(0xCC, 0xCC, 0xCC), 8), gutter - 3, 0, 2, 400),
            100)
      << "the separator runs down the gutter's edge";
  // The separator is the last thing drawn for a line, and DrawBlock leaves its colour set.
  EXPECT_EQ(page.Graphics().DrawingColor(), Color(0xCC, 0xCC, 0xCC));
}

// Compares where the ink of two lines begins, once with visual indenting and once without, while
// the second line carries an indent of 60 both times.
TEST_F(Printer, AVisuallyIndentedLinePrintsAtItsIndent) {
  field->SetText("flush\rindented");
  // Scans column by column from the left and returns the first x with a dark pixel in the given
  // band, or -1 if the band has none.
  auto leftmostInk = [](platform::Picture &page, int top, int height) {
    for (int x = 0; x < page.Width(); ++x)
      for (int y = top; y < top + height; ++y)
        if (page.PixelAt(x, y).Red < 128)
          return x;
    return -1;
  };
  for (bool visually : {false, true}) {
    SCOPED_TRACE(visually ? "indenting visually" : "indenting with tabs");
    field->SetIndentVisually(visually);
    field->lines()->getLine(1)->Setindent(60);
    platform::Picture page(300, 100);
    page.Graphics().SetDrawingColor(Color(255, 255, 255));
    page.Graphics().FillRectangle(0, 0, 300, 100);
    auto printer = field->CodeEditFieldPrinter(&page.Graphics());
    printer->DrawBlock(0, 0, 300, 100, nullptr, false, false);
    int h = int(page.Graphics().TextHeight());
    // Each line fills one row, so the second line's band starts one text height down.
    int first = leftmostInk(page, 0, h), second = leftmostInk(page, h, h);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // Allows 5 pixels less than the indent, as different first letters leave different space at
    // their left side.
    if (visually)
      EXPECT_GE(second - first, 55);
    else
      EXPECT_LE(std::abs(second - first), 4);
  }
}

// Both cases answer -1: with an empty table the last index is already -1, and without a context
// DrawBlock returns before touching the table.
TEST(PrinterAlone, NothingToPrintOrNowhereToPrintIt) {
  auto buffer = std::make_shared<GapBuffer>();
  auto table = std::make_shared<LineManager>(buffer, 4);
  platform::Picture page(50, 50);
  CodeEditFieldPrinter empty(&page.Graphics(), buffer, table, platform::Color(0, 0, 0), false,
                             false);
  ASSERT_EQ(table->Count(), 0);
  EXPECT_EQ(empty.DrawBlock(0, 0, 50, 50, nullptr, false, true), -1);
  CodeEditFieldPrinter nowhere(nullptr, buffer, table, platform::Color(0, 0, 0), false, false);
  EXPECT_EQ(nowhere.DrawBlock(0, 0, 50, 50, nullptr, false, true), -1);
}

// The factory throws here, unlike DrawBlock, which reports a null context by its result.
TEST_F(Printer, TheEditorNeedsAGraphicsContext) {
  EXPECT_THROW(field->CodeEditFieldPrinter(nullptr), platform::NilObjectException);
}
