// Internal to the platform: a list cell's text drawn from layouts kept per text.
#pragma once

#include <gtk/gtk.h>

namespace platform::gui_internal {

// Draws the text of a list's text renderer into area as the toolkit's own text renderer does,
// from a layout kept for that text. False (nothing drawn) where it cannot stand in for the
// toolkit's renderer; the caller then lets the toolkit draw.
bool DrawKeptCellText(GtkCellRenderer *cell, cairo_t *cr, GtkWidget *widget,
                      const GdkRectangle *area);

// The width of text laid out as a text renderer's cells lay it out on widget, padding excluded.
int CellTextWidth(GtkCellRenderer *cell, GtkWidget *widget, const char *text);

// A text cell's height from the layout kept for its text, as the toolkit's renderer measures it:
// for a cell that ends a long text in an ellipsis and never wraps. False where the toolkit must
// measure.
bool KeptCellTextHeight(GtkCellRenderer *cell, GtkWidget *widget, int &height);

// A text renderer of the toolkit's kind that draws and measures from kept layouts (a pop-up's
// rows: its shown row is drawn and measured anew after each choice).
GtkCellRenderer *NewKeptTextRenderer();

// Off: every cell is left to the toolkit's renderer (tests compare the two).
void KeepCellTextLayouts(bool keep);

} // namespace platform::gui_internal
