/*
 * Scans markup, style sheets, property lists and scripts by hand and turns them into lists of
 * names and elements, without building a full parse tree. The scanners share no mutable state, so
 * they can run in any order, except that RepeatedIds works on what ReadMarkup returned. The
 * markup, style sheet and property readers do not stop the caller on bad input: they add messages
 * with a line number to the errors of their result and go on where they can. The lists beside
 * those errors may therefore be partial, and a caller should look at the errors first.
 */
#include "seed/SeedMarkup.h"

#include <cctype>
#include <set>

#include "platform/core/Text.h"

namespace seed {
namespace {

// Expects a lower-case tag, which ReadMarkup ensures by passing names through Lower. Elements
// named here are never put on the stack of open elements, so no closing tag is awaited for them.
bool IsVoid(const std::string &tag) {
  static const std::set<std::string> kVoid = {"area",   "base",  "br",    "col",  "embed",
                                              "hr",     "img",   "input", "link", "meta",
                                              "source", "track", "wbr"};
  return kVoid.count(tag) > 0;
}

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes of
// UTF-8 text can be where char is signed.
std::string Lower(std::string s) {
  for (char &c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string &s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  // Without this return, text made only of blanks would pass npos to substr as a start, which
  // throws.
  if (a == std::string::npos)
    return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

bool IsIdChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

// Unlike IsIdChar this leaves out the underscore, so a tag or placeholder name ends before one.
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
}

// Lines count from 1, and a position past the end is allowed and gives the last line. In "a\nb\nc"
// position 4 has two line ends before it, so the result is 3. Each call counts again from the
// start of the text.
int LineAt(const std::string &text, size_t pos) {
  int line = 1;
  for (size_t i = 0; i < pos && i < text.size(); ++i)
    if (text[i] == '\n')
      ++line;
  return line;
}

std::string At(int line, const std::string &what) {
  return "line " + std::to_string(line) + ": " + what;
}

} // namespace

// Goes over the text twice. The first pass looks for forbidden characters wherever they stand
// outside comments, attribute values included; the second matches tags with a stack. Errors of the
// first pass therefore come before those of the second, and the list as a whole is not sorted by
// line.
MarkupResult ReadMarkup(const std::string &text) {
  MarkupResult out;
  auto fail = [&](size_t pos, const std::string &what) {
    out.errors.push_back(At(LineAt(text, pos), what));
  };
  // Outside comments nothing of this may occur at all: the markup ends up in strings and
  // in the page unchanged.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 4, "<!--") == 0) {
      // Searching from i + 4 keeps the dashes of the opening from counting as part of the end, so
      // "<!-->" does not close itself.
      size_t end = text.find("-->", i + 4);
      // The loop's own ++i adds the last step past "-->". An unclosed comment only ends this pass
      // quietly, because the second pass is the one that reports it.
      i = end == std::string::npos ? text.size() : end + 2;
      continue;
    }
    if (text[i] == '\'')
      fail(i, "an apostrophe");
    else if (text[i] == '\\')
      fail(i, "a backslash");
    else if (Lower(text.substr(i, 7)) == "<script")
      fail(i, "a <script> element");
  }
  // An element waiting for its closing tag. pos is where its "<" stands, so that a later error
  // points at the opening and not at the place where the problem was noticed.
  struct Open {
    std::string tag;
    size_t pos;
    bool hasText;
  };
  std::vector<Open> open;
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 4, "<!--") == 0) {
      size_t end = text.find("-->", i + 4);
      if (end == std::string::npos) {
        fail(i, "an unclosed comment");
        break;
      }
      i = end + 3;
      continue;
    }
    if (text[i] != '<') {
      // Text belongs to the innermost open element. Blanks do not count, so a pre holding only
      // line breaks still passes.
      if (!std::isspace(static_cast<unsigned char>(text[i])) && !open.empty())
        open.back().hasText = true;
      ++i;
      continue;
    }
    size_t start = i;
    bool closing = i + 1 < text.size() && text[i + 1] == '/';
    size_t p = i + (closing ? 2 : 1);
    size_t nameStart = p;
    while (p < text.size() && IsNameChar(text[p]))
      ++p;
    std::string tag = Lower(text.substr(nameStart, p - nameStart));
    // A "<" before a blank, a digit or "!" lands here, so a doctype is reported too. Reading
    // resumes one character later, and the rest is taken as text.
    if (tag.empty() || !std::isalpha(static_cast<unsigned char>(tag[0]))) {
      fail(start, "a \"<\" that starts no tag");
      i = start + 1;
      continue;
    }
    if (closing) {
      while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
        ++p;
      if (p >= text.size() || text[p] != '>') {
        fail(start, "a closing tag </" + tag + " without \">\"");
        break;
      }
      // A closing tag that does not match leaves the stack as it is. For "<div><b></div>" the
      // "</div>" is reported, and since b and div both stay open, each is also reported at the
      // end: three errors.
      if (open.empty() || open.back().tag != tag) {
        fail(start, "</" + tag + "> closes no open <" + tag + ">" +
                        (open.empty() ? "" : " (open: <" + open.back().tag + ">)"));
      } else {
        if ((tag == "pre" || tag == "textarea") && open.back().hasText)
          fail(open.back().pos, "<" + tag + "> holds text");
        open.pop_back();
      }
      i = p + 1;
      continue;
    }
    MarkupElement element;
    element.tag = tag;
    element.line = LineAt(text, start);
    bool selfClosing = false;
    bool ended = false;
    // Each round reads one attribute, or the end of the tag. Leaving the loop with ended still
    // false means the tag broke off, and the check below then stops the whole reading.
    while (p < text.size()) {
      size_t blank = p;
      while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
        ++p;
      if (p >= text.size())
        break;
      if (text[p] == '>') {
        ended = true;
        ++p;
        break;
      }
      if (text.compare(p, 2, "/>") == 0) {
        selfClosing = true;
        ended = true;
        p += 2;
        break;
      }
      // p has not moved since the last attribute, so no blank came between, as in a="1"b="2".
      if (p == blank) {
        fail(p, "attributes of <" + tag + "> not separated by a blank");
        break;
      }
      size_t an = p;
      // A "/" ends the name only when ">" follows it; a lone "/" is taken as part of the name.
      while (p < text.size() && !std::isspace(static_cast<unsigned char>(text[p])) &&
             text[p] != '=' && text[p] != '>' && text[p] != '"' && text[p] != '\'' &&
             text.compare(p, 2, "/>") != 0)
        ++p;
      std::string attr = Lower(text.substr(an, p - an));
      if (attr.empty()) {
        fail(p, "a malformed attribute in <" + tag + ">");
        // The character here is one that cannot start a name, such as "=" or a quote. Stepping
        // over it guarantees that the loop moves on.
        ++p;
        continue;
      }
      std::string value;
      if (p < text.size() && text[p] == '=') {
        ++p;
        if (p >= text.size() || text[p] != '"') {
          fail(p, "the value of " + attr + " in <" + tag + "> is not in double quotes");
          // Skips the unquoted value so that the attributes after it are still read. The attribute
          // itself is not stored: in <a href=x id="b"> only id is recorded.
          while (p < text.size() && !std::isspace(static_cast<unsigned char>(text[p])) &&
                 text[p] != '>')
            ++p;
          continue;
        }
        // Looks for the quote alone, so a ">" inside a value does not end the tag.
        size_t close = text.find('"', p + 1);
        if (close == std::string::npos) {
          fail(p, "an unclosed attribute value in <" + tag + ">");
          p = text.size();
          break;
        }
        value = text.substr(p + 1, close - p - 1);
        p = close + 1;
      }
      if (element.attributes.count(attr))
        fail(an, "the attribute " + attr + " twice in <" + tag + ">");
      // With a repeated attribute the last value wins. A bare attribute is stored with an empty
      // value, so a bare id is reported as empty below.
      element.attributes[attr] = value;
      if (attr == "id") {
        if (value.empty())
          fail(an, "an empty id");
        for (char c : value)
          if (!IsIdChar(c)) {
            fail(an,
                 "the id \"" + value + "\" holds characters other than letters, digits, _ and -");
            // One message for each id is enough, however many wrong characters it holds.
            break;
          }
      }
    }
    // Without an end there is no sure place to go on from, so reading stops here and the element
    // is not listed. Elements already open are still reported below.
    if (!ended) {
      fail(start, "<" + tag + " is not closed by \">\"");
      break;
    }
    if (!open.empty())
      open.back().hasText = open.back().hasText || false;
    out.elements.push_back(element);
    // Only elements that need a closing tag go on the stack. A "</br>" therefore finds no partner
    // and is reported as stray.
    if (!selfClosing && !IsVoid(tag))
      open.push_back({tag, start, false});
    i = p;
  }
  for (const Open &o : open)
    fail(o.pos, "<" + o.tag + "> is never closed");
  return out;
}

