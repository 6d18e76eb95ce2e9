// The native build without windows: the project folder's checks, the lines, the shell's output
// and markers, the project's files and the tool probe, against stand-ins of the tools.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "native/BuildShell.h"
#include "native/BuildShellOutput.h"
#include "native/NativeFiles.h"
#include "native/NativeProject.h"
#include "native/ToolProbe.h"
#include "native/standins/StandIns.h"
#include "platform/core/ShellQuote.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/BinaryStream.h"
#include "testing/TestSupport.h"

using platform::FolderItem;

namespace {

// The parent folders are made first, so a test can name a file deep in a tree that does not exist
// yet.
void Write(const FolderItem &f, const std::string &text) {
  f.Parent().CreateFolderRecursive();
  platform::WriteFileAtomically(f, text);
}
std::string Read(const FolderItem &f) {
  return platform::ReadFileBytes(f);
}

// Runs lines through a real bash and the stand-ins; returns the calls they logged.
struct ShellRun {
  testing::TempFolder tmp;
  std::string bin = WriteStandIns(tmp.Item());
  testing::ScopedEnv path{"PATH", bin + ":" + std::string(std::getenv("PATH"))};
};

} // namespace

// The names refused are the empty one and those that would lead elsewhere than one level below the
// build folder. "My App" passes although nobody has created it: the build folder has to exist, the
// project folder does not.
TEST(NativeProject, FolderOnlyForAnExistingAbsoluteBuildFolderAndOneComponentName) {
  testing::TempFolder tmp;
  const std::string b = tmp.Path();
  struct Case {
    std::string dir, name;
    bool ok;
  } cases[] = {{b, "My App", true},   {b, "", false},
               {b, ".", false},       {b, "..", false},
               {b, "a/b", false},     {"", "App", false},
               {"rel", "App", false}, {b + "/missing", "App", false}};
  for (const auto &c : cases) {
    auto p = NativeProjectFolder(c.dir, c.name);
    EXPECT_EQ(p.has_value(), c.ok) << c.dir << " / " << c.name;
    if (p) {
      EXPECT_EQ(p->NativePath(), b + "/" + c.name);
    }
  }
}

TEST(NativeProject, VersionBlankBecomesDefaultAndOnlyThreePartsPass) {
  EXPECT_EQ(NativeAppVersion("  "), "1.0.0");
  EXPECT_EQ(NativeAppVersion(" 2.0.1 "), "2.0.1");
  EXPECT_FALSE(NativeAppVersion("1.2"));
  EXPECT_FALSE(NativeAppVersion("1.2.3.4"));
}

// A single quote cannot stand inside single quotes, so the quoted part is closed, an escaped quote
// follows and a new part opens: a'b becomes 'a', \', 'b' written without gaps.
TEST(NativeProject, ShellQuoteKeepsEveryCharacterLiteral) {
  EXPECT_EQ(platform::ShellQuote("a'b"), "'a'\\''b'");
  EXPECT_EQ(FolderItem("/x y/$z").ShellPath(), "'/x y/$z'");
}

