#include "platform/net/TCPSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/io/FolderItem.h"
#include "platform/net/ServerSocket.h"

namespace platform {

namespace {
constexpr size_t kReadChunk = 64 * 1024;
constexpr size_t kFileChunk = 1024 * 1024;
constexpr size_t kInlineFile = 32 * 1024;
} // namespace

std::shared_ptr<OutgoingFile> OutgoingFile::Open(const FolderItem &item) {
  if (item.IsEmpty())
    return nullptr;
  const int fd = ::open(item.NativePath().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_shared<OutgoingFile>(Key{}, fd, st.st_size);
}

std::string OutgoingFile::RealPath() const {
  // The descriptor's own path: what was really opened, whatever links the name went through.
  char link[32];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd_);
  char buf[4096];
  const ssize_t n = ::readlink(link, buf, sizeof buf);
  if (n <= 0 || n == static_cast<ssize_t>(sizeof buf))
    return {};
  return std::string(buf, static_cast<size_t>(n));
}

std::shared_ptr<OutgoingFile> OutgoingFile::OpenBeneath(const FolderItem &root,
                                                        const std::string &relativePath) {
  if (root.IsEmpty())
    return nullptr;
  OpenFolder folder(root.NativePath());
  return OpenBeneath(folder, relativePath);
}

std::shared_ptr<OutgoingFile> OutgoingFile::OpenBeneath(OpenFolder &root,
                                                        const std::string &relativePath) {
  int64_t length = 0;
  // Once per turn of the socket loop the folder is looked up by its path again.
  const int fd = root.OpenFileBeneath(relativePath, &length, SocketLoop::Instance().Turn());
  if (fd < 0)
    return nullptr;
  return std::make_shared<OutgoingFile>(Key{}, fd, length);
}

OutgoingFile::~OutgoingFile() {
  if (fd_ >= 0)
    ::close(fd_);
}

TCPSocket::TCPSocket() = default;

TCPSocket::~TCPSocket() {
  if (fd_ >= 0) {
    if (watchId_)
      SocketLoop::Instance().Remove(watchId_, fd_);
    ::close(fd_);
  }
}

void TCPSocket::Event_Connected() {
  if (Connected)
    Connected();
}
void TCPSocket::Event_DataAvailable() {
  if (DataAvailable)
    DataAvailable();
}
void TCPSocket::Event_SendComplete(bool userAborted) {
  if (SendComplete)
    SendComplete(userAborted);
}
void TCPSocket::Event_Error(int code) {
  if (Error)
    Error(code);
}

std::string TCPSocket::RemoteAddress() const {
  sockaddr_storage ss{};
  socklen_t len = sizeof ss;
  if (fd_ < 0 || ::getpeername(fd_, reinterpret_cast<sockaddr *>(&ss), &len) != 0)
    return {};
  char buf[INET6_ADDRSTRLEN] = {};
  if (ss.ss_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(&ss)->sin_addr, buf, sizeof buf);
  else if (ss.ss_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 *>(&ss)->sin6_addr, buf, sizeof buf);
  return buf;
}

int TCPSocket::LocalPort() const {
  sockaddr_storage ss{};
  socklen_t len = sizeof ss;
  if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr *>(&ss), &len) != 0)
    return 0;
  if (ss.ss_family == AF_INET)
    return ntohs(reinterpret_cast<sockaddr_in *>(&ss)->sin_port);
  return ntohs(reinterpret_cast<sockaddr_in6 *>(&ss)->sin6_port);
}

std::string TCPSocket::ReadAll() {
  std::string out;
  out.swap(input_);
  return out;
}

std::string TCPSocket::Read(size_t count) {
  count = std::min(count, input_.size());
  std::string out = input_.substr(0, count);
  input_.erase(0, count);
  return out;
}

int64_t TCPSocket::BytesLeftToSend() const {
  int64_t n = 0;
  for (const Segment &s : output_)
    n += s.file ? s.file->Length() - s.fileOffset : static_cast<int64_t>(s.bytes.size() - s.offset);
  return n;
}

