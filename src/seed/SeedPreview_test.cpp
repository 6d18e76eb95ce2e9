// Each template's preview runs as an app of its own: loaded from text with no folder behind it
// (so nothing can be fetched), it must log no error and show a page of the UI kit. The preview
// is the page make-seed assembles from what the import gives, with every library inline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Text.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Picture.h"
#include "platform/gui/WindowShot.h"
#include "platform/io/BinaryStream.h"
#include "platform/web/WebViewFixture.h"
#include "testing/TestSupport.h"

using platform::FolderItem;
using platform::HTMLViewer;
using platform::JavaScriptResult;

namespace {

// Runs first in the page: keeps every error and every console.error for the test to read.
constexpr const char *kErrorTrap =
    "<script>window.__errors=[];window.addEventListener('error',function(e){"
    "window.__errors.push(String(e.message));});window.addEventListener('unhandledrejection',"
    "function(e){window.__errors.push('unhandled: '+String(e.reason));});(function(){var "
    "c=console.error;"
    "console.error=function(){window.__errors.push([].join.call(arguments,' '));"
    "return c.apply(console,arguments);};})();</script>";

// "[errors]|shown": the errors so far, and whether a page of the UI kit is laid out and visible.
constexpr const char *kState =
    "JSON.stringify(window.__errors) + '|' + (function () {"
    "  var nav = document.getElementById('appNavigator');"
    "  var page = nav && nav.querySelector('ons-page');"
    "  if (!page) return 'no page';"
    "  var r = page.getBoundingClientRect(), s = getComputedStyle(page);"
    "  return r.width > 0 && r.height > 0 && s.visibility !== 'hidden' && s.display !== 'none' ?"
    "    'shown ' + page.id : 'hidden ' + page.id;"
    "})()";

class SeedPreview : public platform::testing::WebViewFixture<400, 700> {
protected:
  std::string State() { return Evaluate(kState); }
};

TEST_F(SeedPreview, EveryTemplateRunsOfflineWithoutErrorsAndShowsItsStartPage) {
  FolderItem templates =
      FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework").Child("templates");
  ::testing::TempFolder empty; // the page's base: a folder with nothing to fetch
  int seen = 0;
  for (const FolderItem &category : templates.Children()) {
    for (const FolderItem &t : category.Children()) {
      SCOPED_TRACE(category.Name() + "/" + t.Name());
      ++seen;
      std::string html = platform::ReadFileBytes(t.Child("index.html"));
      size_t head = html.find("<head>");
      ASSERT_NE(head, std::string::npos);
      html.insert(head + 6, kErrorTrap);
      int before = completed;
      viewer->LoadPage(html, empty.Item());
      ASSERT_TRUE(::testing::RunLoopUntil([&] { return completed > before; }, 60000));
      // The navigator is made on DOMContentLoaded and builds its first page a moment later.
      std::string state;
      ::testing::RunLoopUntil(
          [&] {
            state = State();
            return state.find("|shown") != std::string::npos || state.find("[]") != 0;
          },
          20000);
      EXPECT_EQ(state.substr(0, state.find('|')), "[]") << state;
      EXPECT_NE(state.find("|shown pg_"), std::string::npos) << state;
      // To look at: the form, and the tab bar with its icon font.
      if (t.Name() == "Login" || t.Name() == "Tabs App") {
        ::testing::RunLoopFor(500);
        if (auto shot = platform::testing::WindowShot(*window))
          shot->Save(::testing::InBuildFolder("seed-preview-" +
                                              platform::ReplaceAll(t.Name(), " ", "-") + ".png"));
      }
    }
  }
  EXPECT_EQ(seen, 7);
}

} // namespace
