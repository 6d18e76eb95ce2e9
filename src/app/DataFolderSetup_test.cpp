/*
 * Runs Install on throw-away seeds and a throw-away documents folder, then reads the copy back and
 * compares its bytes. A fixture holds a version 1 and a version 2 seed. The usual path installs
 * the first, changes the copy as a user would, installs the second and checks what was kept,
 * updated or added. Failures are brought about by replacing CopyFile or by putting a link, a file
 * or a folder in the way. The last test starts separate processes, so that the lock is contested
 * between them.
 */
#include "app/DataFolderSetup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/io/BinaryStream.h"
#include "platform/io/TextStream.h"
#include "testing/TestSupport.h"

extern char **environ;

using platform::FolderItem;

namespace {

void Write(const FolderItem &f, const std::string &bytes) {
  f.Parent().CreateFolderRecursive();
  platform::WriteTextFile(f, bytes);
}
std::string Read(const FolderItem &f) {
  return platform::ReadFileBytes(f);
}

// Every file below folder: relative path -> bytes.
std::map<std::string, std::string> Tree(const FolderItem &folder, const std::string &prefix = {}) {
  std::map<std::string, std::string> files;
  for (const FolderItem &child : folder.Children()) {
    if (child.IsFolder()) {
      // A folder gets an entry of its own, with a slash at the end and no bytes. Without it an
      // empty folder such as the seed's htdocs could go missing from a copy and the trees would
      // still compare equal.
      files[prefix + child.Name() + "/"] = "";
      files.merge(Tree(child, prefix + child.Name() + "/"));
    } else {
      files[prefix + child.Name()] = Read(child);
    }
  }
  return files;
}

// Version 1 and version 2 of the program's seed.
void MakeSeed(const FolderItem &seed, int version) {
  // The seed gets no framework.manifest, so the merge has to hash its files itself. languages.txt
  // is the same in each version, while the two string files, the clip and the template carry the
  // version number and so differ from seed to seed.
  Write(seed.Child("framework.version"), std::to_string(version) + "\n");
  Write(seed.Child("localization/languages.txt"), "English|en-us\nDeutsch|de-de");
  Write(seed.Child("localization/en-us/debug.strings.loc"),
        "title=\"v" + std::to_string(version) + "\"");
  Write(seed.Child("localization/en-us/main.strings.loc"),
        "ok=\"OK v" + std::to_string(version) + "\"");
  Write(seed.Child("clips/button.clip"), "<button/> v" + std::to_string(version));
  Write(seed.Child("templates/page.html"), "<html> v" + std::to_string(version));
  seed.Child("htdocs").CreateFolderRecursive();
  if (version >= 2)
    Write(seed.Child("css/new.css"), "body{}");
}

struct Fixture {
  testing::TempFolder dir;
  // The paths are built from dir, so dir has to stay declared above them: members are initialised
  // in the order of their declaration. The documents folder is only named here; creating it is
  // left to Install or to the test.
  FolderItem seed1 = dir.Child("seed1"), seed2 = dir.Child("seed2");
  FolderItem documents = dir.Child("Documents");
  FolderItem copy = documents.Child("zentavo-framework");
  std::vector<std::string> logged;
  DataFolderSetup setup;
  Fixture() {
    MakeSeed(seed1, 1);
    MakeSeed(seed2, 2);
    // Takes the place of the default that prints to stderr, so that tests can count the lines. The
    // lambda keeps this, so a fixture has to stay where it was built.
    setup.Log = [this](const std::string &line) { logged.push_back(line); };
  }
  FolderItem Install(const FolderItem &seed) {
    return setup.Install(seed, documents, "zentavo-framework");
  }
  // What a user does between two versions.
  std::map<std::string, std::string> UseTheCopy() {
    // One entry overwrites a seed file (en-us/debug.strings.loc). The others are new files, some
    // of them inside folders that the seed brought, such as clips and htdocs.
    std::map<std::string, std::string> mine = {
        {"BugReport.ini", "\n[MAIL]\nserver=mail.example\n"},
        {"localization/default.txt", "de-de"},
        {"localization/en-us/debug.strings.loc", "title=\"mine\"\r\n"},
        {"localization/de-de/debug.strings.loc", "title=\"Fehler\""},
        {"recent.log", "/home/u/p.app_project\n"},
        {"colors.txt", "&h00FF0000"},
        {"clips/mine.clip", "<div/>"},
        {"htdocs/index.html", "<h1>mine</h1>"}};
    for (const auto &[path, bytes] : mine)
      Write(copy.Child(path), bytes);
    // The path stays listed in the copy's manifest, and that entry is what tells a deleted file
    // from one that never arrived.
    copy.Child("templates/page.html").Remove(); // a seed file the user deleted
    return mine;
  }
  // The copy after an upgrade to version 2: the user's files byte for byte, the seed's updated.
  void ExpectVersion2Keeping(const std::map<std::string, std::string> &mine) const {
    for (const auto &[path, bytes] : mine)
      EXPECT_EQ(Read(copy.Child(path)), bytes) << path;
    EXPECT_EQ(Read(copy.Child("css/new.css")), "body{}");
    EXPECT_EQ(Read(copy.Child("clips/button.clip")), "<button/> v2");
    EXPECT_EQ(App::VersionStamp(copy), 2);
  }
};

TEST(DataFolderSetup, FirstInstallIsTheSeedWithItsManifest) {
  Fixture f;
  EXPECT_EQ(f.Install(f.seed1), f.copy);
  auto tree = Tree(f.copy);
  auto manifest = DataFolderSetup::ReadManifest(f.copy);
  tree.erase("framework.manifest");
  EXPECT_EQ(tree, Tree(f.seed1));
  // The version 1 seed has six files. The stamp is not listed in the manifest, which leaves five;
  // the empty htdocs folder has no entry either.
  EXPECT_EQ(manifest.size(), 5u);
  EXPECT_TRUE(manifest.count("clips/button.clip"));
  EXPECT_TRUE(f.logged.empty());
  // Only the copy and its lock file are left in documents: no staging folder.
  std::vector<std::string> names;
  for (const auto &c : f.documents.Children())
    names.push_back(c.Name());
  EXPECT_EQ(names, (std::vector<std::string>{".zentavo-framework.lock", "zentavo-framework"}));
}

TEST(DataFolderSetup, AnUpgradeKeepsWhatTheUserChangedMadeOrDeleted) {
  Fixture f;
  f.Install(f.seed1);
  auto mine = f.UseTheCopy();
  // Stamp 2 is above 1, so this is an upgrade. main.strings.loc still has the hash listed at the
  // first install and is replaced. debug.strings.loc matches neither that hash nor the new seed's,
  // so it stays, and its entry keeps the version 1 hash.
  f.Install(f.seed2);
  for (const auto &[path, bytes] : mine)
    EXPECT_EQ(Read(f.copy.Child(path)), bytes) << path;
  EXPECT_FALSE(f.copy.Child("templates/page.html").Exists()) << "deleted by the user";
  // Seed files nobody touched are updated; new ones are added.
  EXPECT_EQ(Read(f.copy.Child("localization/en-us/main.strings.loc")), "ok=\"OK v2\"");
  EXPECT_EQ(Read(f.copy.Child("clips/button.clip")), "<button/> v2");
  EXPECT_EQ(Read(f.copy.Child("css/new.css")), "body{}");
  EXPECT_EQ(App::VersionStamp(f.copy), 2);
  // The changed file stays the user's through the next upgrade too.
  FolderItem seed3 = f.dir.Child("seed3");
  MakeSeed(seed3, 3);
  // The clip's entry was moved on to the version 2 hash by the last upgrade, so the clip again
  // counts as untouched and becomes v3.
  f.Install(seed3);
  EXPECT_EQ(Read(f.copy.Child("localization/en-us/debug.strings.loc")), "title=\"mine\"\r\n");
  EXPECT_EQ(Read(f.copy.Child("clips/button.clip")), "<button/> v3");
}

TEST(DataFolderSetup, AnUnreadableStampLeadsToAMergeThatLosesNothing) {
  // The byte-order mark stands in a literal of its own because a hex escape takes in all hex
  // digits that follow: joined up, \xBF1 would be read as one escape.
  struct Case {
    const char *what;
    const char *stamp; // nullptr: no stamp file
    bool logged;
  } cases[] = {{"missing", nullptr, true},
               {"empty", "", true},
               {"garbled", "abc", true},
               {"byte-order mark",
                "\xEF\xBB\xBF"
                "1\n",
                false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    f.Install(f.seed1);
    auto mine = f.UseTheCopy();
    if (c.stamp)
      Write(f.copy.Child("framework.version"), c.stamp);
    else
      f.copy.Child("framework.version").Remove();
    // The first three stamps give no number, which is logged once and forces an upgrade. The
    // marked one reads as 1 after the mark and the line end are dropped, so 2 > 1 upgrades without
    // a log line.
    f.Install(f.seed2);
    f.ExpectVersion2Keeping(mine);
    EXPECT_EQ(f.logged.size(), c.logged ? 1u : 0u);
  }
}

TEST(DataFolderSetup, ACopyWithoutManifestKeepsEverythingAndIsCompleted) {
  Fixture f;
  // A copy that an earlier version left half-made: some folders and files never arrived.
  Write(f.copy.Child("framework.version"), "2");
  Write(f.copy.Child("localization/languages.txt"), "English|en-us");
  Write(f.copy.Child("clips/button.clip"), "<button/> old");
  // Both stamps are 2, so there is no upgrade: files already present are passed over without
  // hashing, and only absent ones are copied. The new manifest lists just the four files added
  // here.
  f.Install(f.seed2);
  EXPECT_EQ(Read(f.copy.Child("localization/languages.txt")), "English|en-us");
  EXPECT_EQ(Read(f.copy.Child("clips/button.clip")), "<button/> old");
  for (const char *added : {"localization/en-us/debug.strings.loc", "templates/page.html",
                            "css/new.css", "localization/en-us/main.strings.loc"})
    EXPECT_TRUE(f.copy.Child(added).Exists()) << added;
  EXPECT_TRUE(f.copy.Child("htdocs").IsFolder());
}

TEST(DataFolderSetup, AFailureHalfWayLosesNothingAndTheNextStartCompletes) {
  Fixture f;
  f.Install(f.seed1);
  auto mine = f.UseTheCopy();
  int copies = 0;
  auto real = f.setup.CopyFile;
  f.setup.CopyFile = [&](const FolderItem &from, const FolderItem &to) {
    // This upgrade makes four copies: main.strings.loc, button.clip, css/new.css and, last, the
    // stamp. Failing the second therefore stops it among the seed files, in whatever order the
    // folders are listed. Error 28 is ENOSPC on Linux, whose system text the message check below
    // looks for.
    if (++copies == 2)
      throw platform::IOException("No space left on device", 28);
    real(from, to);
  };
  try {
    f.Install(f.seed2);
    FAIL() << "expected a DataFolderException";
  } catch (const DataFolderException &e) {
    EXPECT_NE(e.Message().find(f.copy.NativePath()), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("No space left on device"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(App::VersionStamp(f.copy), 1) << "the stamp waits for a complete merge";
  f.setup.CopyFile = real;
  // The failed run ended before the manifest was written. The file it did copy now has the new
  // seed's hash, so this run only records it, then copies the rest and the stamp.
  f.Install(f.seed2);
  f.ExpectVersion2Keeping(mine);
}

TEST(DataFolderSetup, ACopyThatIsALinkOrAFileInItsPlace) {
  Fixture f;
  FolderItem elsewhere = f.dir.Child("elsewhere");
  Write(elsewhere.Child("framework.version"), "1");
  Write(elsewhere.Child("notes.txt"), "mine");
  f.documents.CreateFolder();
  ASSERT_EQ(symlink(elsewhere.NativePath().c_str(), f.copy.NativePath().c_str()), 0);
  auto before = Tree(elsewhere);
  // Stamp 1 behind the link is older than the seed's 2, so a merge that followed the link would
  // show as changed files in elsewhere.
  EXPECT_EQ(f.Install(f.seed2), f.copy);
  EXPECT_EQ(Tree(elsewhere), before) << "used as it is";

  Fixture g;
  Write(g.copy, "a file");
  try {
    g.Install(g.seed1);
    FAIL() << "expected a DataFolderException";
  } catch (const DataFolderException &e) {
    EXPECT_NE(e.Message().find("a file of that name is in the way"), std::string::npos)
        << e.Message();
  }
  EXPECT_EQ(Read(g.copy), "a file");

  // Where no lock file can be made, an existing copy is used as it is; without one it is an error.
  Fixture h;
  // A folder in the lock file's place keeps the lock from being made, while documents itself
  // remains writable for the test.
  h.documents.Child(".zentavo-framework.lock").CreateFolderRecursive();
  EXPECT_THROW(h.Install(h.seed1), DataFolderException);
  Write(h.copy.Child("notes.txt"), "mine");
  EXPECT_EQ(h.Install(h.seed1), h.copy);
  EXPECT_EQ(Tree(h.copy), (std::map<std::string, std::string>{{"notes.txt", "mine"}}));
  // The first Install threw without logging; the line comes from the second, which returns before
  // any stamp is read.
  EXPECT_EQ(h.logged.size(), 1u);
}

// Three studios started at one moment on an empty documents folder: each runs the install in a
// process of its own, released together; each must end well and leave one complete copy.
TEST(DataFolderSetup, ThreeStartsAtOnceLeaveOneCompleteCopy) {
  testing::TempFolder dir;
  FolderItem seed = dir.Child("seed");
  MakeSeed(seed, 2);
  for (int i = 0; i < 40; ++i)
    Write(seed.Child("libraries/lib" + std::to_string(i) + "/lib.js"), std::string(4096, 'x'));
  const auto expected = Tree(seed);
  // Each run has a documents folder of its own, so the three processes start without a copy every
  // time.
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    FolderItem documents = dir.Child("Documents" + std::to_string(run));
    int release[2];
    ASSERT_EQ(pipe(release), 0);
    std::vector<pid_t> pids;
    std::vector<std::string> errors;
    for (int n = 0; n < 3; ++n) {
      errors.push_back(
          dir.Child("err" + std::to_string(run) + "-" + std::to_string(n)).NativePath());
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_adddup2(&actions, release[0], 0);
      // A reader sees the end of a pipe only when all write ends are closed, so the child must not
      // keep its inherited one.
      posix_spawn_file_actions_addclose(&actions, release[1]);
      posix_spawn_file_actions_addopen(&actions, 2, errors.back().c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
      std::string exe = APP_PROBE, mode = "install", s = seed.NativePath(),
                  d = documents.NativePath();
      char *argv[] = {exe.data(), mode.data(), s.data(), d.data(), nullptr};
      pid_t pid = 0;
      // posix_spawn returns the error number itself, and 0 on success.
      ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ), 0);
      posix_spawn_file_actions_destroy(&actions);
      pids.push_back(pid);
    }
    close(release[0]);
    close(release[1]); // all three go
    for (size_t n = 0; n < pids.size(); ++n) {
      int status = 0;
      ASSERT_EQ(waitpid(pids[n], &status, 0), pids[n]);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
      // The default Log prints to stderr, so an empty file also shows that no process had anything
      // to report.
      EXPECT_EQ(Read(FolderItem(errors[n])), "");
    }
    FolderItem copy = documents.Child("zentavo-framework");
    auto tree = Tree(copy);
    // The erase doubles as a check: it returns 1 only if the manifest was there.
    EXPECT_EQ(tree.erase("framework.manifest"), 1u);
    EXPECT_EQ(tree, expected);
    EXPECT_EQ(documents.Count(), 2u) << "the copy and its lock file, no staging folder";
  }
}

} // namespace
