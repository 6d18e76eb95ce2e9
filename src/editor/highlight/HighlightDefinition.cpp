#include "editor/highlight/HighlightDefinition.h"

#include <bitset>
#include <cctype>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <climits>
#include <cstdint>
#include <cstring>

#include <algorithm>
#include <cmath>

#include "editor/highlight/HighlightLineState.h"
#include "platform/core/Exceptions.h"

namespace {

int FirstMatchedGroup(const platform::RegEx &re) {
  const int reported = re.SubExpressionCount();
  for (int i = 1; i < reported; ++i) {
    if (re.GroupMatched(i))
      return i;
  }
  return 0;
}

// A keyword list as a tree of shared prefixes. Between "\b" and "\b" a list of plain words can
// only ever match the whole word at hand, so the order of the words does not matter and the tree
// finds the same matches with a few tests per word instead of one per keyword.
std::string KeywordTree(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  std::string out;
  for (size_t i = 0; i < words.size();) {
    const char c = words[i][0];
    std::vector<std::string> rest;
    bool endsHere = false;
    size_t j = i;
    for (; j < words.size() && words[j][0] == c; ++j) {
      if (words[j].size() == 1)
        endsHere = true;
      else
        rest.push_back(words[j].substr(1));
    }
    if (!out.empty())
      out += "|";
    out += c;
    if (!rest.empty())
      out += "(?:" + KeywordTree(rest) + ")" + (endsHere ? "?" : "");
    i = j;
  }
  return out;
}

// "\1", "\g", "\k" or "(?P=": a reference to a group by number or name.
bool HasBackReference(std::string_view p) {
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    if (p[i] == '\\') {
      const char n = p[i + 1];
      if ((n >= '1' && n <= '9') || n == 'g' || n == 'k')
        return true;
      ++i;
    } else if (p.compare(i, 4, "(?P=") == 0) {
      return true;
    }
  }
  return false;
}

// Whether p sets an option for the rest of its group, as "(?i)" or "(?-s)" outside any group of
// its own does: in a list searched as one alternation that option reaches the patterns after it.
bool SetsOptionsForWhatFollows(std::string_view p) {
  int depth = 0;
  bool inClass = false;
  for (size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    if (c == '\\') {
      ++i;
    } else if (inClass) {
      inClass = c != ']';
    } else if (c == '[') {
      inClass = true;
      // A "]" right after the opening bracket (or "[^") stands for itself.
      if (i + 1 < p.size() && p[i + 1] == '^')
        ++i;
      if (i + 1 < p.size() && p[i + 1] == ']')
        ++i;
    } else if (c == ')') {
      --depth;
    } else if (c == '(') {
      size_t j = i + 1;
      if (depth == 0 && j < p.size() && p[j] == '?') {
        ++j;
        while (j < p.size() &&
               (std::isalpha(static_cast<unsigned char>(p[j])) || p[j] == '-' || p[j] == '^'))
          ++j;
        if (j > i + 2 && j < p.size() && p[j] == ')')
          return true;
      }
      ++depth;
    }
  }
  return false;
}

bool PlainWords(const std::vector<std::string> &words) {
  for (const auto &w : words) {
    if (w.empty())
      return false;
    for (char c : w) {
      const bool word =
          (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
      if (!word)
        return false;
    }
  }
  return true;
}

// Looked up rather than compared: the keyword lookup asks this of nearly every byte of a line.
struct AsciiWordBytes {
  bool is[256] = {};
  constexpr AsciiWordBytes() {
    for (int c = 0; c < 256; ++c)
      is[c] =
          (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
};
constexpr AsciiWordBytes kAsciiWordBytes;

bool IsAsciiWordByte(unsigned char c) {
  return kAsciiWordBytes.is[c];
}

// Bit j set when bytes[j] (j < count <= 64) is an ASCII word byte.
uint64_t WordByteMask(const unsigned char *bytes, size_t count) {
#if defined(__SSE2__)
  {
    // A short block is read from a copy padded with zeros, which are no word bytes.
    alignas(16) unsigned char padded[64];
    if (count < 64) {
      std::memset(padded, 0, sizeof padded);
      std::memcpy(padded, bytes, count);
      bytes = padded;
    }
    // Sixteen bytes a compare: letters folded to lower case, then three ranges and "_".
    uint64_t mask = 0;
    const __m128i bias = _mm_set1_epi8(char(0x80));
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + 16 * k));
      // Signed compares on bytes moved by 0x80 order them as unsigned bytes.
      const __m128i lower = _mm_xor_si128(_mm_or_si128(v, _mm_set1_epi8(0x20)), bias);
      const __m128i raw = _mm_xor_si128(v, bias);
      auto within = [&](__m128i x, char lo, char hi) {
        return _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(char((lo - 1) ^ 0x80))),
                             _mm_cmplt_epi8(x, _mm_set1_epi8(char((hi + 1) ^ 0x80))));
      };
      const __m128i hit = _mm_or_si128(_mm_or_si128(within(lower, 'a', 'z'), within(raw, '0', '9')),
                                       _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
      mask |= uint64_t(uint16_t(_mm_movemask_epi8(hit))) << (16 * k);
    }
    return mask;
  }
