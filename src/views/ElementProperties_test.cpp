/*
 * Checks the way from tag text to property rows and back to text. The first test pins how
 * attribute runs split into pairs, including values that come out shortened or empty. The second
 * feeds one object a tag, a definition and a blank value in turn, so its expectations depend on
 * that order. The last applies each returned edit to a copy of the markup and compares the whole
 * result.
 */
#include "views/ElementProperties.h"

#include <gtest/gtest.h>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(ElementAttributes, PairsOfTheAttributeRun) {
  struct Case {
    const char *tag;
    Pairs expected;
  } cases[] = {
      {R"(<button id="b1" title="go" data-role="page">)",
       {{"id", "b1"}, {"title", "go"}, {"data-role", "page"}}},
      {R"(<div class="a b" id="x">)", {{"class", ""}, {"id", "x"}}},
      {R"(<a href="page.html?a=1">)", {{"href", "page.html?"}}},
      {R"(<p data-x='q' title="t">)", {{"data-x", "q"}, {"title", "t"}}},
      {R"(<input size=50 title="t" max=9>)", {{"size", ""}, {"title", "t"}}},
      {R"(<p id="">)", {}},
      {"<p>", {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ElementProperties::AttributePairs(c.tag), c.expected) << c.tag;
}

TEST(ElementAttributes, RowsFromTheTagThenTheDefinition) {
  ElementProperties p;
  // The second tag's id must not show up, since AddAttributes reads just the first entry.
  p.AddAttributes({R"(<ons-button id="b1" modifier="large" id="b2">)", R"(<p id="other">)"});
  ASSERT_EQ(p.Rows.size(), 2u);
  EXPECT_EQ(p.Rows[0].Value, "b2"); // the same attribute twice: one row, the later value
  // Mixes LF and CRLF, gives color a third field that is ignored, and puts the ripple block after
  // a second "---", outside the part that is read.
  p.AddDefinition(
      "modifier|options\r\nripple|boolean\ncolor|options|extra\n---\n"
      "<<<modifier\nlarge\nquiet\n>>>\n<<<color\r\nred\r\n>>>\n---\n<<<ripple\nno\n>>>");
  // Two rows from the tag plus ripple and color; modifier joins its existing row and keeps the
  // value large.
  ASSERT_EQ(p.Rows.size(), 4u);
  EXPECT_EQ(p.Rows[1].Name, "modifier");
  EXPECT_EQ(p.Rows[1].Value, "large");
  EXPECT_TRUE(p.Rows[1].Options);
  EXPECT_EQ(p.Rows[1].AllowedValues, "large\rquiet");
  EXPECT_EQ(p.Rows[2].Name, "ripple");
  EXPECT_FALSE(p.Rows[2].Options);
  EXPECT_EQ(p.Rows[3].AllowedValues, "red");
  EXPECT_EQ(p.AlteredPropertyIDX, 3);
  // An empty value never blanks a row; a new one replaces it.
  p.AddtoProperties("ID", "  ");
  EXPECT_EQ(p.Rows[0].Value, "b2");
  // The blank value still moves the index from 3 to the matched row 0, with ID matching id.
  EXPECT_EQ(p.AlteredPropertyIDX, 0);
}

// Splices the edit into a copy of text, and returns a marker that no expected markup equals when
// no edit is given.
std::string Apply(const std::string &text, size_t tagStart, const char *name, const char *value) {
  auto edit = ElementProperties::AttributeEdit(text, tagStart, name, value);
  if (!edit)
    return "<unchanged>";
  std::string out = text;
  out.replace(edit->Start, edit->Length, edit->Text);
  return out;
}

TEST(ElementAttributes, WritingAValueBack) {
  std::string page = "<div id=\"top\">\n<p data-id=\"b1\" class='a b' id=\"b1\" size=5/>\n</div>";
  // One past the "<", as AttributeEdit requires: the "<" is at 15, so p is 16.
  size_t p = page.find("<p") + 1;
  EXPECT_EQ(Apply(page, p, "id", "b2"),
            "<div id=\"top\">\n<p data-id=\"b1\" class='a b' id=\"b2\" size=5/>\n</div>");
  EXPECT_EQ(Apply(page, p, "class", "c"),
            "<div id=\"top\">\n<p data-id=\"b1\" class=\"c\" id=\"b1\" size=5/>\n</div>");
  // The name is found whatever its letter case but written as passed, and the unquoted 5 gains
  // quotes while "/>" stays.
  EXPECT_EQ(Apply(page, p, "SIZE", "6"),
            "<div id=\"top\">\n<p data-id=\"b1\" class='a b' id=\"b1\" SIZE=\"6\"/>\n</div>");
  // A property the tag lacks goes into this tag, never into the next element's attribute.
  EXPECT_EQ(
      Apply(page, 1, "title", "t"),
      "<div id=\"top\" title=\"t\">\n<p data-id=\"b1\" class='a b' id=\"b1\" size=5/>\n</div>");
  EXPECT_EQ(Apply(page, p, "modifier", "m"),
            "<div id=\"top\">\n<p data-id=\"b1\" class='a b' id=\"b1\" size=5 modifier=\"m\"/>\n"
            "</div>");
  // A value that holds the name and "=" is not the attribute.
  EXPECT_EQ(Apply("<p title=\"id=x\" id=\"a\">", 1, "id", "b"), "<p title=\"id=x\" id=\"b\">");
  EXPECT_EQ(Apply("<p title='id=x'>", 1, "id", "b"), "<p title='id=x' id=\"b\">");
  // No tag found (position 0), or a position that is not just after a "<".
  EXPECT_EQ(Apply(page, 0, "id", "x"), "<unchanged>");
  // Offset 3 follows the "i" of div, so the check for "<" fails; the next case has no ">" to end
  // its tag.
  EXPECT_EQ(Apply(page, 3, "id", "x"), "<unchanged>");
  EXPECT_EQ(Apply("<p id=\"a\"", 1, "id", "x"), "<unchanged>");
}

} // namespace
