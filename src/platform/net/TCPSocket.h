#pragma once
// A connected TCP socket on the main loop. Bytes that arrive are buffered and announced by
// DataAvailable; writes are queued and sent as the peer takes them, and SendComplete follows
// (on a later main-loop turn, never inside Write) once the queue is empty. Error codes are the
// system's errno values; a peer that closes or resets the connection is reported as
// LostConnection.
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/OpenFolder.h"
#include "platform/net/SocketLoop.h"

namespace platform {

class FolderItem;
class ServerSocket;

// An open regular file whose bytes a socket sends straight from the file, a chunk at a time, so
// that a large file never sits whole in memory and a slow reader holds only the kernel's buffer.
class OutgoingFile {
public:
  // Nullptr when the item cannot be opened for reading or is not a regular file.
  static std::shared_ptr<OutgoingFile> Open(const FolderItem &item);
  // Opens relativePath (names joined by "/", no "..") under root, refusing a file that a link
  // places outside root (OpenFolder confines it). Nullptr as for Open, and for a file outside.
  static std::shared_ptr<OutgoingFile> OpenBeneath(const FolderItem &root,
                                                   const std::string &relativePath);
  static std::shared_ptr<OutgoingFile> OpenBeneath(OpenFolder &root,
                                                   const std::string &relativePath);
  ~OutgoingFile();
  OutgoingFile(const OutgoingFile &) = delete;
  OutgoingFile &operator=(const OutgoingFile &) = delete;
  int64_t Length() const { return length_; }
  // The absolute path of the file that was opened, links resolved; empty when unknown.
  std::string RealPath() const;

private:
  friend class TCPSocket;
  struct Key {};

public:
  OutgoingFile(Key, int fd, int64_t length) : fd_(fd), length_(length) {}

private:
  int fd_;
  int64_t length_;
};

class TCPSocket : public std::enable_shared_from_this<TCPSocket>, private SocketWatcher {
public:
  static constexpr int LostConnection = ECONNRESET;

  TCPSocket();
  ~TCPSocket() override;
  TCPSocket(const TCPSocket &) = delete;
  TCPSocket &operator=(const TCPSocket &) = delete;

  std::function<void()> Connected;
  std::function<void()> DataAvailable;
  std::function<void(bool userAborted)> SendComplete;
  std::function<void(int code)> Error;

  // Subclasses override these; the defaults raise the events above.
  virtual void Event_Connected(); // a peer has been attached
  virtual void Event_DataAvailable();
  virtual void Event_SendComplete(bool userAborted);
  virtual void Event_Error(int code);

  bool IsConnected() const { return fd_ >= 0; }
  std::string RemoteAddress() const;
  int LocalPort() const;

  // Received bytes not yet read.
  size_t BytesAvailable() const { return input_.size(); }
  const std::string &Lookahead() const { return input_; }
  std::string ReadAll();
  std::string Read(size_t count);

  // Bytes queued and not yet taken by the peer (files count with their unsent part).
  int64_t BytesLeftToSend() const;
  void Write(std::string_view bytes);
  void Write(std::shared_ptr<OutgoingFile> file); // sends the whole file after earlier writes
  // A head and the file it announces, sent together (one segment for a small file).
  void Write(std::string_view head, std::shared_ptr<OutgoingFile> file);
  // Closes the connection at once; anything still queued is dropped.
  void Close();

  // Adopts a connected, non-blocking descriptor (used by ServerSocket).
  void Attach(int fd, ServerSocket *pool);

private:
  friend class ServerSocket;
  struct Segment {
    std::string bytes;
    size_t offset = 0;
    std::shared_ptr<OutgoingFile> file;
    int64_t fileOffset = 0;
  };

  void OnSocketEvents(uint32_t events) override;
  void ReadSome();
  void Flush();
  void Fail(int code);
  void UpdateInterest();
  void ScheduleCompletion();

  int fd_ = -1;
  uint64_t watchId_ = 0;
  uint32_t interest_ = 0;
  ServerSocket *pool_ = nullptr;
  std::string input_;
  std::vector<Segment> output_; // rarely more than a head and a file
  bool completionPending_ = false;
  bool wroteSinceComplete_ = false;
  bool peerClosed_ = false;
};

} // namespace platform
