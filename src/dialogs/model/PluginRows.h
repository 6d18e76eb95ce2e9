#pragma once
// Rows of the plug-ins in use become the arguments of "cordova plugin add", so a row is held to a
// plug-in (an npm name with an optional "@scope/" and "@version", or an "https://" address)
// followed by option words only: "--name" and "NAME=VALUE", the value plain or in double quotes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The row (trimmed) follows that form; an empty row, a line end or a stray quote never does.
bool IsValidPluginRow(std::string_view row);
// The row's first word as written ("" for a blank row): the plug-in a row adds.
std::string PluginOfRow(std::string_view row);
// Whether some row of rows adds the plug-in of row (case ignored).
bool PluginListed(std::string_view row, const std::vector<std::string> &rows);
// The words of a row as separate arguments: split at blanks outside double quotes, the quotes
// removed, nothing else changed or expanded. None for an unclosed quote or a line end.
std::optional<std::vector<std::string>> PluginRowArguments(std::string_view row);
