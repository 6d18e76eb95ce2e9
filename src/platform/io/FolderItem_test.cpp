/*
 * Runs FolderItem and its FolderReader against the real file system. The path and URL tests use
 * names that need not exist; the others each build a small tree in their own TempFolder, mostly
 * with Put, and read results back with Get. Links, hard links and permission bits come from raw
 * system calls, so the starting state does not rest on the methods being tested. Where an
 * operation must refuse or must spare a link's target, the data at risk is usually read again
 * afterwards.
 */
#include "platform/io/FolderItem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/io/TextStream.h"
#include "platform/sys/TestSupport.h"

using namespace platform;

namespace {
// Closes the stream before returning, so a caller can check length and contents at once. Empty
// text still creates the file.
void Put(const FolderItem &f, const std::string &text) {
  auto s = TextOutputStream::Create(f);
  s->Write(text);
  s->Close();
}
std::string Get(const FolderItem &f) {
  return ReadTextFile(f);
}

// A folder this process cannot write to. Root ignores permission bits, so it gets /proc.
FolderItem UnwritableFolder(const testing::TempFolder &tmp) {
  // The effective user id is asked for because permission checks go by it, not by the real one.
  if (::geteuid() == 0)
    return FolderItem("/proc/self");
  FolderItem ro = tmp.Child("ro");
  // The folder is made first and then set to 0500: listing and searching still work, but creating
  // an entry fails. The caller has to give the write bit back when done.
  ro.CreateFolder();
  ::chmod(ro.NativePath().c_str(), 0500);
  return ro;
}
} // namespace

TEST(FolderItem, PathParts) {
  // The trailing slash is dropped by the constructor. The name has two dots, so the last one must
  // decide the extension, and its upper case must survive.
  const FolderItem f("/home/u/site/index.min.HTML/");
  EXPECT_EQ(f.NativePath(), "/home/u/site/index.min.HTML");
  EXPECT_EQ(f.Name(), "index.min.HTML");
  EXPECT_EQ(f.Extension(), "HTML");
  EXPECT_EQ(f.NameWithoutExtension(), "index.min");
  EXPECT_EQ(f.Parent().NativePath(), "/home/u/site");
  EXPECT_EQ(FolderItem("/a").Parent().NativePath(), "/");
  EXPECT_EQ(FolderItem("/").Parent().NativePath(), "/");
  EXPECT_EQ(FolderItem("/").Child("etc").NativePath(), "/etc");
  EXPECT_EQ(FolderItem(".bashrc").Extension(), "");
  EXPECT_EQ(FolderItem("/x/Makefile").Extension(), "");
  EXPECT_THROW(f.Child(""), InvalidArgumentException);
  // An empty name is a bad argument, while an empty item is a missing object, hence two exception
  // types. Exists() on an empty item answers false instead of throwing.
  EXPECT_THROW(FolderItem().Child("a"), NilObjectException);
  EXPECT_FALSE(FolderItem().Exists());
}

TEST(FolderItem, UrlRoundTrip) {
  // The name mixes a space, a two-byte UTF-8 letter (C3 BC), "#" and "%". Left bare, "#" would
  // start a URL fragment and "%" would read as the start of an escape, so the way back would give
  // another path.
  const FolderItem f("/tmp/a b/ü#1%.txt");
  EXPECT_EQ(f.URLPath(), "file:///tmp/a%20b/%C3%BC%231%25.txt");
  EXPECT_EQ(FolderItem::FromURLPath(f.URLPath()), f);
  // A host of "localhost" is accepted and dropped from the path.
  EXPECT_EQ(FolderItem::FromURLPath("file://localhost/etc/hosts").NativePath(), "/etc/hosts");
  EXPECT_TRUE(FolderItem::FromURLPath("http://x/y").IsEmpty());
}

TEST(FolderItem, FilesAndFolders) {
  testing::TempFolder tmp;
  const FolderItem deep = tmp.Child("a/b/c");
  deep.CreateFolderRecursive();
  EXPECT_TRUE(deep.IsFolder());
  deep.CreateFolder(); // already there: fine
  const FolderItem file = deep.Child("f.txt");
  Put(file, "hello");
  EXPECT_TRUE(file.Exists());
  EXPECT_FALSE(file.IsFolder());
  EXPECT_EQ(file.Length(), 5);
  EXPECT_TRUE(file.IsWriteable());
  // A minute of slack allows for the time between writing the file and asking the clock.
  EXPECT_NEAR(file.ModificationDate().SecondsFrom1970(), Date().SecondsFrom1970(), 60);
  EXPECT_THROW(file.Child("x").CreateFolder(), IOException); // parent is a file
  // Together with f.txt these give the byte order B (0x42), a (0x61), f (0x66). A sort that
  // ignored case would put "a" first.
  Put(deep.Child("B"), "");
  Put(deep.Child("a"), "");
  ASSERT_EQ(deep.Count(), 3u);
  EXPECT_EQ(deep.Children()[0].Name(), "B"); // sorted by bytes
  EXPECT_EQ(deep.Children()[2].Name(), "f.txt");
  EXPECT_THROW(file.Children(), IOException);
  EXPECT_THROW(tmp.Child("a").Remove(), IOException); // not empty
  tmp.Child("a").RemoveRecursive();
  EXPECT_FALSE(tmp.Child("a").Exists());
  // Removing something already gone is an error, not a silent success.
  EXPECT_THROW(tmp.Child("a").Remove(), IOException);
}

