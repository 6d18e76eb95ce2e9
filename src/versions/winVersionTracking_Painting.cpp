// The window's painting: the three header strips, the row backgrounds of both lists and the
// notes list's type marker and edit button.
#include "app/GlobalFunctions.h"
#include "platform/gui/Appearance.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/Picture.h"
#include "versions/winVersionTracking.h"
#include "widgets/QRVGraphicsRoutines.h"

using platform::Color;
using platform::Graphics;

// Paints the window's header strips and the cells of both lists, choosing colours by the
// appearance at each paint. The strips and the selected row draw a vertical gradient kept in
// gradients_, which Gradient fills on the first use of a colour pair and size. In the notes list
// the text handler adds the type marker and the edit button, whose row and hot state come from
// SelectedRow and editButton as the list's handlers last set them.
std::shared_ptr<platform::Picture> winVersionTracking::Gradient(const Color &c1, const Color &c2,
                                                                int width, int height) {
  // A pointer move repaints the whole notes list: one picture per size, not one per cell paint.
  auto key = std::make_tuple(c1.ToInteger(), c2.ToInteger(), width, height);
  auto &pic = gradients_[key];
  if (!pic)
    pic = QRVGraphicsRoutines::DrawVerticalGradient(c1, c2, width, height);
  return pic;
}

void winVersionTracking::PaintHeaderStrip(Graphics &g, bool withRightLine) {
  bool dark = platform::IsDarkAppearance();
  // c2 ends up at the top and c1 at the bottom: the light strip runs from F0 down to C8.
  Color c1 = dark ? Color(0x00, 0x00, 0x00) : Color(0xC8, 0xC8, 0xC8);
  Color c2 = dark ? Color(0x50, 0x50, 0x50) : Color(0xF0, 0xF0, 0xF0);
  int w = g.Width(), h = g.Height();
  g.DrawPicture(*Gradient(c1, c2, w, h), 0, 0);
  g.SetDrawingColor(Color(0xAF, 0xAF, 0xAF));
  g.DrawLine(0, 0, w, 0);
  g.DrawLine(1, h - 1, w, h - 1);
  if (withRightLine)
    g.DrawLine(w - 2, 2, w - 2, h - 2);
}

void winVersionTracking::Canvas1_Paint(Graphics &g) {
  PaintHeaderStrip(g, true);
}

void winVersionTracking::Canvas2_Paint(Graphics &g) {
  PaintHeaderStrip(g, false);
}

void winVersionTracking::Canvas3_Paint(Graphics &g) {
  PaintHeaderStrip(g, false);
}

bool winVersionTracking::PaintRowBackground(Graphics &g, platform::ListBox &list, int row) {
  // The dark appearance draws nothing here, yet the result is still true.
  if (platform::IsDarkAppearance())
    return true;
  if (row == list.SelectedRowIndex()) {
    g.DrawPicture(
        *Gradient(Color(0x57, 0x8F, 0xD3), Color(0x27, 0x5A, 0xAF), g.Width(), g.Height()), 0, 0);
    return true;
  }
  g.SetDrawingColor(Color(0xD1, 0xD7, 0xDF));
  // Starts one pixel outside and is one larger, so it ends at the cell's edge: at width 100 it
  // spans -1 to 100 and covers columns 0 to 99.
  g.FillRectangle(-1, -1, g.Width() + 1, g.Height() + 1);
  return true;
}

bool winVersionTracking::lstVersions_PaintCellBackground(Graphics &g, int row, int) {
  return PaintRowBackground(g, *lstVersions, row);
}

bool winVersionTracking::lstTracker_PaintCellBackground(Graphics &g, int row, int) {
  return PaintRowBackground(g, *lstTracker, row);
}

bool winVersionTracking::lstTracker_PaintCellText(Graphics &g, int row, int column, int, int) {
  // A row past the last note has no cell text to read.
  if (row >= lstTracker->RowCount())
    return false;
  bool dark = platform::IsDarkAppearance();
  int w = g.Width(), h = g.Height();
  std::string type = lstTracker->CellTextAt(row, 0);
  if (column == 0 && !type.empty()) {
    g.SetDrawingColor(dark ? Color(0xFF, 0xFF, 0xFF) : Color(0, 0, 0));
    // Points down: in a cell 120 wide and 30 high the corners are (90, 10), (105, 10) and (98,
    // 22).
    g.FillPolygon({double(w - 30), 10, double(w - 15), 10, double(w - 22), double(h - 8)});
  }
  if (column == 1 && row == SelectedRow) {
    int offset = ScrollBarVisible(*lstTracker) ? 38 : 20;
    // Left is subtracted on both sides, so this asks whether the pointer's x exceeds Width less
    // offset: with width 872 and offset 38, hot from 835 on.
    bool hot = lstTracker->Width() - lstTracker->Left() - offset < editButton;
    g.SetDrawingColor(hot ? Color(0x55, 0x55, 0x55) : Color(0xAA, 0xAA, 0xAA));
    g.FillOval(w - 18, 5, 16, 16);
    g.SetDrawingColor(dark ? Color(0xFF, 0xFF, 0xFF) : Color(0, 0, 0));
    for (int x : {w - 16, w - 12, w - 8})
      g.FillOval(x, 11, 3, 3);
  }
  return false;
}
