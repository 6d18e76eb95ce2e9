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

} // namespace platform::gui_internal
