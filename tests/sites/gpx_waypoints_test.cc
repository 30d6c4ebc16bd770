/*
 * Checks the reading of named waypoints from GPX files: a fixture gives the expected names, order
 * and coordinates, while small bad files written on the spot must give an error with path, line
 * and reason.
 */
#include "sites/gpx_waypoints.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace sitewalk {
namespace {

// The directory comes from a macro that the build has to define.
const std::string kFixtures = SITEWALK_SITE_FIXTURES;

TEST(GpxWaypoints, ReadsTheNamedWaypointsInFileOrder) {
  const Result<std::vector<Waypoint>> waypoints = ReadGpxWaypoints(kFixtures + "/waypoints.gpx");
  ASSERT_TRUE(waypoints.ok()) << waypoints.error();
  ASSERT_EQ(waypoints->size(), 3u);
  EXPECT_EQ((*waypoints)[0].name, "Fountain");
  EXPECT_DOUBLE_EQ((*waypoints)[0].lat, 44.5);
  EXPECT_DOUBLE_EQ((*waypoints)[0].lon, 11.28);
  EXPECT_EQ((*waypoints)[1].name, "Bench");
  EXPECT_EQ((*waypoints)[2].name, "Oak/Old");
}

TEST(GpxWaypoints, BadInputIsNamedByFileAndLine) {
  const struct {
    const char* text;
    const char* message;
  } kCases[] = {
      {"<gpx>\n<wpt lat=\"44,5\" lon=\"11\"><name>a</name></wpt></gpx>",
       "line 2: wpt lat '44,5' is no number of degrees in range"},
      {"<gpx><wpt lat=\"44.5\" lon=\"181\"><name>a</name></wpt></gpx>",
       "line 1: wpt lon '181' is no number of degrees in range"},
      {"<gpx><wpt lat=\"44.5\"><name>a</name></wpt></gpx>", "line 1: wpt without lat and lon"},
      {"<gpx>\n<wpt lat=\"44.5\" lon=\"11\">", "line 2: no element found"},
  };
  const std::string path = ::testing::TempDir() + "/bad.gpx";
  for (const auto& bad : kCases) {
    SCOPED_TRACE(bad.text);
    // The unnamed stream closes at the end of this statement, so the text is on disk before it is
    // read; the next case overwrites it.
    std::ofstream(path) << bad.text;
    const Result<std::vector<Waypoint>> waypoints = ReadGpxWaypoints(path);
    ASSERT_FALSE(waypoints.ok());
    EXPECT_EQ(waypoints.error(), path + ": " + bad.message);
  }
}

}  // namespace
}  // namespace sitewalk
