/*
 * Tests the preview markup and the autocomplete words. Simple cases compare exact strings, while
 * the PreviewPage tests load pages into a real web view and compare what a probe script reports.
 * There the original source, not a hand-written result, supplies the expected value: the page is
 * shown once as written and once minified, and both reports must match. Shown carries each round,
 * writing a page, waiting for it to load and returning the probe's text.
 */
#include "codepane/CodePaneLive.h"

#include <gtest/gtest.h>

#include "editor/assist/PrefixTrie.h"
#include "platform/core/Text.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/io/BinaryStream.h"
#include "platform/io/TextStream.h"
#include "platform/web/HTMLViewer.h"
#include "platform/web/WebTestSupport.h"
#include "testing/TestSupport.h"
#include "tools/VZMinifier.h"

namespace {

using namespace CodePaneLive;

TEST(CodePaneLive, AssetsAreInlinedByExtension) {
  // The three bytes of "PNG" fill one base64 group, giving "UE5H"; the single byte "x" in the next
  // cases needs padding and gives "eA==".
  EXPECT_EQ(InlineAsset({"logo.png", "PNG"}), "data:image/png;base64,UE5H");
  // The extension is matched without regard to case and appears in lower case in the address.
  EXPECT_EQ(InlineAsset({"photo.JPG", "x"}), "data:image/jpg;base64,eA==");
  EXPECT_EQ(InlineAsset({"doc.pdf", "x"}), "data:application/pdf;base64,eA==");
  // A name with no extension falls to the plain-text case, so the bytes come back unchanged.
  EXPECT_EQ(InlineAsset({"readme", "plain <b>"}), "plain <b>");
  // Pictures in SVG are percent-encoded instead of base64, and the line break between the tags
  // ends up as a single %20.
  EXPECT_EQ(InlineAsset({"a.svg", "<svg a=\"1\">\r\n</svg>"}),
            "data:image/svg+xml,%3Csvg%20a%3D%221%22%3E%20%3C%2Fsvg%3E");

  // Both references and the one inside a longer path change; another folder's does not.
  const std::string markup =
      PreviewMarkup("<img src=\"assets/logo.png\">\n\n<img src=\"img/logo.png\"> "
                    "<img src=\"myassets/logo.png\"><img src=\"ASSETS/logo.png\">",
                    {{"logo.png", "PNG"}}, "", "");
  // The empty line between the first two images is gone as well, because the markup is minified
  // before the asset is inlined.
  EXPECT_EQ(markup,
            "<img src=\"data:image/png;base64,UE5H\">\n<img src=\"img/logo.png\"> "
            "<img src=\"mydata:image/png;base64,UE5H\"><img src=\"data:image/png;base64,UE5H\">");
}

TEST(CodePaneLive, PlaceholdersAndTheBodyScript) {
  EXPECT_EQ(FillPlaceholders("<!--AppName--> <!-- appname --> <!-- AppVersion --> <!--ForceiOS-->",
                             "Shop", "1.2"),
            "Shop Shop 1.2 <script>ons.platform.select('ios');</script>");
  // Indentation goes and two blanks become one, but the line breaks stay.
  EXPECT_EQ(PreviewMarkup("<p>\n  a  b\n</p>", {}, "", ""), "<p>\na b\n</p>");
  // The markup is a JSON string: quotes and backslashes cannot end it.
  EXPECT_EQ(BodyScript("<p title='it\"s'>\\</p>"),
            "$('body').html(\"<p title='it\\\"s'>\\\\</p>\");");
}

// Pages in a real web view: what each shows and what its scripts did, read from the page.
class PreviewPage : public platform::testing::WindowFixture<640, 480> {
protected:
  void SetUp() override {
    // Comes before the base SetUp, so the web view preparation is done before the window and the
    // viewer are made.
    platform::testing::PrepareWebViewsForTests();
    WindowFixture::SetUp();
    viewer = Add<platform::HTMLViewer>(0, 0, 640, 480);
    // A running count, not a flag, lets Shown be called repeatedly: each call waits for the count
    // to pass the value it noted.
    viewer->DocumentComplete = [this](const std::string &) { ++completed; };
    ShowWindow();
  }
  void TearDown() override {
    // The viewer is released before the base class tears down the window it was added to.
    viewer.reset();
    WindowFixture::TearDown();
  }
  // Loads the page (a file of `folder`) and returns what `probe` gives once it has loaded.
  std::string Shown(const std::string &page, const std::string &probe) {
    // The count of finished loads makes each name new, page0.html and then page1.html, so a second
    // load cannot be mistaken for the first.
    const platform::FolderItem file =
        folder.Item().Child("page" + std::to_string(completed) + ".html");
    platform::WriteTextFile(file, page);
    // Noted before LoadPage, so a load that completes at once is still counted.
    const int before = completed;
    viewer->LoadPage(file);
    EXPECT_TRUE(::testing::RunLoopUntil([&] { return completed > before; }, 30000));
    bool done = false;
    std::string out;
    viewer->EvaluateJavaScript(probe, [&](const platform::JavaScriptResult &r) {
      // A failed script is returned as text starting with "error: ", which the callers can test
      // for or see in a mismatch.
      out = r.Succeeded ? r.Text : "error: " + r.Error;
      done = true;
    });
    EXPECT_TRUE(::testing::RunLoopUntil([&] { return done; }, 30000));
    return out;
  }
  std::shared_ptr<platform::HTMLViewer> viewer;
  int completed = 0;
  ::testing::TempFolder folder;
};

// The live preview's markup shows what the markup as written shows: the same text, the same
// elements with the same attributes, styles that apply the same, and inline scripts that run as
// written (each records what it saw in window.marks).
TEST_F(PreviewPage, TheMinifiedMarkupShowsTheSameTextElementsAndScriptResults) {
  // Each sample holds something that careless white-space removal would change: attributes spread
  // over lines, blanks inside strings, templates and regular expressions, statements ended only by
  // a line break, pre and textarea content, CSS strings, and scripts of a type that is not run.
  const char *const markups[] = {
      "<p>Hello\nworld</p>\n<p>two  blanks\tand a tab</p>",
      "<ons-page>\n  <ons-button\n    modifier=\"large\"\n    "
      "id=\"go\">Go</ons-button>\n</ons-page>",
      "<span>a</span>\n   <span>b</span><b>c</b> <i>d</i>\n\n<a href=\"#x\">  link  </a>",
      "<script>\n  // note\n  window.marks = (window.marks || []).concat('ran');\n</script>",
      "<script>\n  var u = \"http://example.com/a  b\"; // the address\n"
      "  window.marks = [u, 'x' +\n    'y', `t  ${1 +  1}  `];\n</script>",
      "<script>\nvar a = 1\nvar b = a\n++b\nfunction f() {\n  return\n    42\n}\n"
      "window.marks = [a, b, f(), \"a  b\".replace(/ +/g, '-'), /\\/\\//.test('//')]\n</script>",
      "<pre>\n  a   b\n    c\n</pre>\n<textarea>  x  \n y</textarea>\n"
      "<script>window.marks = [document.querySelector('textarea').value]</script>",
      "<div title=\"a   b\" data-x='  y  '\n     class=\"one  two\">t</div>",
      "<style>\n  p::after { content: \"a   b\"; }\n  .x   .y { color: rgb(1, 2, 3) }\n</style>\n"
      "<p>z</p><div class=\"x\">\n  <span class=\"y\">red</span>\n</div>\n<script>\n"
      "  window.marks = [getComputedStyle(document.querySelector('p'), '::after').content,\n"
      "    getComputedStyle(document.querySelector('.y')).color];\n</script>",
      "<script type=\"text/template\" id=\"t\">\n  <p>  x  </p>\n</script>\n"
      "<script>window.marks = [document.getElementById('t').textContent]</script>",
      "<!-- AppName -->\n<p>a  <!--  c  -->  b</p>",
      "<button onclick=\"\n  // x\n  window.marks = ['clicked']\">b</button>\n"
      "<script>\n  document.querySelector('button').click()\n</script>",
  };
  // Reports the visible text, then the elements in the body in document order as
  // TAG[name=value,...], then window.marks, or null when no script set it. The text alone would
  // miss a changed attribute or a script that ran differently.
  const std::string probe =
      "JSON.stringify([document.body.innerText, Array.from(document.body.querySelectorAll('*'))"
      ".map(e => e.tagName + '[' + Array.from(e.attributes).map(a => a.name + '=' + a.value)"
      ".join(',') + ']').join(' '), window.marks || null])";
  for (const char *markup : markups) {
    SCOPED_TRACE(markup);
    // The app name is empty, so the AppName comment is replaced by nothing; as written it is a
    // comment, which the probe does not report either, and the two pages still agree.
    const std::string minified = PreviewMarkup(markup, {}, "", "");
    // Without this, a minifier that returned its input unchanged would pass the comparison below.
    EXPECT_LT(minified.size(), std::string(markup).size());
    auto page = [](const std::string &body) {
      return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" + body +
             "</body></html>";
    };
    const std::string expected = Shown(page(markup), probe);
    // Stops here if the probe failed on the original page, since two equal error texts would
    // otherwise count as a match.
    ASSERT_EQ(expected.find("error"), std::string::npos) << expected;
    EXPECT_EQ(Shown(page(minified), probe), expected) << minified;
  }
}

// A whole library through the script minifier: Debian's jQuery, minified, still parses and does
// the same things in the page.
TEST_F(PreviewPage, MinifiedJQueryDoesWhatJQueryDoes) {
  const platform::FolderItem jquery("/usr/share/javascript/jquery/jquery.js");
  ASSERT_TRUE(jquery.Exists()) << "libjs-jquery is installed by scripts/deps.sh";
  const std::string source = platform::ReadFileBytes(jquery);
  VZMinifier m;
  const std::string minified = m.MinifyJavascript(source);
  EXPECT_LT(m.CompressionPercent, 100);
  EXPECT_GT(m.CompressionPercent, 20);
  // Both scripts go into the folder where Shown writes its pages, so the relative src in each page
  // finds them.
  platform::WriteTextFile(folder.Item().Child("jquery.js"), source);
  platform::WriteTextFile(folder.Item().Child("jquery.min.js"), minified);
  // Lists the version and the sorted member names first, so a function lost in minifying shows up
  // even if none of the sample calls uses it. The calls after that exercise selection, HTML
  // parsing, serialising, deep copying, classes and styles.
  const std::string probe =
      "JSON.stringify([typeof jQuery === 'function' ? jQuery.fn.jquery : 'none',"
      " Object.keys(jQuery).sort().join(), Object.keys(jQuery.fn).sort().join(),"
      " $('<div><p class=\"a\">x</p><p>y  z</p></div>').find('p.a').text(),"
      " $('body').html('<ul><li>1</li><li>2</li></ul>').find('li:last-child').text(),"
      " $.param({a: [1, 2], b: 'c d'}), JSON.stringify($.extend(true, {}, {a: {b: 1}}, {a: {c: "
      "2}})),"
      " $('<p>').addClass('x  y').toggleClass('x').attr('class'),"
      " $.map([1, 2, 3], v => v * 2).join(), $.trim('  t  '), $.isNumeric('1e3'),"
      " $('<input value=\"q\">').val(), $('<div>').css('width', '10px').css('width')])";
  auto page = [](const char *script) {
    return std::string("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><script src=\"") +
           script + "\"></script></head><body></body></html>";
  };
  const std::string expected = Shown(page("jquery.js"), probe);
  // The report must start with a version 3 string, which shows that the library really loaded
  // before its result is used as the expected value.
  ASSERT_EQ(expected.rfind("[\"3.", 0), 0u) << expected;
  EXPECT_EQ(Shown(page("jquery.min.js"), probe), expected);
}

TEST(CodePaneLive, WordTree) {
  // Separators become blanks, so the second text reads as Alert, alert, 1, a and b; "alert" is
  // dropped because "Alert" was seen first.
  const std::string words = ViewWords({"<div id=\"main\">x</div>", "Alert alert(1) a+b"});
  EXPECT_EQ(words, "<div,id,main,>x</div>,Alert,1,a,b");
  auto tree = BuildWordTree({"main", "btnGo"}, {"doThing"}, words);
  std::string common;
  // The typed prefix "btn" finds the element id, and "doT" below finds the function name, so both
  // lists are shown to reach the tree.
  EXPECT_EQ(tree->wordsForPrefix("btn", common), std::vector<std::string>{"btnGo"});
  EXPECT_EQ(tree->wordsForPrefix("doT", common), std::vector<std::string>{"doThing"});
  // "alert(" is built in and "Alert" came from a view: two entries (the tree keeps the first
  // spelling of their shared part).
  const auto al = tree->wordsForPrefix("ale", common);
  EXPECT_EQ(al.size(), 2u);
  EXPECT_NE(std::find(al.begin(), al.end(), "alert("), al.end());
  EXPECT_TRUE(
      std::any_of(al.begin(), al.end(), [](auto &w) { return platform::EqualsCI(w, "Alert"); }));
  // Counts the pieces after splitting at commas, repeats included, so this number has to change
  // whenever the vocabulary gains or loses an entry.
  EXPECT_EQ(platform::Split(std::string(kBuiltinWords), ",").size(), 418u);
}

} // namespace
