#pragma once
// UTF-8 text helpers. Every std::string in the program holds UTF-8; lengths and positions that
// the user sees count code points, and texts and text keys compare without regard to case.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr size_t npos = std::string::npos;

// Number of code points. A byte that does not start a valid sequence counts as one.
size_t CodePointCount(std::string_view s);

// Byte offset of the code point with the 0-based index charIndex (s.size() when past the end).
size_t ByteOffsetOfChar(std::string_view s, size_t charIndex);
// 0-based code point index of the code point that holds byte offset byteOffset.
size_t CharIndexOfByte(std::string_view s, size_t byteOffset);

// Slices by code points; out-of-range requests are clamped, never thrown.
std::string MidChars(std::string_view s, size_t start0, size_t count = npos);
std::string LeftChars(std::string_view s, size_t count);
std::string RightChars(std::string_view s, size_t count);

// Unicode simple case mapping (Latin, Greek, Cyrillic, Armenian and the other common pairs).
std::string Lowercase(std::string_view s);
std::string Uppercase(std::string_view s);
char32_t LowercaseChar(char32_t c);
char32_t UppercaseChar(char32_t c);

// Case-insensitive comparison (by lowercased code points).
bool EqualsCI(std::string_view a, std::string_view b);
int CompareCI(std::string_view a, std::string_view b); // <0, 0, >0
struct LessCI {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareCI(a, b) < 0; }
};
template <class V> using CIMap = std::map<std::string, V, LessCI>;

bool StartsWithCI(std::string_view s, std::string_view prefix);
bool EndsWithCI(std::string_view s, std::string_view suffix);
// Byte offset of the first case-insensitive match at or after byte offset `from`, or npos.
// An empty needle matches at `from` (when from <= s.size()).
size_t FindCI(std::string_view haystack, std::string_view needle, size_t from = 0);

// Whitespace here: space, tab, CR, LF, vertical tab, form feed and U+00A0.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Split on every occurrence of sep; an empty text gives one empty field, an empty sep splits into
// code points.
std::vector<std::string> Split(std::string_view s, std::string_view sep);
std::string Join(const std::vector<std::string> &parts, std::string_view sep);

// Replaces every non-overlapping occurrence, left to right; an empty `from` changes nothing.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
std::string ReplaceAllCI(std::string_view s, std::string_view from, std::string_view to);

// The platform line ending.
inline constexpr std::string_view EndOfLine = "\n";
// Every CRLF, CR and LF becomes eol.
std::string ReplaceLineEndings(std::string_view s, std::string_view eol = EndOfLine);

// The framework's InStr: 1-based code-point position of the first case-insensitive match at or
// after code point start1 (1-based), 0 when there is none. An empty find gives 0... unless the
// text is empty too? No: an empty find always gives 0, as the framework does.
size_t InStr(std::string_view s, std::string_view find);
size_t InStr(size_t start1, std::string_view s, std::string_view find);

// Fields separated by sep (matched exactly): an empty text has 0 fields, any other one more
// than its separators (empty fields count). NthField counts from 1; out of range gives "".
size_t CountFields(std::string_view s, std::string_view sep);
std::string NthField(std::string_view s, std::string_view sep, size_t n);

// 0..15 for 0-9, a-f, A-F; -1 otherwise.
int HexDigitValue(char c);
// Reads hexadecimal digits after an optional "&h", "0x" or "#" prefix, stopping at the first
// other character. *ok (when given) is false when there were no digits or the value overflowed.
uint64_t ParseHex(std::string_view s, bool *ok = nullptr);
// The number a text begins with, as the framework's Val reads it: blanks, a sign, digits, a
// fraction and an exponent; 0 when the text does not begin with a number. Never locale-dependent.
double Val(std::string_view text);

// Decoding replaces each byte of an invalid sequence with U+FFFD.
std::u32string ToUtf32(std::string_view s);
std::string FromUtf32(std::u32string_view s);
void AppendUtf8(std::string &out, char32_t c);
// Decodes the code point at byte offset i; *length gets the bytes used (1 for an invalid byte,
// which decodes to U+FFFD).
char32_t DecodeUtf8At(std::string_view s, size_t i, size_t *length = nullptr);
bool IsValidUtf8(std::string_view s);
// Every byte below 0x80 (so bytes and characters agree).
bool IsAscii(std::string_view s);

} // namespace platform