void TCPSocket::Write(std::string_view bytes) {
  if (fd_ < 0 || bytes.empty())
    return;
  Segment s;
  s.bytes.assign(bytes);
  output_.push_back(std::move(s));
  wroteSinceComplete_ = true;
  Flush();
}

void TCPSocket::Write(std::shared_ptr<OutgoingFile> file) {
  if (fd_ < 0 || !file)
    return;
  wroteSinceComplete_ = true;
  if (file->Length() > 0) {
    Segment s;
    s.file = std::move(file);
    output_.push_back(std::move(s));
  }
  Flush();
}

void TCPSocket::Write(std::string_view head, std::shared_ptr<OutgoingFile> file) {
  if (fd_ < 0)
    return;
  wroteSinceComplete_ = true;
  const int64_t length = file ? file->Length() : 0;
  // A small file rides in the same send as its head, read into a buffer kept for the purpose:
  // with nothing queued before it, an answer usually leaves in one call and is never queued.
  if (length > 0 && length <= static_cast<int64_t>(kInlineFile) && head.size() <= kReadChunk) {
    thread_local std::unique_ptr<char[]> scratch(new char[kReadChunk + kInlineFile]);
    char *buf = scratch.get();
    std::memcpy(buf, head.data(), head.size());
    const ssize_t n = ::pread(file->fd_, buf + head.size(), static_cast<size_t>(length), 0);
    if (n == length) {
      file.reset();
      const size_t total = head.size() + static_cast<size_t>(n);
      size_t sent = 0;
      if (output_.empty()) {
        for (;;) {
          const ssize_t k = ::send(fd_, buf, total, MSG_NOSIGNAL);
          if (k >= 0) {
            sent = static_cast<size_t>(k);
            break;
          }
          if (errno == EINTR)
            continue;
          if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
          Fail(errno);
          return;
        }
      }
      if (sent < total) {
        Segment rest;
        rest.bytes.assign(buf + sent, total - sent);
        output_.push_back(std::move(rest));
      }
      Flush();
      return;
    }
  }
  if (!head.empty()) {
    Segment first;
    first.bytes.assign(head);
    output_.push_back(std::move(first));
  }
  if (length > 0) {
    Segment s;
    s.file = std::move(file);
    output_.push_back(std::move(s));
  }
  Flush();
}

void TCPSocket::Attach(int fd, ServerSocket *pool) {
  fd_ = fd;
  pool_ = pool;
  interest_ = 0;
  watchId_ = 0;
  auto self = shared_from_this();
  Event_Connected();
  if (fd_ < 0)
    return;
  // The request usually arrives with the connection: reading now saves a turn of the loop, and
  // a connection answered at once never needs to join the poll set.
  ReadSome();
  UpdateInterest();
}

void TCPSocket::Close() {
  if (fd_ < 0)
    return;
  auto self = shared_from_this(); // the pool's reference goes below
  // Unread bytes make the kernel answer the close with a reset, which can destroy an answer the
  // peer has not read yet; so take what is already there first.
  if (watchId_)
    SocketLoop::Instance().Remove(watchId_, fd_);
  char sink[16 * 1024];
  for (int i = 0; i < 16 && ::recv(fd_, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
  }
  ::close(fd_);
  fd_ = -1;
  watchId_ = 0;
  output_.clear();
  completionPending_ = false;
  if (ServerSocket *pool = pool_) {
    pool_ = nullptr;
    pool->SocketClosed(this);
  }
  SocketLoop::Instance().KeepAliveForNow(self);
}

void TCPSocket::OnSocketEvents(uint32_t events) {
  auto self = shared_from_this();
  if (events & EPOLLERR) {
    int err = 0;
    socklen_t len = sizeof err;
    ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
    Fail(err ? err : LostConnection);
    return;
  }
  if ((events & EPOLLOUT) && fd_ >= 0)
    Flush();
  if ((events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP)) && fd_ >= 0)
    ReadSome();
}

