/*
 * Pins down the dump's file name, text, code page, storage and folders. The storage tests work on
 * real files in a temporary folder, and the folder test replaces the environment for its own
 * duration. The collision test depends on its order: three writes under one name give the plain
 * name, then -2 and -3, and the rewrite afterwards acts on the first of them.
 */
#include "app/crash/CrashDump.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/io/TextStream.h"
#include "testing/TestSupport.h"

namespace {

using platform::Date;

TEST(CrashDumpTest, NamesAreZeroPaddedSoMomentsNeverShareOne) {
  EXPECT_EQ(CrashDump::FileName(Date(2023, 3, 16, 9, 5, 7)), "dump_20230316090507.txt");
  EXPECT_EQ(CrashDump::FileName(Date(2023, 12, 31, 23, 59, 59)), "dump_20231231235959.txt");
  // Without padding, 11 January and 1 November at 1:02:03 would both give 2023111123.
  EXPECT_NE(CrashDump::FileName(Date(2023, 1, 11, 1, 2, 3)),
            CrashDump::FileName(Date(2023, 11, 1, 1, 2, 3)));
}

TEST(CrashDumpTest, TextHasEveryLineInOrder) {
  CrashDump::VersionData v{1, 4, 0, Date(2023, 3, 16, 16, 42, 46)};
  EXPECT_EQ(CrashDump::Text(Date(2023, 3, 16, 9, 5, 7), "NilObjectException", "gone", v,
                            {"Sub App.Run()", "Function App() as App"}),
            "Date: 2023-03-16 09:05:07\n"
            "Error NilObjectException occured.\n"
            "gone\n"
            "\n"
            "System Information:\n"
            "Operating System Linux\n"
            "Version 1.4.0\n"
            "Build Date 2023-03-16 16:42:46\n"
            "\n"
            "Call Stack:\n"
            "Sub App.Run()\n"
            "Function App() as App\n");
  // No message and no readable frame: an empty third line, and the dump ends with the heading.
  std::string bare = CrashDump::Text(Date(2024, 2, 29, 0, 0, 0), "IOException", "", v, {});
  // 61 characters reach exactly to the end of "System": 26 for the date line, 27 for the error
  // line, two line feeds and six letters.
  EXPECT_EQ(bare.substr(0, 61),
            "Date: 2024-02-29 00:00:00\nError IOException occured.\n\n\nSystem");
  EXPECT_EQ(bare.substr(bare.size() - 12), "Call Stack:\n");
}

TEST(CrashDumpTest, Windows1252KeepsWhatTheCodePageHas) {
  // The e after \xDF is written as \x65 because a plain e would be read as one more hex digit of
  // that escape.
  struct {
    const char *utf8;
    const char *cp1252;
  } cases[] = {
      {"plain", "plain"},
      {"Grüße é", "Gr\xFC\xDF\x65 \xE9"},
      {"€ – “x” ™ Ÿ", "\x80 \x96 \x93x\x94 \x99 \x9F"},
      {"Ω 日本 😀", "? ?? ?"},
      {"\xC2\x81", "?"}, // a C1 control has no place in the code page
  };
  // A character outside the code page gives one "?" whatever its length in UTF-8, so the four-byte
  // emoji yields a single one.
  for (const auto &c : cases) {
    EXPECT_EQ(CrashDump::ToWindows1252(c.utf8), c.cp1252) << c.utf8;
  }
  EXPECT_EQ(CrashDump::FromWindows1252("Gr\xFC\xDF\x65 \x80"), "Grüße €");
}

TEST(CrashDumpTest, WritesNewFilesWithoutEverReplacingOne) {
  testing::TempFolder tmp;
  platform::FolderItem bugs = tmp.Child("Bugs");
  auto first = CrashDump::WriteNew(bugs, "dump_20230316090507.txt", "one");
  auto second = CrashDump::WriteNew(bugs, "dump_20230316090507.txt", "two");
  auto third = CrashDump::WriteNew(bugs, "dump_20230316090507.txt", "three");
  EXPECT_EQ(first.Name(), "dump_20230316090507.txt");
  EXPECT_EQ(second.Name(), "dump_20230316090507-2.txt");
  EXPECT_EQ(third.Name(), "dump_20230316090507-3.txt");
  EXPECT_EQ(platform::ReadTextFile(first), "one");
  EXPECT_EQ(platform::ReadTextFile(second), "two");
  // Nothing but the dumps is left behind.
  EXPECT_EQ(bugs.Count(), 3u);

  // Rewriting changes the first dump under its own name, so the count stays at 3 and no temporary
  // file remains.
  CrashDump::Rewrite(first, "one, and more");
  EXPECT_EQ(platform::ReadTextFile(first), "one, and more");
  EXPECT_EQ(bugs.Count(), 3u);
}

TEST(CrashDumpTest, AFolderThatCannotHoldDumpsIsAnIOFailure) {
  testing::TempFolder tmp;
  platform::WriteTextFile(tmp.Child("Bugs"), "a file, not a folder");
  // The path exists, so WriteNew skips creating it and its IsFolder check throws.
  EXPECT_THROW(CrashDump::WriteNew(tmp.Child("Bugs"), "dump_1.txt", "x"), platform::IOException);
  // Only one level is made: a missing parent is not.
  EXPECT_THROW(CrashDump::WriteNew(tmp.Child("missing/Bugs"), "dump_1.txt", "x"),
               platform::IOException);
}

TEST(CrashDumpTest, FoldersFollowTheEnvironment) {
  testing::IsolatedHome home;
  {
    testing::ScopedEnv env("ZENTAVO_BUGS_FOLDER", home.Path() + "/private-bugs");
    EXPECT_EQ(CrashDump::DefaultFolder().NativePath(), home.Path() + "/private-bugs");
  }
  {
    testing::ScopedEnv env("ZENTAVO_BUGS_FOLDER", std::nullopt);
    // Only the name is compared, since the parent is wherever the test executable lies.
    EXPECT_EQ(CrashDump::DefaultFolder().Name(), "Bugs");
  }
  EXPECT_EQ(CrashDump::FallbackFolder().NativePath(),
            home.Path() + "/.local/state/zentavo-studio/Bugs");
}

} // namespace
