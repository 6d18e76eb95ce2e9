// A picture at the left of a row's first column (toolbox icons, asset thumbnails).
#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/GtkInternal.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/Picture.h"

namespace platform {

namespace {
// The room before the picture and between it and the text that follows.
constexpr int kPictureLeft = 2, kPictureGap = 4;
} // namespace

std::shared_ptr<Picture> ListBox::RowPictureAt(int row) const {
  CheckRow(row);
  return rows_[row].picture;
}

void ListBox::SetRowPictureAt(int row, std::shared_ptr<Picture> picture) {
  CheckRow(row);
  if (rows_[row].picture == picture)
    return;
  rows_[row].picture = std::move(picture);
  gtk_widget_queue_draw(tree_);
}

int ListBox::RowPictureIndent(int row, int column) const {
  if (column != 0 || row < 0 || row >= RowCount() || !rows_[row].picture)
    return 0;
  return kPictureLeft + rows_[row].picture->Width() + kPictureGap;
}

void ListBox::PaintRowPicture(cairo_t *cr, const Rect &cell, int row) const {
  if (row < 0 || row >= RowCount() || !rows_[row].picture)
    return;
  const Picture &picture = *rows_[row].picture;
  cairo_save(cr);
  cairo_rectangle(cr, cell.Left, cell.Top, cell.Width, cell.Height);
  cairo_clip(cr);
  cairo_translate(cr, cell.Left, cell.Top);
  Graphics g(cr, cell.Width, cell.Height);
  // A picture taller than the row keeps its top in view.
  g.DrawPicture(picture, kPictureLeft, std::max(0, (cell.Height - picture.Height()) / 2));
  cairo_restore(cr);
}

} // namespace platform
