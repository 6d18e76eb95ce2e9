/*
 * Checks that ShowURL passes its address through unchanged and that StartDetached throws for a
 * missing program and an empty list.
 */
#include "platform/sys/Launch.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/TextStream.h"
#include "platform/sys/TestSupport.h"

using namespace platform;

TEST(Launch, ShowURLHandsTheAddressToXdgOpenAsOneArgument) {
  testing::TempFolder tmp;
  // A stand-in xdg-open first in PATH records what it was given.
  const FolderItem fake = tmp.Child("xdg-open");
  // The script writes its argument count and arguments, each followed by "|", then renames the
  // file, so the wait below never sees it half written.
  WriteFileAtomically(fake, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$0.args.tmp\"\n"
                            "mv \"$0.args.tmp\" \"$0.args\"\n");
  ::chmod(fake.NativePath().c_str(), 0755);
  const char *path = std::getenv("PATH");
  testing::ScopedEnv env("PATH", tmp.Path() + ":" + (path ? path : "/usr/bin:/bin"));
  // A shell on the way would split or expand the blank, ";" and "$(...)".
  const std::string url = "http://127.0.0.1:8090/?platform=a b;$(rm -rf x)'\"";
  ShowURL(url);
  const FolderItem args = tmp.Child("xdg-open.args");
  ASSERT_TRUE(testing::RunLoopUntil([&] { return args.Exists(); }));
  EXPECT_EQ(ReadTextFile(args), "1|" + url + "|");
}

TEST(Launch, MissingProgramIsAnIOException) {
  EXPECT_THROW(StartDetached({"zentavo-no-such-program-here"}), IOException);
  EXPECT_THROW(StartDetached({}), InvalidArgumentException);
}
