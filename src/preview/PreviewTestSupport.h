#pragma once
// A served folder with a page that carries a console hook like the generated app's, and a
// stand-in for the desktop browser that records what it was asked to open.
#include <string>
#include <vector>

#include "platform/io/TextStream.h"
#include "preview/PreviewLinks.h"
#include "testing/TestSupport.h"

namespace previewtest {

inline const char *ConsoleHook() {
  return "<script>(function(){var k=['log','error','warn'];k.forEach(function(n){"
         "console[n]=function(m){executeInHost(n=='warn'?'warning':n,m);};});})();</script>"
         "<style>.selected{outline:2px solid lightblue}</style>";
}

// index.html in a fresh folder: the hook, then body.
struct ServedFolder {
  testing::TempFolder dir;
  explicit ServedFolder(const std::string &body, const std::string &head = "") {
    platform::WriteTextFile(dir.Child("index.html"),
                            "<!DOCTYPE html><html><head><meta name='viewport' "
                            "content='width=device-width'>" +
                                head + ConsoleHook() + "</head><body>" + body + "</body></html>");
  }
};

struct BrowserStandIn {
  std::vector<std::string> opened;
  BrowserStandIn() {
    SetDesktopOpener([this](const std::string &url) { opened.push_back(url); });
  }
  ~BrowserStandIn() { SetDesktopOpener(nullptr); }
};

} // namespace previewtest
