// The web viewer in a real window: pages from text, files and addresses, scripts with and without
// results, the title of every change in order, failed loads and stopped navigations.
#include "platform/web/HTMLViewer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/gui/GuiTestSupport.h"
#include "platform/io/TextStream.h"
#include "platform/web/WebTestSupport.h"

using platform::FolderItem;
using platform::HTMLViewer;
using platform::JavaScriptResult;

namespace {

class HTMLViewerTest : public platform::testing::WindowFixture<640, 480> {
protected:
  void SetUp() override {
    platform::testing::PrepareWebViewsForTests();
    WindowFixture::SetUp();
    viewer = Add<HTMLViewer>(0, 0, 640, 480);
    viewer->DocumentComplete = [this](const std::string &url) { completed.push_back(url); };
    viewer->TitleChanged = [this](const std::string &t) { titles.push_back(t); };
    ShowWindow();
  }
  void TearDown() override {
    viewer.reset();
    WindowFixture::TearDown();
  }
  bool LoadAndWait(const std::string &html, const FolderItem &base = {}) {
    size_t before = completed.size();
    viewer->LoadPage(html, base);
    return testing::RunLoopUntil([&] { return completed.size() > before; }, 30000);
  }
  JavaScriptResult Evaluate(const std::string &script) {
    bool done = false;
    JavaScriptResult out;
    viewer->EvaluateJavaScript(script, [&](const JavaScriptResult &r) {
      out = r;
      done = true;
    });
    EXPECT_TRUE(testing::RunLoopUntil([&] { return done; }, 30000));
    return out;
  }
  std::shared_ptr<HTMLViewer> viewer;
  std::vector<std::string> completed;
  std::vector<std::string> titles;
};

TEST_F(HTMLViewerTest, APageFromTextRunsItsScriptsAndReportsEveryTitleInOrder) {
  ASSERT_TRUE(LoadAndWait("<html><head><title>first</title></head><body><p id='p'>hi</p>"
                          "</body></html>"));
  EXPECT_EQ(viewer->Title(), "first");
  EXPECT_EQ(completed.back(), "about:blank");

  titles.clear();
  viewer->ExecuteJavaScript("document.title='[start]';document.title='a>b';"
                            "document.title='[done]';");
  ASSERT_TRUE(testing::RunLoopUntil([&] { return titles.size() >= 3; }, 30000));
  EXPECT_EQ(titles, (std::vector<std::string>{"[start]", "a>b", "[done]"}));

  // Timed titles from the page's own timers arrive one by one as well.
  titles.clear();
  viewer->ExecuteJavaScript("var n=0;var t=setInterval(function(){document.title='part'+n;"
                            "if(++n==5)clearInterval(t);},10);");
  ASSERT_TRUE(testing::RunLoopUntil([&] { return titles.size() >= 5; }, 30000));
  EXPECT_EQ(titles, (std::vector<std::string>{"part0", "part1", "part2", "part3", "part4"}));
}

TEST_F(HTMLViewerTest, ScriptResultsComeBackAsJsonAndTextAndErrorsAsErrors) {
  ASSERT_TRUE(LoadAndWait("<html><body><p id='p'>h\xC3\xA9llo</p></body></html>"));
  JavaScriptResult text = Evaluate("document.getElementById('p').textContent");
  EXPECT_TRUE(text.Succeeded);
  EXPECT_EQ(text.Text, "h\xC3\xA9llo");
  EXPECT_EQ(text.Json, "\"h\xC3\xA9llo\"");

  JavaScriptResult object = Evaluate("({a: 1, b: [true, null]})");
  EXPECT_TRUE(object.Succeeded);
  EXPECT_EQ(object.Json, "{\"a\":1,\"b\":[true,null]}");

  JavaScriptResult none = Evaluate("var x = 1;");
  EXPECT_TRUE(none.Succeeded);
  EXPECT_EQ(none.Json, "");

  JavaScriptResult thrown = Evaluate("throw new Error('nope')");
  EXPECT_FALSE(thrown.Succeeded);
  EXPECT_NE(thrown.Error.find("nope"), std::string::npos) << thrown.Error;

  JavaScriptResult broken = Evaluate("let let = ;");
  EXPECT_FALSE(broken.Succeeded);
  EXPECT_FALSE(broken.Error.empty());
}

TEST_F(HTMLViewerTest, FilesLoadWithTheirFolderAsBaseAndUserAgentIsSent) {
  testing::TempFolder dir;
  platform::WriteTextFile(dir.Child("style.js"), "document.title = 'from the folder';");
  platform::WriteTextFile(dir.Child("page.html"),
                          "<html><body><script src='style.js'></script></body></html>");

  viewer->SetUserAgent("ZentavoTest/1.0");
  EXPECT_EQ(viewer->UserAgent(), "ZentavoTest/1.0");
  size_t before = completed.size();
  viewer->LoadPage(dir.Child("page.html"));
  ASSERT_TRUE(testing::RunLoopUntil([&] { return completed.size() > before; }, 30000));
  EXPECT_EQ(viewer->Title(), "from the folder");
  EXPECT_EQ(completed.back().rfind("file://", 0), 0u);
  EXPECT_EQ(Evaluate("navigator.userAgent").Text, "ZentavoTest/1.0");

  // A text page with the folder as base finds the same script.
  ASSERT_TRUE(
      LoadAndWait("<html><body><script src='style.js'></script></body></html>", dir.Item()));
  EXPECT_EQ(viewer->Title(), "from the folder");
  // Without a base it cannot.
  ASSERT_TRUE(LoadAndWait("<html><head><title>plain</title></head><body>"
                          "<script src='style.js'></script></body></html>"));
  EXPECT_EQ(viewer->Title(), "plain");
}

// The same file loaded again after its style sheet and script changed on disk shows the new
// ones (the studio's preview page is always the same file).
TEST_F(HTMLViewerTest, AFileLoadedAgainShowsItsStylesAndScriptsAsOnDiskNow) {
  testing::TempFolder dir;
  platform::WriteTextFile(dir.Child("page.html"),
                          "<html><head><link rel='stylesheet' href='page.css'>"
                          "<script src='page.js'></script></head><body><h1 id='x'>x</h1></body>"
                          "</html>");
  auto load = [&](const std::string &colour, const std::string &title) {
    platform::WriteTextFile(dir.Child("page.css"), "#x { color: " + colour + "; }");
    platform::WriteTextFile(dir.Child("page.js"), "document.title = '" + title + "';");
    size_t before = completed.size();
    viewer->LoadPage(dir.Child("page.html"));
    ASSERT_TRUE(testing::RunLoopUntil([&] { return completed.size() > before; }, 30000));
    EXPECT_EQ(viewer->Title(), title);
    EXPECT_EQ(Evaluate("getComputedStyle(document.getElementById('x')).color").Text, colour);
  };
  load("rgb(255, 0, 0)", "first");
  load("rgb(0, 128, 0)", "second");
}

TEST_F(HTMLViewerTest, AnAddressThatCannotBeReachedIsAFailureNotACompletion) {
  std::vector<std::string> failures;
  viewer->LoadFailed = [&](const std::string &url, const std::string &message) {
    failures.push_back(url + " " + message);
  };
  std::vector<std::string> begun;
  viewer->DocumentBegin = [&](const std::string &url) { begun.push_back(url); };
  size_t before = completed.size();
  // A loopback port that nothing listens on.
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  ASSERT_EQ(getsockname(s, reinterpret_cast<sockaddr *>(&address), &length), 0);
  close(s);
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
  viewer->LoadURL(url);
  ASSERT_TRUE(testing::RunLoopUntil([&] { return !failures.empty(); }, 30000));
  EXPECT_EQ(failures[0].rfind(url + " ", 0), 0u) << failures[0];
  EXPECT_EQ(begun, (std::vector<std::string>{url}));
  testing::RunLoopFor(200);
  EXPECT_EQ(completed.size(), before);
  EXPECT_FALSE(viewer->IsLoading());
}

TEST_F(HTMLViewerTest, CancelLoadStopsANavigationThePageAsksFor) {
  testing::TempFolder dir;
  platform::WriteTextFile(dir.Child("other.html"), "<title>other</title>");
  std::vector<std::string> asked;
  viewer->CancelLoad = [&](const std::string &url) {
    asked.push_back(url);
    return url.find("other.html") != std::string::npos;
  };
  ASSERT_TRUE(
      LoadAndWait("<html><head><title>here</title></head><body></body></html>", dir.Item()));
  viewer->ExecuteJavaScript("location.href = 'other.html';");
  ASSERT_TRUE(testing::RunLoopUntil(
      [&] { return !asked.empty() && asked.back().find("other.html") != std::string::npos; },
      30000));
  testing::RunLoopFor(300);
  EXPECT_EQ(viewer->Title(), "here");

  // Allowed, it goes there.
  viewer->CancelLoad = nullptr;
  size_t before = completed.size();
  viewer->ExecuteJavaScript("location.href = 'other.html';");
  ASSERT_TRUE(testing::RunLoopUntil([&] { return completed.size() > before; }, 30000));
  EXPECT_EQ(viewer->Title(), "other");
}

TEST_F(HTMLViewerTest, AResultForAViewerThatIsGoneIsDropped) {
  ASSERT_TRUE(LoadAndWait("<html><body></body></html>"));
  bool called = false;
  viewer->EvaluateJavaScript("1 + 1", [&](const JavaScriptResult &) { called = true; });
  window->RemoveControl(viewer);
  viewer.reset();
  testing::RunLoopFor(300);
  EXPECT_FALSE(called);
}

} // namespace

