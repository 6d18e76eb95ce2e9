#pragma once
// Byte-level file access.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/FolderItem.h"

namespace platform {

class BinaryStream {
public:
  static std::shared_ptr<BinaryStream> Open(const FolderItem &item, bool writeable = false);
  static std::shared_ptr<BinaryStream> Create(const FolderItem &item); // replaces
  ~BinaryStream();
  BinaryStream(const BinaryStream &) = delete;
  BinaryStream &operator=(const BinaryStream &) = delete;

  std::string Read(size_t count); // fewer bytes at the end of the file
  void Write(std::string_view bytes);
  uint8_t ReadUInt8(); // throws IOException past the end
  uint32_t ReadUInt32LE();
  void WriteUInt8(uint8_t v);
  void WriteUInt32LE(uint32_t v);
  int64_t Position() const;
  void SetPosition(int64_t pos);
  int64_t Length() const;
  bool EndOfFile() const;
  void Flush();
  void Close();

private:
  BinaryStream() = default;
  int fd_ = -1;
  std::string path_;
};

std::string ReadFileBytes(const FolderItem &item); // throws IOException

} // namespace platform
