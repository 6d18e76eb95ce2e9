/*
 * Handles UTF-8 text mostly by walking it one character at a time: DecodeUtf8At gives a code point
 * and its byte length, and the loop moves on by that length. A byte that starts no valid sequence
 * still counts as length 1, so these loops end on malformed input too. Case-insensitive work
 * compares LowercaseChar results, in CompareCI for ordering and in MatchCIAt for searching, prefix
 * tests and replacing. Offsets inside are in bytes; InStr and the slicing functions convert
 * character positions at their edges.
 */
#include "platform/core/Text.h"
#include "platform/core/Utf8.h"
#include <charconv>
#include <cmath>
#include <cstring>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the valid sequence at i, or 0 when the byte there does not start one.
size_t ValidSequenceLength(std::string_view s, size_t i, char32_t *out) {
  const auto *p = reinterpret_cast<const unsigned char *>(s.data());
  // Callers read *out only when the result is not 0.
  return static_cast<size_t>(Utf8SequenceLength(p + i, p + s.size(), out));
}

// The index i must lie inside s, and *len is set only when the result is true. U+00A0 takes two
// bytes, C2 A0, so the second is read only after checking that it exists.
bool IsSpaceAt(std::string_view s, size_t i, size_t *len) {
  const char c = s[i];
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
    *len = 1;
    return true;
  }
  if (static_cast<unsigned char>(c) == 0xC2 && i + 1 < s.size() &&
      static_cast<unsigned char>(s[i + 1]) == 0xA0) {
    *len = 2;
    return true;
  }
  return false;
}

// Matches needle at byte i of hay without regard to case; *matched gets the bytes of hay used.
bool MatchCIAt(std::string_view hay, size_t i, std::string_view needle, size_t *matched) {
  // The two texts advance separately because matching letters can differ in byte length: the
  // needle "i" matches U+0130, which lowercases to 'i' but takes two bytes of hay. A caller must
  // therefore move on by *matched, not by needle.size(). *matched is written only on success, and
  // an empty needle succeeds with 0.
  size_t h = i, n = 0;
  while (n < needle.size()) {
    if (h >= hay.size())
      return false;
    size_t hl, nl;
    const char32_t hc = DecodeUtf8At(hay, h, &hl);
    const char32_t nc = DecodeUtf8At(needle, n, &nl);
    // A genuine U+FFFD decodes to the same value as a bad byte, so the raw bytes have to decide:
    // EF BF BD does not match a lone 80.
    if (hc == kReplacement || nc == kReplacement) {
      // Undecodable bytes only match the very same bytes.
      if (hay.substr(h, hl) != needle.substr(n, nl))
        return false;
    } else if (hc != nc && LowercaseChar(hc) != LowercaseChar(nc)) {
      return false;
    }
    h += hl;
    n += nl;
  }
  *matched = h - i;
  return true;
}

std::string ReplaceImpl(std::string_view s, std::string_view from, std::string_view to, bool ci) {
  // An empty from would match everywhere with length 0, and the loop below would never move on.
  if (from.empty())
    return std::string(s);
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    size_t matched = 0;
    // compare shortens the range at the end of s, so a tail shorter than from is simply unequal.
    bool hit = ci ? MatchCIAt(s, i, from, &matched) : s.compare(i, from.size(), from) == 0;
    if (!ci && hit)
      matched = from.size();
    if (hit) {
      out.append(to);
      i += matched;
    } else {
      // Copies a whole character, so that the next attempt starts on a character boundary.
      size_t len;
      DecodeUtf8At(s, i, &len);
      out.append(s.substr(i, len));
      i += len;
    }
  }
  return out;
}

// Calls ValidSequenceLength directly because DecodeUtf8At would report a bad byte as U+FFFD and so
// change the text. The result can differ from s in byte length: U+0130 shrinks from two bytes to a
// one-byte 'i'.
template <class Map> std::string MapCase(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    char32_t cp;
    const size_t len = ValidSequenceLength(s, i, &cp);
    if (len == 0) {
      out.push_back(s[i]); // keep bytes we cannot read
      ++i;
      continue;
    }
    AppendUtf8(out, map(cp));
    i += len;
  }
  return out;
}

} // namespace

