/*
 * Checks the bug-report mail from its parts up to the finished message; no test sends it. The body
 * test feeds the output of SystemInfo into Body, the settings test rewrites one INI file and loads
 * it again, and the message test reads back the fields of the built message. Whole strings are
 * compared because the mix of line feeds and carriage returns is part of the format.
 */
#include "app/crash/BugReport.h"

#include <gtest/gtest.h>

#include "platform/io/TextStream.h"
#include "platform/net/SMTPSocket.h"
#include "testing/TestSupport.h"

namespace {

const std::string kSep(50, '-');

TEST(BugReportTest, BodyMixesOneLineFeedWithCarriageReturns) {
  CrashDump::VersionData v{1, 4, 0, platform::Date(2023, 3, 16, 16, 42, 46)};
  std::string info = BugReport::SystemInfo(platform::Date(2024, 7, 5, 8, 9, 10), v);
  EXPECT_EQ(info, "Date: 2024-07-05 08:09:10\rSystem Information:\rOperating System Linux\r"
                  "Version 1.4.0\r");
  EXPECT_EQ(BugReport::Body("it broke\nhere", info),
            "it broke\nhere\n" + kSep + "\r" + info + "\r" + kSep);
  // Empty text still leaves the line feed in front, and Body adds its own CR after the one that
  // already ends the information, hence two.
  EXPECT_EQ(BugReport::Body("", "I\r"), "\n" + kSep + "\rI\r\r" + kSep);
}

TEST(BugReportTest, SettingsComeFromTheFileWithNothingBuiltIn) {
  testing::TempFolder tmp;
  auto file = tmp.Child("BugReport.ini");
  EXPECT_FALSE(BugReport::LoadSettings(file).IsComplete()); // no file at all
  EXPECT_EQ(BugReport::LoadSettings(file).port, 26);

  // Section and key names match in any letter case, blanks around a value are dropped, and only
  // the first equals sign splits the line, so the password keeps its own.
  platform::WriteTextFile(file, "[bugreport]\n bugreportserver = mail.example.test \n"
                                "BugReportMailbox=bugs@example.test\nBugReportPassword=p=w d\n"
                                "[Other]\nBugReportPort=99\n");
  auto s = BugReport::LoadSettings(file);
  EXPECT_TRUE(s.IsComplete());
  EXPECT_EQ(s.server, "mail.example.test");
  EXPECT_EQ(s.mailbox, "bugs@example.test");
  EXPECT_EQ(s.password, "p=w d");
  EXPECT_EQ(s.port, 26); // the port of another section is not ours
  EXPECT_TRUE(s.requireStartTLS);

  platform::WriteTextFile(file, "[BugReport]\nBugReportServer=h\nBugReportPort=2525\n"
                                "BugReportRequireStartTLS=False\nBugReportMailbox=m@x.test\n");
  s = BugReport::LoadSettings(file);
  EXPECT_FALSE(s.IsComplete()); // no password
  EXPECT_EQ(s.port, 2525);
  EXPECT_FALSE(s.requireStartTLS);

  // A port that is not a number falls back to the default.
  platform::WriteTextFile(file, "[BugReport]\nBugReportPort=http\n");
  EXPECT_EQ(BugReport::LoadSettings(file).port, 26);
}

TEST(BugReportTest, MessageGoesFromTheMailboxToItself) {
  BugReport::Settings s;
  s.mailbox = "bugs@example.test";
  auto m = BugReport::MakeMessage(s, "body");
  EXPECT_EQ(m->FromAddress(), "bugs@example.test");
  EXPECT_EQ(m->Recipients(), std::vector<std::string>{"bugs@example.test"});
  EXPECT_EQ(m->Subject(), "[[Bug Report]] - ");
  EXPECT_EQ(m->BodyPlainText(), "body");
  ASSERT_EQ(m->Headers().size(), 1u);
  EXPECT_EQ(m->Headers()[0].first, "X-Mailer");
  EXPECT_EQ(m->Headers()[0].second, "Zentavo Debug Mailer");
}

} // namespace
