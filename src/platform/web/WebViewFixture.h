#pragma once
// A test window whose one control is a web view filling it: pages are loaded into it and
// scripts run in them, each waited for as a browser's user would wait.
#include <memory>
#include <string>

#include "platform/gui/GuiTestSupport.h"
#include "platform/sys/TestSupport.h"
#include "platform/web/HTMLViewer.h"
#include "platform/web/WebTestSupport.h"

namespace platform::testing {

template <int W, int H> class WebViewFixture : public WindowFixture<W, H> {
protected:
  void SetUp() override {
    PrepareWebViewsForTests();
    WindowFixture<W, H>::SetUp();
    viewer = this->template Add<HTMLViewer>(0, 0, W, H);
    viewer->DocumentComplete = [this](const std::string &) { ++completed; };
    this->ShowWindow();
  }
  void TearDown() override {
    viewer.reset();
    WindowFixture<W, H>::TearDown();
  }
  // The script's result as text, or "script failed: " and its error.
  std::string Evaluate(const std::string &script) {
    bool done = false;
    JavaScriptResult out;
    viewer->EvaluateJavaScript(script, [&](const JavaScriptResult &r) {
      out = r;
      done = true;
    });
    EXPECT_TRUE(::testing::RunLoopUntil([&] { return done; }, 30000));
    return out.Succeeded ? out.Text : "script failed: " + out.Error;
  }
  std::shared_ptr<HTMLViewer> viewer;
  int completed = 0; // documents loaded so far
};

} // namespace platform::testing
