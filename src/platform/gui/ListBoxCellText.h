// Internal to the platform: a list cell's text drawn from layouts kept per text.
#pragma once

#include <gtk/gtk.h>

namespace platform::gui_internal {

// Draws the text of a list's text renderer into area as the toolkit's own text renderer does,
// from a layout kept for that text. False (nothing drawn) where it cannot stand in for the
// toolkit's renderer; the caller then lets the toolkit draw.
bool DrawKeptCellText(GtkCellRenderer *cell, cairo_t *cr, GtkWidget *widget,
                      const GdkRectangle *area);

// Off: every cell is left to the toolkit's renderer (tests compare the two).
void KeepCellTextLayouts(bool keep);

} // namespace platform::gui_internal
