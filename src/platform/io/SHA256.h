#pragma once
// SHA-256 digests (libcrypto), fed piece by piece so that a file being downloaded is hashed as its bytes
// arrive. Digests are written as 64 lower-case hexadecimal digits.
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/FolderItem.h"

namespace platform {

class SHA256 {
public:
  SHA256();
  ~SHA256();
  SHA256(const SHA256 &) = delete;
  SHA256 &operator=(const SHA256 &) = delete;

  void Update(const void *data, size_t size);
  void Update(std::string_view data) { Update(data.data(), data.size()); }
  // The digest of everything fed so far; feeding may go on afterwards.
  std::string HexDigest() const;

  static std::string Of(std::string_view data);
  // Reads the file in pieces; throws IOException when it cannot be read.
  static std::string OfFile(const FolderItem &file);
  // Whether two hexadecimal digests are the same (letter case aside); an empty one matches none.
  static bool SameDigest(std::string_view a, std::string_view b);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace platform