void TCPSocket::ReadSome() {
  if (fd_ < 0 || peerClosed_)
    return;
  char buf[kReadChunk];
  const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
  if (n > 0) {
    input_.append(buf, static_cast<size_t>(n));
    auto self = shared_from_this();
    Event_DataAvailable();
    return;
  }
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
    return;
  if (n < 0 && errno != ECONNRESET) {
    Fail(errno);
    return;
  }
  // The peer is done sending. What we still owe it goes out first; the loss is reported after.
  peerClosed_ = true;
  UpdateInterest();
  if (output_.empty() && !completionPending_)
    Fail(LostConnection);
}

void TCPSocket::Flush() {
  while (fd_ >= 0 && !output_.empty()) {
    Segment &s = output_.front();
    if (!s.file) {
      const int more = output_.size() > 1 ? MSG_MORE : 0;
      const ssize_t n =
          ::send(fd_, s.bytes.data() + s.offset, s.bytes.size() - s.offset, MSG_NOSIGNAL | more);
      if (n < 0) {
        if (errno == EINTR)
          continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
          break;
        Fail(errno);
        return;
      }
      s.offset += static_cast<size_t>(n);
      if (s.offset == s.bytes.size())
        output_.erase(output_.begin());
    } else {
      const int64_t left = s.file->Length() - s.fileOffset;
      off_t offset = s.fileOffset;
      const ssize_t n = ::sendfile(fd_, s.file->fd_, &offset,
                                   static_cast<size_t>(std::min<int64_t>(left, kFileChunk)));
      if (n < 0) {
        if (errno == EINTR)
          continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
          break;
        Fail(errno);
        return;
      }
      if (n == 0) {
        // The file became shorter than announced; the peer would wait for ever.
        Fail(EIO);
        return;
      }
      s.fileOffset = offset;
      if (s.fileOffset >= s.file->Length())
        output_.erase(output_.begin());
    }
  }
  if (fd_ < 0)
    return;
  if (output_.empty() && wroteSinceComplete_)
    ScheduleCompletion();
  UpdateInterest();
}

void TCPSocket::ScheduleCompletion() {
  wroteSinceComplete_ = false;
  if (completionPending_)
    return;
  completionPending_ = true;
  std::weak_ptr<TCPSocket> weak = weak_from_this();
  SocketLoop::Instance().Defer([weak] {
    auto self = weak.lock();
    if (!self || !self->completionPending_ || self->fd_ < 0)
      return;
    self->completionPending_ = false;
    if (!self->output_.empty())
      return; // written again since: the next drain announces it
    self->Event_SendComplete(false);
    if (self->fd_ >= 0 && self->peerClosed_ && self->output_.empty() && !self->completionPending_)
      self->Fail(LostConnection);
    else
      self->UpdateInterest();
  });
}

void TCPSocket::UpdateInterest() {
  if (fd_ < 0)
    return;
  uint32_t want = 0;
  if (!peerClosed_)
    want |= EPOLLIN | EPOLLRDHUP;
  if (!output_.empty())
    want |= EPOLLOUT;
  // An answer written whole is about to be announced (and usually closed): no need to join the
  // poll set for that; the announcement looks again.
  if (watchId_ == 0 && output_.empty() && completionPending_)
    want = 0;
  if (want == interest_)
    return;
  // Hang-ups are reported whatever the interest; a socket that wants nothing leaves the set so
  // that a dead peer cannot keep the loop spinning.
  if (want == 0) {
    SocketLoop::Instance().Remove(watchId_, fd_);
    watchId_ = 0;
  } else if (watchId_ == 0) {
    watchId_ = SocketLoop::Instance().Add(fd_, want, this);
  } else {
    SocketLoop::Instance().Modify(watchId_, fd_, want);
  }
  interest_ = want;
}

void TCPSocket::Fail(int code) {
  if (fd_ < 0)
    return;
  auto self = shared_from_this();
  Event_Error(code);
  // A handler that keeps a broken connection open would get the same error for ever.
  if (fd_ >= 0 && code != LostConnection)
    Close();
  else if (fd_ >= 0) {
    peerClosed_ = true;
    UpdateInterest();
  }
}

} // namespace platform
