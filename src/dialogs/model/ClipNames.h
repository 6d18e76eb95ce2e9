#pragma once
// Code clip categories and names: a clip lies directly in a category folder directly in the
// clips folder, so neither may climb out of it or name a nested folder.
#include <string>
#include <string_view>

// Trimmed, not empty, not "." or "..", and without "/", NUL or a line end.
bool IsValidClipPart(std::string_view text);
// The file a clip name is saved as: trimmed, with ".txt" added unless it ends so (any case), so
// that a clip loaded under its file name saves over itself.
std::string ClipFileName(std::string_view name);
