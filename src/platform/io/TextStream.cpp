/*
 * Reads and writes text files through two stream classes. Input is loaded whole when the stream is
 * made, and pos_ then moves through the text in memory. Output goes through a buffered C FILE that
 * the stream owns until Close or the destructor closes it, so a write can be accepted and fail
 * only later. WriteTextFile uses neither class and hands the text to WriteFileAtomically.
 */
#include "platform/io/TextStream.h"

#include <cerrno>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BinaryStream.h"

namespace platform {

namespace {
[[noreturn]] void Fail(const std::string &what, const std::string &path, int err) {
  throw IOException(what + " \"" + path + "\": " + std::strerror(err), err);
}
} // namespace

std::shared_ptr<TextInputStream> TextInputStream::Open(const FolderItem &item) {
  if (item.IsEmpty())
    throw NilObjectException("The file item is empty");
  if (item.IsFolder())
    Fail("Cannot read", item.NativePath(), EISDIR);
  // The constructor is private, so make_shared could not call it.
  std::shared_ptr<TextInputStream> s(new TextInputStream());
  s->data_ = ReadFileBytes(item);
  return s;
}

std::shared_ptr<TextInputStream> TextInputStream::FromText(std::string text) {
  std::shared_ptr<TextInputStream> s(new TextInputStream());
  s->data_ = std::move(text);
  return s;
}

// An empty result may be an empty line or the end, and EndOfFile tells which. A final line end
// adds no further line: after reading "a\n", pos_ is 2, the size of the text.
std::string TextInputStream::ReadLine() {
  if (pos_ >= data_.size())
    return {};
  const size_t end = data_.find_first_of("\r\n", pos_);
  std::string line;
  if (end == std::string::npos) {
    line = data_.substr(pos_);
    pos_ = data_.size();
    return line;
  }
  line = data_.substr(pos_, end - pos_);
  pos_ = end + 1;
  // CR and LF together count as one line end: in "a\r\nb" the first call moves pos_ from 0 to 3.
  // In "a\r\rb" the second CR is left to end an empty line of its own.
  if (data_[end] == '\r' && pos_ < data_.size() && data_[pos_] == '\n')
    ++pos_;
  return line;
}

std::string TextInputStream::ReadAll() {
  std::string rest = pos_ < data_.size() ? data_.substr(pos_) : std::string();
  pos_ = data_.size();
  return rest;
}

bool TextInputStream::EndOfFile() const {
  return pos_ >= data_.size();
}

void TextInputStream::Close() {
  data_.clear();
  // clear keeps the capacity; this asks for the memory to be given back.
  data_.shrink_to_fit();
  pos_ = 0;
}

std::shared_ptr<TextOutputStream> TextOutputStream::OpenWith(const FolderItem &item,
                                                             const char *mode) {
  if (item.IsEmpty())
    throw NilObjectException("The file item is empty");
  std::FILE *f = std::fopen(item.NativePath().c_str(), mode);
  if (!f)
    Fail("Cannot write", item.NativePath(), errno);
  std::shared_ptr<TextOutputStream> s(new TextOutputStream());
  s->file_ = f;
  s->path_ = item.NativePath();
  return s;
}

std::shared_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem &item) {
  // The "e" is a glibc extension that sets close-on-exec, so programs started meanwhile do not
  // inherit the file.
  return OpenWith(item, "wbe");
}

std::shared_ptr<TextOutputStream> TextOutputStream::Append(const FolderItem &item) {
  return OpenWith(item, "abe");
}

TextOutputStream::~TextOutputStream() {
  // Dropped without Close: nobody can be told of a failed final write any more but the log.
  if (file_) {
    // Read before fclose, after which the FILE may no longer be touched. The flag remembers an
    // earlier failed write even when the final flush succeeds.
    const bool failed = std::ferror(file_) != 0;
    if (std::fclose(file_) != 0 || failed)
      std::fprintf(stderr, "Writing \"%s\" failed: %s\n", path_.c_str(),
                   std::strerror(errno ? errno : EIO));
  }
}

void TextOutputStream::Write(std::string_view text) {
  if (!file_)
    throw IOException("The stream is closed: \"" + path_ + "\"");
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    Fail("Cannot write", path_, errno ? errno : EIO);
}

void TextOutputStream::WriteLine(std::string_view text) {
  Write(text);
  Write(delimiter_);
}

void TextOutputStream::Flush() {
  if (file_ && std::fflush(file_) != 0)
    Fail("Cannot write", path_, errno);
}

void TextOutputStream::Close() {
  if (!file_)
    return;
  std::FILE *f = file_;
  // Cleared before anything can throw: fclose gives up the FILE even when it fails, so the
  // destructor must not close it again. It also makes a second Close do nothing.
  file_ = nullptr;
  const bool failed = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || failed)
    Fail("Cannot write", path_, errno ? errno : EIO);
}

std::string ReadTextFile(const FolderItem &item) {
  return TextInputStream::Open(item)->ReadAll();
}

void WriteTextFile(const FolderItem &item, std::string_view text) {
  WriteFileAtomically(item, text);
}

} // namespace platform
