#include "views/CodeModel.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/data/RegEx.h"

using namespace platform;

// One run of the value's class: the written form "([...]*)*" matched the same texts but
// backtracked exponentially on a value whose closing quote is not typed yet.
const char *const CodeModel::kElementIdPattern = R"(\s(id)\s*=\s*[\'\"]([a-zA-Z0-9_\-\s]*)[\'\"])";
const char *const CodeModel::kTagPattern = R"(<[^<>]+.*.id="$name".*>)";
const char *const CodeModel::kCSSRulePattern = R"(\-?#$name.*\s*\{)";
const char *const CodeModel::kAttributeRunPattern =
    R"((\S+)=["']?((?:.(?!["']?\s+(?:\S+)=|[>"']))+.*"))";
const char *const CodeModel::kFunctionPattern = R"((f|F)unction.$name*.*\{)";

namespace {

bool IsBlank(std::string_view s) {
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f')
      continue;
    if (static_cast<unsigned char>(c) < 0x80)
      return false;
    // U+00A0 also counts as white space for the framework's trim.
    return Trim(s).empty();
  }
  return true;
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// The ids of the element list are ASCII, so ASCII case folding finds them; the framework's
// Unicode-aware search costs a thousand times more on a whole page, once per keystroke.
size_t FindAsciiCI(std::string_view text, std::string_view what, size_t from = 0) {
  if (what.empty())
    return from <= text.size() ? from : std::string_view::npos;
  char first = AsciiLower(what[0]);
  for (size_t i = from; i + what.size() <= text.size(); ++i) {
    if (AsciiLower(text[i]) != first)
      continue;
    size_t j = 1;
    while (j < what.size() && AsciiLower(text[i + j]) == AsciiLower(what[j]))
      ++j;
    if (j == what.size())
      return i;
  }
  return std::string_view::npos;
}

std::string WithName(std::string_view pattern, std::string_view name) {
  return ReplaceAll(pattern, "$name", name);
}

bool IsTagSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A tag as the markup's reader meets it, from its "<".
struct TagToken {
  size_t Start = 0, End = 0; // "<" and one past ">" (the text's end when never closed)
  std::string Name;          // lower case
  bool Closing = false;      // "</name"
  bool SelfClosed = false;   // ends in "/>"
};

// Reads the attributes of the start tag whose name ends at i, calling attribute(name, value)
// for each (an attribute without "=" has an empty value); returns one past the tag's ">".
template <class OnAttribute>
size_t ReadAttributes(std::string_view text, size_t i, bool &selfClosed, OnAttribute attribute) {
  const size_t n = text.size();
  selfClosed = false;
  for (;;) {
    while (i < n && (IsTagSpace(text[i]) || text[i] == '/')) {
      selfClosed = text[i] == '/';
      ++i;
    }
    if (i >= n)
      return n;
    if (text[i] == '>')
      return i + 1;
    selfClosed = false;
    const size_t nameStart = i++; // a name may begin with "="
    while (i < n && !IsTagSpace(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/')
      ++i;
    std::string_view name = text.substr(nameStart, i - nameStart), value;
    size_t j = i;
    while (j < n && IsTagSpace(text[j]))
      ++j;
    if (j < n && text[j] == '=') {
      i = j + 1;
      while (i < n && IsTagSpace(text[i]))
        ++i;
      if (i < n && (text[i] == '"' || text[i] == '\'')) {
        const size_t close = text.find(text[i], i + 1);
        const size_t end = close == std::string_view::npos ? n : close;
        value = text.substr(i + 1, end - i - 1);
        i = close == std::string_view::npos ? n : close + 1;
      } else {
        const size_t valueStart = i;
        while (i < n && !IsTagSpace(text[i]) && text[i] != '>')
          ++i;
        value = text.substr(valueStart, i - valueStart);
      }
    }
    attribute(name, value);
  }
}

// The next start or end tag at or after from. Comments, declarations and a "<" that opens no
// tag are passed over. attribute sees each attribute of a start tag.
template <class OnAttribute>
std::optional<TagToken> NextTag(std::string_view text, size_t from, OnAttribute attribute) {
  const size_t n = text.size();
  for (size_t i = from; i < n;) {
    const size_t lt = text.find('<', i);
    if (lt == std::string_view::npos || lt + 1 >= n)
      return std::nullopt;
    if (text.substr(lt, 4) == "<!--") {
      const size_t close = text.find("-->", lt + 4);
      i = close == std::string_view::npos ? n : close + 3;
      continue;
    }
    const char next = text[lt + 1];
    const bool closing = next == '/' && lt + 2 < n && IsAsciiLetter(text[lt + 2]);
    if (!closing && !IsAsciiLetter(next)) {
      if (next == '!' || next == '?' || next == '/') {
        const size_t gt = text.find('>', lt + 1);
        i = gt == std::string_view::npos ? n : gt + 1;
      } else {
        i = lt + 1; // a "<" in text
      }
      continue;
    }
    TagToken tag;
    tag.Start = lt;
    tag.Closing = closing;
    size_t at = lt + (closing ? 2 : 1);
    const size_t nameStart = at;
    while (at < n && !IsTagSpace(text[at]) && text[at] != '/' && text[at] != '>')
      ++at;
    for (char c : text.substr(nameStart, at - nameStart))
      tag.Name += AsciiLower(c);
    if (closing) {
      const size_t gt = text.find('>', at);
      tag.End = gt == std::string_view::npos ? n : gt + 1;
    } else {
      tag.End = ReadAttributes(text, at, tag.SelfClosed, attribute);
    }
    return tag;
  }
  return std::nullopt;
}

// Where reading goes on after a tag: past the body of a script or a style, whose text holds no
// tags.
size_t AfterTag(std::string_view text, const TagToken &tag) {
  if (tag.Closing || (tag.Name != "script" && tag.Name != "style"))
    return tag.End;
  const size_t close = FindAsciiCI(text, "</" + tag.Name, tag.End);
  return close == std::string_view::npos ? text.size() : close;
}

} // namespace

size_t CodeModel::FindText(std::string_view text, std::string_view what, size_t from) {
  return FindCI(text, what, from);
}

std::string CodeModel::QuoteForPattern(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                 c == '_' || c >= 0x80;
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\r') {
      out += "\\r";
      continue;
    }
    if (!plain)
      out += '\\';
    out += static_cast<char>(c);
  }
  return out;
}

