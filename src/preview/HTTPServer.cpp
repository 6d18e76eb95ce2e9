#include "preview/HTTPServer.h"

#include "preview/HTTPConnection.h"

HTTPServer::HTTPServer() {
  SetPort(8090);
  SetMaximumSocketsConnected(30);
  SetMinimumSocketsAvailable(2);
}

std::shared_ptr<platform::TCPSocket> HTTPServer::Event_AddSocket() {
  auto connection = std::make_shared<HTTPConnection>();
  connection->SetRootDir(rootDir_);
  connection->SetRequestTimeout(requestTimeout_);
  return connection;
}

void HTTPServer::Event_Error(int code) {
  if (ShowMessage)
    ShowMessage("Server Error: " + std::to_string(code));
  StopListening();
  if (ServerStopped)
    ServerStopped();
}
