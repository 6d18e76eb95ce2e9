// What each console text writes into the console output, and where links leave the preview.
#include "preview/JavaScriptConsole.h"

#include <gtest/gtest.h>

#include "preview/PreviewTestSupport.h"

namespace {

// Messages keep the blank that follows the marker, so " hello" and not "hello" is expected, and a
// marker is matched in either case. With capture off, errors and warnings write nothing while logs
// still do.
TEST(JavaScriptConsole, EachTextWritesItsMessagePartOrNothing) {
  struct Case {
    const char *text;
    bool capture;
    bool writes;
    const char *message;
  } cases[] = {
      {"log>> hello", true, true, " hello"},
      {"log>> hello", false, true, " hello"},
      {"error>> bad", true, true, " bad"},
      {"error>> bad", false, false, ""},
      {"warning>> w", false, false, ""},
      // A warning holding "error>>" is an error: the part after that marker only.
      {"warning>> a error>> b", true, true, " b"},
      {"log>> one log>> two", true, true, " one "},
      {"ERROR>> caps", true, true, " caps"},
      {"error>> f (data:text/html;base64,PGh0bWw+:1:2)", true, true, " f "},
      {"error>> at data:text/html;base64,PGh0bWw+:3:4", true, true, " "},
      {"error>> see data:text/html;base64,AAAA", true, true, " see data:text/html;base64,AAAA"},
      {"My Title", true, false, ""},
  };
  for (const auto &c : cases) {
    std::string message;
    EXPECT_EQ(JavaScriptConsole::MessageOf(c.text, c.capture, message), c.writes) << c.text;
    // The message is compared only where something is to be written; a false case leaves open what
    // the out parameter holds.
    if (c.writes) {
      EXPECT_EQ(message, c.message) << c.text;
    }
  }
}

TEST(JavaScriptConsole, OnlyMailtoLeavesThroughLinksAndOnlyWebAndMailThroughNewWindows) {
  // It must exist before the first link is handed out, or the desktop's own program would start;
  // its destructor puts that program back.
  previewtest::BrowserStandIn browser;
  JavaScriptConsole console(nullptr, nullptr);
  EXPECT_TRUE(console.AppViewer_CancelLoad("MAILTO:a@b.test"));
  for (const char *url :
       {"https://x.test/", "http://x.test/", "data:text/html,x", "file:///tmp/a", "noscheme"})
    EXPECT_FALSE(console.AppViewer_CancelLoad(url)) << url;
  for (const char *url : {"https://x.test/n", "http://x.test/n", "mailto:c@d.test",
                          "file:///etc/passwd", "javascript:alert(1)", "apt:foo"})
    console.AppViewer_NewWindow(url);
  EXPECT_EQ(browser.opened, (std::vector<std::string>{"MAILTO:a@b.test", "https://x.test/n",
                                                      "http://x.test/n", "mailto:c@d.test"}));
}

} // namespace
