#pragma once
// The helpers every test binary shares live with the main loop and the files they wrap, in the
// platform (its own tests use them too); the layers above reach them by this name as well.
#include "platform/sys/TestSupport.h"
