#pragma once
// A pool of TCP sockets that accepts connections on one port of the loopback addresses
// (127.0.0.1 and, where the system has it, ::1): what it serves is nobody else's business. It
// keeps MinimumSocketsAvailable sockets made by AddSocket waiting, hands each accepted connection
// to one of them, and accepts no more while MaximumSocketsConnected are open. Errors (the port
// cannot be opened, accepting fails) arrive through Error on a later main-loop turn, with the
// system's errno value as the code; errors of single connections go to those sockets instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/net/SocketLoop.h"
#include "platform/net/TCPSocket.h"

namespace platform {

class ServerSocket {
public:
  ServerSocket();
  virtual ~ServerSocket();
  ServerSocket(const ServerSocket &) = delete;
  ServerSocket &operator=(const ServerSocket &) = delete;

  // 0 lets the system choose a free port; BoundPort() tells which while listening.
  int Port() const { return port_; }
  void SetPort(int port) { port_ = port; }
  int MaximumSocketsConnected() const { return maxConnected_; }
  void SetMaximumSocketsConnected(int n) { maxConnected_ = n < 1 ? 1 : n; }
  int MinimumSocketsAvailable() const { return minAvailable_; }
  void SetMinimumSocketsAvailable(int n) { minAvailable_ = n < 1 ? 1 : n; }

  void Listen();
  // Stops accepting and closes the waiting and the connected sockets.
  void StopListening();
  bool IsListening() const { return !listeners_.empty(); }
  int BoundPort() const { return boundPort_; }
  size_t ActiveConnections() const { return connected_.size(); }
  const std::vector<std::shared_ptr<TCPSocket>> &Connections() const { return connected_; }

  std::function<std::shared_ptr<TCPSocket>()> AddSocket;
  std::function<void(int code)> Error;

  // Subclasses override these; the defaults raise the events above.
  virtual std::shared_ptr<TCPSocket> Event_AddSocket();
  virtual void Event_Error(int code);
  // All MaximumSocketsConnected are open and another peer is waiting: close one of them (through
  // its Close) to take the new peer. Without that the peer waits until a connection ends. The
  // default closes nothing.
  virtual void Event_PoolFull() {}
  // For a subclass whose rule for making room changes with time: when the pool stopped accepting
  // because it was full, Event_PoolFull is asked again on a coming turn if a peer still waits.
  void RetryPoolFull();

private:
  friend class TCPSocket;
  struct Listener : SocketWatcher {
    ServerSocket *owner = nullptr;
    int fd = -1;
    uint64_t watchId = 0;
    void OnSocketEvents(uint32_t) override { owner->AcceptFrom(fd); }
  };
  void AcceptFrom(int fd);
  void Replenish();
  void SocketClosed(TCPSocket *socket);
  void SetAccepting(bool on);
  void ReportError(int code);

  int port_ = 0;
  int maxConnected_ = 30;
  int minAvailable_ = 2;
  int boundPort_ = 0;
  bool accepting_ = false; // the listeners are watched
  bool failed_ = false;    // accepting failed: the error is on its way
  std::vector<std::unique_ptr<Listener>> listeners_;
  std::vector<std::shared_ptr<TCPSocket>> available_;
  std::vector<std::shared_ptr<TCPSocket>> connected_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace platform
