// The style part's colouring: each property whole, hyphens and all, ids and colours as one word,
// and a rule written on one line coloured as the same rule written over several lines.
#include <gtest/gtest.h>

#include "editor/highlight/HighlightTestSupport.h"

namespace {

// The colours the carried CSS definition is expected to give; changing them there means changing
// them here.
constexpr uint32_t kPlain = 0x000000, kProperty = 0x003369, kHash = 0x683821, kNumber = 0x0000FF,
                   kAtRule = 0x881350, kString = 0x760F15, kComment = 0x236E25;

struct CharColour {
  uint32_t colour;
  bool italic;
};

// The colour of every character of the lines, each line coloured with what the one before left
// open; the line ends are left out.
std::vector<CharColour> Colours(HighlightDefinition &def, const std::vector<std::string> &lines,
                                std::string *joined = nullptr) {
  // Gets one entry per character, so for these ASCII texts the index of an entry is also the byte
  // index in the joined lines.
  std::vector<CharColour> out;
  std::shared_ptr<HighlightContext> open;
  for (const std::string &text : lines) {
    const std::string line = text + "\r";
    HighlightRuns runs;
    // The context left open by one line goes into the next; the first line starts with none.
    open = def.Highlight(line, runs, open);
    // A gap or an overlap between runs would shift the entries after it, and the tests would
    // compare the wrong characters.
    EXPECT_TRUE(hltest::Contiguous(runs.Segments, line)) << line;
    for (const HighlightRun &r : runs.Segments)
      for (int64_t i = 0; i < r.Length; ++i)
        out.push_back({r.TextColor, r.Italic});
    out.pop_back(); // the line end
    if (joined)
      *joined += text;
  }
  return out;
}

// A piece of the CSS text and the one colour that its characters, apart from spaces, must have.
struct Span {
  std::string text; // found after the previous span
  uint32_t colour;
};

struct CssCase {
  const char *name;
  std::string css;
  std::vector<Span> spans;
};

// GoogleTest finds this by argument lookup and shows the case's name in its messages instead of
// the object's bytes.
void PrintTo(const CssCase &c, std::ostream *os) {
  *os << c.name;
}

class CssColouring : public ::testing::TestWithParam<CssCase> {};

TEST_P(CssColouring, EachRangeHasItsColour) {
  const CssCase &c = GetParam();
  auto def = hltest::Builtin(BuiltinSyntax::Css);
  ASSERT_TRUE(def);
  const std::vector<CharColour> colours = Colours(*def, {c.css});
  // Moves behind each span found, so spans must be listed in text order and a repeated piece
  // matches its next occurrence. In "#x h1 { color: #c0392b; }" the span "#x" moves it to 2, "h1
  // {" to 7 and "color:" to 14, so "#c0392b" is found at 15.
  size_t from = 0;
  for (const Span &s : c.spans) {
    const size_t at = c.css.find(s.text, from);
    ASSERT_NE(at, std::string::npos) << s.text;
    for (size_t i = at; i < at + s.text.size(); ++i) {
      if (c.css[i] == ' ')
        continue; // spaces are the whitespace context's
      EXPECT_EQ(hltest::Hex(colours[i].colour), hltest::Hex(s.colour))
          << "'" << c.css[i] << "' at " << i << " in \"" << s.text << "\"";
    }
    from = at + s.text.size();
  }
}

// The lambda at the end makes each case's name part of the test's name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Snippets, CssColouring,
    ::testing::Values(
        CssCase{"HyphenatedProperty",
                "a { background-color: red; }",
                {{"a", kPlain}, {"{", kPlain}, {"background-color:", kProperty}, {"red;", kPlain}}},
        CssCase{"OneLineRuleWithAnIdAndAColour",
                "#x h1 { color: #c0392b; }",
                {{"#x", kHash},
                 {"h1 {", kPlain},
                 {"color:", kProperty},
                 {"#c0392b", kHash},
                 {"; }", kPlain}}},
        CssCase{"VendorAndCustomPropertiesWithoutSpaces",
                ".b{-webkit-transition:none;--main-color:#fff}",
                {{".b{", kPlain},
                 {"-webkit-transition:", kProperty},
                 {"none;", kPlain},
                 {"--main-color:", kProperty},
                 {"#fff", kHash},
                 {"}", kPlain}}},
        CssCase{"PseudoClassIsNoProperty",
                "a:hover { margin-left: 0; }",
                {{"a:hover {", kPlain}, {"margin-left:", kProperty}, {"0", kNumber}}},
        CssCase{"NumbersWithUnits",
                "p { width: 12.5em; margin: -4px 50%; z-index: 10; }",
                {{"12.5em", kNumber},
                 {"-4px", kNumber},
                 {"50%", kNumber},
                 {"z-index:", kProperty},
                 {"10", kNumber}}},
        CssCase{"MediaRuleAndItsFeature",
                "@media (max-width: 600px) { #nav { display: none; } }",
                {{"@media", kAtRule},
                 {"max-width:", kProperty},
                 {"600px", kNumber},
                 {"#nav", kHash},
                 {"display:", kProperty}}},
        CssCase{"CommentsAndStringsHoldTheirText",
                "/* a: b; */ p::after { content: \"x; y: z\"; font-family: 'Fira Code'; }",
                {{"/* a: b; */", kComment},
                 {"p::after {", kPlain},
                 {"content:", kProperty},
                 {"\"x; y: z\"", kString},
                 {"font-family:", kProperty},
                 {"'Fira Code'", kString}}},
        CssCase{"AnAddressIsNeitherACommentNorAProperty",
                "body { background: url(http://x.org/a.png) no-repeat; }",
                {{"background:", kProperty},
                 {"http://x.org/a.png)", kPlain},
                 {"no-repeat; }", kPlain}}}),
    [](const auto &info) { return std::string(info.param.name); });

