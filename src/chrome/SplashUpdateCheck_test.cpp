#include "chrome/SplashUpdateCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "app/App.h"
#include "chrome/UpdateServerStub.h"

namespace {

using Outcome = SplashUpdateCheck::Outcome;

struct CheckRun {
  class App app;
  SplashUpdateCheck check;
  int finished = 0;
  CheckRun() {
    app.SetVersion("1.4.3");
    check.Finished = [this](Outcome) { ++finished; };
  }
  Outcome Against(const std::string &url) {
    check.Start(app, url);
    testing::RunLoopUntil([this] { return check.IsDone(); }, 30000);
    return check.Result();
  }
};

TEST(SplashUpdateCheck, AnswersDecideTheOffer) {
  struct Case {
    const char *body;
    Outcome outcome;
    const char *version;
    bool available;
  } cases[] = {
      {"version={1.4.4}", Outcome::Newer, "1.4.4", true},
      {"x version={1.10.0} y", Outcome::Newer, "1.10.0", true},
      {"version={1.4.3}", Outcome::NotNewer, "1.4.3", false},
      {"version={1.3.9}", Outcome::NotNewer, "1.3.9", false},
      {"<html>Sign in to the proxy</html>", Outcome::Unreachable, "", false},
  };
  for (const auto &c : cases) {
    testing::UpdateServerStub server(200, c.body);
    CheckRun run;
    EXPECT_EQ(run.Against(server.URL()), c.outcome) << c.body;
    EXPECT_EQ(server.LastPath(), "/update/update.version");
    EXPECT_EQ(run.app.UpdateVersion(), c.version) << c.body;
    EXPECT_EQ(run.app.UpdateAvailable(), c.available) << c.body;
    EXPECT_EQ(run.app.CurrentFrameworkVersion(), "1.4.3");
    EXPECT_EQ(run.finished, 1);
  }
}

TEST(SplashUpdateCheck, FailuresAreUnreachable) {
  {
    testing::UpdateServerStub server(500, "version={9.9.9}");
    CheckRun run;
    EXPECT_EQ(run.Against(server.URL()), Outcome::Unreachable);
    EXPECT_FALSE(run.app.UpdateAvailable());
  }
  {
    CheckRun run;
    EXPECT_EQ(run.Against(testing::RefusingURL()), Outcome::Unreachable);
  }
  {
    // A body past the cap is no version file, even with a marker in it.
    testing::UpdateServerStub server(200, "version={9.9.9}" + std::string(70 * 1024, ' '));
    CheckRun run;
    EXPECT_EQ(run.Against(server.URL()), Outcome::Unreachable);
    EXPECT_EQ(run.app.UpdateVersion(), "");
  }
  {
    // A server that takes the connection and never answers: the check gives up by itself. How
    // far the request got in its second (on a loaded machine it may not have been sent) is no
    // part of what the user sees, which is the time-out.
    testing::UpdateServerStub server(200, "", /*silent=*/true);
    CheckRun run;
    run.check.TimeoutSeconds = 1;
    EXPECT_EQ(run.Against(server.URL()), Outcome::Unreachable);
    EXPECT_EQ(run.finished, 1);
    // The transfer's own words: "... timed out after ..." or "... Timeout was reached".
    std::string reason = run.check.Reason();
    std::transform(reason.begin(), reason.end(), reason.begin(), ::tolower);
    EXPECT_TRUE(reason.find("timed out") != std::string::npos ||
                reason.find("timeout") != std::string::npos)
        << run.check.Reason();
    EXPECT_FALSE(run.app.UpdateAvailable());
  }
}

TEST(SplashUpdateCheck, NoAddressMakesNoRequestAndCancelIsSilent) {
  for (const char *url : {"", "file:///tmp/x", "127.0.0.1:80"}) {
    CheckRun run;
    run.check.Start(run.app, url);
    EXPECT_EQ(run.check.Result(), Outcome::NotAsked) << url;
  }
  testing::UpdateServerStub server(200, "", /*silent=*/true);
  CheckRun run;
  run.check.TimeoutSeconds = 0; // no limit: the check cannot give up before it is cancelled
  run.check.Start(run.app, server.URL());
  EXPECT_FALSE(run.check.IsDone());
  ASSERT_TRUE(testing::RunLoopUntil([&] { return server.Requests() == 1; }, 30000));
  run.check.Cancel();
  testing::RunLoopFor(200);
  EXPECT_EQ(run.finished, 0);
  EXPECT_EQ(run.check.Result(), Outcome::NotAsked);
}

} // namespace
