/*
 * Feeds bytes to a GLib checksum, whole or in pieces of 65536 bytes, and returns its hex text.
 * That text belongs to the checksum, so it is copied into the returned string before the checksum
 * is freed.
 */
#include "platform/io/FileDigest.h"

#include <glib.h>

#include <memory>

#include "platform/io/BinaryStream.h"

namespace platform {

namespace {
struct ChecksumFree {
  void operator()(GChecksum *c) const { g_checksum_free(c); }
};
using Checksum = std::unique_ptr<GChecksum, ChecksumFree>;

void Update(GChecksum *c, std::string_view bytes) {
  // An empty view may hold a null pointer, so it is left out.
  if (!bytes.empty())
    g_checksum_update(c, reinterpret_cast<const guchar *>(bytes.data()),
                      static_cast<gssize>(bytes.size()));
}
} // namespace

std::string Sha256Hex(std::string_view bytes) {
  Checksum c(g_checksum_new(G_CHECKSUM_SHA256));
  Update(c.get(), bytes);
  return g_checksum_get_string(c.get());
}

std::string Sha256HexOfFile(const FolderItem &file) {
  auto in = BinaryStream::Open(file);
  Checksum c(g_checksum_new(G_CHECKSUM_SHA256));
  for (;;) {
    std::string piece = in->Read(1 << 16);
    if (piece.empty())
      break;
    Update(c.get(), piece);
  }
  in->Close();
  return g_checksum_get_string(c.get());
}

} // namespace platform
