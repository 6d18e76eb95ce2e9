#pragma once
// Regular expressions over UTF-8 text (PCRE2 with JIT). A pattern is compiled once per pattern and
// option set and shared from a process-wide cache, so setting a pattern that was used before costs
// a look-up, not a compilation. Offsets are byte offsets into the UTF-8 target.
//
// Defaults follow the framework's engine: case-insensitive, greedy, "^" and "$" at every line, and
// any of CR, LF and CRLF ends a line. Every search runs under a match limit, so a pathological
// pattern or line gives "no match" (with LastSearchHitLimit set) instead of hanging the caller.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/RegExMatch.h"

namespace platform {

struct RegExOptions {
  bool CaseSensitive = false;
  bool DotMatchAll = false;
  bool Greedy = true;
  // False: "^" and "$" match at every line end inside the target.
  bool TreatTargetAsOneLine = false;

  friend bool operator==(const RegExOptions &, const RegExOptions &) = default;
};

// One compiled pattern, shared by every RegEx that uses the same pattern text and options.
class RegExCode;

class RegEx {
public:
  // Backtracking budget of one search; JIT and interpreter both honour it. Patterns that recurse
  // or call groups as subroutines run on the interpreter, whose depth limit bounds them.
  static constexpr uint32_t DefaultMatchLimit = 2'000'000;

  RegEx();
  explicit RegEx(std::string_view pattern, RegExOptions options = {});
  ~RegEx();
  RegEx(const RegEx &) = delete;
  RegEx &operator=(const RegEx &) = delete;

  const std::string &SearchPattern() const { return pattern_; }
  // Compilation is deferred to the first search, which raises RegExException for a bad pattern.
  // The search position is left alone.
  void SetSearchPattern(std::string_view pattern);

  const RegExOptions &Options() const { return options_; }
  void SetOptions(const RegExOptions &options);
  void SetCaseSensitive(bool on);
  void SetDotMatchAll(bool on);

  uint32_t MatchLimit() const { return matchLimit_; }
  void SetMatchLimit(uint32_t limit) { matchLimit_ = limit == 0 ? 1 : limit; }

  // Compiles now (through the cache); raises RegExException when the pattern is unusable.
  void Compile() const;
  // Number of capturing groups of the pattern, as the engine counts them.
  int CaptureCount() const;
  // The shortest text the pattern can match, as the engine works it out.
  int MinLength() const;
  // What the engine knows of the bytes of any match: First holds every byte a match can start
  // with (all 256 when it knows nothing), Required the bytes of which every match holds at least
  // one (none set when it knows of no such byte). A target that holds none of First, or none of a
  // non-empty Required, cannot match: callers test that cheaply before searching.
  struct ByteHint {
    std::bitset<256> First;
    std::bitset<256> Required;
  };
  ByteHint Hint() const;

  // Byte offset where a continued search starts; each successful search leaves it just after the
  // match it returns.
  size_t SearchStartPosition() const { return searchPos_; }
  void SetSearchStartPosition(size_t bytes) { searchPos_ = bytes; }

  // Searches. The target is referenced, not copied: it must stay alive and unchanged while
  // continued searches and the match accessors below are used. They return whether a match was
  // found; the match is then readable through the accessors until the next search.
  bool Search(std::string_view target);
  bool Search(std::string_view target, size_t startByte);
  // For callers that already checked the target: knownValidUtf8 skips the check (a target that
  // is not valid UTF-8 must not be passed so).
  bool Search(std::string_view target, size_t startByte, bool knownValidUtf8);
  // The same for a target that the caller knows to be all ASCII (then also valid UTF-8), which
  // is searched by a byte-wise form of the pattern where the pattern allows.
  bool Search(std::string_view target, size_t startByte, bool knownValidUtf8, bool knownAscii);
  bool SearchNext(); // in the last target, from SearchStartPosition
  // Continued searches go on from byte and skip an empty match there: a loop that has just used
  // an empty match at byte (and did not move past it) calls this, or it would find it again.
  void SkipEmptyMatchAt(size_t byte) {
    searchPos_ = byte;
    lastEmpty_ = true;
  }
  // Makes `target` the text of continued searches, from its start, without searching.
  void SetTarget(std::string_view target, bool knownValidUtf8 = false, bool knownAscii = false);
  // Searches with another expression's pattern under this expression's options, keeping this
  // expression's own pattern: the search position and match are this expression's.
  bool SearchWithPatternOf(const RegEx &patternSource, std::string_view target, size_t startByte);
  // Compiles this pattern now as searcher.SearchWithPatternOf(*this, ...) uses it; raises
  // RegExException when the pattern is unusable.
  void CompileForSearcher(const RegEx &searcher) const;

  // The last match. Group 0 is the whole match.
  bool HasMatch() const { return matched_; }
  // Highest-numbered group that took part, plus one (0 without a match).
  int SubExpressionCount() const { return matched_ ? groupCount_ : 0; }
  bool GroupMatched(int group) const {
    return matched_ && group >= 0 && group < groupCount_ && ov_[2 * group] != npos;
  }
  // Byte offset; npos when the group took no part.
  size_t GroupStart(int group) const { return GroupMatched(group) ? ov_[2 * group] : npos; }
  size_t GroupEnd(int group) const { return GroupMatched(group) ? ov_[2 * group + 1] : npos; }
  std::string_view Group(int group) const; // empty when the group took no part
  size_t MatchStart() const { return GroupStart(0); }
  size_t MatchEnd() const { return GroupEnd(0); }
  // A copy of the last match that stays valid after further searches.
  std::optional<RegExMatch> Match() const;
  std::string_view Target() const { return target_; }

  bool LastSearchHitLimit() const { return hitLimit_; }

  // Allocating conveniences for callers off the hot paths.
  std::optional<RegExMatch> Find(std::string_view target, size_t startByte = 0);
  std::vector<RegExMatch> FindAll(std::string_view target);

  static constexpr size_t npos = static_cast<size_t>(-1);

  // Patterns the engine has compiled in this process (each pattern and option set once, as the
  // shared cache keeps them): for measurements and tests of when compiling happens.
  static uint64_t CompilationsMade();

private:
  enum class Check { Validate, KnownValid, KnownAscii, SameTarget };
  bool Run(const RegExCode &code, std::string_view target, size_t startByte, Check check);
  void AdoptTarget(std::string_view target, Check check);
  const RegExCode &CodeFor(std::string_view pattern) const;
  std::shared_ptr<const RegExCode> &CodeSlot() const;

  std::string pattern_;
  RegExOptions options_;
  uint32_t matchLimit_ = DefaultMatchLimit;
  mutable std::shared_ptr<const RegExCode> code_;
  // This expression's pattern compiled under a borrower's options (SearchWithPatternOf), kept
  // so that lending the pattern costs no look-up once per line.
  mutable std::shared_ptr<const RegExCode> borrowedCode_;
  mutable uint32_t borrowedFlags_ = 0;
  std::string_view target_;
  // Whether target_ is valid UTF-8 (checked once per target, not once per search).
  bool targetValid_ = false;
  bool targetAscii_ = false;
  size_t searchPos_ = 0;
  bool matched_ = false;
  bool lastEmpty_ = false;
  bool hitLimit_ = false;
  int groupCount_ = 0;
  // The match's offset pairs (the engine's unset value is npos).
  const size_t *ov_ = nullptr;
  struct MatchData;
  std::unique_ptr<MatchData> data_;
};

} // namespace platform
