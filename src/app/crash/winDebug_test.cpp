/*
 * Drives the real window with synthetic clicks and keys, using a data folder under the fixture's
 * own home and a mail sink on the local machine. The fixture points the window at that folder
 * before each test, then closes the window and removes the override afterwards. A test that needs
 * working settings writes them before it opens the window, because opening decides whether Submit
 * is enabled. Deliveries and closing finish in the event loop, so the tests run it until the
 * status text or the window's state shows the outcome.
 */
#include "app/crash/winDebug.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/App.h"
#include "localization/KQLocalization.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/Label.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/ScriptedAnswers.h"
#include "platform/gui/SyntheticInput.h"
#include "platform/gui/TextArea.h"
#include "platform/io/TextStream.h"
#include "platform/net/SMTPTestSink.h"
#include "testing/TestSupport.h"

namespace {

using platform::ScriptedAnswers;

class WinDebugTest : public ::testing::Test {
protected:
  void SetUp() override {
    ::testing::InitRuntimeOnce();
    ScriptedAnswers::Reset();
    ScriptedAnswers::SetStrict(true);
    // "en-us" is also the language Event_Opening() falls back to without an application object.
    data.Child("localization").Child("en-us").CreateFolderRecursive();
    winDebug::SetDataFolder(data);
  }
  void TearDown() override {
    // A failed assertion can leave the window open. Without this, the next test's Instance() would
    // return that window with its old text and settings.
    if (auto w = winDebug::Existing())
      w->Close();
    // An empty item removes the override, so DataFolder() goes back to the application.
    winDebug::SetDataFolder({});
    ScriptedAnswers::Reset();
    // Runs what is still pending now rather than in the middle of the next test.
    platform::testing::ProcessEvents();
  }
  // Writes a complete set of settings, enough to enable Submit. The one mailbox is login name,
  // sender and recipient. Call it before Instance(); an open window reads the file again only on a
  // submit.
  void WriteSettings(int port, const std::string &password, bool requireTLS = false) {
    platform::WriteTextFile(
        data.Child("BugReport.ini"),
        "[BugReport]\nBugReportServer=127.0.0.1\nBugReportPort=" + std::to_string(port) +
            "\nBugReportMailbox=bugs@example.test\nBugReportPassword=" + password +
            "\nBugReportRequireStartTLS=" + (requireTLS ? "True" : "False") + "\n");
  }
  std::string Status(winDebug &w) { return w.lblStatus()->Text(); }
  // Dark pixels in what the control shows now: drawn text.
  static int InkIn(platform::DesktopUIControl &c) {
    auto pic = platform::testing::RenderControl(c);
    int ink = 0;
    for (int y = 0; y < pic->Height(); ++y)
      for (int x = 0; x < pic->Width(); ++x) {
        auto p = pic->PixelAt(x, y);
        // Alpha counts transparency here, so 0 is opaque. The colour sum must be below 330, an
        // average of 110 per channel: black (0) counts, a middle grey of 128 (384) does not, and
        // neither do pale edges of smoothed letters.
        if (p.Alpha < 128 && p.Red + p.Green + p.Blue < 3 * 110) // opaque and dark
          ++ink;
      }
    return ink;
  }