// The creation's lines run by bash, each on its own: words reach cordova as they were written,
// nothing is expanded, no second command starts, and a row that is not a plug-in with its
// options (whether typed or read from a project file) never reaches cordova.
TEST(NativeProject, CreationLinesRunLiteralWordsAndOnlyPluginRows) {
  ShellRun run;
  const FolderItem build = run.tmp.Child("build dir");
  build.CreateFolder();
  // Of the ten rows two are plug-ins, seven are refused and the blank one is dropped silently, so
  // it is expected neither in Skipped nor in Adds. Two platforms and two plug-ins make the four
  // Adds.
  const auto c = CreateProjectLines(
      build, "My App", "com.x.app", {"Android", "Electron"},
      {"cordova-plugin-device",
       "cordova-plugin-facebook4 --variable APP_ID=\"123456789\" --variable APP_NAME=\"my App\"",
       "  ", "x;touch p", "$(id)", "a'b", "bad \"quote", "-d", "--searchpath /tmp",
       "cordova-plugin-x;touch p"});
  EXPECT_EQ(c.Skipped, (std::vector<std::string>{"x;touch p", "$(id)", "a'b", "bad \"quote", "-d",
                                                 "--searchpath /tmp", "cordova-plugin-x;touch p"}));
  ASSERT_EQ(c.Adds.size(), 4u);
  platform::Shell sh;
  // Each line gets a bash of its own, so no change of folder carries over from one to the next and
  // every line has to find its folder itself. Create must run first, because the add lines work
  // inside "My App", which the test does not make.
  sh.Execute({"bash", "-c", c.Create});
  for (const auto &line : c.Adds)
    sh.Execute({"bash", "-c", line});
  const auto calls = ReadStandInCalls(run.tmp.Item());
  ASSERT_EQ(calls.size(), 5u) << sh.Result();
  EXPECT_EQ(calls[0].Folder, build.NativePath());
  // The name is given twice because cordova create takes the folder, then the id, then the title.
  EXPECT_EQ(calls[0].Args, (std::vector<std::string>{"create", "My App", "com.x.app", "My App"}));
  // Platforms come before plug-ins and are written in lower case. The double quotes of a row group
  // words and are then gone: APP_NAME="my App" has to arrive as the single argument APP_NAME=my
  // App.
  const std::vector<std::vector<std::string>> adds = {{"platform", "add", "android"},
                                                      {"platform", "add", "electron"},
                                                      {"plugin", "add", "cordova-plugin-device"},
                                                      {"plugin", "add", "cordova-plugin-facebook4",
                                                       "--variable", "APP_ID=123456789",
                                                       "--variable", "APP_NAME=my App"}};
  for (size_t i = 0; i < adds.size(); ++i) {
    EXPECT_EQ(calls[i + 1].Folder, build.Child("My App").NativePath());
    EXPECT_EQ(calls[i + 1].Args, adds[i]);
  }
  // Had the "touch p" of a refused row run after the change into the project, its file would be
  // here.
  EXPECT_FALSE(build.Child("My App").Child("p").Exists());
}

TEST(NativeProject, ValuesThatLookLikeOptionsAreTold) {
  for (const char *v : {"-d", "--link-to=/etc"})
    EXPECT_TRUE(IsOptionLike(v)) << v;
  // A dash counts at the front alone: "com.x-y.app" and "a-" carry one later, and an empty value
  // has none.
  for (const char *v : {"My App", "com.x-y.app", "", "a-"})
    EXPECT_FALSE(IsOptionLike(v)) << v;
}

// A platform or plug-in counts only when its folder is there (cordova makes none for a failed
// add) or, for a plug-in, when package.json records it; an address cannot be checked.
TEST(NativeFiles, MissingFromProjectNamesWhatThePageAskedForAndIsNotThere) {
  testing::TempFolder tmp;
  const FolderItem p = tmp.Child("My App");
  const std::vector<std::string> platforms = {"Android", "electron"};
  const std::vector<std::string> rows = {"cordova-plugin-device@3.0.0", "cordova-plugin-camera",
                                         "@scope/plugin-x --variable A=1",
                                         "https://example.com/p.git"};
  // Without config.xml there is no project to look into, so that one name is the whole answer and
  // no platform or plug-in is listed.
  EXPECT_EQ(MissingFromProject(p, platforms, rows), std::vector<std::string>{"config.xml"});
  Write(p.Child("config.xml"), "<widget/>");
  p.Child("platforms").Child("android").CreateFolderRecursive();
  p.Child("plugins").Child("cordova-plugin-device").CreateFolderRecursive();
  // Rows are reduced to the bare plug-in name before the comparison: "@3.0.0" and the options fall
  // away, while the leading @ of a scope stays. "Android" is matched by the folder "android", and
  // the address is not reported.
  EXPECT_EQ(MissingFromProject(p, platforms, rows),
            (std::vector<std::string>{"electron", "cordova-plugin-camera", "@scope/plugin-x"}));
  Write(p.Child("package.json"), R"({"devDependencies": {"@scope/plugin-x": "^1.0.0"}})");
  p.Child("platforms").Child("electron").CreateFolderRecursive();
  EXPECT_EQ(MissingFromProject(p, platforms, rows),
            std::vector<std::string>{"cordova-plugin-camera"});
  // A package.json that cannot be parsed records nothing, so the scoped plug-in, which has no
  // folder, is missing again. The camera plug-in is now found by its folder.
  Write(p.Child("package.json"), "{not json");
  p.Child("plugins").Child("cordova-plugin-camera").CreateFolderRecursive();
  EXPECT_EQ(MissingFromProject(p, platforms, rows), std::vector<std::string>{"@scope/plugin-x"});
}

