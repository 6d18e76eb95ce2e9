#pragma once
// Text from one character encoding into another ("UTF-8", "ISO-8859-1", "UTF-16LE"...).
#include <string>
#include <string_view>

namespace platform {

// IOException when an encoding is unknown or the text cannot be written in the target one.
std::string ConvertTextEncoding(std::string_view bytes, const std::string &from,
                                const std::string &to);

} // namespace platform
