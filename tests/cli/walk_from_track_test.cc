/*
 * Checks that TakeWalkFromTrack makes the same walk as WalkFromTrack while using up the track's
 * points. Each case fills a track, computes the expected walk with the call that leaves it intact,
 * then takes the walk from the same track and compares both the true path and the fixes.
 */
#include "visit/walk_from_track.h"

#include <gtest/gtest.h>

#include <deque>

namespace sitewalk {
namespace {

TrackPoint Fix(double latitude, double longitude, std::optional<double> time) {
  TrackPoint point;
  point.latitude = latitude;
  point.longitude = longitude;
  point.time = time;
  return point;
}

// Values are compared exactly, so a difference in the last bit fails. The size check leaves this
// helper on failure, which keeps the loop from indexing past a shorter path.
void ExpectSamePoints(const WalkPath& actual, const WalkPath& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].time, expected[i].time);
    EXPECT_EQ(actual[i].timestamp, expected[i].timestamp);
    EXPECT_EQ(actual[i].latitude, expected[i].latitude);
    EXPECT_EQ(actual[i].longitude, expected[i].longitude);
    EXPECT_EQ(actual[i].altitude, expected[i].altitude);
    EXPECT_EQ(actual[i].horizontalAccuracy, expected[i].horizontalAccuracy);
    EXPECT_EQ(actual[i].verticalAccuracy, expected[i].verticalAccuracy);
  }
}

TEST(TakeWalkFromTrack, MakesTheSameWalkAndLeavesTheTrackWithoutPoints) {
  TrackPoint recorded = Fix(44.5001, 11.2801, 1779000002.5);
  recorded.elevation = 95.4;
  recorded.hdop = 1.2;
  recorded.verticalAccuracy = 6.5;
  const struct {
    const char* name;
    std::deque<TrackPoint> points;
    double noiseMeters;
  } cases[] = {
      {"timed, with dilutions",
       {Fix(44.5, 11.28, 1779000000.0), recorded, Fix(44.5003, 11.2802, 1779000004.0)},
       0},
      // Untimed points are walked at walking pace: each time needs the distance from the one
      // before.
      {"untimed", {Fix(44.5, 11.28, {}), Fix(44.5002, 11.28, {}), Fix(44.5002, 11.2804, {})}, 0},
      {"with noise", {Fix(44.5, 11.28, 0.0), Fix(44.5002, 11.28, 3.0)}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Track track;
    track.name = "loop";
    track.points = c.points;
    // This call must come first, because the one after it empties the track. Both get the same
    // last argument, 7, so even the noisy case can be compared exactly.
    const Walk expected = WalkFromTrack(track, c.noiseMeters, 7);
    const Walk taken = TakeWalkFromTrack(track, c.noiseMeters, 7);
    ExpectSamePoints(taken.truePath, expected.truePath);
    ExpectSamePoints(taken.fixes, expected.fixes);
    EXPECT_TRUE(track.points.empty());
    EXPECT_EQ(track.name, "loop");
  }
}

}  // namespace
}  // namespace sitewalk
