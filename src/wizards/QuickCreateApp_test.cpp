// Views made by quick create from the shipped view types, published and run in a web view as the
// app's user sees them: each name the new-view window takes gives a page that shows, with the
// name as typed where the page shows it; the names the app's navigator would read as something
// else are refused.
#include <gtest/gtest.h>

#include "generate/WebAppGenerator.h"
#include "generate/WebAppPublisher.h"
#include "platform/io/TextStream.h"
#include "platform/web/WebViewFixture.h"
#include "project/ProjectViews.h"
#include "testing/TestSupport.h"
#include "views/ViewOperations.h"
#include "wizards/QuickCreate.h"

using platform::FolderItem;

namespace {

FolderItem Seed() {
  return FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework");
}

// Runs first in the page: keeps every error for the test to read.
constexpr const char *kErrorTrap =
    "<script>window.__errors=[];window.addEventListener('error',function(e){"
    "window.__errors.push(String(e.message));});window.addEventListener('unhandledrejection',"
    "function(e){window.__errors.push('unhandled: '+String(e.reason));});</script>";

// "errors|text": the errors so far, and the text of the navigator's top page once it is laid
// out and visible ("no page" before).
constexpr const char *kShown =
    "JSON.stringify(window.__errors) + '|' + (function () {"
    "  var nav = document.getElementById('appNavigator');"
    "  var page = nav && nav.topPage;"
    "  if (!page) return 'no page';"
    "  var r = page.getBoundingClientRect();"
    "  if (!(r.width > 0 && r.height > 0)) return 'no page';"
    "  var title = page.querySelector('.toolbar .center');"
    "  var body = page.querySelector('ons-tabbar') ? page.querySelector('ons-tabbar ons-page "
    ".view-body') : page.querySelector('.view-body');"
    "  return (title ? title.textContent : '') + '|' + (body ? body.textContent.trim() : '');"
    "})()";

class QuickCreatedApp : public platform::testing::WebViewFixture<400, 600> {
protected:
  // The app of one view of the type, named name, as published; what its first page shows.
  std::string Run(const std::string &type, const std::string &name) {
    ::testing::TempFolder dir;
    ProjectViews views;
    const FolderItem types = Seed().Child("viewtypes");
    ViewTypeParts parts = ReadViewTypeParts(types, type, name);
    views.lstViews = {
        {name, nullptr, platform::ReadTextFile(types.Child(type).Child("view.template"))}};
    views.UserViews = {{name + "_Code", parts.Markup},
                       {name + "_Scripts", parts.Script},
                       {name + "_CSS", parts.CSS},
                       {name + "_Type", type},
                       {name + "_Name", name}};
    WebAppSources sources;
    sources.Libraries = {platform::ReadTextFile(Seed().Child("libraries").Child("onsenui.txt"))};
    WebAppSettings settings;
    settings.ApplicationName = settings.txtAppName = "Names";
    WebAppGenerator generator(dir.Child("htdocs"));
    WebAppPublisher publisher(generator);
    publisher.DoEvents = [] {};
    publisher.OpenURL = [](const std::string &) {};
    publisher.ShowMessage = [](const std::string &) {};
    if (!publisher.LoadfromServer(settings, sources, views, false, {}, false, ""))
      return "not published: " + publisher.LastError();
    std::string page = platform::ReadTextFile(dir.Child("htdocs").Child("index.html"));
    const size_t head = page.find("<head>");
    if (head == std::string::npos)
      return "no <head> in the page";
    page.insert(head + 6, kErrorTrap);
    const int before = completed;
    viewer->LoadPage(page, dir.Child("htdocs"));
    if (!::testing::RunLoopUntil([&] { return completed > before; }, 30000))
      return "the page never loaded";
    // The navigator is made on DOMContentLoaded and builds its first page a moment later, and a
    // tab bar its first tab after that: done once a page body shows, or at the first error.
    std::string state;
    ::testing::RunLoopUntil(
        [&] {
          state = Evaluate(kShown);
          return state.rfind("[]|", 0) != 0 ||
                 (state.find("|no page") == std::string::npos && state.back() != '|');
        },
        20000);
    return state;
  }
};

TEST_F(QuickCreatedApp, EveryNameTakenShowsItsPageWithTheNameAsTyped) {
  const std::string names[] = {"About",   "My Shop.html", "a<b> & \"c\" 'd'",
                               "{braces", "$price",       "caf\xC3\xA9 \xE2\x9D\x93",
                               "100%"};
  for (const std::string &name : names) {
    ASSERT_FALSE(CheckQuickCreate(2, name, {})) << name;
    EXPECT_EQ(Run("Page", name),
              "[]|" + name + "|Drag controls from the toolbox to build this view.")
        << "Page " << name;
    EXPECT_EQ(Run("Tabs", name), "[]|First|The first tab of " + name + ".") << "Tabs " << name;
  }
}

// What the navigator would read as a list of pages or an expression, or trim: refused by the
// one rule, which the new-view window, the inspector's rename and a dropped view file share.
TEST_F(QuickCreatedApp, NamesTheNavigatorWouldReadOtherwiseAreRefused) {
  const std::string names[] = {"a,b",
                               "x}",
                               "${x}",
                               "a${b}c",
                               "a\xE2\x80\xA8"
                               "b",
                               "a\xE2\x80\xA9",
                               "\xE2\x80\x83lead",
                               "trail\xE3\x80\x80",
                               "tab\xEF\xBB\xBF"};
  for (const std::string &name : names) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsValidViewName(name));
    auto refused = CheckQuickCreate(2, name, {});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Key, kViewNameInvalidKey);
  }
  // Such a name really leaves the app without a page: why it is refused.
  EXPECT_NE(Run("Page", "a,b").find("no page"), std::string::npos);
}

} // namespace
