/*
 * Turns ISO 8601 date-time text into seconds since the Unix epoch and back, with calendar
 * arithmetic that consults no system time zone. ParseIsoTime walks a position through the text
 * with ReadDigits and ReadChar, leaves the zone to ReadZone and the date to DaysFromDate, and
 * gives nothing when a part fails. FormatIsoTime goes the other way through DateFromDays and
 * writes UTC. Both directions meet at a day count whose day 0 is 1970-01-01.
 */
#include "tracks/utc_time.h"

#include <cmath>

#include <fmt/format.h>

#include "tracks/decimal.h"

namespace sitewalk {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr int kMaxOffsetHours = 14;

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1..12, since it indexes the table; DaysFromDate tests the range before it calls.
int DaysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

// The inverse of DaysFromDate, counting in 400-year eras of 146097 days that start on March 1st so
// that the leap day falls at the end of each year.
CivilDate DateFromDays(std::int64_t days) {
  // Moves day 0 to 0000-03-01, the start of an era. 1970-01-01 becomes 719468: era 4, day 135080
  // of it, year 369, day 306 of that year, shifted month 10, so January 1st.
  days += 719468;
  // Division truncates toward zero, so a negative count is lowered first to get the floor: -1
  // gives era -1 and day 146096 of it.
  std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  std::int64_t dayOfEra = days - era * 146097;
  // Takes out the leap days passed, so that a leap day stays in its own year: day 1460 gives 1459
  // / 365 = 3, not 4.
  std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Reads exactly `count` digits at `pos`, advancing it.
std::optional<int> ReadDigits(std::string_view text, std::size_t& pos, std::size_t count) {
  // `pos` must not lie past the end, or the unsigned difference wraps. A failed read leaves `pos`
  // where it was.
  if (text.size() - pos < count) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  pos += count;
  return value;
}

bool ReadChar(std::string_view text, std::size_t& pos, char expected) {
  if (pos >= text.size() || text[pos] != expected) return false;
  ++pos;
  return true;
}

// The zone designator at `pos` to the end of the text, as seconds east of UTC.
std::optional<int> ReadZone(std::string_view text, std::size_t pos) {
  if (pos == text.size()) return 0;
  if (text.substr(pos) == "Z") return 0;
  int sign = text[pos] == '+' ? 1 : text[pos] == '-' ? -1 : 0;
  if (sign == 0) return std::nullopt;
  ++pos;
  std::optional<int> hours = ReadDigits(text, pos, 2);
  if (!hours) return std::nullopt;
  int minutes = 0;
  if (pos < text.size()) {
    // The colon is optional, so the result is ignored: "+05:30" and "+0530" both give 19800.
    ReadChar(text, pos, ':');
    std::optional<int> readMinutes = ReadDigits(text, pos, 2);
    if (!readMinutes || pos != text.size()) return std::nullopt;
    minutes = *readMinutes;
  }
  if (*hours > kMaxOffsetHours || minutes > 59) return std::nullopt;
  return sign * (*hours * 3600 + minutes * 60);
}

}  // namespace

std::optional<std::int64_t> DaysFromDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  // January and February count as months 10 and 11 of the year before, which puts the leap day
  // last.
  std::int64_t y = year - (month <= 2 ? 1 : 0);
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yearOfEra = y - era * 400;
  std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

std::optional<double> ParseIsoTime(std::string_view text) {
  std::size_t pos = 0;
  std::optional<int> year = ReadDigits(text, pos, 4);
  if (!year || !ReadChar(text, pos, '-')) return std::nullopt;
  std::optional<int> month = ReadDigits(text, pos, 2);
  if (!month || !ReadChar(text, pos, '-')) return std::nullopt;
  std::optional<int> day = ReadDigits(text, pos, 2);
  if (!day || !ReadChar(text, pos, 'T')) return std::nullopt;
  std::optional<int> hour = ReadDigits(text, pos, 2);
  if (!hour || !ReadChar(text, pos, ':')) return std::nullopt;
  std::optional<int> minute = ReadDigits(text, pos, 2);
  if (!minute || !ReadChar(text, pos, ':')) return std::nullopt;

  std::size_t secondsStart = pos;
  // Only checks for two digits; the value is read below together with its fraction.
  if (!ReadDigits(text, pos, 2)) return std::nullopt;
  if (ReadChar(text, pos, '.')) {
    std::size_t fractionStart = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    if (pos == fractionStart) return std::nullopt;
  }
  std::optional<double> second =
      ReadTrackUnsignedDecimal(text.substr(secondsStart, pos - secondsStart));
  std::optional<int> zone = ReadZone(text, pos);
  std::optional<std::int64_t> days = DaysFromDate(*year, *month, *day);
  if (!second || !zone || !days || *hour > 23 || *minute > 59 || *second >= 61) {
    return std::nullopt;
  }
  // Local time runs ahead of UTC by the zone, hence the minus: 01:00:00+01:00 on 1970-01-01 gives
  // 0.
  return static_cast<double>(*days * kSecondsPerDay + *hour * 3600 + *minute * 60 - *zone) +
         *second;
}

std::string FormatIsoTime(double seconds) {
  constexpr double kMaxFormattable = 1e15;
  // Written as a negation so that NaN lands here too. Below the limit, the milliseconds stay under
  // 1e18 and fit 64 bits.
  if (!(std::fabs(seconds) < kMaxFormattable)) return fmt::format("{} s", seconds);
  // Rounds before splitting, so that a carry reaches every field: 59.9996 becomes 60000 ms and
  // prints as 00:01:00.
  auto millis = static_cast<std::int64_t>(std::llround(seconds * 1000));
  // Floors for times before 1970: -1 ms is day -1 with 86399999 ms, printed as
  // 1969-12-31T23:59:59.999Z.
  std::int64_t days =
      (millis >= 0 ? millis : millis - (kSecondsPerDay * 1000 - 1)) / (kSecondsPerDay * 1000);
  std::int64_t millisOfDay = millis - days * kSecondsPerDay * 1000;
  CivilDate date = DateFromDays(days);
  std::int64_t secondOfDay = millisOfDay / 1000;
  std::string text =
      fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", date.year, date.month, date.day,
                  secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
  if (millisOfDay % 1000 != 0) text += fmt::format(".{:03}", millisOfDay % 1000);
  return text + "Z";
}

}  // namespace sitewalk
