// Contexts on their own: search patterns, group counting, spans, placeholders handed down.
#include "editor/highlight/HighlightContext.h"

#include <gtest/gtest.h>

#include "editor/highlight/HighlightDefinition.h"
#include "editor/highlight/HighlightTestSupport.h"

using hltest::Describe;

namespace {

// A pattern and the number of capturing groups that both CountCapturingGroups and the compiled
// expression must report for it.
struct CountCase {
  const char *pattern;
  int64_t groups;
};

class GroupCountTest : public ::testing::TestWithParam<CountCase> {};

// The search patterns of sub-contexts are joined and told apart by group number, so the count
// taken from the text has to equal the engine's. One group too many or too few would shift the
// numbers of the sub-contexts that follow.
TEST_P(GroupCountTest, CountsCapturingGroupsAsTheEngineDoes) {
  const CountCase &c = GetParam();
  EXPECT_EQ(HighlightContext::CountCapturingGroups(c.pattern), c.groups);
  EXPECT_EQ(platform::RegEx(c.pattern).CaptureCount(), c.groups);
}

// An escaped backslash leaves the next parenthesis a real group, so \\(a) counts 1 while \(a\)
// counts 0. In []()](x) the first ] is a literal member of the class, which therefore also
// swallows the parentheses up to the second ], and just (x) counts. Both spellings of a named
// group count like plain ones.
INSTANTIATE_TEST_SUITE_P(Patterns, GroupCountTest,
                         ::testing::Values(CountCase{"(a)(b(c))", 3},
                                           CountCase{"(?:a)(?=b)(?<!c)", 0},
                                           CountCase{"\\(a\\)", 0}, CountCase{"\\\\(a)", 1},
                                           CountCase{"[(]a", 0}, CountCase{"[]()](x)", 1},
                                           CountCase{"[\\]()](x)", 1},
                                           CountCase{"(?<n>a)(?'m'b)", 2},
                                           CountCase{HighlightContext::kWhitespacePattern, 1}));

TEST(HighlightContext, GroupCountsOfEveryBuiltinPatternMatchTheEngine) {
  for (auto which : {BuiltinSyntax::XmlExtended, BuiltinSyntax::Xml, BuiltinSyntax::ObjectiveC,
                     BuiltinSyntax::Css}) {
    auto def = hltest::Builtin(which);
    ASSERT_TRUE(def);
    // The engine compiles the whole joined pattern, so its count checks the sum over the contexts;
    // the loop below then checks the direct sub-contexts one by one, which tells whose count is
    // off.
    platform::RegEx joined(def->SearchPattern());
    EXPECT_EQ(joined.CaptureCount(), def->SubExpressionCount()) << def->Name();
    for (const auto &c : def->SubContexts()) {
      if (c->SearchPattern().empty())
        continue;
      EXPECT_EQ(platform::RegEx(c->SearchPattern()).CaptureCount(), c->SubExpressionCount())
          << def->Name() << " / " << c->Name();
    }
  }
}

// Precedence runs from the start pattern to the entry pattern to keywords. Keywords are joined
// between word boundaries and an empty one is dropped, as it would otherwise add an alternative
// matching nothing; listed expressions are joined without boundaries.
TEST(HighlightContext, SearchPatternComesFromTheFirstRuleItHas) {
  HighlightContext words(false, true);
  words.addKeyword("TODO");
  words.addKeyword("");
  EXPECT_EQ(words.ContextSearchPattern(), "\\b(TODO)\\b");

  HighlightContext list(false, true);
  list.addRegEx("a+");
  list.addRegEx("b");
  EXPECT_EQ(list.ContextSearchPattern(), "(a+|b)");

  HighlightContext both(false, true);
  both.addKeyword("k");
  both.SetEntryRegEx("e");
  EXPECT_EQ(both.ContextSearchPattern(), "e");
  both.SetStartRegEx(" ");
  EXPECT_EQ(both.ContextSearchPattern(), " "); // untrimmed

  // A container is found by its sub-contexts' patterns, the whitespace context included.
  HighlightContext container(false, true);
  auto sub = std::make_shared<HighlightContext>(false, true);
  sub->SetEntryRegEx("s");
  container.addSubContext(sub);
  EXPECT_EQ(container.ContextSearchPattern(),
            std::string("(") + HighlightContext::kWhitespacePattern + "|s)");
  // Each sub-context takes one wrapping group plus its own groups. White space is wrapped by 1 and
  // has one group of its own, 2, so the next sub-context is wrapped by 3.
  EXPECT_EQ(container.SubExpressionIndex(), (std::vector<int64_t>{1, 3}));
  EXPECT_EQ(container.SubExpressionCount(), 3);
}

TEST(HighlightContext, KeywordsActAsPatternText) {
  auto def = std::make_shared<HighlightDefinition>();
  auto c = std::make_shared<HighlightContext>(false, true);
  c->SetName("digits");
  c->SetHighlightColor(0xFF);
  // The keyword reaches the pattern unescaped: \d+ matches 123. Were it escaped, 123 would stay in
  // the default colour 000000.
  c->addKeyword("\\d+");
  def->addContext(c);
  HighlightRuns runs;
  def->Highlight("x 123", runs, nullptr);
  EXPECT_EQ(Describe(runs.Segments, "x 123"), "0'x'000000 1' '000000 0'123'0000FF");
}

// Calls a context's Highlight the way the definition does for a match at `at` bytes.
bool Span(HighlightContext &c, const std::string &line, size_t at, size_t len, HighlightRuns &runs,
          platform::RegEx &scanner) {
  // The scanner is put in the state it has right after finding the match: it holds the full line
  // and stands just behind the matched bytes, which is where the end pattern is searched from.
  scanner.SetTarget(line);
  scanner.SetSearchStartPosition(at + len);
  // The offset is passed both in characters and in bytes; the two differ as soon as a character of
  // several bytes stands before the match.
  return c.Highlight(line, std::string_view(line).substr(at, len),
                     static_cast<int64_t>(platform::CharIndexOfByte(line, at)),
                     static_cast<int64_t>(at), scanner, runs);
}

TEST(HighlightContext, MultiLineSpans) {
  // The scanner's own pattern occurs in none of the lines below; Span hands over the matches, so
  // the results depend on the contexts' patterns alone.
  platform::RegEx scanner("unused");
  scanner.SetDotMatchAll(true);
  HighlightRuns runs;

  HighlightContext c(false, false);
  c.SetStartRegEx("<");
  c.SetEndRegEx(">");
  c.SetHighlightColor(0x11);
  // The end is searched just after the start match, and the caller goes on after the end.
  std::string line = "a<b>c";
  // The start match covers byte 1, the search goes on from 2, finds the end at 3 and leaves the
  // position at 4, on the c.
  EXPECT_FALSE(Span(c, line, 1, 1, runs, scanner));
  EXPECT_EQ(Describe(runs.Segments, line), "0'<b>'000011");
  EXPECT_EQ(scanner.SearchStartPosition(), 4u);

  // No end on the line: the span runs to the end, and the search position is the line's end.
  runs.Clear();
  std::string open = "x<yé";
  // Search positions are bytes, run lengths characters: the é takes two bytes, so the position
  // ends at 5 although the line has 4 characters.
  EXPECT_TRUE(Span(c, open, 1, 1, runs, scanner));
  EXPECT_EQ(Describe(runs.Segments, open), "0'<yé'000011");
  EXPECT_EQ(scanner.SearchStartPosition(), open.size());

  // The start match is not searched for the end: "<>" needs the end after "<".
  runs.Clear();
  HighlightContext same(false, false);
  same.SetStartRegEx("ab");
  same.SetEndRegEx("b");
  std::string overlap = "ab";
  EXPECT_TRUE(Span(same, overlap, 0, 2, runs, scanner));

  // A start pattern of spaces only, or a missing end, makes a one-match context.
  HighlightContext spaces(false, false);
  spaces.SetStartRegEx("  ");
  spaces.SetEndRegEx("z");
  runs.Clear();
  std::string s = "  yz";
  EXPECT_FALSE(Span(spaces, s, 0, 2, runs, scanner));
  EXPECT_EQ(runs.Segments.size(), 1u);
  // Had the end pattern been used, the run would reach through the z and be 4 long.
  EXPECT_EQ(runs.Segments[0].Length, 2);

  HighlightContext noEnd(false, false);
  noEnd.SetStartRegEx("q");
  runs.Clear();
  // The match handed over is the y, which the start pattern q would not match: the context takes
  // the match as given and does not test it again.
  EXPECT_FALSE(Span(noEnd, s, 2, 1, runs, scanner));
  EXPECT_EQ(noEnd.EndRegEx(), "");
}

TEST(HighlightContext, SubContextsSplitTheSpanInTheParentsStyle) {
  HighlightContext parent(false, true);
  parent.SetEntryRegEx("\\[[^\\]]*\\]");
  parent.SetHighlightColor(0x22);
  parent.SetBold(true);
  auto num = std::make_shared<HighlightContext>(false, true);
  num->SetEntryRegEx("\\d");
  num->SetHighlightColor(0x33);
  parent.addSubContext(num);
  platform::RegEx scanner("x");
  HighlightRuns runs;
  std::string line = "[a12\tb]";
  // The digit pattern takes one character, so 12 gives two runs. The tab is split off by the
  // whitespace sub-context that the constructor's second argument adds, and it carries no bold,
  // since whitespace runs are appended without styles.
  EXPECT_FALSE(Span(parent, line, 0, line.size(), runs, scanner));
  // Touching matches leave no run between them; white space gets types 1 and 2.
  EXPECT_EQ(Describe(runs.Segments, line),
            "0'[a'000022B 0'1'000033 0'2'000033 2'\t'000000 0'b]'000022B");
}

TEST(HighlightContext, WhitespaceRunsOfEveryKind) {
  struct Row {
    std::string text;
    int type;
    int64_t length;
  };
  // With no sub-contexts, no start pattern and the built-in entry pattern, this context counts as
  // plain whitespace.
  HighlightContext ws(false, false);
  ws.SetEntryRegEx(HighlightContext::kWhitespacePattern);
  platform::RegEx scanner("x");
  for (const Row &r :
       {Row{" ", 1, 1}, Row{"\t", 2, 1}, Row{"\r\n", 3, 2}, Row{"\n", 3, 1}, Row{"\r", 3, 1}}) {
    HighlightRuns runs;
    Span(ws, r.text, 0, r.text.size(), runs, scanner);
    ASSERT_EQ(runs.Segments.size(), 1u);
    EXPECT_EQ(runs.Segments[0].Type, r.type);
    EXPECT_EQ(runs.Segments[0].Length, r.length);
  }
}

TEST(HighlightContext, PlaceholderIsHandedDownOnce) {
  HighlightContext parent(false, true);
  auto child = std::make_shared<HighlightContext>(false, true);
  child->SetEntryRegEx("c");
  parent.addSubContext(child);
  auto ph = std::make_shared<HighlightContext>(false, false);
  ph->isPlaceholder = true;
  ph->SetEntryRegEx("\\{#(.+?)#\\}");
  auto other = std::make_shared<HighlightContext>(false, false);

  // A null placeholder adds nothing: the two sub-contexts are still the whitespace context and the
  // child.
  parent.SetPlaceholderContextDef(nullptr);
  EXPECT_EQ(parent.SubContexts().size(), 2u);
  parent.SetPlaceholderContextDef(ph);
  // The first placeholder stays; a second one neither replaces it nor is added to the
  // sub-contexts.
  parent.SetPlaceholderContextDef(other);
  EXPECT_EQ(parent.PlaceholderContextDef(), ph);
  ASSERT_EQ(parent.SubContexts().size(), 3u);
  EXPECT_EQ(parent.SubContexts().back(), ph);
  // It reaches the whole tree, the whitespace sub-contexts included.
  EXPECT_EQ(child->PlaceholderContextDef(), ph);
  // The pointers compare equal, so the whole tree shares one placeholder object.
  EXPECT_EQ(parent.SubContexts()[0]->PlaceholderContextDef(), ph);
  EXPECT_EQ(child->SubContexts()[0]->PlaceholderContextDef(), ph);
}

TEST(HighlightContext, BackgroundColourAndVisibleSubContexts) {
  HighlightContext c(false, true);
  c.SetBackgroundColor(0xABCDEF);
  EXPECT_TRUE(c.HasBackgroundColor());
  // The background is passed on to the whitespace sub-context; otherwise spaces inside a coloured
  // span would show as gaps.
  EXPECT_EQ(c.SubContexts()[0]->BackgroundColor(), 0xABCDEFu);
  // Zero stands for no background, so setting it clears the flag again.
  c.SetBackgroundColor(0);
  EXPECT_FALSE(c.HasBackgroundColor());

  auto on = std::make_shared<HighlightContext>(false, true);
  on->SetName("on");
  on->addKeyword("k2");
  auto off = std::make_shared<HighlightContext>(false, true);
  off->SetName("off");
  off->SetEnabled(false);
  c.addKeyword("k1");
  c.addSubContext(on);
  c.addSubContext(off);
  // Of three sub-contexts one is left: the whitespace context and the disabled one are filtered
  // out.
  ASSERT_EQ(c.Contexts().size(), 1u);
  EXPECT_EQ(c.Contexts()[0]->Name(), "on");
  std::vector<std::string> words;
  c.ListKeywords(words);
  EXPECT_EQ(words, (std::vector<std::string>{"k1", "k2"}));
}

// The whitespace context's matches found by hand: they must be what its pattern
// ("[ ]|\t|\x0A|\x0D\x0A?") matches, from any start, with control characters and bytes from
// 0x80 up inside words.
TEST(HighlightContext, FindWhitespaceFindsWhatTheWhitespacePatternFinds) {
  // \x01 and \x1f lie below the space without being white space, so they get past the quick test
  // and must still be skipped. The bytes of é would be negative as signed chars and fail that test
  // if not read as unsigned.
  const std::string alphabet = std::string("ab \t\n\r\x01\x1f!~") + "\xc3\xa9";
  // A fixed seed gives the same texts on every run, so a failure can be repeated.
  uint64_t seed = 12345;
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const size_t length = round % 40;
    for (size_t k = 0; k < length; ++k) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      // Mostly word bytes, so that spaces fall at every distance from each other.
      const size_t pick = (seed >> 33) % (alphabet.size() * 3);
      text += pick < alphabet.size() ? alphabet[pick] : char('a' + pick % 26);
    }
    // Starting at the size itself is allowed and must report the end with length 0. Starts between
    // \r and \n are covered too: there the \n alone is found, with length 1.
    for (size_t from = 0; from <= text.size(); ++from) {
      // The preset 99 shows that a search finding nothing really writes 0 instead of leaving the
      // caller's value.
      size_t length = 99;
      const size_t at = HighlightContext::FindWhitespace(text, from, length);
      size_t expectAt = text.size(), expectLength = 0;
      for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
          expectAt = i;
          expectLength = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
          break;
        }
      }
      ASSERT_EQ(at, expectAt) << "from " << from << " in " << ::testing::PrintToString(text);
      ASSERT_EQ(length, expectLength)
          << "from " << from << " in " << ::testing::PrintToString(text);
    }
  }
}

} // namespace