// The same rules broken after "{" and ";" and before "}", as a user lays them out.
TEST(CssColouring, ARuleOnOneLineIsColouredAsOverSeveralLines) {
  auto def = hltest::Builtin(BuiltinSyntax::Css);
  ASSERT_TRUE(def);
  for (const std::string css :
       {"#x h1 { color: #c0392b; background-color: rgba(0, 0, 0, .5); }",
        "/* top */ .card > a:hover { border-top-left-radius: 4px; font: 12px \"A;B\"; }",
        "@media (min-width: 40em) { #nav, .menu li:first-child { -moz-box-sizing: border-box; } "
        "}"}) {
    // The text is cut into lines without dropping a character: every character is appended to the
    // last line, and a break only adds an empty line.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < css.size(); ++i) {
      // A "}" moves to a new line only when its line already holds something other than blanks.
      // After "; " the line is just a blank, so the brace joins it as " }".
      if (css[i] == '}' && !platform::Trim(lines.back()).empty())
        lines.emplace_back();
      lines.back() += css[i];
      // A ";" breaks only before a space, which keeps the string "A;B" whole. Reading one past the
      // last character is allowed here, as std::string gives a null character there. A closing "}"
      // at the end leaves an empty last line, which adds no colours.
      if (css[i] == '{' || css[i] == '}' || (css[i] == ';' && css[i + 1] == ' '))
        lines.emplace_back();
    }
    std::string joined;
    const std::vector<CharColour> several = Colours(*def, lines, &joined);
    // Only when both forms hold the same characters does index i mean the same character in both
    // colour lists.
    ASSERT_EQ(joined, css);
    const std::vector<CharColour> one = Colours(*def, {css});
    ASSERT_EQ(one.size(), several.size());
    for (size_t i = 0; i < css.size(); ++i) {
      if (css[i] == ' ')
        continue;
      EXPECT_EQ(hltest::Hex(one[i].colour), hltest::Hex(several[i].colour))
          << "'" << css[i] << "' at " << i << " of " << css;
      EXPECT_EQ(one[i].italic, several[i].italic) << i << " of " << css;
    }
  }
}

TEST(CssColouring, ACommentOverSeveralLinesStaysOpenAndItalic) {
  auto def = hltest::Builtin(BuiltinSyntax::Css);
  ASSERT_TRUE(def);
  const std::vector<CharColour> c = Colours(*def, {"a { /* one", "color: red; */ top: 0; }"});
  // The two lines joined without a line end, as Colours leaves it out; the second line therefore
  // starts at index 10.
  const std::string text = "a { /* one" + std::string("color: red; */ top: 0; }");
  for (size_t i = text.find("/*"); i < text.find("*/") + 2; ++i) {
    if (text[i] == ' ')
      continue;
    EXPECT_EQ(hltest::Hex(c[i].colour), hltest::Hex(kComment)) << i;
    EXPECT_TRUE(c[i].italic) << i;
  }
  // Behind the closing mark, still on the second line, properties must be recognised again.
  EXPECT_EQ(hltest::Hex(c[text.find("top")].colour), hltest::Hex(kProperty));
}

} // namespace
