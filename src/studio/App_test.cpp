/*
 * Exercises the application object with GoogleTest: the command-line switch, the crash dialog,
 * recursive folder removal, the opening event and the desktop entry for a URI scheme. The opening
 * tests lay out a seed and perhaps a data folder on disk, register an application through the
 * fixture, fire Event_Opening and then compare the paths it set with what is on disk. StubbornApp
 * overrides the removal of single entries to produce failures on demand. The registered
 * application, the exception handler and the scripted answers are shared by the whole process, so
 * tests that set them clear them again before the next one runs.
 */
#include "app/App.h"

#include <gtest/gtest.h>

#include <set>

#include "app/Pictures.h"
#include "chrome/UniversalAppTray.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/TrayItem.h"
#include "platform/io/TextStream.h"
#include "platform/net/NetworkPresence.h"
#include "platform/sys/Runtime.h"
#include "platform/sys/Shell.h"
#include "studio/Startup.h"
#include "testing/TestSupport.h"

using platform::FolderItem;

namespace {

void WriteText(const FolderItem &f, const std::string &text) {
  platform::WriteTextFile(f, text);
}
std::string ReadText(const FolderItem &f) {
  return platform::ReadTextFile(f);
}

// A seed (or copy) of the data folder with a version stamp and a marker file.
FolderItem MakeFramework(const FolderItem &at, int stamp, const std::string &marker) {
  // Parents are made here too, so a caller can pass a path of which nothing exists yet; the plain
  // CreateFolder below relies on it.
  at.CreateFolderRecursive();
  WriteText(at.Child("framework.version"), std::to_string(stamp) + "\n");
  at.Child("localization").CreateFolder();
  WriteText(at.Child("localization").Child("languages.txt"), "English|en-us");
  // Seed and copy get different marker texts, so reading this file later tells which of the two
  // ended up in place.
  WriteText(at.Child("marker.txt"), marker);
  return at;
}

// Lists direct children only. Returning a set makes comparisons independent of the order in which
// the file system lists entries.
std::set<std::string> Names(const FolderItem &folder) {
  std::set<std::string> names;
  for (const auto &child : folder.Children())
    names.insert(child.Name());
  return names;
}

// The line is cut at "--" and a piece is cut at "=". So "mode=tuvel=more" still has the value
// "tuvel", while "--mode=tuvel --other" yields the piece "mode=tuvel " whose value ends in a blank
// and does not match. With "-mode=tuvel" there is no "--", so the program path becomes part of the
// key and the key is no longer "mode".
TEST(AppCommandLine, MaintenanceSwitch) {
  struct Case {
    const char *line;
    bool debug;
  } cases[] = {
      {"/usr/bin/zentavo-studio --mode=tuvel", true},
      {"/usr/bin/zentavo-studio --MODE=TUVEL", true},
      {"/usr/bin/zentavo-studio --mode=tuvel=more", true},
      {"/usr/bin/zentavo-studio --mode=tuvel --other", false}, // the piece ends with a blank
      {"/usr/bin/zentavo-studio --other --mode=tuvel", true},
      {"/usr/bin/zentavo-studio -mode=tuvel", false},
      {"/usr/bin/zentavo-studio --mode=other", false},
      {"/usr/bin/zentavo-studio --key=tuvel", false},
      {"/usr/bin/zentavo-studio --mode", false},
      {"/usr/bin/zentavo-studio --mode= tuvel", false},
      {"mode=tuvel", true}, // no "--": the whole line is one piece
      {"", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(App::CommandLineSetsDebug(c.line, "tuvel"), c.debug) << c.line;
  // Letter case is ignored for a value other than the default as well.
  EXPECT_TRUE(App::CommandLineSetsDebug("x --mode=Secret", "secret"));
}

TEST(AppObject, DefaultsVersionDateAndEvents) {
  // The word class is needed because a function App() exists too and hides the type name; a bare
  // App in an expression means that function.
  class App app;
  EXPECT_EQ(app.Language(), "en-us");
  EXPECT_FALSE(app.DebugApplication());
  EXPECT_FALSE(app.QuitApp());
  EXPECT_TRUE(app.FrameworkPath().IsEmpty());
  EXPECT_EQ(App::MaintenanceValue(FolderItem()), "tuvel");

  for (const char *tz : {"UTC", "Pacific/Auckland", "America/Los_Angeles"}) {
    testing::ScopedEnv zone("TZ", tz);
    // The C library may keep using the zone it read earlier, so it has to read the changed TZ
    // before the date is built.
    tzset();
    platform::Date a = app.BuildDate(), b = app.BuildDate();
    // The build date is the same wall-clock reading in the three zones, so it must not be
    // converted from a moment in time to local time.
    EXPECT_EQ(a.SQLDateTime(), "2023-03-16 16:42:46") << tz;
    EXPECT_EQ(a, b);
    a.SetYear(1999); // each call hands out its own date
    EXPECT_EQ(app.BuildDate().Year(), 2023);
  }
  // The loop's TZ override has gone out of scope by now; reading TZ again keeps the last zone from
  // leaking into later tests.
  tzset();

  EXPECT_TRUE(app.IsEventImplemented("Opening"));
  // Event names are matched without regard to letter case.
  EXPECT_TRUE(app.IsEventImplemented("unhandledexception"));
  EXPECT_TRUE(app.IsEventImplemented("Closing"));
  EXPECT_FALSE(app.IsEventImplemented("Activate"));
}

// Walks the accessor through its three states: nothing registered, an object of another
// application type, and a proper App. The first two throw different exceptions, so a caller can
// tell them apart.
TEST(AppAccessor, NeedsARegisteredApp) {
  // Registration outlives a single test, so the empty state is set explicitly instead of being
  // assumed.
  DesktopApplication::Register(nullptr);
  EXPECT_THROW(App(), platform::NilObjectException);
  class Other : public DesktopApplication {};
  DesktopApplication::Register(std::make_shared<Other>());
  EXPECT_THROW(App(), platform::TypeMismatchException);
  auto app = std::make_shared<class App>();
  DesktopApplication::Register(app);
  EXPECT_EQ(&App(), app.get());
  DesktopApplication::Register(nullptr);
}

// A failure nobody caught, answered in the crash handler's decision dialog, as the runtime meets
// it: Quit ends the run cleanly with exit code 0, Cancel goes on, anything else is unhandled.
TEST(AppUnhandledException, TheDecisionSetsTheEndOfTheRun) {
  testing::InitRuntimeOnce();
  testing::IsolatedHome home;
  testing::ScopedEnv bugs("ZENTAVO_BUGS_FOLDER", home.Path() + "/Bugs");
  platform::NetworkPresence::SetOverride(false);
  auto app = std::make_shared<class App>();
  Startup::WireApplication(*app);
  DesktopApplication::Register(app);
  // The handler holds its own shared pointer to the application, which keeps the object alive
  // until the handler is replaced.
  platform::Runtime::SetUnhandledExceptionHandler(
      [app](std::exception_ptr e) { return app->Event_UnhandledException(e); });

  using B = platform::ScriptedAnswers::Buttons;
  struct Case {
    B decision;
    bool handled, quits;
    int exitCode;
  } cases[] = {
      {B::Action, true, true, 0}, {B::Cancel, true, false, 0}, {B::Alternate, false, true, 1}};
  for (const auto &c : cases) {
    platform::ScriptedAnswers::Reset();
    // Strict mode goes on after Reset and before the answers are queued, afresh for each case.
    platform::ScriptedAnswers::SetStrict(true);
    platform::ScriptedAnswers::QueueButton(B::Action); // "An Error occured."
    platform::ScriptedAnswers::QueueButton(B::Action); // no network, no report
    // Answers are used up in the order queued, so the decision under test has to come third, after
    // the error message and the notice about the missing network.
    platform::ScriptedAnswers::QueueButton(c.decision);
    // The exit code belongs to the process, so it starts from 0 for each case and a code left by
    // an earlier run cannot pass for this one's result.
    platform::Runtime::SetExitCode(0);
    bool handled = platform::Runtime::HandleUnhandledException(
        std::make_exception_ptr(platform::NilObjectException("nothing there")));
    SCOPED_TRACE(static_cast<int>(c.decision));
    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(platform::Runtime::QuitRequested(), c.quits);
    EXPECT_EQ(platform::Runtime::ExitCode(), c.exitCode);
    // Nothing left over proves that all three dialogs really were shown.
    EXPECT_EQ(platform::ScriptedAnswers::PendingCount(), 0u);
    // A quit made outside the loop is taken by the next Run, which returns at once.
    if (platform::Runtime::QuitRequested()) {
      // This also uses up the quit request. Otherwise the Cancel case, which follows the quitting
      // one, would still find it set and fail.
      EXPECT_EQ(platform::Runtime::Run(), c.exitCode);
    }
  }
  // Drops the handler's hold on the application; the registration is cleared below for the same
  // reason.
  platform::Runtime::SetUnhandledExceptionHandler(nullptr);
  platform::ScriptedAnswers::Reset();
  platform::NetworkPresence::SetOverride(std::nullopt);
  DesktopApplication::Register(nullptr);
}

// An App whose removals fail for chosen names, as a file the user may not delete would.
class StubbornApp : public App {
public:
  // Holds bare names, so an entry matches at whatever depth it lies in the tree.
  std::set<std::string> stuck;
  std::vector<std::string> removed;

protected:
  // A stuck entry is left on disk and reported with 13, the code that the tests expect
  // DeleteEntireFolder to pass on. Other entries go through the real removal.
  int64_t RemoveEntry(const FolderItem &item) override {
    if (stuck.count(item.Name()))
      return 13;
    removed.push_back(item.Name());
    return App::RemoveEntry(item);
  }
};

TEST(DeleteEntireFolder, RemovesEverythingButNeverThroughALink) {
  testing::TempFolder dir;
  StubbornApp app;
  // An empty item and a path that does not exist count as success: there is nothing to remove, so
  // the result is 0.
  EXPECT_EQ(app.DeleteEntireFolder(FolderItem(), true), 0);
  EXPECT_EQ(app.DeleteEntireFolder(dir.Child("missing"), true), 0);

  FolderItem empty = dir.Child("empty");
  empty.CreateFolder();
  EXPECT_EQ(app.DeleteEntireFolder(empty, false), 0);
  EXPECT_FALSE(empty.Exists());

  // Outside data that links inside the doomed tree point at.
  FolderItem outside = dir.Child("outside");
  outside.CreateFolder();
  WriteText(outside.Child("precious.txt"), "keep");
  FolderItem tree = dir.Child("tree");
  tree.Child("sub").Child("deeper").CreateFolderRecursive();
  WriteText(tree.Child("a.txt"), "a");
  WriteText(tree.Child("sub").Child("b.txt"), "b");
  // One link points to a folder and the other, deeper down, to a file. Following either would
  // destroy the outside data. ASSERT stops the test if a link cannot be made, since the checks
  // below would then prove nothing.
  ASSERT_EQ(
      symlink(outside.NativePath().c_str(), tree.Child("link-to-folder").NativePath().c_str()), 0);
  ASSERT_EQ(symlink(outside.Child("precious.txt").NativePath().c_str(),
                    tree.Child("sub").Child("link-to-file").NativePath().c_str()),
            0);
  EXPECT_EQ(app.DeleteEntireFolder(tree, true), 0);
  EXPECT_FALSE(tree.Exists());
  // Reading the text back catches a file that was emptied as well as one that was deleted.
  EXPECT_EQ(ReadText(outside.Child("precious.txt")), "keep");

  // The folder handed in may itself be a link: only the link goes.
  FolderItem topLink = dir.Child("top-link");
  ASSERT_EQ(symlink(outside.NativePath().c_str(), topLink.NativePath().c_str()), 0);
  EXPECT_EQ(app.DeleteEntireFolder(topLink, true), 0);
  EXPECT_FALSE(topLink.Exists());
  EXPECT_EQ(ReadText(outside.Child("precious.txt")), "keep");
}

// The second argument decides what follows a failure: false stops at once, true carries on with
// the rest and still returns the error at the end.
TEST(DeleteEntireFolder, FirstFailureStopsOrIsRememberedByKeepGoing) {
  testing::TempFolder dir;
  // Both halves get the same tree under different names, so what the first leaves behind cannot
  // affect the second.
  auto build = [&](const std::string &name) {
    FolderItem f = dir.Child(name);
    f.Child("sub").CreateFolderRecursive();
    WriteText(f.Child("1.txt"), "");
    WriteText(f.Child("2-stuck.txt"), "");
    WriteText(f.Child("3.txt"), "");
    WriteText(f.Child("sub").Child("4.txt"), "");
    return f;
  };
  {
    StubbornApp app;
    app.stuck = {"2-stuck.txt"};
    FolderItem f = build("stop");
    EXPECT_EQ(app.DeleteEntireFolder(f, false), 13);
    // 1.txt was removed before the failure at 2-stuck.txt; 3.txt and sub were still to come. This
    // pins the order as well: files by name, then subfolders.
    EXPECT_EQ(Names(f), (std::set<std::string>{"2-stuck.txt", "3.txt", "sub"}));
    EXPECT_TRUE(f.Child("sub").Child("4.txt").Exists());
  }
  {
    StubbornApp app;
    app.stuck = {"2-stuck.txt", "4.txt"};
    FolderItem f = build("go-on");
    // Two entries fail here, one at the top and one in sub. A later success, such as 3.txt, must
    // not reset the result to 0.
    EXPECT_EQ(app.DeleteEntireFolder(f, true), 13);
    // Everything removable went; the folders that still hold something stay.
    EXPECT_EQ(Names(f), (std::set<std::string>{"2-stuck.txt", "sub"}));
    EXPECT_EQ(Names(f.Child("sub")), (std::set<std::string>{"4.txt"}));
  }
}

// The opening event against a private documents folder and seed.
class OpeningTest : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture for each test, so folders are not shared between tests.
  // Members are initialised in the order declared, so dir must stay above the paths derived from
  // it, and documents above copy.
  testing::IsolatedHome home;
  testing::TempFolder dir;
  FolderItem documents = dir.Child("Documents");
  // Only a path at this point. A test that does not call MakeFramework on it runs without a seed.
  FolderItem seed = dir.Child("seed").Child("zentavo-framework");
  FolderItem copy = documents.Child("zentavo-framework");

  void SetUp() override { testing::InitRuntimeOnce(); }
  // Runs even when an ASSERT ends the test early, so the next test does not meet a stale
  // application.
  void TearDown() override { DesktopApplication::Register(nullptr); }

  // The opening event reaches the application object through App() (the tray icon), so the
  // object under test is the registered one.
  template <class T = class App> std::shared_ptr<T> Make() {
    auto app = std::make_shared<T>();
    Startup::WireApplication(*app);
    DesktopApplication::Register(app);
    // Both folders must be set before Event_Opening, which works on them. The event is left to the
    // test, so that it can adjust the object first.
    app->SetSeedFolder(seed);
    app->SetDocumentsFolder(documents);
    return app;
  }
};

TEST_F(OpeningTest, FirstRunCopiesTheSeedAndSetsEveryFolder) {
  MakeFramework(seed, 3, "seed");
  auto made = Make();
  class App &app = *made;
  app.SetCommandLine("/opt/zs/zentavo-studio --mode=TUVEL");
  app.Event_Opening();
  EXPECT_TRUE(app.DebugApplication());
  EXPECT_EQ(ReadText(copy.Child("marker.txt")), "seed");
  EXPECT_TRUE(seed.Child("marker.txt").Exists()); // copied, never moved
  // The lock file remains beside the copy, while no .new or .old folder from the swap may be left
  // over.
  EXPECT_EQ(Names(documents),
            (std::set<std::string>{".zentavo-framework.lock", "zentavo-framework"}));

  EXPECT_EQ(app.FrameworkPath(), copy);
  EXPECT_EQ(app.BasePath(), copy);
  EXPECT_EQ(app.AppServerPath(), copy.Child("appserver"));
  EXPECT_EQ(app.HTDocs(), copy.Child("htdocs"));
  // Of the folders checked here, htdocs is the one the opening event creates; those in the table
  // below only get their paths set.
  EXPECT_TRUE(copy.Child("htdocs").IsFolder());
  struct {
    const FolderItem &property;
    const char *name;
  } folders[] = {
      {app.LibrariesPath(), "libraries"}, {app.ControlPath(), "controls"}, {app.CSSPath(), "css"},
      {app.ViewTypes(), "viewtypes"},     {app.ClipsPath(), "clips"},      {app.AppDocs(), "docs"},
      {app.TemplatePath(), "templates"}};
  for (const auto &f : folders) {
    EXPECT_EQ(f.property, copy.Child(f.name)) << f.name;
    EXPECT_FALSE(f.property.Exists()) << f.name << " must not be created";
  }
  // Opening prepares the server object but does not start it. ASSERT guards the dereferences that
  // follow.
  ASSERT_TRUE(app.Server());
  EXPECT_EQ(app.Server()->Mode(), platform::ExecuteMode::Interactive);
  EXPECT_EQ(app.Server()->Timeout(), -1);
  EXPECT_FALSE(app.Server()->IsRunning());

  // The tray icon comes and goes with the opening and closing events.
  ASSERT_TRUE(UniversalAppTray::Tray);
  EXPECT_EQ(UniversalAppTray::Tray->Tooltip(), "Zentavo Studio");
  EXPECT_EQ(UniversalAppTray::Tray->Icon(), slogo128());
  // Without this, the comparison above would also hold if both pictures were null.
  EXPECT_TRUE(slogo128());
  ASSERT_EQ(app.TrayItems().size(), 1u);
  EXPECT_TRUE(UniversalAppTray::Tray->Visible());
  app.Event_Closing();
  EXPECT_TRUE(app.TrayItems().empty());
  EXPECT_FALSE(UniversalAppTray::Tray->Visible());
  EXPECT_TRUE(UniversalAppTray::Tray); // the module keeps its item
  app.Event_Closing();                 // a second removal changes nothing
  EXPECT_TRUE(app.TrayItems().empty());
}

TEST_F(OpeningTest, TheMaintenanceValueIsASettingOfTheDataFolder) {
  MakeFramework(seed, 1, "seed");
  struct Case {
    const char *setting; // nullptr: no settings file
    const char *commandLine;
    bool debug;
  } cases[] = {{nullptr, "zs --mode=tuvel", true},   {nullptr, "zs --mode=TUVEL", true},
               {nullptr, "zs --mode=tuvel ", false}, // the blank stays part of the value
               {"other", "zs --mode=other", true},   {"OTHER", "zs --mode=other", true},
               {"other", "zs --mode=tuvel", false},  {"", "zs --mode=tuvel", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.setting ? c.setting : "(none)") + " / " + c.commandLine);
    // A fresh documents folder per row keeps one row's settings file from deciding the next row.
    testing::TempFolder local;
    FolderItem docs = local.Child("Documents");
    if (c.setting) {
      // The settings must be on disk before Event_Opening reads them. With "other" in the file,
      // "--mode=other" switches debugging on and "--mode=tuvel" no longer does, so the setting
      // replaces the built-in value and does not add to it.
      docs.Child("zentavo-framework").CreateFolderRecursive();
      WriteText(docs.Child("zentavo-framework").Child("Studio.ini"),
                std::string("[Studio]\nMaintenanceValue=") + c.setting + "\n");
    }
    auto made = Make();
    // Replaces the fixture's folder that Make has just set.
    made->SetDocumentsFolder(docs);
    made->SetCommandLine(c.commandLine);
    made->Event_Opening();
    EXPECT_EQ(made->DebugApplication(), c.debug);
    DesktopApplication::Register(nullptr);
  }
}

TEST_F(OpeningTest, NoSeedLeavesTheCopyAloneAndStillCreatesHtdocs) {
  MakeFramework(copy, 1, "user");
  auto made = Make();
  class App &app = *made;
  app.Event_Opening(); // the seed folder does not exist
  EXPECT_EQ(ReadText(copy.Child("marker.txt")), "user");
  EXPECT_TRUE(copy.Child("htdocs").IsFolder());
  EXPECT_EQ(app.FrameworkPath(), copy);
}

TEST_F(OpeningTest, NeitherSeedNorCopyIsAClearError) {
  auto made = Make();
  class App &app = *made;
  // The documents folder itself exists, so the error can only come from the missing data folder
  // inside it.
  documents.CreateFolder();
  try {
    app.Event_Opening();
    FAIL() << "expected an IOException";
  } catch (const platform::IOException &e) {
    EXPECT_NE(e.Message().find("htdocs"), std::string::npos) << e.Message();
  }
  // A failed opening must not leave a path behind that looks usable.
  EXPECT_TRUE(app.FrameworkPath().IsEmpty());
}

TEST_F(OpeningTest, ACopyThatIsALinkIsUsedAndNeverReplaced) {
  // The stamps differ, 7 in the seed and 1 in the copy, so the copy cannot have been kept merely
  // because the versions match.
  MakeFramework(seed, 7, "seed");
  FolderItem elsewhere = MakeFramework(dir.Child("elsewhere").Child("zf"), 1, "user");
  documents.CreateFolder();
  ASSERT_EQ(symlink(elsewhere.NativePath().c_str(), copy.NativePath().c_str()), 0);
  auto made = Make();
  class App &app = *made;
  app.Event_Opening();
  EXPECT_TRUE(copy.IsAlias());
  EXPECT_EQ(ReadText(elsewhere.Child("marker.txt")), "user");
  EXPECT_EQ(ReadText(elsewhere.Child("localization").Child("languages.txt")), "English|en-us");
  EXPECT_EQ(app.FrameworkPath(), copy);
  EXPECT_TRUE(elsewhere.Child("htdocs").IsFolder()); // made through the link, as a look-up does
}

TEST_F(OpeningTest, DocumentsThatCannotBeMadeGiveAClearErrorAndLoseNothing) {
  MakeFramework(seed, 2, "seed");
  WriteText(dir.Child("plain-file"), "not a folder");
  auto made = Make();
  class App &app = *made;
  // A folder cannot be made below a plain file, whoever runs the test; a denied permission would
  // not stop a privileged user.
  app.SetDocumentsFolder(dir.Child("plain-file").Child("Documents"));
  try {
    app.Event_Opening();
    FAIL() << "expected an IOException";
  } catch (const platform::IOException &e) {
    EXPECT_NE(e.Message().find("data folder"), std::string::npos) << e.Message();
  }
  EXPECT_TRUE(app.FrameworkPath().IsEmpty());
  EXPECT_EQ(ReadText(dir.Child("plain-file")), "not a folder");
  EXPECT_TRUE(seed.Child("marker.txt").Exists());
}

TEST_F(OpeningTest, AnInterruptedSwapIsRepairedOnTheNextStart) {
  MakeFramework(seed, 2, "seed");
  // The previous run renamed the copy away and stopped before the new one was in place.
  MakeFramework(documents.Child("zentavo-framework.old"), 2, "user");
  // The .new folder may be half written, so the repair has to put .old back and not finish the
  // swap with .new. The marker "user" below proves which one was taken. All stamps are 2, so the
  // restored copy is not out of date against the seed.
  MakeFramework(documents.Child("zentavo-framework.new"), 2, "partial");
  Make()->Event_Opening();
  EXPECT_EQ(ReadText(copy.Child("marker.txt")), "user");
  EXPECT_FALSE(documents.Child("zentavo-framework.old").Exists());
}

} // namespace

