#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sitewalk {

// Days since 1970-01-01 of a proleptic Gregorian date, or nothing when the date does not exist
// (month 1..12, day within the month, leap years counted).
std::optional<std::int64_t> DaysFromDate(int year, int month, int day);

// Reads an ISO 8601 / XML Schema date-time "YYYY-MM-DDThh:mm:ss[.fff][Z|+hh:mm|-hh:mm|+hhmm]" into
// seconds since the Unix epoch; no zone means UTC. Seconds up to 60 (a leap second). Nothing for
// anything else, the whole text being read.
std::optional<double> ParseIsoTime(std::string_view text);

// Seconds since the Unix epoch as "YYYY-MM-DDThh:mm:ssZ", with milliseconds when not whole.
std::string FormatIsoTime(double seconds);

}  // namespace sitewalk
