/*
 * Exercises the parsing rules, the environment snapshot and the version probes, with small shell
 * scripts in the place of real tools. The environment tests set their variables before creating
 * the object, because its constructor takes the snapshot. The background probe tests run the event
 * loop until the expected number of answers has come, with a long limit that matters only on
 * failure. The last test checks that destroying the object silences probes already asked for.
 */
#include "dependencies/ShellEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "dependencies/DependencyTestSupport.h"

namespace {

using Tools = ShellEnvironment::Tools;
using Outcomes = ShellEnvironment::ProbeAnswer::Outcomes;
using Vars = ShellEnvironment::Variables;

TEST(ShellEnvironmentTest, EntriesGiveTheirLists) {
  Vars v = ShellEnvironment::ParseEnvironment({
      "A=1",
      "B=x;y;",
      "C=p;q",
      "NAME=",
      " SP =v",
      "LS_COLORS=rs=0:di=01;34",
      "NOEQUALS",
      "TWICE=first",
      "TWICE=second",
  });
  EXPECT_EQ(v["A"], std::vector<std::string>{"1"});
  EXPECT_EQ(v["B"], (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(v["C"], std::vector<std::string>{"p"});
  EXPECT_EQ(v["NAME"], std::vector<std::string>{""});
  EXPECT_EQ(v["SP"], std::vector<std::string>{"v"});
  EXPECT_EQ(v["LS_COLORS"], std::vector<std::string>{"rs"}) << "only up to a second \"=\"";
  EXPECT_EQ(v["TWICE"], std::vector<std::string>{"second"});
  // count is used since operator[] would add the missing name and spoil the size check. Seven
  // names remain from nine entries: NOEQUALS is skipped and the two TWICE entries share one key.
  EXPECT_EQ(v.count("NOEQUALS"), 0u);
  EXPECT_EQ(v.size(), 7u);
}

TEST(ShellEnvironmentTest, InitializeReadsTheStudiosEnvironmentEntryByEntry) {
  // If the snapshot were cut at line ends, this value would yield a second entry named
  // ZS_INJECTED, which the check below rules out.
  testing::ScopedEnv multi("ZS_MULTILINE", "a\nZS_INJECTED=1");
  testing::ScopedEnv java("JAVA_HOME", "/opt/jdk");
  testing::ScopedEnv none("ANDROID_HOME", nullptr);
  ShellEnvironment env;
  EXPECT_TRUE(env.VariableExists("ZS_MULTILINE"));
  EXPECT_FALSE(env.VariableExists("ZS_INJECTED")) << "a line end inside a value makes no variable";
  EXPECT_EQ(env.Paths("JAVA_HOME"), std::vector<std::string>{"/opt/jdk"});
  EXPECT_FALSE(env.VariableExists("ANDROID_HOME"));
  EXPECT_TRUE(env.Paths("ANDROID_HOME").empty());
  EXPECT_FALSE(env.VariableExists("java_home")) << "names are compared as they are";
  EXPECT_EQ(env.Timeout(), -1);
}

TEST(ShellEnvironmentTest, SetVariableReachesStartedToolsButNotTheReadEnvironment) {
  testing::ScopedEnv var("ZS_SET_ME", nullptr);
  // SetVariable extends the PATH of the test process itself, so the guard is given the present
  // value before that happens.
  testing::ScopedEnv path("PATH", std::getenv("PATH"));
  ShellEnvironment env;
  EXPECT_EQ(env.SetVariable("ZS_SET_ME", "/opt/sdk dir", true), "");
  EXPECT_FALSE(env.VariableExists("ZS_SET_ME"));
  platform::Shell s;
  // The child prints the variable, a "|" and its PATH, so the text before the first "|" is the
  // value alone. The space in it must come through unsplit.
  s.Execute({"sh", "-c", "printf '%s|%s' \"$ZS_SET_ME\" \"$PATH\""});
  std::string out = s.Result();
  EXPECT_EQ(out.substr(0, out.find('|')), "/opt/sdk dir");
  EXPECT_TRUE(platform::EndsWithCI(out, ":/opt/sdk dir"));
  EXPECT_NE(env.SetVariable("BAD=NAME", "x", false), "");
  EXPECT_FALSE(env.DefaultAndroidPathExists());
  EXPECT_FALSE(env.DefaultAndroidStudioPathExists());
  EXPECT_FALSE(env.DefaultJavaSDKPath(platform::FolderItem("/")));
  EXPECT_EQ(ShellEnvironment::DefaultAndroidSDKFolder().NativePath(),
            std::string(std::getenv("HOME")) + "/Android/Sdk");
}

TEST(ShellEnvironmentTest, VersionTextsCutFromOutputs) {
  struct Case {
    Tools tool;
    std::string output, text;
  };
  const std::string banner = "\n------------------------------------------------------------\n"
                             "Gradle 7.4.2\n"
                             "------------------------------------------------------------\n\n"
                             "Build time:   2022-03-31 15:25:29 UTC\nKotlin:       1.5.31\n";
  // Outputs without the marker word give an empty text: "emulator: command failed" has no
  // "version", so there is no second field to cut from. "vv1" loses just one v.
  const std::vector<Case> cases = {
      {Tools::NodeJS, "v18.12.1\n", "18.12.1"},
      {Tools::NodeJS, "18.0.0\n", "18.0.0"},
      {Tools::NodeJS, "", ""},
      {Tools::NodeJS, "vv1", "v1"},
      {Tools::Javac, "  javac 17.0.8\n", "javac 17.0.8"},
      {Tools::Gradle, banner, "7.4.2"},
      {Tools::Gradle, "Welcome to Gradle 8.0!\r\n\r\nHere are the highlights", "8.0!"},
      {Tools::Gradle, "no such tool", ""},
      {Tools::AndroidEmulator, "INFO | Android emulator version 31.3.14.0 (build_id 42)\n",
       "31.3.14.0"},
      {Tools::AndroidEmulator, "emulator: command failed", ""},
      {Tools::AndroidSDKManager, "\n7.0\n", "7.0"},
      {Tools::Cordova, "11.0.0\n", "11.0.0"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ShellEnvironment::VersionText(c.tool, c.output), c.text) << c.output;
  EXPECT_EQ(ShellEnvironment::ProbeCommand(Tools::Javac),
            (std::vector<std::string>{"javac", "-version"}));
  EXPECT_EQ(ShellEnvironment::ProbeCommand(Tools::AndroidSDKManager),
            (std::vector<std::string>{"sdkmanager", "--version"}));
}

TEST(ShellEnvironmentTest, ProbesRunAtOnceAndEveryKindOfToolAnswers) {
  testing::InitRuntimeOnce();
  deptest::StubTools stubs;
  stubs.Answering("node", "v18.12.1");
  stubs.Answering("javac", "javac 17.0.8");
  stubs.Answering("gradle", "Welcome to Gradle 8.0!\n\nMore");
  stubs.Answering("emulator", "INFO | Android emulator version 31.3.14.0 (build_id 42)");
  stubs.Write("npm", "exit 0\n");                                   // empty
  stubs.Answering("cordova", "Error: broken", 1);                   // exit 1
  // With stdin closed, read gets end of file and leaves answer empty; echo prints "got ", which
  // trims to "got".
  stubs.Write("sdkmanager", "read answer\necho \"got $answer\"\n"); // reads stdin
  stubs.Write("xcodebuild", "exec sleep 1000\n");                   // never ends
  ShellEnvironment env;
  // Shortens the wait for the cordova stub that never ends; the default would hold the test for 30
  // seconds.
  env.SetProbeTimeout(1500);

  std::map<Tools, ShellEnvironment::ProbeAnswer> answers;
  env.StartProbes({Tools::NodeJS, Tools::NPM, Tools::Javac, Tools::Gradle, Tools::AndroidEmulator,
                   Tools::AndroidSDKManager, Tools::Cordova},
                  [&](const ShellEnvironment::ProbeAnswer &a) { answers[a.Tool] = a; });
  EXPECT_TRUE(answers.empty()) << "answers come from the loop, never while starting";
  // The map is keyed by tool, so seven entries mean that each tool asked has answered.
  ASSERT_TRUE(testing::RunLoopUntil([&] { return answers.size() == 7; }, 60000));
  EXPECT_FALSE(env.ProbesRunning());
  EXPECT_EQ(answers[Tools::NodeJS].Text, "18.12.1");
  EXPECT_EQ(answers[Tools::NodeJS].ExitCode, 0);
  EXPECT_EQ(answers[Tools::Javac].Text, "javac 17.0.8");
  EXPECT_EQ(answers[Tools::Gradle].Text, "8.0!");
  EXPECT_EQ(answers[Tools::AndroidEmulator].Text, "31.3.14.0");
  EXPECT_EQ(answers[Tools::NPM].Outcome, Outcomes::Answered);
  EXPECT_EQ(answers[Tools::NPM].Text, "");
  EXPECT_EQ(answers[Tools::Cordova].ExitCode, 1);
  EXPECT_EQ(answers[Tools::AndroidSDKManager].Text, "got") << "stdin is closed, not waited on";
  stubs.Remove("cordova");
  // exec puts sleep in the place of the script's shell, so ending the command ends the sleep
  // itself. It gives NoAnswer after 1500 ms, while the removed npm gives NotFound.
  stubs.Write("cordova", "exec sleep 1000\n");
  stubs.Remove("npm");
  answers.clear();
  env.StartProbes({Tools::Cordova, Tools::NPM},
                  [&](const ShellEnvironment::ProbeAnswer &a) { answers[a.Tool] = a; });
  ASSERT_TRUE(testing::RunLoopUntil([&] { return answers.size() == 2; }, 60000));
  EXPECT_EQ(answers[Tools::Cordova].Outcome, Outcomes::NoAnswer);
  EXPECT_EQ(answers[Tools::NPM].Outcome, Outcomes::NotFound);
  // The waited-for forms give the same texts, whatever their flag.
  EXPECT_EQ(env.NodeJSVersion(true), "18.12.1");
  EXPECT_EQ(env.NodeJSVersion(false), "18.12.1");
  EXPECT_EQ(env.GradleVersion(), "8.0!");
  // npm is gone by now, yet the text equals that of the earlier silent npm: the text alone does
  // not tell the two cases apart.
  EXPECT_EQ(env.NPMVersion(), "");
}

// Cordova as the dependency window installs it, for this user under ~/.local, answers on a
// desktop whose PATH lacks ~/.local/bin, waited for and started with the others alike.
TEST(ShellEnvironmentTest, AToolInstalledForTheUserAnswersWithoutItsFolderOnThePath) {
  testing::InitRuntimeOnce();
  testing::IsolatedHome home;
  const platform::FolderItem bin = home.Item().Child(".local").Child("bin");
  bin.CreateFolderRecursive();
  const std::string cordova = bin.Child("cordova").NativePath();
  // The temporary stream closes at the end of the statement, so the script is complete before it
  // runs; Linux can refuse to execute a file still open for writing.
  std::ofstream(cordova) << "#!/bin/sh\necho 12.0.0\n";
  ::chmod(cordova.c_str(), 0755);
  testing::ScopedEnv path("PATH", std::string("/usr/bin:/bin"));
  ShellEnvironment env;
  const auto waited = env.Probe(Tools::Cordova);
  EXPECT_EQ(waited.Outcome, Outcomes::Answered);
  EXPECT_EQ(waited.Text, "12.0.0");
  std::vector<ShellEnvironment::ProbeAnswer> answers;
  // The background path builds its command with the same LocatedCommand as Probe, so the tool must
  // be found here too.
  env.StartProbes({Tools::Cordova},
                  [&](const ShellEnvironment::ProbeAnswer &a) { answers.push_back(a); });
  ASSERT_TRUE(testing::RunLoopUntil([&] { return answers.size() == 1; }, 60000));
  EXPECT_EQ(answers[0].Text, "12.0.0");
}

TEST(ShellEnvironmentTest, StoppedProbesTellNothing) {
  testing::InitRuntimeOnce();
  deptest::StubTools stubs;
  stubs.Write("node", "exec sleep 1000\n");
  int told = 0;
  {
    ShellEnvironment env;
    // pending_ is 2 as soon as this returns, because it is set before the first start, which waits
    // for a loop turn.
    env.StartProbes({Tools::NodeJS, Tools::NPM}, [&](const auto &) { ++told; });
    EXPECT_TRUE(env.ProbesRunning());
  } // gone with its probes, one of them already failed to start
  // Turns the loop after the object is gone, so the posted start runs and finds its token expired.
  // told lives outside the block because a stray handler would still write to it.
  testing::RunLoopFor(200);
  EXPECT_EQ(told, 0);
}

} // namespace
