#pragma once
// The start-up update check: one GET of the update-version file, in the background, that never
// holds up loading. It gives up after its time-out, refuses an answer larger than its cap, and
// records the comparison in the application object like Help > Check for Updates does.
#include <functional>
#include <memory>
#include <string>

namespace platform {
class URLConnection;
}
class App;

class SplashUpdateCheck {
public:
  enum class Outcome {
    Pending,     // under way
    NotAsked,    // no usable server address: no request was made
    Newer,       // the server offers a newer version
    NotNewer,    // it offers this one, an older one or one that does not compare
    Unreachable, // no answer in time, an error status, or no version marker in the answer
  };

  SplashUpdateCheck();
  ~SplashUpdateCheck();
  SplashUpdateCheck(const SplashUpdateCheck &) = delete;
  SplashUpdateCheck &operator=(const SplashUpdateCheck &) = delete;

  // Starts the check against serverURL (see VersionCompare::UpdateFileAddress) for app's version.
  // Without an address the outcome is NotAsked at once and Finished is not raised.
  void Start(class App &app, const std::string &serverURL);
  // Stops a check under way; no Finished follows.
  void Cancel();

  Outcome Result() const { return outcome_; }
  // Why the last check was unreachable (the transfer's error, or the status), for the logs.
  const std::string &Reason() const { return reason_; }
  bool IsDone() const { return outcome_ != Outcome::Pending; }
  // Raised once on the main loop when a started request has ended.
  std::function<void(Outcome)> Finished;

  // Seconds for the whole request, and the largest answer taken (bytes).
  int TimeoutSeconds = 10;
  size_t MaxBodyBytes = 64 * 1024;
  // Certificates to trust instead of the system's (a test's own authority).
  std::string CAFile;

private:
  void End(Outcome outcome);
  std::unique_ptr<platform::URLConnection> connection_;
  class App *app_ = nullptr;
  // Lives as long as the request under way: what was posted for it checks that it still does.
  std::shared_ptr<char> run_;
  Outcome outcome_ = Outcome::NotAsked;
  std::string reason_;
};
