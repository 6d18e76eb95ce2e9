#pragma once
// The update check of the Help menu: asks the update server for its version file in the
// background, so the window keeps answering, and reports once: the offered version text, or that
// the server could not be reached (no answer, a failed request, a time-out, a body without the
// marker).
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class URLConnection;
}

// What the answer offers and whether it is newer are the start-up check's rules
// (app/VersionCompare.h).
class UpdateCheck {
public:
  UpdateCheck();
  ~UpdateCheck();
  // Starts the request; a check still under way is stopped first (without a report).
  void Start(const std::string &url, int timeoutSeconds);
  bool Busy() const;
  // Exactly one of them per Start.
  std::function<void(const std::string &offered)> VersionOffered;
  std::function<void()> Unreachable;

private:
  std::unique_ptr<platform::URLConnection> connection_;
};
