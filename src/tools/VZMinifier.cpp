#include "tools/VZMinifier.h"

#include <array>

namespace {
using Byte = unsigned char;

Byte At(std::string_view s, size_t i) {
  return i < s.size() ? static_cast<Byte>(s[i]) : 0;
}
Byte Lower(Byte c) {
  return c >= 'A' && c <= 'Z' ? static_cast<Byte>(c + 32) : c;
}
bool IsLetter(Byte c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(Byte c) {
  return c >= '0' && c <= '9';
}
bool IsLineEnd(Byte c) {
  return c == '\n' || c == '\r';
}
bool StartsWithCI(std::string_view s, size_t at, std::string_view word) {
  if (s.size() - at < word.size())
    return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (Lower(static_cast<Byte>(s[at + k])) != static_cast<Byte>(word[k]))
      return false;
  return true;
}

// A whitespace run shortened to what still separates: one line break where it held one (so that
// a script's or a style's lines stay lines), else one blank.
void AppendRun(std::string &out, bool hadLineEnd) {
  out.push_back(hadLineEnd ? '\n' : ' ');
}

// ---- Script ----------------------------------------------------------------------------------

// Bytes of an identifier, keyword or number; any byte of a multi-byte character counts, so text in
// other scripts (and the rarer Unicode blanks) is copied as it stands.
bool IsWordByte(Byte c) {
  return IsLetter(c) || IsDigit(c) || c == '_' || c == '$' || c == '\\' || c >= 0x80;
}
bool IsScriptBlank(Byte c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

enum class Kind { None, Word, Number, Punctuator, String, Template, Regex };

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words) {
  for (auto w : words)
    if (word == w)
      return true;
  return false;
}

class ScriptMinifier {
public:
  ScriptMinifier(std::string_view s, std::string &out) : s_(s), out_(out) {}

  void Run() {
    while (i_ < s_.size()) {
      bool lineEnd = false;
      if (SkipGap(lineEnd))
        continue; // at the end of the text
      Separate(lineEnd);
      NextToken();
    }
  }

private:
  size_t LineEnd(size_t from) const {
    size_t i = from;
    while (i < s_.size() && !IsLineEnd(At(s_, i)))
      ++i;
    return i;
  }

  // Skips blanks and comments; true when nothing follows them. `lineEnd` tells whether they held
  // a line break (a block comment over lines counts as one).
  bool SkipGap(bool &lineEnd) {
    gap_ = false;
    while (i_ < s_.size()) {
      const Byte c = At(s_, i_);
      if (IsScriptBlank(c)) {
        ++i_;
      } else if (IsLineEnd(c)) {
        lineEnd = true;
        lineStart_ = true;
        ++i_;
      } else if (c == '/' && At(s_, i_ + 1) == '/') {
        i_ = LineEnd(i_);
      } else if (c == '/' && At(s_, i_ + 1) == '*') {
        size_t close = s_.find("*/", i_ + 2);
        if (close == std::string_view::npos)
          break; // not a comment: the "/" is a token
        for (size_t k = i_; k < close; ++k)
          if (IsLineEnd(At(s_, k)))
            lineEnd = lineStart_ = true;
        i_ = close + 2;
      } else if (c == '<' && s_.substr(i_, 4) == "<!--") {
        i_ = LineEnd(i_); // the web's old comment forms, read as line comments
      } else if (c == '-' && lineStart_ && s_.substr(i_, 3) == "-->") {
        i_ = LineEnd(i_);
      } else {
        break;
      }
      gap_ = true;
    }
    return i_ >= s_.size();
  }

  bool LastIsDoubled() const {
    const size_t n = out_.size();
    return n >= 2 && out_[n - 1] == out_[n - 2];
  }

  // Whether a line break between the last token and the next can go: only where the last token
  // cannot end a statement or the next one cannot begin one, so that no semicolon is inserted
  // there, and neither of them is one that a line break ends by itself.
  bool LineBreakCanGo() const {
    if (last_ == Kind::None)
      return true;
    const Byte prev = static_cast<Byte>(out_.back()), next = At(s_, i_), after = At(s_, i_ + 1);
    if (last_ == Kind::Punctuator) {
      if (std::string_view("{([,;:=*%&|^!~?<>").find(static_cast<char>(prev)) !=
          std::string_view::npos)
        return true;
      if ((prev == '+' || prev == '-') && !LastIsDoubled())
        return true;
    }
    if (std::string_view(")]},;").find(static_cast<char>(next)) != std::string_view::npos)
      return true;
    if (last_ == Kind::Word &&
        IsOneOf(lastWord_, {"return", "break", "continue", "throw", "yield", "async", "await",
                            "let", "get", "set", "static"}))
      return false;
    if (next == '.')
      return last_ != Kind::Number && !IsDigit(after);
    if ((next == '+' || next == '-') && after != next)
      return true;
    return std::string_view("?:=*%&|^<>").find(static_cast<char>(next)) != std::string_view::npos;
  }

  // Whether the last token and the next would run into one token, or into a comment, without a
  // blank between them.
  bool NeedsBlank() const {
    const Byte prev = static_cast<Byte>(out_.back()), next = At(s_, i_);
    if ((last_ == Kind::Word || last_ == Kind::Number || last_ == Kind::Regex) && IsWordByte(next))
      return true;
    if (last_ == Kind::Number && next == '.')
      return true;
    static constexpr std::array<std::pair<char, char>, 7> kJoins = {
        {{'+', '+'}, {'-', '-'}, {'/', '/'}, {'/', '*'}, {'<', '!'}, {'-', '>'}, {'<', '/'}}};
    for (const auto &[a, b] : kJoins)
      if (prev == static_cast<Byte>(a) && next == static_cast<Byte>(b))
        return true;
    return false;
  }

  void Separate(bool lineEnd) {
    if (!gap_ || out_.size() == start_)
      return;
    if (lineEnd && !LineBreakCanGo())
      out_.push_back('\n');
    else if (NeedsBlank())
      out_.push_back(' ');
  }

  bool RegexMayStart() const {
    switch (last_) {
    case Kind::None:
      return true;
    case Kind::Word:
      return IsOneOf(lastWord_, {"return", "typeof", "instanceof", "in", "of", "new", "delete",
                                 "void", "throw", "case", "do", "else", "yield", "await"});
    case Kind::Punctuator: {
      const char prev = out_.back();
      if (prev == ')' || prev == ']')
        return false;
      if ((prev == '+' || prev == '-') && LastIsDoubled())
        return false;
      return true; // after "}" too: a block's end; an object's end before a division is rare
    }
    default:
      return false;
    }
  }

  // The end of a regular-expression literal starting at i_ (its flags included); npos when none
  // closes on its line, and the "/" is a division after all.
  size_t RegexEnd() const {
    bool inClass = false;
    for (size_t k = i_ + 1; k < s_.size(); ++k) {
      const Byte c = At(s_, k);
      if (IsLineEnd(c))
        return std::string_view::npos;
      if (c == '\\') {
        if (IsLineEnd(At(s_, k + 1)))
          return std::string_view::npos;
        ++k;
      } else if (c == '[') {
        inClass = true;
      } else if (c == ']') {
        inClass = false;
      } else if (c == '/' && !inClass) {
        ++k;
        while (k < s_.size() && IsWordByte(At(s_, k)) && At(s_, k) != '\\')
          ++k;
        return k;
      }
    }
    return std::string_view::npos;
  }

  // From the opening quote at `k`: the index after the closing one (or where the line ends).
  size_t StringEnd(size_t k) const {
    const Byte quote = At(s_, k);
    for (++k; k < s_.size(); ++k) {
      const Byte c = At(s_, k);
      if (c == '\\') {
        ++k;
        if (At(s_, k) == '\r' && At(s_, k + 1) == '\n')
          ++k;
      } else if (c == quote) {
        return k + 1;
      } else if (IsLineEnd(c)) {
        return k;
      }
    }
    return s_.size();
  }

  // From the opening backquote at `k`: the index after the closing one, its substitutions and
  // whatever they hold included.
  size_t TemplateEnd(size_t k) const {
    for (++k; k < s_.size(); ++k) {
      const Byte c = At(s_, k);
      if (c == '\\')
        ++k;
      else if (c == '`')
        return k + 1;
      else if (c == '$' && At(s_, k + 1) == '{')
        k = SubstitutionEnd(k + 2) - 1;
    }
    return s_.size();
  }

  // From just inside "${": the index after its closing "}".
  size_t SubstitutionEnd(size_t k) const {
    int depth = 0;
    while (k < s_.size()) {
      const Byte c = At(s_, k);
      if (c == '"' || c == '\'') {
        k = StringEnd(k);
      } else if (c == '`') {
        k = TemplateEnd(k);
      } else if (c == '/' && At(s_, k + 1) == '*') {
        size_t close = s_.find("*/", k + 2);
        k = close == std::string_view::npos ? s_.size() : close + 2;
      } else if (c == '/' && At(s_, k + 1) == '/') {
        while (k < s_.size() && !IsLineEnd(At(s_, k)))
          ++k;
      } else if (c == '{') {
        ++depth;
        ++k;
      } else if (c == '}') {
        ++k;
        if (depth-- == 0)
          return k;
      } else {
        ++k;
      }
    }
    return s_.size();
  }

  void Copy(size_t end, Kind kind) {
    out_.append(s_.substr(i_, end - i_));
    i_ = end;
    last_ = kind;
    lineStart_ = false;
  }

  void NextToken() {
    const Byte c = At(s_, i_);
    if (IsWordByte(c) ||
        (c == '.' && IsDigit(At(s_, i_ + 1)) && last_ != Kind::Word && last_ != Kind::Number)) {
      size_t end = i_ + 1;
      while (end < s_.size() && IsWordByte(At(s_, end)))
        ++end;
      const bool number = IsDigit(c) || c == '.';
      // A number's fraction and exponent stay with it: "1.5e-3" is one token.
      if (number) {
        while (end < s_.size()) {
          const Byte d = At(s_, end);
          if (d == '.' || IsWordByte(d) ||
              ((d == '+' || d == '-') && Lower(At(s_, end - 1)) == 'e' &&
               Lower(At(s_, i_ + 1)) != 'x'))
            ++end;
          else
            break;
        }
      }
      lastWord_ = std::string(s_.substr(i_, end - i_));
      Copy(end, number ? Kind::Number : Kind::Word);
      return;
    }
    if (c == '"' || c == '\'')
      return Copy(StringEnd(i_), Kind::String);
    if (c == '`')
      return Copy(TemplateEnd(i_), Kind::Template);
    if (c == '/' && RegexMayStart()) {
      const size_t end = RegexEnd();
      if (end != std::string_view::npos)
        return Copy(end, Kind::Regex);
    }
    Copy(i_ + 1, Kind::Punctuator);
  }

  std::string_view s_;
  std::string &out_;
  const size_t start_ = out_.size();
  size_t i_ = 0;
  Kind last_ = Kind::None;
  std::string lastWord_;
  bool gap_ = false;
  bool lineStart_ = true;
};

// ---- Markup ----------------------------------------------------------------------------------

bool IsMarkupBlank(Byte c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// Appends the run of markup blanks at i (moving i past it) in its short form.
void ShortenRun(std::string_view s, size_t &i, std::string &out) {
  bool lineEnd = false;
  while (i < s.size() && IsMarkupBlank(At(s, i))) {
    lineEnd = lineEnd || IsLineEnd(At(s, i));
    ++i;
  }
  AppendRun(out, lineEnd);
}

// The index of the "<" of the end tag "</name" at or after `from` (followed by a blank, "/" or
// ">", letter case ignored); s.size() when there is none.
size_t EndTagAt(std::string_view s, size_t from, std::string_view name) {
  for (size_t k = s.find("</", from); k != std::string_view::npos; k = s.find("</", k + 1)) {
    if (!StartsWithCI(s, k + 2, name))
      continue;
    const Byte after = At(s, k + 2 + name.size());
    if (after == 0 || IsMarkupBlank(after) || after == '/' || after == '>')
      return k;
  }
  return s.size();
}

// Whether a pre or listing start tag of `name` begins at k (pre elements may hold each other).
bool StartTagAt(std::string_view s, size_t k, std::string_view name) {
  if (At(s, k) != '<' || !StartsWithCI(s, k + 1, name))
    return false;
  const Byte after = At(s, k + 1 + name.size());
  return after == 0 || IsMarkupBlank(after) || after == '/' || after == '>';
}

// The end of a tag that starts at `from` ("<" excluded): the index after its ">", quoted attribute
// values skipped; s.size() when it never closes.
size_t TagEnd(std::string_view s, size_t from) {
  bool afterEquals = false;
  for (size_t k = from; k < s.size(); ++k) {
    const Byte c = At(s, k);
    if (c == '>')
      return k + 1;
    if (c == '=') {
      afterEquals = true;
    } else if ((c == '"' || c == '\'') && afterEquals) {
      const size_t close = s.find(static_cast<char>(c), k + 1);
      if (close == std::string_view::npos)
        return s.size();
      k = close;
      afterEquals = false;
    } else if (!IsMarkupBlank(c)) {
      afterEquals = false;
    }
  }
  return s.size();
}

// Copies a tag with its blank runs shortened and its quoted values as they are.
void CopyTag(std::string_view tag, std::string &out) {
  bool afterEquals = false;
  size_t k = 0;
  while (k < tag.size()) {
    const Byte c = At(tag, k);
    if (IsMarkupBlank(c)) {
      ShortenRun(tag, k, out);
      continue;
    }
    if ((c == '"' || c == '\'') && afterEquals) {
      size_t close = tag.find(static_cast<char>(c), k + 1);
      close = close == std::string_view::npos ? tag.size() : close + 1;
      out.append(tag.substr(k, close - k));
      k = close;
      afterEquals = false;
      continue;
    }
    afterEquals = c == '=';
    out.push_back(static_cast<char>(c));
    ++k;
  }
}

// The value of the attribute `name` in a start tag, lower-cased and trimmed; empty when absent.
std::string AttributeValue(std::string_view tag, std::string_view name) {
  size_t k = 1;
  while (k < tag.size() && !IsMarkupBlank(At(tag, k)) && At(tag, k) != '>')
    ++k; // the element's name
  while (k < tag.size()) {
    while (k < tag.size() && (IsMarkupBlank(At(tag, k)) || At(tag, k) == '/'))
      ++k;
    const size_t nameStart = k;
    while (k < tag.size() && !IsMarkupBlank(At(tag, k)) && At(tag, k) != '=' && At(tag, k) != '>' &&
           At(tag, k) != '/')
      ++k;
    const std::string_view attr = tag.substr(nameStart, k - nameStart);
    if (attr.empty())
      return "";
    while (k < tag.size() && IsMarkupBlank(At(tag, k)))
      ++k;
    std::string value;
    if (At(tag, k) == '=') {
      ++k;
      while (k < tag.size() && IsMarkupBlank(At(tag, k)))
        ++k;
      const Byte q = At(tag, k);
      size_t end;
      if (q == '"' || q == '\'') {
        end = tag.find(static_cast<char>(q), k + 1);
        end = end == std::string_view::npos ? tag.size() : end;
        value = std::string(tag.substr(k + 1, end - k - 1));
        k = end + 1;
      } else {
        end = k;
        while (end < tag.size() && !IsMarkupBlank(At(tag, end)) && At(tag, end) != '>')
          ++end;
        value = std::string(tag.substr(k, end - k));
        k = end;
      }
    }
    if (attr.size() == name.size() && StartsWithCI(attr, 0, name)) {
      std::string v;
      for (char ch : value)
        v.push_back(static_cast<char>(Lower(static_cast<Byte>(ch))));
      const size_t a = v.find_first_not_of(" \t\n\f\r"), b = v.find_last_not_of(" \t\n\f\r");
      return a == std::string::npos ? "" : v.substr(a, b - a + 1);
    }
  }
  return "";
}

// Whether the browser runs a script element with this start tag as JavaScript.
bool IsScriptType(std::string_view tag) {
  const std::string type = AttributeValue(tag, "type");
  if (type.empty() || type == "module")
    return true;
  const std::string essence = type.substr(0, type.find(';'));
  for (const char *js :
       {"text/javascript", "application/javascript", "text/ecmascript", "application/ecmascript",
        "application/x-javascript", "application/x-ecmascript", "text/x-javascript",
        "text/x-ecmascript", "text/javascript1.0", "text/javascript1.1", "text/javascript1.2",
        "text/javascript1.3", "text/javascript1.4", "text/javascript1.5", "text/jscript",
        "text/livescript"})
    if (essence == js)
      return true;
  return false;
}

// A style sheet: strings and comments as they are, blank runs shortened.
void MinifyStyle(std::string_view s, std::string &out) {
  size_t i = 0;
  while (i < s.size()) {
    const Byte c = At(s, i);
    if (IsMarkupBlank(c)) {
      ShortenRun(s, i, out);
    } else if (c == '/' && At(s, i + 1) == '*') {
      size_t close = s.find("*/", i + 2);
      close = close == std::string_view::npos ? s.size() : close + 2;
      out.append(s.substr(i, close - i));
      i = close;
    } else if (c == '"' || c == '\'') {
      size_t k = i + 1;
      while (k < s.size() && At(s, k) != c && !IsLineEnd(At(s, k)))
        k += At(s, k) == '\\' ? 2 : 1;
      k = std::min(s.size(), k + (At(s, k) == c ? 1 : 0));
      out.append(s.substr(i, k - i));
      i = k;
    } else {
      out.push_back(static_cast<char>(c));
      ++i;
    }
  }
}

void MinifyMarkup(std::string_view s, std::string &out) {
  size_t i = 0;
  while (i < s.size()) {
    const Byte c = At(s, i);
    if (IsMarkupBlank(c)) {
      ShortenRun(s, i, out);
      continue;
    }
    if (c != '<') {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    const Byte next = At(s, i + 1);
    if (s.substr(i, 4) == "<!--") {
      size_t close = s.find("-->", i + 2);
      close = close == std::string_view::npos ? s.size() : close + 3;
      out.append(s.substr(i, close - i));
      i = close;
      continue;
    }
    if (next == '!' || next == '?') { // a doctype or a processing instruction
      size_t close = s.find('>', i);
      close = close == std::string_view::npos ? s.size() : close + 1;
      out.append(s.substr(i, close - i));
      i = close;
      continue;
    }
    const bool endTag = next == '/' && IsLetter(At(s, i + 2));
    if (!endTag && !IsLetter(next)) {
      out.push_back('<'); // a "<" of the text
      ++i;
      continue;
    }
    const size_t end = TagEnd(s, i + 1);
    const std::string_view tag = s.substr(i, end - i);
    CopyTag(tag, out);
    i = end;
    if (endTag)
      continue;
    std::string name;
    for (size_t k = 1;
         k < tag.size() && !IsMarkupBlank(At(tag, k)) && At(tag, k) != '>' && At(tag, k) != '/';
         ++k)
      name.push_back(static_cast<char>(Lower(At(tag, k))));
    if (name == "plaintext") {
      out.append(s.substr(i));
      i = s.size();
    } else if (name == "pre" || name == "listing") {
      // Kept as written up to the end tag that closes this one.
      size_t k = i;
      int depth = 0;
      for (;;) {
        const size_t close = EndTagAt(s, k, name);
        size_t open = k;
        while (open < close && !StartTagAt(s, open, name))
          ++open;
        if (open < close) {
          ++depth;
          k = open + 1;
          continue;
        }
        if (depth-- == 0 || close == s.size()) {
          out.append(s.substr(i, close - i));
          i = close;
          break;
        }
        k = close + 1;
      }
    } else if (name == "textarea" || name == "xmp" || name == "script" || name == "style") {
      const size_t close = EndTagAt(s, i, name);
      const std::string_view body = s.substr(i, close - i);
      if (name == "script" && IsScriptType(tag))
        ScriptMinifier(body, out).Run();
      else if (name == "style")
        MinifyStyle(body, out);
      else
        out.append(body);
      i = close;
    }
  }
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
  MinifyMarkup(s, out);
  SetSizes(s.size(), out.size());
  return out;
}

std::string VZMinifier::MinifyJavascript(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  ScriptMinifier(s, out).Run();
  SetSizes(s.size(), out.size());
  return out;
}
