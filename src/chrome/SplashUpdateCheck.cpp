#include "chrome/SplashUpdateCheck.h"

#include "app/App.h"
#include "app/VersionCompare.h"
#include "platform/net/URLConnection.h"
#include "platform/sys/Runtime.h"

SplashUpdateCheck::SplashUpdateCheck() = default;
SplashUpdateCheck::~SplashUpdateCheck() = default;

void SplashUpdateCheck::Start(class App &app, const std::string &serverURL) {
  Cancel();
  app_ = &app;
  app.SetCurrentFrameworkVersion(app.Version());
  const std::string address = VersionCompare::UpdateFileAddress(serverURL);
  if (address.empty()) {
    outcome_ = Outcome::NotAsked;
    return;
  }
  outcome_ = Outcome::Pending;
  reason_.clear();
  run_ = std::make_shared<char>();
  connection_ = std::make_unique<platform::URLConnection>();
  connection_->SetCAFile(CAFile);
  connection_->SetConnectTimeout(TimeoutSeconds);
  connection_->SetStallTimeout(TimeoutSeconds);
  connection_->ReceivingProgressed = [this](int64_t received, int64_t, const std::string &) {
    // A version file is a line or two: anything this large is no answer of the update server.
    // It ends the check on a later turn, by which time the check may have ended another way,
    // been started again or be gone: only the request it was posted for may be ended.
    if (outcome_ == Outcome::Pending && received > static_cast<int64_t>(MaxBodyBytes))
      platform::Runtime::Post([this, run = std::weak_ptr<char>(run_)] {
        if (!run.expired() && outcome_ == Outcome::Pending)
          End(Outcome::Unreachable);
      });
  };
  connection_->ContentReceived = [this](const std::string &, int status, const std::string &body) {
    if (outcome_ != Outcome::Pending)
      return;
    std::optional<std::string> offered;
    if (status >= 200 && status < 300 && body.size() <= MaxBodyBytes)
      offered = VersionCompare::OfferedVersion(body);
    if (!offered) {
      reason_ = "status " + std::to_string(status) + ", " + std::to_string(body.size()) + " bytes";
      End(Outcome::Unreachable);
      return;
    }
    const bool newer = VersionCompare::RecordComparison(*app_, app_->Version(), *offered);
    End(newer ? Outcome::Newer : Outcome::NotNewer);
  };
  connection_->Error = [this](const platform::RuntimeException &error) {
    reason_ = error.Message();
    if (outcome_ == Outcome::Pending)
      End(Outcome::Unreachable);
  };
  connection_->Send("GET", address, TimeoutSeconds);
}

void SplashUpdateCheck::End(Outcome outcome) {
  outcome_ = outcome;
  run_.reset();
  if (connection_)
    connection_->Disconnect();
  if (Finished)
    Finished(outcome);
}

void SplashUpdateCheck::Cancel() {
  run_.reset();
  if (connection_)
    connection_->Disconnect();
  if (outcome_ == Outcome::Pending)
    outcome_ = Outcome::NotAsked;
}
