/*
 * Checks the system name and the program search against files read or made on the spot, and that
 * RunUntil turns the main loop until its condition holds.
 */
#include "platform/sys/SystemInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "platform/sys/Runtime.h"
#include "platform/sys/TestSupport.h"

namespace {

TEST(SystemInfoTest, OSVersionTextNamesTheSystem) {
  std::string text = platform::OSVersionText();
  EXPECT_FALSE(text.empty());
  std::ifstream release("/etc/os-release");
  std::string line;
  while (std::getline(release, line))
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      // "PRETTY_NAME=" is 12 characters long; what follows may be quoted, and the quotes are not
      // part of the name.
      std::string pretty = line.substr(12);
      if (pretty.size() >= 2 && pretty.front() == '"')
        pretty = pretty.substr(1, pretty.size() - 2);
      EXPECT_EQ(text, pretty);
    }
}

TEST(SystemInfoTest, FindProgramLooksInPath) {
  testing::TempFolder bin;
  const std::string tool = bin.Path() + "/zs-probe-tool";
  std::ofstream(tool) << "#!/bin/sh\n";
  ::chmod(tool.c_str(), 0755);
  std::ofstream(bin.Path() + "/zs-not-runnable") << "x";
  // PATH now holds this folder alone, so no installed program can answer.
  testing::ScopedEnv path("PATH", bin.Path());
  EXPECT_EQ(platform::FindProgram("zs-probe-tool"), tool);
  EXPECT_EQ(platform::FindProgram("zs-not-runnable"), "");
  EXPECT_EQ(platform::FindProgram("zs-absent"), "");
  EXPECT_EQ(platform::FindProgram(""), "");
}

TEST(SystemInfoTest, RunUntilWaitsForTheConditionOnTheLoop) {
  testing::InitRuntimeOnce();
  int fired = 0;
  // Returns true at 1 and 2 and false at 3, which ends the timeout, so fired cannot pass 3.
  platform::Runtime::TimeoutAdd(30, [&] { return ++fired < 3; });
  platform::Runtime::RunUntil([&] { return fired == 3; });
  EXPECT_EQ(fired, 3);
  platform::Runtime::RunUntil([] { return true; }); // a condition already true returns at once
}

} // namespace