#endif
  uint64_t mask = 0;
  for (size_t j = 0; j < count; ++j)
    mask |= uint64_t(IsAsciiWordByte(bytes[j])) << j;
  return mask;
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

int64_t WholeIndent(double indent) {
  return static_cast<int64_t>(std::llround(indent));
}

} // namespace

HighlightDefinition::HighlightDefinition() {
  platform::RegExOptions options;
  options.DotMatchAll = true;
  mContextRegex.SetOptions(options);
  auto ws = std::make_shared<HighlightContext>(false, false);
  ws->SetEntryRegEx(HighlightContext::kWhitespacePattern);
  ws->SetName(HighlightContext::kWhitespaceName);
  addContext(ws);
}

void HighlightDefinition::SetCaseSensitive(bool on) {
  _caseSensitive = on;
  mContextRegex.SetCaseSensitive(on);
  separateChecked_ = false;
}

void HighlightDefinition::addContext(const std::shared_ptr<HighlightContext> &context) {
  if (!context)
    return;
  subContexts.push_back(context);
  if (context != PlaceholderContextDef)
    context->SetPlaceholderContextDef(PlaceholderContextDef);
  subExpressionCount += 1;
  subExpressionIndex.push_back(subExpressionCount);
  fixSubExpressionCount(context->ContextSearchPattern());
  refreshSearchString();
}

void HighlightDefinition::fixSubExpressionCount(std::string_view pattern) {
  subExpressionCount += HighlightContext::CountCapturingGroups(pattern);
}

void HighlightDefinition::refreshSearchString() {
  std::string joined;
  contextWraps_.clear();
  int64_t group = 0;
  for (size_t k = 0; k < subContexts.size(); ++k) {
    if (!subContexts[k]->Enabled())
      continue;
    const std::string pattern = subContexts[k]->ContextSearchPattern();
    if (!joined.empty())
      joined += "|";
    joined += "(";
    joined += pattern;
    joined += ")";
    group += 1;
    contextWraps_.emplace_back(static_cast<int>(group), static_cast<int>(k));
    group += HighlightContext::CountCapturingGroups(pattern);
  }
  mContextRegex.SetSearchPattern(joined);
  separateChecked_ = false;
}

bool HighlightDefinition::ContextEnabled(std::string_view name) const {
  for (const auto &c : subContexts) {
    if (platform::EqualsCI(c->Name(), name))
      return c->Enabled();
  }
  return false;
}

void HighlightDefinition::SetContextEnabled(std::string_view name, bool value) {
  for (const auto &c : subContexts) {
    if (platform::EqualsCI(c->Name(), name)) {
      if (c->Enabled() != value) {
        c->SetEnabled(value);
        refreshSearchString();
      }
      return;
    }
  }
}

std::vector<std::shared_ptr<HighlightContext>> HighlightDefinition::Contexts() const {
  std::vector<std::shared_ptr<HighlightContext>> out;
  for (const auto &c : subContexts) {
    if (!platform::EqualsCI(c->Name(), HighlightContext::kWhitespaceName) && c->Enabled())
      out.push_back(c);
  }
  return out;
}

std::vector<std::string> HighlightDefinition::Keywords() const {
  std::vector<std::string> list;
  for (const auto &c : subContexts)
    c->ListKeywords(list);
  std::stable_sort(list.begin(), list.end(), [](const std::string &a, const std::string &b) {
    return platform::CompareCI(a, b) < 0;
  });
  return list;
}

struct HighlightDefinition::KeywordSet {
  std::vector<std::string> words;
  bool caseless = false;
  size_t shortest = SIZE_MAX, longest = 0;
  // For each byte, the lengths (bit n: n bytes) of the words that start with it, and of those
  // that end with it. Nearly every word of a line that is no keyword fails one of the two tests,
  // without being hashed or compared.
  uint64_t lengthsByFirst[256] = {};
  uint64_t lengthsByLast[256] = {};
  // The words by first byte: [firstIndex[c], firstIndex[c + 1]) of `sorted`.
  std::vector<std::string_view> sorted;
  uint32_t firstIndex[257] = {};

