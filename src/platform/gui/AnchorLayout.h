#pragma once
// The anchor layout: a toolkit container that places controls absolutely and keeps their
// distances to the locked edges of itself. Container control kinds (panels, group boxes) make one
// per page with NewAnchorLayout and return it from DesktopUIControl::ChildContainer; the window
// adds children to it. Children keep window coordinates in their Left/Top, as the framework has
// them; the layout converts them by its own position in the window.
#include <functional>

#include "platform/gui/GuiTypes.h"

namespace platform {

class DesktopUIControl;

struct AnchorLocks {
  bool Left = true;
  bool Top = true;
  bool Right = false;
  bool Bottom = false;
};

// Where a rectangle designed inside a parent of designW x designH goes in a parent of w x h.
// Left+Right locked stretches, Right alone moves, neither keeps the left distance (same
// vertically). The result is unclamped: a width may come out negative when the parent shrinks far.
Rect AnchoredRect(const Rect &design, int designW, int designH, int w, int h,
                  const AnchorLocks &locks);

// A new, floating anchor layout. owner: the container control whose page it is (its Left/Top and
// size stand in for the layout's own until the layout is first allocated); nullptr for a
// window's root layout.
GtkWidget *NewAnchorLayout(DesktopUIControl *owner);
bool IsAnchorLayout(GtkWidget *widget);

// The layout's current size (a window's root layout: the window's size; a page: its allocation,
// or its owner's size before the first allocation) and its origin in window coordinates.
void AnchorLayoutSize(GtkWidget *layout, int &w, int &h);
void AnchorLayoutOrigin(GtkWidget *layout, int &x, int &y);
// The design size used before the layout is allocated (root layouts: the window's size).
void SetAnchorLayoutDesignSize(GtkWidget *layout, int w, int h);
// A window's root layout: called at each of its allocations once the controls have their places
// for the allocated size (which is then its design size). When it answers true (it may have moved
// controls, as a window's Resized handler does), they are placed again within this allocation:
// a change queued from inside an allocation would only show at the next one, a size behind.
void SetAnchorLayoutAllocated(GtkWidget *layout, std::function<bool()> allocated);

// Adds or removes a control's outer widget; stacking is the order of adding (later on top).
void AnchorLayoutAdd(GtkWidget *layout, DesktopUIControl *control);
void AnchorLayoutRemove(GtkWidget *layout, DesktopUIControl *control);
// Orders the Tab key's visits by the children's TabIndex (ties: the order of adding).
void AnchorLayoutUpdateFocusOrder(GtkWidget *layout);

} // namespace platform
