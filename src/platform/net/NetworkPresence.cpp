/*
 * Tells whether a network is available from the first source that decides: an override set in this
 * process, then ZENTAVO_NETWORK, then GLib's network monitor.
 */
#include "platform/net/NetworkPresence.h"

#include <gio/gio.h>

#include <cstdlib>
#include <string>

namespace platform {

namespace {
// A static inside the function is built at first use, so other static initialisers can already use
// it.
std::optional<bool> &OverrideSlot() {
  static std::optional<bool> slot;
  return slot;
}
} // namespace

bool NetworkPresence::IsConnected() {
  if (OverrideSlot())
    return *OverrideSlot();
  if (const char *env = std::getenv("ZENTAVO_NETWORK")) {
    std::string v = env;
    if (v == "up" || v == "1" || v == "true")
      return true;
    if (v == "down" || v == "0" || v == "false")
      return false;
  }
  // Unrecognised values of the variable also end up here. The monitor belongs to GLib and must not
  // be released.
  GNetworkMonitor *monitor = g_network_monitor_get_default();
  return monitor && g_network_monitor_get_network_available(monitor);
}

void NetworkPresence::SetOverride(std::optional<bool> connected) {
  OverrideSlot() = connected;
}

std::optional<bool> NetworkPresence::Override() {
  return OverrideSlot();
}

} // namespace platform