  // Call once the words are in (lower case when caseless; at most 63 bytes each).
  void Index() {
    sorted.assign(words.begin(), words.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (std::string_view w : sorted) {
      const auto first = static_cast<unsigned char>(w.front());
      const auto last = static_cast<unsigned char>(w.back());
      lengthsByFirst[first] |= uint64_t(1) << w.size();
      lengthsByLast[last] |= uint64_t(1) << w.size();
      firstIndex[first + 1] += 1;
    }
    for (int c = 0; c < 256; ++c)
      firstIndex[c + 1] += firstIndex[c];
  }

  bool Contains(std::string_view word) const {
    const auto first = static_cast<unsigned char>(word.front());
    const auto last = static_cast<unsigned char>(word.back());
    const uint64_t bit = uint64_t(1) << word.size();
    if (!(lengthsByFirst[first] & lengthsByLast[last] & bit))
      return false;
    for (uint32_t k = firstIndex[first]; k < firstIndex[first + 1]; ++k) {
      if (sorted[k] == word)
        return true;
    }
    return false;
  }
};

void HighlightDefinition::ListWords(std::string_view text, std::vector<ListedWord> &out) const {
  out.clear();
  const WordLists &lists = *wordLists_;
  const size_t n = text.size();
  const unsigned char *p = reinterpret_cast<const unsigned char *>(text.data());
  char lowered[64];
  // Words are found 64 bytes at a time from a mask of their bytes, a word per set bit of the
  // mask's starts: a loop per byte paid a mispredicted branch at each end of each word.
  bool carried = false; // the block before ended inside a word
  for (size_t base = 0; base < n; base += 64) {
    const size_t count = std::min<size_t>(64, n - base);
    const uint64_t word = WordByteMask(p + base, count);
    uint64_t starts = word & ~((word << 1) | uint64_t(carried));
    carried = count == 64 && (word >> 63) != 0;
    for (; starts; starts &= starts - 1) {
      const unsigned offset = static_cast<unsigned>(__builtin_ctzll(starts));
      const size_t b = base + offset;
      // Bits past the line's end are clear in `word`, so a word ends in this block unless it
      // runs to its last byte.
      const uint64_t after = ~word >> offset;
      size_t i;
      if (after) {
        i = b + static_cast<size_t>(__builtin_ctzll(after));
      } else {
        i = base + 64;
        while (i < n && IsAsciiWordByte(p[i]))
          ++i;
      }
      const size_t length = i - b;
      if (length > 63)
        continue;
      // Words that no list could hold, by their first and last byte and length, end here; a
      // caseless list is asked in both cases of the two bytes.
      const uint64_t bit = uint64_t(1) << length;
      if (!(lists.byFirst[p[b]] & lists.byLast[p[i - 1]] & bit))
        continue;
      const std::string_view spelled = text.substr(b, length);
      std::string_view lower = spelled;
      if (lists.anyCaseless) {
        for (size_t k = 0; k < length; ++k)
          lowered[k] = AsciiLower(spelled[k]);
        lower = std::string_view(lowered, length);
      }
      uint64_t holding = 0;
      for (const auto &[slot, set] : lists.sets) {
        if (set->Contains(set->caseless ? lower : spelled))
          holding |= uint64_t(1) << slot;
      }
      if (holding)
        out.push_back({static_cast<uint32_t>(b), static_cast<uint32_t>(i), holding});
    }
  }
}

void HighlightDefinition::ClassifyBytes() {
  // Bytes that every hint treats alike share a class: a byte's class is the set of hints that
  // hold it. Each hint is then a union of classes, and a line holds one of its bytes exactly
  // when it holds a byte of one of those classes.
  liveTests_.clear();
  for (const SeparateSearch &search : separate_)
    liveTests_.push_back({0, 0, search.re != nullptr, search.anyRequired});
  std::vector<std::vector<bool>> signature(256);
  for (const SeparateSearch &search : separate_) {
    if (!search.re)
      continue;
    for (int b = 0; b < 256; ++b) {
      signature[size_t(b)].push_back((search.first[b / 64] >> (b % 64)) & 1);
      signature[size_t(b)].push_back((search.required[b / 64] >> (b % 64)) & 1);
    }
  }
  std::vector<std::vector<bool>> classes;
  byteClassesExact_ = true;
  for (int b = 0; b < 256; ++b) {
    auto found = std::find(classes.begin(), classes.end(), signature[size_t(b)]);
    if (found == classes.end()) {
      if (classes.size() == 64) {
        byteClassesExact_ = false; // too many to test this way: every context is searched
        return;
      }
      classes.push_back(signature[size_t(b)]);
      found = classes.end() - 1;
    }
    byteClass_[b] = uint64_t(1) << (found - classes.begin());
  }
  for (size_t k = 0; k < separate_.size(); ++k) {
    const SeparateSearch &search = separate_[k];
    LiveTest &test = liveTests_[k];
    for (int b = 0; b < 256; ++b) {
      if ((search.first[b / 64] >> (b % 64)) & 1)
        test.firstClasses |= byteClass_[b];
      if ((search.required[b / 64] >> (b % 64)) & 1)
        test.requiredClasses |= byteClass_[b];
    }
  }
}

void HighlightDefinition::Prepare() {
  if (!separateChecked_)
    PrepareSeparateSearches();
  // Everything else a line's colouring may search, so that none of it compiles while a file
  // waits for its colours. Every usable pattern is compiled before the first error is raised.
  PatternCompiling compiling;
  if (separate_.empty() && !mContextRegex.SearchPattern().empty())
    compiling.Attempt([&] { mContextRegex.Compile(); });
  for (const auto &context : subContexts)
    compiling.Attempt([&] { context->Prepare(mContextRegex); });
  for (const BlockMarkerTable *table : {&blockStartDef, &blockEndDef})
    for (const auto &[condition, entries] : *table)
      for (const BlockMarkerEntry &entry : entries)
        if (entry.pattern)
          compiling.Attempt([&] { entry.pattern->Compile(); });
  for (const auto &[pattern, indent] : lineContinuationDef)
    if (pattern)
      compiling.Attempt([&] { pattern->Compile(); });
  if (!symbolPattern.empty())
    compiling.Attempt([&] { mSymbolRegex.Compile(); });
  compiling.RaiseFirst();
}

void HighlightDefinition::PrepareSeparateSearches() {
  separateChecked_ = true;
  separate_.clear();
  liveTests_.clear();
  keywordSets_ = 0;
  wordLists_.reset();
  if (forceJoined_)
    return;
  // Searching each context on its own finds what the joined alternation finds (the leftmost
  // match, the earlier context at equal starts), but lets the engine skip ahead to each
  // context's possible starts instead of trying every context at every character. A pattern
  // list is split the same way, its patterns in list order. It needs patterns that cannot match
  // empty text and that hold no back-reference (whose group number the joining shifts);
  // otherwise the joined search, which steps over empty matches, is used.
  platform::RegExOptions options = mContextRegex.Options();
  std::vector<SeparateSearch> made;
  auto add = [&](const std::string &pattern, int context) {
    if (HasBackReference(pattern))
      return false;
    auto re = std::make_unique<platform::RegEx>(pattern, options);
    if (re->MinLength() == 0)
      return false;
    const platform::RegEx::ByteHint hint = re->Hint();
    SeparateSearch search{std::move(re), context, nullptr};
    for (size_t b = 0; b < 256; ++b) {
      if (hint.First.test(b))
        search.first[b / 64] |= uint64_t(1) << (b % 64);
      if (hint.Required.test(b))
        search.required[b / 64] |= uint64_t(1) << (b % 64);
    }
    search.anyRequired = hint.Required.any();
    made.push_back(std::move(search));
    return true;
  };
  try {
    for (const auto &[group, index] : contextWraps_) {
      (void)group;
      const HighlightContext &c = *subContexts[static_cast<size_t>(index)];
      if (c.IsPlainWhitespace()) {
        made.push_back({nullptr, index, nullptr});
        continue;
      }
      const bool fromLists = c.StartRegEx().empty() && c.EntryRegEx().empty();
      if (fromLists && !c.Keywords().empty() && PlainWords(c.Keywords())) {
        if (!add("\\b(" + KeywordTree(c.Keywords()) + ")\\b", index))
          return;
        auto set = std::make_shared<KeywordSet>();
        set->caseless = !options.CaseSensitive;
        for (std::string w : c.Keywords()) {
          if (set->caseless)
            for (char &ch : w)
              ch = AsciiLower(ch);
          set->shortest = std::min(set->shortest, w.size());
          set->longest = std::max(set->longest, w.size());
          set->words.push_back(std::move(w));
        }
        // Each list has a bit in the words of a line that it holds (see Highlight).
        if (set->longest < 64 && keywordSets_ < 64) {
          set->Index();
          made.back().keywords = std::move(set);
          made.back().keywordSlot = keywordSets_++;
        }
      } else if (fromLists && c.Keywords().empty() && !c.RegExes().empty() &&
                 std::none_of(c.RegExes().begin(), c.RegExes().end() - 1,
                              SetsOptionsForWhatFollows)) {
        // A pattern whose options reach the next ones is searched with them, as one list.
        for (const auto &pattern : c.RegExes()) {
          if (!add(pattern, index))
            return;
        }
      } else if (!add(subContexts[static_cast<size_t>(index)]->ContextSearchPattern(), index)) {
        return;
      }
    }
  } catch (const platform::RegExException &) {
    return; // the joined search raises it where a search is made
  }
  separate_ = std::move(made);
  ClassifyBytes();
  if (keywordSets_ > 0) {
    auto lists = std::make_shared<WordLists>();
    for (const SeparateSearch &search : separate_) {
      if (search.keywordSlot < 0)
        continue;
      const KeywordSet &set = *search.keywords;
      lists->sets.emplace_back(search.keywordSlot, &set);
      lists->anyCaseless = lists->anyCaseless || set.caseless;
      for (int c = 0; c < 256; ++c) {
        // A caseless list holds lower-case words: either case of a letter may stand in a line.
        const int folded = set.caseless ? AsciiLower(char(c)) & 0xFF : c;
        lists->byFirst[c] |= set.lengthsByFirst[folded];
        lists->byLast[c] |= set.lengthsByLast[folded];
      }
    }
    wordLists_ = std::move(lists);
  }
}

std::shared_ptr<HighlightContext>
HighlightDefinition::Highlight(std::string_view text, HighlightRuns &runs,
                               const std::shared_ptr<HighlightContext> &openContext) {
  HighlightLineState state(text, runs);
  return Highlight(state, openContext);
}

std::shared_ptr<HighlightContext>
HighlightDefinition::Highlight(HighlightLineState &state,
                               const std::shared_ptr<HighlightContext> &openContext) {
  const std::string_view text = state.Line();
  std::shared_ptr<HighlightContext> result;
  size_t p = 0;

  auto defaultRun = [&](size_t from, size_t to) {
    const int64_t offset = state.CharAt(from);
    state.Add(offset, state.CharAt(to) - offset, kRunText, _defaultColor, 0, false, false, false);
  };
  auto placeholderRun = [&](const HighlightContext &c, size_t b, size_t e, size_t labelStart,
                            size_t labelEnd) {
    HighlightRun run;
    run.Offset = state.CharAt(b);
    run.Length = state.CharAt(e) - run.Offset;
    run.Type = kRunPlaceholder;
    run.TextColor = c.HighlightColor();
    run.PlaceholderBackgroundColor = c.BackgroundColor();
    run.Bold = c.Bold();
    run.Italic = c.Italic();
    run.Underline = c.Underline();
    run.LabelOffset = state.CharAt(labelStart);
    run.LabelLength = state.CharAt(labelEnd) - run.LabelOffset;
    state.AddPlaceholder(run);
  };

  // A placeholder never stays open; one handed in as open context is taken as none.
  const bool open = openContext && !openContext->isPlaceholder;
  if (open) {
    // The carried context colours the line from its start before anything is searched.
    mContextRegex.SetTarget(text, state.Valid(), state.Ascii());
    if (openContext->HighlightSpan(state, text, 0, 0, 0, mContextRegex, 0))
      result = openContext;
    p = std::min(mContextRegex.SearchStartPosition(), text.size());
  }

  if (!separateChecked_)
    PrepareSeparateSearches();

  if (!separate_.empty()) {
    // Each context's next match from the search start on, found when first needed and
    // searched again only once the search start has passed it.
    struct Next {
      bool searched = false;
      bool found = false;
      // An empty match used where the search start still is: the next look must skip it.
      bool usedEmpty = false;
      size_t start = 0, end = 0, labelStart = 0, labelEnd = 0;
    };
    // Only the entries of live contexts are read, and those are reset as the list is made: no
    // refill of the whole list per line (short lines made that show).
    thread_local std::vector<Next> next;
    if (next.size() < separate_.size())
      next.resize(separate_.size());
    // Only contexts that may still match later in the line are looked at: one that found
    // nothing is dropped for the rest of the line, and so is one whose bytes the line does not
    // hold, without running the engine. The list keeps context order, which breaks ties.
    // Which byte classes the line holds (see byteClass_): one load and one OR per byte, in
    // four independent chains.
    uint64_t present = 0;
    if (byteClassesExact_) {
      const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text.data());
      const size_t n = text.size();
      uint64_t m0 = 0, m1 = 0, m2 = 0, m3 = 0;
      size_t i = p;
      for (; i + 4 <= n; i += 4) {
        m0 |= byteClass_[bytes[i]];
        m1 |= byteClass_[bytes[i + 1]];
        m2 |= byteClass_[bytes[i + 2]];
        m3 |= byteClass_[bytes[i + 3]];
      }
      for (; i < n; ++i)
        m0 |= byteClass_[bytes[i]];
      present = m0 | m1 | m2 | m3;
    }
    // The words of the line that are in keyword lists, found in one pass on the first look-up
    // and shared by every list: "\b(k1|k2|...)\b" finds a whole word of word characters that
    // does not start inside a word begun before the search start, so the first listed word
    // starting at or after it is the match. A cursor per list walks them in line order.
    thread_local std::vector<ListedWord> listed;
    thread_local std::vector<uint32_t> listCursor;
    bool listedMade = false;
    auto findKeyword = [&](int slot, size_t from, size_t &start, size_t &end) {
      if (!listedMade) {
        listedMade = true;
        ListWords(text, listed);
        listCursor.assign(static_cast<size_t>(keywordSets_), 0);
      }
      uint32_t &k = listCursor[static_cast<size_t>(slot)];
      const uint64_t bit = uint64_t(1) << slot;
      for (; k < listed.size(); ++k) {
        if (listed[k].start >= from && (listed[k].lists & bit)) {
          start = listed[k].start;
          end = listed[k].end;
          return true;
        }
      }
      return false;
    };
    // The live contexts, in a list sized once for all of them and filled through a pointer.
    thread_local std::vector<uint32_t> liveStore;
    if (liveStore.size() < separate_.size())
      liveStore.resize(separate_.size());
    uint32_t *live = liveStore.data();
    size_t liveCount = 0;
    const size_t searches = separate_.size();
    for (size_t i = 0; i < searches; ++i) {
      const LiveTest &t = liveTests_[i];
      if (t.engine && byteClassesExact_ &&
          (!(t.firstClasses & present) || (t.anyRequired && !(t.requiredClasses & present))))
        continue;
      live[liveCount++] = static_cast<uint32_t>(i);
      next[i].searched = false;
      next[i].usedEmpty = false;
    }
    while (p < text.size() && liveCount != 0) {
      int best = -1;
      size_t bestStart = platform::RegEx::npos;
      // The first match of any context but the built-in whitespace one.
      size_t otherStart = platform::RegEx::npos;
      size_t kept = 0;
      for (size_t k = 0; k < liveCount; ++k) {
        const uint32_t i = live[k];
        Next &n = next[i];
        if (!n.searched || n.start < p || n.usedEmpty) {
          const bool skipEmpty = n.searched && n.usedEmpty && n.start == p;
          n.searched = true;
          n.usedEmpty = false;
          if (!liveTests_[i].engine) {
            // The built-in whitespace context, found without the engine.
            size_t length = 0;
            n.start = HighlightContext::FindWhitespace(text, p, length);
            n.end = n.start + length;
            n.found = length != 0;
          } else if (separate_[i].keywords && state.Ascii()) {
            n.found = findKeyword(separate_[i].keywordSlot, p, n.start, n.end);
            n.labelStart = n.start;
            n.labelEnd = n.end;
          } else {
            platform::RegEx &re = *separate_[i].re;
            if (skipEmpty) {
              re.SkipEmptyMatchAt(p);
              n.found = re.SearchNext();
            } else {
              n.found = re.Search(text, p, state.Valid(), state.Ascii());
            }
            if (n.found) {
              n.start = re.MatchStart();
              n.end = re.MatchEnd();
              const int label = re.SubExpressionCount() - 1;
              n.labelStart = re.GroupStart(label);
              n.labelEnd = re.GroupEnd(label);
            }
          }
          if (!n.found)
            continue;
        }
        live[kept++] = i;
        if (liveTests_[i].engine && n.start < otherStart)
          otherStart = n.start;
        if (n.start < bestStart) {
          bestStart = n.start;
          best = static_cast<int>(i);
        }
      }
      liveCount = kept;
      if (best < 0)
        break;
      Next &m = next[static_cast<size_t>(best)];
      const std::shared_ptr<HighlightContext> &context =
          subContexts[static_cast<size_t>(separate_[static_cast<size_t>(best)].context)];
      if (m.start > p)
        defaultRun(p, m.start);
      HighlightContext &c = *context;
      if (!separate_[static_cast<size_t>(best)].re && !c.isPlaceholder) {
        // Whitespace, and plain words between it, up to where another context matches: each
        // space or line end is a run of the whitespace context (which has no rules of its own,
        // so it colours just its match), without a round over the other contexts per space.
        size_t s = m.start, e = m.end;
        if (state.AsciiCompact()) {
          // Offsets are bytes here, and each run is a copy of one of two made up front.
          const TextRun space{
              0, 0, c.HighlightColor(), c.BackgroundColor(), kRunSpace, false, false, false};
          const TextRun word{0, 0, _defaultColor, 0, kRunText, false, false, false};
          for (;;) {
            TextRun &r = state.Push(space);
            r.Offset = static_cast<uint32_t>(s);
            r.Length = static_cast<uint32_t>(e - s);
            r.Type = HighlightContext::WhitespaceRunType(text[s]);
            p = e;
            size_t length = 0;
            const size_t ws = HighlightContext::FindWhitespace(text, p, length);
            if (length == 0 || ws >= otherStart)
              break;
            if (ws > p) {
              TextRun &w = state.Push(word);
              w.Offset = static_cast<uint32_t>(p);
              w.Length = static_cast<uint32_t>(ws - p);
            }
            s = ws;
            e = ws + length;
          }
          continue;
        }
        for (;;) {
          c.AppendSingleRun(state, text.substr(s, e - s), s);
          p = e;
          size_t length = 0;
          const size_t ws = HighlightContext::FindWhitespace(text, p, length);
          if (length == 0 || ws >= otherStart)
            break;
          if (ws > p)
            defaultRun(p, ws);
          s = ws;
          e = ws + length;
        }
      } else if (!c.isPlaceholder) {
        // The context gets the definition's expression as its scanner, positioned after the
        // match, just as the joined search leaves it.
        mContextRegex.SetTarget(text, state.Valid(), state.Ascii());
        mContextRegex.SetSearchStartPosition(m.end);
        if (c.HighlightSpan(state, text, 0, m.start, m.end - m.start, mContextRegex, 0))
          result = context;
        p = std::min(std::max(mContextRegex.SearchStartPosition(), m.end), text.size());
      } else {
        placeholderRun(c, m.start, m.end, m.labelStart, m.labelEnd);
        p = m.end;
      }
      if (m.start == m.end && p <= m.end)
        m.usedEmpty = true;
    }
  } else {
    bool found = open ? mContextRegex.SearchNext()
                      : mContextRegex.Search(text, 0, state.Valid(), state.Ascii());
    while (found) {
      int k = -1;
      for (const auto &[group, index] : contextWraps_) {
        if (mContextRegex.GroupMatched(group)) {
          k = index;
          break;
        }
      }
      if (k < 0)
        break;
      const std::shared_ptr<HighlightContext> &context = subContexts[static_cast<size_t>(k)];
      const size_t b = mContextRegex.MatchStart();
      const size_t length = mContextRegex.MatchEnd() - b;
      if (b > p)
        defaultRun(p, b);
      p = b;
      HighlightContext &c = *context;
      if (!c.isPlaceholder) {
        if (c.HighlightSpan(state, text, 0, b, length, mContextRegex, 0))
          result = context;
      } else {
        const int label = mContextRegex.SubExpressionCount() - 1;
        placeholderRun(c, b, b + length, mContextRegex.GroupStart(label),
                       mContextRegex.GroupEnd(label));
      }
      p = std::min(mContextRegex.SearchStartPosition(), text.size());
      // The context's end search may have forgotten that its start was empty.
      if (length == 0 && p == b)
        mContextRegex.SkipEmptyMatchAt(b);
      found = mContextRegex.SearchNext();
    }
  }
  if (text.size() > p)
    defaultRun(p, text.size());
  return result;
}

