/*
 * Checks the text helpers behind the resources: reading and writing colours, building data
 * addresses and preview pages for assets, and filling a control's definition, script and CSS into
 * a project. Nearly all of them turn given strings into strings and need no files; only the last
 * test builds a DataFolder, to read control folders from disk.
 */
#include <gtest/gtest.h>

#include "platform/core/Encoding.h"
#include "resources/AssetAddress.h"
#include "resources/ColorText.h"
#include "resources/ControlInsertion.h"
#include "resources/ResourcesFixture.h"

using namespace resources;

namespace {

TEST(ColorText, ReadsSixOrEightHexDigitsInEitherCaseAndNothingElse) {
  struct Case {
    const char *text;
    bool ok;
    // Compared only when ok is true; rows for refused texts hold zeros as filler.
    int r, g, b, a;
  } cases[] = {{"#FF8000", true, 255, 128, 0, 0}, {"#ff800080", true, 255, 128, 0, 128},
               {"#0000fF", true, 0, 0, 255, 0},   {"#zz", false, 0, 0, 0, 0},
               {"#FF80", false, 0, 0, 0, 0},      {"FF8000", false, 0, 0, 0, 0},
               {"#GG8000", false, 0, 0, 0, 0},    {"", false, 0, 0, 0, 0}};
  for (const auto &c : cases) {
    auto color = ParseColorText(c.text);
    // Must be an ASSERT: after a mismatch the lines below would read from an empty optional.
    ASSERT_EQ(color.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(color->Red, c.r) << c.text;
      EXPECT_EQ(color->Green, c.g) << c.text;
      EXPECT_EQ(color->Blue, c.b) << c.text;
      EXPECT_EQ(color->Alpha, c.a) << c.text;
    }
  }
  EXPECT_EQ(FormatColorText(255, 128, 10), "#FF800A");
  // Channels out of range are clamped: 300 becomes FF and -1 becomes 00.
  EXPECT_EQ(FormatColorText(300, -1, 0), "#FF0000");
}

TEST(ColorText, DecimalFieldsCountNoNumberAsZeroAndCapAt255) {
  EXPECT_EQ(DecimalChannel(""), 0);
  EXPECT_EQ(DecimalChannel("   "), 0);
  EXPECT_EQ(DecimalChannel("12"), 12);
  EXPECT_EQ(DecimalChannel("300"), 255);
  EXPECT_EQ(CSSColor("12", "0", "255"), "rgb(12, 0, 255)");
}

TEST(AssetAddress, DataAddressesFollowTheTypeIgnoringCase) {
  // The length is given because the bytes contain a zero, at which a plain C string would end
  // after four.
  const std::string bytes("\x89PNG\0\x01", 6);
  EXPECT_EQ(AssetDataAddress("a.JPG", bytes),
            "data:image/jpg;base64," + platform::EncodeBase64(bytes));
  // A name without a dot counts as the type itself.
  EXPECT_EQ(AssetDataAddress("png", bytes),
            "data:image/png;base64," + platform::EncodeBase64(bytes));
  EXPECT_EQ(AssetDataAddress("x.jpeg", "a"), "data:image/jpeg;base64,YQ==");
  EXPECT_EQ(AssetDataAddress("a.txt", "a"), "");
  EXPECT_TRUE(IsPreviewedType(AssetType("logo.Gif")));
  EXPECT_FALSE(IsPreviewedType(AssetType("a.txt")));

  const std::string svg = "<svg a=\"1\">\r\n<g/>\r<g/>\n</svg>";
  const std::string address = AssetDataAddress("p.svg", svg);
  ASSERT_EQ(address.rfind("data:image/svg+xml,", 0), 0u);
  // 19 is the length of the prefix checked above, so only the encoded part is left.
  const std::string encoded = address.substr(19);
  EXPECT_EQ(encoded.find_first_of("\"<> \r\n"), std::string::npos);
  // Each line end becomes one blank, CR LF too, which must not give two.
  EXPECT_EQ(platform::DecodeURLComponent(encoded), "<svg a=\"1\"> <g/> <g/> </svg>");

  const std::string page = AssetPreviewPage("a.png", "a");
  EXPECT_NE(page.find("<img src=\"data:image/png;base64,YQ==\" style="), std::string::npos);
}

TEST(AssetAddress, DownloadedNamesAreTheTextAfterTheLastSlash) {
  EXPECT_EQ(AssetNameFromAddress("https://h/p/logo.png?x=1"), "logo.png?x=1");
  EXPECT_EQ(AssetNameFromAddress("https://h/p/"), "");
  EXPECT_EQ(AssetNameFromAddress("noslash"), "noslash");
}

TEST(ControlInsertion, PlaceholdersAreFilledIgnoringCaseLongestPropertyFirst) {
  EXPECT_FALSE(DefinitionNeedsName("<button>Go</button>"));
  EXPECT_TRUE(DefinitionNeedsName("<i id=$NaMe>"));
  // Were "text" filled first, "$textcolor" would turn into "Hellocolor"; the shorter name is
  // listed first to show that the list's order does not decide.
  EXPECT_EQ(FillDefinition("<div id=\"$NAME\" data-c=\"$textcolor\">$Text</div>", "card1",
                           {{"text", "Hello"}, {"textcolor", "red"}}),
            "<div id=\"card1\" data-c=\"red\">Hello</div>");
}

TEST(ControlInsertion, ScriptAlwaysGrowsAndCSSSectionIsAddedOnce) {
  EXPECT_EQ(AppendScript(std::nullopt, "a();"), "\na();");
  EXPECT_EQ(AppendScript(std::string("x"), "a();"), "x\na();");

  const std::string css = "/*--<<cards>>--*/\n.card{}";
  EXPECT_EQ(CSSSectionMarker(css), "/*--<<cards>>--*/");
  EXPECT_EQ(CSSSectionMarker("a/*--<<one/*--<<two>>--*/"), "/*--<<one>>--*/");
  EXPECT_EQ(CSSSectionMarker(".x{}"), "/*--<<>>--*/");
  EXPECT_EQ(MergeCSS(std::nullopt, css), css);
  const std::string once = MergeCSS(std::string("body{}"), css);
  EXPECT_EQ(once, "body{}\n" + css);
  // Merging the same section again changes nothing, because its marker is already there.
  EXPECT_EQ(MergeCSS(once, css), once);
  // A CSS without a marker is added until a nameless marker is in the part.
  EXPECT_EQ(MergeCSS(std::string("b{}"), ""), "b{}\n");
  EXPECT_EQ(MergeCSS(std::string("/*--<<>>--*/"), ""), "/*--<<>>--*/");
}

TEST(ControlInsertion, ControlFolderFilesReadAsEmptyWhenMissing) {
  resources_testing::DataFolder data;
  auto card = ReadControlFolder(data.Controls(), "card");
  EXPECT_EQ(card.Script, "init('$name');");
  ASSERT_EQ(card.Assets.size(), 2u);
  // The fixture writes "b.txt" before "a.txt", so this shows name order, not order of creation.
  EXPECT_EQ(card.Assets[0].Name(), "a.txt");
  auto button = ReadControlFolder(data.Controls(), "Button");
  EXPECT_EQ(button.Script, "");
  EXPECT_EQ(button.CSS, "");
  EXPECT_TRUE(button.Assets.empty());
  EXPECT_TRUE(ReadControlFolder(data.Controls(), "../x").Assets.empty());
}

} // namespace
