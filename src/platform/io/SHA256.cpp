#include "platform/io/SHA256.h"

#include <glib.h>

#include <cctype>
#include <fstream>
#include <vector>

#include "platform/core/Exceptions.h"

namespace platform {

struct SHA256::Impl {
  GChecksum *sum = g_checksum_new(G_CHECKSUM_SHA256);
  ~Impl() { g_checksum_free(sum); }
};

SHA256::SHA256() : impl_(std::make_unique<Impl>()) {}
SHA256::~SHA256() = default;

void SHA256::Update(const void *data, size_t size) {
  // GChecksum takes a signed length; big pieces go in slices.
  const auto *p = static_cast<const guchar *>(data);
  while (size > 0) {
    const size_t n = size > (1u << 30) ? (1u << 30) : size;
    g_checksum_update(impl_->sum, p, static_cast<gssize>(n));
    p += n;
    size -= n;
  }
}

std::string SHA256::HexDigest() const {
  // g_checksum_get_string closes the checksum; a copy keeps this one open for more data.
  GChecksum *copy = g_checksum_copy(impl_->sum);
  std::string hex = g_checksum_get_string(copy);
  g_checksum_free(copy);
  return hex;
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
    if (in.gcount() > 0)
      s.Update(buf.data(), static_cast<size_t>(in.gcount()));
  }
  if (in.bad())
    throw IOException("Cannot read \"" + file.NativePath() + "\"");
  return s.HexDigest();
}

bool SHA256::SameDigest(std::string_view a, std::string_view b) {
  if (a.size() != 64 || b.size() != 64)
    return false;
  for (size_t i = 0; i < 64; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(a[i])) ||
        std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

} // namespace platform
