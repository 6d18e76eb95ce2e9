#pragma once
// The pointer shapes a control can ask for while the pointer is over it.
namespace platform {

enum class MouseCursors {
  Standard,      // the toolkit's own choice for the control
  FingerPointer, // the pointing hand of links
  Arrow,
  IBeam,
  Wait,
};

} // namespace platform
