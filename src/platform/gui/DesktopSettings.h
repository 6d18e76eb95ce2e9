#pragma once
// Settings of the desktop that controls follow.

namespace platform {

// The desktop's double-click time in milliseconds ("gtk-double-click-time"); 0 when the
// toolkit has no settings to tell.
int DoubleClickTimeMilliseconds();

} // namespace platform
