#pragma once
// An HTTP(S) client that works in the background and reports on the main loop. The transfer runs
// on a worker thread; every event arrives on the main thread. Secure connections always check
// the server's certificate and name.
//
// A request into a file writes the body into "<file>.part" and hashes it (SHA-256) as it
// arrives; only a complete 2xx answer is renamed to the file and raises FileReceived. Any other
// end (no connection, a refused certificate, a time-out, a status outside 2xx) removes the
// ".part" and raises Error. Disconnect (or destroying the connection) stops a transfer; no event
// follows it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/io/FolderItem.h"

namespace platform {

class URLConnection {
public:
  URLConnection();
  ~URLConnection();
  URLConnection(const URLConnection &) = delete;
  URLConnection &operator=(const URLConnection &) = delete;

  // Certificates to trust instead of the system's (a test's own authority); empty: the system's.
  void SetCAFile(const std::string &path) { caFile_ = path; }
  const std::string &CAFile() const { return caFile_; }
  // Seconds to wait for the connection, and without any data before giving up (0: no limit).
  int ConnectTimeout() const { return connectTimeout_; }
  void SetConnectTimeout(int seconds) { connectTimeout_ = seconds; }
  int StallTimeout() const { return stallTimeout_; }
  void SetStallTimeout(int seconds) { stallTimeout_ = seconds; }

  // Starts the request; the answer's body goes into file. timeoutSeconds <= 0: the whole transfer
  // has no limit (the connect and stall limits still hold). A request still under way is stopped
  // first. Throws InvalidArgumentException for an empty address or file.
  void Send(const std::string &method, const std::string &url, const FolderItem &file,
            int timeoutSeconds = -1);
  // The same with the body kept in memory and handed to ContentReceived (any status).
  void Send(const std::string &method, const std::string &url, int timeoutSeconds = -1);
  bool IsBusy() const;
  void Disconnect();

  // SHA-256 of the body of the last file received (64 hex digits), set before FileReceived.
  const std::string &ReceivedSHA256() const { return receivedSHA256_; }

  // received and total bytes (total -1 while the server announced none) and the bytes that came
  // since the last report.
  std::function<void(int64_t received, int64_t total, const std::string &newData)>
      ReceivingProgressed;
  std::function<void(const std::string &url, int status, const FolderItem &file)> FileReceived;
  std::function<void(const std::string &url, int status, const std::string &content)>
      ContentReceived;
  std::function<void(const RuntimeException &error)> Error;

  // Internal.
  struct Transfer;

private:
  void Start(const std::string &method, const std::string &url, const FolderItem *file,
             int timeoutSeconds);
  std::string caFile_;
  int connectTimeout_ = 30, stallTimeout_ = 60;
  std::shared_ptr<Transfer> transfer_;
  std::string receivedSHA256_;

  // What the requests that follow send besides the address: header lines and a body.
public:
  // Sets (or replaces) a request header.
  void SetRequestHeader(const std::string &name, const std::string &value);
  // The body of the requests that follow and its type ("Content-Type").
  void SetRequestContent(const std::string &content, const std::string &contentType);

private:
  std::vector<std::pair<std::string, std::string>> requestHeaders_;
  bool hasRequestContent_ = false;
  std::string requestContent_, requestContentType_;

  // How many redirects a request follows before it fails ("more than N redirects").
public:
  int MaxRedirects() const { return maxRedirects_; }
  void SetMaxRedirects(int count) { maxRedirects_ = count < 0 ? 0 : count; }

private:
  int maxRedirects_ = 10;
};

} // namespace platform
