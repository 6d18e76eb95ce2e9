/*
 * Holds the minifier to its contract at three depths: tables of inputs with exact outputs, scripts
 * run under node before and after, and random markup checked for properties instead of expected
 * text. NodeOutput folds what a script prints and its exit status into one string, so two runs are
 * compared in a single step. WithoutBlanks reduces markup to the bytes that must survive. The size
 * figures describe the latest call, so they are read before the same object is used again. The
 * script runs and the jQuery check need a node command that the shell can find.
 */
#include "tools/VZMinifier.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "platform/io/BinaryStream.h"
#include "platform/io/TextStream.h"
#include "testing/TestSupport.h"

namespace {
// An input and the exact bytes it must turn into. The name is printed when a row fails, since two
// strings that differ in one blank are hard to tell apart.
struct Case {
  const char *name;
  std::string in, out;
};

// Outputs are compared byte for byte, so a row fixes what stays as well as what goes. In the row
// with pre inside pre, the two blanks after the first closing tag stay and those after the second
// become one. Nesting therefore has to be counted: leaving the element at the first closing tag
// would shorten the blanks around c.
TEST(VZMinifierTest, HtmlShortensRunsAndKeepsWhatTheyMean) {
  const std::vector<Case> cases = {
      {"one space stays", "a b", "a b"},
      {"a run becomes one blank", "a  \t b", "a b"},
      {"a run over lines becomes one line break", "<p>Hello\n   world</p>", "<p>Hello\nworld</p>"},
      {"a blank between elements stays", "<b>a</b>   <i>b</i>", "<b>a</b> <i>b</i>"},
      {"inside a tag", "<ons-button\n    modifier=\"large\">", "<ons-button\nmodifier=\"large\">"},
      {"attribute values as written", "<a title=\"a   b\" x='  y'\tz=w  >",
       "<a title=\"a   b\" x='  y' z=w >"},
      {"a value holding \">\"", "<a t=\"x > y\"   b>", "<a t=\"x > y\" b>"},
      {"pre keeps its blanks", "<div>\n<PRE>\n  a  b\n</PRE>\n</div>",
       "<div>\n<PRE>\n  a  b\n</PRE>\n</div>"},
      {"pre inside pre", "<pre> a <pre> b </pre>  c  </pre>  d",
       "<pre> a <pre> b </pre>  c  </pre> d"},
      {"textarea keeps its blanks", "<p>\n</p><textarea>\n\tx </textarea>  ",
       "<p>\n</p><textarea>\n\tx </textarea> "},
      {"prefix is no pre", "<prefix>\n  a</prefix>", "<prefix>\na</prefix>"},
      {"an unclosed pre runs to the end", "<pre>\n a", "<pre>\n a"},
      {"comments as written", "<!--  AppName  -->  <!-->  x", "<!--  AppName  --> <!--> x"},
      {"a script is minified", "<script>\n  // note\n  var a = 1;\n</script>",
       "<script>var a=1;</script>"},
      {"a script of another type stays", "<script type=\"text/template\">  <p>  x </p></script>",
       "<script type=\"text/template\">  <p>  x </p></script>"},
      {"a module is a script", "<script type=module>\n var  a = 1\n</script>",
       "<script type=module>var a=1</script>"},
      {"style keeps its strings", "<style>\n  p::after {  content: \"a   b\" }\n</style>",
       "<style>\np::after { content: \"a   b\" }\n</style>"},
      {"no-break space is no blank",
       "a\xc2\xa0\xc2\xa0"
       "b",
       "a\xc2\xa0\xc2\xa0"
       "b"},
      {"a \"<\" of the text", "a <  b", "a < b"},
  };
  for (const auto &c : cases) {
    // A new object for each row, so no row can depend on the call before it.
    VZMinifier m;
    EXPECT_EQ(m.MinifyHTML(c.in), c.out) << c.name;
  }
}

// Several rows keep a blank that looks idle. Without it, a + +b would become a++b and read as an
// increment; the dot in 1 .toString() would be taken as a decimal point; and the word after /x/
// would be read as the flags of the expression.
TEST(VZMinifierTest, JavascriptKeepsLiteralsAndTheLinesThatParseDifferently) {
  const std::vector<Case> cases = {
      {"blanks between words stay", "var a = 1;", "var a=1;"},
      {"a comment start inside a string", "var u = \"http://example.com\"; // c\nu = 2",
       "var u=\"http://example.com\";u=2"},
      {"template literals as written", "t = `a  ${ b  +  `c  ${ \"}\" }` }  `;",
       "t=`a  ${ b  +  `c  ${ \"}\" }` }  `;"},
      {"regular expressions as written", "r = /a  b\\/[/ ]/g.test( s ) / 2;",
       "r=/a  b\\/[/ ]/g.test(s)/2;"},
      {"a division is no expression", "x = a / b / c", "x=a/b/c"},
      {"a line break after return stays", "return\n  42", "return\n42"},
      {"a line break before ++ stays", "a\n++b", "a\n++b"},
      {"a line break between statements stays", "a = 1\nb = 2", "a=1\nb=2"},
      {"a line break after an operator goes", "a = 1 +\n  2", "a=1+2"},
      {"a line break before a member goes", "$(x)\n  .show()\n  .hide();", "$(x).show().hide();"},
      {"a comment over lines is a line break", "a = 1 /* x\n */ b = 2", "a=1\nb=2"},
      {"two operators that would join", "a + +b - -c + ++d", "a+ +b- -c+ ++d"},
      {"a number before a member", "1 .toString()", "1 .toString()"},
      {"a regular expression before a word", "/x/ in o", "/x/ in o"},
      {"old markup comments", "<!--\nvar a = 1;\n-->", "var a=1;"},
      {"an unclosed block comment is no comment", "a /* x\n y", "a/*x\ny"},
      {"blanks at either end go", " \n a \n ", "a"},
  };
  for (const auto &c : cases) {
    VZMinifier m;
    EXPECT_EQ(m.MinifyJavascript(c.in), c.out) << c.name;
  }
}

// What node prints, or "" when it cannot run the script.
std::string NodeOutput(const ::testing::TempFolder &tmp, const std::string &name,
                       const std::string &script) {
  // The script goes through a file, so its quotes, dollar signs and line breaks need no escaping
  // for the shell; only the path does.
  const platform::FolderItem file = tmp.Item().Child(name);
  platform::WriteTextFile(file, script);
  std::string out;
  // Error output is merged in, so a failed assertion shows node's own message. The result is empty
  // only when the pipe cannot be opened; a script that fails still returns its message and status.
  if (FILE *p = ::popen(("node " + file.ShellPath() + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    // Appended by count, not as a C string, so a zero byte in the output would not cut it short.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
      out.append(buf, n);
    // pclose gives the wait status, not the bare exit code: success is 0, but exit code 1 shows up
    // as 256 on Linux.
    out += "\nexit " + std::to_string(::pclose(p));
  }
  return out;
}

// Scripts that lean on what a careless minifier breaks give the same output under node.
TEST(VZMinifierTest, MinifiedScriptsGiveTheSameResultUnderNode) {
  // Many of these give another result, or none, if one line break or blank is lost. The function
  // with a bare return prints undefined, and would print 42 if its lines were joined. In 1 < !--y
  // the blank keeps the operators from forming an old markup comment start, which would hide the
  // rest of the line.
  const char *const scripts[] = {
      "var a = 1;\nvar u = \"http://example.com\";  // a comment\nconsole.log(a, u);",
      "var s = 'it\\'s   // no comment';\nvar t = `x  ${ 1 +  2 }  y ${ `in  ${ \"}\" }` }`;\n"
      "console.log(s, t);",
      "var re = /ab+  c\\/[/]/g, x = 4 / 2 / 1;\n"
      "console.log(re.source, re.flags, x, 'a  b'.replace(/ +/g, '-'));",
      "function f() {\n  return\n    42;\n}\nconsole.log(f());",
      "var a = 1\nvar b = a\n++b\nconsole.log(a, b)",
      "var x = 5\nvar y = x\n-1\nconsole.log(y)",
      "var a = [1, 2]\nvar b = a\n[0]\nconsole.log(b)",
      "let i = 0\ni++\ni\n--\ni\nconsole.log(i)",
      "var n = 1 .toString() + 2..toString() + (3).toFixed(1) + .5 + 1e-3 + 0x1f;\n"
      "console.log(n, typeof n, 1 + + '2', 3 - - 1, 'a' in {a: 1});",
      "const g = function* () { yield 1; yield* [2, 3]; };\nconsole.log([...g()]);\n"
      "async function h() { await null; return 'h'; }\nh().then(v => console.log(v));",
      "var c = 0 /* one */ /* two\nlines */ var d = 1\nconsole.log(c, d)",
      "outer: for (var k = 0; k < 3; k++) { for (;;) { continue outer } }\nconsole.log(k)",
      "var s = \"a\\\nb\"; console.log(s, 'q' + \"r\", `t\nu`);",
      "if (1) /x/.test('x') && console.log('after a parenthesis')\n"
      "console.log(typeof /x/, void 0, ! 1, ~ 2)",
      "var o = { a: 1 }\nvar r = 2\n/1/1\nconsole.log(o.a, r)",
      "var x = 1 < !--y; var y; console.log(x)",
      "class A { static get x() { return 1 }\n  get\n  y() { return 2 } }\n"
      "console.log(A.x, new A().y)",
      "var a = 'x'\n;['b', 'c'].forEach(v => console.log(a + v))",
  };
  ::testing::TempFolder tmp;
  for (const char *script : scripts) {
    SCOPED_TRACE(script);
    VZMinifier m;
    const std::string minified = m.MinifyJavascript(script);
    // Strictly smaller: each script has at least one byte to lose, so handing the input back
    // unchanged does not pass.
    EXPECT_LT(minified.size(), std::string(script).size());
    const std::string expected = NodeOutput(tmp, "in.js", script);
    // The original must run cleanly first. Otherwise two scripts failing alike would count as the
    // same result.
    ASSERT_NE(expected.find("exit 0"), std::string::npos) << expected;
    EXPECT_EQ(NodeOutput(tmp, "out.js", minified), expected) << minified;
  }
}

// Debian's jQuery, minified, is still a script node can parse.
TEST(VZMinifierTest, MinifiedJQueryPassesNodesCheck) {
  const platform::FolderItem jquery("/usr/share/javascript/jquery/jquery.js");
  ASSERT_TRUE(jquery.Exists()) << "libjs-jquery is installed by scripts/deps.sh";
  VZMinifier m;
  ::testing::TempFolder tmp;
  const platform::FolderItem out = tmp.Item().Child("jquery.min.js");
  // The output is far too large to compare with a table, so only its syntax and its share of
  // removed bytes are checked.
  platform::WriteTextFile(out, m.MinifyJavascript(platform::ReadFileBytes(jquery)));
  EXPECT_GT(m.CompressionPercent, 20);
  // With --check node parses the file without running it, so the library needs no browser page
  // here.
  EXPECT_EQ(std::system(("node --check " + out.ShellPath()).c_str()), 0);
}

TEST(VZMinifierTest, SizesCountBytesAndPercentTruncates) {
  EXPECT_EQ(VZMinifier::Percent(100, 56), 43);
  // Two bytes of three are 66.67 per cent and one of two hundred is 0.5, so truncation gives 66
  // and 0 where rounding would give 67 and 1.
  EXPECT_EQ(VZMinifier::Percent(3, 1), 66);
  EXPECT_EQ(VZMinifier::Percent(200, 199), 0);
  // An empty input has no share to compute; dividing by its size must be avoided.
  EXPECT_EQ(VZMinifier::Percent(0, 0), 0);

  VZMinifier m;
  // Five bytes, all of them blanks at an end of the script, so nothing is left and the share is
  // the full 100.
  EXPECT_EQ(m.MinifyJavascript(" \t\n\r\n"), "");
  EXPECT_EQ(m.OriginalSize, 5);
  EXPECT_EQ(m.EndingSize, 0);
  EXPECT_EQ(m.CompressionPercent, 100);

  EXPECT_EQ(m.MinifyHTML("\xc3\xa9"), "\xc3\xa9"); // "é": two bytes, nothing to shorten
  EXPECT_EQ(m.OriginalSize, 2);
  EXPECT_EQ(m.EndingSize, 2);
  EXPECT_EQ(m.CompressionPercent, 0);

  // Only the four blanks after the first line break go: 14 bytes become 10, and 4 of 14 is 28.57,
  // truncated to 28.
  EXPECT_EQ(m.MinifyHTML("<p>\n    a\n</p>"), "<p>\na\n</p>");
  EXPECT_EQ(m.OriginalSize, 14);
  EXPECT_EQ(m.EndingSize, 10);
  EXPECT_EQ(m.CompressionPercent, 28);

  // The object still holds 14 and 28 from the call above, so this also shows that an empty input
  // overwrites old figures.
  EXPECT_EQ(m.MinifyHTML(""), "");
  EXPECT_EQ(m.OriginalSize, 0);
  EXPECT_EQ(m.CompressionPercent, 0);
}

TEST(VZMinifierTest, AnyBytesGoThrough) {
  VZMinifier m;
  EXPECT_EQ(m.MinifyHTML("\xff  \xfe<pre>\n\x80</pre>"), "\xff \xfe<pre>\n\x80</pre>");
  // The comment goes together with the broken byte in it, but one blank must stay: the bytes on
  // either side count as parts of words and would otherwise run together.
  EXPECT_EQ(m.MinifyJavascript("\xff /*\xfe*/ \xc3"), "\xff \xc3");

  std::string big;
  // Stops at the first whole piece that reaches 2 MiB, so the markup is never cut inside a tag.
  while (big.size() < 2 * 1024 * 1024)
    big += "<div>\n    <span class=\"a\">text  here</span>\n</div>\n";
  std::string out = m.MinifyHTML(big);
  EXPECT_EQ(m.OriginalSize, static_cast<int64_t>(big.size()));
  // The repeated piece has no pre element and no run inside an attribute value, so no double blank
  // may be left anywhere.
  EXPECT_EQ(out.find("  "), std::string::npos);
  EXPECT_EQ(out.find("\n "), std::string::npos);
  // Empty output would satisfy the two searches above; this one rules it out.
  EXPECT_NE(out.find("text here"), std::string::npos);
}

// Strips the five bytes that count as blanks in markup. The vertical tab is left in on purpose of
// the comparison: it is one of the soup pieces, and losing it counts as losing content.
std::string WithoutBlanks(const std::string &s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r')
      out.push_back(c);
  return out;
}

// Random soups of tags, quotes, words and blanks (no script): the markup only ever loses blanks,
// never all of a run, and a second pass changes nothing.
TEST(VZMinifierTest, MarkupSoupsLoseOnlyBlanksAndASecondPassKeepsThem) {
  // Some pieces are halves, such as an opening tag without its end or a lone quote, so joining
  // them gives unclosed tags, values and comments as well as whole elements. Mixed case tests that
  // names match in either case.
  const std::vector<std::string> pieces = {
      " ",        "  ",         "\t",          "\n",
      "\r\n",     "\v",         "\f",          "<pre>",
      "</pre>",   "<PRE ",      "</Pre>",      "<pre\n",
      "<p>",      "<textarea>", "</TEXTAREA>", "<style>",
      "</style>", "<!--",       "-->",         "<",
      "</",       "a",          "bc",          "\xc3\xa9",
      "\xc2\xa0", "=",          "\"",          "'",
      "<a ",      ">",          "x y",         "<!DOCTYPE html>",
      "<?x?>",    "/*",         "*/"};
  // A fixed seed repeats the same soups on each run with the same standard library, so a failure
  // can be reproduced.
  std::mt19937 rng(38);
  std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
  // Zero is included, so empty input comes up as well.
  std::uniform_int_distribution<int> length(0, 40);
  for (int round = 0; round < 3000; ++round) {
    std::string soup;
    for (int n = length(rng); n > 0; --n)
      soup += pieces[pick(rng)];
    VZMinifier m;
    const std::string once = m.MinifyHTML(soup);
    ASSERT_EQ(WithoutBlanks(once), WithoutBlanks(soup)) << soup;
    ASSERT_LE(once.size(), soup.size()) << soup;
    // The shortened text must lead through the same tags, values and comments as the soup did; if
    // a removed blank changed where one of them ends, the second pass would find other runs to
    // shorten.
    ASSERT_EQ(m.MinifyHTML(once), once) << soup;
  }
}
} // namespace