// --- Block and continuation rules -------------------------------------------------------------

const std::vector<BlockMarkerEntry> *HighlightDefinition::Lookup(const BlockMarkerTable &table,
                                                                 std::string_view condition) {
  for (const auto &entry : table) {
    if (platform::EqualsCI(entry.first, condition))
      return &entry.second;
  }
  return nullptr;
}

std::vector<BlockMarkerEntry> &HighlightDefinition::LookupOrAdd(BlockMarkerTable &table,
                                                                std::string_view condition) {
  for (auto &entry : table) {
    if (platform::EqualsCI(entry.first, condition))
      return entry.second;
  }
  table.emplace_back(std::string(condition), std::vector<BlockMarkerEntry>{});
  return table.back().second;
}

void HighlightDefinition::AddBlockStartMarker(std::string_view condition, BlockMarkerEntry entry) {
  LookupOrAdd(blockStartDef, condition).push_back(std::move(entry));
}

void HighlightDefinition::AddBlockEndMarker(std::string_view condition, BlockMarkerEntry entry) {
  LookupOrAdd(blockEndDef, condition).push_back(std::move(entry));
}

void HighlightDefinition::AddLineContinuationMarker(HighlightRule pattern, double indent) {
  if (pattern)
    lineContinuationDef.emplace_back(std::move(pattern), indent);
}

