// The upgrade of a used data folder to the shipped seed: an older copy of the real seed, used
// the way people use it, merged with the seed of this build.
#include <gtest/gtest.h>

#include <string>

#include "app/DataFolderSetup.h"
#include "platform/io/BinaryStream.h"
#include "platform/io/SHA256.h"
#include "platform/io/TextStream.h"
#include "testing/TestSupport.h"

using platform::FolderItem;

namespace {

FolderItem At(FolderItem item, const std::string &rel) {
  size_t from = 0;
  while (from < rel.size()) {
    size_t slash = rel.find('/', from);
    item =
        item.Child(rel.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
    if (slash == std::string::npos)
      break;
    from = slash + 1;
  }
  return item;
}
std::string Read(const FolderItem &root, const std::string &rel) {
  return platform::ReadFileBytes(At(root, rel));
}
void Write(const FolderItem &root, const std::string &rel, const std::string &text) {
  At(root, rel).Parent().CreateFolderRecursive();
  platform::WriteTextFile(At(root, rel), text);
}

const char *const kNewClip = "clips/Cordova/Keep device awake.txt";    // not in the older seed
const char *const kDeletedClip = "clips/HTML/Table.txt";               // the user deleted it
const char *const kUpdated = "filters.txt";                            // changed by the new seed
const char *const kTranslated = "localization/de-de/main.strings.loc"; // written by the program

struct UsedCopy {
  testing::TempFolder dir;
  FolderItem seed = FolderItem(ZS_SOURCE_DIR).Child("resources").Child("zentavo-framework");
  FolderItem older = dir.Child("older").Child("zentavo-framework");
  FolderItem documents = dir.Child("Documents");
  FolderItem copy = documents.Child("zentavo-framework");
  DataFolderSetup setup;
  std::string colours;

  UsedCopy() {
    setup.Log = [](const std::string &) {};
    // The seed of an earlier release: stamp 1, one clip fewer, an older filter list, and no
    // manifest of its own, so the merge hashes its files itself.
    older.Parent().CreateFolderRecursive();
    seed.CopyTo(older);
    Write(older, "framework.version", "1\n");
    At(older, "framework.manifest").Remove();
    At(older, kNewClip).Remove();
    Write(older, kUpdated, "Layout\nButtons");
    setup.Install(older, documents, "zentavo-framework");
    // What a user and the program do with it.
    colours = Read(copy, "colors.txt") + "#123456\n";
    Write(copy, "colors.txt", colours);
    Write(copy, "recent.log", "/home/me/app.zsp");
    At(copy, kDeletedClip).Remove();
    Write(copy, "clips/HTML/My own.txt", "<p>mine</p>");
    Write(copy, kTranslated, "Hello=Hallo");
  }

  void ExpectTheUsersFilesKept() const {
    EXPECT_EQ(Read(copy, "colors.txt"), colours);
    EXPECT_EQ(Read(copy, "recent.log"), "/home/me/app.zsp");
    EXPECT_EQ(Read(copy, "clips/HTML/My own.txt"), "<p>mine</p>");
    EXPECT_EQ(Read(copy, kTranslated), "Hello=Hallo");
  }
};

} // namespace

TEST(DataFolderSeedUpgrade, KeepsTheUsersFilesAndBringsInTheNewCatalogueFiles) {
  UsedCopy used;
  used.setup.Install(used.seed, used.documents, "zentavo-framework");
  used.ExpectTheUsersFilesKept();
  EXPECT_FALSE(At(used.copy, kDeletedClip).Exists()) << "a clip the user deleted stays deleted";
  EXPECT_EQ(Read(used.copy, kNewClip), Read(used.seed, kNewClip));
  EXPECT_EQ(Read(used.copy, kUpdated), Read(used.seed, kUpdated)) << "untouched files are updated";
  EXPECT_EQ(Read(used.copy, "framework.version"), Read(used.seed, "framework.version"));
  // The copy's manifest now states what this seed installed, in the seed's own form.
  auto installed = DataFolderSetup::ReadManifest(used.copy);
  EXPECT_EQ(installed[kUpdated], platform::SHA256::OfFile(At(used.seed, kUpdated)));
  EXPECT_EQ(installed["colors.txt"], platform::SHA256::OfFile(At(used.older, "colors.txt")))
      << "the user's colours are not recorded as installed";
  EXPECT_EQ(installed.count("recent.log"), 0u);
  EXPECT_NE(Read(used.copy, "framework.manifest").find("  filters.txt\n"), std::string::npos);
}

TEST(DataFolderSeedUpgrade, ACopyWithoutManifestKeepsAllItsFiles) {
  UsedCopy used;
  At(used.copy, "framework.manifest").Remove();
  used.setup.Install(used.seed, used.documents, "zentavo-framework");
  used.ExpectTheUsersFilesKept();
  EXPECT_EQ(Read(used.copy, kUpdated), "Layout\nButtons")
      << "without a manifest nobody can tell it is untouched";
  EXPECT_EQ(Read(used.copy, kNewClip), Read(used.seed, kNewClip));
  // Without a record of what was installed, a missing seed file is simply brought back.
  EXPECT_TRUE(At(used.copy, kDeletedClip).Exists());
}

TEST(DataFolderSeedUpgrade, AnUpgradeCutShortLosesNothingAndCompletesNextTime) {
  UsedCopy used;
  auto real = used.setup.CopyFile;
  int copies = 0;
  used.setup.CopyFile = [&](const FolderItem &from, const FolderItem &to) {
    if (++copies == 1)
      throw platform::IOException("No space left on device", 28);
    real(from, to);
  };
  EXPECT_THROW(used.setup.Install(used.seed, used.documents, "zentavo-framework"),
               DataFolderException);
  used.ExpectTheUsersFilesKept();
  EXPECT_EQ(Read(used.copy, "framework.version"), "1\n") << "the stamp waits for a complete merge";
  used.setup.CopyFile = real;
  used.setup.Install(used.seed, used.documents, "zentavo-framework");
  used.ExpectTheUsersFilesKept();
  EXPECT_EQ(Read(used.copy, kNewClip), Read(used.seed, kNewClip));
  EXPECT_EQ(Read(used.copy, kUpdated), Read(used.seed, kUpdated));
  EXPECT_FALSE(At(used.copy, kDeletedClip).Exists());
}