  // The order matters, since data is built from home. GoogleTest makes a new fixture object, and
  // so a new home, for each test.
  testing::IsolatedHome home;
  platform::FolderItem data = home.Item().Child("data");
};

TEST_F(WinDebugTest, OpensWithItsLayoutAndTexts) {
  auto w = winDebug::Instance();
  EXPECT_EQ(winDebug::Instance(), w); // one instance while open
  EXPECT_TRUE(w->IsOpen());
  EXPECT_EQ(w->Title(), "Bug Reporting & Feature Requests");
  EXPECT_EQ(w->Width(), 630);
  EXPECT_EQ(w->Height(), 450);
  EXPECT_FALSE(w->Resizeable());
  EXPECT_EQ(w->Type(), platform::DesktopWindow::Types::Sheet);
  EXPECT_TRUE(w->Visible()); // shown from its creation on
  EXPECT_TRUE(w->HasCloseButton());
  EXPECT_FALSE(w->HasMinimizeButton());
  EXPECT_FALSE(w->HasMaximizeButton());
  EXPECT_FALSE(w->HasFullScreenButton());
  EXPECT_FALSE(w->FullScreen());
  EXPECT_EQ(w->Placement(), platform::DesktopWindow::Placements::ParentWindowScreen);
  EXPECT_FALSE(w->HasBackgroundColor());
  // No parent window: centred on the main screen, where the window system reports it.
  auto screen = platform::DesktopWindow::MainScreenArea();
  // On a 1920 by 1080 screen starting at 0, 0 this gives (1920 - 630) / 2 = 645 and (1080 - 450) /
  // 2 = 315.
  int wantX = screen.Left + (screen.Width - 630) / 2,
      wantY = screen.Top + (screen.Height - 450) / 2;
  // The window system places the window in its own time, so the position is read only after the
  // layout has settled.
  ASSERT_TRUE(platform::testing::WaitForLayout(*w, 630, 450));
  EXPECT_EQ(w->Left(), wantX);
  EXPECT_EQ(w->Top(), wantY);

  // Repeats the arguments of place() in winDebug.cpp, locks in the order left, top, right, bottom.
  // A control that is moved there must be changed here too; lblStatus has no row.
  struct Row {
    platform::DesktopUIControl *control;
    const char *name;
    platform::Rect bounds;
    bool l, t, r, b;
    int tabIndex;
  } rows[] = {
      {w->cBG().get(), "cBG", {0, 117, 630, 333}, true, false, true, true, 2},
      {w->txtDebug().get(), "txtDebug", {20, 149, 590, 292}, true, true, true, true, 1},
      {w->Label1().get(), "Label1", {20, 125, 476, 20}, true, true, false, false, 2},
      {w->Canvas1().get(), "Canvas1", {0, 0, 630, 116}, true, true, true, true, 3},
      {w->Label2().get(), "Label2", {6, 20, 443, 88}, true, true, true, true, 2},
      {w->cmdClose().get(), "cmdClose", {538, 18, 80, 30}, false, true, true, false, 3},
      {w->cmdSubmit().get(), "cmdSubmit", {451, 18, 80, 30}, false, true, true, false, 4},
  };
  for (const auto &row : rows) {
    // Stops the test before a missing control is dereferenced below.
    ASSERT_NE(row.control, nullptr) << row.name;
    EXPECT_EQ(row.control->Name(), row.name);
    EXPECT_EQ(row.control->Bounds(), row.bounds) << row.name;
    EXPECT_EQ(row.control->LockLeft(), row.l) << row.name;
    EXPECT_EQ(row.control->LockTop(), row.t) << row.name;
    EXPECT_EQ(row.control->LockRight(), row.r) << row.name;
    EXPECT_EQ(row.control->LockBottom(), row.b) << row.name;
    EXPECT_EQ(row.control->TabIndex(), row.tabIndex) << row.name;
  }
  EXPECT_FALSE(w->cBG()->AllowFocus());
  EXPECT_FALSE(w->Canvas1()->AllowFocus());
  EXPECT_FALSE(w->Label1()->Multiline());
  EXPECT_FALSE(w->Label1()->Selectable());
  EXPECT_FALSE(w->Label2()->Selectable());
  EXPECT_EQ(w->Label1()->TextAlignment(), platform::TextAlignments::Left);
  EXPECT_EQ(w->Label2()->TextAlignment(), platform::TextAlignments::Center);
  EXPECT_EQ(w->Label1()->FontName(), "System");
  EXPECT_EQ(w->Label2()->FontName(), "System");
  EXPECT_EQ(w->txtDebug()->FontName(), "System");
  EXPECT_TRUE(w->txtDebug()->Multiline());
  EXPECT_EQ(w->Label1()->Text(), "Please enter bug report or feature request below.");
  EXPECT_EQ(w->Label2()->Text(),
            "If this dialog was invoked due to an error, you may choose to cancel the next "
            "warning message and continue using the application. Otherwise, any unsaved changes "
            "will be lost. Thank you for submitting this report.");
  EXPECT_TRUE(w->Label2()->Multiline());
  EXPECT_EQ(w->Label2()->FontSize(), 12);
  EXPECT_EQ(w->cmdClose()->Caption(), "Close");
  EXPECT_TRUE(w->cmdClose()->Cancel());
  EXPECT_FALSE(w->cmdClose()->Default());
  EXPECT_EQ(w->cmdSubmit()->Caption(), "Submit");
  EXPECT_FALSE(w->cmdSubmit()->Default());
  EXPECT_FALSE(w->cmdSubmit()->Cancel());
  EXPECT_EQ(w->txtDebug()->Text(), "");
  EXPECT_FALSE(w->txtDebug()->ReadOnly());
  auto &area = *w->txtDebug();
  EXPECT_TRUE(area.AllowStyledText());
  EXPECT_TRUE(area.AllowSpellChecking());
  EXPECT_TRUE(area.HideSelection());
  EXPECT_EQ(area.MaximumCharactersAllowed(), 0);
  EXPECT_EQ(area.TextColor(), platform::Color(0, 0, 0));
  EXPECT_EQ(area.BackgroundColor(), platform::Color(255, 255, 255));
  // Sixty letters give well over 50 dark pixels yet stay near the top, so the pixel sampled 20
  // from the lower right corner shows bare background.
  area.SetText(std::string(60, 'x') + "\n");
  EXPECT_GT(InkIn(area), 50) << "black text";
  auto pic = platform::testing::RenderControl(area);
  EXPECT_EQ(pic->PixelAt(pic->Width() - 20, pic->Height() - 20), platform::Color(255, 255, 255))
      << "on white";
  area.SetText("");
  EXPECT_TRUE(w->KQLocalize != nullptr);
}

TEST_F(WinDebugTest, TextsAreWrittenOnceUnderItsKeyAndAppliedOnLaterOpenings) {
  auto w = winDebug::Instance();
  ASSERT_TRUE(w->KQLocalize != nullptr);
  platform::FolderItem controls = w->KQLocalize->ControlsFile();
  // Searching backwards from position 0 can only match at the start, so this checks that the name
  // begins with "debug".
  EXPECT_EQ(controls.Name().rfind("debug", 0), 0u) << controls.Name();
  ASSERT_TRUE(controls.Exists());
  std::string text = platform::ReadTextFile(controls);
  EXPECT_NE(text.find("Please enter bug report or feature request below."), std::string::npos)
      << text;
  // The status is the window's own word on the settings, never a text to translate.
  EXPECT_EQ(text.find(winDebug::NotSetUpText()), std::string::npos);
  // The texts are applied while a window opens, so this one has to be closed before the edited
  // file can take effect.
  w->Close();

  size_t at = text.find("\"Close\"");
  ASSERT_NE(at, std::string::npos) << text;
  // Seven characters: the five letters of Close and both quotes, which the replacement brings
  // again.
  text.replace(at, 7, "\"Schließen\"");
  platform::WriteTextFile(controls, text);
  // w still holds the closed window, but Existing() does not count it, so a second one is built
  // and reads the edited file.
  auto again = winDebug::Instance();
  EXPECT_EQ(again->cmdClose()->Caption(), "Schließen");
  EXPECT_EQ(again->lblStatus()->Text(), winDebug::NotSetUpText());
}

TEST_F(WinDebugTest, WithoutSettingsItSaysReportingIsNotSetUp) {
  auto w = winDebug::Instance();
  EXPECT_EQ(Status(*w), winDebug::NotSetUpText());
  EXPECT_FALSE(w->cmdSubmit()->Enabled());
  w->txtDebug()->SetText("my note");
  // Called directly because the disabled button cannot be clicked.
  w->SubmitReport(); // nothing to send to: nothing happens, nothing is lost
  EXPECT_TRUE(w->IsOpen());
  EXPECT_EQ(w->txtDebug()->Text(), "my note");
  EXPECT_TRUE(ScriptedAnswers::Asked().empty());
}

TEST_F(WinDebugTest, SubmitSendsTheReportAndThenCloses) {
  // The studio's version data, as start-up sets it.
  auto app = std::make_shared<class App>();
  // The body expected below says "Version 1.4.0", so the bug version of 3 does not show up in the
  // report.
  app->SetMajorVersion(1);
  app->SetMinorVersion(4);
  app->SetBugVersion(3);
  app->SetNonReleaseVersion(0);
  DesktopApplication::Register(app);
  testing::SMTPTestSink sink("bugs@example.test", "pw");
  // Written before the window opens; otherwise Submit would start disabled and the click would
  // send nothing.
  WriteSettings(sink.Port(), "pw");
  auto w = winDebug::Instance();
  EXPECT_TRUE(w->cmdSubmit()->Enabled());
  EXPECT_EQ(Status(*w), "");
  platform::testing::TypeText(*w->txtDebug(), "It broke.");
  ASSERT_EQ(w->txtDebug()->Text(), "It broke.");
  // Holds the delivery back so that the sending state can be observed. Without it the mail might
  // be through before the checks below run.
  sink.Hold();
  platform::testing::ClickButton(*w->cmdSubmit());
  EXPECT_EQ(Status(*w), winDebug::SendingText());
  EXPECT_FALSE(w->cmdSubmit()->Enabled()); // no second delivery while one is under way
  testing::RunLoopFor(100);
  EXPECT_EQ(Status(*w), winDebug::SendingText());
  sink.Release();

  // The sent notice stays for 1.5 seconds before the window closes, long enough for the loop to
  // see it. The shared pointer w keeps the label readable even after that.
  ASSERT_TRUE(testing::RunLoopUntil([&] { return Status(*w) == winDebug::SentText(); }, 60000))
      << Status(*w);
  auto mails = sink.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].Header("Subject"), "[[Bug Report]] - ");
  EXPECT_EQ(mails[0].Header("X-Mailer"), "Zentavo Debug Mailer");
  EXPECT_EQ(mails[0].mailFrom, "bugs@example.test");
  EXPECT_EQ(mails[0].recipients, std::vector<std::string>{"bugs@example.test"});
  EXPECT_EQ(mails[0].authPassword, "pw");
  std::string body = mails[0].DecodedBody();
  const std::string sep(50, '-');
  // The typed text ends with a line feed, while the lines of the system block are parted by
  // carriage returns; the comparison is exact, so both must stay as they are.
  const std::string head = "It broke.\n" + sep + "\rDate: ";
  ASSERT_EQ(body.rfind(head, 0), 0u) << body;
  // An SQL date and time has 19 characters: 10 for the date, 1 space and 8 for the time.
  auto sent = platform::Date::FromSQLDateTime(body.substr(head.size(), 19));
  ASSERT_TRUE(sent.has_value()) << body;
  // The date is cut from the mail and put into the expected text, so that everything else can be
  // compared exactly. The date itself is checked on its own, with 120 seconds of leeway.
  EXPECT_EQ(body, "It broke.\n" + sep + "\rDate: " + body.substr(head.size(), 19) +
                      "\rSystem Information:\rOperating System Linux\rVersion 1.4.0\r\r" + sep);
  EXPECT_LE(std::abs(sent->SecondsFrom1970() - platform::Date().SecondsFrom1970()), 120);

  ASSERT_TRUE(testing::RunLoopUntil([&] { return !w->IsOpen(); }, 20000));
  // w still keeps the object alive, so this shows that Existing() goes by whether the window is
  // open.
  EXPECT_EQ(winDebug::Existing(), nullptr);
  auto again = winDebug::Instance(); // a new window, with an empty text area
  EXPECT_NE(again, w);
  EXPECT_EQ(again->txtDebug()->Text(), "");
}

