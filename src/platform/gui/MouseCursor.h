#pragma once
// The system's mouse cursors, by the names the toolkit's cursor themes give them, and the cursor
// shown over a control.
#include <string>

namespace platform {

class DesktopUIControl;

namespace MouseCursors {
inline const std::string StandardPointer = "default";
inline const std::string FingerPointer = "pointer";
inline const std::string HandOpen = "grab";
inline const std::string HandClosed = "grabbing";
inline const std::string ArrowNorthwestSoutheast = "nwse-resize";
inline const std::string ArrowNortheastSouthwest = "nesw-resize";
inline const std::string ArrowEastWest = "ew-resize";
inline const std::string ArrowNorthSouth = "ns-resize";
} // namespace MouseCursors

// Shows the named cursor over the control, now or once the control is on screen; "" shows its
// parent's. A name the cursor theme lacks shows the standard pointer.
void SetMouseCursor(DesktopUIControl &control, const std::string &name);
// The name last set ("" for none).
std::string MouseCursorName(const DesktopUIControl &control);
// Whether the control's window shows a cursor of its own now (once on screen).
bool HasOwnMouseCursor(const DesktopUIControl &control);

} // namespace platform
