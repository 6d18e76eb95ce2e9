/*
 * Sends one GET and turns its outcome into a callback. A 2xx answer whose body yields a version
 * goes to VersionOffered; another status, a body without one or a connection error goes to
 * Unreachable.
 */
#include "mainwindow/shell/UpdateCheck.h"

#include "app/VersionCompare.h"

#include "platform/core/Text.h"
#include "platform/net/URLConnection.h"

UpdateCheck::UpdateCheck() = default;
// Defined here, where URLConnection is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete one.
UpdateCheck::~UpdateCheck() = default;

bool UpdateCheck::Busy() const {
  return connection_ && connection_->IsBusy();
}

void UpdateCheck::Start(const std::string &url, int timeoutSeconds) {
  // A fresh connection: the old one's events can no longer arrive.
  connection_ = std::make_unique<platform::URLConnection>();
  if (timeoutSeconds > 0) {
    connection_->SetConnectTimeout(timeoutSeconds);
    connection_->SetStallTimeout(timeoutSeconds);
  }
  connection_->ContentReceived = [this](const std::string &, int status, const std::string &body) {
    auto offered =
        status >= 200 && status < 300 ? VersionCompare::OfferedVersion(body) : std::nullopt;
    if (offered) {
      if (VersionOffered)
        VersionOffered(*offered);
    } else if (Unreachable) {
      Unreachable();
    }
  };
  connection_->Error = [this](const platform::RuntimeException &) {
    if (Unreachable)
      Unreachable();
  };
  connection_->Send("GET", url, timeoutSeconds);
}