TEST_F(WinDebugTest, AFailedDeliveryShowsTheErrorAndKeepsTheText) {
  // The distinctive passwords cannot turn up by chance in an error text, which the search for them
  // below relies on.
  testing::SMTPTestSink sink("bugs@example.test", "Right-Pw-7");
  auto [refusingFd, refusingPort] = testing::SMTPTestSink::RefusingPort();
  // The first case reaches the sink with a password it does not accept; the second gets no
  // connection at all. The "#" keeps the codes apart: "#7 error" is not found inside "#67 error".
  struct Case {
    const char *what;
    int port;
    const char *password;
    const char *code;
  } cases[] = {
      {"refused login", sink.Port(), "Wrong-Pw-3", "#67 error"},
      {"unreachable host", refusingPort, "Right-Pw-7", "#7 error"},
  };
  for (const auto &c : cases) {
    WriteSettings(c.port, c.password);
    auto w = winDebug::Instance();
    ASSERT_TRUE(platform::testing::WaitForLayout(*w, 630, 450));
    // An empty label to begin with proves that the ink counted at the end of the round comes from
    // the error.
    EXPECT_EQ(InkIn(*w->lblStatus()), 0) << c.what; // nothing to say yet
    w->txtDebug()->SetText(std::string("typed for ") + c.what);
    platform::testing::ClickButton(*w->cmdSubmit());
    // Waits for the fixed words of FailedText(), which are the same for both codes; the code
    // itself is checked next.
    ASSERT_TRUE(testing::RunLoopUntil(
        [&] { return Status(*w).find("could not be sent") != std::string::npos; }, 60000))
        << c.what << ": " << Status(*w);
    EXPECT_NE(Status(*w).find(c.code), std::string::npos) << Status(*w);
    EXPECT_TRUE(w->IsOpen()) << c.what;
    EXPECT_EQ(w->txtDebug()->Text(), std::string("typed for ") + c.what);
    EXPECT_TRUE(w->cmdSubmit()->Enabled()) << c.what; // may be tried again
    // The tooltip is searched too, as it carries the whole reason even where the label has no room
    // for it.
    for (const std::string &shown : {Status(*w), w->lblStatus()->Tooltip()})
      EXPECT_EQ(shown.find(c.password), std::string::npos) << shown; // the password never shows
    // Gives the label a chance to repaint before its pixels are counted.
    platform::testing::ProcessEvents();
    EXPECT_GT(InkIn(*w->lblStatus()), 20) << c.what; // the error is on screen
    // The next round needs a new window, which reads that round's settings and starts with an
    // empty status.
    w->Close();
  }
  EXPECT_TRUE(sink.Mails().empty());
  ::close(refusingFd);
}