TEST(NativeProject, RunBuildAndBundleLines) {
  const FolderItem p("/b/My App");
  EXPECT_EQ(RunLine(p, "Android").Text, "cd '/b/My App' && cordova run 'android'");
  EXPECT_EQ(BuildLine(p, "--prod --release", "Electron")->Text,
            "cd '/b/My App' && cordova build '--prod' '--release' 'electron'");
  // An open quote leaves no sure way to split the options into words, so there is no line at all
  // instead of a guessed one.
  EXPECT_FALSE(BuildLine(p, "--x \"open", "Android"));
  EXPECT_EQ(BundleLine(AndroidFolder(p)).Text,
            "cd '/b/My App/platforms/android' && ./gradlew bundle");
}

TEST(NativeProject, FindShellProgramLooksOnThePathThenUsrLocalBin) {
  ShellRun run;
  EXPECT_EQ(FindShellProgram("cordova"), run.bin + "/cordova");
  EXPECT_EQ(FindShellProgram("no-such-tool-zs"), "");
}

TEST(BuildShellOutput, SplitCharactersWaitAndInvalidBytesAreReplaced) {
  BuildShellOutput out;
  const std::string euro = "\xE2\x82\xAC";
  // The euro sign has three bytes, and E2 announces all of them. With one byte there it is kept
  // back, with two it still is, and the third read releases the whole character together with "b".
  EXPECT_EQ(out.Take("a" + euro.substr(0, 1)), "a");
  EXPECT_EQ(out.Take(euro.substr(1, 1)), "");
  EXPECT_EQ(out.Take(euro.substr(2) + "b"), euro + "b");
  // The literal is split because a hex escape takes every hex digit that follows, and "c" is one.
  // FF can begin no character, so it alone is replaced and decoding goes on at the next byte.
  EXPECT_EQ(out.Take("\xFF"
                     "c"),
            "\xEF\xBF\xBD"
            "c");
}

TEST(BuildShellOutput, MarkersOfIssuedTokensAreHiddenAndReportedEvenWhenCut) {
  BuildShellOutput out;
  const std::string token = out.IssueToken();
  const std::string marker = "\x1e" + token + ":android:3\x1e\n";
  const std::string text = "build log\n" + marker + "after\n";
  std::string shown;
  // From the opening mark on, each read returns nothing and the held text is searched again with
  // one more byte, until the closing mark completes the marker. The line break after it comes in a
  // read of its own, so the wish to drop it has to outlast the call.
  for (char c : text) // one byte per read: the worst cut
    shown += out.Take(std::string(1, c));
  EXPECT_EQ(shown, "build log\nafter\n");
  ASSERT_EQ(out.markers.size(), 1u);
  EXPECT_EQ(out.markers[0].Kind, "android");
  EXPECT_EQ(out.markers[0].Status, 3);
  // A marker with a token never issued (printed by a program) is shown as it stands.
  const std::string fake = "\x1e"
                           "0123456789abcdef:android:0\x1e";
  // The closing mark of the refused marker could itself open a new one, so the first call holds it
  // back with the "x". Those 2 bytes and these 70 make 72, more than the 64 a marker may take, and
  // the mark is released as plain text.
  const std::string rest(70, 'y'); // what follows shows that no marker was cut off
  std::string passed = out.Take(fake + "x");
  passed += out.Take(rest);
  EXPECT_EQ(passed, fake + "x" + rest);
  EXPECT_EQ(out.markers.size(), 1u);
}

