#pragma once
// What web views need to run in the test processes: under Xvfb there is no GPU to composite
// with, and as root the engine's sandbox cannot start its helpers. Call before the first viewer
// is made; only tests do this, the program keeps the engine's own defaults.
#include <unistd.h>

#include <cstdlib>

namespace platform::testing {

inline void PrepareWebViewsForTests() {
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  if (geteuid() == 0)
    setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 0);
}

} // namespace platform::testing
