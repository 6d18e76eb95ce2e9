/*
 * Copies the text between apostrophes, so it's becomes 'it'\''s' and empty text becomes ''.
 */
#include "platform/core/ShellQuote.h"

namespace platform {

std::string ShellQuote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '\'';
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  out += '\'';
  return out;
}

} // namespace platform