char32_t DecodeUtf8At(std::string_view s, size_t i, size_t *length) {
  // Length 0 tells the end of the text from a NUL character in it, which also decodes to 0. A loop
  // has to test i against s.size() itself, since it would not advance from here.
  if (i >= s.size()) {
    if (length)
      *length = 0;
    return 0;
  }
  char32_t cp;
  size_t len = ValidSequenceLength(s, i, &cp);
  if (len == 0) {
    if (length)
      *length = 1;
    return kReplacement;
  }
  if (length)
    *length = len;
  return cp;
}

void AppendUtf8(std::string &out, char32_t c) {
  // Surrogates and values above 10FFFF have no UTF-8 form; replacing them means that only valid
  // sequences are appended.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // The upper bits go into the lead byte and the lower six into the continuation byte: U+00E9
    // gives C3 A9.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+20AC gives E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    // Four bytes carry 3, 6, 6 and 6 bits: U+1F600 gives F0 9F 98 80.
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

size_t CodePointCount(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    size_t len;
    DecodeUtf8At(s, i, &len);
    i += len;
    ++n;
  }
  return n;
}

// Walks from the start of s on each call, so using it for every index of a long text takes
// quadratic time.
size_t ByteOffsetOfChar(std::string_view s, size_t charIndex) {
  size_t i = 0;
  for (size_t n = 0; n < charIndex && i < s.size(); ++n) {
    size_t len;
    DecodeUtf8At(s, i, &len);
    i += len;
  }
  return i;
}

size_t CharIndexOfByte(std::string_view s, size_t byteOffset) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    size_t len;
    DecodeUtf8At(s, i, &len);
    // In "éa" (C3 A9 61) bytes 0 and 1 give index 0 and byte 2 gives 1. An offset at or past the
    // end falls through to the character count.
    if (byteOffset < i + len)
      return n;
    i += len;
    ++n;
  }
  return n;
}

std::string MidChars(std::string_view s, size_t start0, size_t count) {
  const size_t b = ByteOffsetOfChar(s, start0);
  if (count == npos)
    return std::string(s.substr(b));
  // The second walk begins at b, so its result is relative to b and has to be added to it.
  const size_t e = b + ByteOffsetOfChar(s.substr(b), count);
  return std::string(s.substr(b, e - b));
}

std::string LeftChars(std::string_view s, size_t count) {
  return MidChars(s, 0, count);
}

std::string RightChars(std::string_view s, size_t count) {
  const size_t total = CodePointCount(s);
  // Comparing first keeps total - count from wrapping around below zero.
  return count >= total ? std::string(s) : MidChars(s, total - count);
}

