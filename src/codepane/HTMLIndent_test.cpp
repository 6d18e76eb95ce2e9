/*
 * Pins the exact output of FixIndention, tabs and line feeds included, with a table of small
 * inputs and one whole page. The table also fixes results that follow from working line by line
 * without a parser, such as a comparison that indents the line below it. A change to the tag tests
 * or to the search for the closing line shows up here as a changed string.
 */
#include "codepane/HTMLIndent.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char *name, *in, *out;
};

// Two rows worth tracing: for "<li>word" the name is the line less its first and last character,
// "li>wor", so "</li>" never matches. With nested divs both openings stop at the first "</div>",
// which leaves "b" without a tab.
TEST(HTMLIndent, ReindentsLineByLine) {
  const Case cases[] = {
      {"empty", "", ""},
      {"blank lines keep their count", "  \n\t\n", "\n\n"},
      {"nested blocks, old indentation dropped", "<div>\n    <p>\n\t\ttext\n  </p>\n</div>",
       "<div>\n\t<p>\n\t\ttext\n\t</p>\n</div>"},
      {"CR LF and CR become LF", "<div>\r\nx\r</div>", "<div>\n\tx\n</div>"},
      {"a one-line element opens nothing", "<p>a</p>\nb", "<p>a</p>\nb"},
      {"two start tags on a line open nothing", "<b><i>\nx", "<b><i>\nx"},
      {"an unclosed tag indents to the end", "<br>\na\nb", "<br>\n\ta\n\tb"},
      {"self-closing tags open nothing", "<br/>\na", "<br/>\na"},
      {"doctype opens a block no line closes", "<!DOCTYPE html>\n<html>\n</html>",
       "<!DOCTYPE html>\n\t<html>\n\t</html>"},
      {"attributes: the name ends at the blank", "<li class=\"a\">\nx\n</li>\ny",
       "<li class=\"a\">\n\tx\n</li>\ny"},
      {"a start tag glued to text never closes", "<li>word\n</li>\ny", "<li>word\n\t</li>\n\ty"},
      {"closing tag found without regard to case", "<div>\nx\n</DIV>\ny", "<div>\n\tx\n</DIV>\ny"},
      {"nested same names end at the inner close", "<div>\n<div>\na\n</div>\nb\n</div>",
       "<div>\n\t<div>\n\t\ta\n</div>\nb\n</div>"},
      {"one-line comment and instruction open nothing", "<!-- c -->\n<?php x ?>\na",
       "<!-- c -->\n<?php x ?>\na"},
      {"a comparison counts as an opening line", "if a < b > c\nd", "if a < b > c\n\td"},
      {"blank lines inside a block get its tabs", "<div>\n\n</div>", "<div>\n\t\n</div>"},
      {"a trailing line end keeps the open blocks' tabs", "<div>\n", "<div>\n\t"},
      {"a closing tag that closes nothing changes nothing", "</p>\nx", "</p>\nx"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(HTMLIndent::FixIndention(c.in), c.out) << c.name;
}

TEST(HTMLIndent, FixturePage) {
  // The title and the list items hold two tags on a line, so they receive tabs but open nothing.
  const char *page = "<html>\n<head>\n<title>T</title>\n</head>\n<body>\n<div id=\"main\">\n"
                     "<ul>\n<li>One</li>\n<li>Two</li>\n</ul>\n</div>\n</body>\n</html>\n";
  const char *expected = "<html>\n\t<head>\n\t\t<title>T</title>\n\t</head>\n\t<body>\n"
                         "\t\t<div id=\"main\">\n\t\t\t<ul>\n\t\t\t\t<li>One</li>\n"
                         "\t\t\t\t<li>Two</li>\n\t\t\t</ul>\n\t\t</div>\n\t</body>\n</html>\n";
  // The final line feed leaves an empty last line below "</html>", which gets no tab.
  EXPECT_EQ(HTMLIndent::FixIndention(page), expected);
  // Running it again changes nothing.
  EXPECT_EQ(HTMLIndent::FixIndention(expected), expected);
}

} // namespace
