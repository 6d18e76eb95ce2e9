/*
 * Decides whether a new element may take a name, judging the trimmed text by its characters first
 * and then against the ids in use.
 */
#include "dialogs/model/ElementNames.h"

#include "platform/core/Text.h"

namespace {
// Plain ranges keep the answer independent of the locale, and the bytes of a letter such as "é"
// fall outside them.
bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}
} // namespace

bool IsUsableElementName(std::string_view name, const std::vector<std::string> &used) {
  const std::string t = platform::Trim(name);
  if (t.empty() || !IsAsciiLetter(t[0]))
    return false;
  for (char c : t)
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_' && c != '-')
      return false;
  for (const std::string &id : used)
    if (platform::EqualsCI(id, t))
      return false;
  return true;
}