// Returns whatever is not a known capital unchanged. Where capitals and small letters alternate,
// the low bit tells them apart, but the parity depends on the range: U+0100 is an even capital
// with U+0101 as its small letter, while U+0139 is an odd one with U+013A. UppercaseChar uses the
// same ranges in reverse, so a change to one usually needs its counterpart in the other.
char32_t LowercaseChar(char32_t c) {
  if (c < 0x80)
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  // U+00D7 is the multiplication sign, which lies among the letters but has no case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
    return c + 32;
  if (c >= 0x100 && c <= 0x17F) {
    // The exceptions come before the parity rule, which would turn U+0130 into U+0131 and U+0178
    // into U+0179.
    if (c == 0x130)
      return 'i';
    if (c == 0x178)
      return 0xFF;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
      return (c & 1) ? c + 1 : c;
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
      return c;
    return (c & 1) ? c : c + 1;
  }
  if ((c >= 0x1CD && c <= 0x1DC))
    return (c & 1) ? c + 1 : c;
  if ((c >= 0x1DE && c <= 0x1EF) || (c >= 0x1F8 && c <= 0x21F) || (c >= 0x222 && c <= 0x233))
    return (c & 1) ? c : c + 1;
  if (c >= 0x370) {
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
      return c + 32;
    if (c == 0x386)
      return 0x3AC;
    // These accented capitals lie at another distance than the plain ones: U+0388 + 37 is U+03AD.
    if (c >= 0x388 && c <= 0x38A)
      return c + 37;
    if (c == 0x38C)
      return 0x3CC;
    if (c == 0x38E || c == 0x38F)
      return c + 63;
    if (c >= 0x3D8 && c <= 0x3EF)
      return (c & 1) ? c : c + 1;
    if (c >= 0x410 && c <= 0x42F)
      return c + 32;
    // This row is 80 from its small letters, not 32: U+0401 becomes U+0451.
    if (c >= 0x400 && c <= 0x40F)
      return c + 80;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
      return (c & 1) ? c : c + 1;
    if (c == 0x4C0)
      return 0x4CF;
    if (c >= 0x4C1 && c <= 0x4CE)
      return (c & 1) ? c + 1 : c;
    if (c >= 0x531 && c <= 0x556)
      return c + 48;
    if (c >= 0x10A0 && c <= 0x10C5)
      return c + 0x1C60;
    if ((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF))
      return (c & 1) ? c : c + 1;
    // This works one way only: UppercaseChar leaves U+00DF as it is.
    if (c == 0x1E9E)
      return 0xDF;
    if (c >= 0x2160 && c <= 0x216F)
      return c + 16;
    if (c >= 0x24B6 && c <= 0x24CF)
      return c + 26;
    if (c >= 0xFF21 && c <= 0xFF3A)
      return c + 32;
    if (c >= 0x10400 && c <= 0x10427)
      return c + 40;
  }
  return c;
}

// Not an exact inverse of LowercaseChar, because some small letters share a capital: U+0131 and
// 'i' both give 'I', and U+017F and 's' both give 'S'. Comparisons use lowercasing alone, so these
// pairs do not compare as equal.
char32_t UppercaseChar(char32_t c) {
  if (c < 0x80)
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
    return c - 32;
  // Tested apart from the range above, since its capital lies in another block.
  if (c == 0xFF)
    return 0x178;
  if (c == 0xB5)
    return 0x39C;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x131)
      return 'I';
    if (c == 0x17F)
      return 'S';
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178)
      return c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
      return (c & 1) ? c : c - 1;
    return (c & 1) ? c - 1 : c;
  }
  if ((c >= 0x1CD && c <= 0x1DC))
    return (c & 1) ? c : c - 1;
  if ((c >= 0x1DE && c <= 0x1EF) || (c >= 0x1F8 && c <= 0x21F) || (c >= 0x222 && c <= 0x233))
    return (c & 1) ? c - 1 : c;
  if (c >= 0x370) {
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2)
      return c - 32;
    // Final sigma shares its capital with U+03C3; subtracting 32 would give U+03A2, which is no
    // letter.
    if (c == 0x3C2)
      return 0x3A3;
    if (c == 0x3AC)
      return 0x386;
    if (c >= 0x3AD && c <= 0x3AF)
      return c - 37;
    if (c == 0x3CC)
      return 0x38C;
    if (c == 0x3CD || c == 0x3CE)
      return c - 63;
    if (c >= 0x3D8 && c <= 0x3EF)
      return (c & 1) ? c - 1 : c;
    if (c >= 0x430 && c <= 0x44F)
      return c - 32;
    if (c >= 0x450 && c <= 0x45F)
      return c - 80;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
      return (c & 1) ? c - 1 : c;
    if (c == 0x4CF)
      return 0x4C0;
    if (c >= 0x4C1 && c <= 0x4CE)
      return (c & 1) ? c : c - 1;
    if (c >= 0x561 && c <= 0x586)
      return c - 48;
    if (c >= 0x2D00 && c <= 0x2D25)
      return c - 0x1C60;
    if ((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF))
      return (c & 1) ? c - 1 : c;
    if (c >= 0x2170 && c <= 0x217F)
      return c - 16;
    if (c >= 0x24D0 && c <= 0x24E9)
      return c - 26;
    if (c >= 0xFF41 && c <= 0xFF5A)
      return c - 32;
    if (c >= 0x10428 && c <= 0x1044F)
      return c - 40;
  }
  return c;
}

