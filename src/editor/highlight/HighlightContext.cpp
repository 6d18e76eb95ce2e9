/*
 * Colours text by nested contexts. A context joins the patterns of its sub-contexts into one
 * alternation with a wrapping group around each; HighlightSpan searches a span with it, learns
 * from the matched wrapping group which sub-context was found and lets that one colour its part in
 * turn, while text between matches takes the context's own style. The runs of one Highlight call
 * go through a single HighlightLineState. A sub-context's pattern is copied when it is added, so
 * its start, entry, keywords or expressions must be set before that.
 */
#include "editor/highlight/HighlightContext.h"

#include <set>
#include <utility>

#include "editor/highlight/HighlightLineState.h"
#include "platform/core/Text.h"

namespace {

// Guards pattern building against contexts that were made to contain themselves.
thread_local int patternDepth = 0;
// Counts the nested calls on this thread and takes its step back on every way out, exceptions
// included; a count left too high would make later patterns come out as unmatchable.
struct PatternDepthGuard {
  PatternDepthGuard() { ++patternDepth; }
  ~PatternDepthGuard() { --patternDepth; }
};

bool IsWhitespaceName(std::string_view name) {
  return platform::EqualsCI(name, HighlightContext::kWhitespaceName);
}

} // namespace

HighlightContext::HighlightContext(bool caseSensitive, bool addWhitespaceContext) {
  platform::RegExOptions options;
  options.CaseSensitive = caseSensitive;
  options.DotMatchAll = true;
  mScanner.SetOptions(options);
  mEnabled = true;
  if (addWhitespaceContext) {
    // The second false keeps the constructor from making whitespace contexts without end. Being
    // added first puts this context at index 0, where SetBackgroundColor and SplitAtWhitespace
    // look for it.
    auto ws = std::make_shared<HighlightContext>(false, false);
    ws->SetEntryRegEx(kWhitespacePattern);
    ws->SetName(kWhitespaceName);
    addSubContext(ws);
  }
}

// The whitespace context takes the same background, so that blanks between words do not interrupt
// the fill. A colour of 0 counts as having no background.
void HighlightContext::SetBackgroundColor(uint32_t color) {
  mBackgroundcolor = color;
  if (!subContexts.empty() && IsWhitespaceName(subContexts[0]->Name()))
    subContexts[0]->SetBackgroundColor(color);
  mHasbackgroundcolor = color != 0;
}

std::string HighlightContext::EndRegEx() const {
  return mEndRegex ? mEndRegex->SearchPattern() : std::string();
}

// An empty pattern removes the end, and the context then covers no more than its start match.
void HighlightContext::SetEndRegEx(std::string_view pattern) {
  if (pattern.empty()) {
    mEndRegex.reset();
    return;
  }
  platform::RegExOptions options;
  options.DotMatchAll = true;
  mEndRegex = std::make_unique<platform::RegEx>(pattern, options);
}

// A start that is not blank lets the context reach beyond its start match, but HighlightSpan also
// needs an end pattern for that.
void HighlightContext::SetStartRegEx(std::string_view pattern) {
  mStartRegex = pattern;
  multiLine_ = !platform::Trim(mStartRegex).empty();
}

void HighlightContext::SetPlaceholderContextDef(const std::shared_ptr<HighlightContext> &context) {
  SetPlaceholderContextDef(context, 0);
}

// The first placeholder context given stays: a context that has one returns at once, which also
// ends the walk where contexts contain each other. It is added behind the existing sub-contexts,
// so at the same position their alternatives are tried first.
void HighlightContext::SetPlaceholderContextDef(const std::shared_ptr<HighlightContext> &context,
                                                int depth) {
  if (mPlaceholderContextDef || !context || depth > kMaxDepth)
    return;
  mPlaceholderContextDef = context;
  addSubContext(context);
  for (auto &sub : subContexts) {
    if (sub != context)
      sub->SetPlaceholderContextDef(context, depth + 1);
  }
}

void HighlightContext::addKeyword(std::string_view keyword) {
  if (!keyword.empty())
    keywords.emplace_back(keyword);
}

void HighlightContext::addRegEx(std::string_view pattern) {
  if (!pattern.empty())
    regexes.emplace_back(pattern);
}