// An id is added at each occurrence after its first, so one that occurs three times is listed
// twice.
std::vector<std::string> RepeatedIds(const MarkupResult &markup) {
  std::set<std::string> seen;
  std::vector<std::string> repeated;
  for (const MarkupElement &e : markup.elements) {
    auto it = e.attributes.find("id");
    if (it == e.attributes.end())
      continue;
    if (!seen.insert(it->second).second)
      repeated.push_back(it->second);
  }
  return repeated;
}

namespace {

// Reads rules from i up to the "}" that ends the current block, or to the end of the text. i is
// shared with the caller and is left after that brace, so an outer block goes on right behind a
// nested one. depth is 0 outside any at-rule block. The text must already be free of comments,
// since a brace within one would count as a real brace.
void ReadCssBlock(const std::string &text, size_t &i, int depth, CssResult &out) {
  auto fail = [&](size_t pos, const std::string &what) {
    out.errors.push_back(At(LineAt(text, pos), what));
  };
  while (i < text.size()) {
    size_t start = i;
    // The first of these three characters decides what was read: "{" opens a rule or block, "}"
    // ends the current block, and ";" ends a one-line at-rule such as @import.
    size_t brace = text.find_first_of("{};", i);
    if (brace == std::string::npos) {
      if (!Trim(text.substr(i)).empty())
        fail(i, "text after the last rule");
      i = text.size();
      return;
    }
    std::string head = Trim(text.substr(i, brace - i));
    if (text[brace] == '}') {
      if (!head.empty())
        fail(start, "\"" + head + "\" without \"{\"");
      if (depth == 0)
        fail(brace, "a \"}\" without \"{\"");
      i = brace + 1;
      return;
    }
    if (text[brace] == ';') {
      if (head.empty() || head[0] != '@')
        fail(start, "\"" + head + ";\" outside a rule");
      i = brace + 1;
      continue;
    }
    if (head.empty())
      fail(start, "a rule without a selector");
    if (!head.empty() && head[0] == '@') {
      i = brace + 1;
      if (head.rfind("@keyframes", 0) == 0 || head.rfind("@font-face", 0) == 0) {
        // Blocks whose "selectors" are not selectors: skip them whole.
        int level = 1;
        // Frames have braces of their own, so levels are counted: "@keyframes a { from {} to {} }"
        // goes 1, 2, 1, 2, 1, 0 and stops behind the last brace.
        while (i < text.size() && level > 0) {
          if (text[i] == '{')
            ++level;
          else if (text[i] == '}')
            --level;
          ++i;
        }
        continue;
      }
      // Blocks such as @media hold ordinary rules, so their selectors go into the same list as
      // those outside.
      ReadCssBlock(text, i, depth + 1, out);
      continue;
    }
    size_t from = 0;
    // The "<=" lets a trailing comma show: for "#a," the second round starts at 3, the size of the
    // head, and finds an empty selector.
    while (from <= head.size()) {
      size_t comma = head.find(',', from);
      std::string one =
          Trim(head.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
      if (one.empty())
        fail(start, "an empty selector in \"" + head + "\"");
      else
        out.selectors.push_back(one);
      if (comma == std::string::npos)
        break;
      from = comma + 1;
    }
    // A plain rule may not hold another block, so meeting "{" before "}" means that its own end is
    // absent.
    size_t close = text.find_first_of("{}", brace + 1);
    if (close == std::string::npos || text[close] == '{') {
      fail(brace, "the rule \"" + head + "\" is not closed by \"}\"");
      i = close == std::string::npos ? text.size() : close;
      return;
    }
    std::string body = text.substr(brace + 1, close - brace - 1);
    size_t d = 0;
    // Empty pieces are passed over, so a semicolon after the last declaration, or two in a row, is
    // accepted.
    while (d < body.size()) {
      size_t semi = body.find(';', d);
      std::string decl =
          Trim(body.substr(d, semi == std::string::npos ? std::string::npos : semi - d));
      if (!decl.empty() && decl.find(':') == std::string::npos)
        fail(brace, "the declaration \"" + decl + "\" has no \":\"");
      if (semi == std::string::npos)
        break;
      d = semi + 1;
    }
    i = close + 1;
  }
  if (depth > 0)
    fail(text.size(), "a block that is never closed");
}

} // namespace

CssResult ReadCss(const std::string &text) {
  CssResult out;
  // Comments out, with their line ends kept so that lines stay right.
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "/*") == 0) {
      size_t end = text.find("*/", i + 2);
      if (end == std::string::npos) {
        out.errors.push_back(At(LineAt(text, i), "an unclosed comment"));
        break;
      }
      for (size_t k = i; k < end + 2; ++k)
        if (text[k] == '\n')
          plain += '\n';
      i = end + 1;
      continue;
    }
    plain += text[i];
  }
  size_t i = 0;
  ReadCssBlock(plain, i, 0, out);
  // At depth 0 the block reader can return before the end of the text, for instance after a stray
  // "}". This loop picks up at the position it left. Every call moves i forward, so the loop ends.
  while (i < plain.size()) {
    out.errors.push_back(At(LineAt(plain, i), "a \"}\" without \"{\""));
    ReadCssBlock(plain, i, 0, out);
  }
  return out;
}

