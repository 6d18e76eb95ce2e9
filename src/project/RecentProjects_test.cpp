/*
 * Tests the list of recent projects and the Backup copy of folder trees, with real files in a
 * temporary folder made anew for each test. The list tests compare the exact bytes of the log,
 * what happens when it can't be written, and the menu built from it. The Backup test compares
 * copied files byte for byte and then checks the type and text of each failure.
 */
#include "project/RecentProjects.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/core/Exceptions.h"
#include "platform/gui/DesktopMenuItem.h"
#include "platform/gui/Picture.h"
#include "project/FolderCopy.h"
#include "project/ProjectViews.h"
#include "project/RecentMenuItem.h"
#include "testing/TestSupport.h"

using namespace platform;

namespace {

// Binary mode keeps CR and LF as given. The stream is a temporary, closed at the end of the
// statement, so a read that follows finds all the bytes.
void Write(const FolderItem &f, const std::string &bytes) {
  std::ofstream(f.NativePath(), std::ios::binary) << bytes;
}

TEST(RecentProjects, MovesPathsToTheTopAndWritesLinesWithoutATrailingLineEnd) {
  ::testing::TempFolder tmp;
  RecentProjects recent(tmp.Item());
  recent.Load();
  EXPECT_TRUE(recent.recentlist.empty());
  recent.Update("/p/A.app_project");
  EXPECT_EQ(LoadTextFile(recent.LogFile()), "/p/A.app_project");
  recent.Update("/p/B.app_project");
  // The second update of A takes its old entry out from below B, so the log holds two lines and
  // not three.
  recent.Update("/p/A.app_project");
  EXPECT_EQ(LoadTextFile(recent.LogFile()), "/p/A.app_project\n/p/B.app_project");

  // Written elsewhere: CR LF and lone CR line ends, a doubled path and a trailing line end.
  Write(recent.LogFile(), "/x/C\r\n/x/D\r/x/C\n/x/E\n");
  recent.Load();
  EXPECT_EQ(recent.recentlist, (std::vector<std::string>{"/x/C", "/x/D", "/x/C", "/x/E"}));
  // Just the first "/x/C" is taken out before the new one goes on top, so the later double stays
  // and the order looks unchanged. The rewritten file has LF between entries and none at the end.
  recent.Update("/x/C");
  EXPECT_EQ(LoadTextFile(recent.LogFile()), "/x/C\n/x/D\n/x/C\n/x/E");
}

TEST(RecentProjects, AFailedWriteIsReportedAndTheListKeepsTheChange) {
  ::testing::TempFolder tmp;
  // The data folder is never created, so the log has no folder to be written into and the write
  // fails.
  RecentProjects recent(tmp.Child("no such folder"));
  std::vector<std::string> failed;
  recent.ErrorWriting = [&](const FolderItem &f) { failed.push_back(f.Name()); };
  recent.Update("/p/A");
  EXPECT_EQ(failed, std::vector<std::string>{"recent.log"});
  EXPECT_EQ(recent.recentlist, std::vector<std::string>{"/p/A"});
}

TEST(RecentProjects, TheOpenRecentMenuDisablesMissingFilesAndOpensByPath) {
  ::testing::InitRuntimeOnce();
  ::testing::TempFolder tmp;
  FolderItem there = tmp.Child("there.app_project");
  Write(there, "x");
  // Three entries: a file that exists, one that is gone, and a Windows path that shows how the
  // item's text is cut.
  Write(tmp.Child("recent.log"), there.NativePath() + "\n/gone/away.app_project\nC:\\w\\win.app");
  RecentProjects recent(tmp.Item());
  std::vector<std::string> opened;
  recent.OpenProjectByName = [&](const std::string &p) { opened.push_back(p); };
  DesktopMenuItem menu("Open Recent");
  auto other = std::make_shared<DesktopMenuItem>("Clear Menu");
  menu.Append(other);
  // An entry left from an earlier build of the menu; the rebuild has to drop it and keep "Clear
  // Menu".
  menu.Append(std::make_shared<RecentMenuItem>("/stale"));
  auto unavailable = std::make_shared<Picture>(16, 16);
  recent.LoadRecentList(menu, unavailable);
  // "Clear Menu" and the three entries of the log; "/stale" is gone.
  ASSERT_EQ(menu.Count(), 4u);
  EXPECT_EQ(menu.ItemAt(0), other);
  // The path has no backslash, so the whole of it is the text.
  EXPECT_EQ(menu.ItemAt(1)->Text(), there.NativePath());
  EXPECT_TRUE(menu.ItemAt(1)->Enabled());
  EXPECT_FALSE(menu.ItemAt(1)->Icon());
  EXPECT_FALSE(menu.ItemAt(2)->Enabled());
  EXPECT_FALSE(menu.ItemAt(2)->AutoEnabled());
  EXPECT_EQ(menu.ItemAt(2)->Icon(), unavailable);
  EXPECT_EQ(menu.ItemAt(3)->Text(), "win.app");
  ASSERT_TRUE(menu.ItemAt(1)->MenuItemSelected);
  // Choosing the item returns false although the project is opened; the path recorded below shows
  // that the call went through.
  EXPECT_FALSE(menu.ItemAt(1)->MenuItemSelected());
  EXPECT_EQ(opened, std::vector<std::string>{there.NativePath()});
}

TEST(FolderCopy, CopiesTreesAndFailsWithItsOwnTexts) {
  ::testing::InitRuntimeOnce();
  ::testing::TempFolder tmp;
  FolderItem src = tmp.Child("src");
  src.Child("a").Child("b").CreateFolderRecursive();
  Write(src.Child("top.txt"), "top");
  // The length is given because the text starts with a zero byte, which would otherwise end it at
  // once.
  Write(src.Child("a").Child("b").Child("deep.bin"), std::string("\0\1\2", 3));
  tmp.Child("empty").CreateFolder();
  symlink("a", src.Child("loop").NativePath().c_str()); // a link to a folder is not entered
  Backup(src, tmp.Child("dst"));
  EXPECT_EQ(LoadTextFile(tmp.Child("dst").Child("top.txt")), "top");
  EXPECT_EQ(LoadTextFile(tmp.Child("dst").Child("a").Child("b").Child("deep.bin")),
            std::string("\0\1\2", 3));
  EXPECT_TRUE(tmp.Child("dst").Child("loop").IsAlias());
  // A source without any items still has to produce the destination folder.
  Backup(tmp.Child("empty"), tmp.Child("dst2"));
  EXPECT_TRUE(tmp.Child("dst2").IsFolder());
  EXPECT_EQ(tmp.Child("dst2").Count(), 0u);

  // Joins the exception's type and message into one text, so that a single comparison checks both.
  auto failure = [](const FolderItem &s, const FolderItem &d) -> std::string {
    try {
      Backup(s, d);
    } catch (const RuntimeException &e) {
      return e.TypeName() + ": " + e.Message();
    }
    return "no failure";
  };
  EXPECT_EQ(failure(FolderItem(), src), "NilObjectException: Backup failed.  source is nil.");
  EXPECT_EQ(failure(src, FolderItem()), "NilObjectException: Backup failed.  destination is nil.");
  // A plain file already has the destination's name, so no folder can be made there.
  Write(tmp.Child("afile"), "f");
  EXPECT_EQ(failure(src, tmp.Child("afile")),
            "RuntimeException: Backup failed.  Unable to create destination directory.");
  // A file that cannot be copied (a folder of its name is in the way): the copy stops there.
  FolderItem one = tmp.Child("one");
  one.CreateFolder();
  Write(one.Child("a.txt"), "a");
  Write(one.Child("secret"), "s");
  tmp.Child("dst3").Child("secret").CreateFolderRecursive();
  EXPECT_EQ(failure(one, tmp.Child("dst3")),
            "RuntimeException: Backup failed.  Copy " + one.Child("secret").NativePath() +
                " failed with error " + std::to_string(EINVAL) + ".");
  // The file copied before the failure stays in the destination; nothing is rolled back.
  EXPECT_EQ(LoadTextFile(tmp.Child("dst3").Child("a.txt")), "a");
}

} // namespace
