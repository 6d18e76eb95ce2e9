#include "views/CodeModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Text.h"

namespace {

using Strings = std::vector<std::string>;

std::string Fixture(const std::string &name) {
  std::ifstream in(std::string(ZS_SOURCE_DIR) + "/src/views/testdata/npm/" + name,
                   std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

ProjectViews ViewsWithScripts(const std::vector<std::pair<std::string, std::string>> &views) {
  ProjectViews v;
  for (auto &[name, script] : views) {
    v.lstViews.push_back({name, nullptr, {}});
    if (!script.empty())
      v.UserViews[name + "_Scripts"] = script;
  }
  return v;
}

TEST(CodeModelPatterns, MatchesInTextOrderWithoutCrossingLineEnds) {
  EXPECT_TRUE(CodeModel::GetPatternsArray(" \r\n\t ", ".").empty());
  EXPECT_TRUE(CodeModel::GetPatternsArray("abc", "a(").empty()); // invalid pattern
  EXPECT_EQ(CodeModel::GetPatternsArray("Ab ab AB", "ab"), (Strings{"Ab", "ab", "AB"}));
  // Greedy, but "." stops at CR, LF and CRLF alike.
  EXPECT_EQ(CodeModel::GetPatternsArray("x1 x2\rx3\nx4\r\nx5", "x.*"),
            (Strings{"x1 x2", "x3", "x4", "x5"}));
}

TEST(CodeModelPatterns, ElementIdsOfTheMarkup) {
  std::string markup = "<div id=\"main\"></div>\n"
                       "<div ID=\"Main\"></div>\n"
                       "<p id = \" box \"></p>\n"
                       "<p id='single'></p>\n"
                       "<p data-id=\"dataid\"></p>\n"
                       "<p id=\"a.b\"></p>\n"
                       "<p id=\"mixed'></p>\n"
                       "<p id=\"main\"></p>";
  EXPECT_EQ(CodeModel::ElementIds(markup), (Strings{"main", "Main", "box", "mixed'", "main"}));
  EXPECT_TRUE(CodeModel::ElementIds("   \n ").empty());
}

TEST(CodeModelPatterns, AnUnclosedQuoteDoesNotHideTheLaterIds) {
  // A value being typed: its run of letters and blanks never meets a quote.
  std::string typing = "<div id=\"";
  for (int i = 0; i < 5000; ++i)
    typing += "word and more ";
  std::string markup = typing + ">\n<p id=\"after\"></p>";
  EXPECT_EQ(CodeModel::ElementIds(markup), (Strings{"after"}));
  bool hit = true;
  CodeModel::GetPatternsArray(markup, CodeModel::kElementIdPattern, &hit);
  EXPECT_FALSE(hit);
  // The value's class repeated inside a repeat backtracks without end; the limit stops it.
  CodeModel::GetPatternsArray(markup, R"(\s(id)\s*=\s*[\'\"]([a-zA-Z0-9_\-\s]*)*[\'\"])", &hit);
  EXPECT_TRUE(hit);
}

TEST(CodeModelPatterns, APageOf500ElementsAndRealScriptsStayWithinTheLimit) {
  std::string page = "<ons-page id=\"pgHome\">\n";
  Strings ids{"pgHome"};
  for (int i = 0; i < 499; ++i) {
    ids.push_back("btn" + std::to_string(i));
    page += "  <ons-button id=\"" + ids.back() + "\" modifier=\"large\" title=\"t" +
            std::to_string(i) + "\">Go</ons-button>\n";
  }
  page += "</ons-page>\n";
  EXPECT_EQ(CodeModel::ElementIds(page), ids);
  EXPECT_EQ(
      CodeModel::TagByID(page, "btn498"),
      (Strings{"<ons-button id=\"btn498\" modifier=\"large\" title=\"t498\">Go</ons-button>"}));
  for (const char *file : {"jquery.js", "onsenui.js"}) {
    std::string script = Fixture(file);
    for (const char *pattern : {CodeModel::kElementIdPattern, "(f|F)unction..*.*\\{"}) {
      bool hit = true;
      CodeModel::GetPatternsArray(script, pattern, &hit);
      EXPECT_FALSE(hit) << file << " " << pattern;
    }
  }
  bool hit = true;
  EXPECT_EQ(CodeModel::GetPatternsArray(page, CodeModel::kElementIdPattern, &hit).size(), 500u);
  EXPECT_FALSE(hit);
}

TEST(CodeModelPatterns, TagOfAnId) {
  std::string markup = "<div class=\"x\"\n   id=\"b1\" title=\"go\">text</div>\n"
                       "<div\n id=\"late\"\n>late</div>\n"
                       "<p id=\"axb\">x</p>";
  EXPECT_EQ(CodeModel::TagByID(markup, "b1"),
            (Strings{"<div class=\"x\"\n   id=\"b1\" title=\"go\">text</div>"}));
  // The tag's ">" only on a line after the id: not found.
  EXPECT_TRUE(CodeModel::TagByID(markup, "late").empty());
  // Pattern characters of an id are taken literally.
  EXPECT_TRUE(CodeModel::TagByID(markup, "a.b").empty());
  EXPECT_EQ(CodeModel::TagByID("<i>\n<p id=\"two\">1</p>\n<b>x</b> <p ID=\"two\">2</p>", "two"),
            (Strings{"<p id=\"two\">1</p>", "<b>x</b> <p ID=\"two\">2</p>"}));
  EXPECT_EQ(CodeModel::TagByID("<div id=\"a\"><div id=\"b\"></div></div>", "B"),
            (Strings{"<div id=\"a\"><div id=\"b\"></div></div>"}));
}

// The element's own start tag and where its element ends, however the markup is laid out.
TEST(CodeModelPatterns, OwnTagOfAnElement) {
  struct Case {
    const char *markup, *id, *tag, *element; // element: "" when it has no end tag
  };
  const Case cases[] = {
      // Several elements on one line.
      {"<ons-page id=\"home\"><h1 id=\"title\">Hi</h1></ons-page>", "title", "<h1 id=\"title\">",
       "<h1 id=\"title\">Hi</h1>"},
      {"<ons-button id=\"b1\" modifier=\"large\">Button</ons-button><ons-page><h1 id=\"t\" "
       "class=\"x\">T</h1></ons-page>",
       "t", "<h1 id=\"t\" class=\"x\">", "<h1 id=\"t\" class=\"x\">T</h1>"},
      // Nested elements of one name: the outer one ends at its own end tag.
      {"<div id=\"a\"><div id=\"b\"><div>x</div></div></div>", "a", "<div id=\"a\">",
       "<div id=\"a\"><div id=\"b\"><div>x</div></div></div>"},
      {"<div id=\"a\"><div id=\"b\"><div>x</div></div></div>", "b", "<div id=\"b\">",
       "<div id=\"b\"><div>x</div></div>"},
      // The id in text, in a comment, in a script, in another attribute and as data-id.
      {"<p>Write id=\"go\" in a tag</p><!-- <b id=\"go\"> --><script>s = '<i id=\"go\">';"
       "</script><a title='id=\"go\"' data-id=\"go\">x</a><ons-button id=\"go\">Go</ons-button>",
       "go", "<ons-button id=\"go\">", "<ons-button id=\"go\">Go</ons-button>"},
      // Attributes across lines, in single quotes, with blanks around "=" and the value.
      {"<ons-page>\n<div\n class=\"x\"\n ID = ' late '\n>late</div>", "late",
       "<div\n class=\"x\"\n ID = ' late '\n>", "<div\n class=\"x\"\n ID = ' late '\n>late</div>"},
      // A ">" inside a value is not the tag's end; an element without an end tag.
      {"<input title=\"a>b\" id=\"name\"><br>", "name", "<input title=\"a>b\" id=\"name\">", ""},
      {"<img id=\"pic\" src=\"p.png\"/><img id=\"other\">", "pic",
       "<img id=\"pic\" src=\"p.png\"/>", ""},
      // A tag being typed runs to the text's end.
      {"<p id=\"a\">x</p><p id=\"b\" class=\"", "b", "<p id=\"b\" class=\"", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.markup);
    const std::string_view markup = c.markup;
    auto tag = CodeModel::ElementTag(markup, c.id);
    ASSERT_TRUE(tag);
    EXPECT_EQ(markup.substr(tag->Start, tag->End - tag->Start), c.tag);
    const size_t end = CodeModel::ElementEnd(markup, *tag);
    EXPECT_EQ(end == std::string::npos ? std::string_view()
                                       : markup.substr(tag->Start, end - tag->Start),
              c.element);
  }
  // An id that no element has; a longer id that begins with it; letter case counts in values.
  for (const char *id : {"none", "ti", "TITLE", ""})
    EXPECT_FALSE(CodeModel::ElementTag("<h1 id=\"title\">id=\"none\"</h1>", id)) << id;
}

TEST(CodeModelPatterns, RuleHeadOfAnId) {
  std::string css = "#mainmenu li {\n color: red;\n}\n#main {\n}\n";
  EXPECT_EQ(CodeModel::CSSByID(css, "main"), "#mainmenu li {");
  EXPECT_EQ(CodeModel::CSSByID("-#Go\n\n  {", "go"), "-#Go\n\n  {");
  EXPECT_EQ(CodeModel::CSSByID(css, "other"), "");
  EXPECT_EQ(CodeModel::CSSByID("#a.b {", "a.b"), "#a.b {");
  EXPECT_EQ(CodeModel::CSSByID("#axb {", "a.b"), "");
}

TEST(CodeModelFunctions, RowsOfEveryViewSorted) {
  ProjectViews views = ViewsWithScripts({
      {"home", "function zeta() {\nfunction alpha(x) {\nvar f = function(e) {\nfunction init()\n{\n"
               "function a() { return function b() {\r// this adds functionality {\r\n"
               "Function Build(a, b) {\nfunction {\nvar g = function (   ) {"},
      {"noscript", ""},
      {"about", "function alpha(x) {\n"},
  });
  EXPECT_EQ(CodeModel::AllFunctions(views),
            (Strings{"a()", "alpha(x)", "alpha(x)", "Build(a, b)", "zeta()", "", "ality"}));
  // Only the listed views count.
  views.lstViews.pop_back();
  EXPECT_EQ(CodeModel::AllFunctions(views).size(), 6u);
}

TEST(CodeModelFunctions, LineOfARow) {
  std::string text = "a\rb\r\nc\ninit();\nx\n\n\n\n\n\nfunction init() {";
  EXPECT_EQ(CodeModel::FunctionLine(text, "INIT()"), 3);
  EXPECT_EQ(CodeModel::FunctionLine(text, "absent"), -1);
  EXPECT_EQ(CodeModel::FunctionLine(text, ""), -1);
  // The element selection's caret: the last line naming the id.
  EXPECT_EQ(CodeModel::LineHolding("<p id=\"a\">\r\n<i data-ID=\"A\">\n<b>", "id=\"a\"", true), 1);
  EXPECT_EQ(CodeModel::LineHolding("x", "y", true), -1);
}

TEST(CodeModelFunctions, RealScriptsGiveEveryNamedFunctionLine) {
  for (const char *file : {"jquery.js", "onsenui.js"}) {
    SCOPED_TRACE(file);
    std::string script = Fixture(file);
    ASSERT_GT(script.size(), 100000u);
    // The same rows worked out line by line, without the pattern engine.
    Strings expected;
    for (const std::string &line : platform::Split(platform::ReplaceLineEndings(script), "\n")) {
      for (size_t kw = platform::FindCI(line, "function"); kw != std::string::npos;
           kw = platform::FindCI(line, "function", kw + 1)) {
        size_t brace = line.rfind('{');
        if (brace == std::string::npos || brace < kw + 9)
          continue;
        std::string row;
        if (CodeModel::FunctionRowText(line.substr(kw, brace + 1 - kw), row))
          expected.push_back(row);
        break;
      }
    }
    ProjectViews views = ViewsWithScripts({{"v", script}});
    Strings rows = CodeModel::AllFunctions(views);
    Strings sortedRows = rows, sortedExpected = expected;
    std::sort(sortedRows.begin(), sortedRows.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(sortedRows, sortedExpected);
    EXPECT_GT(rows.size(), 50u);
  }
  Strings jquery = CodeModel::AllFunctions(ViewsWithScripts({{"v", Fixture("jquery.js")}}));
  for (const char *name : {"isArrayLike( obj )", "DOMEval( code, node, doc )", "toType( obj )"})
    EXPECT_NE(std::find(jquery.begin(), jquery.end(), name), jquery.end()) << name;
}

TEST(CodeModelStubs, ScriptAndCSSStubs) {
  EXPECT_EQ(CodeModel::ScriptStub("btnGo"), "\n\nfunction btnGo_FUNCTIONNAME() {\n\n\t\n}");
  EXPECT_EQ(CodeModel::CSSStub("btnGo"), "\n\n#btnGo {\n\t\n}");
  EXPECT_EQ(CodeModel::CSSStub("PGabout"),
            "\n\n#PGabout {\n\t\n}\n\n#PGabout .page__background {\n\t\n}");
  EXPECT_EQ(CodeModel::CSSStub("p"), "\n\n#p {\n\t\n}");
}

} // namespace

namespace {

TEST(CodeModelMarking, SelectorStringsCannotLeaveTheirString) {
  EXPECT_EQ(CodeModel::SelectorStringForId("btnGo"), "#btnGo");
  EXPECT_EQ(CodeModel::SelectorStringForId("my box"), "#my\\\\ box");
  EXPECT_EQ(CodeModel::SelectorStringForId("x'"), "#x\\\\\\'");
  EXPECT_EQ(CodeModel::SelectorStringForId("1a"), "#\\\\31 a");
  EXPECT_EQ(CodeModel::SelectorStringForId(""), "#");
  EXPECT_EQ(CodeModel::SelectorStringForId("a');alert(1);('"),
            "#a\\\\\\'\\\\)\\\\;alert\\\\(1\\\\)\\\\;\\\\(\\\\\\'");
}

} // namespace
