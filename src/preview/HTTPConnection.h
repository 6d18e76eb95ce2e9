#pragma once
// One connection of the development server: it reads one request head, answers the GET with the
// bytes of one file under its root (or with a short error answer) and closes once the answer has
// been sent.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/FolderItem.h"
#include "platform/net/TCPSocket.h"

class HTTPConnection : public platform::TCPSocket {
public:
  // A head longer than this gets "431 Request Header Fields Too Large".
  static constexpr size_t MaximumHeadLength = 16 * 1024;

  HTTPConnection() = default;

  // The served folder, and the open handle that its files are looked up through.
  struct Root {
    explicit Root(platform::FolderItem folder)
        : item(std::move(folder)), handle(item.NativePath()) {}
    platform::FolderItem item;
    platform::OpenFolder handle;
  };

  const platform::FolderItem &RootDir() const;
  void SetRootDir(platform::FolderItem root);
  // The server's root, shared by all the connections it makes.
  void SetRootDir(std::shared_ptr<Root> root) { root_ = std::move(root); }
  // Milliseconds a peer has from connecting to completing its request head.
  int RequestTimeout() const { return requestTimeout_; }
  void SetRequestTimeout(int ms) { requestTimeout_ = ms; }
  // What has arrived of a request head that is not complete yet.
  const std::string &PendingHead() const { return head_; }
  bool Answered() const { return answered_; }
  // When the peer connected (the program's clock, in milliseconds).
  double ConnectedAt() const { return connectedAt_; }
  // Closes a connection whose head has not arrived within RequestTimeout of connecting; the
  // server calls it for its connections from time to time.
  bool CloseIfOverdue(double nowMs);

  void Event_Connected() override;
  void Event_DataAvailable() override;
  void Event_SendComplete(bool userAborted) override;
  void Event_Error(int code) override;

  // Parses the request line of a complete head and writes the answer.
  void ProcessHeaders(std::string_view request);
  // The regular file the request path names under RootDir, or an empty item when there is none,
  // when it is a folder, or when it would lie outside the root.
  platform::FolderItem GetHTTPFileFromPath(std::string_view path) const;
  // The path of a request target: an origin-form target ("/x") as it is, an absolute-form one
  // ("http://localhost:8090/x") by its path, with *authority set to its host and port. False for
  // any other form ("index.html", "../x", "*"), which gets "400 Bad Request".
  static bool RequestPath(std::string_view target, std::string_view *path,
                          std::string_view *authority);
  // Whether a Host value (or an absolute target's authority) names this machine's loopback
  // server: "localhost", "127.0.0.1" or "[::1]", with any port, in any case. Any other name
  // could be one that a web page had resolve to 127.0.0.1 to read the served files.
  static bool IsLoopbackHost(std::string_view host);
  // Decodes each "%" and two hexadecimal digits once. *ok becomes false for a "%" without two
  // digits after it; the text is then no name a file can bear.
  static std::string ConvertURLString(std::string_view text, bool *ok = nullptr);

private:
  // GetHTTPFileFromPath with the file left open for the answer; *relative becomes its path
  // under the root, *nameAt the offset of its name in there.
  std::shared_ptr<platform::OutgoingFile> OpenHTTPFile(std::string_view path, std::string *relative,
                                                       size_t *nameAt) const;
  void Answer(std::string_view text);

  std::shared_ptr<Root> root_;
  int requestTimeout_ = 10000;
  std::string head_;
  bool answered_ = false;
  double connectedAt_ = 0;
};