TEST(BuildShell, OneBashKeepsStateRestartsAfterExitAndReportsStatus) {
  testing::TempFolder tmp;
  BuildShell shell;
  std::string shown;
  // TakeOutput hands over each piece once, so the pieces are gathered in shown; the text waited
  // for may arrive spread over several reads.
  auto collect = [&](const std::string &want) {
    return testing::RunLoopUntil([&] {
      shown += shell.TakeOutput();
      return shown.find(want) != std::string::npos;
    });
  };
  // The folder is changed by one line and printed by the next, which works only if both reach the
  // same bash.
  shell.WriteLine("cd " + tmp.Item().ShellPath());
  shell.WriteLine("pwd");
  ASSERT_TRUE(collect(tmp.Path() + "\n")) << shown;
  EXPECT_EQ(shell.Starts(), 1);
  shell.WriteMarkedLine("false", "android");
  ASSERT_TRUE(testing::RunLoopUntil([&] {
    // Markers are found while output is taken, so TakeOutput has to come before TakeMarkers;
    // without it the list would stay empty and the wait would run out.
    shown += shell.TakeOutput();
    return !shell.TakeMarkers().empty();
  }));
  EXPECT_EQ(shown.find('\x1e'), std::string::npos);
  shell.WriteLine("exit");
  // The end has to be waited for: a line written while the old bash still counts as running would
  // go to that one, and Ensure would start no other.
  ASSERT_TRUE(testing::RunLoopUntil([&] { return !shell.IsRunning(); }));
  shell.WriteLine("echo again");
  ASSERT_TRUE(collect("again\n")) << shown;
  EXPECT_EQ(shell.Starts(), 2);
}