// Keeps the number of the wrapping group put around each sub-context's pattern. With the count at
// 1, a pattern "(a)(b)" is wrapped as group 2 and its own groups raise the count to 4, so the next
// sub-context is wrapped as group 5.
void HighlightContext::addSubContext(const std::shared_ptr<HighlightContext> &context) {
  if (!context)
    return;
  subContexts.push_back(context);
  subExpressionCount += 1;
  subExpressionIndex.push_back(subExpressionCount);
  // Either cache may hold a pattern joined without the new sub-context.
  _subContextPattern.clear();
  _contextPattern.clear();
  const std::string pattern = context->ContextSearchPattern();
  if (!mSearchPattern.empty())
    mSearchPattern += "|";
  mSearchPattern += "(";
  mSearchPattern += pattern;
  mSearchPattern += ")";
  const int64_t wrap = subExpressionCount;
  fixSubExpressionCount(pattern);
  wrapGroups_.push_back(static_cast<int>(wrap));
  mScanner.SetSearchPattern(mSearchPattern);
}

// Must agree with the engine's own numbering, or the wrapping groups behind this pattern would be
// looked up under wrong numbers. In "\((a|[(])(?:b)(?<n>c)" the escaped parenthesis, the one in
// the class and "(?:" are passed over, while "(a" and "(?<n>" count, giving 2.
int64_t HighlightContext::CountCapturingGroups(std::string_view p) {
  int64_t count = 0;
  bool escaped = false, inClass = false, classJustOpened = false;
  for (size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    if (c == '\\' && !escaped) {
      escaped = true;
      classJustOpened = false;
    } else if (c == '(') {
      if (!escaped && !inClass) {
        if (i + 1 >= p.size() || p[i + 1] != '?') {
          ++count;
        } else if (i + 2 < p.size()) {
          // Named groups capture too, and the engine numbers them with the others: "(?<n>",
          // "(?'n'" and "(?P<n>", but not the look-behinds "(?<=" and "(?<!".
          const char a = p[i + 2];
          const char b = i + 3 < p.size() ? p[i + 3] : '\0';
          if ((a == '<' && b != '=' && b != '!') || a == '\'' || (a == 'P' && b == '<'))
            ++count;
        }
      }
      escaped = false;
      classJustOpened = false;
    } else if (c == '[') {
      if (!escaped && !inClass) {
        inClass = true;
        classJustOpened = true;
      } else {
        classJustOpened = false;
      }
      escaped = false;
    } else if (c == ']' && !escaped) {
      // A "]" directly behind the opening "[" is an ordinary character of the class: in "[]()]"
      // the class ends at the last bracket, and the parenthesis inside is not counted.
      if (classJustOpened)
        classJustOpened = false;
      else
        inClass = false;
    } else {
      escaped = false;
      classJustOpened = false;
    }
  }
  return count;
}

void HighlightContext::fixSubExpressionCount(std::string_view pattern) {
  subExpressionCount += CountCapturingGroups(pattern);
}

// The first source that is set wins: start, entry, keywords, expressions, then the joined
// sub-contexts. Keywords "if" and "for" give "\b(if|for)\b"; they go in unescaped, so characters
// special to the engine act as such. The group added here is counted by addSubContext like any
// other.
std::string HighlightContext::ContextSearchPattern() {
  if (!mStartRegex.empty())
    return mStartRegex;
  if (!mEntryRegex.empty())
    return mEntryRegex;
  if (!_contextPattern.empty())
    return _contextPattern;
  if (!keywords.empty()) {
    std::string p = "\\b(";
    for (size_t i = 0; i < keywords.size(); ++i) {
      if (i)
        p += "|";
      p += keywords[i];
    }
    p += ")\\b";
    _contextPattern = p;
    return _contextPattern;
  }
  if (!regexes.empty()) {
    std::string p = "(";
    for (size_t i = 0; i < regexes.size(); ++i) {
      if (i)
        p += "|";
      p += regexes[i];
    }
    p += ")";
    _contextPattern = p;
    return _contextPattern;
  }
  _contextPattern = subContextPattern();
  return _contextPattern;
}

std::string HighlightContext::subContextPattern() {
  if (!_subContextPattern.empty())
    return _subContextPattern;
  if (subContexts.empty())
    return {};
  // The cache is filled only after the loop, so a context that contains itself would come back
  // here without end if the depth were not bounded.
  PatternDepthGuard guard;
  if (patternDepth > 2 * kMaxDepth)
    return "(?!)"; // a context that contains itself: nothing can be found by it
  std::string p = "(";
  for (size_t i = 0; i < subContexts.size(); ++i) {
    if (i)
      p += "|";
    p += subContexts[i]->ContextSearchPattern();
  }
  p += ")";
  _subContextPattern = p;
  return _subContextPattern;
}

// Positions in this list are not indexes into subContexts, as the whitespace context and disabled
// ones are left out.
std::vector<std::shared_ptr<HighlightContext>> HighlightContext::Contexts() const {
  std::vector<std::shared_ptr<HighlightContext>> out;
  for (const auto &sub : subContexts) {
    if (!IsWhitespaceName(sub->Name()) && sub->Enabled())
      out.push_back(sub);
  }
  return out;
}

