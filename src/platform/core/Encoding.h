#pragma once
// The framework's internet encodings and random bytes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// RFC 4648 Base64; lineLength > 0 breaks the output with CRLF every lineLength characters.
std::string EncodeBase64(std::string_view bytes, size_t lineLength = 0);
// Skips whitespace and line breaks; nullopt for any other character outside the alphabet or a
// bad length.
std::optional<std::string> DecodeBase64(std::string_view text);

std::string EncodeHex(std::string_view bytes, bool upperCase = true);
std::optional<std::string> DecodeHex(std::string_view text); // even count of hex digits only

// Percent-encodes every byte except A-Z a-z 0-9 - _ . ~ (as encodeURIComponent, and a space
// becomes %20).
std::string EncodeURLComponent(std::string_view text);
// Decodes %XX; with plusIsSpace (form data) "+" becomes a space. A "%" not followed by two hex
// digits stays as it is, and makes *wellFormed false (true otherwise) when it is given.
std::string DecodeURLComponent(std::string_view text, bool plusIsSpace = false,
                               bool *wellFormed = nullptr);

// Bytes from the system's cryptographic generator (getrandom). Throws RuntimeException if the
// system cannot give them.
std::string CryptoRandomBytes(size_t count);

} // namespace platform
