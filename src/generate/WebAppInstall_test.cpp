// The generated app in a real browser: served by the studio's server on a loopback port,
// headless Chromium must find it installable, and it must reload with the server gone.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/GlobalFunctions.h"
#include "generate/GenerateTestSupport.h"
#include "generate/WebAppPublisher.h"
#include "preview/HTTPServer.h"
#include "testing/TestSupport.h"

namespace {

TEST(WebAppInstall, InstallableInChromiumAndReloadsOffline) {
  const std::string chromium = FindProgramInPath("chromium");
  if (chromium.empty())
    GTEST_SKIP() << "chromium is not installed (scripts/deps.sh installs it)";
  testing::InitRuntimeOnce();
  testing::TempFolder dir;
  gentest::FixtureProject project;
  // An outside file that cannot be reached must not stop the installation.
  project.Sources.Libraries = {
      "<link rel=\"prefetch\" href=\"http://127.0.0.1:9/unreachable.js\">"};
  project.Settings.chkServiceWorker = true;
  project.Settings.Display = "standalone";
  project.Settings.AppIcon = gentest::SquareIcon(512);
  WebAppGenerator generator(dir.Child("htdocs"));
  WebAppPublisher publisher(generator);
  publisher.DoEvents = [] {};
  ASSERT_TRUE(publisher.LoadfromServer(project.Settings, project.Sources, project.Views, false, {},
                                       false, ""))
      << publisher.LastError();

  HTTPServer server;
  server.SetrootDir(dir.Child("htdocs"));
  server.SetPort(0); // tests run side by side: any free port of the loopback
  server.Listen();
  ASSERT_TRUE(server.IsListening());
  const std::string url = "http://localhost:" + std::to_string(server.BoundPort()) + "/";

  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const std::string script = std::string(ZS_SOURCE_DIR) + "/src/generate/testdata/pwa_check.py";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::execlp("python3", "python3", script.c_str(), chromium.c_str(), url.c_str(),
             dir.Path().c_str(), static_cast<char *>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  int status = 0;
  bool exited = testing::RunLoopUntil(
      [&] {
        if (server.IsListening() && dir.Child("stop-server").Exists()) {
          server.StopListening();
          gentest::WriteFile(dir.Path() + "/server-stopped", "");
        }
        return ::waitpid(pid, &status, WNOHANG) == pid;
      },
      180000);
  if (!exited) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  std::string report;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(out[0], buf, sizeof buf)) > 0)
    report.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  ASSERT_TRUE(exited) << "the browser check did not finish: " << report;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << report << gentest::ReadFile(dir.Path() + "/chromium.log").substr(0, 2000);
  EXPECT_EQ(report.rfind("OK ", 0), 0u) << report;
  EXPECT_FALSE(server.IsListening()); // the offline reload really had no server
}

} // namespace
