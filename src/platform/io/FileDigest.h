#pragma once
// SHA-256 digests as lower-case hexadecimal text.
#include <string>
#include <string_view>

#include "platform/io/FolderItem.h"

namespace platform {

std::string Sha256Hex(std::string_view bytes);
// Of a file's content, read in pieces. Throws IOException.
std::string Sha256HexOfFile(const FolderItem &file);

} // namespace platform