TEST(FolderItem, RemoveNeverFollowsLinks) {
  testing::TempFolder tmp;
  // Lies beside the tree, not in it, so keep.txt can vanish only if a removal goes through a link.
  const FolderItem outside = tmp.Child("outside");
  outside.CreateFolder();
  Put(outside.Child("keep.txt"), "precious");
  const FolderItem tree = tmp.Child("tree");
  tree.Child("sub").CreateFolderRecursive();
  // The link sits one level down, so the recursion meets it while walking, not as its starting
  // point.
  ASSERT_EQ(::symlink(outside.NativePath().c_str(), tree.Child("sub/link").NativePath().c_str()),
            0);
  const FolderItem topLink = tmp.Child("toplink");
  ASSERT_EQ(::symlink(outside.NativePath().c_str(), topLink.NativePath().c_str()), 0);

  EXPECT_TRUE(topLink.IsAlias());
  // IsAlias() looks at the link itself and IsFolder() looks through it, so both are true here. A
  // removal that asked only IsFolder() would enter the linked folder.
  EXPECT_TRUE(topLink.IsFolder());
  EXPECT_EQ(topLink.LinkTarget(), outside.NativePath());
  topLink.Remove(); // the link goes, the folder it names stays
  EXPECT_FALSE(topLink.Exists());
  tree.RemoveRecursive();
  EXPECT_FALSE(tree.Exists());
  EXPECT_EQ(Get(outside.Child("keep.txt")), "precious");

  // A link to a folder given to RemoveRecursive removes the link only.
  ASSERT_EQ(::symlink(outside.NativePath().c_str(), topLink.NativePath().c_str()), 0);
  topLink.RemoveRecursive();
  EXPECT_FALSE(topLink.Exists());
  EXPECT_TRUE(outside.Child("keep.txt").Exists());
}

TEST(FolderItem, CopyKeepsLinksAsLinks) {
  testing::TempFolder tmp;
  const FolderItem outside = tmp.Child("outside");
  outside.CreateFolder();
  Put(outside.Child("big.txt"), "outside data");
  const FolderItem src = tmp.Child("src");
  src.Child("inner").CreateFolderRecursive();
  Put(src.Child("inner/a.txt"), "A");
  ::chmod(src.Child("inner/a.txt").NativePath().c_str(), 0640);
  ASSERT_EQ(::symlink(outside.NativePath().c_str(), src.Child("inner/out").NativePath().c_str()),
            0);
  const FolderItem dest = tmp.Child("dest");
  dest.CreateFolder();

  src.CopyTo(dest); // into an existing folder: dest/src
  const FolderItem copied = dest.Child("src");
  EXPECT_EQ(Get(copied.Child("inner/a.txt")), "A");
  struct stat st;
  ASSERT_EQ(::stat(copied.Child("inner/a.txt").NativePath().c_str(), &st), 0);
  // Under the common umask of 022 a new text file would get 0644, so 0640 shows that the mode was
  // carried over.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_TRUE(copied.Child("inner/out").IsAlias());
  EXPECT_EQ(copied.Child("inner/out").LinkTarget(), outside.NativePath());
  // Only the last component counts for IsAlias(): the path passes through a link, but big.txt
  // itself is a plain file.
  EXPECT_FALSE(copied.Child("inner/out/big.txt").IsAlias());

  // Copying a file onto a link replaces the link; the linked file is untouched.
  const FolderItem linkToFile = tmp.Child("lf");
  ASSERT_EQ(
      ::symlink(outside.Child("big.txt").NativePath().c_str(), linkToFile.NativePath().c_str()), 0);
  // Opening the destination for writing would follow the link and overwrite big.txt, so the copy
  // has to take the link's place.
  src.Child("inner/a.txt").CopyTo(linkToFile);
  EXPECT_FALSE(linkToFile.IsAlias());
  EXPECT_EQ(Get(linkToFile), "A");
  EXPECT_EQ(Get(outside.Child("big.txt")), "outside data");

  // Without the refusal, the walk could keep meeting the copies it had just made.
  EXPECT_THROW(src.CopyTo(src.Child("inner")), IOException); // into itself
  // A file copied onto itself (or a hard link of itself) is refused, not emptied.
  EXPECT_THROW(src.Child("inner/a.txt").CopyTo(src.Child("inner")), IOException);
  // A hard link has another path but the same device and inode, so comparing paths would not catch
  // it, and truncating one name would empty both.
  ASSERT_EQ(::link(src.Child("inner/a.txt").NativePath().c_str(),
                   tmp.Child("hard.txt").NativePath().c_str()),
            0);
  EXPECT_THROW(src.Child("inner/a.txt").CopyTo(tmp.Child("hard.txt")), IOException);
  EXPECT_EQ(Get(src.Child("inner/a.txt")), "A");
  EXPECT_THROW(tmp.Child("missing").CopyTo(dest), IOException);
}