void HighlightContext::ListKeywords(std::vector<std::string> &list) const {
  ListKeywords(list, 0);
}

// Lists a context's own keywords before those of its sub-contexts and keeps duplicates. The depth
// bound ends the walk when a context contains itself.
void HighlightContext::ListKeywords(std::vector<std::string> &list, int depth) const {
  list.insert(list.end(), keywords.begin(), keywords.end());
  if (depth >= kMaxDepth)
    return;
  for (const auto &sub : subContexts)
    sub->ListKeywords(list, depth + 1);
}

// The offset and length are held within the line, so a match reaching past its end is cut short.
// The scanner should be the one that found the match, as the search for the end pattern moves it
// on. True means that the context is still open at the line's end.
bool HighlightContext::Highlight(std::string_view lineText, std::string_view matchText,
                                 int64_t /*matchOffset*/, int64_t matchByteOffset,
                                 platform::RegEx &scanner, HighlightRuns &runs) {
  HighlightLineState state(lineText, runs);
  size_t byte = matchByteOffset < 0 ? 0 : static_cast<size_t>(matchByteOffset);
  if (byte > lineText.size())
    byte = lineText.size();
  size_t length = std::min(matchText.size(), lineText.size() - byte);
  return HighlightSpan(state, lineText, 0, byte, length, scanner, 0);
}

// Takes byte positions in the line; the length is the difference of the converted ends, because a
// character may take several bytes.
void HighlightContext::AppendStyledRun(HighlightLineState &state, size_t fromAbs,
                                       size_t toAbs) const {
  const int64_t offset = state.CharAt(fromAbs);
  state.Add(offset, state.CharAt(toAbs) - offset, kRunText, mForeColor, mBackgroundcolor, mBold,
            mItalic, mUnderline);
}

// Needs the whitespace context at index 0, which HighlightSpan checks before the call. For "int x"
// at byte 4 of an ASCII line it gives a word at 4 of length 3, a space at 7 of length 1 and a word
// at 8 of length 1.
void HighlightContext::SplitAtWhitespace(HighlightLineState &state, std::string_view span,
                                         size_t spanAbs) const {
  // What searching the span for the whitespace pattern gives, found by hand: the most common
  // span by far, and not worth a call into the engine per word.
  const HighlightContext &ws = *subContexts[0];
  size_t p = 0;
  if (state.AsciiCompact()) {
    // Offsets are bytes here, and each run is a copy of one of two made up front.
    const TextRun word{0, 0, mForeColor, mBackgroundcolor, kRunText, mBold, mItalic, mUnderline};
    const TextRun space{0, 0, ws.mForeColor, ws.mBackgroundcolor, kRunSpace, false, false, false};
    const uint32_t base = static_cast<uint32_t>(spanAbs);
    for (;;) {
      size_t length = 0;
      const size_t s = FindWhitespace(span, p, length);
      if (s > p) {
        TextRun &r = state.Push(word);
        r.Offset = base + static_cast<uint32_t>(p);
        r.Length = static_cast<uint32_t>(s - p);
      }
      // Tested only after the word was pushed, so the text behind the last whitespace gets its run
      // before the loop ends.
      if (length == 0)
        return;
      TextRun &r = state.Push(space);
      r.Offset = base + static_cast<uint32_t>(s);
      r.Length = static_cast<uint32_t>(length);
      // The first character of the whitespace decides the type of the whole run.
      r.Type = WhitespaceRunType(span[s]);
      p = s + length;
    }
  }
  // Here bytes and characters may differ, so each run's position is converted on its own.
  while (p < span.size()) {
    size_t length = 0;
    const size_t s = FindWhitespace(span, p, length);
    if (length == 0)
      break;
    if (s > p)
      AppendStyledRun(state, spanAbs + p, spanAbs + s);
    ws.AppendSingleRun(state, span.substr(s, length), spanAbs + s);
    p = s + length;
  }
  if (span.size() > p)
    AppendStyledRun(state, spanAbs + p, spanAbs + span.size());
}

