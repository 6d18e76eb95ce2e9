/*
 * Drives ToolRun with real child processes, mostly small stubs, and checks what they receive and
 * what is reported back. Reports arrive only while the main loop turns, so the tests run the loop
 * until a callback has set its flag, or for a fixed time where no report may come.
 */
#include "signing/ToolRun.h"

#include <gtest/gtest.h>

#include "platform/sys/Timer.h"
#include "signing/SigningTestSupport.h"

namespace {

class ToolRunTest : public signing_testing::SigningFixture {
protected:
  // Starts argv and runs the loop until it reports; counts the loop's turns meanwhile.
  ToolRun::Outcome RunToEnd(ToolRun &run, const std::vector<std::string> &argv,
                            const std::map<std::string, std::string> &secrets = {},
                            int timeoutMs = 60000) {
    bool done = false;
    ToolRun::Outcome got;
    run.Start(argv, secrets, timeoutMs, [&](const ToolRun::Outcome &o) {
      got = o;
      done = true;
    });
    // This holds even for a program that cannot be started: the failure is posted to the loop like
    // any other outcome, and the running flag falls only when it is delivered.
    EXPECT_TRUE(run.IsRunning());
    EXPECT_TRUE(::testing::RunLoopUntil([&] { return done; }, 60000));
    EXPECT_FALSE(run.IsRunning());
    return got;
  }
};

TEST_F(ToolRunTest, SecretsReachOnlyTheChildAndNeverItsArguments) {
  // The half-second sleep keeps the child alive while the test looks for the password in command
  // lines.
  Stub("tool", "printf 'pw=[%s] lang=[%s] args=%s\\n' \"$ZS_STORE_PASSWORD\" \"$LC_ALL\" \"$*\"\n"
               "cat /proc/$$/cmdline | tr '\\0' ' '\n"
               "sleep 0.5");
  // A blank, both kinds of quote and a command substitution: had a shell expanded the value, the
  // file y would show it.
  const std::string password = "pa ss'\"$(touch y)";
  ToolRun run;
  bool seen = false;
  run.Start({"tool", "-storepass:env", "ZS_STORE_PASSWORD"}, {{"ZS_STORE_PASSWORD", password}},
            60000, [&](const ToolRun::Outcome &) { seen = true; });
  ASSERT_GT(run.PID(), 0);
  EXPECT_TRUE(signing_testing::CommandLinesHolding(password).empty());
  ASSERT_TRUE(::testing::RunLoopUntil([&] { return seen; }, 60000));
  EXPECT_EQ(std::getenv("ZS_STORE_PASSWORD"), nullptr)
      << "the studio's own environment is untouched";

  auto o = RunToEnd(run, {"tool", "a b"}, {{"ZS_STORE_PASSWORD", password}});
  EXPECT_TRUE(o.Succeeded());
  EXPECT_NE(o.Output.find("pw=[" + password + "] lang=[C.UTF-8] args=a b"), std::string::npos)
      << o.Output;
  EXPECT_FALSE(home.Item().Child("y").Exists());
}

TEST_F(ToolRunTest, AToolThatWaitsForInputEndsAtOnce) {
  // A prompt reads end of input instead of waiting.
  Stub("prompt", "read -r answer; echo \"read=[$answer] rc=$?\"; exit 3");
  ToolRun run;
  auto o = RunToEnd(run, {"prompt"});
  EXPECT_FALSE(o.TimedOut);
  EXPECT_EQ(o.ExitCode, 3);
  // At end of input read fails with status 1 and leaves the answer empty.
  EXPECT_NE(o.Output.find("read=[] rc=1"), std::string::npos) << o.Output;
}

TEST_F(ToolRunTest, ASlowToolIsStoppedAtItsTimeOutWhileTheLoopRuns) {
  Stub("slow", "sleep 30");
  ToolRun run;
  // The stub would sleep for 30 seconds and the time-out is 300 ms. A run that blocked the loop
  // would leave this count at 0.
  int ticks = 0;
  platform::Timer timer;
  timer.SetPeriod(10);
  timer.SetRunMode(platform::Timer::RunModes::Multiple);
  timer.Action = [&] { ++ticks; };
  timer.SetEnabled(true);
  auto o = RunToEnd(run, {"slow"}, {}, 300);
  EXPECT_TRUE(o.TimedOut);
  EXPECT_FALSE(o.Succeeded());
  EXPECT_GT(ticks, 0) << "the main loop kept running while the tool ran";
}

TEST_F(ToolRunTest, AMissingProgramReportsWhyAndCancelReportsNothing) {
  ToolRun run;
  auto o = RunToEnd(run, {"zs-no-such-tool-here"});
  EXPECT_FALSE(o.StartError.empty());
  EXPECT_FALSE(o.Succeeded());

  Stub("slow", "sleep 30");
  bool reported = false;
  run.Start({"slow"}, {}, -1, [&](const ToolRun::Outcome &) { reported = true; });
  // Taken before the cancel, because PID() returns 0 as soon as the run is no longer marked as
  // running.
  const int pid = run.PID();
  ASSERT_GT(pid, 0);
  run.Cancel();
  EXPECT_FALSE(run.IsRunning());
  ::testing::RunLoopFor(200);
  EXPECT_FALSE(reported);
  // A killed child can linger as a zombie until its parent collects it. Its /proc entry then still
  // exists, with state Z after the bracketed name in stat, and that counts as ended too.
  EXPECT_TRUE(::testing::RunLoopUntil([&] {
    return !platform::FolderItem("/proc/" + std::to_string(pid)).Exists() ||
           signing_testing::ReadFile(
               platform::FolderItem("/proc/" + std::to_string(pid)).Child("stat"))
                   .find(") Z") != std::string::npos;
  })) << "the tool was ended";
}

} // namespace
