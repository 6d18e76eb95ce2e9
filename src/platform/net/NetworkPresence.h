#pragma once
// "Is the network up?" as the desktop sees it. Tests decide the answer: in-process through
// SetOverride, and for a child process through the environment variable ZENTAVO_NETWORK
// ("up" or "down"), which wins over the system's own answer.
#include <optional>

namespace platform {

class NetworkPresence {
public:
  static bool IsConnected();
  // std::nullopt gives the question back to the environment and the system.
  static void SetOverride(std::optional<bool> connected);
  static std::optional<bool> Override();
};

} // namespace platform