int64_t HighlightDefinition::IsBlockStart(std::string_view lineText, std::string_view state,
                                          std::string &newState, HighlightRule &rule) const {
  newState.assign(state);
  const auto *entries = Lookup(blockStartDef, state);
  if (!entries)
    return 0;
  for (const auto &e : *entries) {
    if (e.pattern->Search(lineText)) {
      if (e.hasNewState)
        newState = e.newState;
      rule = e.pattern;
      return WholeIndent(e.indent);
    }
  }
  return 0;
}

bool HighlightDefinition::IsBlockEnd(std::string_view lineText, std::string_view state,
                                     std::string &newState, HighlightRule &rule) const {
  newState.assign(state);
  const auto *entries = Lookup(blockEndDef, state);
  if (!entries)
    return false;
  for (const auto &e : *entries) {
    if (e.pattern->Search(lineText)) {
      if (e.hasNewState)
        newState = e.newState;
      rule = e.startRule;
      return true;
    }
  }
  return false;
}

int64_t HighlightDefinition::IsLineContinuation(std::string_view lineText) const {
  if (lineContinuationDef.empty())
    return 0;
  const auto &first = lineContinuationDef.front();
  return first.first->Search(lineText) ? WholeIndent(first.second) : 0;
}

int64_t HighlightDefinition::LineContinuationIndent() const {
  const auto *entries = Lookup(blockStartDef, "");
  if (!entries || entries->empty())
    return 0;
  return WholeIndent(entries->front().indent);
}

