/*
 * Exercises text streams, binary streams and atomic replacement on real files, mostly in temporary
 * folders. Besides round trips it provokes failures that are hard to get otherwise, through
 * /dev/full, where writes fail for lack of space, and through a file-size limit. That limit and
 * its signal handler belong to the whole process, so the test that changes them has to put them
 * back.
 */
#include "platform/io/TextStream.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include "platform/core/Exceptions.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BinaryStream.h"
#include "platform/sys/TestSupport.h"

using namespace platform;

TEST(TextStream, ReadLineHandlesEveryLineEnd) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // Each text stands beside the lines the loop must collect. A final line end adds no line, so
  // "a\n" gives one, and "\r\n\r\n" gives two empty lines, not four.
  const Case cases[] = {
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"a\n", {"a"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\rb", {"a", "", "b"}},
      {"", {}},
  };
  testing::TempFolder tmp;
  for (const auto &c : cases) {
    const FolderItem f = tmp.Child("t.txt");
    WriteFileAtomically(f, c.text);
    auto in = TextInputStream::Open(f);
    std::vector<std::string> got;
    while (!in->EndOfFile())
      got.push_back(in->ReadLine());
    EXPECT_EQ(got, c.lines) << "text: " << c.text;
    // Reading past the end gives an empty string, not an exception.
    EXPECT_EQ(in->ReadLine(), "");
  }
}

TEST(TextStream, ReadAllKeepsTheRest) {
  auto in = TextInputStream::FromText("first\r\nsecond\rthird\n");
  EXPECT_EQ(in->ReadLine(), "first");
  // ReadLine took both characters of the CRLF, so the rest begins at "second" and keeps its own
  // bare CR and final LF.
  EXPECT_EQ(in->ReadAll(), "second\rthird\n");
  EXPECT_TRUE(in->EndOfFile());
}

TEST(TextStream, WriteCreateAppendDelimiter) {
  testing::TempFolder tmp;
  const FolderItem f = tmp.Child("out.txt");
  {
    auto out = TextOutputStream::Create(f);
    out->WriteLine("one");
    // The new delimiter counts from the next WriteLine on, and Write adds none: hence one LF, one
    // CRLF and nothing after the last letter.
    out->SetDelimiter("\r\n");
    out->WriteLine("two");
    out->Write("ü");
    out->Close();
    EXPECT_THROW(out->Write("x"), IOException);
  }
  EXPECT_EQ(ReadTextFile(f), "one\ntwo\r\nü");
  TextOutputStream::Append(f)->WriteLine("!"); // closed by its destructor
  EXPECT_EQ(ReadTextFile(f), "one\ntwo\r\nü!\n");
  // The unnamed stream dies with this statement, which brings its buffered text into the file
  // before the next line reads it.
  TextOutputStream::Create(f)->Write("new");
  EXPECT_EQ(ReadTextFile(f), "new");
  EXPECT_THROW(TextInputStream::Open(tmp.Child("missing.txt")), IOException);
  EXPECT_THROW(TextInputStream::Open(tmp.Item()), IOException);
  EXPECT_THROW(TextOutputStream::Create(tmp.Child("no/such/folder.txt")), IOException);
}

TEST(TextStream, FullDiskIsReportedNotSwallowed) {
  auto out = TextOutputStream::Create(FolderItem("/dev/full"));
  // About ten megabytes far exceed the stdio buffer, so a Write inside the loop has to flush and
  // fail; with little data the error would first show in Close.
  EXPECT_THROW(
      {
        for (int i = 0; i < 10000; ++i)
          out->Write(std::string(1024, 'x'));
        out->Close();
      },
      IOException);
}

TEST(TextStream, AWriteErrorOfAStreamDroppedWithoutCloseIsLogged) {
  ::testing::internal::CaptureStderr();
  {
    auto out = TextOutputStream::Create(FolderItem("/dev/full"));
    out->Write("lost"); // buffered: the failure comes with the final write
  }
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("/dev/full"), std::string::npos) << log;
  EXPECT_NE(log.find("No space left on device"), std::string::npos) << log;
}

