#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/data/RegEx.h"

#include <pcre2.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"

namespace platform {

static_assert(PCRE2_UNSET == RegEx::npos, "unset groups read as npos");

class RegExCode {
public:
  pcre2_code *code = nullptr;
  uint32_t captureCount = 0;
  bool jit = false;
  // The same pattern compiled for byte subjects, for targets that are all ASCII: there every
  // character is one byte and the two find the same matches, but a negated class such as "[^:]"
  // tests a byte instead of decoding a character. None when the pattern could tell the two
  // apart (see AsciiAlike).
  pcre2_code *asciiCode = nullptr;
  bool asciiJit = false;
  // The pattern calls itself or a group as a subroutine ("|(?0)"). The JIT's work on such a
  // pattern is not bounded by its match limit: one continued search on "a" ran for a minute.
  bool recursive = false;
  ~RegExCode() {
    if (code)
      pcre2_code_free(code);
    if (asciiCode)
      pcre2_code_free(asciiCode);
  }
};

namespace {

uint32_t CompileFlags(const RegExOptions &o) {
  // "\C" would end a match inside a character and leave offsets that are no UTF-8 boundary.
  uint32_t f = PCRE2_UTF | PCRE2_NEVER_BACKSLASH_C;
  if (!o.CaseSensitive)
    f |= PCRE2_CASELESS;
  if (o.DotMatchAll)
    f |= PCRE2_DOTALL;
  if (!o.Greedy)
    f |= PCRE2_UNGREEDY;
  if (!o.TreatTargetAsOneLine)
    f |= PCRE2_MULTILINE;
  return f;
}

// Process-wide cache of compiled patterns. Highlighting swaps patterns on one expression object
// many times per line, so compiling must happen once per pattern, not once per swap.
class CodeCache {
public:
  std::shared_ptr<const RegExCode> Get(std::string_view pattern, uint32_t flags) {
    std::string key;
    key.reserve(pattern.size() + 9);
    key.append(reinterpret_cast<const char *>(&flags), sizeof flags);
    key.append(pattern);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = map_.find(key);
      if (it != map_.end())
        return it->second;
    }
    auto made = Make(pattern, flags);
    compilations_.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(mutex_);
    if (map_.size() >= kMaxEntries)
      map_.clear(); // holders keep their code alive through their own references
    map_.emplace(std::move(key), made);
    return made;
  }
  uint64_t Compilations() const { return compilations_.load(std::memory_order_relaxed); }

private:
  // Whether compiling without UTF mode matches an ASCII target exactly as the UTF form does: a
  // pattern of ASCII bytes without the items whose meaning depends on the mode (Unicode
  // properties, code points above a byte, extended grapheme clusters, named characters, octal
  // braces) or that could switch the mode itself (leading verbs).
  static bool AsciiAlike(std::string_view pattern) {
    for (size_t i = 0; i < pattern.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(pattern[i]);
      if (c >= 0x80)
        return false;
      if (c == '(' && i + 1 < pattern.size() && pattern[i + 1] == '*')
        return false;
      if (c == '\\' && i + 1 < pattern.size()) {
        const char n = pattern[i + 1];
        if (n == 'p' || n == 'P' || n == 'X' || n == 'N' || n == 'C')
          return false;
        if ((n == 'x' || n == 'o') && i + 2 < pattern.size() && pattern[i + 2] == '{')
          return false;
        ++i; // the escaped character is no item of its own
      }
    }
    return true;
  }

  // Whether the pattern holds a recursion or subroutine call: (?R), (?1), (?+1), (?-1),
  // (?&name), (?P>name), \g<...> or \g'...'. Such text inside a class only costs the JIT.
  static bool CallsSubroutine(std::string_view pattern) {
    for (size_t i = 0; i + 2 < pattern.size(); ++i) {
      if (pattern[i] == '\\') {
        if (pattern[i + 1] == 'g' && (pattern[i + 2] == '<' || pattern[i + 2] == '\''))
          return true;
        ++i;
        continue;
      }
      if (pattern[i] != '(' || pattern[i + 1] != '?')
        continue;
      const char c = pattern[i + 2];
      if (c == 'R' || c == '&' || (c >= '0' && c <= '9'))
        return true;
      if ((c == '+' || c == '-') && i + 3 < pattern.size() && pattern[i + 3] >= '0' &&
          pattern[i + 3] <= '9')
        return true;
      if (c == 'P' && i + 3 < pattern.size() && pattern[i + 3] == '>')
        return true;
    }
    return false;
  }

  static pcre2_code *CompileOnly(std::string_view pattern, uint32_t flags, int &err,
                                 PCRE2_SIZE &errOffset) {
    pcre2_compile_context *cc = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(cc, PCRE2_NEWLINE_ANYCRLF);
    pcre2_set_bsr(cc, PCRE2_BSR_ANYCRLF);
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     flags, &err, &errOffset, cc);
    pcre2_compile_context_free(cc);
    return code;
  }

