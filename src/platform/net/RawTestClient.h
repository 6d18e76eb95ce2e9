#pragma once
// A plain blocking-connect, non-blocking-read TCP client for tests of the servers in this
// program. It runs on the test's own thread: Pump() takes what has arrived without waiting, so a
// test drives the main loop (RunLoopUntil) and the client side by side.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/sys/TestSupport.h"

namespace testing {

class RawTestClient {
public:
  // Connects to 127.0.0.1 (or ::1) at port; returns a client whose Connected() may be false.
  explicit RawTestClient(int port, bool ipv6 = false) {
    fd_ = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int rc;
    if (ipv6) {
      sockaddr_in6 a{};
      a.sin6_family = AF_INET6;
      a.sin6_port = htons(static_cast<uint16_t>(port));
      a.sin6_addr = in6addr_loopback;
      rc = ::connect(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a);
    } else {
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<uint16_t>(port));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      rc = ::connect(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a);
    }
    if (rc != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~RawTestClient() { Close(); }
  RawTestClient(const RawTestClient &) = delete;
  RawTestClient &operator=(const RawTestClient &) = delete;

  bool Connected() const { return fd_ >= 0; }
  // Closes with a reset instead of an orderly end.
  void Reset() {
    if (fd_ < 0)
      return;
    linger hard{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    Close();
  }
  void Close() {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = -1;
  }

  void Send(std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EINTR)
          continue;
        throw std::runtime_error("send failed");
      }
      done += static_cast<size_t>(n);
    }
  }

  // Takes what has arrived; true once the server has closed (or reset) the connection.
  bool Pump() {
    if (fd_ < 0 || closed_)
      return closed_;
    char buf[64 * 1024];
    for (;;) {
      const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
      if (n > 0) {
        received_.append(buf, static_cast<size_t>(n));
        continue;
      }
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        closed_ = true;
        if (n < 0)
          resetError_ = errno;
      }
      return closed_;
    }
  }
  // Runs the main loop until the server closes the connection.
  bool WaitClosed(int timeoutMs = 20000) {
    return RunLoopUntil([&] { return Pump(); }, timeoutMs);
  }

  const std::string &Received() const { return received_; }
  bool ServerClosed() const { return closed_; }
  int ResetError() const { return resetError_; }

  // The parts of an HTTP answer.
  struct Response {
    std::string statusLine;
    std::string head; // everything before the empty line, with its line ends
    std::map<std::string, std::string> headers;
    std::string body;
  };
  Response Parse() const {
    Response r;
    const size_t end = received_.find("\r\n\r\n");
    if (end == std::string::npos)
      return r;
    r.head = received_.substr(0, end + 2);
    r.body = received_.substr(end + 4);
    size_t pos = 0;
    bool first = true;
    while (pos < r.head.size()) {
      const size_t eol = r.head.find("\r\n", pos);
      const std::string line = r.head.substr(pos, eol - pos);
      pos = eol + 2;
      if (first) {
        r.statusLine = line;
        first = false;
      } else if (size_t colon = line.find(": "); colon != std::string::npos) {
        r.headers[line.substr(0, colon)] = line.substr(colon + 2);
      }
    }
    return r;
  }

private:
  int fd_ = -1;
  std::string received_;
  bool closed_ = false;
  int resetError_ = 0;
};

} // namespace testing
