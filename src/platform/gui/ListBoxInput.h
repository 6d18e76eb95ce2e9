#pragma once
// Pointer input for lists, made up for tests: the events go to the rows' own window, where the
// toolkit's list takes them, in the list's coordinates.
#include "platform/gui/ListBox.h"

namespace platform::testing {

// Waits until the list is on screen and its rows are measured.
bool WaitForRows(ListBox &list);
void ListMouseDown(ListBox &list, int x, int y, int clicks = 1, unsigned modifiers = 0);
void ListMouseUp(ListBox &list, int x, int y);
void ListMouseMove(ListBox &list, int x, int y, bool buttonHeld = false);
// A press and release in the middle of a cell (modifiers: "ctrl", "shift" joined by "+").
void ListClickCell(ListBox &list, int row, int column, const std::string &modifiers = {});
void ListDoubleClickCell(ListBox &list, int row, int column);
// A press and release in the middle of a cell, scrolled into view first; clicks 2 makes it a
// double press. OutOfBoundsException for a cell the list lacks.
void ClickCell(ListBox &list, int row, int column, int clicks = 1);
// Presses on the row, moves in steps and releases over the target row.
void ListDragRow(ListBox &list, int fromRow, int toRow);

} // namespace platform::testing