  static std::shared_ptr<const RegExCode> Make(std::string_view pattern, uint32_t flags) {
    int err = 0;
    PCRE2_SIZE errOffset = 0;
    pcre2_code *code = CompileOnly(pattern, flags, err, errOffset);
    if (!code) {
      PCRE2_UCHAR buf[256];
      pcre2_get_error_message(err, buf, sizeof buf);
      throw RegExException("Regular expression error at offset " + std::to_string(errOffset) +
                               ": " + reinterpret_cast<const char *>(buf),
                           err);
    }
    // The interpreter still works where JIT is unavailable, only slower.
    const bool jit = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
    auto result = std::make_shared<RegExCode>();
    result->code = code;
    result->jit = jit;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &result->captureCount);
    result->recursive = CallsSubroutine(pattern);
    if ((flags & PCRE2_UTF) && AsciiAlike(pattern)) {
      int asciiErr = 0;
      PCRE2_SIZE asciiOffset = 0;
      pcre2_code *ascii = CompileOnly(pattern, flags & ~PCRE2_UTF, asciiErr, asciiOffset);
      uint32_t captures = 0;
      if (ascii)
        pcre2_pattern_info(ascii, PCRE2_INFO_CAPTURECOUNT, &captures);
      if (ascii && captures == result->captureCount) {
        result->asciiCode = ascii;
        result->asciiJit = pcre2_jit_compile(ascii, PCRE2_JIT_COMPLETE) == 0;
      } else if (ascii) {
        pcre2_code_free(ascii);
      }
    }
    return result;
  }

  static constexpr size_t kMaxEntries = 2048;
  std::atomic<uint64_t> compilations_{0};
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const RegExCode>> map_;
};

CodeCache &Cache() {
  static CodeCache cache;
  return cache;
}

// One match context and JIT stack per thread: searches on a thread never overlap.
struct ThreadMatchState {
  pcre2_match_context *context = nullptr;
  pcre2_jit_stack *stack = nullptr;
  uint32_t limit = 0;
  ThreadMatchState() {
    context = pcre2_match_context_create(nullptr);
    stack = pcre2_jit_stack_create(32 * 1024, 4 * 1024 * 1024, nullptr);
    if (stack)
      pcre2_jit_stack_assign(context, nullptr, stack);
    // The interpreter's backtracking memory is bounded as well (in KiB).
    pcre2_set_heap_limit(context, 64 * 1024);
  }
  ~ThreadMatchState() {
    if (stack)
      pcre2_jit_stack_free(stack);
    pcre2_match_context_free(context);
  }
  pcre2_match_context *For(uint32_t matchLimit) {
    if (limit != matchLimit) {
      pcre2_set_match_limit(context, matchLimit);
      pcre2_set_depth_limit(context, matchLimit);
      limit = matchLimit;
    }
    return context;
  }
};

ThreadMatchState &MatchState() {
  // A plain pointer keeps the per-search access to one load (no initialisation guard); the state
  // lives as long as its thread and is never torn down, so no late search can find it gone.
  thread_local ThreadMatchState *state = nullptr;
  if (!state)
    state = new ThreadMatchState;
  return *state;
}

// Kept out of the search itself, whose frame then needs no message buffer.
[[noreturn]] __attribute__((noinline)) void ThrowSearchError(int rc) {
  PCRE2_UCHAR buf[256];
  pcre2_get_error_message(rc, buf, sizeof buf);
  throw RegExException(
      std::string("Regular expression search failed: ") + reinterpret_cast<const char *>(buf), rc);
}

} // namespace

struct RegEx::MatchData {
  pcre2_match_data *md = nullptr;
  PCRE2_SIZE *ovector = nullptr;
  uint32_t pairs = 0;
  ~MatchData() {
    if (md)
      pcre2_match_data_free(md);
  }
  void Ensure(uint32_t needPairs) {
    if (md && pairs >= needPairs)
      return;
    if (md)
      pcre2_match_data_free(md);
    pairs = needPairs < 16 ? 16 : needPairs;
    md = pcre2_match_data_create(pairs, nullptr);
    if (!md)
      throw OutOfMemoryException("No memory for regular expression match data");
    ovector = pcre2_get_ovector_pointer(md);
  }
};

RegEx::RegEx() : data_(std::make_unique<MatchData>()) {}

RegEx::RegEx(std::string_view pattern, RegExOptions options)
    : pattern_(pattern), options_(options), data_(std::make_unique<MatchData>()) {}

RegEx::~RegEx() = default;

