#pragma once
// Media types for the development server's answers, chosen by the file name's extension.
#include <string>
#include <string_view>
#include <unordered_map>

namespace modMimeTypes {

// The built-in table: one line per entry (".ext", TAB, media type), lines separated by CR.
extern const char *const MimeTypesText;

// Extension (without its dot, lower-cased) to media type.
using MimeTable = std::unordered_map<std::string, std::string>;
const MimeTable &Mimes();

// Builds Mimes from the built-in text, replacing any earlier table.
void LoadMimeTypes();

// The media type for a file name; "text/plain" for an extension the table lacks.
const std::string &GetMime(std::string_view fileName);

} // namespace modMimeTypes