namespace {

TEST_F(HTMLViewerTest, TheHostBridgeAnswersOnlyPagesFromItsFolder) {
  testing::TempFolder served, elsewhere;
  std::vector<std::string> calls;
  viewer->JavaScriptRequest = [&](const std::string &method, const std::vector<std::string> &a) {
    std::string line = method;
    for (const auto &x : a)
      line += "|" + x;
    calls.push_back(line);
    return std::string();
  };
  const char *page = "<html><body><script>executeInHost('log', 'one', 2, undefined);"
                     "executeInHost('error', {toString: function(){return 'obj';}});"
                     "executeInHost('bare');</script></body></html>";
  viewer->SetHostBridgeFolder(served.Item());
  platform::WriteTextFile(served.Child("index.html"), page);
  platform::WriteTextFile(elsewhere.Child("index.html"), page);

  size_t before = completed.size();
  viewer->LoadPage(served.Child("index.html"));
  ASSERT_TRUE(testing::RunLoopUntil([&] { return calls.size() >= 3; }, 30000));
  EXPECT_EQ(calls, (std::vector<std::string>{"log|one|2|", "error|obj", "bare"}));
  ASSERT_TRUE(testing::RunLoopUntil([&] { return completed.size() > before; }, 30000));

  // A page text with the folder as its base is the folder's page too.
  calls.clear();
  ASSERT_TRUE(LoadAndWait(page, served.Item()));
  ASSERT_TRUE(testing::RunLoopUntil([&] { return calls.size() >= 3; }, 30000));

  // A file elsewhere, a text without base and a path that climbs out get nothing.
  calls.clear();
  before = completed.size();
  viewer->LoadPage(elsewhere.Child("index.html"));
  ASSERT_TRUE(testing::RunLoopUntil([&] { return completed.size() > before; }, 30000));
  ASSERT_TRUE(LoadAndWait(page));
  EXPECT_TRUE(Evaluate("typeof executeInHost").Text == "function");
  testing::RunLoopFor(300);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(viewer->BridgeAllows("file://" + served.Path() + "/sub/a.html"));
  EXPECT_FALSE(viewer->BridgeAllows("file://" + served.Path() + "/../x.html"));
  EXPECT_FALSE(viewer->BridgeAllows("file://" + served.Path() + "x/a.html"));
  EXPECT_FALSE(viewer->BridgeAllows("http://localhost:8090/index.html"));

  // No folder: no bridge at all.
  viewer->SetHostBridgeFolder({});
  EXPECT_FALSE(viewer->BridgeAllows("file://" + served.Path() + "/index.html"));
}

// A page of the bridge folder and its files share one origin: an error in its script file keeps
// its message, file and line, and its scripts read the folder's files but nothing outside it.
// Every address the viewer reports is the file's own.
TEST_F(HTMLViewerTest, APageOfTheBridgeFolderAndItsFilesShareOneOrigin) {
  testing::TempFolder root;
  const FolderItem served = root.Item().Child("served");
  served.Child("assets").CreateFolderRecursive();
  platform::WriteTextFile(root.Child("secret.txt"), "outside");
  platform::WriteTextFile(served.Child("assets").Child("data.txt"), "inside");
  platform::WriteTextFile(served.Child("assets").Child("app.js"), "var x = 1;\nundefinedFn();\n");
  const std::string page =
      "<html><head><script>var seen = [];"
      "window.addEventListener('error', function (e) {"
      "  seen.push([e.message, e.filename.replace(/^.*\\//, ''), e.lineno].join('|')); });"
      "function read(a) { return fetch(a).then(function (r) { return r.text(); },"
      "  function () { return 'refused'; }); }"
      "</script><script src='assets/app.js'></script></head><body></body></html>";
  platform::WriteTextFile(served.Child("index.html"), page);
  viewer->SetHostBridgeFolder(served);

  const std::string check =
      "Promise.all([read('assets/data.txt'), read('../secret.txt'),"
      " read('" +
      root.Item().Child("secret.txt").URLPath() +
      "')])"
      ".then(function (r) { document.title = seen.join(';') + '#' + r.join(','); })";
  const std::string expected = "ReferenceError: Can't find variable: undefinedFn|app.js|2"
                               "#inside,refused,refused";
  size_t before = completed.size();
  viewer->LoadPage(served.Child("index.html"));
  ASSERT_TRUE(testing::RunLoopUntil([&] { return completed.size() > before; }, 30000));
  EXPECT_EQ(viewer->URL(), served.Child("index.html").URLPath());
  EXPECT_EQ(completed.back(), served.Child("index.html").URLPath());
  viewer->ExecuteJavaScript(check);
  ASSERT_TRUE(testing::RunLoopUntil([&] { return viewer->Title() == expected; }, 30000))
      << viewer->Title();

  // A page text based in the folder is the same.
  ASSERT_TRUE(LoadAndWait(page, served));
  EXPECT_EQ(viewer->URL(), served.URLPath() + "/");
  viewer->ExecuteJavaScript(check);
  ASSERT_TRUE(testing::RunLoopUntil([&] { return viewer->Title() == expected; }, 30000))
      << viewer->Title();

  std::string path;
  EXPECT_FALSE(viewer->ServedFile("zentavo-preview://app/..%2Fsecret.txt", path));
  EXPECT_FALSE(viewer->ServedFile("file://" + served.Child("index.html").NativePath(), path));
}

} // namespace