std::vector<std::string> CodeModel::GetPatternsArray(std::string_view source,
                                                     std::string_view pattern, bool *hitLimit) {
  std::vector<std::string> out;
  if (hitLimit)
    *hitLimit = false;
  if (IsBlank(source))
    return out;
  RegEx re(pattern);
  re.SetMatchLimit(kMatchLimit);
  try {
    bool found = re.Search(source, 0);
    while (found) {
      size_t start = re.MatchStart(), end = re.MatchEnd();
      out.emplace_back(source.substr(start, end - start));
      if (end == start)
        re.SkipEmptyMatchAt(end);
      found = re.SearchNext();
    }
    if (hitLimit)
      *hitLimit = re.LastSearchHitLimit();
  } catch (const RegExException &) {
    // An unusable pattern lists what was found before it failed: nothing.
  }
  return out;
}

std::vector<std::string> CodeModel::ElementIds(std::string_view markup) {
  std::vector<std::string> ids;
  for (const std::string &match : GetPatternsArray(markup, kElementIdPattern)) {
    size_t q = match.find('"');
    if (q == std::string::npos)
      continue;
    size_t close = match.find('"', q + 1);
    std::string id = Trim(std::string_view(match).substr(
        q + 1, close == std::string::npos ? std::string::npos : close - q - 1));
    if (!id.empty())
      ids.push_back(std::move(id));
  }
  return ids;
}

