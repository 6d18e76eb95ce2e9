#include "platform/io/ReplaceFile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/io/TextStream.h"
#include "platform/sys/TestSupport.h"

namespace {

using platform::FolderItem;

std::set<std::string> Names(const FolderItem &folder) {
  std::set<std::string> names;
  for (const auto &child : folder.Children())
    names.insert(child.Name());
  return names;
}

TEST(ReplaceFileTest, TheNewFileTakesTheNameAndTheOlderOneGoesEntirely) {
  struct Case {
    const char *label;
    bool older; // a file already holds the name
  } cases[] = {{"free name", false}, {"older file", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    testing::TempFolder folder;
    FolderItem from = folder.Child("app-release.aab"), to = folder.Child("app-release-signed.aab");
    platform::WriteTextFile(from, "new");
    if (c.older)
      platform::WriteTextFile(to, "older");
    platform::MoveReplacing(from, to);
    EXPECT_EQ(platform::ReadTextFile(to), "new");
    EXPECT_FALSE(from.Exists());
    // Nothing of the older file is left once its removal has ended, not even under a hidden name.
    platform::WaitForBackgroundRemovals();
    EXPECT_EQ(Names(folder.Item()), std::set<std::string>{"app-release-signed.aab"});
  }
}

TEST(ReplaceFileTest, RefusalsLeaveBothNamesAsTheyWere) {
  testing::TempFolder folder;
  FolderItem from = folder.Child("in"), folderTarget = folder.Child("out");
  platform::WriteTextFile(from, "new");
  folderTarget.CreateFolder();
  // A folder is never swapped for a file.
  EXPECT_THROW(platform::MoveReplacing(from, folderTarget), platform::IOException);
  EXPECT_EQ(platform::ReadTextFile(from), "new");
  EXPECT_TRUE(folderTarget.IsFolder());
  // A missing source moves nothing, whether the target exists or not.
  platform::WriteTextFile(folder.Child("kept"), "kept");
  EXPECT_THROW(platform::MoveReplacing(folder.Child("missing"), folder.Child("kept")),
               platform::IOException);
  EXPECT_THROW(platform::MoveReplacing(folder.Child("missing"), folder.Child("free")),
               platform::IOException);
  EXPECT_EQ(platform::ReadTextFile(folder.Child("kept")), "kept");
  EXPECT_FALSE(folder.Child("free").Exists());
}

} // namespace