namespace {

// The engine's view waits for the viewer's first showing or first use: a hidden viewer never
// starts the engine, and a shown one gets its view after the window's frame; either way a load
// works as before.
TEST_F(HTMLViewerTest, TheEngineViewComesWithTheFirstShowingOrTheFirstUse) {
  // The fixture's viewer was shown with its window: its view follows on its own.
  EXPECT_TRUE(testing::RunLoopUntil([&] { return viewer->HasEngineView(); }, 30000));

  auto addHidden = [this] {
    auto v = std::make_shared<HTMLViewer>();
    v->SetBounds(0, 0, 200, 100);
    v->SetVisible(false);
    window->AddControl(v);
    return v;
  };
  auto hidden = addHidden();
  platform::testing::ProcessEvents();
  EXPECT_FALSE(hidden->HasEngineView());
  EXPECT_EQ(hidden->URL(), "");
  EXPECT_FALSE(hidden->IsLoading());
  hidden->Cancel(); // nothing to stop, and no view made for it
  hidden->Reload();
  EXPECT_FALSE(hidden->HasEngineView());

  // A load makes the view at once and completes, shown or not.
  std::vector<std::string> done;
  hidden->DocumentComplete = [&](const std::string &url) { done.push_back(url); };
  hidden->LoadPage("<html><body>x</body></html>", FolderItem());
  EXPECT_TRUE(hidden->HasEngineView());
  EXPECT_TRUE(testing::RunLoopUntil([&] { return !done.empty(); }, 30000));
  EXPECT_EQ(done, (std::vector<std::string>{"about:blank"}));

  // A viewer shown later gets its view then.
  auto later = addHidden();
  platform::testing::ProcessEvents();
  EXPECT_FALSE(later->HasEngineView());
  later->SetVisible(true);
  EXPECT_TRUE(testing::RunLoopUntil([&] { return later->HasEngineView(); }, 30000));
}

} // namespace
