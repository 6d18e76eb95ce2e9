/*
 * Wraps one libcrypto digest context in a private struct, which keeps OpenSSL types out of the
 * header. Bytes go through Update into that context, HexDigest renders its current state as text,
 * and Of and OfFile run these two steps on a local object. SameDigest stands apart and compares
 * two finished texts.
 */
#include "platform/io/SHA256.h"

#include <openssl/evp.h>

#include <cctype>
#include <fstream>
#include <vector>

#include "platform/core/Exceptions.h"

namespace platform {

struct SHA256::Impl {
  EVP_MD_CTX *ctx = EVP_MD_CTX_new();
  Impl() { EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr); }
  ~Impl() { EVP_MD_CTX_free(ctx); }
};

SHA256::SHA256() : impl_(std::make_unique<Impl>()) {}
SHA256::~SHA256() = default;

void SHA256::Update(const void *data, size_t size) {
  EVP_DigestUpdate(impl_->ctx, data, size);
}

std::string SHA256::HexDigest() const {
  // Finishing ends a digest; a copy keeps this one open for more data.
  EVP_MD_CTX *copy = EVP_MD_CTX_new();
  EVP_MD_CTX_copy_ex(copy, impl_->ctx);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(copy, digest, &length);
  EVP_MD_CTX_free(copy);
  static const char *hex = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0xba gives 'b', then 'a', so 32 bytes become 64 digits.
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 15];
  }
  return text;
}

std::string SHA256::Of(std::string_view data) {
  SHA256 s;
  s.Update(data);
  return s.HexDigest();
}

std::string SHA256::OfFile(const FolderItem &file) {
  std::ifstream in(file.NativePath(), std::ios::binary);
  if (!in)
    throw IOException("Cannot read \"" + file.NativePath() + "\"");
  SHA256 s;
  std::vector<char> buf(1 << 16);
  while (in) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    // The last read comes up short and sets the fail bit, yet its bytes still have to be hashed
    // before the loop ends.
    if (in.gcount() > 0)
      s.Update(buf.data(), static_cast<size_t>(in.gcount()));
  }
  // Reaching the end also stops the loop; bad() tells a real read error from it.
  if (in.bad())
    throw IOException("Cannot read \"" + file.NativePath() + "\"");
  return s.HexDigest();
}

bool SHA256::SameDigest(std::string_view a, std::string_view b) {
  if (a.size() != 64 || b.size() != 64)
    return false;
  for (size_t i = 0; i < 64; ++i) {
    // Testing a alone for hexadecimal digits is enough, since b must then equal it apart from
    // case.
    if (!std::isxdigit(static_cast<unsigned char>(a[i])) ||
        std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

} // namespace platform