void RegEx::SetSearchPattern(std::string_view pattern) {
  if (pattern == pattern_ && !pattern_.empty())
    return;
  pattern_.assign(pattern);
  code_.reset();
  borrowedCode_.reset();
}

void RegEx::SetOptions(const RegExOptions &options) {
  if (options == options_)
    return;
  options_ = options;
  code_.reset();
}

void RegEx::SetCaseSensitive(bool on) {
  RegExOptions o = options_;
  o.CaseSensitive = on;
  SetOptions(o);
}

void RegEx::SetDotMatchAll(bool on) {
  RegExOptions o = options_;
  o.DotMatchAll = on;
  SetOptions(o);
}

std::shared_ptr<const RegExCode> &RegEx::CodeSlot() const {
  if (!code_)
    code_ = Cache().Get(pattern_, CompileFlags(options_));
  return code_;
}

uint64_t RegEx::CompilationsMade() {
  return Cache().Compilations();
}

void RegEx::Compile() const {
  CodeSlot();
}

int RegEx::CaptureCount() const {
  return static_cast<int>(CodeSlot()->captureCount);
}

int RegEx::MinLength() const {
  uint32_t length = 0;
  pcre2_pattern_info(CodeSlot()->code, PCRE2_INFO_MINLENGTH, &length);
  return static_cast<int>(length);
}

namespace {
// A code unit as a set of bytes. The engine reports a caseless letter as written; its other case,
// and in UTF mode characters that fold to it (such as the Kelvin sign for k), may stand there too.
void AddUnit(std::bitset<256> &set, uint32_t unit) {
  if (unit > 0xFF) {
    set.set();
    return;
  }
  set.set(unit);
  const bool letter = (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z');
  if (letter || unit >= 0x80) {
    set.set(unit ^ 0x20u);
    for (int b = 0x80; b < 0x100; ++b)
      set.set(size_t(b));
  }
}
} // namespace

RegEx::ByteHint RegEx::Hint() const {
  ByteHint hint;
  pcre2_code *code = CodeSlot()->code;
  uint32_t type = 0;
  pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODETYPE, &type);
  const uint8_t *bitmap = nullptr;
  if (type == 1) {
    uint32_t unit = 0;
    pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODEUNIT, &unit);
    AddUnit(hint.First, unit);
  } else if (type == 0 && pcre2_pattern_info(code, PCRE2_INFO_FIRSTBITMAP, &bitmap) == 0 &&
             bitmap) {
    for (size_t b = 0; b < 256; ++b)
      if (bitmap[b / 8] & (1u << (b % 8)))
        hint.First.set(b);
  } else {
    hint.First.set();
  }
  uint32_t hasLast = 0;
  pcre2_pattern_info(code, PCRE2_INFO_LASTCODETYPE, &hasLast);
  if (hasLast == 1) {
    uint32_t unit = 0;
    pcre2_pattern_info(code, PCRE2_INFO_LASTCODEUNIT, &unit);
    AddUnit(hint.Required, unit);
  }
  return hint;
}

bool RegEx::Search(std::string_view target) {
  return Search(target, 0);
}

bool RegEx::Search(std::string_view target, size_t startByte) {
  lastEmpty_ = false;
  return Run(*CodeSlot(), target, startByte, Check::Validate);
}

bool RegEx::Search(std::string_view target, size_t startByte, bool knownValidUtf8) {
  lastEmpty_ = false;
  return Run(*CodeSlot(), target, startByte, knownValidUtf8 ? Check::KnownValid : Check::Validate);
}

bool RegEx::Search(std::string_view target, size_t startByte, bool knownValidUtf8,
                   bool knownAscii) {
  lastEmpty_ = false;
  return Run(*CodeSlot(), target, startByte,
             knownAscii       ? Check::KnownAscii
             : knownValidUtf8 ? Check::KnownValid
                              : Check::Validate);
}

void RegEx::AdoptTarget(std::string_view target, Check check) {
  if (check == Check::SameTarget && target.data() == target_.data() &&
      target.size() == target_.size())
    return;
  target_ = target;
  if (check == Check::KnownAscii) {
    targetValid_ = targetAscii_ = true;
  } else if (check == Check::KnownValid) {
    targetValid_ = true;
    targetAscii_ = false;
  } else {
    targetAscii_ = IsAscii(target);
    targetValid_ = targetAscii_ || IsValidUtf8(target);
  }
}

void RegEx::SetTarget(std::string_view target, bool knownValidUtf8, bool knownAscii) {
  AdoptTarget(target, knownAscii       ? Check::KnownAscii
                      : knownValidUtf8 ? Check::KnownValid
                                       : Check::Validate);
  searchPos_ = 0;
  matched_ = false;
  lastEmpty_ = false;
  groupCount_ = 0;
}

