// Names and rows the code dialogs accept before anything reaches a file or a command line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dialogs/model/ClipNames.h"
#include "dialogs/model/ElementNames.h"
#include "dialogs/model/PluginRows.h"

namespace {

// Only the exact names "." and ".." are refused, so "..x" and "x.." pass. Trimming comes first,
// which makes " x " good and " .. " bad.
TEST(ClipNames, AcceptOnlyOneFolderLevelNames) {
  for (std::string ok : {"New", " x ", "a.b", "my clip", "..x", "x.."})
    EXPECT_TRUE(IsValidClipPart(ok)) << ok;
  // The list holds std::string so that the last entry can carry its NUL with an explicit length of
  // 3. As a plain literal it would end at "a", which is a valid name.
  for (std::string bad : std::vector<std::string>{"", "   ", ".", " .. ", "../x", "a/b", "/",
                                                  "a\nb", "a\rb", std::string("a\0b", 3)})
    EXPECT_FALSE(IsValidClipPart(bad)) << bad;
}

// Only ".txt" counts as an ending that is already there: "x.TXT" keeps its case, while "b.md"
// becomes "b.md.txt".
TEST(ClipNames, TxtIsAddedOnlyWhenMissing) {
  EXPECT_EQ(ClipFileName(" x "), "x.txt");
  EXPECT_EQ(ClipFileName("x.txt"), "x.txt");
  EXPECT_EQ(ClipFileName("x.TXT"), "x.TXT");
  EXPECT_EQ(ClipFileName("b.md"), "b.md.txt");
}

// Names are compared with those in use without regard to case, so "BTN1" and "title" clash with
// the list below. " btn3 " passes because the blanks around it are trimmed, whereas the one inside
// "a b" is refused.
TEST(ElementNames, LetterThenLettersDigitsUnderscoreOrDashAndUnused) {
  const std::vector<std::string> used = {"btn1", "Title"};
  for (std::string ok : {"btn2", " btn3 ", "a", "a-b_c9", "Z"})
    EXPECT_TRUE(IsUsableElementName(ok, used)) << ok;
  for (std::string bad : {"", " ", "1a", "_a", "-a", "a b", "a.b", "a\"b", "é", "BTN1", "title"})
    EXPECT_FALSE(IsUsableElementName(bad, used)) << bad;
}

// A value with a blank needs quotes: A="x y" is accepted here, while A=x y is among the refused
// rows. A tab may part words just as a blank does.
TEST(PluginRows, AcceptPackagesAddressesAndOptions) {
  for (std::string ok : {"cordova-plugin-camera", " cordova-plugin-camera ", "@scope/p@1.2.3",
                         "p@^1.0", "p --variable A=\"x y\"", "p --save B=x.y:1/2@3%4+5,6-_",
                         "https://github.com/a/b.git#v1.0", "cordova.plugins.diagnostic", "p\t--x"})
    EXPECT_TRUE(IsValidPluginRow(ok)) << ok;
  // The refused rows fall into a few groups: shell characters, even inside quotes; line ends; an
  // option where the plugin should stand; addresses that are not https or name no host; and
  // incomplete scopes, versions, options or quotes.
  for (std::string bad : {"",
                          "   ",
                          "x;touch pwned",
                          "$(id)",
                          "`id`",
                          "p\nq",
                          "p\r--x",
                          "-p",
                          "--save",
                          "http://example.com/p",
                          "https://",
                          "https://a/b?c&d",
                          "@scope",
                          "@/p",
                          "p@",
                          "p A=\"x",
                          "p A=\"$HOME\"",
                          "p A=\"a\\\"b\"",
                          "p A=\"`id`\"",
                          "p A=x;y",
                          "p A=x y",
                          "p 1A=x",
                          "p =x",
                          "p ---",
                          "p -x",
                          "p > f",
                          "p | q",
                          "\"p\"",
                          "p A=\"x\"y"})
    EXPECT_FALSE(IsValidPluginRow(bad)) << bad;
}

// The count guards the test itself. If the list cannot be opened, the loop body never runs and no
// row fails, but 0 is not 293. Adding or removing a row in the list means changing the number too.
TEST(PluginRows, EveryBuiltInRowIsAccepted) {
  std::ifstream in(ZS_SOURCE_DIR "/src/dialogs/model/testdata/available-plugins.txt");
  std::string row;
  int rows = 0;
  while (std::getline(in, row)) {
    ++rows;
    EXPECT_TRUE(IsValidPluginRow(row)) << row;
  }
  EXPECT_EQ(rows, 293);
}

// Only the first word decides, and it must match in full. Options after it are ignored on both
// sides, so " p" matches "p --save", but a longer name that starts with a listed one does not
// match.
TEST(PluginRows, ListedComparesThePluginWordIgnoringCase) {
  const std::vector<std::string> rows = {"cordova-plugin-camera", "p --save"};
  EXPECT_TRUE(PluginListed("Cordova-Plugin-Camera --save", rows));
  EXPECT_TRUE(PluginListed(" p", rows));
  EXPECT_FALSE(PluginListed("cordova-plugin-camera-roll", rows));
  EXPECT_EQ(PluginOfRow("  p  --x "), "p");
}

// A quoted value stays one argument without its quotes, the double blank adds no empty argument,
// and $x is passed on as written. An open quote or a line end gives no list at all, rather than a
// partial one.
TEST(PluginRows, ArgumentsDropQuotesAndExpandNothing) {
  EXPECT_EQ(PluginRowArguments("p --variable A=\"x y\"  B=$x"),
            (std::vector<std::string>{"p", "--variable", "A=x y", "B=$x"}));
  EXPECT_FALSE(PluginRowArguments("p A=\"x").has_value());
  EXPECT_FALSE(PluginRowArguments("p\nrm").has_value());
}

} // namespace
