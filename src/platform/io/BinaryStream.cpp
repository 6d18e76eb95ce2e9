/*
 * Wraps one file descriptor and its kernel offset, which reads, writes and seeks share, so each
 * continues where the last one stopped. The integer methods are built on Read and Write, which
 * repeat short or interrupted system calls until the count is done. Once closed, a stream throws
 * IOException on reading, writing and seeking, while its position and length read as 0.
 */
#include "platform/io/BinaryStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Exceptions.h"

namespace platform {

namespace {
[[noreturn]] void Fail(const std::string &what, const std::string &path, int err) {
  throw IOException(what + " \"" + path + "\": " + std::strerror(err), err);
}

} // namespace

std::shared_ptr<BinaryStream> BinaryStream::Open(const FolderItem &item, bool writeable) {
  if (item.IsEmpty())
    throw NilObjectException("The file item is empty");
  const int fd = ::open(item.NativePath().c_str(), (writeable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0)
    Fail(writeable ? "Cannot open for writing" : "Cannot read", item.NativePath(), errno);
  struct stat st;
  // Opening a folder read-only succeeds and only reading it would fail, so it is refused here.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    Fail("Cannot read", item.NativePath(), EISDIR);
  }
  std::shared_ptr<BinaryStream> s(new BinaryStream());
  s->fd_ = fd;
  s->path_ = item.NativePath();
  return s;
}

std::shared_ptr<BinaryStream> BinaryStream::Create(const FolderItem &item) {
  if (item.IsEmpty())
    throw NilObjectException("The file item is empty");
  // O_TRUNC empties an existing file at once; the mode counts only for a new one, less the umask.
  const int fd = ::open(item.NativePath().c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0)
    Fail("Cannot write", item.NativePath(), errno);
  std::shared_ptr<BinaryStream> s(new BinaryStream());
  s->fd_ = fd;
  s->path_ = item.NativePath();
  return s;
}

BinaryStream::~BinaryStream() {
  if (fd_ >= 0)
    ::close(fd_);
}

std::string BinaryStream::Read(size_t count) {
  if (fd_ < 0)
    throw IOException("The stream is closed: \"" + path_ + "\"");
  std::string out(count, '\0');
  size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd_, out.data() + got, count - got);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      Fail("Cannot read", path_, errno);
    }
    // End of the file: asking for 10 bytes with 4 left returns 4, and the next call returns none.
    if (n == 0)
      break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return out;
}

void BinaryStream::Write(std::string_view bytes) {
  if (fd_ < 0)
    throw IOException("The stream is closed: \"" + path_ + "\"");
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      Fail("Cannot write", path_, errno);
    }
    done += static_cast<size_t>(n);
  }
}

uint8_t BinaryStream::ReadUInt8() {
  const std::string b = Read(1);
  if (b.size() != 1)
    Fail("Cannot read past the end of", path_, EIO);
  return static_cast<uint8_t>(b[0]);
}

uint32_t BinaryStream::ReadUInt32LE() {
  const std::string b = Read(4);
  if (b.size() != 4)
    Fail("Cannot read past the end of", path_, EIO);
  // Starts from the last byte, the highest: 78 56 34 12 gives 0x12345678. The cast to uint8_t
  // stops a byte above 0x7F from spreading its sign bit.
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<uint8_t>(b[static_cast<size_t>(i)]);
  return v;
}

void BinaryStream::WriteUInt8(uint8_t v) {
  Write(std::string(1, static_cast<char>(v)));
}

void BinaryStream::WriteUInt32LE(uint32_t v) {
  std::string b(4, '\0');
  for (size_t i = 0; i < 4; ++i)
    b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  Write(b);
}

int64_t BinaryStream::Position() const {
  if (fd_ < 0)
    return 0;
  return static_cast<int64_t>(::lseek(fd_, 0, SEEK_CUR));
}

void BinaryStream::SetPosition(int64_t pos) {
  if (fd_ < 0 || pos < 0 || ::lseek(fd_, static_cast<off_t>(pos), SEEK_SET) < 0)
    Fail("Cannot seek in", path_, fd_ < 0 || pos < 0 ? EINVAL : errno);
}

int64_t BinaryStream::Length() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0)
    return 0;
  return static_cast<int64_t>(st.st_size);
}

bool BinaryStream::EndOfFile() const {
  // A closed stream counts as being at its end, since both sides are 0.
  return Position() >= Length();
}

void BinaryStream::Flush() {
  // EINVAL means that this kind of descriptor cannot be synced, as with a pipe, so it is no lost
  // write.
  if (fd_ >= 0 && ::fsync(fd_) != 0 && errno != EINVAL)
    Fail("Cannot write", path_, errno);
}

void BinaryStream::Close() {
  if (fd_ < 0)
    return;
  const int fd = fd_;
  // Cleared before closing, so that neither the destructor nor a second Close closes the number
  // again, which another file may have by then.
  fd_ = -1;
  if (::close(fd) != 0)
    Fail("Cannot write", path_, errno);
}

std::string ReadFileBytes(const FolderItem &item) {
  auto s = BinaryStream::Open(item);
  std::string out;
  // Reads until nothing comes and does not ask for the length, which is 0 for files such as those
  // in /proc.
  while (true) {
    std::string chunk = s->Read(65536);
    if (chunk.empty())
      break;
    out += chunk;
  }
  return out;
}

} // namespace platform