bool RegEx::SearchNext() {
  return Run(*CodeSlot(), target_, searchPos_, Check::SameTarget);
}

void RegEx::CompileForSearcher(const RegEx &searcher) const {
  const uint32_t flags = CompileFlags(searcher.options_);
  if (!borrowedCode_ || borrowedFlags_ != flags) {
    borrowedCode_ = Cache().Get(pattern_, flags);
    borrowedFlags_ = flags;
  }
}

bool RegEx::SearchWithPatternOf(const RegEx &patternSource, std::string_view target,
                                size_t startByte) {
  patternSource.CompileForSearcher(*this);
  lastEmpty_ = false;
  std::shared_ptr<const RegExCode> hold = patternSource.borrowedCode_;
  return Run(*hold, target, startByte, Check::SameTarget);
}

bool RegEx::Run(const RegExCode &code, std::string_view target, size_t startByte, Check check) {
  if (target.data() != target_.data() || target.size() != target_.size())
    lastEmpty_ = false;
  AdoptTarget(target, check);
  matched_ = false;
  hitLimit_ = false;
  groupCount_ = 0;
  if (startByte > target.size())
    return false;
  if (!targetValid_)
    return false; // the engine cannot search broken UTF-8 safely; it simply holds no match
  data_->Ensure(code.captureCount + 1);
  uint32_t flags = PCRE2_NO_UTF_CHECK;
  // After an empty match, the next search from the same place must not find it again.
  if (lastEmpty_ && startByte == searchPos_)
    flags |= PCRE2_NOTEMPTY_ATSTART;
  PCRE2_SPTR subject = target.empty() ? reinterpret_cast<PCRE2_SPTR>("")
                                      : reinterpret_cast<PCRE2_SPTR>(target.data());
  // The JIT entry skips the interpreter's per-call checks, which cost as much as a short search.
  pcre2_code *compiled = code.code;
  bool jit = code.jit;
  if (targetAscii_ && code.asciiCode) {
    compiled = code.asciiCode;
    jit = code.asciiJit;
    flags &= ~PCRE2_NO_UTF_CHECK; // not a UTF mode option
  }
  pcre2_match_context *context = MatchState().For(matchLimit_);
  // A recursive pattern goes to the interpreter, whose depth limit and loop check bound it.
  jit = jit && !code.recursive;
  const int rc =
      jit ? pcre2_jit_match(compiled, subject, target.size(), startByte, flags, data_->md, context)
          : pcre2_match(compiled, subject, target.size(), startByte, flags | PCRE2_NO_JIT,
                        data_->md, context);
  if (rc == PCRE2_ERROR_NOMATCH || rc == PCRE2_ERROR_PARTIAL) {
    lastEmpty_ = false;
    return false;
  }
  if (rc < 0) {
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT ||
        rc == PCRE2_ERROR_HEAPLIMIT || rc == PCRE2_ERROR_JIT_STACKLIMIT ||
        rc == PCRE2_ERROR_NOMEMORY || rc == PCRE2_ERROR_RECURSELOOP) {
      // A recursion that loops at one place ("!|(?0)") is found by the interpreter at once;
      // it is no answer either.
      hitLimit_ = true;
      lastEmpty_ = false;
      return false;
    }
    ThrowSearchError(rc);
  }
  // rc == 0 means the vector was too small, which Ensure rules out.
  groupCount_ = rc == 0 ? static_cast<int>(data_->pairs) : rc;
  matched_ = true;
  PCRE2_SIZE *ov = data_->ovector;
  ov_ = ov;
  searchPos_ = ov[1];
  lastEmpty_ = ov[0] == ov[1];
  return true;
}

std::string_view RegEx::Group(int group) const {
  if (!GroupMatched(group))
    return {};
  return target_.substr(ov_[2 * group], ov_[2 * group + 1] - ov_[2 * group]);
}

std::optional<RegExMatch> RegEx::Match() const {
  if (!matched_)
    return std::nullopt;
  std::vector<RegExMatch::Group> groups(static_cast<size_t>(groupCount_));
  for (int i = 0; i < groupCount_; ++i) {
    if (GroupMatched(i)) {
      groups[i].Matched = true;
      groups[i].StartB = GroupStart(i);
      groups[i].Text = std::string(Group(i));
    }
  }
  return RegExMatch(std::move(groups));
}

std::optional<RegExMatch> RegEx::Find(std::string_view target, size_t startByte) {
  if (!Search(target, startByte))
    return std::nullopt;
  return Match();
}

std::vector<RegExMatch> RegEx::FindAll(std::string_view target) {
  std::vector<RegExMatch> all;
  bool found = Search(target);
  while (found) {
    all.push_back(*Match());
    found = SearchNext();
  }
  return all;
}

} // namespace platform
