/*
 * Checks plug-in rows and splits them into arguments. RawWords does the splitting for every public
 * function and keeps the quotes, because IsOption needs them to tell a quoted value from a plain
 * one; PluginRowArguments strips them afterwards.
 */
#include "dialogs/model/PluginRows.h"

#include "platform/core/Text.h"

namespace {

bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
// True for an empty s, so callers that need at least one character test for that themselves.
bool AllOf(std::string_view s, std::string_view extra) {
  for (char c : s)
    if (!IsAlnum(c) && extra.find(c) == std::string_view::npos)
      return false;
  return true;
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The row's words as written (quotes kept); none when a quote is left open or a line end or
// NUL appears.
std::optional<std::vector<std::string>> RawWords(std::string_view row) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, inWord = false;
  for (char c : row) {
    if (c == '\r' || c == '\n' || c == '\0')
      return std::nullopt;
    if (!quoted && IsBlank(c)) {
      if (inWord)
        words.push_back(word);
      word.clear();
      inWord = false;
      continue;
    }
    // A quote may open in the middle of a word, so NAME="a b" stays one word: the blank inside
    // falls through to the append below.
    if (c == '"')
      quoted = !quoted;
    word += c;
    inWord = true;
  }
  if (quoted)
    return std::nullopt;
  if (inWord)
    words.push_back(word);
  return words;
}

// name chars: letters, digits and "-._~", starting with a letter or digit.
bool IsPackageName(std::string_view s) {
  return !s.empty() && IsAlnum(s[0]) && AllOf(s, "-._~");
}

bool IsPlugin(std::string_view w) {
  if (w.substr(0, 8) == "https://")
    return w.size() > 8 && AllOf(w.substr(8), "-._~:/@%+#=");
  if (!w.empty() && w[0] == '@') { // "@scope/name"
    const size_t slash = w.find('/');
    if (slash == std::string_view::npos || !IsPackageName(w.substr(1, slash - 1)))
      return false;
    w = w.substr(slash + 1);
  }
  const size_t at = w.find('@');
  if (at != std::string_view::npos) {
    std::string_view version = w.substr(at + 1);
    if (version.empty() || !AllOf(version, "-._~^+"))
      return false;
    w = w.substr(0, at);
  }
  return IsPackageName(w);
}

bool IsOption(std::string_view w) {
  if (w.substr(0, 2) == "--")
    return w.size() > 2 && IsAlnum(w[2]) && AllOf(w.substr(2), "-_");
  const size_t eq = w.find('=');
  if (eq == std::string_view::npos || eq == 0)
    return false;
  std::string_view name = w.substr(0, eq), value = w.substr(eq + 1);
  if ((name[0] >= '0' && name[0] <= '9') || !AllOf(name, "_"))
    return false;
  // A lone quote is both front and back, hence the size test. Between the quotes blanks are
  // allowed, but another quote, a backslash, "$" or a backtick refuses the row.
  if (!value.empty() && value.front() == '"') {
    if (value.size() < 2 || value.back() != '"')
      return false;
    return value.substr(1, value.size() - 2).find_first_of("\"\\$`") == std::string_view::npos;
  }
  return AllOf(value, "-._:/@%+,");
}

} // namespace

bool IsValidPluginRow(std::string_view row) {
  const auto words = RawWords(platform::Trim(row));
  if (!words || words->empty() || !IsPlugin(words->front()))
    return false;
  for (size_t i = 1; i < words->size(); ++i)
    if (!IsOption((*words)[i]))
      return false;
  return true;
}

std::string PluginOfRow(std::string_view row) {
  const auto words = RawWords(platform::Trim(row));
  return words && !words->empty() ? words->front() : std::string();
}

// The version is part of the compared word, so "x@1" and "x@2" count as different plug-ins.
bool PluginListed(std::string_view row, const std::vector<std::string> &rows) {
  const std::string plugin = PluginOfRow(row);
  for (const std::string &r : rows)
    if (platform::EqualsCI(PluginOfRow(r), plugin))
      return true;
  return false;
}

std::optional<std::vector<std::string>> PluginRowArguments(std::string_view row) {
  auto words = RawWords(row);
  if (!words)
    return std::nullopt;
  // Quotes go only after the split, so NAME="a b" arrives as the single argument NAME=a b. The
  // form of the row is not checked here; IsValidPluginRow does that.
  for (std::string &w : *words)
    w = platform::ReplaceAll(w, "\"", "");
  return words;
}