void HighlightContext::Prepare(const platform::RegEx &searcher) {
  // A context reached again under the same searcher is done; the depth bound is the one
  // colouring keeps, so a context made to contain itself ends the walk as it ends colouring.
  std::set<std::pair<const HighlightContext *, const platform::RegEx *>> done;
  PatternCompiling compiling;
  auto visit = [&](auto &self, HighlightContext &c, const platform::RegEx &by, int depth) -> void {
    // The searcher belongs to the key because an end pattern is compiled for the expression that
    // will search it; the same context under another parent needs another pass.
    if (!done.emplace(&c, &by).second)
      return;
    if (c.multiLine_ && c.mEndRegex)
      compiling.Attempt([&] { c.mEndRegex->CompileForSearcher(by); });
    // HighlightSpan colours such contexts without using their own scanner, so there is nothing
    // more to compile.
    if (c.mSearchPattern.empty() || depth >= kMaxDepth ||
        (c.subContexts.size() == 1 && c.subContexts[0]->IsPlainWhitespace()))
      return;
    compiling.Attempt([&] { c.mScanner.Compile(); });
    for (const auto &sub : c.subContexts)
      if (!sub->isPlaceholder)
        self(self, *sub, c.mScanner, depth + 1);
  };
  visit(visit, *this, searcher, 0);
  compiling.RaiseFirst();
}

// The match is given relative to subject, and subjectBase is where subject starts in the line.
// Returns true when the context's end was not found, in which case it covers subject to its end.
bool HighlightContext::HighlightSpan(HighlightLineState &state, std::string_view subject,
                                     size_t subjectBase, size_t matchByte, size_t matchLength,
                                     platform::RegEx &scanner, int depth) {
  size_t spanEnd = matchByte + matchLength;
  bool result = false;
  if (multiLine_ && mEndRegex) {
    // The end pattern is searched with the caller's expression and options, just after the
    // start match; without an end on this line the context stays open.
    if (scanner.SearchWithPatternOf(*mEndRegex, subject, matchByte + matchLength)) {
      spanEnd = scanner.MatchEnd();
    } else {
      spanEnd = subject.size();
      scanner.SetSearchStartPosition(subject.size());
      result = true;
    }
  }
  const std::string_view span = subject.substr(matchByte, spanEnd - matchByte);
  const size_t spanAbs = subjectBase + matchByte;

  if (mSearchPattern.empty() || depth >= kMaxDepth) {
    AppendSingleRun(state, span, spanAbs);
    return result;
  }

  if (subContexts.size() == 1 && subContexts[0]->IsPlainWhitespace()) {
    SplitAtWhitespace(state, span, spanAbs);
    return result;
  }

  // The first byte of the span that has no run yet.
  size_t p = 0;
  bool found = mScanner.Search(span, 0, state.Valid(), state.Ascii());
  while (found) {
    const int reported = mScanner.SubExpressionCount();
    int k = 0;
    // The wrapping groups are alternatives of one pattern, so the one that took part in the match
    // names the sub-context.
    for (size_t w = 0; w < wrapGroups_.size(); ++w) {
      if (mScanner.GroupMatched(wrapGroups_[w])) {
        k = static_cast<int>(w);
        break;
      }
    }
    // Copied before the sub-context runs, because its search for an end uses this same scanner and
    // replaces the match.
    const size_t s = mScanner.MatchStart();
    const size_t e = mScanner.MatchEnd();
    if (s > p) {
      AppendStyledRun(state, spanAbs + p, spanAbs + s);
      p = s;
    }
    HighlightContext &sub = *subContexts[static_cast<size_t>(k)];
    if (sub.isPlaceholder) {
      // The label is the text of the group numbered one below the reported count. Its bounds are
      // relative to the span, hence spanAbs is added before converting.
      const int label = reported - 1;
      HighlightRun run;
      run.Offset = state.CharAt(spanAbs + s);
      run.Length = state.CharAt(spanAbs + e) - run.Offset;
      run.Type = kRunPlaceholder;
      run.TextColor = sub.HighlightColor();
      run.PlaceholderBackgroundColor = sub.BackgroundColor();
      run.Bold = sub.Bold();
      run.Italic = sub.Italic();
      run.Underline = sub.Underline();
      run.LabelOffset = state.CharAt(spanAbs + mScanner.GroupStart(label));
      run.LabelLength = state.CharAt(spanAbs + mScanner.GroupEnd(label)) - run.LabelOffset;
      state.AddPlaceholder(run);
    } else if (sub.HighlightSpan(state, span, spanAbs, s, e - s, mScanner, depth + 1)) {
      // A sub-context whose end lies beyond this span covers the rest of it.
      p = span.size();
      // The value returned still speaks only of this context's own end, not of the sub-context's.
      break;
    }
    // Behind the match, or behind the sub-context's end if it searched for one, so text it has
    // coloured gets no second run.
    p = mScanner.SearchStartPosition();
    if (p > span.size())
      p = span.size();
    // The sub-context's end search may have forgotten that its start was empty.
    if (e == s && p == s)
      mScanner.SkipEmptyMatchAt(s);
    found = mScanner.SearchNext();
  }
  // The rest behind the last match, or the whole span when nothing was found.
  if (span.size() > p)
    AppendStyledRun(state, spanAbs + p, spanAbs + span.size());
  return result;
}