std::string Lowercase(std::string_view s) {
  return MapCase(s, LowercaseChar);
}
std::string Uppercase(std::string_view s) {
  return MapCase(s, UppercaseChar);
}

// The first differing lowercased code point decides by its number, not by the sorting rules of a
// language. When one text runs out first it is the smaller: "Ab" sorts before "abc". LessCI orders
// the keys of CIMap with this, so the order must stay consistent and 0 must mean the same key.
int CompareCI(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    size_t la, lb;
    const char32_t ca = LowercaseChar(DecodeUtf8At(a, i, &la));
    const char32_t cb = LowercaseChar(DecodeUtf8At(b, j, &lb));
    if (ca != cb)
      return ca < cb ? -1 : 1;
    if (ca == kReplacement) {
      // Two unreadable bytes: order them by the bytes so that distinct texts stay distinct keys.
      const int c = a.substr(i, la).compare(b.substr(j, lb));
      if (c != 0)
        return c < 0 ? -1 : 1;
    }
    i += la;
    j += lb;
  }
  if (i < a.size())
    return 1;
  if (j < b.size())
    return -1;
  return 0;
}

bool EqualsCI(std::string_view a, std::string_view b) {
  return CompareCI(a, b) == 0;
}

bool StartsWithCI(std::string_view s, std::string_view prefix) {
  size_t matched;
  return MatchCIAt(s, 0, prefix, &matched);
}

bool EndsWithCI(std::string_view s, std::string_view suffix) {
  // Decoding both texts lines up their ends by characters, because matching letters may differ in
  // byte length: the suffix "i" fits a text ending in the two-byte U+0130.
  const std::u32string a = ToUtf32(s), b = ToUtf32(suffix);
  if (b.size() > a.size())
    return false;
  for (size_t k = 0; k < b.size(); ++k)
    if (LowercaseChar(a[a.size() - b.size() + k]) != LowercaseChar(b[k]))
      return false;
  return true;
}

// The offset from should be the start of a character. The search then steps by whole characters,
// and the offset it returns is a character start as well.
size_t FindCI(std::string_view haystack, std::string_view needle, size_t from) {
  if (from > haystack.size())
    return npos;
  if (needle.empty())
    return from;
  for (size_t i = from; i < haystack.size();) {
    size_t matched;
    if (MatchCIAt(haystack, i, needle, &matched))
      return i;
    size_t len;
    DecodeUtf8At(haystack, i, &len);
    i += len;
  }
  return npos;
}

std::string TrimLeft(std::string_view s) {
  size_t i = 0, len;
  while (i < s.size() && IsSpaceAt(s, i, &len))
    i += len;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  size_t e = s.size();
  while (e > 0) {
    const char c = s[e - 1];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
      // A0 alone proves nothing, as it also ends other characters such as "à" (C3 A0); only C2
      // before it makes it a blank.
      --e;
    } else if (e >= 2 && static_cast<unsigned char>(s[e - 2]) == 0xC2 &&
               static_cast<unsigned char>(c) == 0xA0) {
      e -= 2;
    } else {
      break;
    }
  }
  return std::string(s.substr(0, e));
}

std::string Trim(std::string_view s) {
  return TrimRight(TrimLeft(s));
}

