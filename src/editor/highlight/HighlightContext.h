#pragma once
// One named colouring rule of a syntax definition: how a stretch of a line (its span) is found,
// the colours and style it gets, and the sub-contexts searched inside it.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/highlight/HighlightRun.h"
#include "platform/core/Exceptions.h"
#include "platform/data/RegEx.h"

namespace pugi {
class xml_node;
}

class HighlightLineState;

// Compiles patterns one after another, keeping the first unusable one's error for the end, so
// that one bad pattern leaves the others compiled.
struct PatternCompiling {
  std::exception_ptr first;
  template <class Compile> void Attempt(Compile &&compile) {
    try {
      compile();
    } catch (const platform::RegExException &) {
      if (!first)
        first = std::current_exception();
    }
  }
  void RaiseFirst() const {
    if (first)
      std::rethrow_exception(first);
  }
};

class HighlightContext : public std::enable_shared_from_this<HighlightContext> {
public:
  // Contexts nested deeper than this are coloured as one run of their parent; the XML reader
  // refuses such definitions outright.
  static constexpr int kMaxDepth = 32;
  static constexpr const char *kWhitespaceName = "fieldwhitespace";
  static constexpr const char *kWhitespacePattern = "([ ]|\\t|\\x0A|(?:\\x0D\\x0A?))";

  HighlightContext(bool caseSensitive, bool addWhitespaceContext);
  HighlightContext(const HighlightContext &) = delete;
  HighlightContext &operator=(const HighlightContext &) = delete;

  // Set directly by the definition's reader.
  bool isPlaceholder = false;

  uint32_t BackgroundColor() const { return mBackgroundcolor; }
  void SetBackgroundColor(uint32_t color);
  bool Bold() const { return mBold; }
  void SetBold(bool on) { mBold = on; }
  bool Enabled() const { return mEnabled; }
  void SetEnabled(bool on) { mEnabled = on; }
  std::string EndRegEx() const;
  void SetEndRegEx(std::string_view pattern);
  const std::string &EntryRegEx() const { return mEntryRegex; }
  void SetEntryRegEx(std::string_view pattern) { mEntryRegex = pattern; }
  bool HasBackgroundColor() const { return mHasbackgroundcolor; }
  uint32_t HighlightColor() const { return mForeColor; }
  void SetHighlightColor(uint32_t color) { mForeColor = color; }
  bool Italic() const { return mItalic; }
  void SetItalic(bool on) { mItalic = on; }
  const std::string &Name() const { return _name; }
  void SetName(std::string_view name) { _name = name; }
  std::shared_ptr<HighlightContext> PlaceholderContextDef() const { return mPlaceholderContextDef; }
  void SetPlaceholderContextDef(const std::shared_ptr<HighlightContext> &context);
  const std::string &StartRegEx() const { return mStartRegex; }
  void SetStartRegEx(std::string_view pattern);
  bool Underline() const { return mUnderline; }
  void SetUnderline(bool on) { mUnderline = on; }
  // Case option of the context's own scanner, fixed when the context is made.
  bool CaseSensitive() const { return mScanner.Options().CaseSensitive; }

  void addKeyword(std::string_view keyword);
  void addRegEx(std::string_view pattern);
  void addSubContext(const std::shared_ptr<HighlightContext> &context);

  // The pattern by which this context is found.
  std::string ContextSearchPattern();
  // Enabled sub-contexts other than the whitespace context.
  std::vector<std::shared_ptr<HighlightContext>> Contexts() const;
  void ListKeywords(std::vector<std::string> &list) const;

  // Compiles the patterns colouring can search in this context and those below it: its own
  // scanner, and its end pattern as `searcher` (the expression that finds the context) lends
  // it. Raises platform::RegExException for the first unusable one, after compiling the rest.
  void Prepare(const platform::RegEx &searcher);

  // Colours the span found at matchOffset (characters) / matchByteOffset (bytes of lineText) and
  // appends its runs; true when the context is still open at the end of the line. On return the
  // scanner searches lineText again and its search position is where the caller goes on.
  bool Highlight(std::string_view lineText, std::string_view matchText, int64_t matchOffset,
                 int64_t matchByteOffset, platform::RegEx &scanner, HighlightRuns &runs);

  const std::vector<std::string> &Keywords() const { return keywords; }
  const std::vector<std::string> &RegExes() const { return regexes; }
  const std::vector<std::shared_ptr<HighlightContext>> &SubContexts() const { return subContexts; }
  const std::string &SearchPattern() const { return mSearchPattern; }
  int64_t SubExpressionCount() const { return subExpressionCount; }
  const std::vector<int64_t> &SubExpressionIndex() const { return subExpressionIndex; }

