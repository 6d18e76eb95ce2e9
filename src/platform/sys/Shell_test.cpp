/*
 * Runs real child processes through Shell and checks what comes back from them. Synchronous tests
 * read the result straight after Execute, since the command has ended by then. In asynchronous and
 * interactive tests, output and Completed arrive through the main loop, so the tests turn it with
 * RunLoopUntil to wait for something and with RunLoopFor to show that nothing more comes. Whether
 * a process is gone is read from /proc, which ties these tests to Linux.
 */
#include "platform/sys/Shell.h"

#include "platform/core/Clock.h"

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Exceptions.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/TestSupport.h"

using namespace platform;

namespace {
// True once pid is gone or a zombie (in a container nobody may reap orphans).
bool ProcessEnded(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  // With no /proc entry the stream never opens, so getline fails and the process counts as gone.
  if (!std::getline(stat, line))
    return true;
  // The command name stands in parentheses and may itself hold spaces or ')', so the search runs
  // from the end. In "42 (sleep) Z 1" the last ')' is at 9 and the state letter at 11.
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}
} // namespace

TEST(Shell, ArgumentsArePassedLiterally) {
  Shell sh;
  // printf repeats its format for each argument left, so every argument shows up in its own
  // brackets and the empty one as []. A shell in between would have expanded $HOME and split at
  // the semicolon.
  sh.Execute({"printf", "[%s]", "a b", "\"q\" 'x'", "$HOME;ls *", ""});
  EXPECT_EQ(sh.Result(), "[a b][\"q\" 'x'][$HOME;ls *][]");
  EXPECT_EQ(sh.ExitCode(), 0);
  EXPECT_FALSE(sh.IsRunning());
}

TEST(Shell, SynchronousExitCodeMergedOutputAndNullInput) {
  Shell sh;
  sh.Execute({"sh", "-c", "echo out; echo err >&2; exit 7"});
  EXPECT_EQ(sh.ExitCode(), 7);
  EXPECT_EQ(sh.Result(), "out\nerr\n");
  EXPECT_EQ(sh.ReadAll(), "out\nerr\n");
  // Result left the text in place, but ReadAll takes what it returns, so a second call finds
  // nothing.
  EXPECT_EQ(sh.ReadAll(), "");
  sh.Execute({"cat"}); // stdin is /dev/null: returns at once with nothing
  EXPECT_EQ(sh.Result(), "");
  EXPECT_EQ(sh.ExitCode(), 0);
  EXPECT_THROW(sh.Execute({"zentavo-no-such-program-here"}), IOException);
  EXPECT_THROW(sh.Execute({}), InvalidArgumentException);
}

TEST(Shell, WorkingDirectoryAndEnvironment) {
  testing::TempFolder tmp;
  Shell sh;
  sh.SetWorkingDirectory(tmp.Item());
  sh.SetEnvironment("ZS_SHELL_VALUE", "a b");
  sh.Execute({"sh", "-c", "pwd; printf '%s' \"$ZS_SHELL_VALUE\""});
  EXPECT_EQ(sh.Result(), tmp.Item().Canonical().NativePath() + "\na b");
  // Set after sh was made: Execute has to pass on the environment as it is when the command
  // starts.
  testing::ScopedEnv inherited("ZS_SHELL_INHERITED", "from parent");
  // The "-unset" form prints its word only for a variable that does not exist, so an empty value
  // would not pass for a removed one.
  sh.Execute({"sh", "-c", "printf '%s' \"${ZS_SHELL_INHERITED-unset}\""});
  EXPECT_EQ(sh.Result(), "from parent");
  sh.UnsetEnvironment("ZS_SHELL_INHERITED");
  sh.Execute({"sh", "-c", "printf '%s' \"${ZS_SHELL_INHERITED-unset}\""});
  EXPECT_EQ(sh.Result(), "unset");
}

TEST(Shell, TimeoutKillsTheCommandAndWhatItStarted) {
  testing::InitRuntimeOnce();
  Shell sh;
  sh.SetMode(ExecuteMode::Asynchronous);
  sh.SetTimeout(10 * 60 * 1000); // only the clock moved on below ends it
  int completed = 0;
  sh.Completed = [&] { ++completed; };
  sh.Execute({"sh", "-c", "sleep 60 & echo $!; sleep 60"});
  // The newline shows that the whole number has arrived; without it atoi could read half a pid.
  ASSERT_TRUE(testing::RunLoopUntil([&] { return sh.Result().find('\n') != std::string::npos; }));
  const int background = std::atoi(sh.Result().c_str());
  ASSERT_GT(background, 0) << sh.Result();
  testing::RunLoopFor(150); // a look at the deadline finds time left
  EXPECT_TRUE(sh.IsRunning());
  EXPECT_FALSE(sh.TimedOut());
  // The clock is moved in microseconds: 600,000,000 of them equal the 600,000 ms timeout.
  platform::AdvanceClockForTesting(10 * 60 * 1e6);
  ASSERT_TRUE(testing::RunLoopUntil([&] { return completed == 1; }));
  EXPECT_TRUE(sh.TimedOut());
  EXPECT_EQ(sh.ExitCode(), -1);
  // The background sleep is a child of sh, not of this process, and would live on if only sh were
  // killed.
  EXPECT_TRUE(testing::RunLoopUntil([&] { return ProcessEnded(background); }));
}

