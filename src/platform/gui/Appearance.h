#pragma once
// The desktop's appearance lives with the runtime, so that models which follow the theme's
// colours need no GUI library; this name stays for the windows and controls that include it.
#include "platform/sys/DesktopAppearance.h"