  // Counts the capturing groups of a pattern the way the joined patterns are numbered.
  static int64_t CountCapturingGroups(std::string_view pattern);

  // XML form.
  void LoadFromXmlNode(const pugi::xml_node &element, int depth = 0);
  void appendToXMLNode(pugi::xml_node &parent, int64_t level) const;
  static void IndentNode(pugi::xml_node &element, int64_t level, bool closing);

  // Whether this is a plain whitespace context: the built-in pattern and nothing inside it, so
  // that its matches can be found without the engine.
  bool IsPlainWhitespace() const {
    return subContexts.empty() && mStartRegex.empty() && mEntryRegex == kWhitespacePattern;
  }
  // The next space, tab or line end at or after `from`: its start, and its length (0: none).
  static size_t FindWhitespace(std::string_view text, size_t from, size_t &length) {
    const size_t n = text.size();
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text.data());
    for (size_t i = from; i < n; ++i) {
      // Most bytes are above the space: one test passes them.
      if (p[i] > ' ')
        continue;
      const char c = static_cast<char>(p[i]);
      if (c == ' ' || c == '\t' || c == '\n') {
        length = 1;
        return i;
      }
      if (c == '\r') {
        length = i + 1 < n && p[i + 1] == '\n' ? 2 : 1;
        return i;
      }
    }
    length = 0;
    return n;
  }

  // The kind of run of a white space that FindWhitespace found, by its first byte.
  static uint8_t WhitespaceRunType(char first) {
    return first == ' ' ? kRunSpace : first == '\t' ? kRunTab : kRunLineEnd;
  }

  // The hot path: colours the span of a match found by `scanner` in `subject`, whose first byte
  // lies at `subjectBase` bytes into the line held by `state`.
  bool HighlightSpan(HighlightLineState &state, std::string_view subject, size_t subjectBase,
                     size_t matchByte, size_t matchLength, platform::RegEx &scanner, int depth);

  // One run of this context's colours over span (a lone space, tab or line end gets its kind).
  // Inline: it runs once per token and per space, and the call itself cost as much as its work.
  inline void AppendSingleRun(HighlightLineState &state, std::string_view span,
                              size_t spanAbs) const;

private:
  void fixSubExpressionCount(std::string_view pattern);
  std::string subContextPattern();
  void SetPlaceholderContextDef(const std::shared_ptr<HighlightContext> &context, int depth);
  void ListKeywords(std::vector<std::string> &list, int depth) const;
  void AppendStyledRun(HighlightLineState &state, size_t fromAbs, size_t toAbs) const;
  // The span of a context whose only sub-context is a plain whitespace context.
  void SplitAtWhitespace(HighlightLineState &state, std::string_view span, size_t spanAbs) const;

  std::vector<std::string> keywords;
  uint32_t mBackgroundcolor = 0;
  bool mBold = false;
  bool mEnabled = true;
  std::unique_ptr<platform::RegEx> mEndRegex;
  std::string mEntryRegex;
  uint32_t mForeColor = 0;
  bool mHasbackgroundcolor = false;
  bool mItalic = false;
  std::shared_ptr<HighlightContext> mPlaceholderContextDef;
  platform::RegEx mScanner;
  std::string mSearchPattern;
  std::string mStartRegex;
  // The start pattern holds more than white space: the context spans lines.
  bool multiLine_ = false;
  bool mUnderline = false;
  std::vector<std::string> regexes;
  std::vector<std::shared_ptr<HighlightContext>> subContexts;
  int64_t subExpressionCount = 0;
  std::vector<int64_t> subExpressionIndex;
  std::string _contextPattern;
  std::string _name;
  std::string _subContextPattern;
  // The wrapping group of each sub-context, in order: the first one that took part names the
  // sub-context that matched.
  std::vector<int> wrapGroups_;
};

#include "editor/highlight/HighlightLineState.h"

inline void HighlightContext::AppendSingleRun(HighlightLineState &state, std::string_view span,
                                              size_t spanAbs) const {
  if (span.empty())
    return;
  const char first = span[0];
  const bool whitespace = span.size() == 1
                              ? first == ' ' || first == '\t' || first == '\n' || first == '\r'
                              : span.size() == 2 && first == '\r' && span[1] == '\n';
  const int64_t offset = state.CharAt(spanAbs);
  if (whitespace)
    state.Add(offset, static_cast<int64_t>(span.size()),
              first == ' '    ? kRunSpace
              : first == '\t' ? kRunTab
                              : kRunLineEnd,
              mForeColor, mBackgroundcolor, false, false, false);
  else
    state.Add(offset, state.CharAt(spanAbs + span.size()) - offset, kRunText, mForeColor,
              mBackgroundcolor, mBold, mItalic, mUnderline);
}
