/*
 * Fixes the exact text and caret that each toolbar button yields for a given part and selection.
 * The table runs through ForButton, so it covers the list, wrap and unwrap paths behind it as well
 * as the fixed snippets. Separate tests cover the caret marker and the device-ready template,
 * where line ends and letter case matter.
 */
#include "codepane/Snippets.h"

#include <gtest/gtest.h>

namespace {

using Snippets::Button;
using Snippets::Insert;

// The expected value has two levels: std::nullopt means the button does nothing, while an Insert
// whose caret is std::nullopt replaces the selection and leaves the caret after the text.
struct Case {
  const char *name;
  Button button;
  const char *part, *selected;
  std::optional<Insert> expected;
};

// Carets can be checked by counting what stands before the marker: "<center>" has 8 characters and
// the line feed makes 9. The empty script comment has no caret because that button has no snippet
// for an empty selection; its 4 and 6 blanks simply meet.
TEST(Snippets, ButtonsByPartAndSelection) {
  const Case cases[] = {
      {"link replaces the word, caret in href", Button::Link, "_Code", "word",
       Insert{"<a id=\"NoName\" href=\"\">Link Caption</a>", 21}},
      {"image, no blank before />", Button::Image, "_Code", "",
       Insert{"<img id=\"UnNamed\" src=\"\"/>", 23}},
      {"rule", Button::HorizontalRule, "_Code", "", Insert{"<hr>", 4}},
      {"rule in the script part does nothing", Button::HorizontalRule, "_Scripts", "",
       std::nullopt},
      {"break", Button::Break, "_Code", "", Insert{"<br> ", 5}},
      {"space", Button::NBSP, "_CSS", "", std::nullopt},
      {"bullet list of two lines", Button::BulletList, "_Code", "a\nb",
       Insert{"<ul>\n\t<li>a</li>\n\t<li>b</li>\n</ul>", std::nullopt}},
      {"numbered list of CR LF lines", Button::EnumeratedList, "_Code", "a\r\nb",
       Insert{"<ol>\n\t<li>a</li>\n\t<li>b</li>\n</ol>", std::nullopt}},
      {"a list ending with a line end has an empty item", Button::EnumeratedList, "_Code", "a\n",
       Insert{"<ol>\n\t<li>a</li>\n\t<li></li>\n</ol>", std::nullopt}},
      {"blanks only give the content block", Button::BulletList, "_Code", " \t\n",
       Insert{"<ul>\n\t<li>List Content</li>\n</ul>", std::nullopt}},
      {"an asterisk in a list stays text", Button::BulletList, "_Code", "a*b",
       Insert{"<ul>\n\t<li>a*b</li>\n</ul>", std::nullopt}},
      {"paragraph wraps", Button::Paragraph, "_Code", "x", Insert{"<p>\nx\n</p>", std::nullopt}},
      {"paragraph unwraps", Button::Paragraph, "_Code", "<p>\nx\n</p>",
       Insert{"\nx\n", std::nullopt}},
      {"upper-case marks unwrap", Button::Paragraph, "_Code", "<P>x</P>",
       Insert{"x", std::nullopt}},
      {"opening mark without the closing one: nothing", Button::Paragraph, "_Code", "<p>x",
       std::nullopt},
      {"empty paragraph, caret on the middle line", Button::Paragraph, "_Code", "",
       Insert{"<p>\n\n</p>", 4}},
      {"script tag wraps", Button::ScriptInsert, "_Code", "f()",
       Insert{"<script>\nf()\n</script>", std::nullopt}},
      {"center, empty", Button::InsertCenter, "_Code", "", Insert{"<center>\n\n</center>", 9}},
      {"markup comment, empty: caret between the blanks", Button::Comments, "_Code", "",
       Insert{"<!--  -->", 5}},
      {"markup comment wraps", Button::Comments, "_Code", "x",
       Insert{"<!--    x      -->", std::nullopt}},
      {"markup comment unwraps", Button::Comments, "_Code", "<!--    x      -->",
       Insert{"    x      ", std::nullopt}},
      {"script comment, empty", Button::Comments, "_Scripts", "",
       Insert{"/*          */", std::nullopt}},
      {"CSS: a closing mark alone is wrapped", Button::Comments, "_CSS", "a */",
       Insert{"/*    a */      */", std::nullopt}},
      {"no part: comments do nothing", Button::Comments, "", "x", std::nullopt},
  };
  // The name tells which row failed, as the compared values alone may look alike.
  for (const auto &c : cases)
    EXPECT_EQ(Snippets::ForButton(c.button, c.part, c.selected), c.expected) << c.name;
}

TEST(Snippets, CaretMarker) {
  // The first marker marks the caret, a second one is text; the caret counts characters.
  EXPECT_EQ(Snippets::CustomCode("a*b*c"), (Insert{"ab*c", 1}));
  EXPECT_EQ(Snippets::CustomCode("ab"), (Insert{"ab", std::nullopt}));
  // The letter takes two bytes in UTF-8, so a byte offset would give 2 here instead of 1.
  EXPECT_EQ(Snippets::CustomCode("é*"), (Insert{"é", 1}));
}

TEST(Snippets, DeviceReadyTemplate) {
  // The length catches a lost carriage return or tab, which would be hard to see in the text
  // itself.
  EXPECT_EQ(Snippets::kDeviceReadyTemplate.size(), 199u);
  EXPECT_TRUE(Snippets::kDeviceReadyTemplate.starts_with("\r\nvar isPWA = true;\r\n"));
  EXPECT_EQ(Snippets::WithDeviceReadyTemplate("_Code", "x"), std::nullopt);
  const auto text = Snippets::WithDeviceReadyTemplate("_Scripts", "old();");
  // Stops the test before an empty optional is dereferenced below.
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, std::string(Snippets::kDeviceReadyTemplate) + "\n\nold();");
  // Text that already went through the button turns the button off, so the template is not added
  // twice.
  EXPECT_FALSE(Snippets::DeviceReadyTemplateAllowed(*text));
  EXPECT_TRUE(Snippets::DeviceReadyTemplateAllowed("old();"));
  EXPECT_FALSE(Snippets::DeviceReadyTemplateAllowed("FUNCTION ONDEVICEREADY() {"));
}

} // namespace
