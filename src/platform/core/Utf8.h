#pragma once
// The program's one UTF-8 decoder for a single sequence, inline for the text store's hot paths;
// encoding is AppendUtf8 (platform/core/Text.h). Every other UTF-8 reader builds on these two.
#include <cstdint>

namespace platform {

// Length of the valid sequence at p (at most end - p bytes) with its code point in *value, or 0
// when the bytes there are none: overlong forms, surrogates, values past U+10FFFF, stray
// continuation bytes and sequences cut short all count as invalid.
inline int Utf8SequenceLength(const unsigned char *p, const unsigned char *end, char32_t *value) {
  const unsigned char c = p[0];
  if (c < 0x80) {
    *value = c;
    return 1;
  }
  auto cont = [&](int i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF) {
    if (!cont(1))
      return 0;
    *value = (char32_t(c & 0x1F) << 6) | (p[1] & 0x3F);
    return 2;
  }
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2))
      return 0;
    const char32_t v = (char32_t(c & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    if (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))
      return 0;
    *value = v;
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3))
      return 0;
    const char32_t v = (char32_t(c & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) |
                       (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    if (v < 0x10000 || v > 0x10FFFF)
      return 0;
    *value = v;
    return 4;
  }
  return 0;
}

} // namespace platform
