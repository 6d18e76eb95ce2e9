#pragma once
// A control moved or resized from code reports its new geometry at once, but the controls laid
// out inside it follow only when the toolkit next lays out the window. Code that reads their
// sizes right after such a change settles the pending layout first.
namespace platform {

class DesktopUIControl;

// Lays out the window holding control now, when a layout is pending; nothing otherwise.
void ApplyPendingLayout(DesktopUIControl &control);

} // namespace platform
