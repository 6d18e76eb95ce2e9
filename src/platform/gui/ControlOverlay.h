#pragma once
// The overlay that puts a control's child layout over its own widget (canvases, labels and
// group boxes that hold controls, page panels). Never included by public headers.
#include <gtk/gtk.h>

namespace platform::gui_internal {

// A toolkit overlay that lays its children out again without touching their windows when its
// own place and size stayed the same.
//
// Why: any control's size request (a label's new text, a pop-up's shown row) makes the toolkit
// lay out every container up to the window. The plain overlay shows and raises the window of
// each overlaid child on every layout, and once two sibling overlays are laid out in one frame
// each raise changes the stacking, so both child windows are invalidated whole: the whole main
// window was drawn again for two small changes.
GtkWidget *NewControlOverlay();

// Lays layer (a child layout) over the overlay's own widget. A press that hits no control of the
// layer reaches what lies below it.
//
// Why not the toolkit's pass-through: its search for the window under the pointer adds up the
// offsets of nested pass-through windows wrongly, so a list or text field two layers deep (a page
// of a page panel on a page) got its presses on its scrolled frame, far from its rows, and never
// selected anything. The layer's window takes input only where one of its children's windows
// lies, and the toolkit's search is right through such windows.
void AddControlLayer(GtkWidget *overlay, GtkWidget *layer);

} // namespace platform::gui_internal
