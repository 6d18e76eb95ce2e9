#include "tools/VZMinifier.h"

namespace {
// PCRE2's \s without Unicode properties: the ASCII blanks, vertical tab included.
bool IsSpace(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
unsigned char Lower(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

bool WordAt(std::string_view s, size_t at, std::string_view word) {
  if (s.size() - at < word.size())
    return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (Lower(static_cast<unsigned char>(s[at + k])) != word[k])
      return false;
  size_t end = at + word.size();
  return end == s.size() || !IsWordByte(static_cast<unsigned char>(s[end]));
}

// What the "<" at `at` begins: 0 anything else, 1 a pre or textarea start tag, 2 an end tag.
int GuardTagAt(std::string_view s, size_t at) {
  size_t j = at + 1;
  bool end = j < s.size() && s[j] == '/';
  if (end)
    ++j;
  if (WordAt(s, j, "textarea") || WordAt(s, j, "pre"))
    return end ? 2 : 1;
  return 0;
}
} // namespace

int64_t VZMinifier::Percent(int64_t original, int64_t ending) {
  if (original <= 0)
    return 0; // both sizes are 0: nothing removed
  double ratio = static_cast<double>(ending) / static_cast<double>(original);
  return static_cast<int64_t>(100.0 - ratio * 100.0);
}

void VZMinifier::SetSizes(size_t original, size_t ending) {
  OriginalSize = static_cast<int64_t>(original);
  EndingSize = static_cast<int64_t>(ending);
  CompressionPercent = Percent(OriginalSize, EndingSize);
}

std::string VZMinifier::MinifyHTML(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // The look-ahead of a run only depends on the first pre/textarea tag at or after the run's end;
  // runs come in order, so that tag is found once and reused until a run ends beyond it.
  size_t guardPos = 0; // position of the next guarding "<" found so far (s.size(): none)
  int guardKind = -1;  // -1: not searched yet from guardPos
  size_t scanned = 0;  // everything before this was scanned for guards
  auto guardAfter = [&](size_t from) {
    if (guardKind >= 0 && guardPos >= from)
      return guardKind;
    size_t i = from > scanned ? from : scanned;
    for (; i < s.size(); ++i)
      if (s[i] == '<') {
        int kind = GuardTagAt(s, i);
        if (kind != 0) {
          guardPos = i;
          guardKind = kind;
          scanned = i;
          return kind;
        }
      }
    guardPos = s.size();
    guardKind = 0; // the end of the text
    scanned = s.size();
    return 0;
  };
  size_t i = 0;
  while (i < s.size()) {
    if (!IsSpace(static_cast<unsigned char>(s[i]))) {
      out.push_back(s[i++]);
      continue;
    }
    size_t end = i;
    while (end < s.size() && IsSpace(static_cast<unsigned char>(s[end])))
      ++end;
    bool candidate = end - i >= 2 || s[i] != ' ';
    if (!candidate || guardAfter(end) == 2)
      out.append(s.substr(i, end - i));
    i = end;
  }
  SetSizes(s.size(), out.size());
  return out;
}

std::string VZMinifier::MinifyJavascript(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (IsSpace(c)) {
      ++i;
      continue;
    }
    if (c == '/' && i + 1 < s.size()) {
      if (s[i + 1] == '*') {
        size_t close = s.find("*/", i + 2);
        if (close != std::string_view::npos) {
          i = close + 2;
          continue;
        }
        // an unterminated block comment is no match: the "/" stays
      } else if (s[i + 1] == '/') {
        size_t eol = s.find_first_of("\r\n", i + 2);
        i = eol == std::string_view::npos ? s.size() : eol;
        continue;
      }
    }
    out.push_back(s[i++]);
  }
  SetSizes(s.size(), out.size());
  return out;
}