// Matches "$name" in exactly this case and as a bare prefix, so "$names" becomes the name followed
// by "s". Inserted text is not searched again, so a name that itself contains "$name" cannot cause
// an endless loop.
std::string WithName(const std::string &text, const std::string &name) {
  std::string out;
  size_t i = 0;
  while (true) {
    size_t at = text.find("$name", i);
    if (at == std::string::npos) {
      out += text.substr(i);
      return out;
    }
    out += text.substr(i, at - i);
    out += name;
    i = at + 5;
  }
}

std::vector<std::string> Placeholders(const std::string &text) {
  std::vector<std::string> found;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$')
      continue;
    // The insertion fills "$name" in any case, so none of its spellings is a property.
    if (i + 5 <= text.size() && platform::EqualsCI(std::string_view(text).substr(i, 5), "$name")) {
      // Four here and one from the loop step over the five characters of "$name".
      i += 4;
      continue;
    }
    size_t p = i + 1;
    // A "$" before a digit, a blank or the end of the text is plain text, so "$5" gives nothing.
    if (p >= text.size() || !std::isalpha(static_cast<unsigned char>(text[p])))
      continue;
    while (p < text.size() && IsNameChar(text[p]))
      ++p;
    found.push_back(text.substr(i + 1, p - i - 1));
    // The loop's ++i then lands on the first character after the name, so in "$a$b" the second "$"
    // is not missed.
    i = p - 1;
  }
  return found;
}

