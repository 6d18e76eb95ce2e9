/*
 * Checks and completes clip names on their trimmed text. ClipFileName refuses nothing, and an
 * empty name becomes ".txt", so check first.
 */
#include "dialogs/model/ClipNames.h"

#include "platform/core/Text.h"

bool IsValidClipPart(std::string_view text) {
  const std::string t = platform::Trim(text);
  if (t.empty() || t == "." || t == "..")
    return false;
  // The length 4 is given because the set ends in a NUL, which would otherwise be cut off.
  return t.find_first_of(std::string_view("/\r\n\0", 4)) == std::string::npos;
}

std::string ClipFileName(std::string_view name) {
  std::string t = platform::Trim(name);
  if (!platform::EndsWithCI(t, ".txt"))
    t += ".txt";
  return t;
}
