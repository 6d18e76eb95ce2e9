// Character classes and the backward scans over the text store, the bracket that opens a
// closing one, the blank-separated word at a position and the web-address test.
#include <algorithm>
#include <array>
#include <vector>

#include "editor/control/CodeEditField.h"
#include "editor/text/GapBuffer.h"
#include "editor/text/LineManager.h"
#include "editor/text/Utf8Cells.h"
#include "platform/core/Exceptions.h"
#include "platform/data/RegEx.h"

namespace {
// Whether the one character matches pattern; ASCII answers are worked out once per pattern.
bool MatchesClass(const char *pattern, char32_t c) {
  // One object serves every pattern used on a thread, so the pattern has to be set again on each
  // call.
  static thread_local platform::RegEx re;
  re.SetSearchPattern(pattern);
  re.SetCaseSensitive(true);
  std::string text;
  utf8cells::Append(text, c);
  return re.Search(text);
}

// Kind gives each class its own table. The table is filled from the pattern of the first call and
// kept, so a Kind must stay tied to one pattern; two classes sharing a Kind would both get the
// answers of whichever was asked first. Characters from 128 up are searched for each time.
template <int Kind> bool AsciiClass(char32_t c, const char *pattern) {
  static const std::array<bool, 128> table = [pattern] {
    std::array<bool, 128> t{};
    for (char32_t k = 0; k < 128; ++k)
      t[k] = MatchesClass(pattern, k);
    return t;
  }();
  return c < 128 ? table[c] : MatchesClass(pattern, c);
}

// An opener and its closer stand at the same index in both strings; PreviousBlockChar relies on
// that.
constexpr const char *kOpeners = "([{";
constexpr const char *kClosers = ")]}";
} // namespace

// Digits and the underscore count as well, since \w takes them.
bool CodeEditField::IsAlpha(char32_t c) {
  return AsciiClass<0>(c, "\\w");
}

bool CodeEditField::IsWhitespace(char32_t c) {
  return AsciiClass<1>(c, "\\s");
}

bool CodeEditField::matchesRegex(const std::string &pattern, const std::string &text) {
  static platform::RegEx re;
  re.SetSearchPattern(pattern);
  return re.Search(text);
}

std::string CodeEditField::LineDelimiter() {
  return lines()->lineEnding;
}

// Starts two characters before position and returns the offset just after the first character that
// passes, or 0 if none does. In "ab cd" a scan for a word character from 4 looks at the blank at
// 2, then finds b at 1 and returns 2. Positions 0 and 1 leave nothing to look at, and one past the
// text's length is cut to length + 1, which starts at the last character.
template <class Test> int64_t CodeEditField::ScanBack(int64_t position, Test test) {
  auto buffer = TextStorage();
  for (int64_t k = std::min(position, buffer->Length() + 1) - 2; k >= 0; --k)
    if (test(buffer->getCellAt(k)))
      return k + 1;
  return 0;
}

int64_t CodeEditField::previousAlpha(int64_t position) {
  return ScanBack(position, [](char32_t c) { return IsAlpha(c); });
}

int64_t CodeEditField::previousNonAlpha(int64_t position) {
  return ScanBack(position, [](char32_t c) { return !IsAlpha(c); });
}

int64_t CodeEditField::previousNonWhitespace(int64_t position) {
  return ScanBack(position, [](char32_t c) { return !IsWhitespace(c); });
}

// set is a regular expression tried on one character at a time, not a list of characters:
// "[^\\w\\.]" stops at anything but a word character or a dot.
int64_t CodeEditField::previousCharInSet(int64_t position, const std::string &set) {
  platform::RegEx re(set);
  std::string one;
  return ScanBack(position, [&](char32_t c) {
    one.clear();
    utf8cells::Append(one, c);
    return re.Search(one);
  });
}

int64_t CodeEditField::previousLineDelimiter(int64_t position) {
  std::u32string delimiter = utf8cells::Decode(LineDelimiter());
  return ScanBack(position, [&](char32_t c) { return delimiter.size() == 1 && c == delimiter[0]; });
}

// Returns the opener's offset or -1. openChar is filled in for a known closer even when no partner
// is found, and is empty only when closeChar is not a single closing bracket. In "f(a(b))" a ")"
// at 6 skips the inner pair and gives 1.
int64_t CodeEditField::PreviousBlockChar(const std::string &closeChar, int64_t offset,
                                         std::string &openChar) {
  openChar.clear();
  size_t k = closeChar.size() == 1 ? std::string_view(kClosers).find(closeChar[0])
                                   : std::string_view::npos;
  if (k == std::string_view::npos)
    return -1;
  openChar = std::string(1, kOpeners[k]);
  // The character before offset counts too: "()" matches.
  return TextStorage()->MatchingOpener(char32_t(kClosers[k]), offset);
}

// position counts characters from 1. In "abc def" position 6 is index 5, the next blank is the
// added one at 7 and the one before is at 3, so the word is "def". Position 4 is the blank itself
// and gives the word that ends there, "abc"; the second of two blanks gives an empty word.
std::string CodeEditField::GetWord(int64_t position, const std::string &text) {
  std::u32string s = utf8cells::Decode(text) + U" ";
  size_t from = std::min(size_t(std::max<int64_t>(position, 1) - 1), s.size() - 1);
  size_t q = s.find(U' ', from); // always found: s ends with a blank
  // With q at 0 there is nothing to the left, and q - 1 would wrap round and search from the end
  // of s.
  size_t before = q == 0 ? std::u32string::npos : s.rfind(U' ', q - 1);
  size_t start = before == std::u32string::npos ? 0 : before + 1;
  std::u32string word = s.substr(start, q - start);
  // Only blanks separate words above, so the run may span a line end; it is cut at the first CR or
  // LF.
  return utf8cells::Encode(word.substr(0, word.find_first_of(U"\r\n")));
}

bool CodeEditField::IsURL(const std::string &text) {
  static const std::string pattern = "(?x) # FREE SPACING\r"
                                     "(?i-U) # Case-insensitive, greedy\r"
                                     "\r"
                                     "# Define the prefix\r"
                                     "(?(DEFINE)(?<prefix>[A-Z]{3,}://))\r"
                                     "# Define a valid URL character\r"
                                     "(?(DEFINE)(?<valid>[A-Z0-9\\-_~:/?\\#[\\]@!$&'()*+;=.,%]))\r"
                                     "\r"
                                     "# START\r"
                                     "\\b # Word boundary\r"
                                     "(?: # Non-capturing group\r"
                                     "(?<=\\<)(?&prefix)(?&valid)+(?=\\>) # Anything between "
                                     "angle-brackets\r"
                                     "| # OR\r"
                                     "(?<=\\[)(?&prefix)(?&valid)+(?=\\]) # Anything between "
                                     "square-brackets\r"
                                     "| # OR\r"
                                     "(?<=\\{)(?&prefix)(?&valid)+(?=\\}) # Anything between "
                                     "curly-brackets\r"
                                     "| # OR\r"
                                     "(?&prefix)(?&valid)+(?<![\\.,]) # Can't end on a dot or "
                                     "comma\r"
                                     ") # End non-capturing group";
  // Compiled once: the platform keeps compiled patterns.
  static platform::RegEx re(pattern);
  // A search that throws either of these counts as finding no address.
  try {
    return re.Search(text) && re.SubExpressionCount() != 0;
  } catch (const platform::RegExException &) {
    return false;
  } catch (const platform::NilObjectException &) {
    return false;
  }
}