// Splits the text at the first "---": rows of the form name|options before it, value blocks after
// it. Each name declared above is then looked up below. Blocks that belong to no declared name are
// not noticed.
ControlProps ReadProps(const std::string &text) {
  ControlProps out;
  size_t sep = text.find("---");
  if (sep == std::string::npos) {
    out.errors.push_back("line 1: no \"---\" between the properties and their options");
    return out;
  }
  std::string head = text.substr(0, sep);
  int line = 0;
  size_t from = 0;
  while (from < head.size()) {
    size_t end = head.find('\n', from);
    std::string row = head.substr(from, end == std::string::npos ? std::string::npos : end - from);
    ++line;
    // The line end just before "---" brings from to the size of the head, so it does not produce
    // an empty last row.
    from = end == std::string::npos ? head.size() : end + 1;
    if (row.empty()) {
      out.errors.push_back(At(line, "an empty line among the properties"));
      continue;
    }
    size_t bar = row.find('|');
    if (bar == std::string::npos) {
      out.errors.push_back(At(line, "\"" + row + "\" has no \"|\" before its kind"));
      continue;
    }
    std::string name = row.substr(0, bar);
    std::string kind = row.substr(bar + 1);
    if (name.empty() || Trim(name) != name)
      out.errors.push_back(
          At(line, "the property name \"" + name + "\" is empty or has blanks at its ends"));
    // The comparison is exact, so a blank or a carriage return at the end of the row is an error
    // as well.
    if (kind != "options")
      out.errors.push_back(
          At(line, "the kind of " + name + " is \"" + kind + "\", not exactly \"options\""));
    // The name is kept even if its row had errors, so that its block is checked too.
    out.names.push_back(name);
  }
  std::string tail = text.substr(sep + 3);
  int tailLine = LineAt(text, sep);
  for (const std::string &name : out.names) {
    // The dialog's own search: the text after the first "<<<name" up to the next ">>>".
    std::string open = "<<<" + name;
    size_t at = tail.find(open);
    if (at == std::string::npos) {
      out.errors.push_back(At(tailLine, "no block \"<<<" + name + "\""));
      continue;
    }
    size_t start = at + open.size();
    // The search also hits a longer name that begins the same way: looking for "size" may find
    // "<<<sizes" first. The character after the name is then "s" and not a line end, which shows
    // the mix-up.
    if (start < tail.size() && tail[start] != '\n')
      out.errors.push_back(At(tailLine + LineAt(tail, at) - 1,
                              "the block line \"<<<" + name + "\" goes on after the name"));
    size_t close = tail.find(">>>", start);
    if (close == std::string::npos) {
      out.errors.push_back(
          At(tailLine + LineAt(tail, at) - 1, "the block of " + name + " has no \">>>\""));
      continue;
    }
    std::vector<std::string> values;
    std::string body = Trim(tail.substr(start, close - start));
    size_t f = 0;
    // The body is trimmed, so blank lines around the values are ignored, while one between two
    // values is reported as an empty value.
    while (!body.empty() && f <= body.size()) {
      size_t nl = body.find('\n', f);
      std::string v = Trim(body.substr(f, nl == std::string::npos ? std::string::npos : nl - f));
      if (v.empty())
        out.errors.push_back(
            At(tailLine + LineAt(tail, at), "an empty value in the block of " + name));
      else if (v.find_first_of("\"'\\") != std::string::npos)
        out.errors.push_back(At(tailLine + LineAt(tail, at), "the value \"" + v + "\" of " + name +
                                                                 " holds a quote or backslash"));
      else
        values.push_back(v);
      if (nl == std::string::npos)
        break;
      f = nl + 1;
    }
    if (values.empty())
      out.errors.push_back(
          At(tailLine + LineAt(tail, at) - 1, "the block of " + name + " holds no value"));
    out.options[name] = values;
  }
  return out;
}