std::vector<std::string> Split(std::string_view s, std::string_view sep) {
  std::vector<std::string> out;
  if (sep.empty()) {
    for (size_t i = 0; i < s.size();) {
      size_t len;
      DecodeUtf8At(s, i, &len);
      out.emplace_back(s.substr(i, len));
      i += len;
    }
    // Keeps the rule that an empty text gives one empty field in this branch too.
    if (out.empty())
      out.emplace_back();
    return out;
  }
  size_t start = 0;
  while (true) {
    const size_t hit = s.find(sep, start);
    if (hit == std::string_view::npos) {
      // The rest after the last separator is added even when empty, so "a,,b," split at "," gives
      // "a", "", "b" and "".
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, hit - start));
    start = hit + sep.size();
  }
}

std::string Join(const std::vector<std::string> &parts, std::string_view sep) {
  std::string out;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k)
      out.append(sep);
    out.append(parts[k]);
  }
  return out;
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  return ReplaceImpl(s, from, to, false);
}

std::string ReplaceAllCI(std::string_view s, std::string_view from, std::string_view to) {
  return ReplaceImpl(s, from, to, true);
}

std::string ReplaceLineEndings(std::string_view s, std::string_view eol) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      // Skipping the LF makes CR LF a single line end. LF followed by CR is still two.
      if (i + 1 < s.size() && s[i + 1] == '\n')
        ++i;
      out.append(eol);
    } else if (s[i] == '\n') {
      out.append(eol);
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

size_t InStr(std::string_view s, std::string_view find) {
  return InStr(1, s, find);
}

size_t InStr(size_t start1, std::string_view s, std::string_view find) {
  if (find.empty())
    return 0;
  // A start of 0 is treated as 1. Searching "éaéA" for "a" from character 3 starts at byte 3,
  // finds the match at byte 5, and returns character 4.
  const size_t from = ByteOffsetOfChar(s, start1 > 0 ? start1 - 1 : 0);
  const size_t hit = FindCI(s, find, from);
  return hit == npos ? 0 : CharIndexOfByte(s, hit) + 1;
}

size_t CountFields(std::string_view s, std::string_view sep) {
  if (s.empty())
    return 0;
  if (sep.empty())
    return 1;
  size_t n = 1;
  // The search resumes after the whole separator, so overlapping ones are not counted: "aaa" with
  // separator "aa" has one separator and two fields.
  for (size_t at = s.find(sep); at != std::string_view::npos; at = s.find(sep, at + sep.size()))
    ++n;
  return n;
}

std::string NthField(std::string_view s, std::string_view sep, size_t n) {
  if (n == 0 || s.empty())
    return {};
  if (sep.empty())
    return n == 1 ? std::string(s) : std::string();
  size_t start = 0;
  // Skips n - 1 separators; running out of them means that there is no field n. For field 2 of
  // "a,b" start becomes 2 and the rest of the text is returned.
  for (size_t k = 1; k < n; ++k) {
    const size_t at = s.find(sep, start);
    if (at == std::string_view::npos)
      return {};
    start = at + sep.size();
  }
  const size_t end = s.find(sep, start);
  return std::string(s.substr(start, end == std::string_view::npos ? npos : end - start));
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Marks out the span from start to i by hand and gives from_chars only that. Words such as "inf"
// and "nan", which from_chars would accept, therefore give 0, and text after the number is
// ignored.
double Val(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
    ++i;
  size_t start = i;
  // Only one sign is taken: in "+-5" the minus is left where a digit should be, so the result is
  // 0.
  if (i < text.size() && text[i] == '+')
    start = ++i; // from_chars takes no plus sign
  else if (i < text.size() && text[i] == '-')
    ++i;
  auto isDigit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  size_t digits = 0;
  while (isDigit(i))
    ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (isDigit(i))
      ++i, ++digits;
  }
  if (digits == 0)
    return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // The exponent is tried with a separate index, and i moves only when a digit follows: "2e" and
    // "2e+" both read as 2.
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-'))
      ++j;
    if (isDigit(j)) {
      while (isDigit(j))
        ++j;
      i = j;
    }
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + i, value);
  // from_chars leaves value untouched in this case, so without this block "1e400" would come out
  // as 0.
  if (error == std::errc::result_out_of_range) {
    // Beyond the double range: as large as a double goes (infinity) or as small (zero), with the
    // number's sign. The decimal order of the first non-zero digit tells which.
    const bool negative = text[start] == '-';
    size_t k = negative ? start + 1 : start;
    // order counts the digits before the point from the first non-zero one, or minus the zeros
    // right after the point: 12.5 has 2 and 0.001 has -2. Added to the exponent, "1e400" gives 401
    // and so infinity, while "0.001e-400" gives -402 and so zero.
    long long order = 0;
    bool seenPoint = false, seenDigit = false;
    for (; k < i && text[k] != 'e' && text[k] != 'E'; ++k) {
      if (text[k] == '.') {
        seenPoint = true;
      } else if (!seenDigit && text[k] == '0') {
        if (seenPoint)
          --order;
      } else {
        seenDigit = true;
        if (!seenPoint)
          ++order;
      }
    }
    long long exponent = 0;
    if (k < i) {
      size_t j = k + 1;
      const bool down = text[j] == '-';
      if (text[j] == '+' || text[j] == '-')
        ++j;
      // The cap keeps a very long exponent from overflowing the integer.
      for (; j < i; ++j)
        exponent = std::min<long long>(exponent * 10 + (text[j] - '0'), 1'000'000'000);
      if (down)
        exponent = -exponent;
    }
    const double magnitude = order + exponent > 0 ? HUGE_VAL : 0.0;
    return negative ? -magnitude : magnitude;
  }
  (void)end;
  return value;
}

uint64_t ParseHex(std::string_view s, bool *ok) {
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'h' || s[1] == 'H'))
    s.remove_prefix(2);
  else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
    s.remove_prefix(2);
  else if (!s.empty() && s[0] == '#')
    s.remove_prefix(1);
  uint64_t v = 0;
  size_t digits = 0;
  bool overflow = false;
  for (char c : s) {
    const int d = HexDigitValue(c);
    if (d < 0)
      break;
    // Tests the top four bits before the shift would push them out. Sixteen F digits still fit and
    // a seventeenth sets overflow; leading zeros do no harm.
    if (v > (std::numeric_limits<uint64_t>::max() >> 4))
      overflow = true;
    v = (v << 4) | static_cast<uint64_t>(d);
    ++digits;
  }
  if (ok)
    *ok = digits > 0 && !overflow;
  return overflow ? 0 : v;
}

