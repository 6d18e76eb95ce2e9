#include "preview/HTTPServer.h"

#include "preview/HTTPConnection.h"

#include <vector>

#include "platform/gui/MessageDialog.h"
#include "platform/sys/Runtime.h"

HTTPServer::HTTPServer() {
  SetPort(8090);
  SetMaximumSocketsConnected(30);
  SetMinimumSocketsAvailable(2);
}

HTTPServer::~HTTPServer() {
  platform::Runtime::RemoveSource(sweepTimer_);
}

void HTTPServer::SetrootDir(platform::FolderItem root) {
  rootDir_ = std::move(root);
  // Connections made from now on share one open handle of the new folder.
  root_ = std::make_shared<HTTPConnection::Root>(rootDir_);
}

std::shared_ptr<platform::TCPSocket> HTTPServer::Event_AddSocket() {
  // The pool asks for sockets while it listens: that is when overdue heads must be looked for.
  // One coarse timer for all connections costs less than one per connection.
  if (!sweepTimer_)
    sweepTimer_ = platform::Runtime::TimeoutAdd(250, [this] {
      Sweep();
      if (IsListening())
        return true;
      sweepTimer_ = 0;
      return false;
    });
  auto connection = std::make_shared<HTTPConnection>();
  if (root_)
    connection->SetRootDir(root_);
  connection->SetRequestTimeout(requestTimeout_);
  return connection;
}

void HTTPServer::Sweep() {
  const double now = platform::Runtime::MonotonicMs();
  // Closing changes the pool's list: collect first.
  std::vector<std::shared_ptr<HTTPConnection>> overdue;
  for (const auto &s : Connections())
    if (auto c = std::dynamic_pointer_cast<HTTPConnection>(s); c && !c->Answered())
      overdue.push_back(c);
  for (auto &c : overdue)
    c->CloseIfOverdue(now);
  // A full pool may hold connections that have outlived the grace since it last looked.
  RetryPoolFull();
}

void HTTPServer::Event_PoolFull() {
  // Under load most connections without a head are live requests not read yet: only one that
  // has been silent for longer than the grace is taken for an idle client.
  const double before = platform::Runtime::MonotonicMs() - idleGrace_;
  std::shared_ptr<HTTPConnection> oldest;
  for (const auto &s : Connections()) {
    auto c = std::dynamic_pointer_cast<HTTPConnection>(s);
    if (c && c->IsConnected() && !c->Answered() && c->ConnectedAt() <= before &&
        (!oldest || c->ConnectedAt() < oldest->ConnectedAt()))
      oldest = c;
  }
  if (oldest)
    oldest->Close();
}

void HTTPServer::Event_Error(int code) {
  platform::MessageBox("Server Error: " + std::to_string(code));
  StopListening();
  if (ServerStopped)
    ServerStopped();
}
