// The crash path in a running studio of its own: a timer callback fails, the dump appears, the
// scripted dialogs are answered, and the process quits or goes on as chosen.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/crash/CrashDump.h"
#include "platform/io/TextStream.h"
#include "testing/TestSupport.h"

extern char **environ;

namespace {

struct ProbeRun {
  int exitCode = -1;
  std::string errors;
};

// Starts the probe with a private home, a private dump folder and no network, and waits for it.
ProbeRun RunProbe(const testing::TempFolder &root, const std::string &answers,
                  bool network = false) {
  std::vector<std::string> env;
  for (char **e = environ; *e; ++e) {
    std::string var = *e;
    if (var.rfind("HOME=", 0) == 0 || var.rfind("XDG_", 0) == 0 || var.rfind("ZENTAVO_", 0) == 0)
      continue;
    env.push_back(var);
  }
  env.push_back("HOME=" + root.Path() + "/home");
  env.push_back("XDG_CONFIG_HOME=" + root.Path() + "/home/.config");
  env.push_back("XDG_DATA_HOME=" + root.Path() + "/home/.local/share");
  env.push_back("XDG_STATE_HOME=" + root.Path() + "/home/.local/state");
  env.push_back("XDG_CACHE_HOME=" + root.Path() + "/home/.cache");
  env.push_back("XDG_RUNTIME_DIR=" + root.Path() + "/runtime");
  env.push_back("ZENTAVO_BUGS_FOLDER=" + root.Path() + "/Bugs");
  env.push_back(std::string("ZENTAVO_NETWORK=") + (network ? "up" : "down"));
  env.push_back("ZENTAVO_PROBE_ANSWERS=" + answers);
  env.push_back("ZENTAVO_PROBE_OUT=" + root.Path());
  root.Item().Child("home").CreateFolder();
  root.Item().Child("runtime").CreateFolder();
  std::vector<char *> envp;
  for (auto &v : env)
    envp.push_back(v.data());
  envp.push_back(nullptr);

  std::string errPath = root.Path() + "/stderr.txt";
  std::string probe = CRASH_PROBE;
  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(err, 2);
    char *argv[] = {probe.data(), nullptr};
    execve(probe.c_str(), argv, envp.data());
    _exit(127);
  }
  ProbeRun run;
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the probe did not end";
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // polling the child's end
  }
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.errors = platform::ReadTextFile(platform::FolderItem(errPath));
  return run;
}

std::string OnlyDump(const testing::TempFolder &root) {
  auto bugs = root.Item().Child("Bugs");
  if (!bugs.Exists())
    return {};
  auto dumps = bugs.Children();
  EXPECT_EQ(dumps.size(), 1u);
  return dumps.empty() ? std::string() : platform::ReadTextFile(dumps.front());
}

TEST(CrashProcessTest, CancelKeepsTheStudioWorking) {
  testing::TempFolder root;
  ProbeRun run = RunProbe(root, "action,action,cancel");
  EXPECT_EQ(run.exitCode, 7) << run.errors; // the later timer ran and quit with its own code
  EXPECT_TRUE(root.Item().Child("alive").Exists());
  std::string dump = OnlyDump(root);
  EXPECT_NE(dump.find("\nError NilObjectException occured.\nthe probe failed on purpose\n\n"
                      "System Information:\nOperating System Linux\nVersion 1.4.0\n"
                      "Build Date 2023-03-16 16:42:46\n\nCall Stack:\n"),
            std::string::npos)
      << dump;
  // The failing timer callback heads the stack, named from the program's own symbols.
  EXPECT_NE(dump.find("\nCall Stack:\nSub main.lambda()\n"), std::string::npos) << dump;
}

TEST(CrashProcessTest, WithANetworkTheReportWindowShowsTheDump) {
  testing::TempFolder root;
  // The first box, then the report window (closed by the probe), then the decision.
  ProbeRun run = RunProbe(root, "action,cancel", true);
  EXPECT_EQ(run.exitCode, 7) << run.errors;
  std::string dump = OnlyDump(root);
  ASSERT_NE(dump.find("\nError NilObjectException occured.\nthe probe failed on purpose\n"),
            std::string::npos)
      << dump;
  auto report = root.Item().Child("report");
  ASSERT_TRUE(report.Exists()) << run.errors;
  EXPECT_EQ(platform::ReadTextFile(report), CrashDump::FromWindows1252(dump));
}

TEST(CrashProcessTest, QuitEndsTheStudio) {
  testing::TempFolder root;
  ProbeRun run = RunProbe(root, "action,action,action");
  // The user's Quit ends the run with exit code 0, and no later timer runs; the failure is not
  // reported once more as one nobody handled.
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(root.Item().Child("alive").Exists());
  EXPECT_EQ(run.errors.find("Unhandled exception"), std::string::npos) << run.errors;
  EXPECT_NE(OnlyDump(root).find("the probe failed on purpose"), std::string::npos);
}

} // namespace
