#pragma once
// Replacing a file so that a failure never leaves it half-written: the bytes go to a temporary
// file beside it, are synced, and the temporary file is renamed over the old one. A link is
// followed, so the file it names is replaced and the link stays.
#include <string_view>

#include "platform/io/FolderItem.h"

namespace platform {

void WriteFileAtomically(const FolderItem &item, std::string_view bytes);

} // namespace platform