TEST(FolderItem, MoveAndRename) {
  testing::TempFolder tmp;
  FolderItem f = tmp.Child("one.txt");
  Put(f, "1");
  Put(tmp.Child("two.txt"), "2");
  EXPECT_THROW(f.Rename("two.txt"), IOException); // never replaces another file
  EXPECT_EQ(Get(tmp.Child("two.txt")), "2");
  // A rename stays within the parent folder, so a name with a slash is rejected as an argument.
  EXPECT_THROW(f.Rename("../x"), InvalidArgumentException);
  f.Rename("uno.txt");
  EXPECT_EQ(f.Name(), "uno.txt");
  EXPECT_EQ(Get(f), "1");
  EXPECT_FALSE(tmp.Child("one.txt").Exists());
  const FolderItem sub = tmp.Child("sub");
  sub.CreateFolder();
  // MoveTo() is const: unlike after Rename(), f keeps its old path, so the moved file is reached
  // through sub from here on.
  f.MoveTo(sub);
  EXPECT_EQ(Get(sub.Child("uno.txt")), "1");
  sub.Child("uno.txt").MoveTo(tmp.Child("moved.txt"));
  EXPECT_EQ(Get(tmp.Child("moved.txt")), "1");
}

TEST(FolderItem, UnwritableFolderRaisesIOException) {
  testing::TempFolder tmp;
  const FolderItem ro = UnwritableFolder(tmp);
  EXPECT_FALSE(ro.Child("new").IsWriteable());
  try {
    ro.Child("new").CreateFolder();
    FAIL() << "created a folder in " << ro.NativePath();
  } catch (const IOException &e) {
    // The number depends on which folder UnwritableFolder() chose, so only a non-zero value is
    // required.
    EXPECT_NE(e.ErrorNumber(), 0);
    EXPECT_NE(e.Message().find(ro.Child("new").NativePath()), std::string::npos);
  }
  EXPECT_THROW(TextOutputStream::Create(ro.Child("f.txt")), IOException);
  // Gives back the write permission taken by UnwritableFolder(). As root the folder is /proc/self,
  // which was never changed.
  if (::geteuid() != 0)
    ::chmod(ro.NativePath().c_str(), 0700);
}

TEST(FolderItem, CanonicalAndInside) {
  testing::TempFolder tmp;
  tmp.Child("a/b").CreateFolderRecursive();
  // The temporary folder's own path may run through a link, so the expected value starts from its
  // canonical form too.
  const FolderItem base = tmp.Item().Canonical();
  EXPECT_EQ(tmp.Child("a/b/../b/./").Canonical(), base.Child("a/b"));
  // The file does not exist: its existing parents are resolved and the missing name is kept.
  EXPECT_TRUE(tmp.Child("a/b/missing.txt").IsInside(tmp.Child("a")));
  // Steps into a, back to the temporary folder, then above it, so the result is a sibling named
  // etc.
  EXPECT_FALSE(tmp.Child("a/../../etc").IsInside(tmp.Item()));
  EXPECT_FALSE(tmp.Child("ab").IsInside(tmp.Child("a"))); // a name prefix is not a folder
  ASSERT_EQ(::symlink("/etc", tmp.Child("a/esc").NativePath().c_str()), 0);
  EXPECT_FALSE(tmp.Child("a/esc/passwd").IsInside(tmp.Item())); // links are resolved
}

