/*
 * Turns entries of strings, controls and menu files into lines of text and back, working on
 * strings in memory and keeping no state between calls. Strings text is trimmed, split at uniform
 * line ends and cut at its markers, with the escapes undone last. The strings writers escape
 * before adding the quotes, which keeps an entry on one line.
 */
#include "localization/LocalizationFiles.h"

#include "platform/core/Text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

using platform::ReplaceAll;
using platform::Trim;

std::string LocalizationFiles::NormalizeLineEnds(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A CR takes an LF right after it along, so "a\r\nb" holds one line end; counting both would
    // leave an empty line between a and b.
    if (c == '\r') {
      out += LineEnd;
      if (i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else if (c == '\n') {
      out += LineEnd;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::vector<std::string> LocalizationFiles::SplitLines(const std::string &text) {
  return platform::Split(NormalizeLineEnds(text), LineEnd);
}

std::string LocalizationFiles::EscapeLineEnds(const std::string &text) {
  return ReplaceAll(NormalizeLineEnds(text), LineEnd, "\\n");
}

std::string LocalizationFiles::EscapeTabs(const std::string &text) {
  return ReplaceAll(text, "\t", "\\t");
}

namespace {

// Replaces a backslash followed by `letter` (either case) with `replacement`, left to right.
std::string UnescapeLetter(const std::string &text, char letter, const char *replacement) {
  size_t at = text.find('\\');
  if (at == std::string::npos)
    return text;
  const char upper = static_cast<char>(letter - 'a' + 'A');
  std::string out;
  out.reserve(text.size());
  out.append(text, 0, at);
  for (size_t i = at; i < text.size(); ++i) {
    // A backslash at the very end has no letter after it; '\0' matches neither case, so the
    // backslash is kept.
    char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (text[i] == '\\' && (next == letter || next == upper)) {
      out += replacement;
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

} // namespace

std::string LocalizationFiles::UnescapeLineEnds(const std::string &text) {
  return UnescapeLetter(text, 'n', LineEnd);
}

std::string LocalizationFiles::UnescapeTabs(const std::string &text) {
  return UnescapeLetter(text, 't', "\t");
}

platform::CIMap<std::string> LocalizationFiles::ReadStrings(const std::string &fileText) {
  platform::CIMap<std::string> map;
  // Trimming first keeps blank lines at either end from adding an empty key; one in the middle
  // still adds it.
  for (const std::string &line : SplitLines(Trim(fileText))) {
    std::string key;
    std::string text;
    size_t equals = line.find('=');
    key = Trim(equals == std::string::npos ? line : line.substr(0, equals));
    // The key ends at the first "=", but the text needs "=" and a quote side by side: K=v="t"
    // gives key K and text t.
    size_t opening = line.find("=\"");
    if (opening != std::string::npos) {
      size_t start = opening + 2;
      // Up to the line's last quote, so a quote inside a translated text does not cut it short;
      // a text that is never closed runs to the end of the line.
      size_t closing = line.rfind('"');
      // With a single quote, rfind lands on the opening one: for U="abc, start is 3 and closing 2,
      // so end is the line's size, 6.
      size_t end = closing >= start ? closing : line.size();
      text = line.substr(start, end - start);
    }
    // Unescaping after the split keeps restored line ends inside their entry. A repeated key takes
    // the new text but keeps its first spelling.
    map[key] = UnescapeTabs(UnescapeLineEnds(text));
  }
  return map;
}

std::string LocalizationFiles::StringsLine(const std::string &key, const std::string &text) {
  return key + "=\"" + EscapeLineEnds(text) + "\"";
}

std::string LocalizationFiles::AppendedStringsLine(const std::string &key,
                                                   const std::string &text) {
  return key + "=\"" + EscapeLineEnds(EscapeTabs(text)) + "\"" + LineEnd;
}

std::string LocalizationFiles::ControlsLine(bool toolTip, const std::string &reference,
                                            const std::string &text) {
  return std::string(toolTip ? "Tooltip(" : "Localize(") + "\"" + reference + "\", \"" + text +
         "\")";
}

std::string LocalizationFiles::IndexedReference(const std::string &name, int index) {
  return name + "(" + std::to_string(index) + ")";
}

void LocalizationFiles::ParseReference(const std::string &reference, std::string &name,
                                       bool &hasIndex, int &index) {
  size_t open = reference.find('(');
  if (open == std::string::npos) {
    name = reference;
    hasIndex = false;
    index = 0;
    return;
  }
  name = reference.substr(0, open);
  hasIndex = true;
  // Either parenthesis ends the index text, so lst(4(5)) gives "4".
  size_t end = reference.find_first_of("()", open + 1);
  std::string indexText = Trim(
      reference.substr(open + 1, end == std::string::npos ? std::string::npos : end - open - 1));
  double value = std::trunc(platform::Val(indexText));
  // Clamped before the cast, since converting a double outside the int range is undefined. The
  // negated comparison also sends NaN to the minimum.
  if (!(value > std::numeric_limits<int>::min()))
    value = std::numeric_limits<int>::min();
  if (!(value < std::numeric_limits<int>::max()))
    value = std::numeric_limits<int>::max();
  index = static_cast<int>(value);
}

bool LocalizationFiles::IsBlank(const std::string &text) {
  return Trim(text).empty();
}

std::string LocalizationFiles::MenuLine(const std::string &name, const std::string &caption) {
  return name + "=>" + caption;
}

bool LocalizationFiles::ParseMenuLine(const std::string &line, std::string &name,
                                      std::string &caption) {
  size_t first = line.find("=>");
  if (first == std::string::npos)
    return false;
  name = line.substr(0, first);
  // For X=>a=>b, first is 1 and next 4, so the caption is 4 - 1 - 2 = 1 character, "a".
  size_t next = line.find("=>", first + 2);
  caption =
      line.substr(first + 2, next == std::string::npos ? std::string::npos : next - first - 2);
  return true;
}