std::vector<std::string> CodeModel::TagByID(std::string_view text, std::string_view id) {
  // Every match holds id="<id>" literally: without it there is nothing to search for.
  std::string attribute = "id=\"" + std::string(id) + "\"";
  std::vector<std::string> out;
  if (FindAsciiCI(text, attribute) == std::string::npos || IsBlank(text))
    return out;
  RegEx re(WithName(kTagPattern, QuoteForPattern(id)));
  re.SetMatchLimit(kMatchLimit);
  // A match runs from its "<" through lines free of "<" and ">" to the line of an id="<id>". So
  // none starts before the last "<" or ">" ahead of the next such line: the search starts there
  // instead of trying every tag of the page before it, with the same matches.
  size_t from = 0;
  try {
    for (;;) {
      size_t at = FindAsciiCI(text, attribute, from);
      if (at == std::string::npos)
        break;
      size_t lineStart = text.find_last_of("\r\n", at);
      lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
      size_t bound = lineStart == 0 ? std::string::npos : text.find_last_of("<>", lineStart - 1);
      size_t start = std::max(from, bound == std::string::npos ? size_t(0) : bound);
      if (!re.Search(text, start))
        break;
      out.emplace_back(re.Group(0));
      from = re.MatchEnd();
    }
  } catch (const RegExException &) {
  }
  return out;
}

std::optional<CodeModel::MarkupTag> CodeModel::ElementTag(std::string_view markup,
                                                          std::string_view id) {
  const std::string wanted = Trim(id);
  if (wanted.empty())
    return std::nullopt;
  bool found = false;
  auto isWanted = [&](std::string_view name, std::string_view value) {
    found = found || (name.size() == 2 && AsciiLower(name[0]) == 'i' &&
                      AsciiLower(name[1]) == 'd' && Trim(value) == wanted);
  };
  size_t from = 0;
  while (auto tag = NextTag(markup, from, isWanted)) {
    if (found)
      return MarkupTag{tag->Start, tag->End, tag->Name};
    from = AfterTag(markup, *tag);
  }
  return std::nullopt;
}

size_t CodeModel::ElementEnd(std::string_view markup, const MarkupTag &tag) {
  TagToken start{tag.Start, tag.End, tag.Name, false, false};
  if (tag.End >= tag.Start + 2 && markup.substr(tag.End - 2, 2) == "/>")
    return std::string_view::npos;
  int depth = 1;
  size_t from = AfterTag(markup, start);
  while (auto next = NextTag(markup, from, [](std::string_view, std::string_view) {})) {
    if (next->Name == tag.Name && !next->SelfClosed)
      depth += next->Closing ? -1 : 1;
    if (depth == 0)
      return next->End;
    from = AfterTag(markup, *next);
  }
  return std::string_view::npos;
}

std::string CodeModel::CSSByID(std::string_view css, std::string_view id) {
  if (FindAsciiCI(css, "#" + std::string(id)) == std::string::npos)
    return {};
  RegEx re(WithName(kCSSRulePattern, QuoteForPattern(id)));
  re.SetMatchLimit(kMatchLimit);
  try {
    if (!IsBlank(css) && re.Search(css, 0))
      return std::string(re.Group(0));
  } catch (const RegExException &) {
  }
  return {};
}

bool CodeModel::FunctionRowText(std::string_view match, std::string &rowText) {
  size_t first = FindCI(match, "function");
  std::string_view field;
  if (first != std::string::npos) {
    size_t from = first + 8;
    size_t second = FindCI(match, "function", from);
    field = match.substr(from, second == std::string::npos ? std::string::npos : second - from);
  }
  field = field.substr(0, field.find('{'));
  rowText = Trim(field);
  return rowText.empty() || rowText[0] != '(';
}

