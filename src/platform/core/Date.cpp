/*
 * Keeps a moment as seconds since 1970 and works out calendar parts from it on demand. Reading
 * goes through LocalTm and localtime_r; writing goes through SetLocal and mktime, which also
 * normalises parts out of range. Nothing is cached, so the same moment reads differently once TZ
 * changes. The setters join both ways: they split the moment, replace one part and put it together
 * again.
 */
#include "platform/core/Date.h"
#include "platform/core/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {
// TZ may change while the program runs (tests set it); tzset makes localtime_r see it.
std::tm LocalTm(double seconds) {
  tzset();
  // Rounds down, not towards zero: -0.5 belongs to second -1, the last one of 1969, where a plain
  // cast would give 0.
  const auto t = static_cast<std::time_t>(std::floor(seconds));
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}
} // namespace

Date::Date() {
  seconds_ = WallClockSeconds();
}

Date::Date(int year, int month, int day, int hour, int minute, int second) {
  SetLocal({year, month, day, hour, minute, second});
}

Date Date::FromSecondsFrom1970(double seconds) {
  Date d;
  d.seconds_ = seconds;
  return d;
}

std::optional<Date> Date::FromSQLDateTime(std::string_view text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  const std::string t(text);
  char sep = 0;
  // The count of fields read tells the two forms apart: a bare date stops after 3, a full one
  // gives 7 with the separator caught by %c.
  int n = std::sscanf(t.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &sep, &h, &mi, &s);
  if (n == 3 && t.size() == 10)
    return Date(y, mo, d);
  // Second 60 is let through, as in a leap second; mktime carries it into the next minute.
  if (n == 7 && (sep == ' ' || sep == 'T') && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h < 24 &&
      mi < 60 && s < 61)
    return Date(y, mo, d, h, mi, s);
  return std::nullopt;
}

Date::Parts Date::Local() const {
  const std::tm tm = LocalTm(seconds_);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void Date::SetLocal(const Parts &p) {
  tzset();
  // The parts hold whole seconds only, so the fraction is put aside and added back; otherwise
  // setting the hour would lose it. A newly constructed date starts from 0 and has none.
  const double fraction = seconds_ - std::floor(seconds_);
  std::tm tm{};
  tm.tm_year = p.year - 1900;
  tm.tm_mon = p.month - 1;
  tm.tm_mday = p.day;
  tm.tm_hour = p.hour;
  tm.tm_min = p.minute;
  tm.tm_sec = p.second;
  // Minus one lets mktime find out whether summer time holds at that local time; a fixed 0 would
  // shift summer dates by an hour.
  tm.tm_isdst = -1;
  seconds_ = static_cast<double>(std::mktime(&tm)) + fraction;
}

int Date::Year() const {
  return Local().year;
}
int Date::Month() const {
  return Local().month;
}
int Date::Day() const {
  return Local().day;
}
int Date::Hour() const {
  return Local().hour;
}
int Date::Minute() const {
  return Local().minute;
}
int Date::Second() const {
  return Local().second;
}
int Date::DayOfWeek() const {
  return LocalTm(seconds_).tm_wday + 1;
}
int Date::DayOfYear() const {
  return LocalTm(seconds_).tm_yday + 1;
}

// The other parts stay as they were before normalising, so the order of several setters matters:
// SetMonth(2) on 31 January 2023 gives 3 March.
void Date::SetYear(int v) {
  Parts p = Local();
  p.year = v;
  SetLocal(p);
}
void Date::SetMonth(int v) {
  Parts p = Local();
  p.month = v;
  SetLocal(p);
}
void Date::SetDay(int v) {
  Parts p = Local();
  p.day = v;
  SetLocal(p);
}
void Date::SetHour(int v) {
  Parts p = Local();
  p.hour = v;
  SetLocal(p);
}
void Date::SetMinute(int v) {
  Parts p = Local();
  p.minute = v;
  SetLocal(p);
}
void Date::SetSecond(int v) {
  Parts p = Local();
  p.second = v;
  SetLocal(p);
}

double Date::GMTOffset() const {
  // The offset is that of this moment, summer time included: 7200 seconds give 2.0, and a
  // half-hour zone gives a fraction such as 5.5.
  return LocalTm(seconds_).tm_gmtoff / 3600.0;
}

std::string Date::SQLDate() const {
  const Parts p = Local();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
  return buf;
}

std::string Date::SQLDateTime() const {
  const Parts p = Local();
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return buf;
}

std::string Date::SQLTime() const {
  const Parts p = Local();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
  return buf;
}

} // namespace platform