TEST(BinaryStream, ReadWriteSeek) {
  testing::TempFolder tmp;
  const FolderItem f = tmp.Child("b.bin");
  {
    auto b = BinaryStream::Create(f);
    // The low byte 04 goes first, as the byte string further down spells out. These four bytes and
    // the two that follow make the length 6.
    b->WriteUInt32LE(0x01020304);
    // The explicit length keeps the leading zero byte, at which a plain C string would end.
    b->Write(std::string("\0z", 2));
    EXPECT_EQ(b->Length(), 6);
    b->Close();
  }
  EXPECT_EQ(ReadFileBytes(f), std::string("\x04\x03\x02\x01\0z", 6));
  auto b = BinaryStream::Open(f, true);
  EXPECT_EQ(b->ReadUInt32LE(), 0x01020304u);
  // Byte 5 is the last of six, so one read reaches the end. From there ReadUInt8 throws, while
  // Read returns an empty string.
  b->SetPosition(5);
  EXPECT_EQ(b->ReadUInt8(), 'z');
  EXPECT_TRUE(b->EndOfFile());
  EXPECT_THROW(b->ReadUInt8(), IOException);
  EXPECT_EQ(b->Read(10), "");
  EXPECT_THROW(b->SetPosition(-1), IOException);
}

TEST(AtomicFile, ReplacesWholeAndKeepsModeAndLinks) {
  testing::TempFolder tmp;
  const FolderItem f = tmp.Child("settings.ini");
  WriteFileAtomically(f, "old");
  ::chmod(f.NativePath().c_str(), 0604);
  WriteFileAtomically(f, "new contents");
  EXPECT_EQ(ReadFileBytes(f), "new contents");
  struct stat st;
  ASSERT_EQ(::stat(f.NativePath().c_str(), &st), 0);
  // A usual umask would not give a new file the mode 0604, so finding it here shows that the
  // replacement took over the old file's mode.
  EXPECT_EQ(st.st_mode & 0777, 0604u);
  EXPECT_EQ(tmp.Item().Count(), 1u); // no temporary file left behind

  // Through a link: the file it names is replaced and the link stays a link.
  const FolderItem link = tmp.Child("link.ini");
  // The target is relative, so it has to be resolved from the link's own folder, not from the
  // working directory.
  ASSERT_EQ(::symlink("settings.ini", link.NativePath().c_str()), 0);
  WriteFileAtomically(link, "via link");
  EXPECT_TRUE(link.IsAlias());
  EXPECT_EQ(ReadFileBytes(f), "via link");

  EXPECT_THROW(WriteFileAtomically(tmp.Item(), "x"), IOException); // a folder
  EXPECT_THROW(WriteFileAtomically(tmp.Child("no/dir.txt"), "x"), IOException);
  // The two failed writes before this left the earlier contents alone.
  EXPECT_EQ(ReadFileBytes(f), "via link");
}

TEST(AtomicFile, FailureLeavesOldFileIntact) {
  testing::TempFolder tmp;
  const FolderItem f = tmp.Child("keep.txt");
  WriteFileAtomically(f, "original");
  // A file-size limit makes the write fail even for root; SIGXFSZ ignored turns it into EFBIG.
  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Four bytes are fewer than the eleven of "replacement", so the write cannot complete. Only the
  // soft limit is lowered, which lets the process raise it again without privileges.
  small.rlim_cur = 4;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The flag lets the catch block look at the error number, and the limit be lifted before the
  // outcome is judged.
  bool threw = false;
  try {
    WriteFileAtomically(f, "replacement");
  } catch (const IOException &e) {
    threw = true;
    EXPECT_EQ(e.ErrorNumber(), EFBIG);
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(threw);
  EXPECT_EQ(ReadFileBytes(f), "original");
  EXPECT_EQ(tmp.Item().Count(), 1u); // the temporary file is gone too
}
