/*
 * Checks that OpenFolder hands out descriptors only for regular files inside its folder, and that
 * it notices when the folder is replaced. The first test runs a table of names through one
 * OpenFolder, with links leading inside and outside. The second swaps the folder on disk between
 * reads and varies the turn, which decides whether the held descriptor is used again without
 * asking the disk.
 */
#include "platform/io/OpenFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/io/BinaryStream.h"
#include "platform/sys/TestSupport.h"

namespace {

void Put(const platform::FolderItem &f, const std::string &bytes) {
  auto s = platform::BinaryStream::Create(f);
  s->Write(bytes);
  s->Close();
}

// Reads from the current position to the end and leaves the descriptor open, so the caller closes
// it.
std::string ReadAll(int fd) {
  std::string out;
  char buf[256];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    out.append(buf, size_t(n));
  return out;
}

} // namespace

// Names beneath the folder open; none that lead out of it, by ".." or by a link, and nothing
// that is not a regular file.
TEST(OpenFolder, OpensOnlyRegularFilesThatLieInside) {
  testing::TempFolder tmp;
  platform::FolderItem root = tmp.Child("root");
  root.CreateFolder();
  root.Child("sub").CreateFolder();
  Put(root.Child("a.txt"), "inside");
  Put(root.Child("sub/b.txt"), "deeper");
  Put(tmp.Child("secret.txt"), "secret");
  ::symlink("a.txt", root.Child("relative-link").NativePath().c_str());
  ::symlink(root.Child("sub/b.txt").NativePath().c_str(),
            root.Child("absolute-inside").NativePath().c_str());
  ::symlink(tmp.Child("secret.txt").NativePath().c_str(),
            root.Child("absolute-outside").NativePath().c_str());
  ::symlink("../secret.txt", root.Child("relative-outside").NativePath().c_str());
  ::symlink(tmp.Path().c_str(), root.Child("up").NativePath().c_str());
  // The absolute-inside case takes the slower route: the kernel's confined lookup refuses an
  // absolute link, so the file is opened by name and its real path compared with the folder's.
  // "sub/../a.txt" is allowed because no step leaves the folder.
  struct Case {
    const char *path;
    const char *content; // nullptr: refused
  } cases[] = {
      {"a.txt", "inside"},
      {"sub/b.txt", "deeper"},
      {"relative-link", "inside"},
      {"absolute-inside", "deeper"},
      {"sub/../a.txt", "inside"},
      {"../secret.txt", nullptr},
      {"sub/../../secret.txt", nullptr},
      {"absolute-outside", nullptr},
      {"relative-outside", nullptr},
      {"up/secret.txt", nullptr},
      {"sub", nullptr},
      {"missing.txt", nullptr},
      {"", nullptr},
      {"/etc/hostname", nullptr},
  };
  platform::OpenFolder folder(root.NativePath());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    int64_t length = -1;
    const int fd = folder.OpenFileBeneath(c.path, &length);
    if (!c.content) {
      EXPECT_EQ(fd, -1);
      continue;
    }
    ASSERT_GE(fd, 0);
    EXPECT_EQ(length, int64_t(std::string(c.content).size()));
    EXPECT_EQ(ReadAll(fd), c.content);
    ::close(fd);
  }
}

TEST(OpenFolder, AFolderReplacedUnderItsNameIsFollowedWhenTheTurnChanges) {
  testing::TempFolder tmp;
  platform::FolderItem root = tmp.Child("root");
  root.CreateFolder();
  Put(root.Child("a.txt"), "old");
  platform::OpenFolder folder(root.NativePath());
  int64_t length = 0;
  auto read = [&](uint64_t turn) {
    const int fd = folder.OpenFileBeneath("a.txt", &length, turn);
    if (fd < 0)
      return std::string("none");
    std::string s = ReadAll(fd);
    ::close(fd);
    return s;
  };
  EXPECT_EQ(read(1), "old");
  // A rename leaves the open descriptor on the same folder, now called gone. Since that folder
  // still exists, its replacement gets a different inode, which is how the change is noticed.
  ASSERT_EQ(::rename(root.NativePath().c_str(), tmp.Child("gone").NativePath().c_str()), 0);
  root.CreateFolder();
  Put(root.Child("a.txt"), "new");
  EXPECT_EQ(read(1), "old"); // the same turn keeps the folder it has open
  EXPECT_EQ(read(2), "new");
  // Turn 0 never counts as already checked, so the path is looked up again.
  EXPECT_EQ(read(0), "new");
  root.RemoveRecursive();
  // The lookup now finds no folder, so the held descriptor is closed and nothing opens.
  EXPECT_EQ(read(0), "none");
}
