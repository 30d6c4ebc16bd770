/*
 * Pins down how long pauses in a recording are cut: a gap above the limit shrinks to the limit,
 * later points move up by the time removed, and a single warning sums it all up. Each test builds
 * a track from bare times, shortens its gaps in place, then reads back the times and the warnings.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tracks/track.h"

namespace sitewalk {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

Track TimedTrack(const std::vector<std::optional<double>>& times) {
  Track track;
  track.source = "days.gpx";
  int line = 10;
  for (const std::optional<double>& time : times) {
    TrackPoint point;
    point.latitude = 44.5;
    point.longitude = 11.285;
    point.time = time;
    point.line = line++;
    track.points.push_back(point);
  }
  return track;
}

std::vector<std::optional<double>> Times(const Track& track) {
  std::vector<std::optional<double>> times;
  for (const TrackPoint& point : track.points) times.push_back(point.time);
  return times;
}

// 2024-05-04T08:00:00Z in Unix seconds. Whole and half seconds added to it are exact in a double,
// so the tests can compare for equality.
constexpr double kStart = 1714809600;

TEST(TimeGapsTest, ShortensEachLongGapAndShiftsEverythingAfterIt) {
  // Two recording days and a damaged timestamp years ahead.
  Track track = TimedTrack({kStart, kStart + 5, kStart + 86400, kStart + 86410,
                            kStart + 86410 + 600, kStart + 86410 + 600 + 1e9});
  // The gaps are 5, 86395, 10, 600 and 1e9 s. The second and last exceed 600, losing 85795 +
  // 999999400 = 1000085195 s; the gap of exactly 600 s stays.
  ShortenTimeGaps(track);
  EXPECT_THAT(Times(track), ElementsAre(kStart, kStart + 5, kStart + 605, kStart + 615,
                                        kStart + 1215, kStart + 1815));
  EXPECT_THAT(track.warnings,
              ElementsAre("days.gpx: warning: 2 time gaps longer than 600 s shortened to 600 s "
                          "each, the first before line 12; 1000085195 s of recorded time not "
                          "replayed"));
}

TEST(TimeGapsTest, NamesTheOnlyGapAndHonoursTheLimitGiven) {
  Track track = TimedTrack({kStart, kStart + 30, kStart + 31.5});
  // Gaps of 30 and 1.5 s lose 29.5 and 1 s, hence the 30.5 s in the warning.
  ShortenTimeGaps(track, 0.5);
  EXPECT_THAT(Times(track), ElementsAre(kStart, kStart + 0.5, kStart + 1));
  EXPECT_THAT(track.warnings,
              ElementsAre("days.gpx: warning: 2 time gaps longer than 0.5 s shortened to 0.5 s "
                          "each, the first before line 11; 30.5 s of recorded time not replayed"));

  Track single = TimedTrack({kStart, kStart + 3600});
  ShortenTimeGaps(single);
  EXPECT_THAT(single.warnings,
              ElementsAre("days.gpx: warning: 1 time gap longer than 600 s shortened to 600 s, "
                          "before line 11; 3000 s of recorded time not replayed"));
}

TEST(TimeGapsTest, LeavesShortGapsUntimedTracksAndNanLimitsAlone) {
  std::vector<std::optional<double>> times = {kStart, kStart + 600, kStart + 1200};
  Track regular = TimedTrack(times);
  // Both gaps equal the default limit, and only a longer gap is cut.
  ShortenTimeGaps(regular);
  EXPECT_THAT(Times(regular), ElementsAreArray(times));
  EXPECT_THAT(regular.warnings, IsEmpty());

  Track untimed = TimedTrack({std::nullopt, std::nullopt});
  ShortenTimeGaps(untimed, 0);
  EXPECT_THAT(untimed.warnings, IsEmpty());

  Track nanLimit = TimedTrack({kStart, kStart + 1e6});
  // A NaN limit must leave even a gap of 1e6 s untouched and not spread into the times.
  ShortenTimeGaps(nanLimit, std::numeric_limits<double>::quiet_NaN());
  EXPECT_THAT(Times(nanLimit), ElementsAre(kStart, kStart + 1e6));
}

TEST(TimeGapsTest, ANegativeLimitCountsAsZero) {
  Track track = TimedTrack({kStart, kStart + 10, kStart + 10, kStart + 25});
  // Taken literally, -5 would make time run backwards; as zero it puts all four points at the same
  // instant.
  ShortenTimeGaps(track, -5);
  EXPECT_THAT(Times(track), ElementsAre(kStart, kStart, kStart, kStart));
  ASSERT_EQ(track.warnings.size(), 1u);
}

}  // namespace
}  // namespace sitewalk