std::u32string ToUtf32(std::string_view s) {
  std::u32string out;
  // Each character takes at least one byte, so this is enough room without growing again.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t len;
    out.push_back(DecodeUtf8At(s, i, &len));
    i += len;
  }
  return out;
}

std::string FromUtf32(std::u32string_view s) {
  std::string out;
  // Only a first estimate, as characters beyond ASCII need two to four bytes.
  out.reserve(s.size());
  for (char32_t c : s)
    AppendUtf8(out, c);
  return out;
}

bool IsAscii(std::string_view s) {
  // Eight bytes at a time: it runs over every line that is coloured or searched.
  const unsigned char *p = reinterpret_cast<const unsigned char *>(s.data());
  size_t n = s.size(), i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    // memcpy reads the word even where p + i is not aligned for it. The mask holds the top bit of
    // each byte, so byte order does not matter.
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ULL)
      return false;
  }
  for (; i < n; ++i)
    if (p[i] & 0x80)
      return false;
  return true;
}

bool IsValidUtf8(std::string_view s) {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(s.data());
  for (size_t i = 0; i < s.size();) {
    // Plain ASCII runs are by far the common case; step over them eight bytes at a time.
    if (i + 8 <= s.size()) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      // Jumps only when all eight bytes are ASCII, so i remains at the start of a character.
      // Otherwise one sequence is checked below and the fast step is tried again after it.
      if (!(w & 0x8080808080808080ULL)) {
        i += 8;
        continue;
      }
    }
    char32_t cp;
    const size_t len = ValidSequenceLength(s, i, &cp);
    if (len == 0)
      return false;
    i += len;
  }
  return true;
}

} // namespace platform
