/*
 * Checks how an asset's name decides its inlined form, and the exact page built for a selected
 * view and for none.
 */
#include "generate/AppPageBuilder.h"

#include <gtest/gtest.h>

#include "generate/AppTemplates.h"
#include "generate/GenerateTestSupport.h"
#include "platform/core/Encoding.h"

namespace {

// The ending is matched without regard to case. One byte, as in "J", ends in two padding signs,
// while three bytes need none. In the SVG each line break, "\\r\\n" or "\\n", becomes a single
// %20, and names of no listed kind give their bytes unchanged.
TEST(AppPageBuilder, AssetsBecomeDataByTheirKind) {
  struct Case {
    const char *name, *bytes, *expected;
  } cases[] = {
      {"logo.png", "PNG", "data:image/png;base64,UE5H"},
      {"logo.PNG", "PNG", "data:image/png;base64,UE5H"},
      {"a.jpg", "J", "data:image/jpg;base64,Sg=="},
      {"a.JPEG", "J", "data:image/jpeg;base64,Sg=="},
      {"a.gif", "", "data:image/gif;base64,"},
      {"doc.pdf", "%PDF", "data:application/pdf;base64,JVBERg=="},
      {"pic.svg", "<svg a=\"1\">\r\n<g/>\n</svg>",
       "data:image/svg+xml,%3Csvg%20a%3D%221%22%3E%20%3Cg%2F%3E%20%3C%2Fsvg%3E"},
      {"notes", "raw text", "raw text"},
      {"app.js", "alert(1)", "alert(1)"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(InlinedAsset(c.name, c.bytes), c.expected) << c.name;
}

TEST(AppPageBuilder, BuildsTheSelectedViewAlone) {
  gentest::FixtureProject project;
  auto &s = project.Settings;
  // "assets/a.png" is also the start of "assets/a.png.txt", so the first asset rewrites both
  // references and leaves ".txt" behind; the second then finds nothing.
  project.Assets = {{"a.png", "A", nullptr}, {"a.png.txt", "never found", nullptr}};
  project.Views.UserViews["About_Code"] =
      "<img src=\"assets/A.PNG\"><a href=\"assets/a.png.txt\"><!--AppName--></a>";
  // An empty script is stored on purpose, to show that its element still appears.
  project.Views.UserViews["About_Scripts"] = "";
  project.Views.UserViews["About_CSS"] = "x { background: url(assets/a.png); }";
  project.Views.SetSelectedIndex(1);
  const std::string page = BuildAppPage(s, project.Sources, project.Views, true);
  const std::string expectedBody =
      "</head><body><img src=\"data:image/png;base64,QQ==\"><a "
      "href=\"data:image/png;base64,QQ==.txt\">Fixture App</a><script></script></body>\r</html>";
  // Matching the end of the page also fixes the hook's place, directly before the head closes.
  EXPECT_TRUE(page.ends_with(AppTemplates::ConsoleHookBlock() + expectedBody)) << page;
  // The view's CSS keeps its reference; the libraries and the title fill the template.
  EXPECT_NE(page.find("\n<style>x { background: url(assets/a.png); }</style>\n"),
            std::string::npos);
  EXPECT_NE(page.find("<title>Fixture Title</title>"), std::string::npos);
  EXPECT_NE(page.find(project.Sources.Libraries[1]), std::string::npos);
  EXPECT_EQ(page.find("manifest"), std::string::npos);

  // No view selected: head, no hook when not asked, empty body, no elements.
  project.Views.SetSelectedIndex(-1);
  const std::string empty = BuildAppPage(s, project.Sources, project.Views, false);
  // The two line breaks are those put around the style element, which is empty here.
  EXPECT_TRUE(empty.ends_with("\n\n</head><body></body>\r</html>")) << empty;
  EXPECT_EQ(empty.find("executeInHost"), std::string::npos);
}

} // namespace
