#pragma once
// The pointer shapes a control can ask for while the pointer is over it, by the names the
// toolkit's cursor themes give them.
#include <string>

namespace platform {

class DesktopUIControl;

namespace MouseCursors {
inline const std::string Standard = ""; // the parent's cursor: the toolkit's own choice
inline const std::string StandardPointer = "default";
inline const std::string Arrow = "default";
inline const std::string FingerPointer = "pointer"; // the pointing hand of links
inline const std::string IBeam = "text";
inline const std::string Wait = "wait";
inline const std::string HandOpen = "grab";
inline const std::string HandClosed = "grabbing";
inline const std::string ArrowNorthwestSoutheast = "nwse-resize";
inline const std::string ArrowNortheastSouthwest = "nesw-resize";
inline const std::string ArrowEastWest = "ew-resize";
inline const std::string ArrowNorthSouth = "ns-resize";
} // namespace MouseCursors

// Whether the control's window shows a cursor of its own now (once on screen).
bool HasOwnMouseCursor(const DesktopUIControl &control);

} // namespace platform