// Patterns that can match empty text, on every search path: each colouring ends and covers its
// line (found by fuzzing: these looped for ever).
TEST(HighlightContext, EmptyMatchesNeverStopTheSearch) {
  // The contexts are XML fragments, so &gt; reaches the pattern as >. In the first case '* already
  // matches empty text before the a; unless the search moves on after such a match, it finds the
  // same place again without end.
  struct Case {
    const char *contexts;
    const char *line;
  } cases[] = {
      {"<highlightContext name=\"q\"><startRegEx>'*</startRegEx><endRegEx>'</endRegEx>"
       "</highlightContext>",
       "a'b'c"},
      {"<highlightContext name=\"q\"><startRegEx>'*</startRegEx><endRegEx>'</endRegEx>"
       "</highlightContext>",
       "x''y'"},
      {"<highlightContext name=\"t\"><entryRegEx>(?=&gt;)</entryRegEx></highlightContext>"
       "<highlightContext name=\"u\"><entryRegEx>u</entryRegEx></highlightContext>",
       "a>b>"},
      {"<highlightContext name=\"o\"><startRegEx>&lt;</startRegEx><endRegEx>&gt;</endRegEx>"
       "<highlightContext name=\"e\"><entryRegEx>(?=&gt;)|x*</entryRegEx></highlightContext>"
       "<highlightContext name=\"f\"><entryRegEx>f</entryRegEx></highlightContext>"
       "</highlightContext>",
       "<ab>c<>"},
      {"<highlightContext name=\"z\"><startRegEx>x*</startRegEx><endRegEx>(?=b)</endRegEx>"
       "</highlightContext>",
       "ab ab"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.contexts);
    auto def = hltest::Load(
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><highlightDefinition><contexts>") +
        c.contexts + "</contexts></highlightDefinition>");
    ASSERT_TRUE(def);
    const std::string line = std::string(c.line) + "\r";
    HighlightRuns runs;
    def->Highlight(line, runs, nullptr);
    // Ending is not enough: the runs must also join up over the line, so stepping past an empty
    // match may not drop the character stepped over.
    EXPECT_TRUE(hltest::Contiguous(runs.Segments, line)) << Describe(runs.Segments, line);
  }
}
