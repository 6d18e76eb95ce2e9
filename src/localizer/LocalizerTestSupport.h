#pragma once
// What the localiser's tests share: an application object with a data folder of the test's own,
// and a loopback stand-in for the translation page. The page has two text areas; the second shows
// "<target>:<text, trimmed>", except for texts holding "EMPTY" (an empty area) or "NEVER" (the
// page has one text area, so nothing can be read from it).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "app/App.h"
#include "localizer/QRVAutoTranslate.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/io/TextStream.h"
#include "platform/web/WebTestSupport.h"
#include "preview/HTTPServer.h"
#include "testing/TestSupport.h"

namespace localizer_testing {

inline const char *StandInPage() {
  return R"(<html><head><title>Translator</title></head><body>
<textarea id="source"></textarea><textarea id="target"></textarea>
<script>
var query = new URLSearchParams(location.search);
var text = query.get('text') || '';
var target = document.getElementById('target');
document.getElementById('source').value = text;
if (text.indexOf('EMPTY') >= 0) target.value = '';
else if (text.indexOf('NEVER') >= 0) target.remove();
else target.value = query.get('tl') + ':' + text.trim();
</script></body></html>)";
}

// A loopback port that nothing listens on (free a moment ago).
inline int FreeLoopbackPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address);
  getsockname(s, reinterpret_cast<sockaddr *>(&address), &length);
  close(s);
  return ntohs(address.sin_port);
}

// The application object with a data folder under dir, and the stand-in page served from it;
// the translator's settings point at the page (and are put back on destruction).
struct StandInWorld {
  std::shared_ptr<class App> app;
  std::shared_ptr<HTTPServer> server;
  QRVAutoTranslate::PageSettings savedSettings = QRVAutoTranslate::Settings();

  StandInWorld(const platform::FolderItem &dir, const std::string &page) {
    app = std::make_shared<class App>();
    DesktopApplication::Register(app);
    app->SetSeedFolder(
        platform::FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework"));
    app->SetDocumentsFolder(dir.Child("Documents"));
    app->Event_Opening();
    platform::FolderItem root = dir.Child("page");
    root.CreateFolder();
    platform::WriteTextFile(root.Child("index.html"), page);
    server = std::make_shared<HTTPServer>();
    server->SetPort(0);
    server->SetrootDir(root);
    server->Listen();
    QRVAutoTranslate::Settings().BaseAddress =
        "http://127.0.0.1:" + std::to_string(server->BoundPort());
  }
  ~StandInWorld() {
    server->StopListening();
    QRVAutoTranslate::Settings() = savedSettings;
    DesktopApplication::Register(nullptr);
  }
};

// A viewer of kind V filling a shown window of its own.
template <class V>
std::shared_ptr<V> ShowInWindow(std::shared_ptr<platform::DesktopWindow> &window) {
  window = std::make_shared<platform::DesktopWindow>();
  window->SetBounds(40, 40, 400, 300);
  auto viewer = std::make_shared<V>();
  viewer->SetBounds(0, 0, 400, 300);
  window->AddControl(viewer);
  window->Show();
  return viewer;
}

class LocalizerFixture : public ::testing::Test {
protected:
  void SetUp() override {
    platform::testing::PrepareWebViewsForTests();
    ::testing::InitRuntimeOnce();
    if (!platform::Runtime::HasDisplay())
      GTEST_SKIP() << "needs a display";
    platform::testing::PrepareToolkitForTests();
    home.Item().Child(".cache").CreateFolder();
    platform::ScriptedAnswers::Reset();
    platform::ScriptedAnswers::SetStrict(true);
    world = std::make_unique<StandInWorld>(dir.Item(), StandInPage());
    app = world->app;
    server = world->server;
    ASSERT_TRUE(server->IsListening());
    QRVAutoTranslate::Settings().SettleMilliseconds = 50;
  }
  void TearDown() override {
    for (auto &w : platform::DesktopWindow::Windows())
      w->Close();
    platform::testing::ProcessEvents();
    app.reset();
    server.reset();
    world.reset();
    platform::ScriptedAnswers::Reset();
  }
  ::testing::IsolatedHome home;
  ::testing::TempFolder dir;
  std::unique_ptr<StandInWorld> world;
  std::shared_ptr<class App> app;
  std::shared_ptr<HTTPServer> server;
};

} // namespace localizer_testing
