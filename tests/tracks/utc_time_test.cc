/*
 * Covers the conversions between ISO 8601 text, Unix seconds and day numbers. A table gives
 * accepted and refused spellings, fixed dates check the calendar arithmetic, and a round trip ties
 * the formatter to the parser.
 */
#include "tracks/utc_time.h"

#include <optional>

#include <gtest/gtest.h>

namespace sitewalk {
namespace {

constexpr double kMay4th2024 = 1714780800;  // 2024-05-04T00:00:00Z

// An empty `seconds` means that the text must be refused.
struct TimeCase {
  const char* text;
  std::optional<double> seconds;
};

// An offset is subtracted to reach UTC: 23:00 at -09 on 3 May is 08:00 on 4 May. Without a zone
// the time counts as UTC. Second 60 is accepted for leap seconds and equals the next midnight,
// while 61 is refused.
constexpr TimeCase kTimeCases[] = {
    {"2024-05-04T08:00:00Z", kMay4th2024 + 8 * 3600},
    {"2024-05-04T08:00:07.25Z", kMay4th2024 + 8 * 3600 + 7.25},
    {"2024-05-04T10:00:00+02:00", kMay4th2024 + 8 * 3600},
    {"2024-05-04T10:00:00+0200", kMay4th2024 + 8 * 3600},
    {"2024-05-03T23:00:00-09", kMay4th2024 + 8 * 3600},
    {"2024-05-04T08:00:00", kMay4th2024 + 8 * 3600},
    {"1970-01-01T00:00:00Z", 0},
    {"1969-12-31T23:59:59Z", -1},
    {"2024-02-29T00:00:00Z", 1709164800},
    {"2016-12-31T23:59:60Z", 1483228800},
    {"2023-02-29T00:00:00Z", std::nullopt},
    {"2024-13-01T00:00:00Z", std::nullopt},
    {"2024-04-31T00:00:00Z", std::nullopt},
    {"2024-05-04T24:00:00Z", std::nullopt},
    {"2024-05-04T08:60:00Z", std::nullopt},
    {"2024-05-04T08:00:61Z", std::nullopt},
    {"2024-05-04 08:00:00Z", std::nullopt},
    {"2024-05-04T08:00Z", std::nullopt},
    {"2024-05-04T08:00:00.Z", std::nullopt},
    {"2024-05-04T08:00:00ZZ", std::nullopt},
    {"2024-05-04T08:00:00+15:00", std::nullopt},
    {"2024-05-04T08:00:00+02:0", std::nullopt},
    {"2024-5-4T08:00:00Z", std::nullopt},
    {"2024-05-04", std::nullopt},
    {"", std::nullopt},
};

TEST(UtcTimeTest, ReadsIsoTimesStrictly) {
  for (const TimeCase& row : kTimeCases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ParseIsoTime(row.text), row.seconds);
  }
}

TEST(UtcTimeTest, CountsDaysAcrossCenturies) {
  EXPECT_EQ(DaysFromDate(1970, 1, 1), 0);
  EXPECT_EQ(DaysFromDate(2000, 3, 1), 11017);
  EXPECT_EQ(DaysFromDate(1900, 2, 29), std::nullopt);
  EXPECT_EQ(DaysFromDate(2000, 2, 29), 11016);
  // The Gregorian calendar repeats every 146097 days, or 400 years: 2000-01-01 is day 10957, and
  // 10957 - 146097 = -135140.
  EXPECT_EQ(DaysFromDate(1600, 1, 1), -135140);
}

TEST(UtcTimeTest, FormatsWhatItReads) {
  // Fractions come back as three digits and whole seconds with none, so these texts must already
  // be in that form.
  constexpr const char* kTexts[] = {"2024-05-04T08:00:00Z", "2024-02-29T23:59:59.500Z",
                                    "1969-12-31T23:59:59Z", "1970-01-01T00:00:00.001Z",
                                    "2100-03-01T12:00:00Z"};
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    std::optional<double> seconds = ParseIsoTime(text);
    ASSERT_TRUE(seconds);
    EXPECT_EQ(FormatIsoTime(*seconds), text);
  }
}

}  // namespace
}  // namespace sitewalk