// Goes through the script once, jumping over comments, strings and regular expressions so that
// brackets and keywords within them do not count. Each entry holds the keyword and the name, such
// as "const a". Only the first name of a declaration is taken: "let a, b" gives "let a".
std::vector<std::string> TopLevelNames(const std::string &script) {
  std::vector<std::string> names;
  int depth = 0;
  // Starts as ";" so that a slash at the very beginning is read as a regular expression.
  char last = ';'; // the last significant character, to tell a regular expression from a division
  size_t i = 0;
  auto word = [&](size_t p) {
    size_t e = p;
    while (e < script.size() && (std::isalnum(static_cast<unsigned char>(script[e])) ||
                                 script[e] == '_' || script[e] == '$'))
      ++e;
    return script.substr(p, e - p);
  };
  while (i < script.size()) {
    char c = script[i];
    if (script.compare(i, 2, "//") == 0) {
      size_t nl = script.find('\n', i);
      i = nl == std::string::npos ? script.size() : nl;
      continue;
    }
    if (script.compare(i, 2, "/*") == 0) {
      size_t end = script.find("*/", i + 2);
      i = end == std::string::npos ? script.size() : end + 2;
      continue;
    }
    if (c == '"' || c == '\'' || c == '`') {
      size_t p = i + 1;
      while (p < script.size() && script[p] != c) {
        // Steps over the escaped character too, so an escaped quote does not end the string.
        if (script[p] == '\\')
          ++p;
        ++p;
      }
      i = p + 1;
      // A string counts as a value, like a word, so a slash after it is a division.
      last = 'a';
      continue;
    }
    // A slash after an operator or an opening bracket starts a regular expression, as in "x =
    // /a/". After a word, a digit, ")" or "]" it is read as a division.
    if (c == '/' && std::string("(,=:[!&|?{};").find(last) != std::string::npos) {
      size_t p = i + 1;
      bool inClass = false;
      // A "/" inside [...] does not end the expression, so "/[/]/" is read whole. A line end stops
      // the scan, since an expression cannot span lines.
      while (p < script.size() && (script[p] != '/' || inClass) && script[p] != '\n') {
        if (script[p] == '\\')
          ++p;
        else if (script[p] == '[')
          inClass = true;
        else if (script[p] == ']')
          inClass = false;
        ++p;
      }
      i = p + 1;
      last = 'a';
      continue;
    }
    if (c == '{' || c == '(' || c == '[')
      ++depth;
    else if (c == '}' || c == ')' || c == ']')
      --depth;
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$') {
      // Rules out keywords used as property names, as in "x.class", and letters directly after a
      // digit.
      bool startOfWord =
          i == 0 || !(std::isalnum(static_cast<unsigned char>(script[i - 1])) ||
                      script[i - 1] == '_' || script[i - 1] == '$' || script[i - 1] == '.');
      std::string w = word(i);
      if (startOfWord && depth == 0 &&
          (w == "let" || w == "const" || w == "class" || w == "function")) {
        size_t p = i + w.size();
        while (p < script.size() && std::isspace(static_cast<unsigned char>(script[p])))
          ++p;
        std::string name = word(p);
        // The name is empty for an anonymous function or a destructuring pattern such as "const
        // {a} = b", and nothing is recorded then.
        if (!name.empty())
          names.push_back(w + " " + name);
      }
      // Moves past the keyword only; the declared name is then read as an ordinary word.
      i += w.size();
      last = 'a';
      continue;
    }
    if (!std::isspace(static_cast<unsigned char>(c)))
      last = c;
    ++i;
  }
  return names;
}

} // namespace seed