namespace {

TEST(RegisterURI, WritesOneDesktopEntryForAValidScheme) {
  testing::IsolatedHome home;
  class App app;
  FolderItem apps = home.Item().Child(".local/share/applications");
  // The scheme becomes part of a file name, so one with path characters is refused, as is an empty
  // one. The check below shows that not even the applications folder is made for them.
  app.RegisterURI("../evil", "x");
  app.RegisterURI("", "x");
  EXPECT_FALSE(apps.Exists());

  // The line break must turn into a blank, because in a desktop entry it would end the Name line
  // and start another.
  app.RegisterURI("zentavo", "Zentavo\nProject");
  FolderItem entry = apps.Child("zentavo-studio-zentavo.desktop");
  ASSERT_TRUE(entry.Exists());
  EXPECT_EQ(app.reg(), entry);
  std::string text = ReadText(entry);
  EXPECT_NE(text.find("Name=URL:Zentavo Project\n"), std::string::npos) << text;
  EXPECT_NE(text.find("MimeType=x-scheme-handler/zentavo;\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Exec=\"" + app.ExecutableFile().NativePath() + "\" %u\n"), std::string::npos)
      << text;
  // Registered already: nothing is written again.
  app.RegisterURI("zentavo", "Another");
  // The name "Another" does not appear: an entry whose Exec line already names this program is
  // left as it is, even if the description differs.
  EXPECT_EQ(ReadText(entry), text);
  // An entry that names the program where it used to be is rewritten.
  WriteText(entry, "[Desktop Entry]\nType=Application\nName=URL:Old\nExec=\"/old/place\" %u\n");
  app.RegisterURI("zentavo", "Zentavo");
  EXPECT_NE(ReadText(entry).find("Exec=\"" + app.ExecutableFile().NativePath() + "\" %u\n"),
            std::string::npos);

  // Every character of the path stays part of the path.
  struct Case {
    // Two layers of escaping apply. Quoting puts a backslash before a dollar sign, backquote,
    // double quote or backslash; then each backslash is doubled for the file. So a dollar sign
    // ends up with two backslashes before it, and a single backslash becomes four. A percent sign
    // is doubled, since it would otherwise begin a field code such as %u. A path with a line break
    // cannot be written, which gives an empty result.
    const char *path, *argument;
  } cases[] = {{"/opt/zs/studio", "\"/opt/zs/studio\""},
               {"/opt/100%/zs", "\"/opt/100%%/zs\""},
               {"/opt/$HOME/`x`/\"q\"", "\"/opt/\\\\$HOME/\\\\`x\\\\`/\\\\\"q\\\\\"\""},
               {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
               {"/opt/two\nlines", ""}};
  for (const auto &c : cases)
    EXPECT_EQ(App::DesktopEntryArgument(c.path), c.argument) << c.path;
}

} // namespace
