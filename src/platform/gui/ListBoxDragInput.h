#pragma once
// A real drag and drop onto a list, made up for tests: a drag source of this program offers data
// of one type, the toolkit's drag protocol carries it through the display server to the list's
// window, and the list asks for the data and takes the drop as one from another program.
#include <string>

#include "platform/gui/ListBox.h"

namespace platform::testing {

// Drags data of type (e.g. "text/uri-list", "text/plain;charset=utf-8") onto the list at x, y
// (the list's coordinates) and drops it. True once the list has answered that the drop ended.
bool DropOnList(ListBox &list, const std::string &type, const std::string &data, int x = 20,
                int y = 20, int timeoutMs = 10000);
// The same onto any control that takes drops.
bool DropOnControl(DesktopUIControl &control, const std::string &type, const std::string &data,
                   int x = 20, int y = 20, int timeoutMs = 10000);

} // namespace platform::testing
