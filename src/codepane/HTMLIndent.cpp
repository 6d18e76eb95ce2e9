#include "codepane/HTMLIndent.h"

#include <vector>

#include "platform/core/Text.h"

namespace HTMLIndent {

namespace {

size_t Count(std::string_view s, char c) {
  size_t n = 0;
  for (char x : s)
    n += x == c;
  return n;
}

bool Has(std::string_view s, std::string_view what) {
  return s.find(what) != std::string_view::npos;
}

// One opening or closing tag and nothing else that looks like one.
bool CheckFor1Tag(std::string_view line) {
  return Count(line, '>') == 1 && Count(line, '<') == 1 && !(Has(line, "<?") && Has(line, "?>")) &&
         !(Has(line, "<!--") && Has(line, "-->"));
}

bool CheckForStartTag(std::string_view line) {
  return !Has(line, "</") && !Has(line, "/>") && !Has(line, "<!--");
}

// The tag's name as the opening line gives it: up to the first blank, or the line less its
// first and last character.
std::string TagName(const std::string &t) {
  const size_t blank = t.find(' ');
  if (blank != std::string::npos)
    return t.substr(1, blank - 1);
  return t.size() < 2 ? std::string() : t.substr(1, t.size() - 2);
}

void IndentUpToEnd(std::vector<std::string> &lines, size_t first, const std::string &opening) {
  const std::string closing = "</" + TagName(platform::Trim(opening)) + ">";
  for (size_t i = first; i < lines.size(); ++i) {
    if (platform::FindCI(lines[i], closing) != std::string::npos)
      return;
    lines[i].insert(0, 1, '\t');
  }
}

} // namespace

std::string FixIndention(std::string_view text) {
  std::vector<std::string> lines = platform::Split(platform::ReplaceLineEndings(text, "\n"), "\n");
  for (auto &line : lines)
    line = platform::Trim(line);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The tabs added by earlier lines do not change the two tests.
    const std::string &line = lines[i];
    if (CheckFor1Tag(line) && CheckForStartTag(line))
      IndentUpToEnd(lines, i + 1, line);
  }
  return platform::Join(lines, "\n");
}

} // namespace HTMLIndent
