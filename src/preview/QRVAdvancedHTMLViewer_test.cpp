// The preview viewer in a window: console requests become lines, the transfer through the title,
// and the console pane fed from a page of a served folder.
#include "preview/QRVAdvancedHTMLViewer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextArea.h"
#include "platform/web/WebTestSupport.h"
#include "preview/JavaScriptConsole.h"
#include "preview/PreviewTestSupport.h"

namespace {

// Counts finished loads and records document titles. TitleChanged here is the page's title and
// carries the transfers; the similarly named TitleChange carries the console lines.
class PreviewViewerTest : public platform::testing::WindowFixture<700, 500> {
protected:
  void SetUp() override {
    platform::testing::PrepareWebViewsForTests();
    WindowFixture::SetUp();
    viewer = Add<QRVAdvancedHTMLViewer>(0, 0, 400, 500);
    output = Add<platform::TextArea>(400, 0, 300, 470);
    label = Add<platform::Label>(400, 470, 300, 30);
    viewer->DocumentComplete = [this](const std::string &) { ++completed; };
    viewer->TitleChanged = [this](const std::string &t) { titles.push_back(t); };
    ShowWindow();
  }
  void TearDown() override {
    viewer.reset();
    WindowFixture::TearDown();
  }
  // The count is taken before the load starts, so an earlier page's completion cannot end the
  // wait.
  void Load(const platform::FolderItem &file) {
    int before = completed;
    viewer->LoadPage(file);
    ASSERT_TRUE(testing::RunLoopUntil([&] { return completed > before; }, 30000));
  }
  // Makes the asynchronous evaluation look like a plain call by running the loop until the
  // callback has stored its text.
  std::string Eval(const std::string &script) {
    bool done = false;
    std::string out;
    viewer->EvaluateJavaScript(script, [&](const platform::JavaScriptResult &r) {
      out = r.Text;
      done = true;
    });
    EXPECT_TRUE(testing::RunLoopUntil([&] { return done; }, 30000));
    return out;
  }
  std::shared_ptr<QRVAdvancedHTMLViewer> viewer;
  std::shared_ptr<platform::TextArea> output;
  std::shared_ptr<platform::Label> label;
  int completed = 0;
  std::vector<std::string> titles;
};

TEST_F(PreviewViewerTest, RequestsBecomePrefixedLinesAndAlwaysAnswerEmpty) {
  std::vector<std::string> lines;
  // Without a handler nothing is raised.
  EXPECT_EQ(viewer->HandleJavaScriptRequest("log", {"hello"}), "");
  viewer->TitleChange = [&](const std::string &t) { lines.push_back(t); };
  // Covers both spellings of a method, extra arguments (only the first is used), an unknown
  // method, whose text goes out bare, and a request without arguments, which leaves the prefix
  // alone.
  struct Case {
    const char *method;
    std::vector<std::string> args;
    const char *line;
  } cases[] = {
      {"log", {"hello"}, "log>> hello"},
      {"ERROR", {"x"}, "error>> x"},
      {"Warning", {"w", "more"}, "warning>> w"},
      {"console", {"abc"}, "abc"},
      {"log", {}, "log>> "},
  };
  for (const auto &c : cases) {
    lines.clear();
    EXPECT_EQ(viewer->HandleJavaScriptRequest(c.method, c.args), "");
    EXPECT_EQ(lines, (std::vector<std::string>{c.line})) << c.method;
  }
}

TEST_F(PreviewViewerTest, TransfersSendTheHtmlThroughTheTitleInPartsOf400) {
  // One character more than a part holds, so the text must split into 400 and 1.
  const std::string big(401, 'a');
  previewtest::ServedFolder site("<div id='big'>" + big +
                                 "</div><div id='empty'></div>"
                                 "<div id='q\"x'>quoted</div>");
  Load(site.dir.Child("index.html"));
  // Titles of the previous transfer are cleared first, since its "[Done]" would end the wait at
  // once.
  auto transfer = [&](const std::function<void()> &start) {
    titles.clear();
    start();
    EXPECT_TRUE(
        testing::RunLoopUntil([&] { return !titles.empty() && titles.back() == "[Done]"; }, 30000));
    return titles;
  };
  EXPECT_EQ(transfer([&] { viewer->getElementContents("big"); }),
            (std::vector<std::string>{"[Start]", std::string(400, 'a'), "a", "[Done]"}));
  // Empty HTML gives no match, which the script turns into an empty list: the first tick already
  // finds the end and no part is sent.
  EXPECT_EQ(transfer([&] { viewer->getElementContents("empty"); }),
            (std::vector<std::string>{"[Start]", "[Done]"}));
  // An id with a quote is a value, not code.
  EXPECT_EQ(transfer([&] { viewer->getElementContents("q\"x"); }),
            (std::vector<std::string>{"[Start]", "quoted", "[Done]"}));
  // The whole document comes back joined.
  std::vector<std::string> parts = transfer([&] { viewer->getPageContents(); });
  std::string joined;
  // The first and last entries are the "[Start]" and "[Done]" markers, not content.
  for (size_t i = 1; i + 1 < parts.size(); ++i)
    joined += parts[i];
  // The page has no title element of its own, and setting the title adds one to the head. The
  // earlier transfers left it at "[Done]", which is also its value once this one ends, so the HTML
  // taken at the start equals the HTML read now. As the first transfer on the page this comparison
  // would fail.
  EXPECT_EQ(joined, Eval("document.documentElement.innerHTML"));
  EXPECT_NE(QRVAdvancedHTMLViewer::PageContentsScript().find("}}\t\r"), std::string::npos);
}

TEST_F(PreviewViewerTest, ConsoleCallsOfAServedPageReachTheConsolePane) {
  previewtest::ServedFolder site(
      "<p id='target'>t</p><script>console.log('hello');console.error('bad');"
      "console.warn('careful');executeInHost('title', 'My Page');</script>");
  // Attached before the load, because the page logs while it is loading.
  JavaScriptConsole console(output, label);
  console.Attach(viewer);
  viewer->SetHostBridgeFolder(site.dir.Item());
  Load(site.dir.Child("index.html"));
  // The title request is the last call of the page's script, so its arrival in the label means the
  // three console calls were made before it.
  ASSERT_TRUE(testing::RunLoopUntil([&] { return label->Text() == "My Page"; }, 30000));
  // Lines may still be waiting to be written; flushing makes the pane comparable now. Each line is
  // ">> " plus a message that kept its own blank, hence two blanks.
  console.Flush();
  EXPECT_EQ(output->Text(), "\n>>  hello\n>>  bad\n>>  careful");

  // Capture off: errors and warnings write nothing, logs still do.
  console.captureJavaScriptErrors = false;
  // The method 'x' has no prefix of its own, so "target" arrives as bare text. It is sent last and
  // serves as the sign that the three calls before it came through.
  viewer->ExecuteJavaScript("console.error('e2');console.warn('w2');console.log('l2');"
                            "executeInHost('x', 'target');");
  ASSERT_TRUE(testing::RunLoopUntil([&] { return console.OldControl == "target"; }, 30000));
  console.Flush();
  EXPECT_EQ(output->Text(), "\n>>  hello\n>>  bad\n>>  careful\n>>  l2");
  // The last text names an element: it carries the highlight class, and the one before lost it.
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return Eval("document.getElementById('target').className") == "selected"; }, 30000));

  console.Clear();
  EXPECT_EQ(output->Text(), "");
  // No flush here: the line has to reach the pane by itself, and the cleared text must not come
  // back with it.
  viewer->ExecuteJavaScript("console.log('again')");
  ASSERT_TRUE(testing::RunLoopUntil([&] { return output->Text() == "\n>>  again"; }, 30000));
}