TEST_F(WinDebugTest, EscapePressesCloseAndReturnPressesNothing) {
  auto w = winDebug::Instance();
  w->txtDebug()->SetText("kept until closed");
  // Return comes first because Escape closes the window.
  platform::testing::PressKeyInWindow(*w, "Return");
  platform::testing::ProcessEvents();
  EXPECT_TRUE(w->IsOpen());
  EXPECT_TRUE(w->txtDebug()->HasFocus()); // the report takes the typing
  // Reaches cmdClose through its Cancel flag, whichever control has the focus; here it is the text
  // area.
  platform::testing::PressKeyInWindow(*w, "Escape");
  ASSERT_TRUE(testing::RunLoopUntil([&] { return !w->IsOpen(); }));
  EXPECT_EQ(winDebug::Existing(), nullptr);
}

TEST_F(WinDebugTest, TabMovesTheFocusOutOfTheReportInsteadOfTypingATab) {
  // Nothing is submitted, so port 25 is not contacted. The settings only have to be complete: with
  // Submit disabled, Shift+Tab would go to Close and the second case would fail.
  WriteSettings(25, "pw"); // a Submit button that can take the focus
  auto w = winDebug::Instance();
  w->txtDebug()->SetText("note");
  struct Case {
    const char *modifiers;
    platform::PushButton *focused;
  } cases[] = {{"", w->cmdClose().get()}, {"shift", w->cmdSubmit().get()}};
  for (const auto &c : cases) {
    // Each round starts from the report, since the Tab of the round before moved the focus to a
    // button.
    w->txtDebug()->SetFocus();
    ASSERT_TRUE(w->txtDebug()->HasFocus());
    platform::testing::PressKeyInWindow(*w, "Tab", c.modifiers);
    platform::testing::ProcessEvents();
    // Unchanged text shows that the key was used up by the handler and not also typed.
    EXPECT_EQ(w->txtDebug()->Text(), "note") << c.modifiers;
    EXPECT_FALSE(w->txtDebug()->HasFocus()) << c.modifiers;
    EXPECT_TRUE(c.focused->HasFocus()) << c.modifiers;
  }
}

} // namespace
