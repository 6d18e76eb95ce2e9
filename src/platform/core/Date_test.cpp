/*
 * Checks Date in a fixed zone, Europe/Berlin, so that the expected values don't depend on the
 * machine. The fixture sets TZ before a test and puts the former state back after it, unset
 * included. The tests cover local parts, normalising, comparing and the SQL text forms.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/Date.h"

using namespace platform;

class DateTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Copied into a string, because the pointer from getenv may not survive the setenv that
    // follows.
    if (const char *tz = std::getenv("TZ"))
      old_ = tz, hadTz_ = true;
    setenv("TZ", "Europe/Berlin", 1);
  }
  void TearDown() override {
    if (hadTz_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
  }
  std::string old_;
  bool hadTz_ = false;
};

TEST_F(DateTest, ComponentsInLocalTime) {
  const Date d(2024, 7, 15, 13, 45, 30); // summer time, UTC+2
  // 13:45:30 at UTC+2 is 11:45:30 UTC, which this count stands for.
  EXPECT_DOUBLE_EQ(d.SecondsFrom1970(), 1721043930.0);
  EXPECT_EQ(d.Year(), 2024);
  EXPECT_EQ(d.Month(), 7);
  EXPECT_EQ(d.Day(), 15);
  EXPECT_EQ(d.Hour(), 13);
  EXPECT_EQ(d.Minute(), 45);
  EXPECT_EQ(d.Second(), 30);
  EXPECT_EQ(d.DayOfWeek(), 2); // Monday
  EXPECT_DOUBLE_EQ(d.GMTOffset(), 2.0);
  EXPECT_EQ(d.SQLDate(), "2024-07-15");
  EXPECT_EQ(d.SQLDateTime(), "2024-07-15 13:45:30");
  EXPECT_DOUBLE_EQ(Date(2024, 1, 15).GMTOffset(), 1.0);
  setenv("TZ", "UTC", 1); // a change of zone is seen at once
  // The same moment, now read in UTC: 13 less the two hours of summer time.
  EXPECT_EQ(d.Hour(), 11);
}

TEST_F(DateTest, NormalisesAndCompares) {
  Date d(2023, 12, 31, 23, 59, 59);
  d.SetSecond(60);
  EXPECT_EQ(d.SQLDateTime(), "2024-01-01 00:00:00");
  // Month 14 of 2024 is February 2025.
  d.SetMonth(14);
  EXPECT_EQ(d.SQLDate(), "2025-02-01");
  EXPECT_LT(Date(2020, 1, 1), Date(2020, 1, 2));
  EXPECT_EQ(Date(2020, 1, 1), Date::FromSecondsFrom1970(Date(2020, 1, 1).SecondsFrom1970()));
  const Date now;
  EXPECT_GE(now.Year(), 2024);
}

TEST_F(DateTest, ParsesSQLForms) {
  auto a = Date::FromSQLDateTime("2022-03-04 05:06:07");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->SQLDateTime(), "2022-03-04 05:06:07");
  auto b = Date::FromSQLDateTime("2022-03-04");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->SQLDateTime(), "2022-03-04 00:00:00");
  EXPECT_TRUE(Date::FromSQLDateTime("2022-03-04T05:06:07"));
  EXPECT_FALSE(Date::FromSQLDateTime("yesterday"));
  // Month 13 is refused in this text form, although the constructor would normalise it.
  EXPECT_FALSE(Date::FromSQLDateTime("2022-13-04 05:06:07"));
}