TEST_F(PreviewViewerTest, ABurstOfTenThousandLinesKeepsOnlyTheNewest) {
  previewtest::ServedFolder site("<p>burst</p>");
  JavaScriptConsole console(output, label);
  // A tenth of the lines sent, so most of the burst has to be dropped.
  console.MaxLines = 1000;
  console.Attach(viewer);
  viewer->SetHostBridgeFolder(site.dir.Item());
  Load(site.dir.Child("index.html"));
  viewer->ExecuteJavaScript("for (var i = 0; i < 10000; i++) console.log('line ' + i);");
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] {
        const std::string t = output->Text();
        return t.size() >= 9 && t.compare(t.size() - 9, 9, "line 9999") == 0;
      },
      60000));
  const std::string text = output->Text();
  const auto lines = std::count(text.begin(), text.end(), '\n');
  // The pane may run up to 100 lines over the limit but must not fall below it.
  EXPECT_GE(lines, 1000);
  EXPECT_LE(lines, 1100);
  // Found at position 0, this shows that the cut fell between lines and left no half line at the
  // top.
  EXPECT_EQ(text.rfind("\n>>  line ", 0), 0u) << text.substr(0, 40);
  EXPECT_EQ(text.find("line 0\n"), std::string::npos);
}

} // namespace
