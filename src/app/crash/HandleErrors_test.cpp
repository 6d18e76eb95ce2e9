/*
 * Runs StackCleaner::HandleErrors against scripted dialog answers and a forced network state, then
 * checks what was asked, what the call returned and what lies on disk. The fixture gives each test
 * an isolated home folder and puts back the process-wide settings afterwards. A test sets the
 * network state first, because that decides between the no-network box and the report window, and
 * then supplies its answers, either queued in the order of the questions or computed by a
 * responder. The handler blocks until its dialogs are answered, so whatever must happen while they
 * are open runs inside a responder or a timer callback.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/crash/CrashDump.h"
#include "app/crash/StackCleaner.h"
#include "app/crash/winDebug.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/TextArea.h"
#include "platform/io/TextStream.h"
#include "platform/net/NetworkPresence.h"
#include "platform/sys/Runtime.h"
#include "testing/TestSupport.h"

namespace {

using platform::AskedQuestion;
using platform::ScriptedAnswers;

// HandleErrors puts the exception's type name after "Details: ", so this text fits only failures
// of the type that Failure throws.
const std::string kFirstBox =
    "An Error occured.\n\nDetails: NilObjectException\nYou will now be prompted to send the bug "
    "report to the developer.\nAfter sending, you may choose to Ignore the error and Continue, "
    "or Quit.";
// "the Bugs folder" appears only when the dump's parent equals the folder passed to HandleErrors;
// a dump in the fallback is announced by its native path instead.
const std::string kNoNetworkBox =
    "An internet connection is not available, bug reporting will be skipped. A report has been "
    "created in the Bugs folder. You may opt to send the report through the feedback feature at "
    "another time to help improve the IDE.";

// Throws and catches for real, because HandleErrors takes an exception_ptr; the pointer keeps the
// exception alive after the catch block ends.
std::exception_ptr Failure(const std::string &message) {
  try {
    throw platform::NilObjectException(message);
  } catch (...) {
    return std::current_exception();
  }
}

class HandleErrorsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    ScriptedAnswers::Reset();
    ScriptedAnswers::SetStrict(true);
    platform::FolderItem data = home.Item().Child("data");
    data.Child("localization").Child("en-us").CreateFolderRecursive();
    winDebug::SetDataFolder(data);
  }
  // These settings are static and outlive the fixture object, so a forced network state or a
  // leftover answer would otherwise reach the next test.
  void TearDown() override {
    ScriptedAnswers::Reset();
    platform::NetworkPresence::SetOverride(std::nullopt);
    winDebug::SetDataFolder({});
  }
  // A folder that was never created counts as empty, so callers can compare counts without testing
  // for existence first.
  std::vector<platform::FolderItem> Dumps(const platform::FolderItem &folder) {
    return folder.Exists() ? folder.Children() : std::vector<platform::FolderItem>{};
  }

  // Must stay declared before bugs, whose initializer calls home.Item(); members are initialized
  // in declaration order.
  testing::IsolatedHome home;
  platform::FolderItem bugs = home.Item().Child("Bugs");
};

TEST_F(HandleErrorsTest, WithoutNetworkDumpsThenAsksInOrderAndCancelGoesOn) {
  platform::NetworkPresence::SetOverride(false);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action); // first box
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action); // no-network box
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Cancel); // decision

  // before and after bracket the call, since the handler takes its own moment somewhere in
  // between.
  platform::Date before;
  EXPECT_TRUE(StackCleaner::HandleErrors(Failure("Grüße € 日本"), bugs));
  platform::Date after;

  const auto &asked = ScriptedAnswers::Asked();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].Kind, AskedQuestion::Kinds::MessageBox);
  EXPECT_EQ(asked[0].Message, kFirstBox);
  EXPECT_EQ(asked[1].Kind, AskedQuestion::Kinds::MessageBox);
  EXPECT_EQ(asked[1].Message, kNoNetworkBox);
  EXPECT_EQ(asked[2].Kind, AskedQuestion::Kinds::MessageDialog);
  EXPECT_EQ(asked[2].Message, "An error has occurred and a bug report was created. You may "
                              "choose to Cancel this warning.");
  EXPECT_EQ(asked[2].Explanation, "If you don't Cancel this warning, and choose to Quit, you "
                                  "will lose any unsaved changes!");
  EXPECT_EQ(asked[2].Buttons, (std::vector<std::string>{"Quit", "Cancel"}));

  // One dump file, named after the moment of line 1.
  auto dumps = Dumps(bugs);
  ASSERT_EQ(dumps.size(), 1u);
  // Both forms are kept: the bytes prove the code page, the decoded text serves the other
  // searches. In the byte pattern below, the "e" after \xDF is written \x65 because a plain e
  // would be read as one more hex digit of that escape.
  std::string bytes = platform::ReadTextFile(dumps[0]);
  std::string text = CrashDump::FromWindows1252(bytes);
  // rfind with position 0 can match only at the start, so 0 means "begins with".
  ASSERT_EQ(text.rfind("Date: ", 0), 0u);
  // Skips the 6 characters of "Date: " and takes the 19 of a "YYYY-MM-DD HH:MM:SS" stamp.
  auto moment = platform::Date::FromSQLDateTime(text.substr(6, 19));
  ASSERT_TRUE(moment.has_value());
  // The stamp has whole seconds only, so the lower bound is rounded down: with before at 100.7 and
  // a stamp of 100, the unrounded comparison would fail.
  EXPECT_GE(moment->SecondsFrom1970(), std::floor(before.SecondsFrom1970()));
  EXPECT_LE(moment->SecondsFrom1970(), after.SecondsFrom1970());
  EXPECT_EQ(dumps[0].Name(), CrashDump::FileName(*moment));
  // Windows-1252 on disk: what the code page has survives, the rest became "?".
  EXPECT_NE(bytes.find("\nError NilObjectException occured.\nGr\xFC\xDF\x65 \x80 ??\n\n"),
            std::string::npos);
  EXPECT_NE(text.find("\nSystem Information:\nOperating System Linux\nVersion "),
            std::string::npos);
  EXPECT_NE(text.find("\nCall Stack:\n"), std::string::npos);
  EXPECT_NE(text.find("Sub "), std::string::npos) << text; // the stack reads as declarations
  // A joining failure is appended as "\n" plus its own text, so this final newline is what leaves
  // a blank line between two reports.
  EXPECT_EQ(text.back(), '\n');
}

TEST_F(HandleErrorsTest, TheDecisionQuitsWithZeroOrGoesOn) {
  platform::NetworkPresence::SetOverride(false);
  using B = ScriptedAnswers::Buttons;
  struct Case {
    const char *folder;
    B decision;
    bool handled, quits;
  } cases[] = {{"quit", B::Action, false, true}, {"cancel", B::Cancel, true, false}};
  for (const auto &c : cases) {
    platform::FolderItem folder = home.Item().Child(c.folder);
    std::vector<size_t> dumpsWhenAsked;
    // Records how many dumps exist at each question, then answers by kind: the message dialog is
    // the quit-or-cancel decision, while the boxes before it just need their button pressed.
    ScriptedAnswers::SetResponder([&](const AskedQuestion &q) {
      dumpsWhenAsked.push_back(Dumps(folder).size());
      ScriptedAnswers::Answer a;
      a.Kind = ScriptedAnswers::Answer::Kinds::Button;
      a.Button = q.Kind == AskedQuestion::Kinds::MessageDialog ? c.decision : B::Action;
      return a;
    });
    // 9 is a marker: Quit has to replace it with 0, and Cancel has to leave it as it is.
    platform::Runtime::SetExitCode(9);
    EXPECT_EQ(StackCleaner::HandleErrors(Failure("x"), folder), c.handled) << c.folder;
    // The dump is on disk before the first box asks anything.
    EXPECT_EQ(dumpsWhenAsked, (std::vector<size_t>{1, 1, 1})) << c.folder;
    EXPECT_EQ(platform::Runtime::QuitRequested(), c.quits) << c.folder;
    if (c.quits) {
      EXPECT_EQ(platform::Runtime::ExitCode(), 0);
      // Running also uses up the pending quit, so the cancel case that follows can expect
      // QuitRequested() to be false.
      EXPECT_EQ(platform::Runtime::Run(), 0); // the pending quit ends the run at once
    } else {
      EXPECT_EQ(platform::Runtime::ExitCode(), 9) << c.folder;
    }
    // The responder refers to this pass's folder and dumpsWhenAsked, so it must not stay installed
    // once they are gone.
    ScriptedAnswers::Reset();
  }
  platform::Runtime::SetExitCode(0);
}

// HandleErrors itself does not look for a pending quit before calling CrashHost::ShowBugReport, so
// the window has to be held back behind that call. The dump and the final decision still take
// place.
TEST_F(HandleErrorsTest, AnEndingRunShowsNoReportWindow) {
  platform::NetworkPresence::SetOverride(true);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action); // first box
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Cancel); // decision
  platform::Runtime::Quit(7); // as a signal or an earlier Quit asks
  EXPECT_TRUE(StackCleaner::HandleErrors(Failure("late"), bugs));
  EXPECT_EQ(winDebug::Existing(), nullptr);
  EXPECT_EQ(platform::DesktopWindow::WindowCount(), 0u);
  EXPECT_EQ(Dumps(bugs).size(), 1u);
  // Getting 7 back shows that choosing Cancel did not disturb the quit already requested or its
  // code.
  EXPECT_EQ(platform::Runtime::Run(), 7); // takes the quit
  platform::Runtime::SetExitCode(0);
}

TEST_F(HandleErrorsTest, WithNetworkTheReportWindowHoldsTheDumpAsUtf8) {
  platform::NetworkPresence::SetOverride(true);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Cancel);
  // Filled in by the timer callback while the outer HandleErrors call is still blocked in the
  // report window.
  std::string shown;
  bool wasModal = false;
  // Once the report window runs modal, read what it holds and close it as the user would.
  auto watcher = platform::Runtime::TimeoutAdd(20, [&] {
    auto w = winDebug::Existing();
    // Returning true keeps the timer going for another look 20 ms later; the false at the end
    // stops it once the window has been dealt with.
    if (!w || !w->IsModal())
      return true;
    wasModal = true;
    // A further failure while the window is open joins the report instead of new dialogs.
    EXPECT_TRUE(StackCleaner::HandleErrors(Failure("while the window is open"), bugs));
    // Read after the nested call, so it holds both failures, and before the click, which ends the
    // modal loop the outer call is waiting in.
    shown = w->txtDebug()->Text();
    platform::testing::ClickButton(*w->cmdClose());
    return false;
  });
  EXPECT_TRUE(StackCleaner::HandleErrors(Failure("Grüße 日本"), bugs));
  // Matters when the window never became modal: the timer would still be due, and its callback
  // refers to this test's locals.
  platform::Runtime::RemoveSource(watcher);

  EXPECT_TRUE(wasModal);
  EXPECT_EQ(winDebug::Existing(), nullptr);
  const auto &asked = ScriptedAnswers::Asked();
  ASSERT_EQ(asked.size(), 2u); // no no-network box
  EXPECT_EQ(asked[0].Message, kFirstBox);
  EXPECT_EQ(asked[1].Kind, AskedQuestion::Kinds::MessageDialog);
  auto dumps = Dumps(bugs);
  ASSERT_EQ(dumps.size(), 1u);
  // The file lost only what Windows-1252 lacks; the window got the UTF-8 text.
  std::string expected = shown;
  size_t at = expected.find("日本");
  ASSERT_NE(at, std::string::npos) << shown;
  // The two characters take six bytes in UTF-8, three each, but the code page conversion yields
  // one "?" per character, so six bytes give way to two.
  expected.replace(at, std::string("日本").size(), "??");
  EXPECT_EQ(CrashDump::FromWindows1252(platform::ReadTextFile(dumps[0])), expected);
  EXPECT_NE(shown.find("Grüße 日本"), std::string::npos);
  EXPECT_LT(shown.find("Grüße 日本"), shown.find("\nwhile the window is open\n"));
  EXPECT_NE(shown.find("\nwhile the window is open\n"), std::string::npos);
}

TEST_F(HandleErrorsTest, AnUnwritableFolderStillGivesADumpAndTheDialogs) {
  platform::NetworkPresence::SetOverride(false);
  // A plain file at the folder's path makes the first write fail, which sends WriteDump to the
  // fallback.
  platform::WriteTextFile(bugs, "a file where the folder should be");
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Cancel);
  EXPECT_TRUE(StackCleaner::HandleErrors(Failure("x"), bugs));
  ASSERT_EQ(ScriptedAnswers::Asked().size(), 3u);
  // .local/state under the home is the XDG default for state files; the second half of the test
  // moves it with XDG_STATE_HOME.
  auto fallback = home.Item().Child(".local/state/zentavo-studio/Bugs");
  // The messages name the folder the report went to.
  EXPECT_EQ(ScriptedAnswers::Asked()[1].Message,
            "An internet connection is not available, bug reporting will be skipped. A report "
            "has been created in the folder " +
                fallback.NativePath() +
                ". You may opt to send the report through the feedback feature at another time "
                "to help improve the IDE.");
  EXPECT_EQ(ScriptedAnswers::Asked()[2].Message,
            "An error has occurred and a bug report was created. You may choose to Cancel this "
            "warning.");
  auto dumps = Dumps(fallback);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0].Name().rfind("dump_", 0), 0u);
  EXPECT_NE(platform::ReadTextFile(dumps[0]).find("Error NilObjectException occured.\nx\n"),
            std::string::npos);

  // With the fallback blocked too there is no dump, but the user still hears of the failure.
  platform::WriteTextFile(home.Item().Child("blocked"), "");
  // The state home is now a plain file, so no folder can be created beneath it. As bugs is still a
  // file too, both attempts in WriteDump fail and it returns an empty item.
  testing::ScopedEnv state("XDG_STATE_HOME", home.Path() + "/blocked");
  ScriptedAnswers::Reset();
  ScriptedAnswers::SetStrict(true);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Cancel);
  EXPECT_TRUE(StackCleaner::HandleErrors(Failure("y"), bugs));
  ASSERT_EQ(ScriptedAnswers::Asked().size(), 3u);
  // Still the single dump from the first half; the second failure added none.
  EXPECT_EQ(Dumps(fallback).size(), 1u);
  // Nothing claims a report that does not exist.
  EXPECT_EQ(ScriptedAnswers::Asked()[1].Message,
            "An internet connection is not available, bug reporting will be skipped. No report "
            "could be saved.");
  EXPECT_EQ(ScriptedAnswers::Asked()[2].Message,
            "An error has occurred, and no bug report could be saved. You may choose to Cancel "
            "this warning.");
}

TEST_F(HandleErrorsTest, AFailureWhileTheDialogsAreOpenJoinsTheOpenDump) {
  platform::NetworkPresence::SetOverride(false);
  bool innerResult = false;
  int responses = 0;
  // The first box is answered here; while it is "open" a second failure arrives.
  ScriptedAnswers::SetResponder([&](const AskedQuestion &q) {
    ++responses;
    // Only the first question triggers the nested call. The counter goes up before it, so a nested
    // call that did ask something would fail the count instead of recursing without end.
    if (responses == 1)
      innerResult = StackCleaner::HandleErrors(Failure("second failure"), bugs);
    ScriptedAnswers::Answer a;
    a.Kind = ScriptedAnswers::Answer::Kinds::Button;
    a.Button = q.Kind == AskedQuestion::Kinds::MessageDialog ? ScriptedAnswers::Buttons::Cancel
                                                             : ScriptedAnswers::Buttons::Action;
    return a;
  });
  EXPECT_TRUE(StackCleaner::HandleErrors(Failure("first failure"), bugs));
  // The nested call returns true at once without asking; the decision belongs to the outer
  // dialogs.
  EXPECT_TRUE(innerResult);
  EXPECT_EQ(responses, 3); // one set of dialogs only
  auto dumps = Dumps(bugs);
  // One file, because the nested call rewrites the open dump with both texts instead of creating a
  // second.
  ASSERT_EQ(dumps.size(), 1u);
  std::string text = platform::ReadTextFile(dumps[0]);
  size_t first = text.find("\nfirst failure\n");
  size_t second = text.find("\nsecond failure\n");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);

  // Once the dialogs are gone, a new failure gets dialogs of its own again.
  ScriptedAnswers::Reset();
  ScriptedAnswers::SetStrict(true);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Action);
  ScriptedAnswers::QueueButton(ScriptedAnswers::Buttons::Cancel);
  // gOpen was cleared when the first call returned, so this failure gets past the joining branch.
  EXPECT_TRUE(StackCleaner::HandleErrors(Failure("third"), bugs));
  EXPECT_EQ(ScriptedAnswers::Asked().size(), 3u);
}

} // namespace
