#pragma once
// A loopback HTTP server for the update check's tests: it answers every request with one status
// and body, or, when silent, reads the request and never answers. It counts the requests.
#include <memory>
#include <string>

#include "platform/net/ServerSocket.h"
#include "platform/net/TCPSocket.h"
#include "testing/TestSupport.h"

namespace testing {

class UpdateServerStub {
public:
  explicit UpdateServerStub(int status = 200, std::string body = "", bool silent = false)
      : status_(status), body_(std::move(body)), silent_(silent) {
    InitRuntimeOnce();
    pool_.SetPort(0);
    pool_.AddSocket = [this] {
      auto s = std::make_shared<platform::TCPSocket>();
      std::weak_ptr<platform::TCPSocket> weak = s;
      s->DataAvailable = [this, weak] {
        auto me = weak.lock();
        if (!me || me->Lookahead().find("\r\n\r\n") == std::string::npos)
          return;
        const std::string request = me->ReadAll();
        lastPath_ = request.substr(4, request.find(' ', 4) - 4);
        ++requests_;
        if (silent_)
          return;
        me->Write("HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Length: " +
                  std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
      };
      s->SendComplete = [weak](bool) {
        if (auto me = weak.lock())
          me->Close();
      };
      return s;
    };
    pool_.Listen();
  }
  std::string URL() const { return "http://127.0.0.1:" + std::to_string(pool_.BoundPort()); }
  int Requests() const { return requests_; }
  const std::string &LastPath() const { return lastPath_; }

private:
  platform::ServerSocket pool_;
  int status_;
  std::string body_;
  bool silent_;
  int requests_ = 0;
  std::string lastPath_;
};

// An address where nothing listens: a port that was free a moment ago.
inline std::string RefusingURL() {
  int port;
  {
    platform::ServerSocket probe;
    probe.SetPort(0);
    probe.Listen();
    port = probe.BoundPort();
  }
  return "http://127.0.0.1:" + std::to_string(port);
}

} // namespace testing
