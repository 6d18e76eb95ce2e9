#include "mainwindow/shell/UpdateCheck.h"

#include "platform/core/Text.h"
#include "platform/net/URLConnection.h"

namespace {
const std::string kMarker = "version={";
} // namespace

std::optional<std::string> OfferedVersion(const std::string &body) {
  size_t at = body.find(kMarker);
  if (at == std::string::npos)
    return std::nullopt;
  std::string rest = body.substr(at + kMarker.size());
  size_t next = rest.find(kMarker);
  if (next != std::string::npos)
    rest.resize(next);
  size_t close = rest.find('}');
  if (close != std::string::npos)
    rest.resize(close);
  return rest;
}

bool OfferedVersionIsNewer(const std::string &current, const std::string &offered) {
  // Blanks around the version are no part of it (the offered text may carry them).
  auto cur = platform::Split(platform::Trim(current), ".");
  auto off = platform::Split(platform::Trim(offered), ".");
  if (cur.size() != off.size())
    return false;
  for (size_t i = 0; i < off.size(); ++i) {
    int order = off[i].compare(cur[i]);
    if (order > 0)
      return true;
    if (order < 0)
      return false;
  }
  return false;
}

UpdateCheck::UpdateCheck() = default;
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
    auto offered = status >= 200 && status < 300 ? OfferedVersion(body) : std::nullopt;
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