TEST(Shell, AsynchronousReportsDataAndCompletion) {
  testing::InitRuntimeOnce();
  Shell sh;
  sh.SetMode(ExecuteMode::Asynchronous);
  int data = 0, completed = 0;
  sh.DataAvailable = [&] { ++data; };
  sh.Completed = [&] { ++completed; };
  sh.Execute({"sh", "-c", "echo one; echo two; exit 3"});
  EXPECT_TRUE(sh.IsRunning());
  ASSERT_TRUE(testing::RunLoopUntil([&] { return completed == 1; }));
  EXPECT_EQ(sh.Result(), "one\ntwo\n");
  EXPECT_EQ(sh.ExitCode(), 3);
  // Both lines may arrive in one read, so the number of calls is not fixed.
  EXPECT_GE(data, 1);
  EXPECT_FALSE(sh.IsRunning());
  testing::RunLoopFor(20);
  EXPECT_EQ(completed, 1);
}

TEST(Shell, InteractiveWithCat) {
  testing::InitRuntimeOnce();
  Shell sh;
  sh.SetMode(ExecuteMode::Interactive);
  bool completed = false;
  sh.Completed = [&] { completed = true; };
  sh.Execute({"cat"});
  sh.WriteLine("hello \"world\" $HOME");
  ASSERT_TRUE(testing::RunLoopUntil([&] { return sh.Result() == "hello \"world\" $HOME\n"; }))
      << sh.Result();
  EXPECT_EQ(sh.ReadAll(), "hello \"world\" $HOME\n");
  sh.Write("second ");
  sh.WriteLine("line");
  // cat may echo the two writes as two chunks: gather until the line is whole.
  std::string echoed;
  ASSERT_TRUE(testing::RunLoopUntil([&] {
    // The condition has a side effect: each look takes the newest chunk, which would be lost if it
    // were not appended.
    echoed += sh.ReadAll();
    return echoed == "second line\n";
  })) << echoed;
  EXPECT_TRUE(sh.IsRunning());
  sh.CloseInput(); // cat ends on end of input
  ASSERT_TRUE(testing::RunLoopUntil([&] { return completed; }));
  EXPECT_EQ(sh.ExitCode(), 0);
  EXPECT_THROW(sh.WriteLine("too late"), IOException);

  completed = false;
  sh.Execute({"cat"});
  sh.Terminate(); // asked to end: Completed still comes
  ASSERT_TRUE(testing::RunLoopUntil([&] { return completed; }));
  EXPECT_EQ(sh.ExitCode(), -1);
}

TEST(Shell, CloseEndsARunningCommandWithoutCompleted) {
  testing::InitRuntimeOnce();
  bool completed = false;
  int pid = 0;
  {
    Shell sh;
    sh.SetMode(ExecuteMode::Interactive);
    sh.Completed = [&] { completed = true; };
    sh.Execute({"cat"});
    pid = sh.PID();
    ASSERT_GT(pid, 0);
    sh.Close();
    EXPECT_FALSE(sh.IsRunning());
    // And a shell destroyed mid-run ends its command too.
    auto other = std::make_unique<Shell>();
    other->SetMode(ExecuteMode::Asynchronous);
    other->Execute({"sleep", "60"});
    // The pid has to be taken while the shell still exists.
    const int otherPid = other->PID();
    other.reset();
    EXPECT_TRUE(testing::RunLoopUntil([&] { return ProcessEnded(otherPid); }));
  }
  EXPECT_TRUE(testing::RunLoopUntil([&] { return ProcessEnded(pid); }));
  // Gives a late Completed the chance to show itself; the flag lives outside the block because the
  // callback holds a reference to it.
  testing::RunLoopFor(20);
  EXPECT_FALSE(completed);
}

TEST(Shell, IsolatedHomeReachesTheChild) {
  testing::IsolatedHome home;
  Shell sh;
  home.ApplyTo(sh);
  sh.Execute({"sh", "-c", "printf '%s|%s' \"$HOME\" \"$XDG_CONFIG_HOME\""});
  EXPECT_EQ(sh.Result(), home.Path() + "|" + home.Path() + "/.config");
}

// A helper still writing into a private home (a web engine's, a launched studio) would make parts
// of it again after the home is removed, leaving them behind: the home ends it first.
TEST(Shell, IsolatedHomeEndsHelpersStillWritingIntoIt) {
  std::string path;
  pid_t pid = -1;
  {
    testing::IsolatedHome home;
    path = home.Path();
    // The child inherits HOME from the changed environment. The home's destructor looks through
    // this process's descendants for that value, so it finds the helper by it.
    pid = ::fork();
    if (pid == 0) {
      ::execlp("sh", "sh", "-c",
               "while :; do mkdir -p \"$HOME/.cache/engine\"; : >\"$HOME/.cache/engine/f\"; done",
               static_cast<char *>(nullptr));
      ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // Once the file exists, sh has surely replaced the forked copy of this process, and its /proc
    // environment shows the private HOME.
    ASSERT_TRUE(testing::RunLoopUntil(
        [&] { return home.Item().Child(".cache").Child("engine").Child("f").Exists(); }));
  }
  int status = 0;
  // The destructor counts a zombie as ended and does not collect it, so the pid is still there to
  // be waited for. WNOHANG keeps a helper that is still running from blocking the test.
  const bool ended = ::waitpid(pid, &status, WNOHANG) == pid;
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  EXPECT_TRUE(ended) << "the helper outlived its home";
  EXPECT_FALSE(platform::FolderItem(path).Exists());
}
