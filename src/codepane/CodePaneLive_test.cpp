#include "codepane/CodePaneLive.h"

#include <gtest/gtest.h>

#include "editor/assist/PrefixTrie.h"
#include "platform/core/Text.h"

namespace {

using namespace CodePaneLive;

TEST(CodePaneLive, AssetsAreInlinedByExtension) {
  EXPECT_EQ(InlineAsset({"logo.png", "PNG"}), "data:image/png;base64,UE5H");
  EXPECT_EQ(InlineAsset({"photo.JPG", "x"}), "data:image/jpg;base64,eA==");
  EXPECT_EQ(InlineAsset({"doc.pdf", "x"}), "data:application/pdf;base64,eA==");
  EXPECT_EQ(InlineAsset({"readme", "plain <b>"}), "plain <b>");
  EXPECT_EQ(InlineAsset({"a.svg", "<svg a=\"1\">\r\n</svg>"}),
            "data:image/svg+xml,%3Csvg%20a%3D%221%22%3E%20%3C%2Fsvg%3E");

  // Both references and the one inside a longer path change; another folder's does not.
  const std::string markup =
      PreviewMarkup("<img src=\"assets/logo.png\">\n\n<img src=\"img/logo.png\"> "
                    "<img src=\"myassets/logo.png\"><img src=\"ASSETS/logo.png\">",
                    {{"logo.png", "PNG"}}, "", "");
  EXPECT_EQ(markup,
            "<img src=\"data:image/png;base64,UE5H\"><img src=\"img/logo.png\"> "
            "<img src=\"mydata:image/png;base64,UE5H\"><img src=\"data:image/png;base64,UE5H\">");
}

TEST(CodePaneLive, PlaceholdersAndTheBodyScript) {
  EXPECT_EQ(FillPlaceholders("<!--AppName--> <!-- appname --> <!-- AppVersion --> <!--ForceiOS-->",
                             "Shop", "1.2"),
            "Shop Shop 1.2 <script>ons.platform.select('ios');</script>");
  EXPECT_EQ(PreviewMarkup("<p>\n  a  b\n</p>", {}, "", ""), "<p>ab</p>");
  // The markup is a JSON string: quotes and backslashes cannot end it.
  EXPECT_EQ(BodyScript("<p title='it\"s'>\\</p>"),
            "$('body').html(\"<p title='it\\\"s'>\\\\</p>\");");
}

TEST(CodePaneLive, WordTree) {
  const std::string words = ViewWords({"<div id=\"main\">x</div>", "Alert alert(1) a+b"});
  EXPECT_EQ(words, "<div,id,main,>x</div>,Alert,1,a,b");
  auto tree = BuildWordTree({"main", "btnGo"}, {"doThing"}, words);
  std::string common;
  EXPECT_EQ(tree->wordsForPrefix("btn", common), std::vector<std::string>{"btnGo"});
  EXPECT_EQ(tree->wordsForPrefix("doT", common), std::vector<std::string>{"doThing"});
  // "alert(" is built in and "Alert" came from a view: two entries (the tree keeps the first
  // spelling of their shared part).
  const auto al = tree->wordsForPrefix("ale", common);
  EXPECT_EQ(al.size(), 2u);
  EXPECT_NE(std::find(al.begin(), al.end(), "alert("), al.end());
  EXPECT_TRUE(
      std::any_of(al.begin(), al.end(), [](auto &w) { return platform::EqualsCI(w, "Alert"); }));
  EXPECT_EQ(platform::Split(std::string(kBuiltinWords), ",").size(), 418u);
}

} // namespace
