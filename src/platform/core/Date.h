#pragma once
// A moment in time, shown in the local time zone (whatever TZ says at call time).
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Date {
public:
  Date(); // now
  // Local time; out-of-range parts normalise (month 13 is January of the next year).
  Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static Date Now() { return Date(); }
  static Date FromSecondsFrom1970(double seconds);
  // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" (also with "T"), local time.
  static std::optional<Date> FromSQLDateTime(std::string_view text);

  int Year() const;
  int Month() const; // 1..12
  int Day() const;   // 1..31
  int Hour() const;  // 0..23
  int Minute() const;
  int Second() const;
  int DayOfWeek() const; // 1 = Sunday .. 7 = Saturday
  int DayOfYear() const; // 1..366
  void SetYear(int v);
  void SetMonth(int v);
  void SetDay(int v);
  void SetHour(int v);
  void SetMinute(int v);
  void SetSecond(int v);

  double SecondsFrom1970() const { return seconds_; }
  void SetSecondsFrom1970(double s) { seconds_ = s; }
  double GMTOffset() const; // hours east of UTC at this moment

  std::string SQLDate() const;     // "YYYY-MM-DD"
  std::string SQLDateTime() const; // "YYYY-MM-DD HH:MM:SS"
  std::string SQLTime() const;     // "HH:MM:SS"

  friend bool operator==(const Date &a, const Date &b) { return a.seconds_ == b.seconds_; }
  friend std::partial_ordering operator<=>(const Date &a, const Date &b) {
    return a.seconds_ <=> b.seconds_;
  }

private:
  struct Parts {
    int year, month, day, hour, minute, second;
  };
  Parts Local() const;
  void SetLocal(const Parts &p);
  double seconds_ = 0;
};

} // namespace platform
