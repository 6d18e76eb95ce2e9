#include "platform/net/ServerSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/sys/Runtime.h"

namespace platform {

namespace {

int OpenListener(int family, int port, int *error) {
  const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = errno;
    return -1;
  }
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // Accepted sockets inherit it: answers go out as soon as they are written.
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  int rc;
  if (family == AF_INET) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    rc = ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
  } else {
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_port = htons(static_cast<uint16_t>(port));
    a.sin6_addr = in6addr_loopback;
    rc = ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
  }
  if (rc != 0 || ::listen(fd, 511) != 0) {
    *error = errno;
    ::close(fd);
    return -1;
  }
  return fd;
}

int PortOf(int fd) {
  sockaddr_storage ss{};
  socklen_t len = sizeof ss;
  if (::getsockname(fd, reinterpret_cast<sockaddr *>(&ss), &len) != 0)
    return 0;
  if (ss.ss_family == AF_INET)
    return ntohs(reinterpret_cast<sockaddr_in *>(&ss)->sin_port);
  return ntohs(reinterpret_cast<sockaddr_in6 *>(&ss)->sin6_port);
}

} // namespace

ServerSocket::ServerSocket() = default;

ServerSocket::~ServerSocket() {
  *alive_ = false;
  StopListening();
}

std::shared_ptr<TCPSocket> ServerSocket::Event_AddSocket() {
  if (AddSocket)
    return AddSocket();
  return std::make_shared<TCPSocket>();
}

void ServerSocket::Event_Error(int code) {
  if (Error)
    Error(code);
}

void ServerSocket::Listen() {
  if (IsListening())
    return;
  SocketLoop &loop = SocketLoop::Instance();
  int error = 0;
  int fd4 = -1, fd6 = -1, port = 0;
  // With port 0 the system picks a port for 127.0.0.1 that ::1 may already use elsewhere; a few
  // tries find one that is free on both.
  for (int attempt = 0; attempt < 8; ++attempt) {
    error = 0;
    fd4 = OpenListener(AF_INET, port_, &error);
    if (fd4 < 0)
      break;
    port = PortOf(fd4);
    fd6 = OpenListener(AF_INET6, port, &error);
    if (fd6 >= 0)
      break;
    if (error == EADDRNOTAVAIL || error == EAFNOSUPPORT) {
      error = 0; // no IPv6 loopback on this machine: 127.0.0.1 alone
      break;
    }
    ::close(fd4);
    fd4 = -1;
    if (port_ != 0 || error != EADDRINUSE)
      break;
  }
  if (fd4 < 0) {
    ReportError(error ? error : EADDRINUSE);
    return;
  }
  boundPort_ = port;
  for (int fd : {fd4, fd6}) {
    if (fd < 0)
      continue;
    auto l = std::make_unique<Listener>();
    l->owner = this;
    l->fd = fd;
    l->watchId = loop.Add(fd, EPOLLIN, l.get());
    listeners_.push_back(std::move(l));
  }
  accepting_ = true;
  failed_ = false;
  Replenish();
}

void ServerSocket::StopListening() {
  SocketLoop &loop = SocketLoop::Instance();
  for (auto &l : listeners_) {
    loop.Remove(l->watchId, l->fd);
    ::close(l->fd);
  }
  listeners_.clear();
  accepting_ = false;
  boundPort_ = 0;
  available_.clear();
  std::vector<std::shared_ptr<TCPSocket>> open;
  open.swap(connected_);
  for (auto &s : open) {
    s->pool_ = nullptr;
    s->Close();
  }
}

void ServerSocket::ReportError(int code) {
  // Raised from the loop, not from inside Listen, so that a handler may start or stop the pool.
  std::weak_ptr<bool> alive = alive_;
  Runtime::Post([this, alive, code] {
    if (auto a = alive.lock(); a && *a)
      Event_Error(code);
  });
}

void ServerSocket::Replenish() {
  while (IsListening() && available_.size() < static_cast<size_t>(minAvailable_)) {
    std::shared_ptr<TCPSocket> s = Event_AddSocket();
    if (!s)
      break;
    available_.push_back(std::move(s));
  }
}

void ServerSocket::AcceptFrom(int listenFd) {
  std::weak_ptr<bool> alive = alive_;
  // A bounded batch per turn keeps other sources (the window) served under a flood.
  for (int i = 0; i < 64; ++i) {
    if (!accepting_ || failed_)
      return;
    if (connected_.size() >= static_cast<size_t>(maxConnected_)) {
      // Room is made only for a peer that is really waiting.
      pollfd waiting{listenFd, POLLIN, 0};
      if (::poll(&waiting, 1, 0) != 1 || !(waiting.revents & POLLIN))
        return;
      Event_PoolFull();
      if (auto a = alive.lock(); !a || !*a || !IsListening())
        return;
      if (connected_.size() >= static_cast<size_t>(maxConnected_)) {
        SetAccepting(false); // watched again once a connection ends
        return;
      }
    }
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK)
        return;
      if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO)
        continue;
      const int code = errno;
      failed_ = true;
      SetAccepting(false);
      ReportError(code);
      return;
    }
    if (available_.empty())
      Replenish();
    if (available_.empty()) {
      ::close(fd);
      continue;
    }
    std::shared_ptr<TCPSocket> s = std::move(available_.back());
    available_.pop_back();
    connected_.push_back(s);
    s->Attach(fd, this);
    if (auto a = alive.lock(); !a || !*a || !IsListening())
      return; // a handler stopped or destroyed the pool
    Replenish();
  }
}

void ServerSocket::RetryPoolFull() {
  // The listeners' next event goes through the full-pool check again; with no peer waiting it
  // stays quiet, and a pool still full stops watching them again.
  if (IsListening() && !accepting_ && !failed_)
    SetAccepting(true);
}

void ServerSocket::SetAccepting(bool on) {
  SocketLoop &loop = SocketLoop::Instance();
  for (auto &l : listeners_)
    loop.Modify(l->watchId, l->fd, on ? static_cast<uint32_t>(EPOLLIN) : 0u);
  accepting_ = on;
}

void ServerSocket::SocketClosed(TCPSocket *socket) {
  auto it = std::find_if(connected_.begin(), connected_.end(),
                         [socket](const auto &p) { return p.get() == socket; });
  if (it == connected_.end())
    return;
  SocketLoop::Instance().KeepAliveForNow(*it);
  connected_.erase(it);
  if (IsListening() && !accepting_ && !failed_ &&
      connected_.size() < static_cast<size_t>(maxConnected_))
    SetAccepting(true);
}

} // namespace platform
