// A test binary run by hand, outside ctest, finds the resources of the build it belongs to: the
// folder the build was configured with stands for ZENTAVO_RESOURCES while that is unset, as
// ctest sets it. Linked into every test binary; the programs its tests start inherit it.
#include <cstdlib>

namespace {

[[gnu::constructor]] void DefaultResources() {
  setenv("ZENTAVO_RESOURCES", ZS_RESOURCES_DIR, /*overwrite=*/0);
}

} // namespace