std::vector<std::string> CodeModel::AllFunctions(const ProjectViews &views) {
  std::vector<std::string> matches;
  std::string key;
  for (const ViewRow &row : views.lstViews) {
    key.assign(row.Name).append("_Scripts");
    auto it = views.UserViews.find(key);
    if (it == views.UserViews.end())
      continue;
    std::vector<std::string> found = FunctionMatches(it->second);
    matches.insert(matches.end(), std::make_move_iterator(found.begin()),
                   std::make_move_iterator(found.end()));
  }
  return FunctionRows(std::move(matches));
}

std::vector<std::string> CodeModel::FunctionMatches(std::string_view script) {
  static const std::string pattern = WithName(kFunctionPattern, ".");
  return GetPatternsArray(script, pattern);
}

std::vector<std::string> CodeModel::FunctionRows(std::vector<std::string> matches) {
  // Letter case is ignored, as everywhere in the studio; the bytes break ties so that the order
  // never depends on the order of the views.
  std::sort(matches.begin(), matches.end(), [](const std::string &a, const std::string &b) {
    int c = CompareCI(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  std::vector<std::string> rows;
  rows.reserve(matches.size());
  std::string text;
  for (const std::string &m : matches)
    if (FunctionRowText(m, text))
      rows.push_back(text);
  return rows;
}

int64_t CodeModel::FunctionLine(std::string_view text, std::string_view rowText) {
  return rowText.empty() ? -1 : LineHolding(text, rowText, false);
}

int64_t CodeModel::LineHolding(std::string_view text, std::string_view what, bool last) {
  int64_t line = 0, found = -1;
  size_t start = 0;
  for (;;) {
    size_t end = text.find_first_of("\r\n", start);
    std::string_view l =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (FindCI(l, what) != std::string::npos) {
      found = line;
      if (!last)
        return found;
    }
    if (end == std::string::npos)
      return found;
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    ++line;
  }
}

std::string CodeModel::ScriptStub(std::string_view id) {
  return "\n\nfunction " + std::string(id) + "_FUNCTIONNAME() {\n\n\t\n}";
}

std::string CodeModel::CSSStub(std::string_view id) {
  std::string stub = "\n\n#" + std::string(id) + " {\n\t\n}";
  if (StartsWithCI(id, "pg"))
    stub += "\n\n#" + std::string(id) + " .page__background {\n\t\n}";
  return stub;
}

std::string CodeModel::SelectorStringForId(std::string_view id) {
  // The id as a CSS identifier.
  std::string css = "#";
  std::u32string chars = ToUtf32(id);
  auto hex = [&css](char32_t c) {
    static const char digits[] = "0123456789abcdef";
    std::string h;
    do {
      h.insert(h.begin(), digits[c & 0xF]);
      c >>= 4;
    } while (c);
    css += "\\" + h + " ";
  };
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    if (c == 0) {
      AppendUtf8(css, 0xFFFD);
    } else if (c < 0x20 || c == 0x7F || (c >= '0' && c <= '9' && i == 0) ||
               (c >= '0' && c <= '9' && i == 1 && chars[0] == '-')) {
      hex(c);
    } else if (c == '-' && i == 0 && chars.size() == 1) {
      css += "\\-";
    } else if (c >= 0x80 || c == '-' || c == '_' || (c >= '0' && c <= '9') ||
               (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      AppendUtf8(css, c);
    } else {
      css += '\\';
      css += static_cast<char>(c);
    }
  }
  // Then as the content of a single-quoted JavaScript string.
  std::string js;
  for (size_t i = 0; i < css.size(); ++i) {
    char c = css[i];
    if (c == '\\')
      js += "\\\\";
    else if (c == '\'')
      js += "\\'";
    else if (css.compare(i, 3, "\xE2\x80\xA8") == 0 || css.compare(i, 3, "\xE2\x80\xA9") == 0) {
      js += css[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else
      js += c;
  }
  return js;
}