// The reader must tell every kind of entry as the path-taking calls do, since the toolbox's
// results depend on it: files, folders, links to either, a dangling link, a missing name.
TEST(FolderItem, FolderReaderAgreesWithThePathCalls) {
  testing::TempFolder tmp;
  const FolderItem dir = tmp.Child("d");
  dir.Child("sub").CreateFolderRecursive();
  const std::string big(40000, 'x'); // more than one read's buffer
  Put(dir.Child("big.txt"), big);
  Put(dir.Child("empty"), "");
  Put(dir.Child("sub/inner.txt"), "inner");
  Put(dir.Child("Upper"), "U");
  // The link texts are relative, so they resolve from the folder that holds the links, whatever
  // the working directory is.
  ASSERT_EQ(::symlink("sub", dir.Child("tosub").NativePath().c_str()), 0);
  ASSERT_EQ(::symlink("big.txt", dir.Child("tobig").NativePath().c_str()), 0);
  ASSERT_EQ(::symlink("gone", dir.Child("dangling").NativePath().c_str()), 0);

  const FolderItem::FolderReader reader(dir);
  ASSERT_TRUE(reader.IsOpen());
  std::vector<std::string> names;
  for (const auto &entry : reader.Entries()) {
    names.push_back(entry.Name);
    EXPECT_EQ(entry.IsFolder, dir.Child(entry.Name).IsFolder()) << entry.Name;
  }
  std::vector<std::string> expected;
  for (const FolderItem &child : dir.Children())
    expected.push_back(child.Name());
  // Comparing vectors checks the order as well as the names.
  EXPECT_EQ(names, expected);
  // An open folder remembers its reading position, so without a rewind the second listing would
  // come back empty.
  EXPECT_EQ(reader.Entries().size(), expected.size()); // a second reading starts over

  for (const std::string name :
       {"big.txt", "empty", "sub", "sub/inner.txt", "tosub", "tobig", "dangling", "missing"}) {
    const FolderItem item = dir.Child(name);
    const FolderItem::EntryInfo info = reader.InfoOf(name);
    EXPECT_EQ(info.Exists, item.Exists()) << name;
    EXPECT_EQ(info.IsFolder, item.IsFolder()) << name;
    EXPECT_EQ(info.Length, item.Length()) << name;
    // A dangling link exists as an entry but has no target to take a date from.
    const bool dated = item.Exists() && name != "dangling";
    ASSERT_EQ(info.Modified.has_value(), dated) << name;
    if (dated) {
      EXPECT_EQ(info.Modified->SecondsFrom1970(), item.ModificationDate().SecondsFrom1970());
    }

    const FolderItem::Contents contents = reader.Read(name);
    EXPECT_EQ(contents.Exists, item.Exists()) << name;
    EXPECT_EQ(contents.IsFolder, item.IsFolder()) << name;
    // The condition keeps Get() away from folders, missing names and the dangling link, for which
    // the reader must give empty bytes.
    EXPECT_EQ(contents.Bytes,
              item.IsFolder() || !item.Exists() || name == "dangling" ? std::string() : Get(item))
        << name;
  }
  EXPECT_EQ(reader.Read("tobig").Bytes, big);

  // Folders inside, also through a link; a file or a missing name opens nothing.
  const FolderItem::FolderReader viaLink(reader, "tosub");
  ASSERT_TRUE(viaLink.IsOpen());
  EXPECT_EQ(viaLink.Read("inner.txt").Bytes, "inner");
  EXPECT_FALSE(FolderItem::FolderReader(reader, "big.txt").IsOpen());
  EXPECT_FALSE(FolderItem::FolderReader(reader, "missing").IsOpen());
  // A reader that failed to open can still be asked: it answers with no entries and nothing
  // existing, without throwing.
  const FolderItem::FolderReader none(dir.Child("missing"));
  EXPECT_FALSE(none.IsOpen());
  EXPECT_TRUE(none.Entries().empty());
  EXPECT_FALSE(none.Read("x").Exists);
  EXPECT_FALSE(FolderItem::FolderReader(dir.Child("big.txt")).IsOpen());
}

// Listed but not searchable: the path calls cannot look inside, so no entry is a folder.
TEST(FolderItem, FolderReaderInAFolderThatCannotBeSearched) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root searches every folder";
  testing::TempFolder tmp;
  const FolderItem dir = tmp.Child("d");
  dir.Child("sub").CreateFolderRecursive();
  // Mode 0600 lets the names be listed, but without the search bit no entry can be looked up.
  ASSERT_EQ(::chmod(dir.NativePath().c_str(), 0600), 0);
  const FolderItem::FolderReader reader(dir);
  ASSERT_TRUE(reader.IsOpen());
  const auto entries = reader.Entries();
  ASSERT_EQ(entries.size(), 1u);
  // The listing itself may say that sub is a folder, yet the path call cannot reach it and says
  // no; the reader has to agree with the path call.
  EXPECT_EQ(entries[0].IsFolder, dir.Child("sub").IsFolder());
  EXPECT_FALSE(entries[0].IsFolder);
  EXPECT_FALSE(reader.Read("sub").Exists);
  ::chmod(dir.NativePath().c_str(), 0700);
}
