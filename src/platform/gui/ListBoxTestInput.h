#pragma once
// Presses on the cells of a list as the window system delivers them (to the list's row area), for
// tests. SyntheticInput's clicks go to a control's outer widget, which for a list is its frame.
namespace platform {
class ListBox;
namespace testing {

// A left press and release in the middle of the cell; clicks 2 makes it a double press.
void ClickCell(ListBox &list, int row, int column, int clicks = 1);

} // namespace testing
} // namespace platform
