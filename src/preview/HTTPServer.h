#pragma once
// The studio's development web server: serves the files under rootDir to the desktop browser,
// one GET per connection, on the loopback addresses.
#include <functional>
#include <memory>
#include <string>

#include "platform/io/FolderItem.h"
#include "platform/net/ServerSocket.h"
#include "preview/HTTPConnection.h"

class HTTPServer : public platform::ServerSocket {
public:
  HTTPServer(); // Port 8090, at most 30 connections, 2 waiting
  ~HTTPServer() override;

  const platform::FolderItem &rootDir() const { return rootDir_; }
  void SetrootDir(platform::FolderItem root);
  // Milliseconds a client has to send its request head; given to connections made afterwards.
  int RequestTimeout() const { return requestTimeout_; }
  void SetRequestTimeout(int ms) { requestTimeout_ = ms; }
  // Milliseconds from connecting after which a connection still without a whole request head
  // may be closed to take a waiting peer while the pool is full. Until then it keeps its place:
  // the peer of a connection taken from the queue has often not sent its request yet.
  int IdleGrace() const { return idleGrace_; }
  void SetIdleGrace(int ms) { idleGrace_ = ms; }

  // Raised after an error has stopped the server (its message box has been closed by then).
  std::function<void()> ServerStopped;

  std::shared_ptr<platform::TCPSocket> Event_AddSocket() override;
  void Event_Error(int code) override;
  // The connection that has waited longest without a complete request head, if it has waited
  // longer than IdleGrace, makes room, so that clients which connect and send nothing cannot
  // keep real ones out. Otherwise the new peer waits for a connection to end.
  void Event_PoolFull() override;

private:
  void Sweep();
  platform::FolderItem rootDir_;
  std::shared_ptr<HTTPConnection::Root> root_;
  unsigned sweepTimer_ = 0;
  int requestTimeout_ = 10000;
  int idleGrace_ = 1000;
};
