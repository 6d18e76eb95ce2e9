/*
 * Tests RegEx through its public calls: what the options change, which texts and byte offsets a
 * match reports, and where the next search begins. A table of cases drives the option test. Many
 * of the others run several searches on one object, because a search leaves its groups, position
 * and limit flag behind. Two tests compare instead of listing offsets: the byte hint is held
 * against the real search, and the search form for ASCII targets against the UTF form.
 */
#include "platform/data/RegEx.h"

#include <gtest/gtest.h>

#include <bitset>

#include "platform/core/Exceptions.h"

using platform::RegEx;
using platform::RegExOptions;

namespace {

// One row of the option table. For a refused target, start and text are fillers (0 and ""), as
// they are compared only when found is true.
struct OptionCase {
  const char *name;
  const char *pattern;
  RegExOptions options;
  const char *target;
  bool found;
  size_t start;
  const char *text;
};

void PrintTo(const OptionCase &c, std::ostream *os) {
  *os << c.name;
}

class RegExOptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(RegExOptionsTest, FindsWhatTheOptionsAllow) {
  const OptionCase &c = GetParam();
  RegEx re(c.pattern, c.options);
  ASSERT_EQ(re.Search(c.target), c.found);
  if (c.found) {
    EXPECT_EQ(re.MatchStart(), c.start);
    EXPECT_EQ(re.Group(0), c.text);
  }
}

RegExOptions CaseOn() {
  RegExOptions o;
  o.CaseSensitive = true;
  return o;
}
RegExOptions DotAll() {
  RegExOptions o;
  o.DotMatchAll = true;
  return o;
}
RegExOptions Lazy() {
  RegExOptions o;
  o.Greedy = false;
  return o;
}
RegExOptions OneLine() {
  RegExOptions o;
  o.TreatTargetAsOneLine = true;
  return o;
}

// Offsets are bytes. "Straße" is found at 8, after the seven letters of "STRASSE" and a space: ß
// is not folded to SS, so the first word does not match. In "a\r\nb" the caret matches at 3, past
// both line-end bytes. "\\bif\\b" passes over the "if" at 2 in "elif", which has a letter before
// it, and takes the one at 5. The lambda's result becomes part of the test's name, so case names
// must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Defaults, RegExOptionsTest,
    ::testing::Values(
        OptionCase{"CaseInsensitiveByDefault", "abc", {}, "xxABC", true, 2, "ABC"},
        OptionCase{"CaseSensitiveRefuses", "abc", CaseOn(), "xxABC", false, 0, ""},
        OptionCase{"UnicodeCaseFolding", "straße", {}, "STRASSE Straße", true, 8, "Straße"},
        OptionCase{"DotStopsAtLineEnd", "a.b", {}, "a\nb", false, 0, ""},
        OptionCase{"DotAllCrossesLineEnd", "a.b", DotAll(), "a\nb", true, 0, "a\nb"},
        OptionCase{"CaretAtEveryLineLF", "^b", {}, "a\nb", true, 2, "b"},
        OptionCase{"CaretAtEveryLineCR", "^b", {}, "a\rb", true, 2, "b"},
        OptionCase{"CaretAfterCRLF", "^b", {}, "a\r\nb", true, 3, "b"},
        OptionCase{"DollarBeforeCR", "a$", {}, "a\rb", true, 0, "a"},
        OptionCase{"OneLineCaretOnlyAtStart", "^b", OneLine(), "a\nb", false, 0, ""},
        OptionCase{"GreedyByDefault", "a.*b", {}, "aXbXb", true, 0, "aXbXb"},
        OptionCase{"UngreedyOption", "a.*b", Lazy(), "aXbXb", true, 0, "aXb"},
        OptionCase{"LookBehindOfDifferentLengths", "(?<=ab|c)x", {}, "cx", true, 1, "x"},
        OptionCase{"WordBoundary", "\\bif\\b", {}, "elif if", true, 5, "if"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RegEx, GroupsReportTextsAndByteStarts) {
  // "é" is two bytes, so the group starts are byte offsets.
  RegEx re("(é+)|(x)(y)?");
  // The two dashes are bytes 0 and 1, so the match runs from 2 to 2 + 2 * 2 = 6. Only group 1 took
  // part, which with group 0 gives a count of 2.
  ASSERT_TRUE(re.Search("--éé"));
  EXPECT_EQ(re.SubExpressionCount(), 2);
  EXPECT_EQ(re.GroupStart(1), 2u);
  EXPECT_EQ(re.Group(1), "éé");
  EXPECT_EQ(re.MatchEnd(), 6u);

  ASSERT_TRUE(re.Search("..x"));
  // The last reported group is the highest that took part: group 3 did not.
  EXPECT_EQ(re.SubExpressionCount(), 3);
  EXPECT_FALSE(re.GroupMatched(1));
  EXPECT_EQ(re.Group(1), "");
  EXPECT_EQ(re.GroupStart(1), RegEx::npos);
  EXPECT_EQ(re.Group(2), "x");
  EXPECT_FALSE(re.GroupMatched(3));

  // The copy is taken before the next search replaces the groups in re: it still has "x" at 2,
  // while the new match starts at 0 and also fills group 3, so the count grows to 4.
  auto copy = re.Match();
  ASSERT_TRUE(copy.has_value());
  ASSERT_TRUE(re.Search("xy"));
  EXPECT_EQ(copy->SubExpressionString(2), "x");
  EXPECT_EQ(copy->SubExpressionStartB(2), 2);
  EXPECT_EQ(copy->SubExpressionStartB(1), -1);
  EXPECT_EQ(re.SubExpressionCount(), 4);
}

TEST(RegEx, ContinuedAndOffsetSearchesMoveTheSearchPosition) {
  RegEx re("\\d+");
  std::string text = "a1 b22 c333";
  ASSERT_TRUE(re.Search(text));
  EXPECT_EQ(re.Group(0), "1");
  EXPECT_EQ(re.SearchStartPosition(), 2u);
  ASSERT_TRUE(re.SearchNext());
  EXPECT_EQ(re.Group(0), "22");
  // Offset 9 is the second 3 of "333" (bytes 8 to 10), so only "33" is left to find, and nothing
  // after it.
  re.SetSearchStartPosition(9);
  ASSERT_TRUE(re.SearchNext());
  EXPECT_EQ(re.Group(0), "33");
  EXPECT_FALSE(re.SearchNext());

  // Offset 5 lies inside "22", so just its last digit is found. An offset past the 11 bytes of the
  // text is a miss, not an error.
  ASSERT_TRUE(re.Search(text, 5));
  EXPECT_EQ(re.Group(0), "2");
  EXPECT_FALSE(re.Search(text, 100));

  // Changing the pattern keeps the position.
  re.SetSearchStartPosition(3);
  re.SetSearchPattern("[a-z]");
  EXPECT_EQ(re.SearchStartPosition(), 3u);
  ASSERT_TRUE(re.SearchNext());
  EXPECT_EQ(re.Group(0), "b");
}

TEST(RegEx, EmptyMatchesStillAdvance) {
  RegEx re("x*");
  auto all = re.FindAll("axxb");
  // "" at 0, "xx" at 1, "" at 3, "" at 4: each position once, never stuck.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[1].MatchText(), "xx");
  EXPECT_EQ(all[3].MatchStartB(), 4u);
}

TEST(RegEx, BadPatternRaisesOnFirstSearch) {
  RegEx re;
  // Setting a broken pattern does not throw; the exception comes from the search. A good pattern
  // set afterwards makes the same object usable again.
  re.SetSearchPattern("(unclosed");
  EXPECT_THROW(re.Search("anything"), platform::RegExException);
  re.SetSearchPattern("fine");
  EXPECT_TRUE(re.Search("so fine"));
}

TEST(RegEx, PathologicalPatternStopsAtTheMatchLimit) {
  // Forty a's can be split into non-empty runs in 2^39 ways, and the "!" makes $ fail for each of
  // them, so plain backtracking would practically not end.
  RegEx re("(a+)+$");
  re.SetMatchLimit(100000);
  std::string line(40, 'a');
  line += "!";
  EXPECT_FALSE(re.Search(line));
  // A search stopped by the limit returns false like a plain miss; the flag tells the two apart,
  // and the next search that completes clears it.
  EXPECT_TRUE(re.LastSearchHitLimit());
  ASSERT_TRUE(re.Search("aaa"));
  EXPECT_FALSE(re.LastSearchHitLimit());
}

TEST(RegEx, BrokenUtf8HoldsNoMatchInsteadOfFailing) {
  RegEx re("a");
  // 0xC3 opens a two-byte character whose second byte is absent. The target is refused as a whole,
  // so even the valid "a" before it is not found.
  std::string bad = "a\xC3";
  EXPECT_FALSE(re.Search(bad));
  EXPECT_TRUE(re.Search("ba"));
}

TEST(RegEx, SearchWithAnotherPatternKeepsOwnPatternAndOptions) {
  RegEx scanner("q");
  scanner.SetDotMatchAll(true);
  RegEx end("A.B");
  std::string text = "xx a\nb q";
  // The match covers bytes 3 to 5, so the position becomes 6. SearchNext then looks for the
  // scanner's own "q" from there and finds it at 7.
  ASSERT_TRUE(scanner.SearchWithPatternOf(end, text, 0));
  // Our options apply: case-insensitive and the dot crosses the line end.
  EXPECT_EQ(scanner.Group(0), "a\nb");
  EXPECT_EQ(scanner.SearchPattern(), "q");
  EXPECT_EQ(scanner.SearchStartPosition(), 6u);
  ASSERT_TRUE(scanner.SearchNext());
  EXPECT_EQ(scanner.MatchStart(), 7u);
}

TEST(RegEx, CaptureCountComesFromTheEngine) {
  EXPECT_EQ(RegEx("(a)(?:b)(?<n>c)(?=d)").CaptureCount(), 2);
}

// The byte hint lets callers skip a search; it must never rule out a target that matches, and it
// must rule out at least the obvious misses, or it is of no use.
TEST(RegEx, ByteHintNeverRulesOutAMatch) {
  struct Case {
    const char *pattern;
    bool caseSensitive;
    std::vector<std::string> targets;
  };
  const std::vector<Case> cases = {
      {"#", true, {"a # b", "x"}},
      {"//", true, {"x // c", "/ /"}},
      {"@?\"", true, {"\"s\"", "@\"s\"", "x"}},
      {"\\bwhile\\b", false, {"WHILE x", "While", "whil"}},
      // Caseless k also matches the Kelvin sign, s the long s.
      {"k", false, {"\xE2\x84\xAA", "K", "x"}},
      {"s+", false, {"\xC5\xBF", "S", "x"}},
      {"(?<=[^\\w\\d]|^)[0-9]+(?=[^\\w\\d]|$)", true, {"x = 42;", "a1", "x"}},
      {"\\s*([A-Za-z0-9_]+:)", true, {"  key: 1", "key 1"}},
      {"[^:]\\([^)]*\\)[\\s]*([A-Za-z0-9_]+)[\\s]*[{;]", true, {"- (void) run;", "run;"}},
      {"\xC3\xA9t\xC3\xA9", false, {"\xC3\x89T\xC3\x89", "ete"}},
      {"^\\s*\\}", true, {"  }", "{"}},
  };
  for (const Case &c : cases) {
    RegExOptions options;
    options.CaseSensitive = c.caseSensitive;
    RegEx re(c.pattern, options);
    const RegEx::ByteHint hint = re.Hint();
    for (const std::string &t : c.targets) {
      std::bitset<256> present;
      // The unsigned type matters: from a signed char, a byte above 0x7F would become a huge
      // index, and bitset::set would throw.
      for (unsigned char b : t)
        present.set(b);
      // The target may match if it has a byte of First and, where Required names bytes at all, one
      // of those too. An empty Required set asks for nothing.
      const bool allowed =
          (hint.First & present).any() && (hint.Required.none() || (hint.Required & present).any());
      if (re.Search(t)) {
        EXPECT_TRUE(allowed) << c.pattern << " on " << t;
      }
    }
  }
  const RegEx::ByteHint hash = RegEx("#").Hint();
  EXPECT_TRUE(hash.First.test('#'));
  EXPECT_FALSE(hash.First.test('a'));
  const RegEx::ByteHint label = RegEx("\\s*([A-Za-z0-9_]+:)").Hint();
  EXPECT_TRUE(label.Required.test(':'));
  EXPECT_FALSE(label.Required.test('a'));
}

// An ASCII target is searched by a byte-wise form of the pattern where the pattern allows: every
// match, group and empty-match step must be what the UTF form finds, for either case option.
TEST(RegEx, AsciiTargetsFindWhatTheUtfFormFinds) {
  const char *patterns[] = {"[^:]\\([^)]*\\)[\\s]*([A-Za-z0-9_]+)[\\s]*[{;]",
                            "(?<=[^\\w\\d]|^)([0-9]+\\.[0-9]*|\\.[0-9]+)(?=[^\\w\\d]|$)",
                            "\\b(if|for|while)\\b",
                            "^\\s*\\}|\\s*\\*/",
                            ".",
                            "x*",
                            "[^a-c]+",
                            "(a|b)?c",
                            "K",
                            "s+",
                            "\\W+$",
                            "\\xe9|z",
                            "[^\\xe9]+",
                            "\\x{e9}|z",
                            "\\p{L}+",
                            "(*UTF)a",
                            "\u00e9|q"};
  const std::string targets[] = {"obj.call(a, b) { x; }\r",
                                 "if (n > 1.5 && .25) for(;;)",
                                 "  } */ kKs\tSSs ABC abc;",
                                 "",
                                 "zzz q",
                                 "\r\n\n"};
  for (bool caseSensitive : {false, true}) {
    RegExOptions options;
    options.CaseSensitive = caseSensitive;
    for (const char *pattern : patterns) {
      for (const std::string &target : targets) {
        RegEx ascii(pattern, options), utf(pattern, options);
        SCOPED_TRACE(std::string(pattern) + " on " + ::testing::PrintToString(target));
        size_t pos = 0;
        // The first round sets the target, later ones continue from the last match. The cap of 50
        // ends the loop even if a match failed to advance.
        for (int k = 0; k < 50; ++k) {
          const bool a = k == 0 ? ascii.Search(target, pos, true, true) : ascii.SearchNext();
          const bool u = k == 0 ? utf.Search(target, pos, true, false) : utf.SearchNext();
          ASSERT_EQ(a, u);
          if (!a)
            break;
          ASSERT_EQ(ascii.SubExpressionCount(), utf.SubExpressionCount());
          for (int g = 0; g < ascii.SubExpressionCount(); ++g) {
            EXPECT_EQ(ascii.GroupStart(g), utf.GroupStart(g)) << "group " << g;
            EXPECT_EQ(ascii.GroupEnd(g), utf.GroupEnd(g)) << "group " << g;
          }
        }
      }
    }
  }
}

} // namespace

// Patterns whose JIT cost outgrows its count: continued past an empty match on a short subject,
// each search ends (found by fuzzing: the first one ran for a minute).
TEST(RegEx, RecursionWithAnEmptyAlternativeEnds) {
  for (const char *pattern :
       {"|(?0)", "(|(?0))", "(?:|(?0))+", "(|(?R))", "(?<n>|(?&n))", "(|(?-1))", "(|\\g<1>)"}) {
    SCOPED_TRACE(pattern);
    RegEx re(pattern);
    ASSERT_TRUE(re.Search("a"));
    // The empty alternative stands first in each pattern, so the first match is empty at 0. A
    // second one must move on to 1, the end of the text, instead of returning the same match
    // again.
    EXPECT_EQ(re.MatchEnd(), 0u);
    // The next match is the empty one after the "a", or the search gives up at its limit.
    const bool found = re.SearchNext();
    EXPECT_TRUE(found || re.LastSearchHitLimit());
    if (found) {
      EXPECT_EQ(re.MatchStart(), 1u);
      EXPECT_EQ(re.MatchEnd(), 1u);
    }
  }
}

TEST(RegEx, SingleByteEscapeIsRefused) {
  // It would end a match inside a character.
  for (const char *pattern : {"\\C", "a\\C", "[a]\\C+"}) {
    RegEx re(pattern);
    EXPECT_THROW(re.Search("\xC3\xA9"), platform::RegExException) << pattern;
  }
}
