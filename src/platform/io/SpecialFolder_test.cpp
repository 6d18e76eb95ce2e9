/*
 * Checks the folder lookups by pointing HOME and its companions at temporary folders, and the
 * trash by moving real files inside such a home. The environment is read at each call, so the
 * variables have to be set before the call under test, and those that would win over a fallback
 * are unset.
 */
#include "platform/io/SpecialFolder.h"

#include <gtest/gtest.h>

#include "platform/io/TextStream.h"
#include "platform/sys/TestSupport.h"

using namespace platform;

TEST(SpecialFolder, FollowTheEnvironmentAtCallTime) {
  testing::TempFolder home;
  testing::ScopedEnv h("HOME", home.Path());
  // Without this, a value from the session that runs the tests would win over the folder below
  // HOME.
  testing::ScopedEnv c("XDG_CONFIG_HOME", std::nullopt);
  testing::ScopedEnv d("XDG_DATA_HOME", std::nullopt);
  testing::ScopedEnv s("XDG_STATE_HOME", std::nullopt);
  testing::ScopedEnv t("TMPDIR", std::nullopt);
  EXPECT_EQ(SpecialFolder::Home().NativePath(), home.Path());
  // The fresh home has no .config/user-dirs.dirs, so the fallback names apply.
  EXPECT_EQ(SpecialFolder::Documents().NativePath(), home.Path() + "/Documents");
  EXPECT_EQ(SpecialFolder::Desktop().NativePath(), home.Path() + "/Desktop");
  EXPECT_EQ(SpecialFolder::ApplicationData().NativePath(), home.Path() + "/.config");
  EXPECT_EQ(SpecialFolder::UserState().NativePath(), home.Path() + "/.local/state");
  EXPECT_EQ(SpecialFolder::Trash().NativePath(), home.Path() + "/.local/share/Trash/files");
  EXPECT_EQ(SpecialFolder::Temporary().NativePath(), "/tmp");
  {
    testing::ScopedEnv c2("XDG_CONFIG_HOME", home.Path() + "/cfg");
    // A relative value is to be ignored, so UserState stays below HOME while the absolute value
    // set beside it is honoured.
    testing::ScopedEnv s2("XDG_STATE_HOME", "relative/ignored");
    EXPECT_EQ(SpecialFolder::ApplicationData().NativePath(), home.Path() + "/cfg");
    EXPECT_EQ(SpecialFolder::UserState().NativePath(), home.Path() + "/.local/state");
  }
}

TEST(SpecialFolder, UserDirsFileNamesDocumentsAndDesktop) {
  testing::TempFolder home;
  testing::ScopedEnv h("HOME", home.Path());
  testing::ScopedEnv c("XDG_CONFIG_HOME", home.Path() + "/conf");
  home.Child("conf").CreateFolder();
  // The comment line, the absolute path and the $HOME form take different branches of the parser.
  // Desktop stands before Documents, so finding the latter shows that entries with another key are
  // passed over.
  WriteTextFile(home.Child("conf/user-dirs.dirs"), "# written by xdg-user-dirs-update\n"
                                                   "XDG_DESKTOP_DIR=\"/srv/desk\"\n"
                                                   "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(SpecialFolder::Documents().NativePath(), home.Path() + "/Dokumente");
  EXPECT_EQ(SpecialFolder::Desktop().NativePath(), "/srv/desk");
}

TEST(SpecialFolder, ResourcesAndExecutable) {
  EXPECT_TRUE(SpecialFolder::ExecutableFile().Exists());
  // This ties the test to the name of its binary: renaming the build target breaks it.
  EXPECT_EQ(SpecialFolder::ExecutableFile().Name(), "platform_io_tests");
  // No "resources" beside a test binary, so the environment decides.
  testing::TempFolder res;
  testing::ScopedEnv r("ZENTAVO_RESOURCES", res.Path());
  EXPECT_EQ(SpecialFolder::Resources().NativePath(), res.Path());
}

TEST(SpecialFolder, MoveToTrashWritesInfo) {
  testing::IsolatedHome home;
  const FolderItem doomed = home.Item().Child("old notes.txt");
  WriteTextFile(doomed, "x");
  const FolderItem first = SpecialFolder::MoveToTrash(doomed);
  EXPECT_FALSE(doomed.Exists());
  EXPECT_EQ(first.Parent(), SpecialFolder::Trash());
  const std::string info =
      ReadTextFile(SpecialFolder::Trash().Parent().Child("info/old notes.txt.trashinfo"));
  // The recorded path is the original place of the file, with the space percent-encoded.
  EXPECT_NE(info.find("Path=" + doomed.Canonical().Parent().NativePath() + "/old%20notes.txt"),
            std::string::npos)
      << info;
  WriteTextFile(doomed, "y"); // a second one with the same name gets its own place
  // The info file of the first one still holds the plain name, so the claim fails once and this
  // item becomes "old notes.txt.2".
  const FolderItem second = SpecialFolder::MoveToTrash(doomed);
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadTextFile(second), "y");
}
