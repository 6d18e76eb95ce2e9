#pragma once
// An element name becomes an element id, CSS selectors and script strings, so it is kept to a
// letter followed by letters, digits, "_" and "-".
#include <string>
#include <string_view>
#include <vector>

// The trimmed name is well formed and no id of used (case ignored).
bool IsUsableElementName(std::string_view name, const std::vector<std::string> &used);
