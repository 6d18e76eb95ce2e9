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

// The text between the first "version={" and the next "}" (cut where a further marker begins);
// none when the body holds no marker. White space is kept.
std::optional<std::string> OfferedVersion(const std::string &body);

// The comparison of the offered with the running version, field by field at ".", as text. A
// different number of fields is no update; the first field that differs decides (an offered
// field that sorts lower is an older version, never an update).
bool OfferedVersionIsNewer(const std::string &current, const std::string &offered);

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