TEST(NativeFiles, ReaderFindsConfigPluginsAndPlatforms) {
  testing::TempFolder tmp;
  const FolderItem p = tmp.Child("App");
  Write(p.Child("config.xml"), "<widget/>");
  p.Child("plugins").CreateFolderRecursive();
  p.Child("plugins").Child("a").CreateFolder();
  p.Child("plugins").Child("b").CreateFolder();
  // A file among the plug-in folders: it must not turn up in Plugins, which is expected to hold
  // "a" and "b" alone.
  Write(p.Child("plugins").Child("fetch.json"), "{}");
  Write(AndroidFolder(p).Child("app").Child("src").Child("main").Child("AndroidManifest.xml"), "M");
  Write(p.Child("platforms").Child("ios").Child("App").Child("App-Info.plist"), "P");
  p.Child("platforms").Child("electron").CreateFolder();
  const auto c = ReadNativeProject(p, "App");
  EXPECT_EQ(c.ConfigXML, "<widget/>");
  EXPECT_EQ(c.Plugins, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(c.Android && c.IOS && c.Electron);
  EXPECT_EQ(c.AndroidManifest, "M");
  EXPECT_EQ(c.InfoPlist, "P");
  // A project folder that does not exist gives an empty result, not an error.
  EXPECT_FALSE(ReadNativeProject(tmp.Child("none"), "App").ConfigXML);
}

TEST(NativeFiles, GradleLevelsRaisedOnlyWhenPresentAndWritable) {
  testing::TempFolder tmp;
  const FolderItem a = tmp.Child("android");
  // With no build.gradle there is nothing to raise, and the call must not create the file either.
  EXPECT_EQ(RaiseGradleSdkLevels(a), FileChange::Unchanged);
  EXPECT_FALSE(a.Child("build.gradle").Exists());
  Write(a.Child("build.gradle"),
        "x\ndefaultTargetSdkVersion=29\ndefaultCompileSdkVersion=29\nminSdk=29\n");
  // The two default levels go from 29 to 30. minSdk has the same number and must keep it, so the
  // key decides and not the value.
  EXPECT_EQ(RaiseGradleSdkLevels(a), FileChange::Done);
  EXPECT_EQ(Read(a.Child("build.gradle")),
            "x\ndefaultTargetSdkVersion=30\ndefaultCompileSdkVersion=30\nminSdk=29\n");
  ::chmod(a.Child("build.gradle").NativePath().c_str(), 0444);
  // Root may write in spite of the file's mode, so the refusal can be tested for other users only.
  // WriteFailed is expected even though both levels are at 30 already.
  if (::geteuid() != 0) {
    EXPECT_EQ(RaiseGradleSdkLevels(a), FileChange::WriteFailed);
  }
  ::chmod(a.Child("build.gradle").NativePath().c_str(), 0644);
}

TEST(NativeFiles, CorrectGradleSetsSdkDirOnlyForAPath) {
  testing::TempFolder tmp;
  const FolderItem a = tmp.Child("android");
  a.CreateFolder();
  EXPECT_EQ(CorrectGradle(a, "  "), FileChange::Unchanged);
  EXPECT_FALSE(a.Child("local.properties").Exists());
  Write(a.Child("local.properties"), "keep=1\nsdk.dir=/old\n");
  // The blanks around the path are cut off, the old sdk.dir line is replaced where it stands, and
  // the other key stays.
  EXPECT_EQ(CorrectGradle(a, " /opt/sdk "), FileChange::Done);
  EXPECT_EQ(Read(a.Child("local.properties")), "keep=1\nsdk.dir=/opt/sdk\n");
}

TEST(NativeFiles, SetConfigVersionChangesOnlyThatAttribute) {
  testing::TempFolder tmp;
  const FolderItem f = tmp.Child("config.xml");
  // Several things here resemble the wanted attribute: the version of the XML declaration, a
  // widget inside a comment and the version of a nested element. The blanks around the equals sign
  // must survive as well.
  const std::string before =
      "<?xml version='1.0' encoding='utf-8'?>\n<!-- <widget version=\"9\"> -->\n"
      "<widget id=\"a.b\"  version = \"1.0.0\" xmlns=\"http://www.w3.org/ns/widgets\">\n"
      "  <name>A</name>   <x version=\"7\"/>\n</widget>\n";
  Write(f, before);
  EXPECT_EQ(SetConfigVersion(f, "2.0.1"), FileChange::Done);
  std::string expected = before;
  // The 7 is the length of "1.0.0" with its two quotes; the rest of the file has to stay the same
  // byte for byte.
  expected.replace(expected.find("\"1.0.0\""), 7, "\"2.0.1\"");
  EXPECT_EQ(Read(f), expected);
  Write(f, "<widget id=\"a\"><name>A</name></widget>");
  // Where the attribute is missing it is put in directly after the tag name, and the & is escaped
  // so that the file stays valid XML.
  EXPECT_EQ(SetConfigVersion(f, "3&4"), FileChange::Done);
  EXPECT_EQ(Read(f), "<widget version=\"3&amp;4\" id=\"a\"><name>A</name></widget>");
  // The closing tags are missing here. Such a file is reported and left exactly as it was, even
  // though its version attribute could be found.
  Write(f, "<widget version=\"1\"><name>");
  EXPECT_EQ(SetConfigVersion(f, "2.0.1"), FileChange::Unreadable);
  EXPECT_EQ(Read(f), "<widget version=\"1\"><name>");
}

TEST(NativeFiles, WwwEmptiedOnlyInAProjectWithoutFollowingLinks) {
  testing::TempFolder tmp;
  const FolderItem p = tmp.Child("App");
  Write(p.Child("www").Child("sentinel"), "s");
  // Without config.xml the folder does not count as a project, and its www must keep its content.
  EXPECT_FALSE(EmptyProjectWww(p));
  EXPECT_TRUE(p.Child("www").Child("sentinel").Exists());
  Write(p.Child("config.xml"), "<widget/>");
  Write(tmp.Child("outside").Child("keep"), "k");
  ASSERT_EQ(::symlink(tmp.Child("outside").NativePath().c_str(),
                      p.Child("www").Child("link").NativePath().c_str()),
            0);
  // The link itself has to go, since www must end up empty, but what it points to stays.
  EXPECT_TRUE(EmptyProjectWww(p));
  EXPECT_EQ(p.Child("www").Count(), 0u);
  EXPECT_TRUE(tmp.Child("outside").Child("keep").Exists());
}

// A folder is an SDK only when it holds the SDK's tools; ANDROID_SDK_ROOT is asked first.
TEST(ToolProbe, AndroidSDKIsTheFirstNamedFolderHoldingItsTools) {
  testing::TempFolder tmp;
  const std::string empty = tmp.Child("empty").NativePath(),
                    tools = tmp.Child("tools").NativePath(),
                    cmdline = tmp.Child("cmdline").NativePath();
  tmp.Child("empty").CreateFolder();
  tmp.Child("tools").Child("platform-tools").CreateFolderRecursive();
  tmp.Child("cmdline").Child("cmdline-tools").CreateFolderRecursive();
  // A plain file with the right name does not make its folder an SDK.
  Write(tmp.Child("file-sdk").Child("platform-tools"), "not a folder");
  const std::string fileSdk = tmp.Child("file-sdk").NativePath();
  // When the first folder lacks the tools the second is asked (empty, then tools), and when both
  // have them the first wins. A relative path is refused.
  const struct {
    std::optional<std::string> root, home;
    std::string expected;
  } cases[] = {{tools, std::nullopt, tools},
               {std::nullopt, cmdline, cmdline},
               {empty, tools, tools},
               {tools, cmdline, tools},
               {empty, std::nullopt, ""},
               {fileSdk, "relative/path", ""},
               {tmp.Child("missing").NativePath(), "", ""},
               {std::nullopt, std::nullopt, ""}};
  for (const auto &c : cases) {
    // Both variables are set for each case, so that what the machine running the test has in its
    // own environment cannot decide the result.
    testing::ScopedEnv root{"ANDROID_SDK_ROOT", c.root};
    testing::ScopedEnv home{"ANDROID_HOME", c.home};
    EXPECT_EQ(ToolProbe::AndroidSDKFolder(), c.expected)
        << c.root.value_or("-") << " / " << c.home.value_or("-");
  }
}

TEST(ToolProbe, VersionsAsReadAndEmptyForMissingFailingOrHangingTools) {
  ShellRun run;
  const FolderItem sdkFolder = run.tmp.Child("sdk");
  sdkFolder.Child("platform-tools").CreateFolderRecursive();
  testing::ScopedEnv sdk{"ANDROID_SDK_ROOT", sdkFolder.NativePath()};
  {
    ToolProbe probe(5000);
    bool done = false;
    // Done is assigned before Start, so the end of the probe cannot be missed.
    probe.Done = [&] { done = true; };
    probe.Start();
    ASSERT_TRUE(testing::RunLoopUntil([&] { return done; }, 20000));
    // The version is kept as the tool printed it, line break included.
    EXPECT_EQ(probe.Results().at(ToolProbe::kCordova), "12.0.0\n");
    EXPECT_EQ(probe.Results().at(ToolProbe::kSDK), sdkFolder.NativePath());
  }
  {
    testing::ScopedEnv fail{"STANDIN_EXIT", std::string("1")};
    testing::ScopedEnv hang{"STANDIN_GRADLE_HANG", std::string("1")};
    // One tool is missing, one fails and one hangs. Each must still have an entry with empty text,
    // since at() throws for an absent key, and the hanging one must not keep Done from being
    // called.
    FolderItem(run.bin).Child("cordova").Remove();
    ToolProbe probe(300);
    bool done = false;
    probe.Done = [&] { done = true; };
    probe.Start();
    ASSERT_TRUE(testing::RunLoopUntil([&] { return done; }, 20000));
    for (const char *key : {ToolProbe::kCordova, ToolProbe::kNode, ToolProbe::kGradle})
      EXPECT_EQ(probe.Results().at(key), "") << key;
  }
}

TEST(BuildShellOutput, OnlyTheKeptEndIsDecodedAndMarkersBeforeItStillCount) {
  BuildShellOutput out;
  const std::string token = out.IssueToken();
  const std::string euro = "\xE2\x82\xAC";
  const std::string text = "\x1e" + token + ":android:0\x1e\n" + std::string(100, 'a') + euro + "z";
  // Keeping 3 bytes would start inside the euro sign: the cut moves to the next character.
  bool cut = false;
  // After the marker and its line break 104 bytes remain: 100 letters, 3 for the euro sign and
  // "z". Keeping 3 skips 101, which lands on the euro sign's second byte; the two continuation
  // bytes are passed over as well and "z" is left.
  EXPECT_EQ(out.Take(text, 3, &cut), "z");
  EXPECT_TRUE(cut);
  // Markers are picked out before the text is shortened, so one that lies in the dropped part is
  // reported all the same.
  ASSERT_EQ(out.markers.size(), 1u);
  EXPECT_EQ(out.markers[0].Status, 0);
  // Four bytes arrive and four may stay: a text that just fits is not cut.
  EXPECT_EQ(out.Take("a" + euro, 4, &cut), "a" + euro);
  EXPECT_FALSE(cut);
  // The kept end may reach back over a marker: the text on both sides of it is joined.
  const std::string second = out.IssueToken();
  // "abc" and "def" make 6 bytes, so keeping 5 drops the "a" alone; neither the marker nor its
  // line break counts towards the limit.
  EXPECT_EQ(out.Take("abc\x1e" + second + ":android:1\x1e\ndef", 5), "bcdef");
  // Take adds to the list without clearing it, so the first marker is still there and the new one
  // is at the back.
  EXPECT_EQ(out.markers.back().Status, 1);
}
