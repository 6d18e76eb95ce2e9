#pragma once
// A served folder with a page that carries a console hook like the generated app's, and a
// stand-in for the desktop browser that records what it was asked to open.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/io/TextStream.h"
#include "platform/web/HTMLViewer.h"
#include "preview/PreviewLinks.h"
#include "testing/TestSupport.h"

namespace previewtest {

inline const char *ConsoleHook() {
  return "<script>(function(){var k=['log','error','warn'];k.forEach(function(n){"
         "console[n]=function(m){executeInHost(n=='warn'?'warning':n,m);};});})();</script>"
         "<style>.selected{outline:2px solid lightblue}</style>";
}

// What script gives in the page viewer shows ("" when it gave nothing in time).
inline std::string EvaluateIn(platform::HTMLViewer &viewer, const std::string &script) {
  bool done = false;
  std::string text;
  viewer.EvaluateJavaScript(script, [&](const platform::JavaScriptResult &r) {
    text = r.Succeeded ? r.Text : std::string();
    done = true;
  });
  testing::RunLoopUntil([&] { return done; }, 30000);
  return text;
}

// Waits until script gives expected in the viewer's page (a load may still be under way).
inline bool PageGives(platform::HTMLViewer &viewer, const std::string &script,
                      const std::string &expected) {
  return testing::RunLoopUntil(
      [&] {
        if (viewer.IsLoading())
          return false;
        return EvaluateIn(viewer, script) == expected;
      },
      30000);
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

// A loopback port held by a listening socket of the test's own, so that a server cannot get it.
struct HeldPort {
  int fd = -1;
  int port = 0;
  HeldPort() {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(fd, 4) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
      port = ntohs(a.sin_port);
  }
  ~HeldPort() { ::close(fd); }
  HeldPort(const HeldPort &) = delete;
  HeldPort &operator=(const HeldPort &) = delete;
};

} // namespace previewtest
