#include "tools/VZMinifier.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tools/MinifierReference.h"

namespace {
struct Case {
  const char *name;
  std::string in, out;
};

TEST(VZMinifierTest, HtmlDeletesRunsOutsidePreAndTextarea) {
  const std::vector<Case> cases = {
      {"one space stays", "a b", "a b"},
      {"two spaces go", "a  b", "ab"},
      {"tab goes", "a\tb", "ab"},
      {"line break goes", "a\nb", "ab"},
      {"indented block", "<div>\n  <ul>\n    <li>x</li>\n  </ul>\n</div>\n",
       "<div><ul><li>x</li></ul></div>"},
      {"pre keeps its blanks", "<div>\n<PRE>\n  a  b\n</PRE>\n</div>",
       "<div><PRE>\n  a  b\n</PRE></div>"},
      {"textarea keeps its blanks", "<p>\n</p><textarea>\n\tx </textarea>  ",
       "<p></p><textarea>\n\tx </textarea>"},
      {"prefix protects nothing", "<prefix>\n  a</prefix>", "<prefix>a</prefix>"},
      {"unterminated pre protects nothing", "<pre>\n a", "<pre>a"},
      {"orphan end tag keeps what is before it", "a \n b</pre>\n", "a \n b</pre>"},
      {"lone spaces at either end stay", " a ", " a "},
      {"two blanks at either end go", "  a  ", "a"},
      {"lone non-space blank goes", "a\rb\fc\vd", "abcd"},
      {"no-break space is no blank",
       "a\xc2\xa0\xc2\xa0"
       "b",
       "a\xc2\xa0\xc2\xa0"
       "b"},
  };
  for (const auto &c : cases) {
    VZMinifier m;
    EXPECT_EQ(m.MinifyHTML(c.in), c.out) << c.name;
    std::string byPattern;
    ASSERT_TRUE(MinifyByPattern(VZMinifier::HTMLPattern, c.in, byPattern));
    EXPECT_EQ(byPattern, c.out) << c.name << " (PCRE2)";
  }
}

TEST(VZMinifierTest, JavascriptDeletesBlanksAndComments) {
  const std::vector<Case> cases = {
      {"line comment and keywords", "var x = 1; // c\nreturn x;", "varx=1;returnx;"},
      {"comment start inside a string", "s = 'http://e.com'; t=1\nu=2", "s='http:u=2"},
      {"two block comments on a line", "a /* x */ b /* y */ c", "abc"},
      {"unterminated block comment stays", "a /* x\n y", "a/*xy"},
      {"comment at the very end", "f(); //", "f();"},
      {"slash star slash is no comment", "a/*/b", "a/*/b"},
      {"block comment over lines", "a/* 1\n2 */b", "ab"},
  };
  for (const auto &c : cases) {
    VZMinifier m;
    EXPECT_EQ(m.MinifyJavascript(c.in), c.out) << c.name;
    std::string byPattern;
    ASSERT_TRUE(MinifyByPattern(VZMinifier::JavascriptPattern, c.in, byPattern));
    EXPECT_EQ(byPattern, c.out) << c.name << " (PCRE2)";
  }
}

TEST(VZMinifierTest, SizesCountBytesAndPercentTruncates) {
  EXPECT_EQ(VZMinifier::Percent(100, 56), 43);
  EXPECT_EQ(VZMinifier::Percent(3, 1), 66);
  EXPECT_EQ(VZMinifier::Percent(200, 199), 0);
  EXPECT_EQ(VZMinifier::Percent(0, 0), 0);

  VZMinifier m;
  EXPECT_EQ(m.MinifyJavascript(" \t\n\r\n"), "");
  EXPECT_EQ(m.OriginalSize, 5);
  EXPECT_EQ(m.EndingSize, 0);
  EXPECT_EQ(m.CompressionPercent, 100);

  EXPECT_EQ(m.MinifyHTML("\xc3\xa9"), "\xc3\xa9"); // "é": two bytes, nothing matches
  EXPECT_EQ(m.OriginalSize, 2);
  EXPECT_EQ(m.EndingSize, 2);
  EXPECT_EQ(m.CompressionPercent, 0);

  EXPECT_EQ(m.MinifyHTML(""), "");
  EXPECT_EQ(m.OriginalSize, 0);
  EXPECT_EQ(m.CompressionPercent, 0);
}

TEST(VZMinifierTest, AnyBytesGoThrough) {
  VZMinifier m;
  EXPECT_EQ(m.MinifyHTML("\xff  \xfe<pre>\n\x80</pre>"), "\xff\xfe<pre>\n\x80</pre>");
  EXPECT_EQ(m.MinifyJavascript("\xff /*\xfe*/ \xc3"), "\xff\xc3");

  std::string big;
  while (big.size() < 2 * 1024 * 1024)
    big += "<div>\n    <span class=\"a\">text  here</span>\n</div>\n";
  std::string out = m.MinifyHTML(big);
  EXPECT_EQ(m.OriginalSize, static_cast<int64_t>(big.size()));
  EXPECT_EQ(out.find('\n'), std::string::npos);
  EXPECT_NE(out.find("texthere"), std::string::npos);
}

// Random soups of tags, words and blanks: the scanners delete exactly what PCRE2 deletes.
TEST(VZMinifierTest, ScannersMatchThePatternsOnRandomSoups) {
  const std::vector<std::string> pieces = {
      " ",           "  ",          "\t",       "\n",       "\r\n",     "\v",       "\f",
      "<pre>",       "</pre>",      "<PRE ",    "</Pre>",   "<pre\n",   "<pre-x>",  "<textarea>",
      "</TEXTAREA>", "<textareas>", "<prefix>", "</pre_",   "<pre1>",   "<",        "</",
      "/",           "a",           "bc",       "\xc3\xa9", "\xc2\xa0", "\xc2\x85", "*",
      "/*",          "*/",          "//",       "\r",       "'//'",     "x y",      "<p>"};
  std::mt19937 rng(38);
  std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 40);
  for (int round = 0; round < 3000; ++round) {
    std::string soup;
    for (int n = length(rng); n > 0; --n)
      soup += pieces[pick(rng)];
    VZMinifier m;
    std::string expected;
    ASSERT_TRUE(MinifyByPattern(VZMinifier::HTMLPattern, soup, expected));
    ASSERT_EQ(m.MinifyHTML(soup), expected) << "HTML soup: " << soup;
    ASSERT_TRUE(MinifyByPattern(VZMinifier::JavascriptPattern, soup, expected));
    ASSERT_EQ(m.MinifyJavascript(soup), expected) << "JavaScript soup: " << soup;
  }
}
} // namespace