bool HighlightDefinition::SupportsCodeBlocks() const {
  return !blockStartDef.empty() && !blockEndDef.empty();
}

// --- Symbols ------------------------------------------------------------------------------------

void HighlightDefinition::addSymbol(const std::shared_ptr<SymbolsDefinition> &rule) {
  if (!rule)
    return;
  const int index = static_cast<int>(Symbols.size());
  Symbols.push_back(rule);
  symbolCount += 1;
  symbolIndex.push_back(symbolCount);
  if (!symbolPattern.empty())
    symbolPattern += "|";
  symbolPattern += "(";
  symbolPattern += rule->EntryRegex();
  symbolPattern += ")";
  const int64_t wrap = symbolCount;
  fixSymbolCount(rule->EntryRegex());
  groupToSymbol_.resize(static_cast<size_t>(symbolCount) + 1, -1);
  groupToSymbol_[static_cast<size_t>(wrap)] = index;
  mSymbolRegex.SetSearchPattern(symbolPattern);
}

void HighlightDefinition::fixSymbolCount(std::string_view pattern) {
  symbolCount += HighlightContext::CountCapturingGroups(pattern);
}

std::shared_ptr<SymbolDictionary> HighlightDefinition::ScanSymbols(std::string_view text) {
  if (Symbols.empty())
    return nullptr; // the empty joined pattern finds nothing that traces to a rule
  HighlightRuns unused;
  HighlightLineState state(text, unused);
  std::shared_ptr<SymbolDictionary> found;
  bool matched = mSymbolRegex.Search(text);
  while (matched) {
    const int g = FirstMatchedGroup(mSymbolRegex);
    const int k = g > 0 && static_cast<size_t>(g) < groupToSymbol_.size()
                      ? groupToSymbol_[static_cast<size_t>(g)]
                      : -1;
    if (k < 0 || static_cast<size_t>(k) >= Symbols.size())
      break;
    std::string name = platform::Trim(mSymbolRegex.Group(0));
    if (!name.empty()) {
      if (!found)
        found = std::make_shared<SymbolDictionary>();
      const int64_t offset = state.CharAt(mSymbolRegex.MatchStart());
      auto symbol = std::make_shared<DocumentSymbol>(name, offset, Symbols[k]->Type());
      auto &slot = (*found)[name];
      // A name found again takes the new place but keeps its rank among the names.
      symbol->FoundOrder = slot ? slot->FoundOrder : int64_t(found->size()) - 1;
      slot = std::move(symbol);
    }
    matched = mSymbolRegex.SearchNext();
  }
  return found;
}
