#pragma once
// The one main-loop source behind every server and TCP socket: an epoll set polled by a single
// GLib source, so that a thousand short connections cost no GLib source each. Internal to the
// network sockets.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class SocketWatcher {
public:
  virtual ~SocketWatcher() = default;
  // epoll event bits for the watched descriptor.
  virtual void OnSocketEvents(uint32_t events) = 0;
};

class SocketLoop {
public:
  static SocketLoop &Instance();

  // Watches fd for the epoll events; returns the registration id (never 0, never reused).
  uint64_t Add(int fd, uint32_t events, SocketWatcher *watcher);
  void Modify(uint64_t id, int fd, uint32_t events);
  void Remove(uint64_t id, int fd); // the watcher is not called again

  // Runs fn after the events of the current turn (or on the next turn when called from outside).
  void Defer(std::function<void()> fn);
  // Keeps an object alive until the deferred work of the current turn is done, so that a socket
  // closed inside its own event is not destroyed under its own feet.
  void KeepAliveForNow(std::shared_ptr<void> object);

  bool HasDeferred() const { return !deferred_.empty() || !keepAlive_.empty(); }
  void Dispatch(); // called by the source
  // A number for the turn being dispatched, different for every turn; 0 outside a turn. Work
  // that nothing else on the main thread can change during a turn may be reused within it.
  uint64_t Turn() const { return dispatching_ ? turn_ : 0; }

private:
  SocketLoop();
  void RunDeferred();
  int epfd_ = -1;
  uint64_t nextId_ = 1;
  uint64_t turn_ = 0;
  bool dispatching_ = false;
  std::unordered_map<uint64_t, SocketWatcher *> watchers_;
  std::vector<std::function<void()>> deferred_;
  std::vector<std::shared_ptr<void>> keepAlive_;
};

} // namespace platform
